// The disc the simulated machine comes with.
#include "host/sim/cd_disc.h"

#include "host/files/cd_image.h"

namespace {

const uint32_t SectorsPerSecond = 75;
const uint32_t PauseSectors = 2 * SectorsPerSecond;

// Playing times of the default disc's tracks, in seconds, each after a
// two-second pause (track 1 starts at sector 0).
const uint32_t DefaultTrackSeconds[] = {245, 210, 312, 288, 235, 260, 242, 227, 301, 250, 213, 213};

} // namespace

CdDisc SimDefaultAudioDisc() {
    CdDisc disc;
    uint32_t sector = 0;
    for (uint32_t seconds : DefaultTrackSeconds) {
        CdTrack track;
        track.pauseStart = sector;
        track.start = disc.tracks.empty() ? sector : sector + PauseSectors;
        track.data = false;
        disc.tracks.push_back(track);
        sector = track.start + seconds * SectorsPerSecond;
    }
    disc.leadOut = sector;
    return disc;
}
