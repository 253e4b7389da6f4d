// The two vertical level columns at the screen edges, and their test
// animation.
#pragma once

#include <stdint.h>

enum LevelColumnSide : uint8_t { LeftColumn = 0, RightColumn = 1, BothColumns = 2 };

// level 0..14 lit cells from row 20 up; the level monitor passes 0..10.
void DrawLevelColumns(uint8_t level, LevelColumnSide side);
// Lights both columns and lets them fall back row by row (key '/').
void DropLevelColumns();
