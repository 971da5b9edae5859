// Synthesised effects: every recipe sounds, lasts as long as asked, starts
// and ends without a click, follows its pitch, and repeats exactly per seed.

#include "tools/bundle/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using ZindleBundle::SoundSpec;
using ZindleBundle::SoundStyle;
using ZindleBundle::SynthesizeSound;

namespace {

const int SYNTH_RATE = 22050;

// The default seed keeps the other tests repeatable; only the seed test passes its own.
SoundSpec Design(SoundStyle style, double pitch, double seconds, uint32_t seed = 5)
{
    SoundSpec design;
    design.mPath = "sounds/TEST.caf";
    design.mStyle = style;
    design.mPitch = pitch;
    design.mDuration = seconds;
    design.mSeed = seed;
    return design;
}

// Upward zero crossings a second over the first part of the sound.
double Frequency(const std::vector<float>& samples, double seconds)
{
    // The count is divided by the seconds asked for, so the sound must last at least that long or
    // the result comes out too low.
    size_t end = std::min(samples.size(), static_cast<size_t>(seconds * SYNTH_RATE));
    int crossings = 0;
    // A crossing needs a negative sample followed by one at or above zero, so a wave passing
    // exactly through 0 is counted once.
    for (size_t i = 1; i < end; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            ++crossings;
    return crossings / seconds;
}

} // namespace

TEST(SoundSynth, EveryStyleSoundsForItsLengthWithoutClicks)
{
    // The list is kept by hand: a new style is tested only once it is added here.
    const SoundStyle styles[] = {
        SoundStyle::TONE,    SoundStyle::CHIME,     SoundStyle::CLICK,     SoundStyle::KNOCK,      SoundStyle::CANNON,
        SoundStyle::COCK,    SoundStyle::APPLAUSE,  SoundStyle::GONG,      SoundStyle::DRUM_ROLL,  SoundStyle::CYMBAL,
        SoundStyle::POP,     SoundStyle::FIREWORKS, SoundStyle::EXPLOSION, SoundStyle::SIGH,       SoundStyle::CHOIR,
        SoundStyle::WHISTLE, SoundStyle::WHOOSH,    SoundStyle::SWEEP_UP,  SoundStyle::SWEEP_DOWN, SoundStyle::ZAP,
        SoundStyle::BUBBLES, SoundStyle::COIN,      SoundStyle::BUZZ,      SoundStyle::FANFARE,    SoundStyle::SAD,
        SoundStyle::STAMP,
    };
    for (SoundStyle style : styles) {
        std::vector<float> samples = SynthesizeSound(Design(style, 440.0, 1.5), SYNTH_RATE);
        // 1.5 seconds at 22050 is 33075 samples. This has to be an ASSERT, because front() and
        // back() below need a vector that is not empty.
        ASSERT_EQ(samples.size(), static_cast<size_t>(1.5 * SYNTH_RATE)) << static_cast<int>(style);
        float loudest = 0.0f;
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s)) << static_cast<int>(style);
            loudest = std::max(loudest, std::fabs(s));
        }
        EXPECT_GT(loudest, 0.02f) << static_cast<int>(style);
        // The ceiling lies well above 1, so a recipe may overshoot the -1..1 range that WriteCaf
        // clamps to.
        EXPECT_LT(loudest, 4.0f) << static_cast<int>(style);
        // Exactly zero at both ends, as a jump from or to silence is heard as a click.
        EXPECT_EQ(samples.front(), 0.0f) << static_cast<int>(style);
        EXPECT_EQ(samples.back(), 0.0f) << static_cast<int>(style);
    }
}

TEST(SoundSynth, PegHitsSoundAtTheirPitch)
{
    for (double pitch : {440.0, 880.0, 1320.0}) {
        std::vector<float> samples = SynthesizeSound(Design(SoundStyle::TONE, pitch, 0.4), SYNTH_RATE);
        // Over 0.1 seconds one crossing is worth 10 Hz, so the tolerance must be wider than that:
        // 8% of 440 is about 35 Hz.
        EXPECT_NEAR(Frequency(samples, 0.1), pitch, pitch * 0.08) << pitch;
    }
}

TEST(SoundSynth, SameSeedSameSamplesOtherSeedOther)
{
    std::vector<float> a = SynthesizeSound(Design(SoundStyle::APPLAUSE, 0, 1.0, 7), SYNTH_RATE);
    std::vector<float> b = SynthesizeSound(Design(SoundStyle::APPLAUSE, 0, 1.0, 7), SYNTH_RATE);
    std::vector<float> c = SynthesizeSound(Design(SoundStyle::APPLAUSE, 0, 1.0, 8), SYNTH_RATE);
    // The vectors are compared sample by sample with no tolerance, so any randomness in a recipe
    // must come from the seed alone.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SoundSynth, TooShortALengthStillGivesASound)
{
    std::vector<float> samples = SynthesizeSound(Design(SoundStyle::CLICK, 2000.0, 0.0), SYNTH_RATE);
    // Asked for 0 seconds, the synthesizer must still return at least 0.02 seconds, which is 441
    // samples here.
    EXPECT_GE(samples.size(), static_cast<size_t>(0.02 * SYNTH_RATE));
}
