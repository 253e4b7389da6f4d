// Tavlin's program entry, the same on DOS and on the simulated PC.
#pragma once

void TavlinMain();
// Every module back to its start values, in the fixed order of start-up.
void InitTavlinModules();
