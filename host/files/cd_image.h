// A CD as a disc image lays it out: its tracks, and where their sectors lie
// in the image's BIN files. The CUE reader makes these; the simulated
// CD-ROM drive plays them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sector numbers are HSG: sector 0 is Red Book 00:02:00; 75 sectors a second.
struct CdTrack {
    uint32_t pauseStart = 0; // the pause before the track (index 0); == start if none
    uint32_t start = 0;      // index 1
    bool data = false;
    bool operator==(const CdTrack&) const = default;
};
struct CdDisc {
    std::vector<CdTrack> tracks; // track 1 first; none: no disc
    uint32_t leadOut = 0;        // the first sector after the last track
    bool operator==(const CdDisc&) const = default;
};
const size_t CdMaxTracks = 99;
const uint32_t CdMaxSectors = 100 * 60 * 75 - 150; // 99:59:74 is the last Red Book address
// A disc a drive can hold: 1..99 tracks in order, each pause before its
// start, every start before the lead-out, which fits on a CD. No tracks
// (no disc) is valid too.
bool CdDiscValid(const CdDisc& disc);

// Where the audio sectors of a disc lie in its BIN files, for the drive's
// audio output: the BIN is read while it plays, a few sectors at a time.
struct CdImageExtent {
    uint32_t firstSector = 0; // HSG sector of the extent's first sector
    uint32_t sectors = 0;
    std::string path;        // the BIN file
    uint64_t byteOffset = 0; // of the first sector in the file
    bool audio = false;      // 2352-byte sectors of 588 stereo 16-bit frames
};
struct CdImage {
    CdDisc disc;
    std::vector<CdImageExtent> extents; // in disc order; gaps between them are silent
};
