// A simulated PC for CD tests: MSCDEX and the drives, the program's CD
// modules started as at program start, and a log of every device request
// as it went out (packet and control block).
#pragma once

#include "console/console.h"
#include "host/sim/cd_drive.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/ui/key_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// A key carried out as the key loop does after reading it: the character
// command (letters already upper case), then the extended one.
inline void CdKey(char character) {
    KeyPress key{static_cast<uint8_t>(character), 0};
    RunCharacterCommand(key);
    if (key.character == 0)
        RunExtendedCommand(key);
}
inline void CdScanKey(uint8_t scan) {
    KeyPress key{0, scan};
    RunExtendedCommand(key);
}

struct SentRequest {
    uint16_t drive;
    std::vector<uint8_t> packet;
    std::vector<uint8_t> block; // the control block an IOCTL points at, as sent
    uint16_t status;            // as the driver answered
};

inline std::vector<SentRequest>& SentRequests() {
    static std::vector<SentRequest> sent;
    return sent;
}

// Hook run inside every request, before the driver answers (for looking at
// the screen while the request runs).
inline void (*&DuringRequest())(const SentRequest&) {
    static void (*hook)(const SentRequest&) = nullptr;
    return hook;
}

inline void LoggingDriver(uint16_t drive, uint8_t* packet) {
    SentRequest r{drive, std::vector<uint8_t>(packet, packet + packet[0]), {}, 0};
    if (packet[2] == 0x03 || packet[2] == 0x0C) {
        uint32_t far = packet[14] | packet[15] << 8 | packet[16] << 16 |
                       static_cast<uint32_t>(packet[17]) << 24;
        auto* block = static_cast<uint8_t*>(SimResolveFar(far));
        if (block != nullptr)
            r.block.assign(block, block + (packet[18] | packet[19] << 8));
    }
    if (DuringRequest() != nullptr)
        DuringRequest()(r);
    SimCdDeviceRequest(drive, packet);
    r.status = static_cast<uint16_t>(packet[3] | packet[4] << 8);
    SentRequests().push_back(r);
}

class CdMachine : public ::testing::Test {
  protected:
    // Powers on and runs the program's start: MSCDEX check, drive list,
    // drive 0, disk info.
    void Start(MachineConfig config = MachineConfig{}) {
        SimPowerOn(config);
        SimSetDeviceRequestHandler(LoggingDriver);
        SentRequests().clear();
        DuringRequest() = nullptr;
        ConsoleInit();
        MscdexInit();
        CdPlayerInit();
        if (CheckMscdex()) {
            ListCdDrives();
            SelectCdDrive(0);
            ReadAudioDiskInfo();
        }
        cdPlayer.cdInfoWindowShown = false;
        SentRequests().clear();
    }
    void SetUp() override { Start(); }
    void TearDown() override { DuringRequest() = nullptr; }

    // Commands of the requests sent since the last call ("03:0C" for an
    // IOCTL input of block 0Ch, "84" for a play...).
    std::string Sent() {
        std::string text;
        for (const SentRequest& r : SentRequests()) {
            char item[16];
            if (!r.block.empty())
                std::snprintf(item, sizeof item, "%02X:%02X", r.packet[2], r.block[0]);
            else
                std::snprintf(item, sizeof item, "%02X", r.packet[2]);
            text += (text.empty() ? "" : " ") + std::string(item);
        }
        SentRequests().clear();
        return text;
    }
    // The last play request: mode, start, count.
    struct PlayArgs {
        uint8_t mode;
        uint32_t start, count;
    };
    static uint32_t Long(const uint8_t* at) {
        return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
    }
    PlayArgs LastPlay() {
        for (auto r = SentRequests().rbegin(); r != SentRequests().rend(); ++r)
            if (r->packet[2] == 0x84)
                return PlayArgs{r->packet[13], Long(&r->packet[14]), Long(&r->packet[18])};
        ADD_FAILURE() << "no play request";
        return PlayArgs{0, 0, 0};
    }
    // Puts drive D's head at an HSG sector, playing to the disc's end.
    void PlayAt(uint32_t sector) {
        CdDriveState d = SimCdDrive('D');
        d.audio = CdAudio::Playing;
        d.position = sector;
        d.end = d.disc.leadOut;
        ASSERT_TRUE(SimCdSetDrive('D', d));
    }
    // The disc-time second drive D is at (disk seconds of a Q reading).
    uint32_t DiskSecondsNow() { return (SimCdDrive('D').position + 150) / 75; }
};
