// The demo program's entry.
#pragma once

// Start-up lines, palette saved, VESA mode, captions and scenes, the spiral
// until Esc, palette restored, text mode 3, exit code 0.
void DemoMain();
