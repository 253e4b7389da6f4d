/*
 * Turns keys into a choice of current device and into new volume levels. Each level change takes
 * one path: the device's levels are fetched, stepped per channel, set again and written to the
 * mixer. Letter keys find their device in a table and then flash its row, while the remaining
 * level keys work on the current device without a flash.
 */
#include "mixer/ui/volume_keys.h"

#include "console/console.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/ui/faders.h"
#include "mixer/ui/main_loop.h"

namespace {

const uint8_t MaxLevel = 15;
const uint16_t FlashMs = 9;

uint8_t Changed(uint8_t level, LevelChange change) {
    switch (change) {
    case LevelChange::Keep:
        return level;
    case LevelChange::Up:
        return LevelStepUp(level);
    case LevelChange::Down:
        return LevelStepDown(level);
    case LevelChange::Max:
        return MaxLevel;
    case LevelChange::Min:
        return 0;
    }
    // Reached only by a value outside the enumerators, which then acts as Keep.
    return level;
}

void ChangeDevice(uint8_t device, LevelChange left, LevelChange right) {
    VolumeLevels levels = DeviceLevels(device);
    SetDeviceLevels(device, VolumeLevels{Changed(levels.left, left), Changed(levels.right, right)});
    WriteMixerVolume(device);
}

// The row lights up green, and after a moment shows what the chip holds.
void FlashDeviceRow(uint8_t device) {
    SetBackground(Green);
    DrawDeviceRow(device, DeviceRowStyle::Flash);
    Delay(FlashMs);
    // Must stay between the two draws: the green row shows the level asked for, the second what
    // was read back.
    ReadMixerVolumes(device);
    SetBackground(Brown);
    SetForeground(LightCyan);
    DrawDeviceRow(device, DeviceRowStyle::Flash);
}

// Each device's raise and lower letters, in the order of the device table.
struct DeviceKey {
    uint8_t key;
    uint8_t device;
    LevelChange change;
};
const DeviceKey DeviceKeyTable[] = {
    {'A', 1, LevelChange::Up},   {'Z', 1, LevelChange::Down}, {'S', 2, LevelChange::Up},
    {'X', 2, LevelChange::Down}, {'D', 3, LevelChange::Up},   {'C', 3, LevelChange::Down},
    {'F', 4, LevelChange::Up},   {'V', 4, LevelChange::Down}, {'G', 5, LevelChange::Up},
    {'B', 5, LevelChange::Down}, {'H', 6, LevelChange::Up},   {'N', 6, LevelChange::Down},
};

} // namespace

uint8_t LevelStepUp(uint8_t level) {
    return level < MaxLevel ? static_cast<uint8_t>(level + 1) : level;
}

// From 15, lowering passes 13, 11, 9, 7, 5, 3 and 1 to 0. Without the test, 1 - 2 would wrap to
// 255 in the unsigned byte.
uint8_t LevelStepDown(uint8_t level) {
    return level <= 1 ? 0 : static_cast<uint8_t>(level - 2);
}

// '3' gives device 3. The range isn't checked here, so callers must pass only '1' to '6'.
void SelectDeviceKey(KeyPress& key) {
    SetCurrentDevice(static_cast<uint8_t>(key.character - '0'));
}

void NextDeviceKey(KeyPress&) {
    uint8_t device = CurrentDevice();
    SetCurrentDevice(device >= MixerDeviceCount ? 1 : static_cast<uint8_t>(device + 1));
}

void PreviousDeviceKey(KeyPress&) {
    uint8_t device = CurrentDevice();
    SetCurrentDevice(device <= 1 ? MixerDeviceCount : static_cast<uint8_t>(device - 1));
}

bool DeviceVolumeKey(uint8_t character) {
    for (const DeviceKey& row : DeviceKeyTable) {
        // The match is exact: 'A' finds a row, 'a' doesn't and changes nothing.
        if (row.key != character)
            continue;
        ChangeDevice(row.device, row.change, row.change);
        FlashDeviceRow(row.device);
        return true;
    }
    return false;
}

void ChangeCurrentDevice(LevelChange left, LevelChange right) {
    ChangeDevice(CurrentDevice(), left, right);
}

// With left 5 and right 9, Left raises left to 6. With both at 9, it lowers right to 7 instead.
void MoveBalance(BalanceSide side) {
    VolumeLevels levels = DeviceLevels(CurrentDevice());
    if (side == BalanceSide::Left) {
        if (levels.left < levels.right)
            ChangeCurrentDevice(LevelChange::Up, LevelChange::Keep);
        else
            ChangeCurrentDevice(LevelChange::Keep, LevelChange::Down);
    } else {
        if (levels.right < levels.left)
            ChangeCurrentDevice(LevelChange::Keep, LevelChange::Up);
        else
            ChangeCurrentDevice(LevelChange::Down, LevelChange::Keep);
    }
}
