// Runs TavlinMain on a fresh simulated PC with a script of keys: each key
// is typed when the program waits for one (a blocking read, or two empty
// key tests in a row), and checks run at those moments too, so a test can
// look at the screen between keys. No real time passes.
#pragma once

#include "host/sim/machine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class TavlinSession {
  public:
    explicit TavlinSession(MachineConfig config = MachineConfig{});

    // Set up the machine further after power-on, before the program starts.
    TavlinSession& Prepare(std::function<void()> setUp);
    TavlinSession& Key(uint16_t key);
    TavlinSession& Keys(std::initializer_list<uint16_t> keys);
    // Runs at the next moment the program waits for a key.
    TavlinSession& Then(std::function<void()> check);
    // Holds the next key back until the program has tested for one polls
    // times in a row (roughly that many idle passes of the key loop).
    TavlinSession& Idle(unsigned polls);

    // Answers the exit code. Throws SimNoInput when the program still waits
    // for a key after the script has ended, and std::logic_error when the
    // program ended before the script did (a check that never ran).
    int Run();

  private:
    struct Step {
        enum Kind { TypeKey, Check, IdlePolls } kind;
        uint16_t key;
        std::function<void()> check;
        unsigned polls;
    };
    void OnWait(bool blocking, unsigned emptyPolls);

    MachineConfig config_;
    std::function<void()> setUp_;
    std::deque<Step> steps_;
};

// True when text stands on the row starting at the column.
bool TextAt(int column, int row, const std::string& text);
