// The monitor model both front ends share: the simulated PC's screen as
// its viewer sees it. The power state (a monitor the screen saver switched
// off, or a screen the sequencer blanked, shows nothing but the sleeping
// monitor's note), every text cell in the colours the attribute controller
// and the DAC give it at the current blink phase, the border, the cursor,
// and the graphic modes' pixels with the DAC behind them.
#pragma once

#include "host/front_end/rgb.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MonitorPower { On, Blanked, Standby, Suspend, Off };

// The sequencer's screen-off bit blanks; a VESA power state other than on
// (function 4F10h) puts the monitor to sleep.
MonitorPower CurrentMonitorPower();
MonitorPower MonitorPowerOf(bool screenOff, uint16_t vesaPowerState);
inline bool MonitorDark(MonitorPower power) {
    return power != MonitorPower::On;
}
// The note a sleeping monitor shows in the middle of the dark screen, or ""
// (on, or only blanked).
std::string MonitorPowerNote(MonitorPower power);
std::string MonitorPowerNote(uint16_t vesaPowerState);

// The VGA's blink phases at a moment of the viewer's clock: blinking
// characters show for 16 frames at 60 Hz and hide for 16, the cursor 8 and 8.
struct BlinkPhase {
    bool characters = true;
    bool cursor = true;
};
BlinkPhase BlinkPhaseAt(uint64_t milliseconds);
const uint64_t CharacterBlinkMs = 267;
const uint64_t CursorBlinkMs = 133;

// 8-bit colours through the attribute controller and the DAC.
Rgb TextColourRgb(int colour); // colour 0..15 of an attribute
Rgb DacColourRgb(int index);   // DAC entry 0..255, as the border shows it

// An attribute's colours as the monitor shows them now: bit 7 blinks the
// character (hidden at the phase's off half) while the attribute
// controller's blinking is on, and brightens the background while it is
// off; all black while dark.
class AttributeColours {
  public:
    AttributeColours(BlinkPhase phase, bool dark);
    void Of(uint8_t attribute, Rgb& foreground, Rgb& background) const;

  private:
    Rgb palette[16];
    bool blinking;
    bool charactersShown;
};

struct MonitorCell {
    uint8_t character; // code page 437
    Rgb foreground, background;
    bool operator==(const MonitorCell&) const = default;
};

struct MonitorText {
    static const int Columns = 80;
    int rows = 0;
    int cellHeight = 16;            // the character generator's lines a cell
    std::vector<MonitorCell> cells; // row by row
    Rgb border{0, 0, 0};
    MonitorPower power = MonitorPower::On;
    // The cursor: where it stands, whether its shape shows at all, whether
    // it shows at this blink phase, and its lines within the cell.
    int cursorColumn = 0, cursorRow = 0; // 0-based
    bool cursorVisible = false;
    bool cursorShown = false;
    int cursorFirstLine = 0, cursorLastLine = 0;
    Rgb cursorColour{0, 0, 0};
    bool operator==(const MonitorText&) const = default;
    const MonitorCell& At(int column, int row) const { return cells[row * Columns + column]; }
};

// The text screen now, at the given blink phase.
MonitorText CaptureMonitorText(BlinkPhase phase);
int TextCellHeight(int rows);

// The graphic picture as the monitor shows it: mode 13h (320x200) or VESA
// 101h (640x480); a picture of size 0 in the text modes.
struct GraphicsPicture {
    int width = 0, height = 0;   // 0 in the text modes
    std::vector<uint8_t> pixels; // palette indices, top row first
    uint8_t dac[768] = {};       // six bits a component; black while dark
};
GraphicsPicture CurrentGraphicsPicture();
bool InGraphicsMode();
bool IsGraphicsMode(uint8_t videoMode); // as SimVideoMode answers it
