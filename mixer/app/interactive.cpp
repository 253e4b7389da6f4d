#include "mixer/app/interactive.h"

// The interactive environment is opened here once the screen layout and
// the key loop exist; until then a run that asks for it goes straight on to
// the end of the run.
void RunInteractiveEnvironment() {}
