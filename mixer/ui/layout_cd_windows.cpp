/*
 * Passes the screen layout's open and close calls on to the two CD windows, whose window records
 * are held in cdPlayer.
 */
#include "mixer/ui/layout_cd_windows.h"

#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "mixer/textwin/text_window.h"

void OpenLayoutCdInfoWindow() {
    OpenCdInfoWindow();
}

void CloseLayoutCdInfoWindow() {
    TextWindowDone(cdPlayer.cdInfoWindow);
}

void OpenLayoutAbRepeatWindow() {
    OpenAbRepeatWindow(false);
}

void CloseLayoutAbRepeatWindow() {
    TextWindowDone(cdPlayer.abRepeatWindow);
}
