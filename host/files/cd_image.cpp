// What makes a track list a disc.
#include "host/files/cd_image.h"

bool CdDiscValid(const CdDisc& disc) {
    if (disc.tracks.empty())
        return disc.leadOut == 0;
    if (disc.tracks.size() > CdMaxTracks || disc.leadOut > CdMaxSectors)
        return false;
    uint32_t previous = 0;
    for (size_t i = 0; i < disc.tracks.size(); ++i) {
        const CdTrack& t = disc.tracks[i];
        // Strict for later tracks: after a track that starts at 1000, the next pause may begin at
        // 1001 but not at 1000. Track 1 has no start before it to compare with.
        bool inOrder = i == 0 ? t.pauseStart <= t.start : previous < t.pauseStart;
        if (!inOrder || t.pauseStart > t.start || t.start >= disc.leadOut)
            return false;
        previous = t.start;
    }
    return true;
}
