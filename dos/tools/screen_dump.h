// Writes a screen dump file (dos/tools/screen_dump_format.h) of the screen
// as it stands.
#pragma once

bool WriteScreenDump(const char* fileName);
