// The CD-ROM drives' analogue audio output, for the card's mixer and its
// ADC.
#pragma once

#include <cstddef>
#include <cstdint>

struct MachineConfig;

const uint32_t CdFramesPerSector = 588; // 2352 bytes of 16-bit stereo

void CdAudioReset(const MachineConfig& config);
// Adds the playing drives' audio for frames [first, first + count) into
// stereo (2 * count floats, -1..1); frames are asked for in order. With
// stereo nullptr the drives play on unheard (nothing is read).
void CdAudioRender(uint64_t first, size_t count, float* stereo);
// The CD's frame at the moment (left, right in -1..1): what the ADC sees.
void SimCdAudioNow(float& left, float& right);
