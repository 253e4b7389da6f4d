// Keys typed while the terminal is too small to show the screen: they are
// not carried out unseen, but kept in order and handed on once the screen
// shows again, a few at a time so the key buffer never overflows. Leaving
// the host run (Ctrl+\) is never held back.
#pragma once

#include "host/terminal/terminal_keys.h"

#include <cstddef>
#include <deque>

class HeldKeys {
  public:
    static constexpr size_t MaxKept = 256;   // beyond, keys are dropped
    static constexpr size_t BufferShare = 8; // keys let into the BIOS buffer at once

    // Whether key is to be carried out now; else it is kept (while the
    // screen is not seen, or earlier keys still wait).
    bool PassNow(const TerminalKey& key, bool screenSeen);
    // The next kept key to carry out, while the screen is seen and the key
    // buffer holds fewer than BufferShare keys.
    bool Next(bool screenSeen, size_t keysInBuffer, TerminalKey& key);
    size_t Count() const { return kept.size(); }

  private:
    std::deque<TerminalKey> kept;
};
