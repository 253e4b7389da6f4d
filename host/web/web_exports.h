// The page's front end on the simulated PC: the functions the page's script
// calls (exported from the WebAssembly module by name) and what each program's
// entry file gives it.
#pragma once

#include "host/sim/adc_input.h"

#include <cstdint>
#include <memory>

// The program this module runs (tavlin_web.cpp or demo_web.cpp).
void WebProgramEntry();
// Sound frames for the page, filled as program time passes (web_audio.cpp).
void WebAudioStart();
void WebAudioStop();
// The browser's keys, handed to the machine at the run's safe points
// (web_keys.cpp).
void WebKeysDeliver();
void WebKeysClear();
// Line in from the page (the microphone), installed before power-on.
void WebLiveInputEnable(bool on);
std::shared_ptr<SimLiveInput> WebLiveInput(); // nullptr when off
