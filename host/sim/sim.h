// The simulated PC of the host build. The program code reaches it only
// through console/platform.h; tests, the launchers and the front ends
// include the header of the device they build, drive or look inside. This
// one gathers them all.
//
// Each device lives in its own file with its own static state and a reset
// routine that SimPowerOn calls; ports are handled through the bus table.
#pragma once

#include "host/sim/adc_input.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/bus.h"
#include "host/sim/cd_audio.h"
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/device_profile.h"
#include "host/sim/display.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
