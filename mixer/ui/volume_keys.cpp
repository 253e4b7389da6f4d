/*
 * Turns key presses into a choice of device and into new levels. Level changes go through
 * ChangeDevice, which updates the device's pair in mixerChip.VolumeTable and then writes it to the
 * chip. Cursor-style keys act on mainLoop.currentDevice, which counts from 1, while letter keys
 * find their device in the MixerDevice table, do not select it, and flash its row.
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
    return level;
}

void ChangeDevice(uint8_t device, LevelChange left, LevelChange right) {
    VolumeLevels& levels = mixerChip.VolumeTable[device];
    levels.left = Changed(levels.left, left);
    levels.right = Changed(levels.right, right);
    // Both channels are settled first, so one write carries the pair.
    WriteMixerVolume(device);
}

// The row lights up green, and after a moment shows what the chip holds.
void FlashDeviceRow(uint8_t device) {
    SetBackground(Green);
    DrawDeviceRow(device, DeviceRowStyle::Flash);
    Delay(FlashMs);
    ReadMixerVolumes(device);
    SetBackground(Brown);
    SetForeground(LightCyan);
    DrawDeviceRow(device, DeviceRowStyle::Flash);
}

} // namespace

uint8_t LevelStepUp(uint8_t level) {
    return level < MaxLevel ? static_cast<uint8_t>(level + 1) : level;
}

uint8_t LevelStepDown(uint8_t level) {
    // Testing for 1 or less keeps the subtraction from wrapping below zero. From 15, eight steps
    // lead to 0: 13, 11, 9, 7, 5, 3, 1, 0.
    return level <= 1 ? 0 : static_cast<uint8_t>(level - 2);
}

void SelectDeviceKey(KeyPress& key) {
    // There is no range check, so the key must be a digit that names a device: '3' gives 3.
    mainLoop.currentDevice = static_cast<uint8_t>(key.character - '0');
}

void NextDeviceKey(KeyPress&) {
    // Comparing with >= also brings a number beyond the last device back to 1.
    mainLoop.currentDevice = mainLoop.currentDevice >= MixerDeviceCount
                                 ? 1
                                 : static_cast<uint8_t>(mainLoop.currentDevice + 1);
}

void PreviousDeviceKey(KeyPress&) {
    mainLoop.currentDevice = mainLoop.currentDevice <= 1
                                 ? MixerDeviceCount
                                 : static_cast<uint8_t>(mainLoop.currentDevice - 1);
}

void DeviceVolumeKey(KeyPress& key) {
    // The first device whose letter matches is changed and ends the search; a letter that matches
    // none changes nothing.
    for (uint8_t device = 1; device <= MixerDeviceCount; ++device) {
        bool up = MixerDevice[device].upKey == key.character;
        if (!up && MixerDevice[device].downKey != key.character)
            continue;
        LevelChange change = up ? LevelChange::Up : LevelChange::Down;
        ChangeDevice(device, change, change);
        FlashDeviceRow(device);
        return;
    }
}

void ChangeCurrentDevice(LevelChange left, LevelChange right) {
    ChangeDevice(mainLoop.currentDevice, left, right);
}

void MoveBalance(BalanceSide side) {
    const VolumeLevels& levels = mixerChip.VolumeTable[mainLoop.currentDevice];
    if (side == BalanceSide::Left) {
        // Towards the left, 9/12 becomes 10/12, but 12/12 becomes 12/10: once the near side is no
        // longer the lower one, the far side falls by its step of 2.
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
