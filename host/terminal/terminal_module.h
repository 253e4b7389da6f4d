// The terminal front end and everything that needs the terminal and
// picture libraries (terminfo, libchafa, libpng) live in a
// module of their own, loaded when a run first needs it: a run from the
// command line that ends without waiting never loads those libraries.
// Builds that link the module's code in (the tests) use it directly.
#pragma once

#include <cstdint>
#include <string>

// Thrown out of the machine's hooks when the user leaves the host run
// (Ctrl+\), the terminal hangs up, or a signal asks the run to end (signal:
// which). Its key function lives in the program, so the module and the
// program share one type. It never crosses the module's edge: the program
// has a C++ runtime of its own, the module the shared one, and an exception
// is caught by the runtime that threw it. The module's hooks answer false
// instead, and the program throws it again.
struct TerminalQuit {
    explicit TerminalQuit(int endSignal = 0) : signal(endSignal) {}
    virtual ~TerminalQuit();
    int signal;
};

struct TerminalModule {
    // Takes the terminal and lets the clock follow real time; false with a
    // message when the terminal cannot be used.
    bool (*startFrontEnd)(std::string& error);
    // Gives the terminal back; safe to call twice.
    void (*stopFrontEnd)();
    // The machine's key-wait and real-time-wait hooks while it runs: they
    // read the terminal's keys and draw the screen. False when the run is
    // to end (endSignal as in TerminalQuit).
    bool (*keyWait)(bool blocking, unsigned emptyPolls, int& endSignal);
    bool (*realTimeWait)(uint64_t ahead, int& endSignal);
    // See png_shot.h.
    bool (*writePngShot)(const std::string& path, int width, int height, const uint8_t* pixels,
                         const uint8_t* dac, std::string& error);
};

// The module, loaded on the first call (beside the program, or in
// ../lib/tavlin/modules from it); nullptr with a message when it cannot be loaded.
const TerminalModule* LoadTerminalModule(std::string& error);

// The module's file name, and the function in it that answers its table.
extern const char* const TerminalModuleFile;
extern "C" const TerminalModule* TavlinTerminalModule();
