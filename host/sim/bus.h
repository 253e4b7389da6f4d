// The simulated PC's I/O bus: each device attaches its ports; every access
// can be logged for the tests.
#pragma once

#include <cstdint>
#include <vector>

typedef uint8_t (*PortReader)(uint16_t port);
typedef void (*PortWriter)(uint16_t port, uint8_t value);
void SimBusReset();
void SimBusAttach(uint16_t first, uint16_t last, PortReader reader, PortWriter writer);
struct PortAccess {
    bool write;
    uint16_t port;
    uint8_t value;
};
void SimBusLogging(bool on); // keeps a log of every access while on
const std::vector<PortAccess>& SimBusLog();
void SimBusClearLog();
uint8_t SimPortIn(uint16_t port);
void SimPortOut(uint16_t port, uint8_t value);
