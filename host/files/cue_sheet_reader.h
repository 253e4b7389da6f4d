// CUE sheets: the track list of a disc image, for the simulated CD-ROM
// drive. Track types and INDEX 01 times come from the sheet; the last track
// of each FILE ends where its BIN file ends.
#pragma once

#include "host/files/cd_image.h"

#include <cstdint>
#include <functional>
#include <string>

// Answers the size in bytes of a FILE the sheet names, or false with a
// message when it cannot be read.
typedef std::function<bool(const std::string& name, uint64_t& bytes, std::string& error)>
    CueFileSizer;

const size_t MaxCueSheetBytes = 64 * 1024;

// The sheet's text; error says which line is wrong and why.
bool ParseCueSheet(const std::string& text, const CueFileSizer& sizeOf, CdDisc& disc,
                   std::string& error);
// A sheet on disk; its FILEs are found next to it.
bool ReadCueSheet(const std::string& path, CdDisc& disc, std::string& error);
// The same with where each track lies in its FILE (the paths as found).
bool ParseCueImage(const std::string& text, const CueFileSizer& sizeOf, CdImage& image,
                   std::string& error);
bool ReadCueImage(const std::string& path, CdImage& image, std::string& error);
