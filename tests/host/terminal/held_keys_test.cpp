#include "host/terminal/held_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TerminalKey Typed(uint16_t code) {
    return TerminalKey{TerminalKey::Type, code};
}

std::vector<uint16_t> Drain(HeldKeys& held, bool seen, size_t inBuffer) {
    std::vector<uint16_t> codes;
    TerminalKey key;
    while (held.Next(seen, inBuffer, key))
        codes.push_back(key.action == TerminalKey::CtrlBreak ? 0xFFFF : key.code);
    return codes;
}

TEST(HeldKeys, KeysPassWhileTheScreenIsSeen) {
    HeldKeys held;
    EXPECT_TRUE(held.PassNow(Typed(0x4800), true));
    EXPECT_EQ(held.Count(), 0u);
}

// Up (which raises a level) typed into a too small terminal is carried out
// once the screen shows, after the keys before it and before those after.
TEST(HeldKeys, KeysWaitUnseenAndComeInOrder) {
    HeldKeys held;
    EXPECT_FALSE(held.PassNow(Typed(0x4800), false));
    EXPECT_FALSE(held.PassNow(TerminalKey{TerminalKey::CtrlBreak, 0}, false));
    EXPECT_FALSE(held.PassNow(Typed(0x011B), false));
    EXPECT_EQ(Drain(held, false, 0), std::vector<uint16_t>{}); // still unseen
    // Seen again: a key typed now waits behind the held ones.
    EXPECT_FALSE(held.PassNow(Typed(0x1C0D), true));
    EXPECT_EQ(Drain(held, true, 0), (std::vector<uint16_t>{0x4800, 0xFFFF, 0x011B, 0x1C0D}));
    EXPECT_TRUE(held.PassNow(Typed(0x3920), true));
}

TEST(HeldKeys, LeavingIsNeverHeldBack) {
    HeldKeys held;
    EXPECT_FALSE(held.PassNow(Typed(0x4800), false));
    EXPECT_TRUE(held.PassNow(TerminalKey{TerminalKey::Quit, 0}, false));
}

TEST(HeldKeys, TheKeyBufferIsFedAFewAtATimeAndTheStoreIsBounded) {
    HeldKeys held;
    for (size_t i = 0; i < HeldKeys::MaxKept + 50; ++i)
        held.PassNow(Typed(static_cast<uint16_t>(i)), false);
    EXPECT_EQ(held.Count(), HeldKeys::MaxKept);
    EXPECT_EQ(Drain(held, true, HeldKeys::BufferShare), std::vector<uint16_t>{});
    TerminalKey key;
    ASSERT_TRUE(held.Next(true, HeldKeys::BufferShare - 1, key));
    EXPECT_EQ(key.code, 0u);
    std::vector<uint16_t> rest = Drain(held, true, 0);
    ASSERT_EQ(rest.size(), HeldKeys::MaxKept - 1);
    EXPECT_EQ(rest.back(), HeldKeys::MaxKept - 1);
}

} // namespace
