/*
 * Turns device state into a short text and back, and keeps that text in a file between runs. The
 * text is a header line, one line for each row of Sections, and a check line with a checksum of
 * all that precedes it. Saving serializes the devices into a temporary file that is renamed over
 * the old one; loading reads up to a size limit and verifies the whole text before a device is
 * changed.
 */
#include "host/launcher/launcher_state.h"

#include "host/sim/sim.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

// The length must match exactly: 256 registers need 512 digits. Uppercase digits are refused,
// since ToHex writes lowercase only. On a bad digit the bytes before it are already filled, so
// callers must drop the buffer.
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
    if (!FromHex(value, registers, 256))
        return false;
    SimLoadMixerRegisters(registers);
    return true;
}

const Section Sections[] = {
    {"mixer", SaveMixer, LoadMixer},
};

// FNV-1a over the body, so a truncated or edited file is noticed.
uint32_t Checksum(const std::string& body) {
    uint32_t hash = 2166136261u;
    for (char c : body) {
        // The cast matters where char is signed: a negative value would otherwise flip the upper
        // 24 bits as well and change the sum.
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

// Creates the folders above the file, outermost first: /a/b/c tries /a, then /a/b, and leaves c
// alone. The search starts at index 1 so that a leading slash does not yield an empty name.
bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::string DefaultStatePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    // An empty or relative value is passed over in favour of HOME, so the state does not move with
    // the working directory.
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.local/state";
    }
    return base + "/tavlin/machine.state";
}

std::string SerializeMachineState() {
    std::string body = std::string(Header) + "\n";
    for (const Section& s : Sections)
        body += std::string(s.name) + " " + s.save() + "\n";
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", Checksum(body));
    return body + check;
}

bool ApplyMachineState(const std::string& text) {
    size_t checkAt = text.rfind("check ");
    if (checkAt == std::string::npos || text.rfind(Header, 0) != 0)
        return false;
    std::string body = text.substr(0, checkAt);
    char expected[32];
    std::snprintf(expected, sizeof expected, "check %08x\n", Checksum(body));
    // Comparing the whole tail also refuses text after the check line or a missing final newline.
    if (text.substr(checkAt) != expected)
        return false;
    // Check every line before touching the machine, so nothing half-loads.
    std::istringstream lines(body);
    std::string line;
    std::getline(lines, line);
    std::vector<std::pair<const Section*, std::string>> parsed;
    while (std::getline(lines, line)) {
        size_t blank = line.find(' ');
        const Section* s = FindSection(line.substr(0, blank));
        if (s == nullptr || blank == std::string::npos)
            return false;
        parsed.emplace_back(s, line.substr(blank + 1));
    }
    // A later line can be refused after earlier ones were loaded; this snapshot is what puts those
    // back.
    std::string before = SerializeMachineState();
    for (auto& [section, value] : parsed)
        if (!section->load(value)) {
            ApplyMachineState(before);
            return false;
        }
    return true;
}

bool LoadMachineState(const std::string& path, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true; // a machine never run before
    std::string text;
    char buffer[4096];
    // The last, partial read fails but still delivers bytes, hence the gcount test: 5000 bytes
    // arrive as 4096 and then 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxStateFile)
            break;
    }
    if (text.size() > MaxStateFile || !ApplyMachineState(text)) {
        message =
            "machine state " + path + " is damaged or not ours; starting from power-on defaults";
        return false;
    }
    return true;
}

bool SaveMachineState(const std::string& path, std::string& message) {
    if (!MakeDirectories(path)) {
        message = "cannot create the folder for " + path;
        return false;
    }
    // The process id keeps two runs from sharing a temporary file, and staying in the target's
    // folder lets rename replace the old file in one step.
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        message = "cannot write " + temporary;
        return false;
    }
    std::string text = SerializeMachineState();
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands left of && so that fsync and close still run after a failed write. Syncing
    // before the rename keeps a crash from leaving the final name on unwritten data.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        message = "cannot write " + path;
        return false;
    }
    return true;
}
