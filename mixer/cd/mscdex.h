// MSCDEX on the multiplex interrupt: the installation check, the drive
// list and version, and the device-driver requests of the CD player. Each
// request is a static packet, patched and sent; results are copied out of
// its control block, so a request that fails leaves the last values.
#pragma once

#include <stdint.h>

const uint8_t CdDriveSlots = 26;

struct CdPosition {
    uint8_t trackBcd;
    uint8_t index;
    uint8_t trackMinute;
    uint8_t trackSecond;
    uint8_t trackFrame;
    uint8_t diskMinute;
    uint8_t diskSecond;
    uint8_t diskFrame;
};

struct MscdexState {
    bool cdromFound;
    uint8_t CdDriveTable[CdDriveSlots];
    uint8_t currentCdDrive;
    uint16_t cdDriveNumber;
    uint8_t lastTrack;
    CdPosition cdPosition;
};

extern MscdexState mscdex;

void MscdexInit();
bool CheckMscdex();
void ListCdDrives();
uint16_t GetMscdexVersion(); // major in the high byte
// Selects entry mscdex.currentCdDrive of the drive table for the requests.
void SelectCdDrive(uint8_t tableIndex);

uint32_t ReadTrackStart(uint8_t track); // Red Book address
void PlayRedBook(uint32_t start);       // one minute from start
void PlayFromDiskTime(uint16_t minutes, uint16_t seconds);
void StopAudio();
void ResumeAudio();
int32_t ReadVolumeSize(); // sectors; 0 or less: no disc
void EjectDisk();
void CloseTray();
void ReadAudioDiskInfo();
void ReadQChannel();

uint8_t BcdToNumber(uint8_t bcd);
