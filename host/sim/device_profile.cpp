// The referees' device profiles, as data: each setting is what that PC's
// device was measured or read to answer (docs/device-differences.md).
#include "host/sim/device_profile.h"

#include <cstdlib>

namespace {

// Builds a named device profile from a line of text and answers the mixer hooks from the profile
// in force. Parsing calls the maker that the first item names, adds the offsets from the other
// items, and writes only to the caller's profile; SimProfileReset is what copies one into
// `current`. The hooks read `current` at each call. Until it is set, its defaults hand stored
// values back unchanged and leave a mixer reset to the caller.
SimDeviceProfile current;

const uint8_t AbsentRegister = 0x0A;  // what a register a card lacks reads
// 450000 frames either way. The bound is on the typed setting, before the profile's own offset is
// added.
const int MostOffset = 100 * 60 * 75; // frames: the whole Red Book range

// DOSBox 0.74's SB16 (sbtype=sb16) and SB Pro 2 (sbtype=sbpro2).
SimDeviceProfile Dosbox(bool sbPro) {
    SimDeviceProfile p;
    p.name = "dosbox-0.74";
    p.levelMask = sbPro ? 0xEE : 0xFF;
    p.micMask = sbPro ? 0x06 : 0x07;
    p.outputMask = 0x22;
    p.outputSet = 0x11;
    p.noRegister0C = !sbPro;
    p.noSwitchRegisters = sbPro;
    p.resetKnown = true;
    // The fill of -1 leaves registers outside the list as the program set them.
    p.reset = {-1, {{0x04, 0xFF}, {0x22, 0xFF}, {0x26, 0xFF}}, {}};
    p.adcAnswer = 0x7F;
    p.trackTimeOffset = 150;
    p.trackNumberBinary = true;
    p.failsPastLeadOut = true;
    p.pause = SimPauseReading::PreviousTrack;
    p.ejectKeepsDisc = true;
    p.playsDataTracks = true;
    p.vesaPowerManagement = false;
    return p;
}

// DOSBox-X (the emulators package's build).
SimDeviceProfile DosboxX(bool sbPro) {
    SimDeviceProfile p;
    p.name = "dosbox-x";
    // levelMask stays FFh here, so on an SB Pro a stored 88h reads back as 99h.
    p.levelSet = sbPro ? 0x11 : 0x00;
    p.micMask = sbPro ? 0x06 : 0x07;
    p.outputMask = sbPro ? 0x22 : 0x20;
    p.outputSet = 0x11;
    p.noRegister0C = !sbPro;
    p.noSwitchRegisters = sbPro;
    p.resetKnown = true;
    // Its reset clears the filter bit of 0Eh and keeps the stereo bit (which
    // its SB16 never holds).
    p.reset = {-1, {{0x04, 0xFF}, {0x22, 0xFF}, {0x26, 0xFF}, {0x28, 0xFF}}, {{0x0E, 0xDF}}};
    p.adcAnswer = 0x7F;
    p.diskTimeOffset = -150;
    p.failsPastLeadOut = true;
    p.pause = SimPauseReading::Wrapped;
    p.ejectKeepsDisc = true;
    return p;
}

// QEMU 7.2's SB16, SeaBIOS's VGA BIOS.
SimDeviceProfile Qemu(bool) {
    // The card has no effect here: card=sbpro2 is accepted and gives the same profile.
    SimDeviceProfile p;
    p.name = "qemu";
    p.resetKnown = true;
    p.reset = {0xFF,
               {{0x02, 0x04},
                {0x06, 0x04},
                {0x08, 0x00},
                {0x0A, 0x00},
                {0x0C, 0x00},
                {0x0E, 0x00},
                {0x04, 0x88},
                {0x22, 0x88},
                {0x26, 0x88}},
               {}};
    // Appended after the assignment above, which replaces the whole list. These are 30h to 47h.
    for (uint8_t r = 0x30; r < 0x48; ++r)
        p.reset.values.push_back({r, 0x20});
    p.adcAnswer = 0xFF;
    p.rowsFor43 = 50;
    p.textModeClearsDac = true;
    return p;
}

// The refusal text in SimParseDeviceProfile spells these names out, so a new row needs its name
// there too.
const struct {
    const char* name;
    SimDeviceProfile (*make)(bool sbPro);
} Profiles[] = {{"dosbox-0.74", Dosbox}, {"dosbox-x", DosboxX}, {"qemu", Qemu}};

// Takes a signed decimal with nothing after it. Eight characters at most keep the value within a
// long; on failure offset is left alone.
bool ParseOffset(const std::string& text, int& offset) {
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -MostOffset || value > MostOffset)
        return false;
    offset = static_cast<int>(value);
    return true;
}

// Each setting assigns, so the last of a repeated one wins. An unknown key or card answers false.
bool ApplySetting(const std::string& item, bool& sbPro, int& track, int& disk) {
    size_t equals = item.find('=');
    if (equals == std::string::npos)
        return false;
    std::string key = item.substr(0, equals), value = item.substr(equals + 1);
    if (key == "card" && (value == "sb16" || value == "sbpro2")) {
        sbPro = value == "sbpro2";
        return true;
    }
    if (key == "track-time")
        return ParseOffset(value, track);
    if (key == "disk-time")
        return ParseOffset(value, disk);
    return false;
}

bool IsLevel(uint8_t index) {
    return index == 0x04 || index == 0x22 || index == 0x26 || index == 0x28 || index == 0x2E;
}

bool Absent(uint8_t index) {
    return (current.noRegister0C && index == 0x0C) ||
           (current.noSwitchRegisters && index >= 0x3C && index <= 0x3E);
}

} // namespace

// On failure profile keeps its old contents; on success error is not touched.
bool SimParseDeviceProfile(const std::string& text, SimDeviceProfile& profile, std::string& error) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // Without a comma the count is huge and substr stops at the end of the text. Empty text
        // still gives one item, so items[0] exists; a trailing comma gives an empty item, which is
        // refused.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    SimDeviceProfile (*make)(bool) = nullptr;
    for (const auto& row : Profiles)
        if (items[0] == row.name)
            make = row.make;
    if (make == nullptr) {
        error = "no such device profile (dosbox-0.74, dosbox-x, qemu)";
        return false;
    }
    bool sbPro = false;
    int track = 0, disk = 0;
    for (size_t i = 1; i < items.size(); ++i)
        if (!ApplySetting(items[i], sbPro, track, disk)) {
            error = "bad device profile setting (card=sb16|sbpro2, track-time=N, disk-time=N)";
            return false;
        }
    // Made only once all settings are read, so card= may stand anywhere after the name. With
    // dosbox-0.74, track-time=-150 gives 150 - 150 = 0.
    profile = make(sbPro);
    profile.trackTimeOffset += track;
    profile.diskTimeOffset += disk;
    return true;
}

const SimDeviceProfile& SimProfile() {
    return current;
}

void SimProfileReset(const SimDeviceProfile& profile) {
    current = profile;
}

uint8_t SimProfileMixerRead(uint8_t index, uint8_t stored) {
    if (Absent(index))
        return AbsentRegister;
    if (IsLevel(index))
        return static_cast<uint8_t>((stored & current.levelMask) | current.levelSet);
    if (index == 0x0A)
        return stored & current.micMask;
    // With mask 22h and set 11h, a stored 02h reads back as 13h.
    if (index == 0x0E)
        return static_cast<uint8_t>((stored & current.outputMask) | current.outputSet);
    return stored;
}

// Shares its test with the read hook, so a register that drops writes is also one that reads 0Ah.
bool SimProfileMixerKeepsWrite(uint8_t index) {
    return !Absent(index);
}

// When it answers false, registers is untouched.
bool SimProfileMixerReset(uint8_t registers[256]) {
    if (!current.resetKnown)
        return false;
    if (current.reset.fill >= 0)
        for (int i = 0; i < 256; ++i)
            registers[i] = static_cast<uint8_t>(current.reset.fill);
    for (const auto& [index, value] : current.reset.values)
        registers[index] = value;
    // Must follow the fill and the values, as it trims what they left: with DFh, a 0Eh holding 22h
    // becomes 02h.
    for (const auto& [index, bits] : current.reset.keeps)
        registers[index] &= bits;
    return true;
}
