// The simulated PC's interrupt vectors, the multiplex interrupt (MSCDEX)
// and far addresses.
#pragma once

#include <cstdint>

struct MachineConfig;

const uint32_t SimBiosBreakVector = 0xF000FF53; // the BIOS's IRET
const uint32_t SimBreakStubVector = 0x0F000042; // the program's entry stub
void SimInterruptsReset(const MachineConfig& config);
uint32_t SimBreakVector();
void SimSetBreakVector(uint32_t vector);
void SimInstallBreakHandler(void (*handler)());
void SimCtrlBreak(); // the keyboard's Ctrl+Break: INT 1Bh
struct SimMultiplex {
    uint16_t ax, bx, cx, dx;
};
void SimMultiplexCall(SimMultiplex& registers, void* buffer);
// Device requests (AX = 1510h) go to this handler when one is set; it
// answers the packet in place. Without one they go unanswered.
typedef void (*DeviceRequestHandler)(uint16_t drive, uint8_t* packet);
void SimSetDeviceRequestHandler(DeviceRequestHandler handler);
uint32_t SimFarAddressOf(const void* object);
void* SimResolveFar(uint32_t address); // nullptr when unknown
