/*
 * Reads the simulated video state and works out what a viewer would see on the monitor at this
 * moment. Text goes through CaptureMonitorText, which resolves each cell's attribute to RGB, then
 * adds the border, the cursor and, on a sleeping monitor, the power note. Graphic modes go through
 * CurrentGraphicsPicture, which copies palette indices and the DAC and leaves the conversion to
 * its caller. Both ask CurrentMonitorPower whether the screen is dark, and neither keeps anything
 * between calls.
 */
#include "host/front_end/monitor_model.h"

#include "host/sim/display.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

namespace {

const Rgb Black{0, 0, 0};
const Rgb NoteGrey{85, 85, 85};
const uint8_t Mode13 = 0x13;
const uint8_t VesaMode = 0xFF; // the BIOS mode byte while a VESA mode is on
const uint8_t AttributeModeControl = 0x10;

struct PowerNote {
    MonitorPower power;
    uint8_t vesaState; // BH of function 4F10h's set
    const char* note;
};

const PowerNote PowerNotes[] = {
    {MonitorPower::Standby, 0x01, "monitor in standby"},
    {MonitorPower::Suspend, 0x02, "monitor in suspend"},
    {MonitorPower::Off, 0x04, "monitor off"},
};

// Bit 3 of the mode control register: bit 7 of an attribute blinks the
// character rather than brightening the background.
bool BlinkingOn() {
    return ((SimAttributeRegister(AttributeModeControl) >> 3) & 1) != 0;
}

// The cursor's lines in the cell: the BIOS gives its shape in the CGA's
// 8-line cell, and taller cells scale it.
void PlaceCursor(MonitorText& text, BlinkPhase phase) {
    uint8_t column, row, start, end;
    SimCursor(column, row);
    SimCursorShape(start, end);
    text.cursorColumn = column;
    text.cursorRow = row;
    // Bit 5 of the start line switches the cursor off, and so does a start line below the end
    // line. Rows and power must already be set in text.
    text.cursorVisible = !MonitorDark(text.power) && (start & 0x20) == 0 &&
                         (start & 0x1F) <= (end & 0x1F) && row < text.rows;
    text.cursorShown = text.cursorVisible && phase.cursor && column < MonitorText::Columns;
    if (!text.cursorShown)
        return;
    int height = text.cellHeight;
    int first = start & 0x1F, last = end & 0x1F;
    bool scaled = end < 8 && height > 8;
    text.cursorFirstLine = scaled ? first * height / 8 : first;
    int bottom = (scaled ? (last + 1) * height / 8 : last + 1) - 1;
    // The last line is held inside the cell, so drawing it cannot run into the row below.
    text.cursorLastLine = bottom < height - 1 ? bottom : height - 1;
    text.cursorColour = TextColourRgb(SimCellAttr(column + 1, row + 1) & 0x0F);
}

// A sleeping monitor is dark; a grey note in the middle says why.
void WritePowerNote(MonitorText& text) {
    // A screen that is merely blanked has no entry in PowerNotes, so it stays without a note.
    std::string note = MonitorPowerNote(text.power);
    if (note.empty() || text.rows == 0)
        return;
    int row = text.rows / 2;
    // "monitor off" has 11 characters and starts at column (80 - 11) / 2 = 34.
    int column = (MonitorText::Columns - static_cast<int>(note.size())) / 2;
    for (size_t i = 0; i < note.size(); ++i)
        text.cells[row * MonitorText::Columns + column + static_cast<int>(i)] =
            MonitorCell{static_cast<uint8_t>(note[i]), NoteGrey, Black};
}

} // namespace

MonitorPower MonitorPowerOf(bool screenOff, uint16_t vesaPowerState) {
    // The state sits in the high byte, and a sleeping state wins over the screen-off bit: 0x0200
    // is Suspend whatever screenOff says.
    for (const PowerNote& entry : PowerNotes)
        if ((vesaPowerState >> 8) == entry.vesaState)
            return entry.power;
    if ((vesaPowerState & 0xFF00) != 0)
        return MonitorPower::Off; // a state the monitor does not know: it sleeps
    return screenOff ? MonitorPower::Blanked : MonitorPower::On;
}

MonitorPower CurrentMonitorPower() {
    return MonitorPowerOf(SimScreenOff(), SimVesaPowerState());
}

std::string MonitorPowerNote(MonitorPower power) {
    for (const PowerNote& entry : PowerNotes)
        if (entry.power == power)
            return entry.note;
    return "";
}

std::string MonitorPowerNote(uint16_t vesaPowerState) {
    for (const PowerNote& entry : PowerNotes)
        if ((vesaPowerState >> 8) == entry.vesaState)
            return entry.note;
    return "";
}

BlinkPhase BlinkPhaseAt(uint64_t milliseconds) {
    // Both phases start shown at 0: characters show up to 266 ms, hide from 267 to 533, then show
    // again.
    return BlinkPhase{(milliseconds / CharacterBlinkMs) % 2 == 0,
                      (milliseconds / CursorBlinkMs) % 2 == 0};
}

Rgb DacColourRgb(int index) {
    uint8_t red, green, blue;
    SimDacEntry(static_cast<uint8_t>(index), red, green, blue);
    return Rgb{SimDacTo8Bit(red & 0x3F), SimDacTo8Bit(green & 0x3F), SimDacTo8Bit(blue & 0x3F)};
}

Rgb TextColourRgb(int colour) {
    // Two lookups: the attribute register turns the colour into a 6-bit DAC index, and the DAC
    // entry gives the RGB value.
    return DacColourRgb(SimAttributeRegister(static_cast<uint8_t>(colour & 0x0F)) & 0x3F);
}

AttributeColours::AttributeColours(BlinkPhase phase, bool dark)
    : blinking(BlinkingOn()), charactersShown(phase.characters) {
    // The palette is read once here, so Of needs no register reads for each cell, and a later
    // palette change needs a new object.
    for (int colour = 0; colour < 16; ++colour)
        palette[colour] = dark ? Black : TextColourRgb(colour);
}

void AttributeColours::Of(uint8_t attribute, Rgb& foreground, Rgb& background) const {
    // With blinking on, 0x9E has background 1 and foreground 14, which takes the background's
    // colour in the hidden half. With blinking off, its background is 9.
    background = palette[blinking ? (attribute >> 4) & 7 : attribute >> 4];
    bool hidden = blinking && (attribute & 0x80) != 0 && !charactersShown;
    foreground = hidden ? background : palette[attribute & 0x0F];
}

int TextCellHeight(int rows) {
    // Row counts other than 25 and 28, such as 43 or 50, get the 8-line cell.
    return rows == 25 ? 16 : rows == 28 ? 14 : 8;
}

MonitorText CaptureMonitorText(BlinkPhase phase) {
    MonitorText text;
    text.rows = SimTextRows();
    text.cellHeight = TextCellHeight(text.rows);
    text.power = CurrentMonitorPower();
    text.cells.resize(static_cast<size_t>(text.rows) * MonitorText::Columns);
    bool dark = MonitorDark(text.power);
    AttributeColours colours(phase, dark);
    for (int row = 0; row < text.rows; ++row) {
        for (int column = 0; column < MonitorText::Columns; ++column) {
            MonitorCell& cell = text.cells[row * MonitorText::Columns + column];
            // The Sim cell functions count columns and rows from 1, the cells vector from 0.
            cell.character = SimCellChar(column + 1, row + 1);
            colours.Of(SimCellAttr(column + 1, row + 1), cell.foreground, cell.background);
        }
    }
    text.border = dark ? Black : DacColourRgb(SimBorderColor());
    // Runs after rows, cell height and power are filled in, since it reads all three.
    PlaceCursor(text, phase);
    if (dark)
        WritePowerNote(text);
    return text;
}

bool IsGraphicsMode(uint8_t videoMode) {
    return videoMode == Mode13 || videoMode == VesaMode;
}

bool InGraphicsMode() {
    return IsGraphicsMode(SimVideoMode());
}

GraphicsPicture CurrentGraphicsPicture() {
    GraphicsPicture picture;
    if (!InGraphicsMode())
        return picture;
    bool vesa = SimVideoMode() == VesaMode;
    picture.width = vesa ? 640 : 320;
    picture.height = vesa ? 480 : 200;
    const std::vector<uint8_t>& memory = SimVideoMemory();
    // Video memory must hold at least width * height bytes: 64000 in mode 13h, 307200 in the VESA
    // mode. The pixels are copied even while dark; the DAC left at zero is what makes them black.
    picture.pixels.assign(memory.begin(), memory.begin() + picture.width * picture.height);
    // A dark screen shows black, whatever is drawn behind it meanwhile.
    if (MonitorDark(CurrentMonitorPower()))
        return picture;
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), picture.dac[3 * i], picture.dac[3 * i + 1],
                    picture.dac[3 * i + 2]);
    return picture;
}
