// The text screen as raw cells, in the file format of the DOS tool SCRDUMP
// (dos/tools/screen_dump.h), so the end-to-end harness can compare a host
// run with a DOSBox run cell by cell.
#pragma once

#include <string>

std::string CellDump();
// Answers false when the file cannot be written.
bool WriteCellDump(const std::string& path);
