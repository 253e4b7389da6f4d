// libFuzzer target: a run of arbitrary device requests to the simulated
// CD-ROM drive. Every request gets a status, and the drive stays in a
// state it can be in.
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"

#include <cstdlib>
#include <cstring>

namespace {

uint8_t packet[26];
uint8_t block[11];
const size_t StepBytes = sizeof packet + sizeof block + 2;

void CheckDrive() {
    CdDriveState d = SimCdDrive('D');
    if (d.position > d.disc.leadOut)
        std::abort();
    if (d.audio != CdAudio::Stopped && (d.position >= d.end || d.end > d.disc.leadOut))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MachineConfig config;
    config.cdDrives = "DE";
    SimPowerOn(config);
    for (size_t at = 0; at + StepBytes <= size; at += StepBytes) {
        std::memcpy(packet, data + at, sizeof packet);
        std::memcpy(block, data + at + sizeof packet, sizeof block);
        uint8_t flags = data[at + StepBytes - 2];
        // Mostly a transfer address that points at the block, sometimes junk.
        if (flags & 1) {
            uint32_t far = SimFarAddressOf(block);
            std::memcpy(packet + 14, &far, 4);
        }
        SimMultiplex r{0x1510, 0, static_cast<uint16_t>(flags & 2 ? 4 : 3), 0};
        packet[3] = packet[4] = 0;
        SimMultiplexCall(r, packet);
        uint16_t status = static_cast<uint16_t>(packet[3] | packet[4] << 8);
        if ((status & 0x8100) == 0)
            std::abort();
        SimAdvance(static_cast<uint64_t>(data[at + StepBytes - 1]) * 50000);
        CheckDrive();
    }
    return 0;
}
