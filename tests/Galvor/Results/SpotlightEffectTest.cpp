// The trophy room's spotlight: its states from wandering to resting, the
// seek share the room waits on, seeking again from rest, the fade-out, and
// the darkness with its hole drawn on Mesa.

#include "Galvor/Results/SpotlightEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"

using namespace Tando;
using TandoTest::PixelImage;

namespace {

class SpotlightEffectTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({IMAGE_TR_QUORLS_SPOTLIGHT_ID}); }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        srandom(7);
    }

    // Updates until the state is reached; the number of updates, or -1.
    static int RunUntil(SpotlightEffect& light, SpotlightEffect::EState state, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i) {
            light.Update();
            if (light.mState == state)
                return i;
        }
        return -1;
    }

    int Brightness(const PixelImage& image, int x, int y) { return image.At(x, y).r; }

    // Draws the light over a white screen.
    PixelImage DrawOverWhite(SpotlightEffect& light)
    {
        mG.SetColor(Color::White);
        mG.FillRect(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        light.Draw(&mG, false);
        return Capture();
    }
};

TEST_F(SpotlightEffectTest, WandersSlowsGlidesAndRestsOnItsTarget)
{
    SpotlightEffect light;
    EXPECT_EQ(light.mState, SpotlightEffect::STATE_OFF);
    EXPECT_FLOAT_EQ(light.mX, Tando::Layout().SCREEN_WIDTH / 2);
    EXPECT_FLOAT_EQ(light.mY, Tando::Layout().SCREEN_HEIGHT / 2);

    // A target far from everywhere the light wanders.
    light.Start(-2000.0f, -2000.0f, 1.0f);
    EXPECT_EQ(light.mState, SpotlightEffect::STATE_WANDER);
    EXPECT_GE(light.mMinWander, 170);
    EXPECT_LT(light.mMinWander, 195);
    const int minWander = light.mMinWander;
    EXPECT_EQ(RunUntil(light, SpotlightEffect::STATE_SLOW), minWander + 1);
    EXPECT_DOUBLE_EQ(light.GetSpotlightSeekPct(), 0.0);
    EXPECT_EQ(RunUntil(light, SpotlightEffect::STATE_SEEK), 31);
    const float startX = light.mSeekStartX;
    const float startY = light.mSeekStartY;

    // The seek share grows a hundredth a tick until the light rests.
    EXPECT_NEAR(light.GetSpotlightSeekPct(), 0.01, 1e-9);
    light.Update();
    EXPECT_NEAR(light.GetSpotlightSeekPct(), 0.02, 1e-9);
    // From farther than a second's glide it still ends on the target.
    EXPECT_EQ(RunUntil(light, SpotlightEffect::STATE_REST), 99);
    EXPECT_TRUE(light.IsPaused());
    EXPECT_DOUBLE_EQ(light.GetSpotlightSeekPct(), 0.0);
    EXPECT_NEAR(light.mX, -2000.0f, 0.5f);
    EXPECT_NEAR(light.mY, -2000.0f, 0.5f);
    EXPECT_NE(startX, light.mX);
    EXPECT_NE(startY, light.mY);
}

TEST_F(SpotlightEffectTest, ATargetCloseToTheWanderingLightKeepsItWandering)
{
    SpotlightEffect light;
    light.Start(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 600; ++i) {
        // The target follows the light, always within reach.
        light.mTargetX = light.mX + 150.0f;
        light.mTargetY = light.mY;
        light.Update();
        ASSERT_EQ(light.mState, SpotlightEffect::STATE_WANDER) << i;
        ASSERT_DOUBLE_EQ(light.GetSpotlightSeekPct(), 0.0);
    }
}

TEST_F(SpotlightEffectTest, SeekFromRestGlidesFromWhereItIsAndStartJumpsBackToTheCentre)
{
    SpotlightEffect light;
    light.Start(900.0f, 100.0f, 1.0f);
    ASSERT_GT(RunUntil(light, SpotlightEffect::STATE_REST), 0);
    const int total = light.mTotalTicks;

    light.Seek(100.0f, 600.0f, 1.0f);
    EXPECT_EQ(light.mState, SpotlightEffect::STATE_SEEK);
    EXPECT_FLOAT_EQ(light.mSeekStartX, 900.0f);
    EXPECT_FLOAT_EQ(light.mSeekStartY, 100.0f);
    EXPECT_EQ(light.mTotalTicks, total); // the darkness does not fade in again
    for (int i = 0; i < 20; ++i)
        light.Update();
    EXPECT_LT(light.mX, 900.0f); // on its way: it glides, it does not jump
    EXPECT_GT(light.mX, 100.0f);
    EXPECT_EQ(RunUntil(light, SpotlightEffect::STATE_REST), 81);
    EXPECT_NEAR(light.mX, 100.0f, 0.5f);
    EXPECT_NEAR(light.mY, 600.0f, 0.5f);

    light.Start(900.0f, 100.0f, 1.0f);
    EXPECT_EQ(light.mState, SpotlightEffect::STATE_WANDER);
    EXPECT_EQ(light.mTotalTicks, 0);
    EXPECT_FLOAT_EQ(light.mX, Tando::Layout().SCREEN_WIDTH / 2);
}

TEST_F(SpotlightEffectTest, SeekingOntoItsOwnPlaceRestsThere)
{
    SpotlightEffect light;
    light.Seek(light.mX, light.mY, 1.0f);
    light.Update();
    EXPECT_FLOAT_EQ(light.mX, Tando::Layout().SCREEN_WIDTH / 2);
    EXPECT_EQ(RunUntil(light, SpotlightEffect::STATE_REST), 100);
}

TEST_F(SpotlightEffectTest, DarkensAllButTheHoleAndFadesOutAfterFinish)
{
    SpotlightEffect light;
    Wipe();
    PixelImage off = DrawOverWhite(light);
    EXPECT_EQ(Brightness(off, 10, 10), 255);

    light.Start(300.0f, 300.0f, 1.0f);
    ASSERT_GT(RunUntil(light, SpotlightEffect::STATE_REST), 0);
    PixelImage rest = DrawOverWhite(light);
    EXPECT_GT(Brightness(rest, 300, 300), 240);                                    // the hole
    EXPECT_LT(Brightness(rest, 900, 700), 60);                                     // the darkness
    EXPECT_LT(Brightness(rest, 300, 300 + 160 + 5), 60);                           // just past the hole's edge
    EXPECT_GT(Brightness(rest, 300, 300 + 100), Brightness(rest, 300, 300 + 150)); // a soft edge

    light.Finish();
    for (int i = 0; i < 50; ++i)
        light.Update();
    PixelImage fading = DrawOverWhite(light);
    EXPECT_GT(Brightness(fading, 900, 700), Brightness(rest, 900, 700));
    EXPECT_LT(Brightness(fading, 900, 700), 255);
    for (int i = 0; i < 60; ++i)
        light.Update();
    PixelImage gone = DrawOverWhite(light);
    EXPECT_EQ(Brightness(gone, 900, 700), 255);
}

} // namespace
