// Runs TavlinMain on a fresh simulated PC with a script of keys, played as
// the launcher plays --keys (KeyScriptPlayer): each key is typed when the
// program waits for one (ProgramWaitsForKey), and checks run at those
// moments too, so a test can look at the screen between keys. No real time
// passes.
#pragma once

#include "host/launcher/key_script.h"
#include "host/sim/machine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ScriptedRun {
  public:
    explicit ScriptedRun(MachineConfig config = MachineConfig{});

    // Set up the machine further after power-on, before the program starts.
    ScriptedRun& Prepare(std::function<void()> setUp);
    ScriptedRun& Key(uint16_t key);
    ScriptedRun& Keys(std::initializer_list<uint16_t> keys);
    // Runs at the next moment the program waits for a key.
    ScriptedRun& Then(std::function<void()> check);
    // Holds the next key back until the program has tested for one polls
    // times in a row (roughly that many idle passes of the key loop).
    ScriptedRun& Idle(unsigned polls);

    // Answers the exit code. Throws KeyScriptEnded when the program still
    // waits for a key after the script has ended, and std::logic_error when
    // the program ended before the script did (a check that never ran).
    int Run();

  private:
    MachineConfig config_;
    std::function<void()> setUp_;
    std::vector<ScriptStep> steps_;
    std::vector<std::function<void()>> checks_; // one a Shot step, in order
};

// True when text stands on the row starting at the column.
bool TextAt(int column, int row, const std::string& text);
