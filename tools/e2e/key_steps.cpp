// e2e_key_steps SCRIPT: prints the steps file KEYFEED reads for a key
// script in the host launcher's --keys form, parsed by the launcher's own
// parser so both machines get the same key codes.
#include "host/launcher/key_script.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_key_steps SCRIPT\n");
        return 2;
    }
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseKeyScript(argv[1], steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
        case ScriptStep::Key:
            std::printf("K %04X\n", step.key);
            break;
        case ScriptStep::Wait:
            std::printf("W %u\n", static_cast<unsigned>(step.milliseconds));
            break;
        case ScriptStep::Shot:
            std::printf("S\n");
            break;
        case ScriptStep::Polls: // no token of a script makes one
            break;
        }
    }
    return 0;
}
