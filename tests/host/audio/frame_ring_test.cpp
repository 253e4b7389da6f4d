#include "host/audio/frame_ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Pushes and pops of the sizes given, in turn, against a plain queue of
// the same samples: every frame comes out once, in order, whole, however
// the runs fall across the ring's end.
struct Case {
    size_t capacity, channels;
    std::vector<size_t> pushes, pops;
};

TEST(FrameRing, EveryFrameComesOutOnceInOrderAcrossTheEnd) {
    const Case cases[] = {
        {8, 2, {3, 3, 3, 3, 3}, {2, 5, 1, 4, 8}},         // wraps mid-push and mid-pop
        {8, 6, {8, 1, 7, 8}, {8, 8, 8, 8}},               // whole rings, six channels
        {5, 1, {4, 4, 4, 4}, {3, 3, 3, 3}},               // a full ring refuses the rest
        {65536, 6, {4096, 300, 8192}, {256, 70000, 256}}, // the device's sizes
        {4, 2, {0, 4, 0}, {0, 2, 9}},                     // nothing asked for
    };
    for (const Case& c : cases) {
        FrameRing<float> ring(c.capacity, c.channels);
        std::deque<float> expected;
        float next = 0;
        for (size_t step = 0; step < c.pushes.size(); ++step) {
            std::vector<float> in(c.channels * c.pushes[step]);
            for (float& sample : in)
                sample = next++;
            size_t room = c.capacity - ring.Fill();
            size_t pushed = ring.Push(in.data(), c.pushes[step]);
            ASSERT_EQ(pushed, std::min(room, c.pushes[step])) << c.capacity << " step " << step;
            expected.insert(expected.end(), in.begin(), in.begin() + c.channels * pushed);
            next -= static_cast<float>(in.size() - c.channels * pushed); // refused: not sent
            std::vector<float> out(c.channels * c.pops[step], -1.0f);
            size_t popped = ring.Pop(out.data(), c.pops[step]);
            ASSERT_EQ(popped, std::min(c.pops[step], expected.size() / c.channels));
            for (size_t i = 0; i < c.channels * popped; ++i) {
                ASSERT_EQ(out[i], expected.front())
                    << c.capacity << " step " << step << " at " << i;
                expected.pop_front();
            }
            for (size_t i = c.channels * popped; i < out.size(); ++i)
                ASSERT_EQ(out[i], -1.0f) << "written past what came out";
            ASSERT_EQ(ring.Fill() * c.channels, expected.size());
        }
    }
}

TEST(FrameRing, DropToKeepsTheNewestFrames) {
    FrameRing<int16_t> ring(6);
    const int16_t in[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    ring.Push(in, 5);
    ring.DropTo(2);
    int16_t out[4] = {};
    ASSERT_EQ(ring.Pop(out, 2), 2u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[2], 5);
    EXPECT_EQ(ring.Fill(), 0u);
}

} // namespace
