// The keys that choose the current device and change levels.
#pragma once

#include "mixer/ui/key_dispatch.h"

#include <stdint.h>

// One channel's steps: up by 1 below 15; down by 2, or to 0 from 1 or less.
uint8_t LevelStepUp(uint8_t level);
uint8_t LevelStepDown(uint8_t level);

void SelectDeviceKey(KeyPress& key);   // '1'..'6'
void NextDeviceKey(KeyPress& key);     // Enter, Tab: after 6 comes 1
void PreviousDeviceKey(KeyPress& key); // Space: before 1 comes 6
enum class LevelChange : uint8_t { Keep, Up, Down, Max, Min };

// A..H raise, Z..N lower both channels of the device the letter names, then
// the device's row flashes. Answers whether the character was one of them.
bool DeviceVolumeKey(uint8_t character);
enum class BalanceSide : uint8_t { Left, Right };

// The current device's two channels changed as the key's row says.
void ChangeCurrentDevice(LevelChange left, LevelChange right);
// Balance towards one side: the lower channel there rises, or else the
// other channel falls.
void MoveBalance(BalanceSide side);

// Up, Down, PgUp, PgDn, Home, End, Insert, Delete on the current device.
template <LevelChange Left, LevelChange Right> void CurrentVolumeKey(KeyPress&) {
    ChangeCurrentDevice(Left, Right);
}
// Left, Right on the current device.
template <BalanceSide Side> void BalanceKey(KeyPress&) {
    MoveBalance(Side);
}
