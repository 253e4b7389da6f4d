// The CD info window in the upper right: drive, disc length and track
// count on its frame, and two live rows with the position.
#pragma once

#include "mixer/cd/cd_player.h" // its window

#include <stdint.h>

void OpenCdInfoWindow();
// The two live rows from a fresh Q-channel reading, in the text attribute.
void UpdateCdInfoLines();
// Seconds and frames as seconds with two decimals in 5 columns ("40.40").
void WriteSecondsAndFrames(uint8_t seconds, uint8_t frames);
