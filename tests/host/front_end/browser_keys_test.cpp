#include "host/front_end/browser_keys.h"

#include "host/sim/keyboard.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>

namespace {

struct EventCase {
    const char* what;
    const char* code;
    const char* key;
    int modifiers;
    KeyAction::Kind kind;
    uint16_t bios; // Type: the BIOS code
};

const int Shift = BrowserShift, Ctrl = BrowserCtrl, Alt = BrowserAlt, AltGr = BrowserAltGraph;

const EventCase EventCases[] = {
    {"a letter", "KeyA", "a", 0, KeyAction::Type, 0x1E61},
    {"a capital", "KeyA", "A", Shift, KeyAction::Type, 0x1E41},
    {"a shifted sign", "Digit1", "!", Shift, KeyAction::Type, 0x0221},
    {"an arrow", "ArrowUp", "ArrowUp", 0, KeyAction::Type, 0x4800},
    {"Shift+Tab", "Tab", "Tab", Shift, KeyAction::Type, 0x0F00},
    {"Ctrl+PgUp", "PageUp", "PageUp", Ctrl, KeyAction::Type, 0x8400},
    {"Alt+R", "KeyR", "r", Alt, KeyAction::Type, 0x1300},
    {"Space", "Space", " ", 0, KeyAction::Type, 0x3920},
    {"Ctrl+C is Ctrl+Break", "KeyC", "c", Ctrl, KeyAction::CtrlBreak, 0},
    // A French layout: letters follow the label, with Ctrl and Alt too.
    {"AZERTY: the key marked Q", "KeyA", "q", 0, KeyAction::Type, 0x1071},
    {"AZERTY: Ctrl + the key marked Q", "KeyA", "q", Ctrl, KeyAction::Type, 0x1011},
    {"AZERTY: Alt + the key marked A", "KeyQ", "a", Alt, KeyAction::Type, 0x1E00},
    {"AZERTY: Ctrl + the key marked C", "KeyC", "c", Ctrl, KeyAction::CtrlBreak, 0},
    {"AZERTY: the digit row's &", "Digit1", "&", 0, KeyAction::Type, 0x0826},
    // The digit row's Alt codes go by the key's place.
    {"AZERTY: Alt + the key of 1 and &", "Digit1", "&", Alt, KeyAction::Type, 0x7800},
    {"AltGr types the character", "Digit0", "@", Ctrl | Alt | AltGr, KeyAction::Type, 0x0340},
    {"a lone modifier", "ShiftLeft", "Shift", Shift, KeyAction::None, 0},
    {"a phone's unidentified key", "", "Unidentified", 0, KeyAction::None, 0},
    {"a character beyond the US layout", "Digit2", "\xc3\xa9", 0, KeyAction::None, 0},
};

TEST(BrowserKeys, EventsAsTheMachinesKeys) {
    for (const EventCase& c : EventCases) {
        KeyModel model;
        KeyAction action = model.Press(BrowserKeyPress(c.code, c.key, c.modifiers));
        EXPECT_EQ(action.kind, c.kind) << c.what;
        EXPECT_EQ(action.code, c.bios) << c.what;
    }
}

struct MakeCase {
    const char* code;
    uint8_t make;
};

const MakeCase MakeCases[] = {
    {"Escape", 0x01},    {"Digit1", 0x02},  {"Digit0", 0x0B},    {"Minus", 0x0C},
    {"KeyQ", 0x10},      {"KeyA", 0x1E},    {"KeyZ", 0x2C},      {"KeyM", 0x32},
    {"Backquote", 0x29}, {"Slash", 0x35},   {"Enter", 0x1C},     {"NumpadEnter", 0x1C},
    {"Space", 0x39},     {"F1", 0x3B},      {"F10", 0x44},       {"F11", 0x57},
    {"F12", 0x58},       {"ArrowUp", 0x48}, {"ShiftLeft", 0x2A}, {"ShiftRight", 0x36},
    {"Delete", 0x53},    {"F13", 0},        {"MetaLeft", 0},     {"", 0},
};

TEST(BrowserKeys, PositionsGiveTheirMakeCodes) {
    for (const MakeCase& c : MakeCases)
        EXPECT_EQ(BrowserMakeCode(c.code), c.make) << c.code;
}

TEST(BrowserKeys, ShiftFlagsAsTheBiosKeepsThem) {
    EXPECT_EQ(BrowserShiftFlags(Shift | Ctrl | Alt), 0x0E);
    EXPECT_EQ(BrowserShiftFlags(Ctrl), 0x04);
    EXPECT_EQ(BrowserShiftFlags(0), 0x00);
}

class BrowserKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
    BrowserKeyboard keys;
};

// Nothing reaches the machine inside the browser's event: only Deliver,
// at the program's safe point, carries it out.
TEST_F(BrowserKeyboardTest, KeysWaitForTheSafePoint) {
    EXPECT_TRUE(keys.Down("KeyC", "c", Ctrl, false));
    EXPECT_EQ(SimKeysWaiting(), 0u);
    keys.Deliver(1);
    ASSERT_EQ(SimKeysWaiting(), 1u);
    EXPECT_EQ(SimKeyRead(), 0x0000); // Ctrl+Break's empty key word
}

TEST_F(BrowserKeyboardTest, AHeldKeyShowsItsMakeCodeUntilReleasedAndAtLeastTheShortestHold) {
    keys.Down("Backquote", "`", 0, false);
    keys.Deliver(1000);
    EXPECT_EQ(SimPort60(), 0x29);
    keys.Down("Backquote", "`", 0, true); // a repeat keeps the key down
    keys.Deliver(1500);
    EXPECT_EQ(SimPort60(), 0x29);
    keys.Up("Backquote", 0);
    keys.Deliver(2000);
    EXPECT_EQ(SimPort60(), 0xA9);
    // A tap shorter than the shortest hold still shows for it.
    keys.Down("Escape", "Escape", 0, false);
    keys.Up("Escape", 0);
    keys.Deliver(3000);
    EXPECT_EQ(SimPort60(), 0x01);
    keys.Deliver(3000 + BrowserKeyboard::ShortestHoldMs - 1);
    EXPECT_EQ(SimPort60(), 0x01);
    keys.Deliver(3000 + BrowserKeyboard::ShortestHoldMs);
    EXPECT_EQ(SimPort60(), 0x81);
    EXPECT_FALSE(keys.Waiting());
}

// A page that comes late to its safe points hands over everything a tap
// gave at once: the press, the release and the typing. Each way in shows
// the make code for the shortest hold from that safe point on, so the
// program's next looks at the port (a frame later) see it.
TEST_F(BrowserKeyboardTest, AKeyHandedOverLateIsShownForTheShortestHoldFromThen) {
    struct {
        const char* what;
        void (*tap)(BrowserKeyboard&);
    } ways[] = {
        {"a bar key", [](BrowserKeyboard& k) { k.Tap("Esc", 0); }},
        {"a physical key",
         [](BrowserKeyboard& k) {
             k.Down("Escape", "Escape", 0, false);
             k.Up("Escape", 0);
         }},
        // The finger's press and lift, then the click that types the key.
        {"a bar key under a finger",
         [](BrowserKeyboard& k) {
             k.Down("Escape", "Unidentified", 0, false);
             k.Up("Escape", 0);
             k.Tap("Esc", 0);
         }},
    };
    const uint64_t late = 5000;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        SimPowerOn(MachineConfig{});
        keys.Clear();
        way.tap(keys);
        keys.Deliver(late);
        EXPECT_EQ(SimPort60(), 0x01);
        keys.Deliver(late + 1);
        EXPECT_EQ(SimPort60(), 0x01);
        keys.Deliver(late + BrowserKeyboard::ShortestHoldMs);
        EXPECT_EQ(SimPort60(), 0x81);
        EXPECT_FALSE(keys.Waiting());
    }
}

TEST_F(BrowserKeyboardTest, ABarKeyIsAPressAndAReleaseOfThePhysicalKey) {
    EXPECT_TRUE(keys.Tap("Esc", 0));
    keys.Deliver(0);
    EXPECT_EQ(SimPort60(), 0x01);
    ASSERT_EQ(SimKeysWaiting(), 1u);
    EXPECT_EQ(SimKeyRead(), 0x011B);
    keys.Deliver(BrowserKeyboard::ShortestHoldMs);
    EXPECT_EQ(SimPort60(), 0x81);
    EXPECT_TRUE(keys.Tap("Shift+F7", 0));
    keys.Deliver(200);
    EXPECT_EQ(SimPort60(), 0x41); // F7's own key
    EXPECT_EQ(SimKeyRead(), 0x5A00);
    // The bar's toggles: Alt counts before Ctrl before Shift, as on the keyboard.
    EXPECT_TRUE(keys.Tap("F7", Shift | Alt));
    EXPECT_TRUE(keys.Tap("r", Alt));
    keys.Deliver(300);
    EXPECT_EQ(SimKeyRead(), 0x6E00); // Alt+F7
    EXPECT_EQ(SimKeyRead(), 0x1300); // Alt+R
    EXPECT_FALSE(keys.Tap("NoSuchKey", 0));
}

TEST_F(BrowserKeyboardTest, TextWithoutKeysIsTypedKeyByKey) {
    keys.Text("q!\n\xc3\xa9 ", 0);
    keys.Deliver(0);
    const uint16_t typed[] = {0x1071, 0x0221, 0x1C0D, 0x3920};
    ASSERT_EQ(SimKeysWaiting(), 4u);
    for (uint16_t code : typed)
        EXPECT_EQ(SimKeyRead(), code);
}

// The bar's toggles before a phone keyboard's text: Ctrl and Alt go with
// its first key only; Shift only with a named key, a character is shifted
// already.
TEST_F(BrowserKeyboardTest, TheBarsTogglesApplyToTheTextsFirstKey) {
    struct {
        const char* text;
        int modifiers;
        uint16_t first, second;
    } cases[] = {
        {"ab", Ctrl, 0x1E01, 0x3062},
        {"1a", Alt, 0x7800, 0x1E61},
        {"a!", Shift, 0x1E61, 0x0221},
        {"\n", Shift, 0x1C0D, 0},
    };
    for (const auto& c : cases) {
        SimPowerOn(MachineConfig{});
        keys.Clear();
        keys.Text(c.text, c.modifiers);
        keys.Deliver(0);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SimKeyRead(), c.first);
        if (c.second != 0) {
            EXPECT_EQ(SimKeyRead(), c.second);
        }
    }
}

// A bar key the finger holds shows its make code from the touch; the tap
// that types it on the finger's release presses it no second time.
TEST_F(BrowserKeyboardTest, ATapOfAHeldBarKeyOnlyTypes) {
    keys.Down("Backquote", "Unidentified", 0, false);
    keys.Deliver(0);
    EXPECT_EQ(SimPort60(), 0x29);
    EXPECT_EQ(SimKeysWaiting(), 0u);
    keys.Up("Backquote", 0);
    EXPECT_TRUE(keys.Tap("`", 0));
    keys.Deliver(500);
    EXPECT_EQ(SimKeyRead(), 0x2960);
    EXPECT_EQ(SimPort60(), 0xA9); // released once, not pressed again
    EXPECT_FALSE(keys.Waiting());
}

// The codes the machine was given are counted across runs and the last
// ones kept.
TEST_F(BrowserKeyboardTest, TheCodesTypedAreCountedAndTheLastKept) {
    keys.Tap("Esc", 0);
    keys.Deliver(0);
    keys.Clear();
    for (size_t i = 0; i < BrowserKeyboard::TypedKept; ++i) {
        keys.Text("a", 0);
        keys.Deliver(i);
        SimKeyRead();
    }
    EXPECT_EQ(keys.TypedCount(), BrowserKeyboard::TypedKept + 1);
    EXPECT_EQ(keys.TypedAt(0), 0u); // no longer kept
    EXPECT_EQ(keys.TypedAt(1), 0x1E61);
    EXPECT_EQ(keys.TypedAt(BrowserKeyboard::TypedKept), 0x1E61);
    EXPECT_EQ(keys.TypedAt(BrowserKeyboard::TypedKept + 1), 0u);
}

// A paste of a long text waits no more than the keyboard holds: the BIOS
// buffer takes its first keys, the rest is gone once their holds are over.
TEST_F(BrowserKeyboardTest, ALongPasteIsBounded) {
    keys.Text(std::string(100000, 'a'), 0);
    keys.Deliver(0);
    EXPECT_EQ(SimKeysWaiting(), 15u);
    keys.Deliver(BrowserKeyboard::ShortestHoldMs);
    EXPECT_FALSE(keys.Waiting());
}

// Keys past the bound never reach the machine, so nothing of theirs is
// left to let go.
TEST_F(BrowserKeyboardTest, KeysDroppedFromAFloodLeaveNothingWaiting) {
    keys.Text(std::string(BrowserKeyboard::MostWaiting, 'a') + "bcd", 0);
    keys.Deliver(0);
    keys.Deliver(BrowserKeyboard::ShortestHoldMs);
    EXPECT_FALSE(keys.Waiting());
    EXPECT_EQ(SimPort60(), 0x9E);
}

TEST_F(BrowserKeyboardTest, LosingTheFocusLetsEveryKeyGo) {
    keys.Down("KeyA", "a", 0, false);
    keys.Deliver(0);
    EXPECT_EQ(SimPort60(), 0x1E);
    keys.LetGo();
    keys.Deliver(10);
    EXPECT_EQ(SimPort60(), 0x9E);
    EXPECT_FALSE(keys.Up("KeyA", 0)); // no longer held: nothing to release
}

} // namespace
