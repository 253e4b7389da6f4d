#include "host/terminal/terminal_sequence.h"

namespace {

const unsigned char Esc = 0x1B;

// One element parsed from the front of the held bytes.
struct Parse {
    enum Status { Done, NeedMore } status;
    size_t length; // bytes the element takes
};

Parse Done(size_t length) {
    return Parse{Parse::Done, length};
}

const Parse NeedMore{Parse::NeedMore, 0};

bool IsParameterByte(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}

bool IsIntermediateByte(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}

bool IsFinalByte(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

void AddDigit(TerminalInput& input, unsigned char c) {
    if (input.parameterCount == 0)
        input.parameterCount = 1;
    if (input.parameterCount > TerminalInput::MaxParameters)
        return;
    int& value = input.parameters[input.parameterCount - 1];
    value = value * 10 + (c - '0');
    if (value > TerminalSequenceReader::MaxParameter)
        value = TerminalSequenceReader::MaxParameter;
}

void NextParameter(TerminalInput& input) {
    if (input.parameterCount == 0)
        input.parameterCount = 1;
    if (input.parameterCount <= TerminalInput::MaxParameters)
        ++input.parameterCount;
}

// Digits, ';' and ':' are numbers; a marker byte ('<' '=' '>' '?') or an
// intermediate byte makes a sequence that is no key.
void AddParameterByte(TerminalInput& input, unsigned char c) {
    if (c >= '0' && c <= '9')
        AddDigit(input, c);
    else if (c == ';' || c == ':')
        NextParameter(input);
    else
        input.plain = false;
}

void FinishParameters(TerminalInput& input) {
    if (input.parameterCount > TerminalInput::MaxParameters)
        input.parameterCount = TerminalInput::MaxParameters;
}

// Bytes of a sequence from at (just after its introducer) to its final
// byte. A byte that cannot be part of it ends it as Broken before that
// byte; so does running past MaxSequence.
Parse ParseControl(const unsigned char* b, size_t size, size_t at, TerminalInput& input, bool csi) {
    input.kind = csi ? TerminalInput::Csi : TerminalInput::Ss3;
    bool intermediate = false;
    for (size_t i = at; i < size; ++i) {
        unsigned char c = b[i];
        if (i >= TerminalSequenceReader::MaxSequence) {
            input.kind = TerminalInput::Broken;
            return Done(i);
        }
        if (IsParameterByte(c) && !intermediate) {
            AddParameterByte(input, c);
            continue;
        }
        // rxvt ends its modified keys with '$' (Shift), as with '~'.
        if (c == '$' && csi && !intermediate && i > at) {
            input.final = '$';
            FinishParameters(input);
            return Done(i + 1);
        }
        if (IsIntermediateByte(c)) {
            intermediate = true;
            input.plain = false;
            continue;
        }
        if (IsFinalByte(c)) {
            input.final = static_cast<char>(c);
            FinishParameters(input);
            return Done(i + 1);
        }
        input.kind = TerminalInput::Broken;
        return Done(i);
    }
    return NeedMore;
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
Parse ParseCsi(const unsigned char* b, size_t size, size_t at, TerminalInput& input) {
    if (at < size && b[at] == '[') {
        if (at + 1 >= size)
            return NeedMore;
        input.kind = TerminalInput::LinuxFunction;
        input.final = static_cast<char>(b[at + 1]);
        if (b[at + 1] >= 'A' && b[at + 1] <= 'E')
            return Done(at + 2);
        input.kind = TerminalInput::Broken;
        return Done(at + 1);
    }
    return ParseControl(b, size, at, input, true);
}

// UTF-8: a lead byte and its continuation bytes; a byte that fits nowhere
// is U+FFFD on its own.
Parse ParseCharacter(const unsigned char* b, size_t size, size_t at, TerminalInput& input) {
    input.kind = TerminalInput::Character;
    unsigned char c = b[at];
    size_t extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
    if (c < 0x80 || extra == 0 || c > 0xF4) {
        input.codepoint = c < 0x80 ? c : 0xFFFD;
        return Done(at + 1);
    }
    uint32_t value = c & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        if (at + i >= size)
            return NeedMore;
        if ((b[at + i] & 0xC0) != 0x80) {
            input.codepoint = 0xFFFD;
            return Done(at + i);
        }
        value = value << 6 | (b[at + i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no character.
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    bool valid =
        value >= smallest[extra] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    input.codepoint = valid ? value : 0xFFFD;
    return Done(at + extra + 1);
}

// An element that is not itself escaped: a sequence or a character.
Parse ParseUnescaped(const unsigned char* b, size_t size, size_t at, TerminalInput& input) {
    if (b[at] != Esc)
        return ParseCharacter(b, size, at, input);
    if (at + 1 >= size)
        return NeedMore;
    if (b[at + 1] == '[')
        return ParseCsi(b, size, at + 2, input);
    if (b[at + 1] == 'O') {
        if (at + 2 >= size)
            return NeedMore;
        return ParseControl(b, size, at + 2, input, false);
    }
    input.kind = TerminalInput::Character;
    input.codepoint = Esc;
    return Done(at + 1);
}

Parse ParseElement(const unsigned char* b, size_t size, TerminalInput& input) {
    Parse parse = ParseUnescaped(b, size, 0, input);
    if (parse.status == Parse::NeedMore || b[0] != Esc || parse.length != 1)
        return parse;
    // A lone Esc followed by something: that something with Alt.
    TerminalInput escaped;
    Parse rest = ParseUnescaped(b, size, 1, escaped);
    if (rest.status == Parse::NeedMore)
        return NeedMore;
    input = escaped;
    input.escaped = true;
    return rest;
}

// Taken as it stands after the wait: a lone Esc is the key; Esc and the
// start of a sequence are Alt and the introducer's character; anything
// longer is a sequence broken off.
Parse ForceElement(const unsigned char* b, size_t size, TerminalInput& input) {
    input = TerminalInput{};
    if (b[0] != Esc) {
        input.kind = TerminalInput::Broken;
        return Done(size);
    }
    input.kind = TerminalInput::Character;
    if (size == 1) {
        input.codepoint = Esc;
        return Done(1);
    }
    if (size == 2) {
        input.codepoint = b[1];
        input.escaped = true;
        return Done(2);
    }
    input.kind = TerminalInput::Broken;
    return Done(size);
}

} // namespace

void TerminalSequenceReader::Push(const char* bytes, size_t length) {
    // Only the unread rest is kept: what was read before goes.
    buffer.erase(0, start);
    start = 0;
    buffer.append(bytes, length);
}

TerminalSequenceReader::Result TerminalSequenceReader::Next(TerminalInput& input, bool force) {
    size_t size = buffer.size() - start;
    if (size == 0) {
        buffer.clear();
        start = 0;
        return Empty;
    }
    const unsigned char* b = reinterpret_cast<const unsigned char*>(buffer.data()) + start;
    input = TerminalInput{};
    Parse parse = ParseElement(b, size, input);
    if (parse.status == Parse::NeedMore) {
        // Incomplete sequences are short (MaxSequence ends the rest), so what
        // is held back stays small.
        if (!force) {
            buffer.erase(0, start);
            start = 0;
            return Incomplete;
        }
        parse = ForceElement(b, size, input);
    }
    start += parse.length;
    return Got;
}
