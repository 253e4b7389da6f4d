/*
 * Keeps the mixer registers and the CD drives as checksummed text between runs. Each row of
 * Sections pairs a function that writes a device as one line with one that reads it back;
 * SerializeMachineState joins the lines, and ApplyMachineState verifies and splits them again.
 * Around these, LoadMachineState turns the outcome of reading the file into a StateLoad, and
 * SaveMachineState makes the folder before replacing the file. Values are parsed in full before
 * their device is touched, and a refusal by a device rolls the machine back.
 */
#include "host/launcher/machine_state.h"

#include "host/files/cd_image.h"
#include "host/files/file_reading.h"
#include "host/files/file_replacing.h"
#include "host/files/text_split.h"
#include "host/launcher/state_place.h"
#include "host/sim/cd_drive.h"
#include "host/sim/sound_card.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

const char* const Header = "tavlin-machine-state 1";
const size_t MaxStateFile = 64 * 1024;

// One line per device: "name value". New devices add a row here.
struct Section {
    const char* name;
    std::string (*save)();
    bool (*load)(const std::string& value);
};

std::string ToHex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Accepts just what ToHex writes: exactly two lowercase digits for each byte, so "3c" gives 60 (3
// * 16 + 12). A failure can leave bytes partly filled.
bool FromHex(const std::string& text, uint8_t* bytes, size_t count) {
    if (text.size() != count * 2)
        return false;
    for (size_t i = 0; i < count; ++i) {
        int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

std::string SaveMixer() {
    return ToHex(SimMixerRegisters(), 256);
}

bool LoadMixer(const std::string& value) {
    uint8_t registers[256];
    // Decoding into a local array keeps the mixer unchanged when the value is bad.
    if (!FromHex(value, registers, 256))
        return false;
    SimLoadMixerRegisters(registers);
    return true;
}

// CD drives: "L,tray,audio,position,end,leadOut,tracks" per drive, drives
// separated by ';', tracks as pause/start/kind joined by '+' ("-": no disc).
// Positions are sectors: each run's clock starts at 0, so the drive goes on
// from where the last run left it, as if no time had passed in between.
const char AudioCodes[] = "0123"; // CdAudio: stopped, playing, paused

// A closed drive D playing at sector 5000 of a disc with one audio track could read
// "D,0,1,5000,20000,20000,0/150/a". ParseDrive relies on this order and on exactly seven fields,
// so a change here needs the same change there.
std::string SaveDrive(char letter) {
    CdDriveState d = SimCdDrive(letter);
    // The audio state is used as an index, so the numbers of CdAudio are part of the file format.
    std::string text = std::string(1, letter) + "," + (d.trayOpen ? "1" : "0") + "," +
                       AudioCodes[static_cast<int>(d.audio)] + "," + std::to_string(d.position) +
                       "," + std::to_string(d.end) + "," + std::to_string(d.disc.leadOut) + ",";
    if (d.disc.tracks.empty())
        return text + "-";
    for (size_t i = 0; i < d.disc.tracks.size(); ++i) {
        const CdTrack& t = d.disc.tracks[i];
        text += (i > 0 ? "+" : "") + std::to_string(t.pauseStart) + "/" + std::to_string(t.start) +
                "/" + (t.data ? "d" : "a");
    }
    return text;
}

std::string SaveCd() {
    std::string text;
    for (char letter : SimCdLetters())
        text += (text.empty() ? "" : ";") + SaveDrive(letter);
    return text;
}

// Empty parts are kept, so n separators always give n + 1 parts: "a,,b" gives three, and an empty
// text gives one empty part. The field counts in the parsers depend on this.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

bool ParseNumber(const std::string& text, uint32_t& value) {
    // Nine digits reach 999999999 at most, which fits 32 bits; a tenth could overflow. Signs and
    // blanks fail the digit test below.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// Appends to tracks, so the caller must pass an empty list; "-" then leaves it empty, which stands
// for no disc.
bool ParseTracks(const std::string& text, std::vector<CdTrack>& tracks) {
    if (text == "-")
        return true;
    for (const std::string& item : Split(text, '+')) {
        std::vector<std::string> f = Split(item, '/');
        CdTrack t;
        // The limit is tested before the push, so the list never grows beyond CdMaxTracks.
        if (f.size() != 3 || !ParseNumber(f[0], t.pauseStart) || !ParseNumber(f[1], t.start) ||
            (f[2] != "a" && f[2] != "d") || tracks.size() >= CdMaxTracks)
            return false;
        t.data = f[2] == "d";
        tracks.push_back(t);
    }
    return true;
}

bool ParseDrive(const std::string& text, char& letter, CdDriveState& d) {
    std::vector<std::string> f = Split(text, ',');
    uint32_t tray = 0, audio = 0;
    // The order counts: the field count is tested before a field is indexed, and the length of
    // f[0] before its character is read. After a failure d may be half filled, and LoadCd discards
    // it.
    if (f.size() != 7 || f[0].size() != 1 || f[0][0] < 'A' || f[0][0] > 'Z' ||
        !ParseNumber(f[1], tray) || tray > 1 || !ParseNumber(f[2], audio) || audio > 2 ||
        !ParseNumber(f[3], d.position) || !ParseNumber(f[4], d.end) ||
        !ParseNumber(f[5], d.disc.leadOut) || !ParseTracks(f[6], d.disc.tracks))
        return false;
    letter = f[0][0];
    d.trayOpen = tray == 1;
    d.audio = static_cast<CdAudio>(audio);
    return true;
}

// A drive the machine no longer has is passed over; one that cannot be in
// the state the file says makes the file untrustworthy.
bool LoadCd(const std::string& value) {
    // SaveCd writes an empty value when there are no drives; Split would turn it into one empty
    // item, which ParseDrive refuses.
    if (value.empty())
        return true;
    // All drives are parsed before the first is set, so a malformed item changes nothing. If
    // SimCdSetDrive refuses a later drive, the earlier ones have already changed, and
    // ApplyMachineState restores them.
    std::vector<std::pair<char, CdDriveState>> drives;
    for (const std::string& item : Split(value, ';')) {
        char letter;
        CdDriveState d;
        if (!ParseDrive(item, letter, d))
            return false;
        drives.emplace_back(letter, d);
    }
    std::string letters = SimCdLetters();
    for (const auto& [letter, d] : drives)
        if (letters.find(letter) != std::string::npos && !SimCdSetDrive(letter, d))
            return false;
    return true;
}

// The names are part of the file format. A name not listed here makes the whole file fail, while a
// file lacking a listed device still loads and leaves that device as it is.
const Section Sections[] = {
    {"mixer", SaveMixer, LoadMixer},
    {"cd", SaveCd, LoadCd},
};

// FNV-1a over the body, so a truncated or edited file is noticed.
uint32_t Checksum(const std::string& body) {
    uint32_t hash = 2166136261u;
    for (char c : body) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

const Section* FindSection(const std::string& name) {
    for (const Section& s : Sections)
        if (name == s.name)
            return &s;
    return nullptr;
}

} // namespace

std::string SerializeMachineState() {
    std::string body = std::string(Header) + "\n";
    for (const Section& s : Sections)
        body += std::string(s.name) + " " + s.save() + "\n";
    char check[32];
    // Padding to eight digits gives the line a fixed form, which ApplyMachineState rebuilds and
    // compares as text.
    std::snprintf(check, sizeof check, "check %08x\n", Checksum(body));
    return body + check;
}

bool ApplyMachineState(const std::string& text) {
    // The last match is taken because the check line ends the text; the checksum covers everything
    // before it, header included.
    size_t checkAt = text.rfind("check ");
    if (checkAt == std::string::npos || text.rfind(Header, 0) != 0)
        return false;
    std::string body = text.substr(0, checkAt);
    char expected[32];
    std::snprintf(expected, sizeof expected, "check %08x\n", Checksum(body));
    if (text.substr(checkAt) != expected)
        return false;
    // Check every line before touching the machine, so nothing half-loads.
    std::vector<std::string> lines = TextLines(body);
    std::vector<std::pair<const Section*, std::string>> parsed;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t blank = line.find(' ');
        const Section* s = FindSection(line.substr(0, blank));
        // Without a blank, substr took the whole line as the name, so even a known name is refused
        // when no value follows.
        if (s == nullptr || blank == std::string::npos)
            return false;
        parsed.emplace_back(s, line.substr(blank + 1));
    }
    // Taken after all lines are parsed and before the first load, so it holds the machine as the
    // caller left it.
    std::string before = SerializeMachineState();
    for (auto& [section, value] : parsed)
        if (!section->load(value)) {
            ApplyMachineState(before);
            return false;
        }
    return true;
}

StateLoad LoadMachineState(const std::string& path, std::string& message) {
    std::string text, why;
    switch (ReadRegularFile(path, MaxStateFile, text, why)) {
    case FileRead::Missing:
        return StateLoad::Loaded; // a machine never run before
    // Too large a file shares the Damaged report below with one whose text is refused.
    case FileRead::TooLarge:
        break;
    case FileRead::Refused:
        message = "machine state " + path + " cannot be read (" + why +
                  "); starting from power-on defaults, the file is kept as it is";
        // Kept apart from Damaged so that the caller can tell a file it may replace from one it
        // must leave alone.
        return StateLoad::Unreadable;
    case FileRead::Done:
        if (ApplyMachineState(text))
            return StateLoad::Loaded;
        break;
    }
    message = "machine state " + path + " is damaged or not ours; starting from power-on defaults";
    return StateLoad::Damaged;
}

bool SaveMachineState(const std::string& path, std::string& message) {
    if (!MakeStateFolder(path, message))
        return false;
    std::string why;
    // Any result but Done counts as failure, with the reason passed on in message.
    if (ReplaceFile(path, SerializeMachineState(), 0600, why) != FileWrite::Done) {
        message = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}
