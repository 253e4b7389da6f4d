// Inside the simulated CD-ROM drives: what the request layer calls. Not for
// tests; they use sim.h.
#pragma once

#include "host/sim/sim.h"

struct CdUnit {
    uint8_t number; // 0 = A:
    CdDriveState state;
    uint64_t playSince = 0; // SimNow() when the current play (re)started
    uint32_t playFrom = 0;  // the sector it started from
};

// The drive with that number, brought up to SimNow(); nullptr when none.
CdUnit* CdFindUnit(uint16_t number);
bool CdReady(const CdUnit& unit); // a disc in and the tray closed
// Each answers 0 for success or an error code (CdError).
uint8_t CdPlay(CdUnit& unit, uint32_t start, uint32_t count);
uint8_t CdStop(CdUnit& unit);
uint8_t CdResume(CdUnit& unit);
uint8_t CdEject(CdUnit& unit);
uint8_t CdCloseTray(CdUnit& unit);
// Index (0-based) of the track a sector lies in, its pause included.
size_t CdTrackAt(const CdDisc& disc, uint32_t sector);
// Every drive, brought up to SimNow(), for the audio output.
std::vector<CdUnit>& CdUnits();
