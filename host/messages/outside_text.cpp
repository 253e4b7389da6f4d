#include "host/messages/outside_text.h"

#include <cstdint>

namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
}

// C1 controls; the line and paragraph separators, which end a line for
// some readers; the marks and overrides that turn the order of the text
// around, so that a name could read as another.
bool Control(uint32_t code) {
    const uint32_t Ranges[][2] = {
        {0x80, 0x9F}, {0x200E, 0x200F}, {0x2028, 0x202E}, {0x2066, 0x2069}};
    for (const auto& range : Ranges)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

// The length of the well-formed UTF-8 character at text[at] that is no C1
// control, or 0.
size_t CharacterLength(const std::string& text, size_t at) {
    uint8_t lead = static_cast<uint8_t>(text[at]);
    size_t length;
    uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        uint8_t next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3Fu);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the controls.
    static const uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        Control(code))
        return 0;
    return length;
}

} // namespace

std::string EscapeOutsideText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
            ++at;
            continue;
        }
        size_t length = byte >= 0x80 ? CharacterLength(text, at) : 0;
        if (length == 0) {
            AppendEscaped(out, byte);
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

std::string MessageLine(const char* program, const std::string& message) {
    return std::string(program) + ": " + EscapeOutsideText(message) + "\n";
}
