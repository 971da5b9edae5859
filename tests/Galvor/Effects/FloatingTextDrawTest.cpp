// Floating texts drawn on Mesa in the game's own fonts: the plain line path,
// and a scaled, turned text rendered once into its image and drawn through
// a transform. A picture of them is written for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "support/DisplayHeightServices.h"
#include "support/GameBundleFixture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The lit pixels (any channel above 60) inside the area.
Box LitBox(const PixelImage& image, int x0, int y0, int x1, int y1)
{
    Box box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Pixel p = image.At(x, y);
            if (std::max({p.r, p.g, p.b}) > 60) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

class FloatingTextDrawTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override
    {
        TandoTest::GameBundleTest::SetUp();
        mDisplay.emplace(600); // one unit, one pixel
    }
    void TearDown() override
    {
        mDisplay.reset();
        TandoTest::GameBundleTest::TearDown();
    }

    FloatingText* Add(const std::string& text, float x, float y)
    {
        FloatingText* t = mTexts.AddText();
        t->mFontId = 6;
        t->mColor = 0xFFFF00;
        t->mLayer = 1;
        t->mX = x;
        t->mY = y;
        t->SetText(text);
        return t;
    }

    PixelImage Draw()
    {
        return DrawScreen(Pixel{0, 0, 0, 255}, [this](Graphics& g) { mTexts.Draw(&g, 1); });
    }

    std::optional<TandoTest::DisplayHeightServices> mDisplay;
    FloatingTextMgr mTexts;
};

TEST_F(FloatingTextDrawTest, ScaledAndTurnedTextIsItsPlainPictureTransformed)
{
    ASSERT_NE(Res().FONT_OVERLOAD12OUTLINE, nullptr) << sFailure;
    FloatingText* plain = Add("ZINDLE", 250.0f, 200.0f);
    const Box flat = LitBox(Draw(), 150, 150, 350, 250);
    ASSERT_GT(flat.Width(), 20);
    // Centred on its point.
    EXPECT_NEAR((flat.left + flat.right) / 2.0, 250.0, 3.0);
    EXPECT_NEAR((flat.top + flat.bottom) / 2.0, 200.0, 4.0);
    EXPECT_EQ(plain->mTextImage, nullptr); // plain text draws line by line

    // Twice the size and a quarter turn: the picture stands upright, twice
    // as tall as the plain text was wide.
    plain->mScale = 2.0f;
    plain->mAngle = 1.5707964f;
    const PixelImage turnedImage = Draw();
    ASSERT_NE(plain->mTextImage, nullptr);
    const Box turned = LitBox(turnedImage, 100, 0, 400, 400);
    EXPECT_NEAR(turned.Height(), 2 * flat.Width(), 6);
    EXPECT_NEAR(turned.Width(), 2 * flat.Height(), 6);
    EXPECT_NEAR((turned.top + turned.bottom) / 2.0, 200.0, 4.0);
    // Across the turned text the picture's own layout shows: its lines sit
    // below the picture's middle, which turns into a sideways offset.
    EXPECT_NEAR((turned.left + turned.right) / 2.0, 250.0, flat.Height());

    // Back to scale 1 and upright, it keeps using its picture.
    MemoryImage* cached = plain->mTextImage;
    plain->mScale = 1.0f;
    plain->mAngle = 0.0f;
    const Box again = LitBox(Draw(), 150, 150, 350, 250);
    EXPECT_EQ(plain->mTextImage, cached);
    EXPECT_NEAR(again.Width(), flat.Width(), 3);

    const std::string path = (std::filesystem::current_path() / "FloatingTextDrawTest.png").string();
    EXPECT_TRUE(WritePNG(path, turnedImage)) << path;
}

// The brightest red in the area.
int MaxRed(const PixelImage& image, int x0, int y0, int x1, int y1)
{
    int red = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            red = std::max(red, static_cast<int>(image.At(x, y).r));
    return red;
}

TEST_F(FloatingTextDrawTest, FadesScaleTheTextsAlpha)
{
    ASSERT_NE(Res().FONT_OVERLOAD12OUTLINE, nullptr) << sFailure;
    FloatingText* t = Add("ZINDLE", 250.0f, 200.0f);
    t->mDuration = 100;
    t->mAge = 50;
    const int full = MaxRed(Draw(), 150, 150, 350, 250);
    ASSERT_GT(full, 150);
    struct Row {
        int fadeIn, fadeOut, age, alpha;
    } rows[] = {
        {20, 0, 10, 127}, // half way in
        {0, 30, 85, 128}, // half way out: 255 - 15 * 255 / 30
        {0, 30, 100, 0},  // out: nothing drawn
        {20, 30, 5, 63},  // the fade-in wins while it runs
    };
    for (const Row& r : rows) {
        t->mFadeInTicks = r.fadeIn;
        t->mFadeOutTicks = r.fadeOut;
        t->mAge = r.age;
        EXPECT_NEAR(MaxRed(Draw(), 150, 150, 350, 250), full * r.alpha / 255, 4) << r.age;
    }
}

TEST_F(FloatingTextDrawTest, FadesAndBlinksShowInWhatIsDrawn)
{
    ASSERT_NE(Res().FONT_OVERLOAD12OUTLINE, nullptr) << sFailure;
    FloatingText* t = Add("ZINDLE", 250.0f, 200.0f);
    t->mDuration = 100;
    t->mFadeInTicks = 20;
    // Age 0 of a fade-in: nothing.
    EXPECT_EQ(LitBox(Draw(), 150, 150, 350, 250).right, -1);
    t->mAge = 10;
    EXPECT_GT(LitBox(Draw(), 150, 150, 350, 250).right, 0);
    // A blinking text hides while its countdown / 30 is even.
    t->mAge = 50;
    t->mBlinkTicks = 100; // 100 / 30 = 3: shown
    EXPECT_GT(LitBox(Draw(), 150, 150, 350, 250).right, 0);
    t->mBlinkTicks = 75; // 2: hidden
    EXPECT_EQ(LitBox(Draw(), 150, 150, 350, 250).right, -1);
    // A delayed text draws nothing.
    t->mBlinkTicks = 0;
    t->mAge = -1;
    EXPECT_EQ(LitBox(Draw(), 150, 150, 350, 250).right, -1);
}

} // namespace
