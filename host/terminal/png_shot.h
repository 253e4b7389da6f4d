// A picture of palette indices written as a PNG file, each pixel in the
// colour its DAC entry gives it. Used for the graphic screens' shots
// (320x200) and the demo's VESA pictures (640x480).
#pragma once

#include <cstdint>
#include <string>

// pixels: width x height bytes, top row first; dac: 256 entries of red,
// green, blue with six bits each. Answers false with a message on failure.
bool WritePngShot(const std::string& path, int width, int height, const uint8_t* pixels,
                  const uint8_t* dac, std::string& error);
