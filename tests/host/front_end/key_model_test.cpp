/*
 * Feeds named key presses to a key model and compares the action that comes back: its kind, BIOS
 * key word and scan code. The steps of a sequence are pressed in order on one model, so a prefix
 * key such as F12 can change a later step. Ctrl+Break is also followed into the simulated
 * machine's key buffer, for which the machine must be powered on first.
 */
#include "host/front_end/key_model.h"

#include "host/sim/keyboard.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Step {
    const char* key; // a key script's name
    KeyAction::Kind kind;
    // Scan code in the high byte, character in the low one: 0x1E61 is key 0x1E with 'a' (0x61).
    // The high byte can differ from scan: Shift+F7 gives 0x5A00 for key 0x41.
    uint16_t code;
    uint8_t scan;
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
};

// Each sequence runs on a fresh model: the stand-ins' prefix carries from
// one key to the next and no further.
const Sequence Sequences[] = {
    {"plain keys",
     {{"a", KeyAction::Type, 0x1E61, 0x1E},
      {"Esc", KeyAction::Type, 0x011B, 0x01},
      {"Shift+F7", KeyAction::Type, 0x5A00, 0x41},
      {"!", KeyAction::Type, 0x0221, 0x02}}},
    {"Ctrl+C is Ctrl+Break, Ctrl+\\ the end",
     {{"Ctrl+C", KeyAction::CtrlBreak, 0, 0x2E},
      {"Ctrl+c", KeyAction::CtrlBreak, 0, 0x2E},
      {"Ctrl+\\", KeyAction::Quit, 0, 0x2B},
      {"Ctrl+A", KeyAction::Type, 0x1E01, 0x1E}}},
    {"F12 then a key adds Ctrl",
     {{"F12", KeyAction::None, 0, 0x58},
      {"PgUp", KeyAction::Type, 0x8400, 0x49},
      {"PgUp", KeyAction::Type, 0x4900, 0x49}}},
    {"F11 then a key adds Shift",
     {{"F11", KeyAction::None, 0, 0x57}, {"F8", KeyAction::Type, 0x5B00, 0x42}}},
    {"a digit after a prefix is a function key",
     {{"F12", KeyAction::None, 0, 0x58},
      {"5", KeyAction::Type, 0x3F00, 0x06},
      {"F11", KeyAction::None, 0, 0x57},
      {"0", KeyAction::Type, 0x5D00, 0x0B},
      {"F12", KeyAction::None, 0, 0x58},
      {"q", KeyAction::Type, 0x1011, 0x10}}},
    {"Ctrl+Break leaves the prefix waiting",
     {{"F12", KeyAction::None, 0, 0x58},
      {"Ctrl+C", KeyAction::CtrlBreak, 0, 0x2E},
      {"8", KeyAction::Type, 0x4200, 0x09}}},
    {"a modified F11 is no prefix, and no BIOS key",
     {{"Shift+F11", KeyAction::None, 0, 0x57}, {"a", KeyAction::Type, 0x1E61, 0x1E}}},
    {"keys the BIOS cannot deliver",
     {{"Ctrl+Up", KeyAction::None, 0, 0x48},
      {"Alt+Enter", KeyAction::None, 0, 0x1C},
      {"Nonsense", KeyAction::None, 0, 0}}},
};

TEST(KeyModel, SequencesGiveTheMachinesKeys) {
    for (const Sequence& sequence : Sequences) {
        KeyModel model;
        // Order counts: after F12 the first PgUp gives 0x8400 and uses the prefix up, so the
        // second gives the plain 0x4900.
        for (const Step& step : sequence.steps) {
            KeyAction action = model.Press(PressOfName(step.key));
            EXPECT_EQ(action.kind, step.kind) << sequence.what << ": " << step.key;
            EXPECT_EQ(action.code, step.code) << sequence.what << ": " << step.key;
            // Undeliverable keys are checked too: Ctrl+Up has no key word but still reports 0x48.
            EXPECT_EQ(action.scan, step.scan) << sequence.what << ": " << step.key;
        }
    }
}

TEST(KeyModel, AltBeatsCtrlBeatsShift) {
    // The arguments are Shift, Ctrl and Alt, in that order.
    EXPECT_EQ(ModifierOfHeld(true, true, true), KeyModifier::Alt);
    EXPECT_EQ(ModifierOfHeld(true, true, false), KeyModifier::Ctrl);
    EXPECT_EQ(ModifierOfHeld(true, false, false), KeyModifier::Shift);
    EXPECT_EQ(ModifierOfHeld(false, false, false), KeyModifier::None);
}

TEST(KeyModel, CtrlBreakRunsTheHandlerAndLeavesAnEmptyKeyWord) {
    SimPowerOn(MachineConfig{});
    DeliverCtrlBreak();
    // Counted before the read, since a zero word alone would not show that anything had been
    // queued.
    ASSERT_EQ(SimKeysWaiting(), 1u);
    EXPECT_EQ(SimKeyRead(), 0x0000);
}

} // namespace
