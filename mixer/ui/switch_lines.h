// The two lines that show the SB16 output and input switches.
#pragma once

void DrawSwitchLines();
