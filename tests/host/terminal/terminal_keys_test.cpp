/*
 * Feeds the byte strings a terminal sends into TerminalKeyDecoder and checks which actions and
 * 16-bit codes come out, mostly from tables of input and expected result. Next called with false
 * leaves an unfinished sequence waiting for more bytes, while true forces a decision on it. Decode
 * works on the caller's decoder, so what one call leaves behind meets the bytes of the next; Codes
 * starts with a fresh decoder and forces out the rest. The last two tests go one layer down, to
 * TerminalSequenceReader, and check that the bytes it holds stay bounded.
 */
#include "host/terminal/terminal_keys.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The bytes are measured with strlen, so an entry cannot contain a zero byte. Some literals are
// split, as in "\x1b" "f", because a hex escape takes every hex digit that follows and would
// swallow the letter or digit.
struct Sequence {
    const char* bytes;
    // Scan code in the high byte, character in the low one: 0x1E61 is scan code 0x1E with 'a'
    // (0x61), and a low byte of 0 means a key without a character.
    uint16_t code;
};

// What xterm, tmux and screen send, and the BIOS code each becomes.
const Sequence Sequences[] = {
    {"\x1b[A", 0x4800},
    {"\x1bOA", 0x4800},
    {"\x1b[B", 0x5000},
    {"\x1b[D", 0x4B00},
    {"\x1b[C", 0x4D00},
    {"\x1b[H", 0x4700},
    {"\x1b[F", 0x4F00},
    {"\x1b[1~", 0x4700},
    {"\x1b[4~", 0x4F00},
    {"\x1b[5~", 0x4900},
    {"\x1b[6~", 0x5100},
    {"\x1b[2~", 0x5200},
    {"\x1b[3~", 0x5300},
    {"\r", 0x1C0D},
    {"\t", 0x0F09},
    {" ", 0x3920},
    {"\x7f", 0x0E08},
    {"\x08", 0x0E7F},
    {"\x1bOP", 0x3B00},
    {"\x1bOQ", 0x3C00},
    {"\x1b[15~", 0x3F00},
    {"\x1b[21~", 0x4400},
    {"\x1b[15;2~", 0x5800},
    {"\x1b[17;2~", 0x5900},
    {"\x1b[18;2~", 0x5A00},
    {"\x1b[19;2~", 0x5B00},
    {"\x1b[21;2~", 0x5D00},
    {"\x1b[1;2P", 0x5400},
    {"\x1b[15;5~", 0x6200},
    {"\x1b[1;3P", 0x6800},
    {"\x1br", 0x1300},
    {"\x1bR", 0x1300},
    {"\x1b"
     "f",
     0x2100},
    {"\x1bp", 0x1900},
    {"\x1b"
     "1",
     0x7800},
    {"\x1b"
     "5",
     0x7C00},
    {"\x1b"
     "9",
     0x8000},
    {"\x1b"
     "0",
     0x8100},
    {"\x01", 0x1E01},
    {"\x02", 0x3002},
    {"\x0c", 0x260C},
    {"\x0f", 0x180F},
    {"\x10", 0x1910},
    {"\x11", 0x1011},
    {"\x12", 0x1312},
    {"\x13", 0x1F13},
    {"\x1b[1;5D", 0x7300},
    {"\x1b[1;5C", 0x7400},
    {"\x1b[5;5~", 0x8400},
    {"\x1b[6;5~", 0x7600},
    {"\x1b[Z", 0x0F00},
    {"a", 0x1E61},
    {"A", 0x1E41},
    {"+", 0x0D2B},
    {"-", 0x0C2D},
    {"!", 0x0221},
    {"/", 0x352F},
    {"<", 0x333C},
    {"\\", 0x2B5C},
    {"_", 0x0C5F},
    // F12 before a key adds Ctrl, F11 Shift; a digit after either names a
    // function key.
    {"\x1b[24~\x1b[5~", 0x8400},
    {"\x1b[24~\x1b[6~", 0x7600},
    {"\x1b[24~\x7f", 0x0E7F},
    {"\x1b[24~\x1b[D", 0x7300},
    {"\x1b[24~\x1b[C", 0x7400},
    {"\x1b[24~a", 0x1E01},
    {"\x1b[23~\x1b[15~", 0x5800},
    {"\x1b[23~\x1b[21~", 0x5D00},
    {"\x1b[23~a", 0x1E41},
    {"\x1b[24~1", 0x3B00},
    {"\x1b[24~0", 0x4400},
    {"\x1b[23~7", 0x5A00},
    {"\x1b[23~8", 0x5B00},
};

// Drains without force, so an unfinished sequence stays in the decoder and comes before whatever
// the next call pushes.
std::vector<TerminalKey> Decode(TerminalKeyDecoder& decoder, const char* bytes) {
    decoder.Push(bytes, std::strlen(bytes));
    std::vector<TerminalKey> keys;
    TerminalKey key;
    while (decoder.Next(key, false))
        keys.push_back(key);
    return keys;
}

TEST(TerminalKeys, EscapeSequencesBecomeBiosCodes) {
    // One decoder serves the whole table: a modifier or a partial sequence left over from one
    // entry would spoil the entry after it.
    TerminalKeyDecoder decoder;
    for (const Sequence& s : Sequences) {
        std::vector<TerminalKey> keys = Decode(decoder, s.bytes);
        // Must stop the test on failure, since keys[0] is read next. An F12 or F11 prefix and its
        // key also count as one.
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(s.bytes);
        EXPECT_EQ(keys[0].action, TerminalKey::Type);
        EXPECT_EQ(keys[0].code, s.code) << testing::PrintToString(s.bytes);
    }
}

TEST(TerminalKeys, ALoneEscWaitsUntilForced) {
    TerminalKeyDecoder decoder;
    // ESC may be the first byte of a longer sequence, so it gives no key until the caller says
    // that nothing more is coming.
    EXPECT_TRUE(Decode(decoder, "\x1b").empty());
    EXPECT_TRUE(decoder.Pending());
    TerminalKey key;
    ASSERT_TRUE(decoder.Next(key, true));
    EXPECT_EQ(key.code, 0x011B);
    EXPECT_FALSE(decoder.Pending());
}

TEST(TerminalKeys, CtrlCIsCtrlBreakAndCtrlBackslashLeaves) {
    TerminalKeyDecoder decoder;
    // Both bytes become actions instead of typed keys, so only the action is checked.
    std::vector<TerminalKey> keys = Decode(decoder, "\x03\x1c");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].action, TerminalKey::CtrlBreak);
    EXPECT_EQ(keys[1].action, TerminalKey::Quit);
}

TEST(TerminalKeys, KeysWithoutABiosCodeAreSkipped) {
    TerminalKeyDecoder decoder;
    // Ctrl+Up, Ctrl+F12, Alt+Enter, a letter outside ASCII, then Up.
    std::vector<TerminalKey> keys = Decode(decoder, "\x1b[1;5A\x1b[24;5~\x1b\r\xc3\xa9\x1b[A");
    // Next has to pass over dropped keys within one call. If it returned false for them, Decode's
    // loop would end early and Up would be missing.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, 0x4800);
}

TEST(TerminalKeys, SeveralKeysInOneReadComeInOrder) {
    TerminalKeyDecoder decoder;
    // Five inputs give four keys, because F12 and the 1 after it merge into F1. The prefix is then
    // used up: Z arrives as plain 0x2C5A, without Ctrl.
    std::vector<TerminalKey> keys = Decode(decoder, "a\x1b[B\x1b[24~1Z");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].code, 0x1E61);
    EXPECT_EQ(keys[1].code, 0x5000);
    EXPECT_EQ(keys[2].code, 0x3B00);
    EXPECT_EQ(keys[3].code, 0x2C5A);
}

TEST(TerminalKeys, ModifiedArrowsAndPagesDecodeWithTheirModifier) {
    TerminalKeyDecoder decoder;
    // The parameter after the semicolon is the modifier, 5 being Ctrl. In the second sequence the
    // first 5 names Page Up.
    std::vector<TerminalKey> keys = Decode(decoder, "\x1b[1;5D\x1b[5;5~");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].code, 0x7300);
    EXPECT_EQ(keys[1].code, 0x8400);
}

} // namespace

namespace {

// Decodes one complete input in isolation and folds every action other than Type into 0xFFFF, so a
// case can be compared as a plain list of numbers.
std::vector<uint16_t> Codes(const std::string& bytes) {
    TerminalKeyDecoder decoder;
    decoder.Push(bytes.data(), bytes.size());
    std::vector<uint16_t> codes;
    TerminalKey key;
    // The unforced call comes first, so force applies only once nothing more decodes without it.
    while (decoder.Next(key, false) || decoder.Next(key, true))
        codes.push_back(key.action == TerminalKey::Type ? key.code : 0xFFFF);
    return codes;
}

// An empty list of codes means that the input must give no key even when forced, as with the
// cut-off "\x1b[2".
struct Decoding {
    const char* bytes;
    std::vector<uint16_t> codes; // 0xFFFF: Ctrl+Break or leave
};

// The arrows mostly serve as the key after a foreign sequence, showing that decoding has found its
// place again.
const uint16_t Up = 0x4800, Down = 0x5000;

// Sequences that are no key (a private marker, an intermediate byte, a
// mouse or terminal report, numbers out of range, bytes that break a
// sequence off) give nothing, and the key after them still comes.
const Decoding Foreign[] = {
    {"\x1b[<A\x1b[A", {Up}},
    {"\x1b[=B\x1b[A", {Up}},
    {"\x1b[>P\x1b[A", {Up}},
    {"\x1b[<S\x1b[A", {Up}},
    {"\x1b[?A\x1b[A", {Up}},
    {"\x1b[?1;2c\x1b[A", {Up}},
    {"\x1b[<0;10;20M\x1b[A", {Up}},
    {"\x1b[ A\x1b[A", {Up}},
    {"\x1b[99999999999999999999~\x1b[A", {Up}},
    {"\x1b[1;99999999999999A\x1b[B", {Down}},
    {"\x1b[1\x01", {0x1E01}},
    {"\x1b[1\x1b[A", {Up}},
    {"\x1b[[x\x1b[A", {0x2D78, Up}},
    {"\xff\x1b[A", {Up}},
    {"\xc3\x1b[A", {Up}},
    {"\xe2\x82\xac\x1b[A", {Up}},
    {"\x1b\x1b[A\x1b[B", {Down}},
    {"\x1b[2", {}},
    {"\xf0\x9f", {}},
};

// Other terminals' ways of sending keys: the Linux console, rxvt, the
// CSI u and modifyOtherKeys forms, SS3 with a modifier, the keypad.
const Decoding OtherTerminals[] = {
    {"\x1b[[A", {0x3B00}},    {"\x1b[[E", {0x3F00}},       {"\x1b[7~", {0x4700}},
    {"\x1b[8~", {0x4F00}},    {"\x1b[11~", {0x3B00}},      {"\x1b[25~", {0x5400}},
    {"\x1b[5^", {0x8400}},    {"\x1b[2$", {0x5200}},       {"\x1bOd", {0x7300}},
    {"\x1b[a", {Up}},         {"\x1b[97;5u", {0x1E01}},    {"\x1b[114;3u", {0x1300}},
    {"\x1b[99;5u", {0xFFFF}}, {"\x1b[27;5;97~", {0x1E01}}, {"\x1bO2P", {0x5400}},
    {"\x1bOp", {0x0B30}},     {"\x1bOM", {0x1C0D}},        {"\x1bOk", {0x0D2B}},
};

TEST(TerminalKeys, ForeignSequencesGiveNoKeyAndNoHarm) {
    for (const Decoding& d : Foreign)
        EXPECT_EQ(Codes(d.bytes), d.codes) << testing::PrintToString(d.bytes);
}

// The same key in different forms must give the same code: 97 is 'a' and 5 is Ctrl, so both
// "97;5u" and "27;5;97~" end as 0x1E01. With 99, 'c', the result is Ctrl+Break and hence 0xFFFF.
TEST(TerminalKeys, OtherTerminalsKeysDecode) {
    for (const Decoding& d : OtherTerminals)
        EXPECT_EQ(Codes(d.bytes), d.codes) << testing::PrintToString(d.bytes);
}

TEST(TerminalKeys, OverlongUtf8IsNoControlCharacter) {
    // U+0000 and U+0003 spelt long would be Ctrl+Space and Ctrl+Break.
    EXPECT_EQ(Codes("\xe0\x80\x80\xf0\x80\x80\x83\x1b[A"), std::vector<uint16_t>{Up});
}

TEST(TerminalKeys, ReadsThatEachEndInsideASequenceKeepLittle) {
    TerminalSequenceReader reader;
    TerminalInput input;
    for (int read = 0; read < 10000; ++read) {
        const char bytes[] = "abcdefgh\x1b[1";
        // The array's closing zero is left out, which makes 11 bytes a read. If consumed bytes
        // were kept, 10000 reads would pile up 110000 of them.
        reader.Push(bytes, sizeof bytes - 1);
        while (reader.Next(input, false) == TerminalSequenceReader::Got) {
        }
        // The broken-off sequence of the read before and this one's start.
        EXPECT_LE(reader.Held(), TerminalSequenceReader::MaxSequence);
    }
}

TEST(TerminalKeys, ASequenceThatNeverEndsIsNotHeldWithoutBound) {
    TerminalSequenceReader reader;
    // Digits are parameter bytes and cannot end the sequence, so the reader has to give up by
    // length.
    std::string bytes = "\x1b[" + std::string(100000, '1');
    reader.Push(bytes.data(), bytes.size());
    TerminalInput input;
    size_t got = 0;
    while (reader.Next(input, false) == TerminalSequenceReader::Got)
        ++got;
    EXPECT_LE(reader.Held(), TerminalSequenceReader::MaxSequence);
    // Something must come out even without force; a reader that merely waited would meet the limit
    // on held bytes and still deliver nothing.
    EXPECT_GT(got, 0u);
}

} // namespace
