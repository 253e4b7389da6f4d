// tavlin on the simulated PC.
#include "host/launcher/options.h"
#include "host/launcher/run.h"
#include "mixer/app/tavlin.h"

int main(int argc, char** argv) {
    return RunLauncher(argc, argv, TavlinProgram, TavlinMain);
}
