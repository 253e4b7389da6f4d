// The text screen as raw cells and the DAC, in the screen dump format of the
// DOS tools (dos/tools/screen_dump_format.h), so the end-to-end harness can compare a host
// run with a DOSBox run cell by cell.
#pragma once

#include <string>

std::string CellDump();
// Answers false when the file cannot be written.
bool WriteCellDump(const std::string& path);
// Where shot number n (from 1) of a key script goes: SHOTn.SCR in the
// folder of the end-of-run dump, as the DOS key feeder names them.
std::string ShotDumpPath(const std::string& finalDumpPath, int n);

// In VESA mode 101h the picture too: 307200 bytes, row after row, read
// through the bank window as the DOS key feeder reads it
// (dos/tools/picture_dump.h). Answers false when no VESA picture is on or
// the file cannot be written.
bool WritePictureDump(const std::string& path);
// SHOTn.PIC beside SHOTn.SCR.
std::string ShotPicturePath(const std::string& finalDumpPath, int n);
