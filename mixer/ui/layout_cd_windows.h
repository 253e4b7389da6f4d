// The CD windows that are part of the screen layout while their flags are
// on: the CD audio info window and the A-B repeat window. The layout opens
// and closes them at its fixed places through these calls.
#pragma once

void OpenLayoutCdInfoWindow();
void CloseLayoutCdInfoWindow();
// Opened with repeat-all off, keeping its A and B points.
void OpenLayoutAbRepeatWindow();
void CloseLayoutAbRepeatWindow();
