// A copy of the whole text screen (up to 50 rows), the cursor and the text
// attribute, taken when the interactive environment opens.
#pragma once

#include "console/platform.h"

#include <stdint.h>

struct ScreenSave {
    HeapBlock firstBlock;  // buffer bytes 0..3999, rows 1-25
    HeapBlock secondBlock; // bytes 4000..7999, rows 26-50, on tall screens
    uint8_t savedAttribute;
    uint8_t savedColumn;
    uint8_t savedRow;
};

bool ScreenSaveInit(ScreenSave& save);
void ScreenSaveRestore(ScreenSave& save);
void ScreenSaveDone(ScreenSave& save);
