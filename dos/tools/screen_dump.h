// A screen dump file: a 16-byte header, the whole 32 KB colour text buffer
// as it stands, then the VGA DAC (what fades and crazy mode change).
//
//   0  "TVSD"
//   4  text rows (BIOS 40:84h + 1)
//   5  cursor column, 0-based
//   6  cursor row, 0-based
//   7  video mode (BIOS 40:49h)
//   8  largest free DOS block, paragraphs (little-endian word)
//   10 six zero bytes
//   16 32768 bytes of B800:0000
//   32784 768 bytes: DAC entries 0-255, red, green, blue, six bits each
//   33552 in mode 13h only: 64000 bytes of A000:0000, the picture
//
// The host launcher's --dump-cells writes the same format.
#pragma once

bool WriteScreenDump(const char* fileName);
