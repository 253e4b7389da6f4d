/*
 * Checks how blocks of sound are placed on an output clock: when a block starts, how much of it is
 * left out and whether the sound broke. The schedule carries two things from block to block, the
 * time the next one is due and whether sound is running, and planning a block updates both. Single
 * blocks are tested from chosen schedules, then runs of blocks on one schedule, and last the
 * samples themselves, which placing may fade in.
 */
#include "host/front_end/sound_schedule.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double Latency = 0.01;
constexpr double Quanta = 2.0 * SoundRenderQuantum / SoundScheduleRate;
// The least lead a block needs over the clock. One due exactly at the guard is on time; one due
// 1e-7 s sooner has run dry and is started anew.
constexpr double Guard = Latency + Quanta;
constexpr double Now = 5.0;

struct BlockCase {
    const char* name;
    // -Now puts the due time at 0 on the clock.
    double dueIn; // the schedule's next, from the clock
    // Decides whether a break counts: a late block is an underrun if sound was running, and merely
    // a new start if it was not.
    bool sounding;
    double latency;
    uint32_t frames;
    bool silent;
    // The plan.
    bool play;
    double startIn;
    // Frames dropped from the front of the block, so the newest sound is kept. Of a late backlog
    // of 22050 frames, 17640 are skipped and the last 4410, a prebuffer's worth, are played.
    uint32_t skip;
    bool underrun;
    // The schedule after it.
    double nextIn;
    // Silence keeps the sound running while something is still due ahead, and ends it otherwise. A
    // block left out whole ends it too, so the same break is not counted twice.
    bool soundingAfter;
};

constexpr double Block = 2048.0 / SoundScheduleRate;

const BlockCase Cases[] = {
    {"the first sound gathers the prebuffer", -Now, false, Latency, 2048, false, true,
     SoundPrebuffer, 0, false, SoundPrebuffer + Block, true},
    {"due well ahead plays back to back", 0.05, true, Latency, 2048, false, true, 0.05, 0, false,
     0.05 + Block, true},
    {"due in the past ran dry", -0.02, true, Latency, 2048, false, true, SoundPrebuffer, 0, true,
     SoundPrebuffer + Block, true},
    {"due within the base latency ran dry", Latency / 2, true, Latency, 2048, false, true,
     SoundPrebuffer, 0, true, SoundPrebuffer + Block, true},
    {"due just inside the guard ran dry", Guard - 1e-7, true, Latency, 2048, false, true,
     SoundPrebuffer, 0, true, SoundPrebuffer + Block, true},
    {"due exactly at the guard is on time", Guard, true, Latency, 2048, false, true, Guard, 0,
     false, Guard + Block, true},
    {"late after silence starts anew uncounted", -0.3, false, Latency, 2048, false, true,
     SoundPrebuffer, 0, false, SoundPrebuffer + Block, true},
    {"a long base latency gathers twice the guard", -0.02, true, 0.06, 2048, false, true,
     2 * (0.06 + Quanta), 0, true, 2 * (0.06 + Quanta) + Block, true},
    {"no base latency guards two quanta", Quanta / 2, true, 0.0, 2048, false, true, SoundPrebuffer,
     0, true, SoundPrebuffer + Block, true},
    {"a base latency that is no number guards two quanta", Quanta * 1.5, true, NAN, 2048, false,
     true, Quanta * 1.5, 0, false, Quanta * 1.5 + Block, true},
    {"a late backlog keeps its newest prebuffer", -0.5, true, Latency, 22050, false, true,
     SoundPrebuffer, 22050 - 4410, true, 2 * SoundPrebuffer, true},
    {"a backlog at the first sound is left out uncounted", -Now, false, Latency, 88200, false, true,
     SoundPrebuffer, 88200 - 4410, false, 2 * SoundPrebuffer, true},
    {"what would lie beyond a second ahead is cut", 0.99, true, Latency, 2205, false, true, 0.99,
     1764, true, SoundMostAhead, true},
    {"a clock that stands leaves the block out", 1.0, true, Latency, 2048, false, false, 0, 2048,
     true, 1.0, false},
    {"a clock that stands, the break already counted", 1.0, false, Latency, 2048, false, false, 0,
     2048, false, 1.0, false},
    {"silence ahead keeps what follows in place", 0.05, true, Latency, 2048, true, false, 0, 0,
     false, 0.05 + Block, true},
    {"silence with nothing ahead ends the sound", -0.01, true, Latency, 2048, true, false, 0, 0,
     false, -0.01, false},
    {"a next that is no number starts anew", NAN, true, Latency, 2048, false, true, SoundPrebuffer,
     0, true, SoundPrebuffer + Block, true},
    {"no frames change nothing", 0.05, true, Latency, 0, false, false, 0, 0, false, 0.05, true},
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes. It
// has to stay in the same namespace as BlockCase.
void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(SoundBlock, PlansAndMovesOn) {
    const BlockCase& c = GetParam();
    SoundSchedule schedule{Now + c.dueIn, c.sounding};
    // The schedule is changed in place, so its fields are checked below as results alongside the
    // plan.
    SoundBlockPlan plan = PlanSoundBlock(schedule, {Now, c.latency}, c.frames, c.silent);
    EXPECT_EQ(plan.play, c.play);
    // A start time means something only for a block that plays.
    if (c.play) {
        EXPECT_NEAR(plan.start - Now, c.startIn, 1e-9);
    }
    EXPECT_EQ(plan.skip, c.skip);
    EXPECT_EQ(plan.underrun, c.underrun);
    EXPECT_NEAR(schedule.next - Now, c.nextIn, 1e-9);
    EXPECT_EQ(schedule.sounding, c.soundingAfter);
}

// The case's words as a test name.
template <typename Case> std::string NameOf(const testing::TestParamInfo<Case>& p) {
    std::string name;
    for (const char* c = p.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundBlock, testing::ValuesIn(Cases), NameOf<BlockCase>);

// The page's naps as a run of clock readings (seconds after the last) and
// blocks taken: whatever the clock does, no buffer starts before the last
// ends, none is due inside the guard, none ends beyond the most ahead, and
// each break is one underrun: a gap, or a cut where the clock stood.
struct Nap {
    double after;
    uint32_t frames;
};

struct NapRun {
    const char* name;
    std::vector<Nap> naps;
    int underruns;
    // Counted by the test from the planned times, independently of the underruns the plans report.
    int gaps;
};

const NapRun Runs[] = {
    {"steady naps", {{0, 2048}, {0.046, 2048}, {0.046, 2048}, {0.046, 2048}, {0.046, 2048}}, 0, 0},
    {"a late nap after the prebuffer ran out",
     {{0, 2048}, {0.046, 2048}, {0.3, 13230}, {0.046, 2048}},
     1,
     1},
    {"a nap due inside the base latency",
     {{0, 2048}, {0.046, 2048}, {0.046, 2048}, {0.138, 6086}, {0.046, 2048}},
     1,
     1},
    {"two stalls", {{0, 2048}, {0.5, 22050}, {0.046, 2048}, {0.7, 30870}, {0.046, 2048}}, 2, 2},
    {"a clock that stands, then runs",
     {{0, 8192}, {0, 8192}, {0, 8192}, {0, 8192}, {0, 8192}, {0, 8192}, {0.186, 8192}},
     1,
     0},
};

void PrintTo(const NapRun& r, std::ostream* out) {
    *out << r.name;
}

class SoundRun : public testing::TestWithParam<NapRun> {};

TEST_P(SoundRun, NeverOverlapsAndCountsEachBreak) {
    const NapRun& r = GetParam();
    SoundSchedule schedule;
    // A lastEnd of 0 means nothing has played yet, which keeps the first start from counting as a
    // gap.
    double now = 3.0, lastEnd = 0;
    int underruns = 0, gaps = 0;
    for (const Nap& nap : r.naps) {
        now += nap.after;
        SoundBlockPlan plan = PlanSoundBlock(schedule, {now, Latency}, nap.frames, false);
        underruns += plan.underrun;
        if (!plan.play)
            continue;
        EXPECT_GE(plan.start, now + Guard - 1e-12);
        EXPECT_GE(plan.start, lastEnd - 1e-12);
        // In the late nap's run two blocks end 0.193 s after the first reading, but the third
        // reading comes at 0.346 s. Sound resumes a prebuffer later, at 0.446 s, which makes one
        // gap.
        if (lastEnd > 0 && plan.start > lastEnd + 1e-9)
            ++gaps;
        // Skipped frames take no time, so the end is reckoned from the frames left.
        lastEnd = plan.start + static_cast<double>(nap.frames - plan.skip) / SoundScheduleRate;
        EXPECT_LE(lastEnd - now, SoundMostAhead + 1e-9);
    }
    EXPECT_EQ(underruns, r.underruns);
    EXPECT_EQ(gaps, r.gaps);
}

INSTANTIATE_TEST_SUITE_P(Runs, SoundRun, testing::ValuesIn(Runs), NameOf<NapRun>);

// A block of constant samples placed on a schedule: the samples as played.
struct Placed {
    SoundBlockPlan plan;
    std::vector<float> stereo;
};

Placed PlaceConstant(double dueIn, bool sounding, uint32_t frames, float value) {
    // Two floats a frame, left and right interleaved.
    Placed placed{{}, std::vector<float>(2 * frames, value)};
    SoundSchedule schedule{Now + dueIn, sounding};
    // Works on the samples in place, so placed.stereo afterwards holds any fade.
    placed.plan = PlaceSoundBlock(schedule, {Now, Latency}, placed.stereo.data(), frames);
    return placed;
}

TEST(SoundPlace, ABreakFadesInWhatPlaysAfterIt) {
    struct Case {
        const char* name;
        double dueIn;
        bool sounding;
        uint32_t frames;
        // Not the same as an underrun: a backlog at the first sound is not counted as one, yet it
        // fades in because its front was cut off.
        bool fades;
    } cases[] = {
        {"on time", 0.05, true, 2048, false},
        {"the first sound", -Now, false, 2048, false},
        {"after silence", -0.2, false, 2048, false},
        {"ran dry", -0.02, true, 2048, true},
        {"a backlog at the first sound", -Now, false, 22050, true},
        {"cut beyond a second ahead", 0.99, true, 2205, true},
    };
    for (const Case& c : cases) {
        Placed placed = PlaceConstant(c.dueIn, c.sounding, c.frames, 0.5f);
        ASSERT_TRUE(placed.plan.play) << c.name;
        EXPECT_FALSE(placed.plan.silent) << c.name;
        // The first frame that plays; the fade starts here and not at the start of the buffer.
        const float* head = placed.stereo.data() + 2 * placed.plan.skip;
        EXPECT_EQ(placed.plan.faded, c.fades) << c.name;
        if (!c.fades) {
            EXPECT_EQ(head[0], 0.5f) << c.name;
            continue;
        }
        EXPECT_EQ(head[0], 0.0f) << c.name;
        EXPECT_EQ(head[1], 0.0f) << c.name;
        // The fade rises evenly from zero: halfway through, 0.5 is at 0.25. Its last frame is
        // still below full, and the frame after it is untouched.
        EXPECT_NEAR(head[2 * (SoundFadeFrames / 2)], 0.25f, 1e-6) << c.name;
        EXPECT_LT(head[2 * (SoundFadeFrames - 1) + 1], 0.5f) << c.name;
        EXPECT_EQ(head[2 * SoundFadeFrames], 0.5f) << c.name;
        if (placed.plan.skip > 0) { // what is left out stays as it was
            EXPECT_EQ(placed.stereo[2 * placed.plan.skip - 1], 0.5f) << c.name;
        }
    }
}

TEST(SoundPlace, AllZerosIsSilencePassedOver) {
    Placed quiet = PlaceConstant(0.05, true, 2048, 0.0f);
    EXPECT_TRUE(quiet.plan.silent);
    EXPECT_FALSE(quiet.plan.play);
    Placed one = PlaceConstant(0.05, true, 2048, 0.0f);
    // The right sample of the last frame. However faint, it makes the block sound, so silence
    // means exact zeros to the very end of the buffer.
    one.stereo[4095] = 1e-6f;
    // A new schedule, because PlaceConstant used one of its own.
    SoundSchedule schedule{Now + 0.05, true};
    SoundBlockPlan plan = PlaceSoundBlock(schedule, {Now, Latency}, one.stereo.data(), 2048);
    EXPECT_FALSE(plan.silent);
    EXPECT_TRUE(plan.play);
}

} // namespace
