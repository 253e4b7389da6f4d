/*
 * Draws the four faders and the rows of the volume table from the levels in the mixer's table.
 * DrawFaders refreshes the master and the current device from the chip first, then draws each left
 * fader before its right one. The text attribute is shared state that passes from one drawing call
 * to the next, so the order of these calls decides the colours.
 */
#include "mixer/ui/faders.h"

#include "console/console.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/main_loop.h"

namespace {

const uint8_t MasterDevice = 1;
const uint8_t FaderCells = 8;
const uint8_t FaderBottomRow = 20;
const char FaderCell[] = "\xB0\xDB\xDB\xB0";

// How a fader sets the attribute before its first cell.
enum class StartKind : uint8_t { Set, Foreground, Background, Keep };

struct StartAttribute {
    StartKind kind;
    // Holds a whole attribute for Set and a single colour for Foreground or Background; Keep
    // ignores it.
    uint8_t value;
};

struct Fader {
    uint8_t column;
    const char* knob;
    StartAttribute whenLevel;
    StartAttribute whenSilent; // level 0
};

// The right-hand faders continue from what the left-hand ones leave: a
// left fader always ends in dark grey (on the knob or, at level 0, from the
// start).
const Fader MasterLeft = {8,
                          "\x12\x11M\x12",
                          {StartKind::Set, TextAttribute(Yellow, Green)},
                          {StartKind::Set, TextAttribute(DarkGrey, Black)}};
const Fader MasterRight = {70,
                           "\x12M\x10\x12",
                           {StartKind::Set, TextAttribute(LightMagenta, Green)},
                           {StartKind::Background, Black}};
const Fader CurrentLeft = {17,
                           "\x12\x11\x11\x12",
                           {StartKind::Set, TextAttribute(White, Cyan)},
                           {StartKind::Set, TextAttribute(DarkGrey, Cyan)}};
// Both starts rely on the cyan background CurrentLeft has just set. At level 0 its dark grey
// foreground is taken over too.
const Fader CurrentRight = {
    61, "\x12\x10\x10\x12", {StartKind::Foreground, White}, {StartKind::Keep, 0}};

void ApplyStart(const StartAttribute& start) {
    switch (start.kind) {
    case StartKind::Set:
        SetTextAttribute(start.value);
        break;
    case StartKind::Foreground:
        SetForeground(start.value);
        break;
    case StartKind::Background:
        SetBackground(start.value);
        break;
    case StartKind::Keep:
        break;
    }
}

// Cell i (1 = bottom) stands at row 21 - i; the knob sits at cell
// (level + 1) div 2, so level 0 has none. From the knob up the track is
// dark grey.
void DrawFader(const Fader& fader, uint8_t level) {
    ApplyStart(level != 0 ? fader.whenLevel : fader.whenSilent);
    // Two levels share a cell: 1 and 2 put the knob in cell 1 at row 20, 11 in cell 6 at row 15,
    // and 15 in cell 8 at row 13. Level 0 gives cell 0, which the loop does not reach.
    uint8_t knobCell = static_cast<uint8_t>((level + 1) / 2);
    for (uint8_t cell = 1; cell <= FaderCells; ++cell) {
        uint8_t row = static_cast<uint8_t>(FaderBottomRow + 1 - cell);
        // The track is drawn in all eight cells, and the knob then goes over its own cell. The
        // dark grey set for the knob stays on for the cells above it, while those below keep the
        // starting colour.
        WriteAt(fader.column, row, FaderCell);
        if (cell == knobCell) {
            SetForeground(DarkGrey);
            WriteAt(fader.column, row, fader.knob);
        }
    }
}

struct RowLayout {
    bool setsAttribute;
    uint8_t attribute;
    uint8_t column;
    uint8_t numberWidth;
};

// Indexed by the numeric value of DeviceRowStyle, so the rows must stay in the order of that enum.
const RowLayout RowLayouts[] = {
    {true, TextAttribute(Yellow, Blue), 26, 2}, // Highlighted
    {true, VolumeTableText, 26, 3},             // Normal
    {false, 0, 27, 2},                          // Flash
};

} // namespace

void DrawFaders() {
    ReadMixerVolumes(MasterDevice);
    DrawFader(MasterLeft, DeviceLevels(MasterDevice).left);
    DrawFader(MasterRight, DeviceLevels(MasterDevice).right);
    ReadMixerVolumes(CurrentDevice());
    // This sets its own attribute, and CurrentLeft sets a whole one after it, so the row's colours
    // do not reach the faders.
    DrawDeviceRow(CurrentDevice(), DeviceRowStyle::Highlighted);
    DrawFader(CurrentLeft, DeviceLevels(CurrentDevice()).left);
    DrawFader(CurrentRight, DeviceLevels(CurrentDevice()).right);
}

void DrawDeviceRow(uint8_t device, DeviceRowStyle style) {
    if (device < 1 || device > MixerDeviceCount)
        return;
    const RowLayout& layout = RowLayouts[static_cast<uint8_t>(style)];
    if (layout.setsAttribute)
        SetTextAttribute(layout.attribute);
    // Device 1 stands at row 14 and device 6 at row 19.
    GotoXY(layout.column, static_cast<uint8_t>(13 + device));
    WriteDeviceRowFields(device, layout.numberWidth);
    // The highlighted row is set one column further left than the others. Its 27 characters fill
    // columns 26 to 52, so this blank clears the last digit that a normal or flash row left in
    // column 53.
    ConsoleWrite(" ");
}

void WriteDeviceRowFields(uint8_t device, uint8_t numberWidth) {
    // The device number is used as an index without a check here, so it must be 1 to 6;
    // DrawDeviceRow tests it before calling.
    ConsoleWriteNumber(device, numberWidth);
    ConsoleWrite(": ");
    ConsoleWrite(MixerDevice[device].name);
    ConsoleWriteNumber(DeviceLevels(device).left, 4);
    ConsoleWriteNumber(DeviceLevels(device).right, 4);
}
