/*
 * Copies the text screen into one or two heap blocks and later puts it back with its cursor and
 * attribute. ScreenSaveInit takes all it needs or keeps no block, so a zero firstBlock means that
 * nothing is held, and the other two functions then return at once. ScreenSaveRestore leaves the
 * blocks allocated, so it must come before ScreenSaveDone.
 */
#include "mixer/textwin/screen_save.h"

#include "console/console.h"

namespace {

// 25 rows of 80 cells, each a character byte and an attribute byte.
const uint16_t BlockSize = 4000;

// Tall screens (27 rows or more) keep a second block: the window's bottom
// row, counted from 0, is past 25.
bool TallScreen() {
    return GetConsoleWindow().bottom - 1 > 25;
}

HeapBlock TakeBlock(uint16_t textOffset) {
    // A largest free block of exactly 4000 bytes is refused too.
    if (HeapLargestFree() <= BlockSize)
        return 0;
    HeapBlock block = HeapAllocate(BlockSize);
    if (block != 0)
        HeapFromText(block, 0, textOffset, BlockSize);
    return block;
}

} // namespace

bool ScreenSaveInit(ScreenSave& save) {
    save.firstBlock = save.secondBlock = 0;
    save.savedAttribute = TextAttribute();
    save.savedColumn = WhereX();
    save.savedRow = WhereY();
    save.firstBlock = TakeBlock(0);
    if (save.firstBlock == 0)
        return false;
    if (TallScreen()) {
        save.secondBlock = TakeBlock(BlockSize);
        if (save.secondBlock == 0) {
            // Giving the first block back keeps a failed save from holding memory or being
            // restored by half.
            HeapFree(save.firstBlock, BlockSize);
            save.firstBlock = 0;
            return false;
        }
    }
    return true;
}

void ScreenSaveRestore(ScreenSave& save) {
    if (save.firstBlock == 0)
        return;
    SetTextAttribute(save.savedAttribute);
    GotoXY(save.savedColumn, save.savedRow);
    HeapToText(save.firstBlock, 0, 0, BlockSize);
    if (TallScreen() && save.secondBlock != 0)
        HeapToText(save.secondBlock, 0, BlockSize, BlockSize);
}

void ScreenSaveDone(ScreenSave& save) {
    if (save.firstBlock == 0)
        return;
    HeapFree(save.firstBlock, BlockSize);
    save.firstBlock = 0;
    if (save.secondBlock != 0)
        HeapFree(save.secondBlock, BlockSize);
    save.secondBlock = 0;
}
