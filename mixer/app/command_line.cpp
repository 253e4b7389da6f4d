/*
 * Carries out each parameter completely before the next is read, so a switch works on the state
 * that the ones before it left. The commandLine record links the steps: HandleParameter fills in
 * the text, clears parameterAccepted and chooses between the mixer and the CD switches by prefix,
 * and a handler sets the flag once it has acted. A parameter whose flag is still false afterwards
 * is reported with a beep, and parsing goes on. Requests for the interactive screen add up in
 * interactiveRequested, which only CommandLineInit clears.
 */
#include "mixer/app/command_line.h"

#include "console/console.h"
#include "console/params.h"
#include "console/text_util.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/ui/help_pages.h"

namespace {

struct CommandLineState {
    bool interactiveRequested;
    bool parameterAccepted; // the parameter being read was carried out
    char parameter[MaxParameterLength + 1];
};

CommandLineState commandLine;

// A sign or $ counts towards the three, so "-12" and "$1F" just fit.
const uint8_t MaxValueCharacters = 3;
const uint16_t ErrorBeepMs = 99;
const uint16_t ErrorBeepHz = 49;

// Character n (0-based) of the parameter, or 0 when it is too short.
char CharacterAt(uint8_t n) {
    // Stops at the first terminator, so bytes lying behind the end of a short parameter are not
    // taken for part of it.
    for (uint8_t i = 0; i <= n; ++i)
        if (commandLine.parameter[i] == 0)
            return 0;
    return commandLine.parameter[n];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    char upper = UpperCase(c);
    if (upper >= 'A' && upper <= 'F')
        return upper - 'A' + 10;
    // -1 rather than 0, since 0 is a valid digit.
    return -1;
}

// The slot is the third character, as in "#C2", so only slots 0 to 9 can be named. Without a digit
// there the parameter stays unaccepted and HandleParameter reports it.
void SetDriveSwitch() {
    char digit = CharacterAt(2);
    if (digit < '0' || digit > '9')
        return;
    uint8_t n = static_cast<uint8_t>(digit - '0');
    ConsoleWrite(" \xFE Setting CD Drive ");
    ConsoleWriteNumber(n, 0);
    ConsoleWrite(" as actual (");
    // 0 marks an empty slot. Other entries count drives from A = 0, so 3 + 65 gives 'D'.
    if (mscdex.CdDriveTable[n] != 0) {
        ConsoleWriteChar(static_cast<char>(mscdex.CdDriveTable[n] + 65));
        ConsoleWrite(":)");
        ConsoleWriteLine();
        SelectCdDrive(n);
    } else {
        ConsoleWrite("Not Found)");
        ConsoleWriteLine();
        ConsoleWrite(" \xFE Choosing CD Drive 0!");
        ConsoleWriteLine();
        SelectCdDrive(0);
    }
    // Falling back to drive 0 also counts as carried out, so no error follows.
    commandLine.parameterAccepted = true;
}

void PlaySwitch() {
    commandLine.parameterAccepted = true;
    ConsoleWrite(" \xFE Closing Door...\r");
    CloseTray();
    ConsoleWrite(" \xFE Start Playing Audio CD");
    ConsoleWriteLine();
    ReadAudioDiskInfo();
    PlayRedBook(ReadTrackStart(1));
}

struct CdSwitch {
    char letter;
    const char* text;
    void (*operation)();
};

const CdSwitch CdSwitches[] = {
    {'S', " \xFE Stop Playing Audio CD", StopAudio},
    {'R', " \xFE Resume Playing Audio CD", ResumeAudio},
    {'O', " \xFE Open CD-Drive Door", EjectDisk},
    {'L', " \xFE Close CD-Drive Door", CloseTray},
};

void CdOption(char letter) {
    SetForeground(LightBlue);
    if (letter == 'C') {
        SetDriveSwitch();
    } else if (letter == 'P') {
        PlaySwitch();
    } else if (letter == 'Q') {
        commandLine.parameterAccepted = true;
        cdPlayer.cdInfoWindowShown = false;
        commandLine.interactiveRequested = true;
    } else {
        // A letter that matches no entry leaves parameterAccepted false, which makes it an error.
        for (const CdSwitch& s : CdSwitches) {
            if (s.letter != letter)
                continue;
            commandLine.parameterAccepted = true;
            ConsoleWrite(s.text);
            ConsoleWriteLine();
            s.operation();
        }
    }
}

void MixerOption(char letter, uint8_t index) {
    for (uint8_t d = 1; d <= MixerDeviceCount; ++d)
        if (letter == MixerDevice[d].optionLetter) {
            // An unreadable value gives false here, so the switch is reported and the device keeps
            // its levels.
            commandLine.parameterAccepted = ApplyOptionVolume(d, index);
            return;
        }
    if (letter == 'D') {
        SetUseDsp(false);
        commandLine.interactiveRequested = true;
        commandLine.parameterAccepted = true;
    } else if (letter == 'I') {
        commandLine.interactiveRequested = true;
        commandLine.parameterAccepted = true;
    } else if (letter == '?') {
        SetForeground(Yellow);
        ConsoleWriteLine();
        WriteUsageText();
        commandLine.parameterAccepted = true;
    }
}

void ReportError(uint8_t index) {
    SetForeground(LightRed);
    ConsoleWrite("Error in parameter (");
    ConsoleWriteNumber(index, 0);
    ConsoleWrite(": ");
    ConsoleWrite(commandLine.parameter);
    ConsoleWrite(") !");
    ConsoleWriteLine();
    Beep(ErrorBeepMs, ErrorBeepHz);
}

void HandleParameter(uint8_t index) {
    // Cleared for each parameter, or an earlier success would hide a later error.
    commandLine.parameterAccepted = false;
    ParamStr(index, commandLine.parameter);
    char prefix = CharacterAt(0);
    char letter = UpperCase(CharacterAt(1));
    if (letter != 0 && (prefix == '/' || prefix == '-'))
        MixerOption(letter, index);
    else if (letter != 0 && prefix == '#' && mscdex.cdromFound)
        CdOption(letter);
    if (!commandLine.parameterAccepted)
        ReportError(index);
}

} // namespace

void CommandLineInit() {
    commandLine = {};
}

// Writes value only on success. The sign comes before the $: "-$10" is read as 16, negated to
// 65520 in 16 bits, and its low byte 240 is the result. Likewise "300" gives 44.
bool ParseOptionValue(const char* text, uint8_t& value) {
    uint8_t i = 0;
    bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    bool hex = text[i] == '$';
    if (hex)
        ++i;
    // Refuses an empty text and a lone sign or $, which would otherwise pass as 0.
    if (text[i] == 0)
        return false;
    uint16_t number = 0;
    for (; text[i] != 0; ++i) {
        int digit =
            hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return false;
        number = static_cast<uint16_t>(number * (hex ? 16 : 10) + digit);
    }
    value = static_cast<uint8_t>(negative ? 0u - number : number);
    return true;
}

bool ApplyOptionVolume(uint8_t device, uint8_t parameterIndex) {
    char text[MaxParameterLength + 1];
    ParamStr(parameterIndex, text);
    char valueText[MaxValueCharacters + 1] = {0, 0, 0, 0};
    // The value starts after prefix, letter and one separator, which is skipped whatever it is. A
    // shorter text leaves valueText empty, and ParseOptionValue refuses that.
    if (TextLength(text) > 3)
        TextCopy(valueText, text + 3, sizeof valueText);
    uint8_t value;
    if (!ParseOptionValue(valueText, value))
        return false;
    SetDeviceLevels(device, VolumeLevels{value, value});
    WriteMixerVolume(device);
    return true;
}

bool InteractiveRequested() {
    return commandLine.interactiveRequested;
}

bool ParseCommandLine() {
    uint8_t count = ParamCount();
    for (uint8_t i = 1; i <= count; ++i)
        HandleParameter(i);
    // A bare start opens the interactive screen; with parameters it opens only if one of them
    // asked for it.
    return count == 0 || commandLine.interactiveRequested;
}
