// The VESA picture (mode 101h, 640 x 480, a byte a pixel) as a file of
// 307200 bytes, row after row, read through the 64 KB bank window at A000h
// the way the demo draws it. The host launcher's shots write the same.
#pragma once

// Whether VESA mode 101h is on (function 4F03h).
bool InVesaPicture();
bool WritePictureDump(const char* fileName);
