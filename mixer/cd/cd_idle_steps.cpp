/*
 * Runs the CD work of one idle pass, info rows first, because EnforceAbRepeat relies on their
 * Q-channel reading while the info window is shown.
 */
#include "mixer/cd/cd_idle_steps.h"

#include "console/console.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "mixer/cd/cd_player.h"
#include "mixer/textwin/text_colours.h"

#include <stdint.h>

namespace {

const uint8_t LiveRowsAttribute = TextAttribute(LightGreen, Black);

} // namespace

void CdIdleSteps() {
    SetTextAttribute(LiveRowsAttribute);
    if (cdPlayer.cdInfoWindowShown)
        UpdateCdInfoLines();
    if (cdPlayer.abRepeatWindowShown)
        EnforceAbRepeat();
}
