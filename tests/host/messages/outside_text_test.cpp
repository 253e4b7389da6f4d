// Outside text in messages: what could drive a terminal is shown, never
// passed on; everything else reads as it was.
#include "host/messages/outside_text.h"

#include <gtest/gtest.h>

namespace {

struct Escape {
    const char* text;
    const char* shown;
};

const Escape Cases[] = {
    {"album.cue", "album.cue"},
    {"album \xC3\xA9.cue", "album \xC3\xA9.cue"},                       // é stays
    {"\xE2\x82\xAC \xF0\x9F\x8E\xB5", "\xE2\x82\xAC \xF0\x9F\x8E\xB5"}, // € and a note
    {"\x1b]0;OWNED\x07", "\\x1b]0;OWNED\\x07"},                         // sets the title
    {"\x1b[2J", "\\x1b[2J"},                                            // clears the screen
    {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},                              // one line stays one
    {"\x7f", "\\x7f"},
    {"\xC2\x9B"
     "2J",
     "\\xc2\\x9b2J"}, // C1 CSI as UTF-8
    {"\x9b"
     "2J",
     "\\x9b2J"},                                  // C1 CSI as a raw byte
    {"\xC0\xAF", "\\xc0\\xaf"},                   // overlong '/'
    {"\xED\xA0\x80", "\\xed\\xa0\\x80"},          // a surrogate
    {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // past U+10FFFF
    {"\xE2\x82", "\\xe2\\x82"},                   // cut short
    {"C:\\DISC", "C:\\DISC"},
    {"a\xE2\x80\xA8"
     "b",
     "a\\xe2\\x80\\xa8b"}, // LINE SEPARATOR
    {"x\xE2\x80\xAE"
     "vaw.cue",
     "x\\xe2\\x80\\xaevaw.cue"},         // RIGHT-TO-LEFT OVERRIDE
    {"\xE2\x81\xA6", "\\xe2\\x81\\xa6"}, // LEFT-TO-RIGHT ISOLATE
    {"\xE2\x80\x94", "\xE2\x80\x94"}, // an em dash stays                     // a backslash stays
};

TEST(OutsideText, ControlsAndBrokenUtf8AreShownAsHex) {
    for (const Escape& c : Cases)
        EXPECT_EQ(EscapeOutsideText(c.text), c.shown) << c.text;
}

TEST(OutsideText, AMessageLineIsOneLineWhateverItQuotes) {
    EXPECT_EQ(MessageLine("tavlin", "unknown option --x\n\x1b[2J"),
              "tavlin: unknown option --x\\x0a\\x1b[2J\n");
}

} // namespace
