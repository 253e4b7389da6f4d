// The terminal's input bytes cut into what the terminal sent: a character
// (UTF-8 decoded, control characters as they come), or a control sequence
// (CSI, SS3 and the Linux console's ESC [ [ for F1..F5) with its numbers.
// An Esc before either marks it as escaped (the Alt key). Any byte stream
// gives a defined result: a sequence that breaks off or runs on too long
// comes out as Broken, and the bytes held while a sequence is incomplete
// stay within a small bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TerminalInput {
    enum Kind { Character, Csi, Ss3, LinuxFunction, Broken } kind = Broken;
    uint32_t codepoint = 0; // Character
    char final = 0;         // Csi, Ss3: the final byte; LinuxFunction: 'A'..'E'
    bool plain = true;      // Csi: no private marker or intermediate byte
    static constexpr int MaxParameters = 4;
    int parameters[MaxParameters] = {}; // missing ones are 0, each at most MaxParameter
    int parameterCount = 0;
    bool escaped = false;
};

class TerminalSequenceReader {
  public:
    static constexpr int MaxParameter = 0xFFFF;
    // The longest sequence held back waiting for its end.
    static constexpr size_t MaxSequence = 64;

    void Push(const char* bytes, size_t length);
    enum Result { Got, Incomplete, Empty };
    // Incomplete: the bytes so far start a sequence; force takes them as
    // they are (a lone Esc is then the Esc key, "Esc x" Alt+x).
    Result Next(TerminalInput& input, bool force);
    // The bytes kept: after the reads have run to Incomplete or Empty, at
    // most MaxSequence.
    size_t Held() const { return buffer.size(); }

  private:
    std::string buffer;
    size_t start = 0;
};
