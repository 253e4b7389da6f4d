/*
 * Queues keys first in, first out: apart from Quit, a new key goes behind any older ones still
 * waiting, so typing order is kept.
 */
#include "host/terminal/held_keys.h"

bool HeldKeys::PassNow(const TerminalKey& key, bool screenSeen) {
    if (key.action == TerminalKey::Quit || (screenSeen && kept.empty()))
        return true;
    if (kept.size() < MaxKept)
        kept.push_back(key);
    return false;
}

bool HeldKeys::Next(bool screenSeen, size_t keysInBuffer, TerminalKey& key) {
    if (!screenSeen || kept.empty() || keysInBuffer >= BufferShare)
        return false;
    key = kept.front();
    kept.pop_front();
    return true;
}
