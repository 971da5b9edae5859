// The music's ring: what goes in comes out in order across the wrap, never
// more than it holds, with the gain gliding as asked.

#include "TandoAppFramework/Audio/AudioRingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using Tando::AudioRingBuffer;

TEST(AudioRingBuffer, FramesComeOutInOrderAcrossTheWrap)
{
    AudioRingBuffer ring(100);
    // A request for 100 frames yields 128, so after a write of 90 there is room for 128 - 90 = 38.
    EXPECT_EQ(ring.Capacity(), 128u);
    std::vector<float> in(2 * 90);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(i);
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(ring.Write(in.data(), 90), 90u);
        EXPECT_EQ(ring.Write(in.data(), 90), 38u) << "only what fits";
        EXPECT_EQ(ring.Free(), 0u);
        std::vector<float> out(2 * 200, 0.0f);
        EXPECT_EQ(ring.ReadAdd(out.data(), 200, 1.0f, 1.0f, 0), 128u);
        for (int f = 0; f < 128; ++f) {
            // Samples are interleaved in pairs, so frame f sits at index 2 * f. From frame 90 on
            // the second write begins again at the start of the input: frame 100 expects 2 * 10 =
            // 20.
            float expected = f < 90 ? static_cast<float>(2 * f) : static_cast<float>(2 * (f - 90));
            ASSERT_EQ(out[static_cast<size_t>(2 * f)], expected) << round << " " << f;
        }
        EXPECT_EQ(out[2 * 128], 0.0f) << "nothing past what was there";
    }
}

TEST(AudioRingBuffer, ReadAddsWithAGlidingGain)
{
    AudioRingBuffer ring(16);
    std::vector<float> ones(2 * 8, 1.0f);
    ring.Write(ones.data(), 8);
    // Starting from 0.5 shows that the read adds instead of overwriting. The gain climbs to 1 over
    // 4 frames and is 0.25 on the first, so frame 0 gives 0.5 + 0.25 = 0.75.
    std::vector<float> out(2 * 8, 0.5f);
    ring.ReadAdd(out.data(), 8, 0.0f, 1.0f, 4);
    const float expected[] = {0.75f, 1.0f, 1.25f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
    for (int f = 0; f < 8; ++f)
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * f + 1)], expected[f]) << f;
    ring.Write(ones.data(), 4);
    ring.Clear();
    EXPECT_EQ(ring.Available(), 0u);
}
