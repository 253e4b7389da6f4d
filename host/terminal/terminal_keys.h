// The terminal's keys as the PC keyboard's: bytes from the terminal are
// decoded by libtermkey (escape sequences with their modifier parameters,
// Alt as an Esc prefix, a lone Esc after a short wait) and turned into BIOS
// key codes. Combinations that common terminals cannot send have
// alternatives: F11 or F12 before a key adds Shift or Ctrl (F12 PgUp is
// Ctrl+PgUp), and after either a digit names a function key (F12 5 is F5,
// F11 5 is Shift+F5). Ctrl+C is the machine's Ctrl+Break; Ctrl+\ leaves the
// host run at once.
#pragma once

#include <cstddef>
#include <cstdint>

struct TerminalKey {
    enum Action { Type, CtrlBreak, Quit } action;
    uint16_t code; // BIOS code, for Type
};

class TerminalKeyDecoder {
  public:
    // termType names the terminfo entry (the TERM variable); nullptr or an
    // unknown name still decodes the common escape sequences.
    explicit TerminalKeyDecoder(const char* termType);
    ~TerminalKeyDecoder();
    TerminalKeyDecoder(const TerminalKeyDecoder&) = delete;
    TerminalKeyDecoder& operator=(const TerminalKeyDecoder&) = delete;

    bool Ready() const { return termkey != nullptr; }
    void Push(const char* bytes, size_t length);
    // The next decoded key. A lone Esc or an unfinished sequence waits for
    // more bytes unless force is set (after WaitMilliseconds without any).
    bool Next(TerminalKey& key, bool force);
    bool Pending() const { return pending; }
    int WaitMilliseconds() const;

  private:
    struct TermKey* termkey;
    bool pending = false;
    int prefix = 0; // 0 none, else the modifier F11 or F12 announced
};
