// Text cut into lines or words without the stream library: a launcher
// that links no iostream machinery starts sooner (tools/bench/command-line-start).
#pragma once

#include <string>
#include <vector>

// The lines as std::getline reads them: cut at each '\n', which is dropped;
// a last line without one counts, an empty text has no lines.
std::vector<std::string> TextLines(const std::string& text);
// The words as `>>` reads them: runs of anything but blanks, tabs, line
// ends, vertical tabs and form feeds.
std::vector<std::string> TextWords(const std::string& text);
