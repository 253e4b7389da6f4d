// demo on the simulated PC.
#include "demo/demo.h"
#include "host/launcher/options.h"
#include "host/launcher/run.h"

int main(int argc, char** argv) {
    return RunLauncher(argc, argv, DemoProgram, DemoMain);
}
