// The front end's renderer for mode 13h and VESA 101h: the picture seen
// through the DAC, in the protocol the terminal has (DetectImageProtocol),
// paced (GraphicsPacer), drawn anew on every resize; in a terminal too
// small for it a one-line message.
#pragma once

#include "host/terminal/screen_renderer.h"

#include <chrono>
#include <memory>

// The time the pacer goes by: the steady clock, or a test's.
using GraphicsClock = std::chrono::steady_clock::time_point (*)();

std::unique_ptr<ScreenRenderer>
MakeGraphicsRenderer(GraphicsClock now = std::chrono::steady_clock::now);
