// The CD-ROM driver's side of MSCDEX device requests: every packet is
// checked against its command's wire format before anything in it is
// believed, and answered with a status word in its header. A request that
// fails writes nothing but the status.
#include "host/sim/cd_drive.h"

#include "console/little_endian.h"
#include "host/files/cd_image.h"
#include "host/sim/device_profile.h"
#include "host/sim/interrupts.h"

namespace {

const uint8_t IoctlInput = 0x03;
const uint8_t IoctlOutput = 0x0C;
const uint8_t PlayAudio = 0x84;
const uint8_t StopAudio = 0x85;
const uint8_t ResumeAudio = 0x88;
const uint32_t SectorsPerMinute = 4500;
const uint32_t RedBookOffset = 150; // HSG sector 0 is Red Book 00:02:00

// Minute, second, frame of a sector count. A device profile's offset can
// take it below zero: each byte is then what a C division leaves, cut to 8
// bits, as such a driver reports it.
void PutMsf(uint8_t* at, int64_t sectors) {
    at[0] = static_cast<uint8_t>(sectors / SectorsPerMinute);
    at[1] = static_cast<uint8_t>(sectors / 75 % 60);
    at[2] = static_cast<uint8_t>(sectors % 75);
}

// A Red Book address: frame, second, minute, 0.
uint32_t RedBook(uint32_t hsg) {
    uint32_t frames = hsg + RedBookOffset;
    return frames % 75 | (frames / 75 % 60) << 8 | (frames / SectorsPerMinute) << 16;
}

uint8_t Bcd(size_t number) {
    return static_cast<uint8_t>(number / 10 * 16 + number % 10);
}

uint8_t TrackControl(const CdTrack& track) {
    return track.data ? 0x40 : 0x00;
}

// --- IOCTL input control blocks -------------------------------------------------
// With no disc to read (none in, or the tray open) the size is 0: that is
// how a program tells "no disc" from an old answer, since a failed request
// would leave the last size in its block.
uint8_t VolumeSize(CdUnit& unit, uint8_t* block) {
    PutLong(block + 1, CdReady(unit) ? unit.state.disc.leadOut + RedBookOffset : 0);
    return 0;
}

uint8_t AudioDiskInfo(CdUnit& unit, uint8_t* block) {
    block[1] = 1;
    block[2] = static_cast<uint8_t>(unit.state.disc.tracks.size());
    PutLong(block + 3, RedBook(unit.state.disc.leadOut));
    return 0;
}

uint8_t AudioTrackInfo(CdUnit& unit, uint8_t* block) {
    const std::vector<CdTrack>& tracks = unit.state.disc.tracks;
    if (block[1] < 1 || block[1] > tracks.size())
        return CdErrorSectorNotFound;
    const CdTrack& track = tracks[block[1] - 1];
    PutLong(block + 2, RedBook(track.start));
    block[6] = TrackControl(track);
    return 0;
}

// The Q-channel: in the pause before a track, index 0 and the time counting
// down to the track's start. A play that ran to the end of the disc leaves
// the head at the lead-out, which reads as the last track going on: the
// disc's full length can be reached, as repeat-all needs.
uint8_t QChannel(CdUnit& unit, uint8_t* block) {
    const CdDisc& disc = unit.state.disc;
    const SimDeviceProfile& profile = SimProfile();
    uint32_t position = unit.state.position;
    if (profile.failsPastLeadOut && position >= disc.leadOut) {
        for (int i = 1; i <= 10; ++i)
            block[i] = 0;
        return CdErrorGeneralFailure;
    }
    size_t t = CdTrackAt(disc, position);
    bool inPause = position < disc.tracks[t].start;
    if (inPause && profile.pause == SimPauseReading::PreviousTrack && t > 0) {
        --t;
        inPause = false;
    }
    const CdTrack& track = disc.tracks[t];
    block[1] = static_cast<uint8_t>(TrackControl(track) | 0x01);
    block[2] = profile.trackNumberBinary ? static_cast<uint8_t>(t + 1) : Bcd(t + 1);
    if (inPause && profile.pause == SimPauseReading::Wrapped) {
        block[3] = 1;
        PutMsf(block + 4, static_cast<int64_t>(position) - track.start + profile.trackTimeOffset);
    } else {
        block[3] = inPause ? 0 : 1;
        uint32_t time = inPause ? track.start - position : position - track.start;
        PutMsf(block + 4, static_cast<int64_t>(time) + profile.trackTimeOffset);
    }
    block[7] = 0;
    PutMsf(block + 8, static_cast<int64_t>(position) + RedBookOffset + profile.diskTimeOffset);
    return 0;
}

// --- IOCTL output control blocks ------------------------------------------------
uint8_t Eject(CdUnit& unit, uint8_t*) {
    return CdEject(unit);
}
uint8_t Close(CdUnit& unit, uint8_t*) {
    return CdCloseTray(unit);
}

struct ControlBlock {
    uint8_t command; // IOCTL input or output
    uint8_t code;
    uint8_t size;
    bool needsDisc;
    uint8_t (*run)(CdUnit& unit, uint8_t* block);
};

const ControlBlock ControlBlocks[] = {
    {IoctlInput, 0x08, 5, false, VolumeSize},    {IoctlInput, 0x0A, 7, true, AudioDiskInfo},
    {IoctlInput, 0x0B, 7, true, AudioTrackInfo}, {IoctlInput, 0x0C, 11, true, QChannel},
    {IoctlOutput, 0x00, 1, false, Eject},        {IoctlOutput, 0x05, 1, false, Close},
};

// --- Requests -------------------------------------------------------------------------
uint8_t Ioctl(CdUnit& unit, uint8_t* packet) {
    uint8_t* block = static_cast<uint8_t*>(SimResolveFar(GetLong(packet + 14)));
    uint16_t count = GetWord(packet + 18);
    if (block == nullptr || count == 0)
        return CdErrorGeneralFailure;
    for (const ControlBlock& cb : ControlBlocks) {
        if (cb.command != packet[2] || cb.code != block[0])
            continue;
        if (count < cb.size)
            return CdErrorBadLength;
        if (cb.needsDisc && !CdReady(unit))
            return CdErrorNotReady;
        return cb.run(unit, block);
    }
    return CdErrorUnknownCommand;
}

uint8_t Play(CdUnit& unit, uint8_t* packet) {
    uint32_t start = GetLong(packet + 14);
    uint32_t count = GetLong(packet + 18);
    if (packet[13] == 1) {
        uint32_t frame = start & 0xFF, second = start >> 8 & 0xFF, minute = start >> 16 & 0xFF;
        if (start >> 24 != 0 || frame >= 75 || second >= 60)
            return CdErrorGeneralFailure;
        uint32_t frames = minute * SectorsPerMinute + second * 75 + frame;
        if (frames < RedBookOffset)
            return CdErrorSectorNotFound;
        start = frames - RedBookOffset;
    } else if (packet[13] != 0) {
        return CdErrorGeneralFailure;
    }
    return CdPlay(unit, start, count);
}

uint8_t Stop(CdUnit& unit, uint8_t*) {
    return CdStop(unit);
}
uint8_t Resume(CdUnit& unit, uint8_t*) {
    return CdResume(unit);
}

struct Command {
    uint8_t code;
    uint8_t length; // of the whole request
    uint8_t (*run)(CdUnit& unit, uint8_t* packet);
};

const Command Commands[] = {
    {IoctlInput, 0x1A, Ioctl}, {IoctlOutput, 0x1A, Ioctl},  {PlayAudio, 0x16, Play},
    {StopAudio, 0x0D, Stop},   {ResumeAudio, 0x0D, Resume},
};

uint16_t Answer(uint16_t drive, uint8_t* packet) {
    const Command* command = nullptr;
    for (const Command& c : Commands)
        if (c.code == packet[2])
            command = &c;
    if (command == nullptr)
        return CdStatusError | CdErrorUnknownCommand;
    if (packet[0] != command->length)
        return CdStatusError | CdErrorBadLength;
    CdUnit* unit = CdFindUnit(drive);
    if (unit == nullptr)
        return CdStatusError | CdErrorUnknownUnit;
    packet[1] = 0;
    uint8_t error = command->run(*unit, packet);
    if (error != 0)
        return CdStatusError | error;
    bool playing = unit->state.audio == CdAudio::Playing;
    return static_cast<uint16_t>(CdStatusDone | (playing ? CdStatusBusy : 0));
}

} // namespace

void SimCdDeviceRequest(uint16_t drive, uint8_t* packet) {
    PutWord(packet + 3, Answer(drive, packet));
}
