// The interactive mixer environment, from the saved screen to Esc.
#pragma once

void RunInteractiveEnvironment();
