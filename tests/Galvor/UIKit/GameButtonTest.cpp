// The two-frame image button: the faces cut from its image, the pulse of the
// lit face and its reset by a press, and on Mesa the faces it draws pressed
// and not, with the drawing state handed back.

#include "Galvor/UIKit/GameButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "support/RendererTestFixture.h"

using namespace Tando;
using TandoTest::Pixel;

namespace {

struct NoListener final : ButtonListener {};

// An image of the size that holds no pixels.
class SizedImage : public Image {
public:
    SizedImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }
};

TEST(GameButton, FacesAreTheImagesHalves)
{
    struct Case {
        int w, h;
        bool stacked;
        TRect<int> plain, lit;
    };
    const Case cases[] = {
        {200, 100, false, {0, 0, 100, 100}, {100, 0, 100, 100}},
        {200, 100, true, {0, 0, 200, 50}, {0, 50, 200, 50}},
        {200, 101, true, {0, 0, 200, 50}, {0, 50, 200, 50}}, // the odd row is lost
        {201, 100, false, {0, 0, 100, 100}, {100, 0, 100, 100}},
    };
    NoListener listener;
    for (const Case& c : cases) {
        SizedImage image(c.w, c.h);
        GameButton button(&image, 3, &listener, c.stacked);
        EXPECT_EQ(button.mPlainRect, c.plain) << c.w << "x" << c.h;
        EXPECT_EQ(button.mLitRect, c.lit) << c.w << "x" << c.h;
        EXPECT_EQ(button.mId, 3);
        EXPECT_TRUE(button.mShowFinger);
    }
}

TEST(GameButton, TheGlowRisesAndFallsOverTwoSecondsAndAPressResetsIt)
{
    NoListener listener;
    SizedImage image(100, 100);
    GameButton button(&image, 0, &listener, true);
    float peak = 0;
    int risingUpdates = 0;
    for (int i = 0; i < 100; ++i) {
        button.Update();
        ++risingUpdates;
        peak = std::max(peak, button.mGlow);
        if (!button.mRising)
            break;
    }
    EXPECT_NEAR(risingUpdates, 100, 1);
    EXPECT_FLOAT_EQ(button.mGlow, 0.9f);
    EXPECT_EQ(static_cast<int>(button.mGlow * 255), 229);
    int fallingUpdates = 0;
    for (int i = 0; i < 400 && !button.mRising; ++i) {
        button.Update();
        ++fallingUpdates;
        peak = std::max(peak, button.mGlow);
    }
    EXPECT_NEAR(fallingUpdates, 100, 1);
    EXPECT_EQ(button.mGlow, 0.0f);
    EXPECT_LE(peak, 0.9f);
    EXPECT_EQ(button.mUpdateCnt, risingUpdates + fallingUpdates);

    // Half way up, a press puts it out; after the release it rises from dark.
    for (int i = 0; i < 50; ++i)
        button.Update();
    ASSERT_GT(button.mGlow, 0.4f);
    button.mIsDown = true;
    button.mIsOver = true;
    button.Update();
    EXPECT_EQ(button.mGlow, 0.0f);
    EXPECT_TRUE(button.mRising);
    button.Update();
    EXPECT_EQ(button.mGlow, 0.0f);
    button.mIsDown = false;
    button.Update();
    EXPECT_NEAR(button.mGlow, 0.009f, 1e-6);
    // Held but the finger slid off: not pressed, the pulse goes on.
    button.mIsDown = true;
    button.mIsOver = false;
    button.Update();
    EXPECT_NEAR(button.mGlow, 0.018f, 1e-6);
}

class GameButtonDrawing : public TandoTest::RendererTest {
protected:
    Graphics mG;
};

TEST_F(GameButtonDrawing, PlainFaceUnderTheGlowOrTheLitFaceAlone)
{
    // 40 x 20, stacked: a red plain face over a green lit face.
    std::vector<uint32_t> pixels(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[static_cast<size_t>(y * 40 + x)] = y < 20 ? 0xFF0000FFu : 0xFF00FF00u; // ABGR in memory
    MemoryImage image(PIXEL_FORMAT_RGBA8888, 40, 40, pixels.data());
    NoListener listener;
    GameButton button(&image, 0, &listener, true);
    button.Resize(0, 0, 40, 20);

    struct Case {
        float glow;
        bool pressed;
        int minRed, maxRed, minGreen, maxGreen;
    };
    const Case cases[] = {
        {0.0f, false, 250, 255, 0, 5},
        {0.9f, false, 20, 30, 225, 235}, // the plain face shows through a little
        {0.45f, false, 130, 145, 110, 125},
        {0.45f, true, 0, 5, 250, 255},
    };
    for (const Case& c : cases) {
        mG.Clear();
        button.mGlow = c.glow;
        button.mIsDown = c.pressed;
        button.mIsOver = c.pressed;
        Graphics g(mG);
        g.Translate(100, 100);
        g.SetColor(Color(1, 2, 3, 4));
        button.Draw(&g);
        EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
        EXPECT_FALSE(g.GetColorizeImages());
        const Pixel p = At(110, 110);
        EXPECT_GE(p.r, c.minRed) << c.glow << c.pressed;
        EXPECT_LE(p.r, c.maxRed) << c.glow << c.pressed;
        EXPECT_GE(p.g, c.minGreen) << c.glow << c.pressed;
        EXPECT_LE(p.g, c.maxGreen) << c.glow << c.pressed;
        EXPECT_EQ(At(110, 125), (Pixel{0, 0, 0, 0})); // one face only
    }
}

} // namespace
