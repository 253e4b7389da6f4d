// The DOS heap: blocks handed out as handles, with a settable limit so the
// out-of-memory paths can be reached.
#include "host/sim/heap.h"

#include "host/sim/machine.h"

#include <map>

namespace {

struct Heap {
    uint32_t limit = 0;
    uint32_t inUse = 0;
    uint16_t nextHandle = 1;
    std::map<uint16_t, std::vector<uint8_t>> blocks;
};

Heap heap;

} // namespace

void SimHeapReset(const MachineConfig& config) {
    heap = Heap{};
    heap.limit = config.heapLimit;
}

void SimSetHeapLimit(uint32_t bytes) {
    heap.limit = bytes;
}
uint32_t SimHeapInUse() {
    return heap.inUse;
}
size_t SimHeapBlocks() {
    return heap.blocks.size();
}

uint8_t* SimHeapData(uint16_t block) {
    auto found = heap.blocks.find(block);
    return found == heap.blocks.end() ? nullptr : found->second.data();
}

uint32_t SimHeapLargestFree() {
    return heap.limit > heap.inUse ? heap.limit - heap.inUse : 0;
}

uint16_t SimHeapAllocate(uint16_t size) {
    if (size == 0 || size > SimHeapLargestFree())
        return 0;
    while (heap.nextHandle == 0 || heap.blocks.count(heap.nextHandle) != 0)
        ++heap.nextHandle;
    uint16_t handle = heap.nextHandle++;
    heap.blocks[handle] = std::vector<uint8_t>(size);
    heap.inUse += size;
    return handle;
}

void SimHeapFree(uint16_t block, uint16_t size) {
    auto found = heap.blocks.find(block);
    if (found == heap.blocks.end())
        return; // a free of no block is ignored, as DOS refuses it
    (void)size;
    heap.inUse -= static_cast<uint32_t>(found->second.size());
    heap.blocks.erase(found);
}
