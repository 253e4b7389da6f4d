// The disc the simulated machine comes with.
#pragma once

#include "host/files/cd_image.h"

// 12 audio tracks, 50:20 in all.
CdDisc SimDefaultAudioDisc();
