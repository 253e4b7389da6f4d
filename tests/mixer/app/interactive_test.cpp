#include "console/key_codes.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

namespace {

// Both half-waves at full scale, so both halves of the monitor clip.
uint8_t FullScale() {
    static bool high = false;
    high = !high;
    return high ? 255 : 0;
}

// A clipping signal leaves the border in the clip colour while the
// environment runs; leaving it puts the border back to black.
TEST(Interactive, EscPutsTheBorderBackAfterAClip) {
    ScriptedRun script(NoCdMachine());
    script.Prepare([] { SimSetAdcSource(FullScale); })
        .Idle(20)
        .Then([] { EXPECT_EQ(SimBorderColor(), 36); })
        .Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimBorderColor(), 0);
}

} // namespace
