// The simulated CD-ROM drives: each drive of MachineConfig::cdDrives plays
// in virtual time (75 sectors a second of SimNow) and answers the device
// requests MSCDEX passes on.
#pragma once

#include "host/files/cd_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MachineConfig;

enum class CdAudio : uint8_t { Stopped, Playing, Paused };
struct CdDriveState {
    CdDisc disc;
    bool trayOpen = false;
    CdAudio audio = CdAudio::Stopped;
    uint32_t position = 0; // where the head stands: the next sector to play
    uint32_t end = 0;      // playing or paused: the first sector not to play
    bool operator==(const CdDriveState&) const = default;
};
void SimCdReset(const MachineConfig& config); // installs the device-request handler
// The driver's device-request handler (drive number 0 = A:). Tests that
// want to look in while a request runs wrap it with SimSetDeviceRequestHandler.
void SimCdDeviceRequest(uint16_t drive, uint8_t* packet);
std::string SimCdLetters(); // the drives, as letters
// A drive as it stands at SimNow(); a letter that is no drive gives an empty one.
CdDriveState SimCdDrive(char letter);
// Puts a drive into a state, measured from SimNow() on; false (and nothing
// changed) for a letter that is no drive or a state the drive cannot be in.
bool SimCdSetDrive(char letter, const CdDriveState& state);
// A disc change: the tray closed on the new disc (none: an empty drive),
// the head at sector 0.
bool SimCdInsertDisc(char letter, const CdDisc& disc);
// Device-request statuses the driver answers.
const uint16_t CdStatusDone = 0x0100;
const uint16_t CdStatusBusy = 0x0200; // with Done, while audio plays
const uint16_t CdStatusError = 0x8000;
enum CdError : uint8_t {
    CdErrorUnknownUnit = 0x01,
    CdErrorNotReady = 0x02,
    CdErrorUnknownCommand = 0x03,
    CdErrorBadLength = 0x05,
    CdErrorSectorNotFound = 0x08,
    CdErrorGeneralFailure = 0x0C,
};
// How long the tray takes to move, in virtual time.
const uint64_t CdTrayMicros = 1200000;

// --- Inside the drives: what the request layer and the audio output call -----------
struct CdUnit {
    uint8_t number; // 0 = A:
    CdDriveState state;
    uint64_t playSince = 0; // SimNow() when the current play (re)started
    uint32_t playFrom = 0;  // the sector it started from
    uint64_t cutAt = 0;     // SimNow() when a play last stopped or was replaced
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
