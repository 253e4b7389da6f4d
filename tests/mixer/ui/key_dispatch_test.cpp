/*
 * Types keys into the running program on a simulated machine and checks what they leave in the
 * mixer registers, on the screen, in the base port and in the heap. The table tests pass their
 * rows to RunCase, which queues a script in a fixed order: registers prepared, keys typed, one
 * check, then Esc so that Run returns. The later tests write out their own scripts because they
 * look at the machine between keys. Run plays the queued steps, so locals that the steps capture
 * by reference must outlive it. One test replaces the mixer ports with a coarser chip whose state
 * is a global.
 */
#include "console/key_codes.h"
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/main_loop.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bios_key;

// Pairs of mixer register index and value. A level register packs left into the high four bits and
// right into the low four, so 0x39 is left 3, right 9.
typedef std::vector<std::pair<uint8_t, uint8_t>> Registers;

// One row of a table test. Only the registers listed in after are compared, so a row that must
// prove another register stayed put has to name it, as "S on line in" does with 0x28.
struct KeyCase {
    const char* name;
    // May be empty, which leaves the registers at the values the machine starts with.
    Registers before;
    // Typed in order, each acting on the state the previous one left: '6' then Enter steps from
    // device 6, not from the starting device 3.
    std::vector<uint16_t> keys;
    Registers after;
    uint8_t device; // the current device afterwards
};

// Each case on a fresh machine: the registers set, the keys typed one at a
// time, then the registers and the current device checked.
void RunCase(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    ScriptedRun script(NoCdMachine());
    // The registers have to be set before the program first reads the chip, because the keys step
    // from the levels it then holds.
    script.Prepare([&] {
        for (auto [index, value] : c.before)
            SimSetMixerRegister(index, value);
    });
    for (uint16_t key : c.keys)
        script.Key(key);
    // The check is queued before Esc, so it runs while the main loop is still active.
    script.Then([&] {
        // The index is a uint8_t, which a stream would print as a character, hence the int in the
        // failure message.
        for (auto [index, value] : c.after)
            EXPECT_EQ(SimMixerRegister(index), value) << "register " << int(index);
        EXPECT_EQ(CurrentDevice(), c.device);
    });
    // Esc leaves the main loop; with it as the last key, Run can return the program's exit code.
    script.Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// The steps are uneven: up adds 1 and down takes 2, each side clamped to 0..15 by itself. Thus 3/9
// goes up to 4/10 and down to 1/7, while 1/2 goes down to 0/0. PgUp and PgDn move the right side
// only, Home and End the left side only.
TEST(KeyCommands, VolumeKeysOnTheCurrentDevice) {
    // Left and Right shift the balance. Left raises the left side by 1 while it is the lower one
    // (2/5 gives 3/5), otherwise it takes 2 from the right side (3/3 gives 3/1). Right mirrors
    // this: 5/2 gives 5/3, 5/5 gives 3/5, and 2/5 gives 0/5.
    const KeyCase cases[] = {
        {"Up on 15/15", {{0x28, 0xFF}}, {Up}, {{0x28, 0xFF}}, 3},
        {"Up on 3/9", {{0x28, 0x39}}, {Up}, {{0x28, 0x4A}}, 3},
        {"Up on 14/15", {{0x28, 0xEF}}, {Up}, {{0x28, 0xFF}}, 3},
        {"Down on 1/2", {{0x28, 0x12}}, {Down}, {{0x28, 0x00}}, 3},
        {"Down on 3/9", {{0x28, 0x39}}, {Down}, {{0x28, 0x17}}, 3},
        {"PgUp on 3/9", {{0x28, 0x39}}, {PgUp}, {{0x28, 0x3A}}, 3},
        {"PgDn on 3/9", {{0x28, 0x39}}, {PgDn}, {{0x28, 0x37}}, 3},
        {"Home on 3/9", {{0x28, 0x39}}, {Home}, {{0x28, 0x49}}, 3},
        {"End on 3/9", {{0x28, 0x39}}, {End}, {{0x28, 0x19}}, 3},
        {"Left on 3/3", {{0x28, 0x33}}, {Left}, {{0x28, 0x31}}, 3},
        {"Left on 2/5", {{0x28, 0x25}}, {Left}, {{0x28, 0x35}}, 3},
        {"Left on 0/0", {{0x28, 0x00}}, {Left}, {{0x28, 0x00}}, 3},
        {"Right on 5/5", {{0x28, 0x55}}, {Right}, {{0x28, 0x35}}, 3},
        {"Right on 5/2", {{0x28, 0x52}}, {Right}, {{0x28, 0x53}}, 3},
        {"Right on 2/5", {{0x28, 0x25}}, {Right}, {{0x28, 0x05}}, 3},
        {"Insert", {{0x28, 0x39}}, {Insert}, {{0x28, 0xFF}}, 3},
        {"Delete", {{0x28, 0x39}}, {Delete}, {{0x28, 0x00}}, 3},
        {"+ is Up", {{0x28, 0x39}}, {Char('+')}, {{0x28, 0x4A}}, 3},
        {"- is Down", {{0x28, 0x39}}, {Char('-')}, {{0x28, 0x17}}, 3},
        {"Up twice", {{0x28, 0xDE}}, {Up, Up}, {{0x28, 0xFF}}, 3},
        {"other devices stay", {{0x28, 0x39}, {0x2E, 0x39}}, {Up}, {{0x2E, 0x39}}, 3},
    };
    for (const KeyCase& c : cases)
        RunCase(c);
}

// Letter keys come in up and down pairs, one pair per device, with the same steps of 1 up and 2
// down, and ignore case. They act without selecting: the current device is still 3 afterwards,
// even when the key belongs to another one.
TEST(KeyCommands, DeviceKeysStepTheirOwnDevice) {
    const KeyCase cases[] = {
        {"A on master 15/14", {{0x22, 0xFE}}, {Char('A')}, {{0x22, 0xFF}}, 3},
        {"a acts as A", {{0x22, 0xFE}}, {Char('a')}, {{0x22, 0xFF}}, 3},
        {"Z on master 15/14", {{0x22, 0xFE}}, {Char('Z')}, {{0x22, 0xDC}}, 3},
        {"S on line in", {{0x2E, 0x39}}, {Char('S')}, {{0x2E, 0x4A}, {0x28, 0x00}}, 3},
        {"X on line in", {{0x2E, 0x39}}, {Char('x')}, {{0x2E, 0x17}}, 3},
        {"D on CD", {{0x28, 0x39}}, {Char('d')}, {{0x28, 0x4A}}, 3},
        {"C on CD", {{0x28, 0x39}}, {Char('C')}, {{0x28, 0x17}}, 3},
        {"F on FM", {{0x26, 0x00}}, {Char('F')}, {{0x26, 0x11}}, 3},
        {"V on FM", {{0x26, 0x11}}, {Char('v')}, {{0x26, 0x00}}, 3},
        {"G on wave", {{0x04, 0x77}}, {Char('G')}, {{0x04, 0x88}}, 3},
        {"B on wave", {{0x04, 0x77}}, {Char('B')}, {{0x04, 0x55}}, 3},
        {"H on mic", {{0x0A, 0x13}}, {Char('h')}, {{0x0A, 0x24}}, 3},
        {"N on mic 1/3", {{0x0A, 0x13}}, {Char('N')}, {{0x0A, 0x01}}, 3},
    };
    for (const KeyCase& c : cases)
        RunCase(c);
}

// Digits 1 to 6 select directly and the other digits change nothing. Enter and Tab go forward,
// Space goes back, and the ends join: Enter on 6 gives 1, Space on 1 gives 6. The last two rows
// show that the volume keys follow the selection, with device 2 on register 0x2E and device 6 on
// 0x0A.
TEST(KeyCommands, ChoosingTheCurrentDevice) {
    const KeyCase cases[] = {
        {"1", {}, {Char('1')}, {}, 1},
        {"2", {}, {Char('2')}, {}, 2},
        {"4", {}, {Char('4')}, {}, 4},
        {"5", {}, {Char('5')}, {}, 5},
        {"6", {}, {Char('6')}, {}, 6},
        {"3 after 6", {}, {Char('6'), Char('3')}, {}, 3},
        {"7 8 9 0 do nothing", {}, {Char('7'), Char('8'), Char('9'), Char('0')}, {}, 3},
        {"Enter after 6 gives 1", {}, {Char('6'), Enter}, {}, 1},
        {"Enter after 3", {}, {Enter}, {}, 4},
        {"Tab after 5 gives 6", {}, {Char('5'), Tab}, {}, 6},
        {"Space after 1 gives 6", {}, {Char('1'), Space}, {}, 6},
        {"Space after 3", {}, {Space}, {}, 2},
        {"Up on device 2",
         {{0x2E, 0x39}, {0x28, 0x11}},
         {Char('2'), Up},
         {{0x2E, 0x4A}, {0x28, 0x11}},
         2},
        {"Insert on device 6", {}, {Char('6'), Insert}, {{0x0A, 0xFF}}, 6},
    };
    for (const KeyCase& c : cases)
        RunCase(c);
}

// M and O each flip one bit and keep the rest: O turns 0x22 into 0x02. Plain and shifted F5 and
// F6, and Alt+F, step a whole byte and wrap, so FFh goes up to 00h and 00h goes down to FFh. Alt+0
// clears the register whatever it held.
TEST(KeyCommands, SwitchRegisterKeys) {
    const KeyCase cases[] = {
        {"M toggles stereo", {{0x0E, 0x00}}, {Char('M')}, {{0x0E, 0x02}}, 3},
        {"M twice", {{0x0E, 0x22}}, {Char('m'), Char('M')}, {{0x0E, 0x22}}, 3},
        {"O toggles the filter", {{0x0E, 0x22}}, {Char('o')}, {{0x0E, 0x02}}, 3},
        {"F2 on 06h", {{0x0C, 0x06}}, {F2}, {{0x0C, 0x00}}, 3},
        {"F3 on FFh", {{0x0C, 0xFF}}, {F3}, {{0x0C, 0xFB}}, 3},
        {"F4 on 00h", {{0x0C, 0x00}}, {F4}, {{0x0C, 0x06}}, 3},
        {"F5 on FFh", {{0x3D, 0xFF}}, {F5}, {{0x3D, 0x00}}, 3},
        {"Shift+F5 on 00h", {{0x3D, 0x00}}, {ShiftF5}, {{0x3D, 0xFF}}, 3},
        {"F6 on 05h", {{0x3C, 0x05}}, {F6}, {{0x3C, 0x06}}, 3},
        {"Shift+F6 on 00h", {{0x3C, 0x00}}, {ShiftF6}, {{0x3C, 0xFF}}, 3},
        {"Alt+F on FFh", {{0x0C, 0xFF}}, {AltF}, {{0x0C, 0x00}}, 3},
        {"Alt+F on 2Ah", {{0x0C, 0x2A}}, {AltF}, {{0x0C, 0x2B}}, 3},
        {"Alt+0 on 2Ah", {{0x0C, 0x2A}}, {Alt0}, {{0x0C, 0x00}}, 3},
    };
    for (const KeyCase& c : cases)
        RunCase(c);
}

TEST(KeyCommands, AltRResetsTheMixerAndRedrawsFromTheChip) {
    ScriptedRun script(NoCdMachine());
    // Filled in by the first step and compared by a later one, so it has to live outside both
    // lambdas.
    size_t blocks = 0;
    script.Prepare([] {
        SimSetMixerRegister(0x28, 0x77);
        SimSetMixerRegister(0x0C, 0x2A);
    });
    script
        .Then([&] {
            // Proves that the prepared 0x77 reached the screen; without this the zeros after the
            // reset could have been there all along.
            EXPECT_TRUE(TextAt(26, 16, " 3: CD Audio Volume   7   7 "));
            blocks = SimHeapBlocks();
        })
        .Key(AltR)
        .Then([&] {
            EXPECT_EQ(SimMixerRegister(0x28), 0x00);
            EXPECT_EQ(SimMixerRegister(0x0C), 0x00);
            EXPECT_EQ(DeviceLevels(5).left, 12); // re-read: wave at its reset default
            // The current device's row starts one column further left than the others, hence one
            // leading space here and two in the row for device 5 below.
            EXPECT_TRUE(TextAt(26, 16, " 3: CD Audio Volume   0   0 "));
            EXPECT_TRUE(TextAt(26, 18, "  5: Wave Vol (DSP)   12  12"));
            EXPECT_TRUE(TextAt(43, 9, "Ix $0C Set:      0"));
            // The redraw must free as many blocks as it allocates, or repeated resets would use up
            // the heap.
            EXPECT_EQ(SimHeapBlocks(), blocks);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// The port is 200h plus 10h times the digit, so Alt+1 to Alt+9 cover 210h to 290h. The card is
// placed at the port under test, which makes detection succeed only if the key really moved the
// base port.
TEST(KeyCommands, AltDigitMovesToItsBasePortAndDetectsTheCard) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("Alt+" + std::to_string(n));
        MachineConfig config = NoCdMachine();
        config.cardPort = static_cast<uint16_t>(0x200 + 0x10 * n);
        ScriptedRun script(config);
        // Away from 220h the start-up warning shows first; Alt+n dismisses
        // it and then acts.
        script.Key(AltDigit(n))
            .Then([&] {
                EXPECT_EQ(BasePort(), 0x200 + 0x10 * n);
                EXPECT_TRUE(CardDetected());
                EXPECT_TRUE(TextAt(43, 7, "Input Filter:"));
                // The warning must be gone, not just covered by the redrawn screen beneath it.
                EXPECT_FALSE(TextAt(9, 15, " Warning: "));
            })
            .Key(Esc);
        EXPECT_EQ(script.Run(), 0);
    }
}

// The key that closes the warning is not swallowed: Alt+2 both removes the window and moves the
// port back to the card.
TEST(KeyCommands, AltDigitToAnEmptyPortWarnsAndTheDismissingKeyActs) {
    ScriptedRun script(NoCdMachine());
    size_t blocks = 0;
    script.Then([&] { blocks = SimHeapBlocks(); })
        .Key(AltDigit(9))
        .Then([&] {
            EXPECT_EQ(BasePort(), 0x290);
            EXPECT_TRUE(TextAt(9, 15, " Warning: "));
            // The message gives the port in decimal: 290h is 656.
            EXPECT_TRUE(
                TextAt(9, 16, "  SB Pro/16/32/64 compatible SoundCard not found at port 656..."));
            // The open warning owns exactly one heap block, which must be given back when it
            // closes.
            EXPECT_EQ(SimHeapBlocks(), blocks + 1);
        })
        .Key(AltDigit(2))
        .Then([&] {
            EXPECT_EQ(BasePort(), 0x220);
            EXPECT_TRUE(CardDetected());
            EXPECT_FALSE(TextAt(9, 15, " Warning: "));
            EXPECT_TRUE(TextAt(43, 7, "Input Filter:"));
            EXPECT_EQ(SimHeapBlocks(), blocks);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// Esc is also passed on after closing the warning, so one press both dismisses it and leaves the
// main loop.
TEST(KeyCommands, EscDismissingTheWarningEndsTheProgram) {
    ScriptedRun script(NoCdMachine());
    script.Key(AltDigit(9)).Then([] { EXPECT_TRUE(TextAt(9, 15, " Warning: ")); }).Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    // The listing read the empty port: nothing answers, so every level is 15.
    EXPECT_TRUE(TextAt(1, 5, "  Master Volume    15  15"));
    EXPECT_TRUE(TextAt(1, 10, "  Mic Mixing       15  15"));
    // Leaving by way of the warning must still free every block, its own included.
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

// A mixer on the index and data ports that keeps three bits of each level,
// as older chips do, and notes what the volume table's line-in row showed
// at every read of the line-in register.
struct CoarseMixer {
    uint8_t index = 0;
    uint8_t registers[256] = {};
    // Row text and attribute are noted together, so entry n of both vectors belongs to the same
    // read.
    std::vector<std::string> rowAtReads;
    std::vector<uint8_t> attributeAtReads;
    // Simulated times in microseconds; 0 stands for "not seen yet". The read-back time is taken
    // once, at the first line-in read after a write.
    uint64_t lineInWrite = 0;
    uint64_t lineInReadBack = 0;
};
// Shared by the port handlers and the test's steps; the test assigns a new one before use so that
// nothing carries over.
CoarseMixer coarse;

uint8_t CoarseRead(uint16_t port) {
    if (port == 0x224)
        return coarse.index;
    // The screen is captured at the moment of the read, which shows what the user saw while the
    // chip had not yet been asked.
    if (coarse.index == 0x2E) {
        coarse.rowAtReads.push_back(SimRowText(15, 27, 54));
        coarse.attributeAtReads.push_back(SimCellAttr(27, 15));
        if (coarse.lineInWrite != 0 && coarse.lineInReadBack == 0)
            coarse.lineInReadBack = SimNow();
    }
    return coarse.registers[coarse.index];
}

void CoarseWrite(uint16_t port, uint8_t value) {
    if (port == 0x224) {
        coarse.index = value;
        return;
    }
    // The mask drops the lowest bit of both levels, so a written 0x55 is kept as 0x44.
    coarse.registers[coarse.index] = static_cast<uint8_t>(value & 0xEE);
    if (coarse.index == 0x2E)
        coarse.lineInWrite = SimNow();
}

// The chip's answer, not the requested value, must end up in the table. The coarse mixer makes the
// two differ, and the row captured at each read shows the order: draw the new level, write, pause,
// read back, draw again.
TEST(KeyCommands, DeviceKeyFlashesTheRowThenShowsWhatTheChipKept) {
    ScriptedRun script(NoCdMachine());
    script.Prepare([] {
        coarse = CoarseMixer{};
        coarse.registers[0x2E] = 0x44;
        SimBusAttach(0x224, 0x225, CoarseRead, CoarseWrite);
    });
    script
        .Then([] {
            // Reads made while the program started are dropped, so that only those caused by the
            // key are counted.
            coarse.rowAtReads.clear();
            coarse.attributeAtReads.clear();
        })
        .Key(Char('S'))
        .Then([] {
            // Raised to 5/5 and written; the chip kept 4/4.
            ASSERT_EQ(coarse.rowAtReads.size(), 2u);
            // Already 5 5 at the first read, so the step began from the stored level; a read
            // before the step would have recorded 4 4 here.
            EXPECT_EQ(coarse.rowAtReads[0], " 2: Line In Volume    5   5 ");
            EXPECT_EQ(coarse.attributeAtReads[0], 0x2B);
            // At least 9 ms pass between write and read-back, during which the flash colour stays
            // visible.
            EXPECT_GE(coarse.lineInReadBack - coarse.lineInWrite, 9000u);
            EXPECT_TRUE(TextAt(27, 15, " 2: Line In Volume    4   4 "));
            EXPECT_EQ(SimCellAttr(27, 15), 0x6B);
            EXPECT_EQ(SimCellAttr(54, 15), 0x6B);
            EXPECT_EQ(DeviceLevels(2).left, 4);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// Selecting another device repaints two rows: the old one loses its highlight and moves right by a
// column, the new one gains both. Checking the colours alone would miss text left over from the
// shift.
TEST(KeyCommands, TheHighlightMovesWithTheCurrentDevice) {
    ScriptedRun script(NoCdMachine());
    script
        .Then([] {
            EXPECT_EQ(SimCellAttr(26, 16), 0x1E);
            EXPECT_EQ(SimCellAttr(26, 17), 0x6B);
        })
        .Key(Char('4'))
        .Then([] {
            EXPECT_EQ(SimCellAttr(26, 16), 0x6B);
            EXPECT_TRUE(TextAt(26, 16, "  3: CD Audio Volume   0   0 "));
            EXPECT_EQ(SimCellAttr(26, 17), 0x1E);
            EXPECT_TRUE(TextAt(26, 17, " 4: FM Vol (Synth)   15  15 "));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
