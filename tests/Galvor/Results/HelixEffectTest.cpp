// The helix round the adventure trophy: particles spawn only while it is
// active, live their life and go; the two passes draw behind and in front.

#include "Galvor/Results/HelixEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

// Each test drives a HelixEffect directly through Update and Draw, then reads its particle list or
// the captured screen.
class HelixEffectTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({IMAGE_TR_QUORLS_PARTICLE_WHITE_MED_ROUND_ID}); }
    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // Reseeded before each test, so random() repeats the same sequence whatever ran earlier.
        srandom(11);
    }

    // Blue is left out of the sum; the tests only ask whether it is zero.
    static long Lit(const PixelImage& image)
    {
        long sum = 0;
        for (const TandoTest::Pixel& p : image.pixels)
            sum += p.r + p.g;
        return sum;
    }
};

TEST_F(HelixEffectTest, SpawnsWhileActiveEveryFiveToFourteenTicks)
{
    HelixEffect helix;
    helix.Update(true); // the timer starts run out: the first comes at once
    ASSERT_EQ(helix.mParticles.size(), 1u);
    const HelixEffect::ParticleInfo& first = helix.mParticles.front();
    EXPECT_EQ(first.mAge, 1);
    EXPECT_GE(first.mLife, 100);
    EXPECT_LT(first.mLife, 150);
    EXPECT_GE(first.mPhase, 0);
    EXPECT_LT(first.mPhase, 100);
    EXPECT_EQ(first.mPeriod, 100);
    for (int i = 1; i < 100; ++i)
        helix.Update(true);
    // Gaps of 14 spawn at ticks 1, 15, ... 99, which is 8 against a floor of 7; gaps of 5 give 20
    // against a ceiling of 21.
    EXPECT_GE(helix.mParticles.size(), 100u / 14);
    EXPECT_LE(helix.mParticles.size(), 100u / 5 + 1);
    EXPECT_EQ(helix.mTickCount, 100);
}

TEST_F(HelixEffectTest, InactiveItSpawnsNothingAndTheLivingFinishTheirLife)
{
    HelixEffect helix;
    for (int i = 0; i < 60; ++i)
        helix.Update(true);
    size_t count = helix.mParticles.size();
    ASSERT_GT(count, 0u);
    // Lives stay below 150 ticks, so this outlasts even a particle spawned on the last active
    // tick.
    for (int i = 0; i < 150; ++i) {
        helix.Update(false);
        ASSERT_LE(helix.mParticles.size(), count);
        count = helix.mParticles.size();
    }
    EXPECT_TRUE(helix.mParticles.empty());

    // A fresh helix has its timer already run out, yet must not spawn while inactive.
    HelixEffect idle;
    for (int i = 0; i < 100; ++i)
        idle.Update(false);
    EXPECT_TRUE(idle.mParticles.empty());
}

TEST_F(HelixEffectTest, ThePassesDrawTheTrailsBehindAndInFront)
{
    HelixEffect helix;
    for (int i = 0; i < 80; ++i)
        helix.Update(true);
    Wipe();
    helix.Draw(&mG, false);
    const long back = Lit(Capture());
    Wipe();
    helix.Draw(&mG, true);
    const long front = Lit(Capture());
    EXPECT_GT(back, 0);
    EXPECT_GT(front, 0);
    Wipe();
    // With no particles the sum must be zero, which also shows that Wipe leaves no red or green to
    // satisfy the checks above.
    HelixEffect().Draw(&mG, true);
    EXPECT_EQ(Lit(Capture()), 0);
}

} // namespace
