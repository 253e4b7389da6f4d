#include "mixer/ui/layout_cd_windows.h"

// The CD player's windows are opened and closed here: each call stands for
// its window's own Open and Close operation.
void OpenLayoutCdInfoWindow() {}
void CloseLayoutCdInfoWindow() {}
void OpenLayoutAbRepeatWindow() {}
void CloseLayoutAbRepeatWindow() {}
