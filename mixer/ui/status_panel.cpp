/*
 * Fills the layout's two info windows with the settings as they stand at each draw, the mixer's
 * read from the chip, or puts a notice on the right when no card is detected. The key loop calls
 * it before idling, so a key's change shows at once. Several fields are read through one selected
 * mixer register, so no other register may be selected between those reads.
 */
#include "mixer/ui/status_panel.h"

#include "console/console.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/screen_saver.h"

namespace {

// These columns and rows 7 to 10 lie inside the layout windows whose frames start at row 6,
// columns 6 and 41; moving one means moving the other.
const uint8_t LeftColumn = 8;
const uint8_t RightColumn = 43;
const uint8_t NoticeColumn = 45;

const char* const OnOffText[2] = {"OFF", "ON"};
const char* const AdcSourceName[4] = {"MIC 1", "CD In", "MIC 2", "Ln In"};

const char* OnOff(uint8_t value, uint8_t bit) {
    // A value of 2 gives ON for bit 1 and OFF for bit 5.
    return OnOffText[(value >> bit) & 1];
}

void WriteCdromLine() {
    WriteAt(LeftColumn, 7, "CDROM:      ");
    if (!mscdex.cdromFound) {
        ConsoleWrite("Not Found");
        return;
    }
    uint16_t version = GetMscdexVersion();
    ConsoleWrite("Found v");
    // The high byte is the major version, the low byte the minor: 0217h is written as 2.23.
    ConsoleWriteNumber(version >> 8, 0);
    ConsoleWrite(".");
    ConsoleWriteNumber(version & 0xFF, 0);
}

void WriteField(uint8_t column, uint8_t row, const char* label, const char* value, uint8_t width,
                const char* hint) {
    // In the left half label length and width add up to 20, so the hints line up: 12 + 8 for the
    // stereo mode, 11 + 9 for the filter.
    WriteAt(column, row, label);
    WriteRightAligned(value, width);
    ConsoleWrite(hint);
}

void WriteNumberField(uint8_t column, uint8_t row, const char* label, uint8_t value, uint8_t width,
                      const char* hint) {
    WriteAt(column, row, label);
    ConsoleWriteNumber(value, width);
    ConsoleWrite(hint);
}

// The value in white, the hint back in light grey.
void WriteWhiteField(uint8_t column, uint8_t row, const char* label, const char* value,
                     uint8_t width, const char* hint) {
    WriteAt(column, row, label);
    SetForeground(White);
    WriteRightAligned(value, width);
    SetForeground(LightGrey);
    ConsoleWrite(hint);
}

void DrawLeftHalf() {
    SetTextAttribute(PlainText);
    WriteCdromLine();
    SelectMixerRegister(OutputSettingRegister);
    WriteField(LeftColumn, 8, "Stereo Mode:", OnOff(ReadMixerData(), 1), 8, " [M]");
    WriteField(LeftColumn, 9, "O/P Filter:", OnOff(ReadMixerData(), 5), 9, " [O]");
    const char* saver = CrazyMode() ? "Crazy" : OnOffText[ScreenSaverEnabled() ? 1 : 0];
    WriteWhiteField(LeftColumn, 10, "ScreenSaver:", saver, 8, " [F8-F10]");
}

void DrawRegisterHalf() {
    SetTextAttribute(PlainText);
    // Read first because it selects a register of its own; the input setting register selected
    // next must stay selected for the three fields after it.
    WriteNumberField(RightColumn, 10, "Reset Regstr:", ReadMixerRegister(ResetRegister), 5,
                     "  [AltR]");
    SelectMixerRegister(InputSettingRegister);
    WriteNumberField(RightColumn, 7, "Input Filter:", (ReadMixerData() >> 3) & 7, 5, "  [AltF]");
    WriteNumberField(RightColumn, 9, "Ix $0C Set:", ReadMixerData(), 7, "  [AltF/Alt0]");
    // An input setting of 6 gives (6 >> 1) & 3 = 3, "Ln In"; the mask keeps the index within the
    // four names.
    WriteWhiteField(RightColumn, 8, "ADC Source:", AdcSourceName[(ReadMixerData() >> 1) & 3], 8,
                    " [F2/F3/F4]");
}

void DrawNoCardNotice() {
    SetTextAttribute(PlainText);
    WriteAt(NoticeColumn, 8, "Information not available.");
    ConsoleWriteLine();
    SetTextAttribute(NoCardText);
    WriteAt(NoticeColumn, 9, "SB Pro compatible SoundCard");
    ConsoleWriteLine();
    WriteAt(NoticeColumn, 10, " not detected at Port ");
    ConsoleWriteNumber(BasePort(), 0);
    ConsoleWrite("!");
    ConsoleWriteLine();
}

} // namespace

void DrawStatusPanel() {
    // The A-B repeat window covers the left half, the CD info window the
    // right half.
    if (!cdPlayer.abRepeatWindowShown)
        DrawLeftHalf();
    if (cdPlayer.cdInfoWindowShown)
        return;
    if (CardDetected())
        DrawRegisterHalf();
    else
        DrawNoCardNotice();
}
