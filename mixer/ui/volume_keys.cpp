#include "mixer/ui/volume_keys.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/faders.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/text_colours.h"

namespace {

const uint8_t MaxLevel = 15;
const uint16_t FlashMs = 9;

enum class LevelChange : uint8_t { Keep, Up, Down, Max, Min };

struct ChannelChanges {
    LevelChange left;
    LevelChange right;
};

struct VolumeKey {
    uint8_t scan;
    ChannelChanges changes;
};

const VolumeKey VolumeKeys[] = {
    {ScanUp, {LevelChange::Up, LevelChange::Up}},
    {ScanDown, {LevelChange::Down, LevelChange::Down}},
    {ScanPgUp, {LevelChange::Keep, LevelChange::Up}},
    {ScanPgDn, {LevelChange::Keep, LevelChange::Down}},
    {ScanHome, {LevelChange::Up, LevelChange::Keep}},
    {ScanEnd, {LevelChange::Down, LevelChange::Keep}},
    {ScanInsert, {LevelChange::Max, LevelChange::Max}},
    {ScanDelete, {LevelChange::Min, LevelChange::Min}},
};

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

// Balance moves towards one side: the lower channel there rises, or else
// the other channel falls.
ChannelChanges BalanceChanges(uint8_t scan, const VolumeLevels& levels) {
    if (scan == ScanLeft)
        return levels.left < levels.right ? ChannelChanges{LevelChange::Up, LevelChange::Keep}
                                          : ChannelChanges{LevelChange::Keep, LevelChange::Down};
    return levels.right < levels.left ? ChannelChanges{LevelChange::Keep, LevelChange::Up}
                                      : ChannelChanges{LevelChange::Down, LevelChange::Keep};
}

bool ChangesForKey(uint8_t scan, const VolumeLevels& levels, ChannelChanges& changes) {
    if (scan == ScanLeft || scan == ScanRight) {
        changes = BalanceChanges(scan, levels);
        return true;
    }
    for (const VolumeKey& key : VolumeKeys) {
        if (key.scan == scan) {
            changes = key.changes;
            return true;
        }
    }
    return false;
}

void ChangeDevice(uint8_t device, const ChannelChanges& changes) {
    VolumeLevels& levels = VolumeTable[device];
    levels.left = Changed(levels.left, changes.left);
    levels.right = Changed(levels.right, changes.right);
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
    return level <= 1 ? 0 : static_cast<uint8_t>(level - 2);
}

void SelectDeviceKey(KeyPress& key) {
    currentDevice = static_cast<uint8_t>(key.character - '0');
}

void NextDeviceKey(KeyPress&) {
    currentDevice = currentDevice >= MixerDeviceCount ? 1 : static_cast<uint8_t>(currentDevice + 1);
}

void PreviousDeviceKey(KeyPress&) {
    currentDevice = currentDevice <= 1 ? MixerDeviceCount : static_cast<uint8_t>(currentDevice - 1);
}

void DeviceVolumeKey(KeyPress& key) {
    for (uint8_t device = 1; device <= MixerDeviceCount; ++device) {
        bool up = MixerDevice[device].upKey == key.character;
        if (!up && MixerDevice[device].downKey != key.character)
            continue;
        LevelChange change = up ? LevelChange::Up : LevelChange::Down;
        ChangeDevice(device, ChannelChanges{change, change});
        FlashDeviceRow(device);
        return;
    }
}

void CurrentVolumeKey(KeyPress& key) {
    ChannelChanges changes;
    if (ChangesForKey(key.scan, VolumeTable[currentDevice], changes))
        ChangeDevice(currentDevice, changes);
}
