// The simulated DOS heap: blocks the program allocates, within a limit.
#pragma once

#include <cstddef>
#include <cstdint>

struct MachineConfig;

void SimHeapReset(const MachineConfig& config);
void SimSetHeapLimit(uint32_t bytes);
uint32_t SimHeapInUse();
size_t SimHeapBlocks();
uint8_t* SimHeapData(uint16_t block); // nullptr for no such block
uint32_t SimHeapLargestFree();
uint16_t SimHeapAllocate(uint16_t size);
void SimHeapFree(uint16_t block, uint16_t size);
