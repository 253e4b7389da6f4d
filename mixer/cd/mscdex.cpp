/*
 * Talks to the CD driver through MSCDEX with request packets that MscdexInit builds once and later
 * calls send again. A call fills in the fields that vary, Send addresses the packet to the
 * selected drive, and the answer is read from the request's control block. MscdexInit must
 * therefore run before any request, and ListCdDrives must fill the table before SelectCdDrive can
 * take a drive number from it. Positions and the last track are kept in mscdex for other modules
 * to use.
 */
#include "mixer/cd/mscdex.h"

#include "console/little_endian.h"
#include "console/platform.h"

MscdexState mscdex;

namespace {

// Request header: length, subunit, command, status (2), reserved (8).
const uint8_t HeaderSize = 13;
const uint8_t IoctlSize = 0x1A;
const uint8_t PlaySize = 0x16;
const uint8_t IoctlInput = 0x03;
const uint8_t IoctlOutput = 0x0C;
const uint8_t PlayAudio = 0x84;
const uint8_t StopAudioCommand = 0x85;
const uint8_t ResumeAudioCommand = 0x88;
const uint16_t SendDeviceRequest = 0x1510;
const uint32_t PlaySectors = 4500; // a track start plays one minute

struct IoctlRequest {
    uint8_t packet[IoctlSize];
    uint8_t block[11]; // the control block, as large as the largest
    uint8_t blockSize;
};

struct PlayRequest {
    uint8_t packet[PlaySize];
};

struct Requests {
    IoctlRequest volumeSize, diskInfo, trackInfo, qChannel, eject, closeTray;
    PlayRequest playRedBook, playHsg;
    uint8_t stop[HeaderSize];
    uint8_t resume[HeaderSize];
};

// Has to stay where it is: each IOCTL packet holds the far address of its own block, so a copied
// request would still point at the block of the original.
Requests requests;

void BuildHeader(uint8_t* packet, uint8_t length, uint8_t command) {
    // Clears the header except for bytes 9 to 12, which become 0xFF; length and command are then
    // written over the zeros.
    for (uint8_t i = 0; i < HeaderSize; ++i)
        packet[i] = i >= 9 ? 0xFF : 0x00;
    packet[0] = length;
    packet[2] = command;
}

void BuildIoctl(IoctlRequest& request, uint8_t command, uint8_t code, uint8_t blockSize) {
    BuildHeader(request.packet, IoctlSize, command);
    for (uint8_t i = HeaderSize; i < IoctlSize; ++i)
        request.packet[i] = 0;
    for (uint8_t& b : request.block)
        b = 0;
    request.block[0] = code;
    request.blockSize = blockSize;
    // The address of the control block goes at offset 14 and its size at 18. The driver reads the
    // code from the block's first byte and puts an answer behind it.
    PutLong(request.packet + 14, FarAddressOf(request.block));
    PutWord(request.packet + 18, blockSize);
}

void BuildPlay(PlayRequest& request, uint8_t mode) {
    BuildHeader(request.packet, PlaySize, PlayAudio);
    for (uint8_t i = HeaderSize; i < PlaySize; ++i)
        request.packet[i] = 0;
    // The addressing mode says how the driver reads the start: 0 for HSG sector numbers, 1 for Red
    // Book minute, second and frame.
    request.packet[13] = mode;
}

void Send(uint8_t* packet) {
    // Subunit and status go out as 0 every time: the driver fills them in,
    // and the last call's answer must not travel with the next request.
    packet[1] = 0;
    PutWord(packet + 3, 0);
    MultiplexRegisters r = {SendDeviceRequest, 0, mscdex.cdDriveNumber, 0};
    MultiplexCall(r, packet);
}

void SendPlay(PlayRequest& request, uint32_t start, uint32_t count) {
    PutLong(request.packet + 14, start);
    PutLong(request.packet + 18, count);
    Send(request.packet);
}

} // namespace

void MscdexInit() {
    mscdex = {};
    // The sizes include the code byte: the volume size is 1 + 4 = 5 bytes. The Q-channel block
    // fills all 11 bytes of the array, so a larger request would need a larger array.
    BuildIoctl(requests.volumeSize, IoctlInput, 0x08, 5);
    BuildIoctl(requests.diskInfo, IoctlInput, 0x0A, 7);
    BuildIoctl(requests.trackInfo, IoctlInput, 0x0B, 7);
    BuildIoctl(requests.qChannel, IoctlInput, 0x0C, 11);
    BuildIoctl(requests.eject, IoctlOutput, 0x00, 1);
    BuildIoctl(requests.closeTray, IoctlOutput, 0x05, 1);
    BuildPlay(requests.playRedBook, 1);
    BuildPlay(requests.playHsg, 0);
    BuildHeader(requests.stop, HeaderSize, StopAudioCommand);
    BuildHeader(requests.resume, HeaderSize, ResumeAudioCommand);
}

bool CheckMscdex() {
    MultiplexRegisters r = {0x1500, 0, 0, 0};
    MultiplexCall(r, nullptr);
    // MSCDEX answers with the number of CD-ROM drives in BX, and BX went in as 0, so it stays 0
    // when nothing answers.
    mscdex.cdromFound = r.bx != 0;
    return mscdex.cdromFound;
}

void ListCdDrives() {
    MultiplexRegisters r = {0x150D, 0, 0, 0};
    MultiplexCall(r, mscdex.CdDriveTable);
}

uint16_t GetMscdexVersion() {
    MultiplexRegisters r = {0x150C, 0, 0, 0};
    MultiplexCall(r, nullptr);
    return r.bx;
}

void SelectCdDrive(uint8_t tableIndex) {
    // An index outside the table falls back to slot 0. The number is copied here because Send uses
    // it for each request.
    mscdex.currentCdDrive = tableIndex < CdDriveSlots ? tableIndex : 0;
    mscdex.cdDriveNumber = mscdex.CdDriveTable[mscdex.currentCdDrive];
}

// The answer is in Red Book form and goes to PlayRedBook unchanged; it is not a sector number and
// cannot be used in sector arithmetic.
uint32_t ReadTrackStart(uint8_t track) {
    requests.trackInfo.block[1] = track;
    Send(requests.trackInfo.packet);
    return GetLong(requests.trackInfo.block + 2);
}

void PlayRedBook(uint32_t start) {
    SendPlay(requests.playRedBook, start, PlaySectors);
}

void PlayFromDiskTime(uint16_t minutes, uint16_t seconds) {
    uint32_t start = (static_cast<uint32_t>(minutes) * 60 + seconds) * 75;
    // The volume size is on the disk time scale, which runs 150 sectors (2 seconds) ahead of the
    // start. With 270000 sectors and a start at 10:00, start is 45000 and count 224850.
    int32_t count = ReadVolumeSize() - static_cast<int32_t>(start) - 150;
    // A start at or past the end of the disc leaves nothing to play: such a
    // count would go out as a huge unsigned number, so it is not sent.
    if (count > 0)
        SendPlay(requests.playHsg, start, static_cast<uint32_t>(count));
}

void StopAudio() {
    Send(requests.stop);
}

void ResumeAudio() {
    Send(requests.resume);
}

int32_t ReadVolumeSize() {
    Send(requests.volumeSize.packet);
    return static_cast<int32_t>(GetLong(requests.volumeSize.block + 1));
}

void EjectDisk() {
    Send(requests.eject.packet);
}

void CloseTray() {
    Send(requests.closeTray.packet);
}

void ReadAudioDiskInfo() {
    Send(requests.diskInfo.packet);
    // Byte 1 of the answer is the first track number, byte 2 the last.
    mscdex.lastTrack = requests.diskInfo.block[2];
}

void ReadQChannel() {
    Send(requests.qChannel.packet);
    const uint8_t* b = requests.qChannel.block;
    // Byte 1 (control and address bits) and byte 7 (a zero between track time and disk time) are
    // left out.
    mscdex.cdPosition = CdPosition{b[2], b[3], b[4], b[5], b[6], b[8], b[9], b[10]};
}

uint8_t BcdToNumber(uint8_t bcd) {
    // Each half of the byte is one decimal digit: 0x25 gives 5 + 2 * 10 = 25.
    return static_cast<uint8_t>((bcd & 0x0F) + (bcd >> 4) * 10);
}
