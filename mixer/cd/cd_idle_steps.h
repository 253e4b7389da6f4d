// The CD player's part of each idle pass of the interactive loop.
#pragma once

// In the light green the live rows use: the info rows while the info
// window is shown, then the A-B repeat check while it is in force.
void CdIdleSteps();
