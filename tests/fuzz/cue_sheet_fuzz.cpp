// libFuzzer target: any text as a CUE sheet. It is either refused with a
// message or gives a disc the drive can hold. The message, and the sheet's
// text itself, shown through the messages' escaper, hold nothing a terminal
// would take as a control: checked with the C library's own UTF-8 decoder.
#include "host/files/cd_image.h"
#include "host/files/cue_sheet_reader.h"
#include "host/messages/outside_text.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

bool SafeForATerminal(const std::string& text) {
    std::mbstate_t state{};
    for (size_t at = 0; at < text.size();) {
        wchar_t c;
        size_t length = std::mbrtowc(&c, text.data() + at, text.size() - at, &state);
        if (length == 0 || length > text.size() - at || std::iswcntrl(static_cast<wint_t>(c)) ||
            (c >= 0x80 && c <= 0x9F))
            return false;
        at += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        std::abort();
    return 0;
}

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
    if (ok && (!CdDiscValid(disc) || disc.tracks.empty()))
        std::abort();
    if (!ok && (error.empty() || !disc.tracks.empty()))
        std::abort();
    if (!SafeForATerminal(EscapeOutsideText(error)) || !SafeForATerminal(EscapeOutsideText(text)))
        std::abort();
    return 0;
}
