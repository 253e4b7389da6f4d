// Device profiles: the answers of another PC's devices where they differ
// from the simulated PC's own, so that a run on the simulated PC can show
// exactly what that PC shows. Each referee of the end-to-end scenarios has
// one (docs/device-differences.md lists every setting and why); the
// simulated PC itself runs with none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a write to mixer register 00h leaves.
struct SimMixerReset {
    int fill = 0; // every register takes this value first; -1: each keeps its own
    std::vector<std::pair<uint8_t, uint8_t>> values; // then these
    std::vector<std::pair<uint8_t, uint8_t>> keeps;  // then these keep only these bits
};

// What the Q-channel (IOCTL input 0Ch) reports in the pause before a track.
enum class SimPauseReading {
    Drive,         // the track, index 0, the time left to index 1
    PreviousTrack, // the track before it, index 1, its time running on
    Wrapped,       // the track, index 1, its time below zero wrapped byte by byte
};

struct SimDeviceProfile {
    std::string name; // empty: the simulated PC's own devices
    // --- Mixer: what each register reads back (stored & mask | set)
    uint8_t levelMask = 0xFF, levelSet = 0x00;   // 04h 22h 26h 28h 2Eh
    uint8_t micMask = 0xFF;                      // 0Ah
    uint8_t outputMask = 0xFF, outputSet = 0x00; // 0Eh
    bool noRegister0C = false;                   // writes dropped, reads 0Ah (an SB16)
    bool noSwitchRegisters = false;              // 3Ch-3Eh: the same (an SB Pro)
    bool resetKnown = false;                     // false: the simulated PC's own reset
    SimMixerReset reset;
    int adcAnswer = -1; // every direct ADC conversion answers this; -1: the input
    // --- CD-ROM drive (Q-channel)
    int trackTimeOffset = 0; // frames added to the time within the track
    int diskTimeOffset = 0;  // frames added to the disk time
    bool trackNumberBinary = false;
    bool failsPastLeadOut = false; // the Q-channel at the lead-out: an error, zeros
    SimPauseReading pause = SimPauseReading::Drive;
    bool ejectKeepsDisc = false;  // an eject answers done; the disc stays
    bool playsDataTracks = false; // a data track plays as audio
    // --- Video
    uint8_t rowsFor43 = 43;          // what the BIOS gives when 43 rows are asked
    bool textModeClearsDac = false;  // a text mode set clears DAC entries 40h-FFh
    bool vesaPowerManagement = true; // false: 4F10h answers AX=4F00h, nothing changes
};

// A profile from its name, with settings after it, comma-separated:
// NAME[,card=sb16|sbpro2][,track-time=+N][,disk-time=+N] (N frames, may be
// negative, added to the profile's own offsets). Names: dosbox-0.74,
// dosbox-x, qemu. Answers false with a one-line reason.
bool SimParseDeviceProfile(const std::string& text, SimDeviceProfile& profile, std::string& error);
// The profile in force (set at power-on).
const SimDeviceProfile& SimProfile();
void SimProfileReset(const SimDeviceProfile& profile);

// The hooks the devices call.
uint8_t SimProfileMixerRead(uint8_t index, uint8_t stored);
bool SimProfileMixerKeepsWrite(uint8_t index); // false: the write is dropped
// Fills registers for a write to 00h; false: the simulated PC's own reset.
bool SimProfileMixerReset(uint8_t registers[256]);
