#include "console/console.h"

#include "console/platform.h"

namespace {

const uint8_t ScreenColumns = 80;

struct ConsoleState {
    ConsoleWindow window; // 1-based, inclusive
    uint8_t column;       // 0-based, whole screen
    uint8_t row;
    uint8_t attribute;
    uint8_t rows;
    bool scanPending; // the second half of an extended key is due
    uint8_t pendingScan;
};

ConsoleState console;

// A cell is two bytes, the character and then its attribute: column 79 of row 24 is at 24 * 160 +
// 158 = 3998.
uint16_t CellOffset(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>(row * ScreenColumns * 2 + column * 2);
}

void PutCell(uint8_t column, uint8_t row, char character, uint8_t attribute) {
    uint16_t offset = CellOffset(column, row);
    TextPoke(offset, static_cast<uint8_t>(character));
    TextPoke(static_cast<uint16_t>(offset + 1), attribute);
}

void SyncCursor() {
    BiosSetCursorPosition(console.column, console.row);
}

void BlankRow(uint8_t row) {
    // The 1-based inclusive right edge doubles as the 0-based exclusive bound: a window from 1 to
    // 80 blanks columns 0 to 79.
    for (uint8_t c = console.window.left - 1; c < console.window.right; ++c)
        PutCell(c, row, ' ', console.attribute);
}

// Moves the window's rows up by one; the new bottom row is blank.
void ScrollUp() {
    // Goes from the top down so that each row is read before it is overwritten. A window of one
    // row copies nothing and is only blanked.
    for (uint8_t r = console.window.top - 1; r + 1 < console.window.bottom; ++r) {
        for (uint8_t c = console.window.left - 1; c < console.window.right; ++c) {
            uint16_t to = CellOffset(c, r);
            uint16_t from = CellOffset(c, static_cast<uint8_t>(r + 1));
            TextPoke(to, TextPeek(from));
            TextPoke(static_cast<uint16_t>(to + 1), TextPeek(static_cast<uint16_t>(from + 1)));
        }
    }
    BlankRow(static_cast<uint8_t>(console.window.bottom - 1));
}

void LineFeed() {
    if (console.row + 1 >= console.window.bottom)
        ScrollUp();
    else
        ++console.row;
}

void CarriageReturn() {
    console.column = static_cast<uint8_t>(console.window.left - 1);
}

void PutPrintable(char character) {
    PutCell(console.column, console.row, character, console.attribute);
    // The wrap happens at once, not at the next character, so a character put in the window's
    // bottom right cell scrolls the window.
    if (console.column + 1 >= console.window.right) {
        CarriageReturn();
        LineFeed();
    } else {
        ++console.column;
    }
}

void EmitChar(char character) {
    switch (character) {
    case '\r':
        CarriageReturn();
        break;
    case '\n':
        LineFeed();
        break;
    case '\b':
        // Only moves the cursor, erasing nothing, and stops at the window's left edge.
        if (console.column + 1 > console.window.left)
            --console.column;
        break;
    case '\a':
        Sound(800);
        Delay(200);
        NoSound();
        break;
    default:
        PutPrintable(character);
        break;
    }
}

// A row count of 0 would leave the window without a bottom and make the last row wrap to 255.
uint8_t ValidRows(uint8_t rows) {
    return rows == 0 ? 25 : rows;
}

} // namespace

void ConsoleInit() {
    console = {};
    console.rows = ValidRows(BiosTextRows());
    console.window = ConsoleWindow{1, 1, ScreenColumns, console.rows};
    BiosGetCursorPosition(console.column, console.row);
    if (console.column >= ScreenColumns)
        console.column = 0;
    if (console.row >= console.rows)
        console.row = static_cast<uint8_t>(console.rows - 1);
    console.attribute = 0x07;
}

void ConsoleWriteChar(char character) {
    EmitChar(character);
    SyncCursor();
}

void ConsoleWrite(const char* text) {
    for (; *text != 0; ++text)
        EmitChar(*text);
    SyncCursor();
}

void ConsoleWriteNumber(int32_t value, uint8_t width) {
    // The longest number, -2147483648, takes 11 characters. Digits are stored last one first and
    // sent out backwards: -42 in width 5 is stored as 2, 4, - and comes out as two blanks and -42.
    char digits[12];
    uint8_t count = 0;
    bool negative = value < 0;
    // Work on the magnitude as unsigned so the most negative value is safe.
    uint32_t magnitude =
        negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[count++] = '-';
    for (uint8_t pad = count; pad < width; ++pad)
        EmitChar(' ');
    while (count > 0)
        EmitChar(digits[--count]);
    SyncCursor();
}

void ConsoleWriteLine() {
    CarriageReturn();
    LineFeed();
    SyncCursor();
}

void GotoXY(uint8_t column, uint8_t row) {
    const ConsoleWindow& w = console.window;
    if (column < 1 || row < 1 || column > w.right - w.left + 1 || row > w.bottom - w.top + 1)
        return;
    // In a window whose left edge is 11, column 1 is stored as 11 - 2 + 1 = 10; WhereX turns it
    // back with 10 - 11 + 2 = 1.
    console.column = static_cast<uint8_t>(w.left - 2 + column);
    console.row = static_cast<uint8_t>(w.top - 2 + row);
    SyncCursor();
}

uint8_t WhereX() {
    return static_cast<uint8_t>(console.column - console.window.left + 2);
}

uint8_t WhereY() {
    return static_cast<uint8_t>(console.row - console.window.top + 2);
}

void ClearWindow() {
    for (uint8_t r = console.window.top - 1; r < console.window.bottom; ++r)
        BlankRow(r);
    console.column = static_cast<uint8_t>(console.window.left - 1);
    console.row = static_cast<uint8_t>(console.window.top - 1);
    SyncCursor();
}

void SetConsoleWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    // A window that does not fit the screen is refused, as the PC console does.
    if (left < 1 || top < 1 || left > right || top > bottom || right > ScreenColumns ||
        bottom > console.rows)
        return;
    // The screen's contents stay as they are; the cursor must move, because its old place may lie
    // outside the new window.
    console.window = ConsoleWindow{left, top, right, bottom};
    console.column = static_cast<uint8_t>(left - 1);
    console.row = static_cast<uint8_t>(top - 1);
    SyncCursor();
}

ConsoleWindow GetConsoleWindow() {
    return console.window;
}

uint8_t TextAttribute() {
    return console.attribute;
}

void SetTextAttribute(uint8_t attribute) {
    console.attribute = attribute;
}

void SetForeground(uint8_t colour) {
    // Bit 7 comes from colour along with the four foreground bits, so the old one is lost: 1Eh
    // with colour 0Ch gives 1Ch, with 8Ch it gives 9Ch.
    console.attribute = static_cast<uint8_t>((console.attribute & 0x70) | (colour & 0x8F));
}

void SetBackground(uint8_t colour) {
    // Only three bits of colour count, so 12 acts as 4; bit 7 is kept here.
    console.attribute = static_cast<uint8_t>((console.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void SetTextMode(uint8_t rows) {
    BiosSetTextMode(rows);
    // The rows are asked back from the BIOS because an unsupported count ends up as 25.
    console.rows = ValidRows(BiosTextRows());
    console.window = ConsoleWindow{1, 1, ScreenColumns, console.rows};
    console.column = 0;
    console.row = 0;
    console.scanPending = false;
    SyncCursor();
}

uint8_t ScreenRows() {
    return console.rows;
}

bool KeyPressed() {
    // The due scan code counts as a key, so a loop that polls before reading also gets the second
    // half.
    return console.scanPending || KeyWaiting();
}

char ReadKey() {
    if (console.scanPending) {
        console.scanPending = false;
        return static_cast<char>(console.pendingScan);
    }
    uint16_t key = KeyRead();
    char character = static_cast<char>(key & 0xFF);
    // F1 arrives as 3B00h: this call answers 0 and the next one 3Bh, without asking the BIOS
    // again.
    if (character == 0) {
        console.scanPending = true;
        console.pendingScan = static_cast<uint8_t>(key >> 8);
    }
    return character;
}

void Delay(uint16_t milliseconds) {
    DelayMs(milliseconds);
}

void Sound(uint16_t frequency) {
    SpeakerOn(frequency);
}

void NoSound() {
    SpeakerOff();
}
