// The terminal's keys as the PC keyboard's: the bytes from the terminal are
// cut into characters and escape sequences (terminal_sequence.h: xterm's,
// with their modifier parameters, VT220 keypad, rxvt's and the Linux
// console's, Alt as an Esc prefix, a lone Esc after a short wait) and
// turned into BIOS key codes. Combinations that common terminals cannot
// send have alternatives: F11 or F12 before a key adds Shift or Ctrl (F12
// PgUp is Ctrl+PgUp), and after either a digit names a function key (F12 5
// is F5, F11 5 is Shift+F5). Ctrl+C is the machine's Ctrl+Break; Ctrl and
// backslash leaves the host run at once. The rules past the decoding are
// the key model's (host/front_end/key_model.h).
#pragma once

#include "host/front_end/key_model.h"
#include "host/terminal/terminal_sequence.h"

#include <cstddef>
#include <cstdint>

struct TerminalKey {
    enum Action { Type, CtrlBreak, Quit } action;
    uint16_t code; // BIOS code, for Type
};

// Every terminal this runs in sends the sequences decoded here, whatever its
// terminfo entry, so the decoder needs nothing of TERM.
class TerminalKeyDecoder {
  public:
    void Push(const char* bytes, size_t length);
    // The next decoded key. A lone Esc or an unfinished sequence waits for
    // more bytes unless force is set (after WaitMilliseconds without any).
    bool Next(TerminalKey& key, bool force);
    bool Pending() const { return pending; }
    int WaitMilliseconds() const { return 50; }

  private:
    TerminalSequenceReader reader;
    bool pending = false;
    KeyModel model; // the stand-ins' prefix
};
