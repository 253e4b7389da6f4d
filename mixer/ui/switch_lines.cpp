/*
 * Draws two lines of switch labels, bright where the switch's bit in a mixer register is set and
 * dim where it is clear. Each line is a table of pieces written left to right from one start
 * position, so the order in the table is the order on the screen. A switch piece changes only the
 * foreground and takes its background from the fixed piece before it, which is why both tables
 * open with a fixed piece.
 */
#include "mixer/ui/switch_lines.h"

#include "console/console.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"

namespace {

// Lies outside the bit numbers 0 to 7, so it cannot be mistaken for a switch.
const uint8_t NoBit = 0xFF;

// A piece of a switch line: a fixed text in a fixed attribute (bit NoBit),
// or a switch's label coloured by its bit.
struct Piece {
    uint8_t bit;
    // Used only with NoBit; switch pieces leave it 0 and take the line's colours.
    uint8_t attribute;
    const char* text;
};

struct SwitchLine {
    uint8_t column;
    uint8_t row;
    uint8_t mixerRegister;
    uint8_t setColour;
    uint8_t clearColour;
    const Piece* pieces;
    uint8_t pieceCount;
};

// Within each stereo pair the left channel has the higher bit.
const Piece OutputPieces[] = {
    {NoBit, TextAttribute(Green, Black), "\xFE Output: "},
    {0, 0, "Mic "},
    {2, 0, "CDA:L"},
    {1, 0, "R "},
    {4, 0, "LINEin:L"},
    {3, 0, "R"},
    {NoBit, TextAttribute(Green, Black), " \xFE"},
};

const Piece InputPieces[] = {
    {NoBit, TextAttribute(LightBlue, Black), "SB16"},
    {NoBit, TextAttribute(Blue, Black), "input: "},
    {0, 0, "Mic "},
    {NoBit, TextAttribute(Blue, Black), "CD:"},
    {2, 0, "L"},
    {1, 0, "R "},
    {NoBit, TextAttribute(Blue, Black), "Li:"},
    {4, 0, "L"},
    {3, 0, "R "},
    {NoBit, TextAttribute(Blue, Black), "FM:"},
    {6, 0, "L"},
    {5, 0, "R"},
};

const SwitchLine OutputLine = {25,
                               21,
                               Sb16OutputRegister,
                               LightGreen,
                               Green,
                               OutputPieces,
                               sizeof OutputPieces / sizeof OutputPieces[0]};
const SwitchLine InputLine = {25,
                              12,
                              Sb16InputRegister,
                              LightBlue,
                              Blue,
                              InputPieces,
                              sizeof InputPieces / sizeof InputPieces[0]};

// The register is read once, after the line's fixed lead-in is written.
void DrawSwitchLine(const SwitchLine& line) {
    GotoXY(line.column, line.row);
    bool registerRead = false;
    uint8_t value = 0;
    for (uint8_t i = 0; i < line.pieceCount; ++i) {
        const Piece& piece = line.pieces[i];
        if (piece.bit == NoBit) {
            SetTextAttribute(piece.attribute);
        } else {
            // A single read colours the whole line, so its labels all show the same moment.
            if (!registerRead) {
                value = ReadMixerRegister(line.mixerRegister);
                registerRead = true;
            }
            // An output value of 0x15 has bits 0, 2 and 4 set: Mic and both L labels are bright,
            // both R labels dim.
            bool set = ((value >> piece.bit) & 1) != 0;
            SetForeground(set ? line.setColour : line.clearColour);
        }
        ConsoleWrite(piece.text);
    }
}

} // namespace

void DrawSwitchLines() {
    DrawSwitchLine(OutputLine);
    DrawSwitchLine(InputLine);
}
