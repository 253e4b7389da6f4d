/*
 * Opens a window by copying the cells it will cover into a heap block and drawing over them;
 * closing copies them back and frees the block. A nonzero saved handle marks the window as open.
 * Body, shadow and one corner go straight into the text buffer, while the frame lines and title
 * use the console's cursor and attribute. The saved area is one column and one row larger than the
 * window, to take in the shadow.
 */
#include "mixer/textwin/text_window.h"

#include "console/console.h"
#include "console/text_util.h"
#include "mixer/textwin/text_colours.h"

TextWindow dialogWindow;

namespace {

const uint8_t ShadowAttribute = TextAttribute(DarkGrey, Black);

// Columns and rows count from 1, and a row is 80 cells of a character byte and an attribute byte:
// column 7, row 15 lies at 14 * 160 + 6 * 2 = 2252.
uint16_t CellOffset(uint8_t column, uint8_t row) {
    return static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
}

void PokeCell(uint8_t column, uint8_t row, uint8_t character, uint8_t attribute) {
    uint16_t offset = CellOffset(column, row);
    TextPoke(offset, character);
    TextPoke(static_cast<uint16_t>(offset + 1), attribute);
}

// Changes only the attribute, so the characters under the shadow stay in place.
void ShadeCell(uint8_t column, uint8_t row) {
    TextPoke(static_cast<uint16_t>(CellOffset(column, row) + 1), ShadowAttribute);
}

uint8_t SavedWidth(const TextWindow& w) {
    return static_cast<uint8_t>(w.right - w.left + 2);
}

// Copies rows top..bottom + 1, columns left..right + 1, row by row.
void CopyCovered(const TextWindow& w, bool save) {
    uint16_t rowBytes = static_cast<uint16_t>(SavedWidth(w) * 2);
    uint16_t blockOffset = 0;
    for (uint16_t row = w.top; row <= w.bottom + 1; ++row) {
        uint16_t textOffset = CellOffset(w.left, static_cast<uint8_t>(row));
        if (save)
            HeapFromText(w.saved, blockOffset, textOffset, rowBytes);
        else
            HeapToText(w.saved, blockOffset, textOffset, rowBytes);
        blockOffset = static_cast<uint16_t>(blockOffset + rowBytes);
    }
}

void WriteAtCursor(uint8_t column, uint8_t row, const char* text) {
    GotoXY(column, row);
    ConsoleWrite(text);
}

void DrawBody(const TextWindow& w) {
    // Multiplying by 11h puts the background in both halves: 4 becomes 44h, red on red.
    uint8_t attribute = static_cast<uint8_t>(w.background * 0x11);
    for (uint8_t row = w.top; row <= w.bottom; ++row)
        for (uint8_t column = w.left; column <= w.right; ++column)
            PokeCell(column, row, ' ', attribute);
}

void DrawFrame(const TextWindow& w) {
    const uint8_t lines[2] = {w.top, w.bottom};
    for (uint8_t row : lines) {
        GotoXY(static_cast<uint8_t>(w.left + 1), row);
        for (uint8_t column = static_cast<uint8_t>(w.left + 1); column < w.right; ++column)
            ConsoleWrite("\xCD");
    }
    uint8_t lastColumn = GetConsoleWindow().right;
    for (uint8_t row = static_cast<uint8_t>(w.top + 1); row < w.bottom; ++row) {
        WriteAtCursor(w.left, row, "\xBA");
        if (w.right <= lastColumn)
            WriteAtCursor(w.right, row, "\xBA");
    }
    WriteAtCursor(w.left, w.top, "\xC9");
    WriteAtCursor(w.left, w.bottom, "\xC8");
    WriteAtCursor(w.right, w.top, "\xBB");
    // Straight into the buffer: through the console the bottom-right corner
    // of the screen would scroll it.
    PokeCell(w.right, w.bottom, 0xBC, TextAttribute());
}

void DrawShadow(const TextWindow& w) {
    // A window that ends in column 80 has no cell to its right; the next offset would be the first
    // cell of the row below.
    if (w.right < 80)
        for (uint8_t row = static_cast<uint8_t>(w.top + 1); row <= w.bottom + 1; ++row)
            ShadeCell(static_cast<uint8_t>(w.right + 1), row);
    uint8_t lastColumn = GetConsoleWindow().right;
    for (uint8_t column = static_cast<uint8_t>(w.left + 1);
         column <= w.right + 1 && column <= lastColumn; ++column)
        ShadeCell(column, static_cast<uint8_t>(w.bottom + 1));
}

void DrawTitle(const TextWindow& w) {
    if (w.right - w.left <= 4)
        return;
    GotoXY(static_cast<uint8_t>(w.left + 2), w.top);
    ConsoleWrite(" ");
    ConsoleWrite(w.title);
    ConsoleWrite(" ");
}

} // namespace

void DialogWindowInit() {
    dialogWindow = {};
}

// Returns false, with saved at 0 and the screen untouched, when the block can't be had. The handle
// is cleared first without being freed, so the window must not be open already.
bool TextWindowInit(TextWindow& window, uint8_t left, uint8_t top, uint8_t width, uint8_t height,
                    uint8_t foreground, uint8_t background, const char* title) {
    window.saved = 0;
    window.foreground = foreground;
    window.background = background;
    window.left = left;
    window.right = static_cast<uint8_t>(left + width - 1);
    window.top = top;
    window.bottom = static_cast<uint8_t>(top + height - 1);
    TextCopy(window.title, title, sizeof window.title);
    // Has to match what CopyCovered moves: a window of 68 by 3 takes (3 + 1) * (68 + 1) * 2 = 552
    // bytes. The upper limit keeps the size within the 16-bit savedSize.
    uint32_t size = static_cast<uint32_t>(height + 1) * (width + 1) * 2;
    if (size > HeapLargestFree() || size > 0xFFFF)
        return false;
    window.savedSize = static_cast<uint16_t>(size);
    window.saved = HeapAllocate(window.savedSize);
    if (window.saved == 0)
        return false;
    CopyCovered(window, true);
    TextWindowDraw(window);
    return true;
}

// The order matters: the body would blank out the frame, and the title replaces part of the top
// line. Nothing is saved here. The cursor ends inside the frame with the window's colours set,
// ready for the caller's text.
void TextWindowDraw(TextWindow& window) {
    DrawBody(window);
    SetTextAttribute(static_cast<uint8_t>(window.foreground + 16 * window.background));
    DrawFrame(window);
    DrawShadow(window);
    DrawTitle(window);
    GotoXY(static_cast<uint8_t>(window.left + 2), static_cast<uint8_t>(window.top + 1));
}

void TextWindowDone(TextWindow& window) {
    if (window.saved == 0)
        return;
    CopyCovered(window, false);
    HeapFree(window.saved, window.savedSize);
    window.saved = 0;
}

bool TextWindowOpen(const TextWindow& window) {
    return window.saved != 0;
}
