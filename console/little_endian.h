// Words and longs in the PC's byte order, low byte first: the MSCDEX
// request packets on both sides, and the files the simulated PC reads.
#pragma once

#include <stdint.h>

inline uint16_t GetWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t GetLong(const uint8_t* at) {
    return GetWord(at) | static_cast<uint32_t>(GetWord(at + 2)) << 16;
}

inline void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLong(uint8_t* at, uint32_t value) {
    PutWord(at, static_cast<uint16_t>(value));
    PutWord(at + 2, static_cast<uint16_t>(value >> 16));
}
