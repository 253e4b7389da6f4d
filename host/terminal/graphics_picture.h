// The simulated PC's graphic picture as the monitor shows it: which mode is
// on, its size, its pixels and the DAC behind them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GraphicsPicture {
    int width = 0, height = 0;   // 0 in the text modes
    std::vector<uint8_t> pixels; // palette indices, top row first
    uint8_t dac[768] = {};       // six bits a component
};

// Mode 13h (320x200) or VESA 101h (640x480); a picture of size 0 otherwise.
GraphicsPicture CurrentGraphicsPicture();
bool InGraphicsMode();
bool IsGraphicsMode(uint8_t videoMode); // as SimVideoMode answers it

// For `shot` in a graphic mode: the picture into DIR/shot-NNN.png. Answers
// the file's path, or an empty string with a message in error.
std::string SaveGraphicsShot(const std::string& directory, int number, std::string& error);
