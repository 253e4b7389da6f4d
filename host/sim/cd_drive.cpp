// The simulated CD-ROM drives: tray, disc and an audio player that runs in
// virtual time. A play runs from its start until it reaches its end (or the
// lead-out, or a data track); nothing plays while the tray is open.
#include "host/sim/cd_drive.h"
#include "host/files/cd_image.h"
#include "host/sim/clock.h"
#include "host/sim/device_profile.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"

namespace {

const uint64_t MicrosPerSecond = 1000000;
const uint64_t SectorsPerSecond = 75;

// State here is only as fresh as the last lookup: no timer moves the drives. CdFindUnit and
// CdUnits recompute a playing unit from the clock before handing it out, so code that reads this
// vector directly sees a stale position.
std::vector<CdUnit> units;

// Works from the start of the play rather than adding to the last position, so rounding never
// builds up however often it is called.
void BringUpToDate(CdUnit& unit) {
    CdDriveState& s = unit.state;
    if (s.audio != CdAudio::Playing)
        return;
    // Multiplies before dividing to keep part seconds: 500000 microseconds give 37 sectors, where
    // dividing first would give 0.
    uint64_t played = (SimNow() - unit.playSince) * SectorsPerSecond / MicrosPerSecond;
    uint64_t position = unit.playFrom + played;
    if (position >= s.end) {
        // Must precede clearing end. The head stays at the end and playSince is left alone, which
        // is how CdAudioRender tells a play that ran out from one that was cut.
        s.position = s.end;
        s.audio = CdAudio::Stopped;
        s.end = 0;
    } else {
        s.position = static_cast<uint32_t>(position);
    }
}

void StartPlaying(CdUnit& unit, uint32_t from, uint32_t end) {
    unit.state.audio = CdAudio::Playing;
    unit.state.position = from;
    unit.state.end = end;
    unit.playFrom = from;
    unit.playSince = SimNow();
    // The old play's fade-out is timed from here, so it crosses the new play's fade-in.
    unit.cutAt = unit.playSince;
}

void Halt(CdUnit& unit) {
    unit.cutAt = SimNow();
    unit.state.audio = CdAudio::Stopped;
    unit.state.position = 0;
    unit.state.end = 0;
}

CdUnit* UnitFor(char letter) {
    if (letter < 'A' || letter > 'Z')
        return nullptr;
    return CdFindUnit(static_cast<uint16_t>(letter - 'A'));
}

// A play stops before the next data track: the drive plays audio only.
uint32_t AudioEnd(const CdDisc& disc, size_t track) {
    if (SimProfile().playsDataTracks)
        return disc.leadOut;
    // Ends at the data track's pauseStart, so the pause before it is not played either.
    for (size_t t = track + 1; t < disc.tracks.size(); ++t)
        if (disc.tracks[t].data)
            return disc.tracks[t].pauseStart;
    return disc.leadOut;
}

// A stopped drive must have end 0 and may stand on the lead-out itself; a playing or paused one
// needs a disc, a closed tray and at least one sector left.
bool StateValid(const CdDriveState& s) {
    if (!CdDiscValid(s.disc))
        return false;
    bool empty = s.disc.tracks.empty();
    if (s.audio == CdAudio::Stopped)
        return s.position <= s.disc.leadOut && s.end == 0;
    return !empty && !s.trayOpen && s.position < s.end && s.end <= s.disc.leadOut;
}

} // namespace

void SimCdReset(const MachineConfig& config) {
    units.clear();
    if (config.mscdexPresent)
        for (size_t i = 0; i < config.cdDrives.size(); ++i) {
            char letter = config.cdDrives[i];
            if (letter < 'A' || letter > 'Z')
                continue;
            CdUnit unit{static_cast<uint8_t>(letter - 'A'), CdDriveState{}};
            // Discs pair with drives by place in the configuration, so a skipped letter still uses
            // up its disc. An invalid disc leaves the drive empty.
            if (i < config.cdDiscs.size() && CdDiscValid(config.cdDiscs[i]))
                unit.state.disc = config.cdDiscs[i];
            units.push_back(unit);
        }
    SimSetDeviceRequestHandler(SimCdDeviceRequest);
}

// The pointer leads into the vector, so it must not be kept across SimCdReset.
CdUnit* CdFindUnit(uint16_t number) {
    for (CdUnit& unit : units)
        if (unit.number == number) {
            BringUpToDate(unit);
            return &unit;
        }
    return nullptr;
}

std::vector<CdUnit>& CdUnits() {
    for (CdUnit& unit : units)
        BringUpToDate(unit);
    return units;
}

std::string SimCdLetters() {
    std::string letters;
    for (const CdUnit& unit : units)
        letters.push_back(static_cast<char>('A' + unit.number));
    return letters;
}

CdDriveState SimCdDrive(char letter) {
    CdUnit* unit = UnitFor(letter);
    return unit != nullptr ? unit->state : CdDriveState{};
}

bool SimCdSetDrive(char letter, const CdDriveState& state) {
    CdUnit* unit = UnitFor(letter);
    if (unit == nullptr || !StateValid(state))
        return false;
    unit->state = state;
    unit->playFrom = state.position;
    unit->playSince = SimNow();
    unit->cutAt = unit->playSince;
    return true;
}

bool SimCdInsertDisc(char letter, const CdDisc& disc) {
    CdDriveState state;
    state.disc = disc;
    return SimCdSetDrive(letter, state);
}

bool CdReady(const CdUnit& unit) {
    return !unit.state.trayOpen && !unit.state.disc.tracks.empty();
}

// Relies on tracks in ascending order. Sectors past the last track give the last index, and a disc
// without tracks gives 0, so callers check for tracks before indexing.
size_t CdTrackAt(const CdDisc& disc, uint32_t sector) {
    size_t track = 0;
    for (size_t t = 1; t < disc.tracks.size(); ++t)
        if (disc.tracks[t].pauseStart <= sector)
            track = t;
    return track;
}

uint8_t CdPlay(CdUnit& unit, uint32_t start, uint32_t count) {
    if (!CdReady(unit))
        return CdErrorNotReady;
    const CdDisc& disc = unit.state.disc;
    if (start >= disc.leadOut)
        return CdErrorSectorNotFound;
    size_t track = CdTrackAt(disc, start);
    if (disc.tracks[track].data && !SimProfile().playsDataTracks)
        return CdErrorGeneralFailure;
    // Summed in 64 bits, since a large count would wrap a 32-bit sector; once clamped to audioEnd
    // it fits again.
    uint64_t end = static_cast<uint64_t>(start) + count;
    uint32_t audioEnd = AudioEnd(disc, track);
    if (end > audioEnd)
        end = audioEnd;
    // Only a count of 0 gets here: it stops any play and leaves the head at start.
    if (end == start) {
        unit.cutAt = SimNow();
        unit.state.audio = CdAudio::Stopped;
        unit.state.position = start;
        unit.state.end = 0;
    } else {
        StartPlaying(unit, start, static_cast<uint32_t>(end));
    }
    return 0;
}

uint8_t CdStop(CdUnit& unit) {
    if (!CdReady(unit))
        return CdErrorNotReady;
    // The first stop pauses (the play can be resumed); a second one forgets it.
    if (unit.state.audio == CdAudio::Playing) {
        // Position and end stay as they are, since CdResume continues from them; position is as of
        // the lookup that brought the unit up to date.
        unit.cutAt = SimNow();
        unit.state.audio = CdAudio::Paused;
    } else if (unit.state.audio == CdAudio::Paused) {
        unit.state.audio = CdAudio::Stopped;
        unit.state.end = 0;
    }
    return 0;
}

uint8_t CdResume(CdUnit& unit) {
    if (!CdReady(unit))
        return CdErrorNotReady;
    if (unit.state.audio != CdAudio::Paused)
        return CdErrorGeneralFailure;
    // Restarts the time base at the paused sector, so the time spent paused does not count as
    // played.
    StartPlaying(unit, unit.state.position, unit.state.end);
    return 0;
}

// The play stops when the door command comes, as a drive's does, not
// when the tray is out.
uint8_t CdEject(CdUnit& unit) {
    if (SimProfile().ejectKeepsDisc)
        return 0;
    Halt(unit);
    // A tray already out costs no time, and the command still succeeds.
    if (!unit.state.trayOpen)
        SimAdvance(CdTrayMicros);
    unit.state.trayOpen = true;
    return 0;
}

uint8_t CdCloseTray(CdUnit& unit) {
    if (unit.state.trayOpen) {
        // The tray counts as open until it has finished moving, so the drive is not ready to
        // whatever the clock's observer runs meanwhile. Closing a closed tray skips all this and
        // leaves a play running.
        SimAdvance(CdTrayMicros);
        unit.state.trayOpen = false;
        Halt(unit);
    }
    return 0;
}
