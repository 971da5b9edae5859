// Music loops: stereo, exactly the loop's length, joined without a seam, the
// same every run; and the hymn's melody as it is known.

#include "tools/bundle/MusicComposer.h"

#include "tools/bundle/BundlePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using ZindleBundle::ComposeMusic;
using ZindleBundle::MusicSpec;

namespace {

const int RATE = 22050;

MusicSpec Short(uint32_t seed)
{
    MusicSpec design;
    design.mPath = "music/test.caf";
    design.mTempo = 120.0;
    design.mBars = 2;
    design.mSeed = seed;
    return design;
}

} // namespace

TEST(MusicComposer, LoopIsStereoOfExactLengthAndJoinsWithoutASeam)
{
    std::vector<float> samples = ComposeMusic(Short(3), RATE);
    // Two bars of four beats at 120 a minute: four seconds, two channels.
    ASSERT_EQ(samples.size(), static_cast<size_t>(4 * RATE * 2));
    float largestStep = 0.0f;
    float loudest = 0.0f;
    for (size_t i = 2; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 2]));
        loudest = std::max(loudest, std::fabs(samples[i]));
    }
    EXPECT_GT(loudest, 0.5f);
    EXPECT_LE(loudest, 1.0f);
    // Wrapping from the last frame to the first is no larger a step than the
    // loop takes inside itself.
    for (int channel = 0; channel < 2; ++channel) {
        float seam = std::fabs(samples[channel] - samples[samples.size() - 2 + channel]);
        EXPECT_LE(seam, largestStep) << channel;
    }
}

TEST(MusicComposer, SameSeedSameLoopOtherSeedOther)
{
    EXPECT_EQ(ComposeMusic(Short(9), RATE), ComposeMusic(Short(9), RATE));
    EXPECT_NE(ComposeMusic(Short(9), RATE), ComposeMusic(Short(10), RATE));
}

TEST(MusicComposer, TheHymnMelodyAsItIsKnown)
{
    MusicSpec hymn = ZindleBundle::OdeToJoy();
    EXPECT_EQ(hymn.mPath, "music/odetojoy.caf");
    ASSERT_GE(hymn.mMelody.size(), 15u);
    // E E F G G F E D C C D E E. D D
    const int opening[] = {64, 64, 65, 67, 67, 65, 64, 62, 60, 60, 62, 64, 64, 62, 62};
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(hymn.mMelody[i].mPitch, opening[i]) << i;
    EXPECT_DOUBLE_EQ(hymn.mMelody[12].mBeats, 1.5);
    double beats = 0;
    for (const auto& note : hymn.mMelody)
        beats += note.mBeats;
    EXPECT_DOUBLE_EQ(beats, 64.0);
    EXPECT_EQ(hymn.mChords.size(), 16u);
    std::vector<float> samples = ComposeMusic(hymn, RATE);
    EXPECT_EQ(samples.size(), static_cast<size_t>(std::lround(64 * 0.5 * RATE)) * 2);
}

TEST(MusicComposer, TheFourteenTracksHaveTheirFileNames)
{
    std::set<std::string> paths;
    for (const MusicSpec& design : ZindleBundle::MusicLoops())
        paths.insert(design.mPath);
    std::set<std::string> expected = {"music/opening.caf", "music/odetojoy.caf"};
    for (int i = 1; i <= 12; ++i)
        expected.insert((i < 10 ? "music/0" : "music/") + std::to_string(i) + ".caf");
    EXPECT_EQ(paths, expected);
}
