#include "host/launcher/options.h"

#include "host/files/cd_image.h"
#include "host/files/cue_sheet_reader.h"
#include "host/files/wav_reader.h"
#include "host/launcher/time_of_day.h"
#include "host/sim/device_profile.h"
#include "host/sim/machine.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// An option's value parser: answers false when the value is not valid.
typedef bool (*OptionSetter)(LaunchOptions& options, const std::string& value);

struct OptionRow {
    const char* name; // without the leading "--"
    bool takesValue;
    OptionSetter set;
    const char* help;
    const char* values; // what a refused value could have been (nullptr: any text)
};

bool SetRows(LaunchOptions& o, const std::string& v) {
    if (v != "25" && v != "28" && v != "43" && v != "50")
        return false;
    o.machine.textRows = static_cast<uint8_t>(std::stoi(v));
    return true;
}

bool SetNoCard(LaunchOptions& o, const std::string&) {
    o.machine.cardPresent = false;
    return true;
}

bool SetCardPort(LaunchOptions& o, const std::string& v) {
    // 2x0 in hex, x from 1 to 9: the ports the mixer's Alt+1..Alt+9 reach.
    if (v.size() == 4 && (v.back() == 'h' || v.back() == 'H'))
        return SetCardPort(o, v.substr(0, 3));
    if (v.size() != 3 || v[0] != '2' || v[2] != '0' || v[1] < '1' || v[1] > '9')
        return false;
    o.machine.cardPort = static_cast<uint16_t>(0x200 + (v[1] - '0') * 0x10);
    return true;
}

bool SetNoCd(LaunchOptions& o, const std::string&) {
    o.machine.mscdexPresent = false;
    return true;
}

bool SetCdDrives(LaunchOptions& o, const std::string& v) {
    std::string letters;
    for (char c : v) {
        char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'C' || upper > 'Z' || letters.find(upper) != std::string::npos)
            return false;
        letters.push_back(upper);
    }
    o.machine.mscdexPresent = true;
    o.machine.cdDrives = letters;
    return true;
}

// A byte in decimal: one to three digits, at most 255.
bool DecimalByte(const std::string& text, uint8_t& value) {
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long number = std::stoul(text);
    value = static_cast<uint8_t>(number);
    return number <= 255;
}

// M.mm as MSCDEX reports it: major and minor version, both decimal
// (2.23 is 0217h).
bool SetMscdexVersion(LaunchOptions& o, const std::string& v) {
    size_t dot = v.find('.');
    uint8_t major = 0, minor = 0;
    if (dot == std::string::npos || !DecimalByte(v.substr(0, dot), major) ||
        !DecimalByte(v.substr(dot + 1), minor))
        return false;
    o.machine.mscdexVersion = static_cast<uint16_t>(major << 8 | minor);
    return true;
}

bool SetNoDisc(LaunchOptions& o, const std::string&) {
    o.machine.cdDiscs.clear();
    o.discChosen = true;
    return true;
}

// The sheet is read at once, so a bad one stops the launch with its reason.
bool SetCdImage(LaunchOptions& o, const std::string& v) {
    auto image = std::make_shared<CdImage>();
    std::string error;
    if (v.empty() || !ReadCueImage(v, *image, error)) {
        o.error = v.empty() ? "" : error;
        return false;
    }
    o.machine.cdDiscs = {image->disc};
    o.machine.cdImages = {image}; // its BIN plays while the disc is in
    o.discChosen = true;
    return true;
}

bool SetPowerCycle(LaunchOptions& o, const std::string&) {
    o.powerCycle = true;
    return true;
}

bool SetState(LaunchOptions& o, const std::string& v) {
    if (v.empty())
        return false;
    o.statePath = v;
    return true;
}

bool SetDumpCells(LaunchOptions& o, const std::string& v) {
    if (v.empty())
        return false;
    o.cellDumpPath = v;
    return true;
}

// silence, test, or a WAV file read now, so a bad file is reported before
// the machine starts.
bool SetInput(LaunchOptions& o, const std::string& v) {
    o.sound.capture = false;
    if (v == "capture" || v.rfind("capture:", 0) == 0) {
        // Opened when the machine starts, so only a run that uses it
        // loads the sound library.
        o.sound.capture = true;
        o.sound.captureDevice = v.size() > 8 ? v.substr(8) : "";
        o.machine.recording.reset();
        return v != "capture:";
    }
    if (v == "silence" || v == "test") {
        o.machine.input = v == "silence" ? SimInputKind::Silence : SimInputKind::TestSignal;
        o.machine.recording.reset();
        return true;
    }
    auto recording = std::make_shared<WavRecording>();
    std::string error;
    if (v.empty() || !ReadWavFile(v, *recording, error)) {
        o.error = "bad option --input=" + v + (error.empty() ? "" : ": " + error);
        return false;
    }
    o.machine.input = SimInputKind::Recording;
    o.machine.recording = recording;
    return true;
}

// auto, none or a WAV file to write (its folder must exist).
bool SetAudio(LaunchOptions& o, const std::string& v) {
    if (v.empty())
        return false;
    o.sound.audio = v;
    return true;
}

bool SetAudioStats(LaunchOptions& o, const std::string&) {
    o.sound.stats = true;
    return true;
}

bool SetSpeakerLog(LaunchOptions& o, const std::string& v) {
    if (v.empty())
        return false;
    o.sound.speakerLog = v;
    return true;
}

bool SetCardModel(LaunchOptions& o, const std::string& v) {
    if (v != "sbpro" && v != "sb16")
        return false;
    o.machine.cardModel = v == "sb16" ? SimCardModel::Sb16 : SimCardModel::SbPro;
    return true;
}

bool SetDeviceProfile(LaunchOptions& o, const std::string& v) {
    std::string error;
    if (!SimParseDeviceProfile(v, o.machine.profile, error)) {
        o.error = error + " in --device-profile";
        return false;
    }
    return true;
}

bool SetKeys(LaunchOptions& o, const std::string& v) {
    std::string error;
    if (!ParseKeyScript(v, o.keys, error)) {
        o.error = error + " in --keys";
        return false;
    }
    o.scripted = true;
    return true;
}

bool SetShotDir(LaunchOptions& o, const std::string& v) {
    if (v.empty())
        return false;
    o.shotDir = v;
    return true;
}

bool SetClock(LaunchOptions& o, const std::string& v) {
    return ParseTimeOfDay(v, o.machine);
}

bool SetHelp(LaunchOptions& o, const std::string&) {
    o.help = true;
    return true;
}

bool SetVersion(LaunchOptions& o, const std::string&) {
    o.version = true;
    return true;
}

// The help lines stay within 80 columns with their two blanks of indent.
const OptionRow Options[] = {
    {"rows", true, SetRows, "--rows=N          text rows of the screen: 25, 28, 43 or 50",
     "25, 28, 43 or 50"},
    {"no-card", false, SetNoCard, "--no-card         no sound card in the machine", nullptr},
    {"card-port", true, SetCardPort, "--card-port=2x0   the sound card's base port (210..290)",
     "210, 220, ... 290 (2x0 in hex, an h may follow)"},
    {"no-cd", false, SetNoCd, "--no-cd           no MSCDEX (no CD-ROM drives)", nullptr},
    {"cd-drives", true, SetCdDrives,
     "--cd-drives=DE    MSCDEX with CD-ROM drives D: and E:", "drive letters C to Z, each once"},
    {"mscdex-version", true, SetMscdexVersion,
     "--mscdex-version=2.23  the MSCDEX version reported (default 2.21)",
     "major.minor, each 0 to 255"},
    {"input", true, SetInput,
     "--input=SOURCE    line in and microphone: test (built-in signal, default),\n"
     "                    silence, FILE.wav (8/16-bit PCM, mono or stereo), or\n"
     "                    capture[:DEVICE] (the host's recording device)",
     "test, silence, FILE.wav or capture[:DEVICE]"},
    {"card-model", true, SetCardModel,
     "--card-model=M    sbpro (default) or sb16 (switches 3Ch and 3Dh)", "sbpro or sb16"},
    {"audio", true, SetAudio,
     "--audio=OUT       the card's sound: auto (the sound server; default in the\n"
     "                    terminal), none (default with --keys), or FILE.wav",
     "auto, none or FILE.wav"},
    {"audio-stats", false, SetAudioStats,
     "--audio-stats     at the end, print how often the sound device ran dry", nullptr},
    {"speaker-log", true, SetSpeakerLog,
     "--speaker-log=FILE  write each beep: start (ms), frequency (Hz), length (ms)", "a file name"},
    {"no-disc", false, SetNoDisc, "--no-disc         the CD-ROM drives are empty", nullptr},
    {"cd-image", true, SetCdImage,
     "--cd-image=FILE   the disc of CUE sheet FILE (its BIN beside it) in drive D:", "a CUE sheet"},
    {"power-cycle", false, SetPowerCycle,
     "--power-cycle     switch the machine off and on: device state back to defaults", nullptr},
    {"state", true, SetState,
     "--state=FILE      keep the machine's device state in FILE (none: keep nothing)",
     "a file name or none"},
    {"keys", true, SetKeys,
     "--keys=SCRIPT     type the keys of SCRIPT (F1 Alt+R wait:500 shot ...)",
     "key names, wait:N and shot"},
    {"clock", true, SetClock,
     "--clock=HH:MM:SS  the time of day at power-on (default: the host's; .hh may\n"
     "                    follow), for runs that must come out alike",
     "HH:MM:SS or HH:MM:SS.hh, 00:00:00 to 23:59:59.99"},
    {"shot-dir", true, SetShotDir,
     "--shot-dir=DIR    where a shot in a graphic mode writes shot-NNN.png (.)", "a folder"},
    // For the end-to-end harness; not listed in the help.
    {"dump-cells", true, SetDumpCells, nullptr, "a file name"},
    // A referee's device answers (tools/e2e); not listed in the help.
    {"device-profile", true, SetDeviceProfile, nullptr,
     "dosbox-0.74, dosbox-x or qemu, then ,SETTING=N"},
    {"help", false, SetHelp, "--help            this text", nullptr},
    {"version", false, SetVersion, "--version, -V     the name and version", nullptr},
};

const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : Options)
        if (name == row.name)
            return &row;
    return nullptr;
}

void ApplyOption(LaunchOptions& options, const std::string& argument) {
    std::string body = argument.substr(2);
    size_t equals = body.find('=');
    std::string name = body.substr(0, equals);
    std::string value = equals == std::string::npos ? "" : body.substr(equals + 1);
    const OptionRow* row = FindOption(name);
    if (row == nullptr) {
        options.error = "unknown option " + argument;
        return;
    }
    if (row->help == nullptr)
        options.documented = "man tavlin";
    // A setter may give its own, more telling message.
    bool valueGiven = equals != std::string::npos;
    if (row->takesValue != valueGiven || !row->set(options, value)) {
        if (!options.error.empty())
            return;
        options.error = "bad option " + argument;
        if (!row->takesValue)
            options.hint = "--" + name + " takes no value";
        else if (row->values != nullptr)
            options.hint = "--" + name + " takes " + row->values;
    }
}

} // namespace

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    SetLocalTimeOfDay(options.machine); // a PC's clock runs on while it is off
    for (int i = 1; i < argc && options.error.empty(); ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0 && argument.size() > 2)
            ApplyOption(options, argument);
        else if (argument == "-V") // no DOS switch is a bare -V
            options.version = true;
        else
            options.dosParameters.push_back(argument);
    }
    options.machine.commandTail = JoinCommandTail(options.dosParameters);
    return options;
}

// A DOS command tail holds at most 126 characters: its length byte and the
// closing CR share the PSP's 128 bytes at 80h with it. A CR inside an
// argument ends the tail there, as it does for the DOS build.
std::string JoinCommandTail(const std::vector<std::string>& parameters) {
    std::string tail;
    for (const std::string& p : parameters)
        tail += " " + p;
    return tail.substr(0, std::min(tail.find('\r'), MostTailCharacters));
}

std::string LaunchHelpText(const char* program, const LaunchedProgram& launched) {
    std::string name = program;
    std::string text = "usage: " + name + " [machine options]" +
                       (launched.takesDosParameters ? " [DOS parameters]" : "") + "\n       " +
                       name + " --help | --version\n\n" + launched.about + "\n";
    for (const OptionRow& row : Options)
        if (row.help != nullptr)
            text += "  " + std::string(row.help) + "\n";
    text += "\nexamples:\n";
    for (const HelpExample* example = launched.examples; example->arguments != nullptr; ++example) {
        // A long command gets its words on a line of their own.
        std::string command = "  " + name + example->arguments;
        const size_t column = 40;
        text += command.size() < column ? command + std::string(column - command.size(), ' ')
                                        : command + "\n" + std::string(column, ' ');
        text += std::string(example->what) + "\n";
    }
    return text;
}
