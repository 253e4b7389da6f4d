// libFuzzer target: any text as a CUE sheet. It is either refused with a
// message or gives a disc the drive can hold.
#include "host/sim/cue_sheet_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // BIN sizes follow from the name, so every run of an input is the same.
    CueFileSizer sizeOf = [](const std::string& name, uint64_t& bytes, std::string& error) {
        if (name.size() % 7 == 6) {
            error = "cannot read BIN file " + name;
            return false;
        }
        bytes = 0;
        for (char c : name)
            bytes = bytes * 131 + static_cast<uint8_t>(c);
        bytes %= 1ull << (name.size() % 5 == 0 ? 40 : 31);
        return true;
    };
    CdDisc disc;
    std::string error;
    bool ok = ParseCueSheet(text, sizeOf, disc, error);
    if (ok && (!SimCdDiscValid(disc) || disc.tracks.empty()))
        std::abort();
    if (!ok && (error.empty() || !disc.tracks.empty()))
        std::abort();
    return 0;
}
