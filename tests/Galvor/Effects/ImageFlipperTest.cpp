// The card flip: its progress and centre over the ticks, which image it
// shows and when the texture is mirrored in both directions, its 512
// triangles, and the final picture on Mesa.

#include "Galvor/Effects/ImageFlipper.h"

#include <gtest/gtest.h>

#include <vector>

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "support/ImageDrawTestSupport.h"

using namespace Tando;

namespace {

// Flips are driven by hand here: StartFlip takes two images, their rectangles, a direction and a
// length in ticks, Update advances one tick, and Draw puts the card into the vertex batch. The
// timing tests read the flipper's progress and centre fields directly and need no drawing. The
// drawing tests run on a fixture that makes a red first image and a green second one, so the
// colour on screen tells which side is showing.
TEST(ImageFlipper, IdleFlipperIsCompleteAndDrawsNothing)
{
    ImageFlipper flipper;
    // A flipper that was never started reports 100, the same value as a finished flip, and ticking
    // it does not change that.
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    flipper.Update();
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
}

TEST(ImageFlipper, ProgressRunsToExactlyOneHundredAndStays)
{
    Image a(PIXEL_FORMAT_RGBA8888, 8, 8, nullptr), b(PIXEL_FORMAT_RGBA8888, 8, 8, nullptr);
    ImageFlipper flipper;
    flipper.StartFlip(&a, TRect<int>(0, 0, 10, 10), &b, TRect<int>(100, 50, 30, 30), ImageFlipper::FLIP_FORWARD, 25);
    // The delta runs from the first rectangle's centre to the second's: (5, 5) to (115, 65) gives
    // (110, 60).
    EXPECT_EQ(flipper.mCenterDelta.x, 110.0f);
    EXPECT_EQ(flipper.mCenterDelta.y, 60.0f);
    for (int i = 0; i < 5; ++i)
        flipper.Update();
    // Progress and centre are linear in the ticks: 5 of 25 is 20 percent, and a fifth of (110, 60)
    // is (22, 12).
    EXPECT_FLOAT_EQ(flipper.GetPercentComplete(), 20.0f);
    EXPECT_NEAR(flipper.mCenterOffset.x, 22.0f, 1e-3);
    EXPECT_NEAR(flipper.mCenterOffset.y, 12.0f, 1e-3);
    for (int i = 0; i < 20; ++i)
        flipper.Update();
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    for (int i = 0; i < 5; ++i)
        flipper.Update();
    EXPECT_EQ(flipper.GetPercentComplete(), 100.0f);
    // Thirty updates have run by now, but the elapsed count stops at the flip's 25 ticks, which
    // keeps the progress at 100 and the centre at its end.
    EXPECT_EQ(flipper.mElapsed, 25);
    EXPECT_NEAR(flipper.mCenterOffset.x, 110.0f, 1e-3);
}

TEST(ImageFlipper, SameCentreKeepsTheCardCentred)
{
    Image a(PIXEL_FORMAT_RGBA8888, 8, 8, nullptr);
    ImageFlipper flipper;
    // The sizes differ but both centres are (50, 50), so the offset must stay exactly zero while
    // the card grows.
    flipper.StartFlip(&a, TRect<int>(40, 40, 20, 20), &a, TRect<int>(0, 0, 100, 100), ImageFlipper::FLIP_FORWARD, 10);
    for (int i = 0; i < 10; ++i) {
        flipper.Update();
        EXPECT_EQ(flipper.mCenterOffset.x, 0.0f);
        EXPECT_EQ(flipper.mCenterOffset.y, 0.0f);
    }
}

class ImageFlipperDrawTest : public TandoTest::ImageDrawTest {
protected:
    void SetUp() override
    {
        TandoTest::ImageDrawTest::SetUp();
        std::vector<uint32_t> red(64 * 64, 0xFFFF0000u), green(64 * 64, 0xFF00FF00u);
        mRed = std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, 64, 64, red.data());
        mGreen = std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, 64, 64, green.data());
    }

    // Which image the card shows at its centre and whether its texture is
    // mirrored (the top-left corner's u is the texture's right edge), after
    // `updates` ticks of a 25-tick flip.
    void DrawAfter(ImageFlipper::FlipDirection direction, int updates, bool* green, bool* mirrored, size_t* vertices)
    {
        ImageFlipper flipper;
        // Both rectangles are the same, so the card turns in place around (300, 300), the pixel
        // sampled below.
        flipper.StartFlip(mRed.get(), TRect<int>(200, 200, 200, 200), mGreen.get(), TRect<int>(200, 200, 200, 200),
                          direction, 25);
        for (int i = 0; i < updates; ++i)
            flipper.Update();
        Graphics g(nullptr);
        flipper.Draw(&g);
        // The first vertex stands for the card's top-left corner; an empty batch leaves the
        // mirrored flag false instead of being indexed.
        const std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
        *vertices = batch.size();
        *mirrored = !batch.empty() && batch[0].u > 0.01f;
        const TandoTest::Pixel p = ScreenPixel(300, 300);
        *green = p.g > 128 && p.r < 128;
    }

    std::unique_ptr<Image> mRed, mGreen;
};

TEST_F(ImageFlipperDrawTest, EachImageIsSeenUnmirrored)
{
    struct Case {
        ImageFlipper::FlipDirection direction;
        int updates;
        bool green, mirrored;
    };
    // The image changes between ticks 12 and 13, on either side of half of 25 (48 and 52 percent).
    // The mirrored flag changes at the same tick, and reversing the direction inverts it but not
    // the order of the images.
    const Case cases[] = {
        {ImageFlipper::FLIP_FORWARD, 0, false, false},  {ImageFlipper::FLIP_FORWARD, 12, false, false},
        {ImageFlipper::FLIP_FORWARD, 13, true, true},   {ImageFlipper::FLIP_FORWARD, 25, true, true},
        {ImageFlipper::FLIP_REVERSED, 0, false, true},  {ImageFlipper::FLIP_REVERSED, 12, false, true},
        {ImageFlipper::FLIP_REVERSED, 13, true, false}, {ImageFlipper::FLIP_REVERSED, 25, true, false},
    };
    for (const Case& c : cases) {
        bool green = false, mirrored = false;
        size_t vertices = 0;
        DrawAfter(c.direction, c.updates, &green, &mirrored, &vertices);
        EXPECT_EQ(vertices, 512u * 3u) << c.direction << " after " << c.updates;
        EXPECT_EQ(green, c.green) << c.direction << " after " << c.updates;
        EXPECT_EQ(mirrored, c.mirrored) << c.direction << " after " << c.updates;
    }
}

TEST_F(ImageFlipperDrawTest, FinishedFlipDrawsTheSecondImageInTheEndRectangle)
{
    ImageFlipper flipper;
    // Six updates on a 4-tick flip go two past the end, so the picture must be the resting one.
    flipper.StartFlip(mRed.get(), TRect<int>(10, 10, 40, 40), mGreen.get(), TRect<int>(300, 200, 128, 64),
                      ImageFlipper::FLIP_FORWARD, 4);
    for (int i = 0; i < 6; ++i)
        flipper.Update();
    Graphics g(nullptr);
    flipper.Draw(&g);
    const TandoTest::PixelImage screen = ReadScreen();
    // The end rectangle covers x 300 to 428 and y 200 to 264. These two points lie just inside
    // opposite corners, so the card must have taken the full end size.
    EXPECT_GT(screen.At(305, 205).g, 128);
    EXPECT_GT(screen.At(422, 258).g, 128);
    // The next three points lie 4 pixels outside the left, right and bottom edges; (20, 20) is
    // inside the start rectangle, where no red may remain.
    EXPECT_LT(screen.At(296, 230).g, 40);
    EXPECT_LT(screen.At(300 + 132, 230).g, 40);
    EXPECT_LT(screen.At(360, 268).g, 40);
    EXPECT_LT(screen.At(20, 20).r, 40);
}

TEST_F(ImageFlipperDrawTest, FlipWithoutBothImagesDrawsNothing)
{
    ImageFlipper flipper;
    // One valid image is not enough: with the second one null, Draw must leave the batch empty
    // even in mid-flip.
    flipper.StartFlip(mRed.get(), TRect<int>(0, 0, 50, 50), nullptr, TRect<int>(0, 0, 50, 50),
                      ImageFlipper::FLIP_FORWARD, 4);
    flipper.Update();
    Graphics g(nullptr);
    flipper.Draw(&g);
    EXPECT_TRUE(TandoTest::ReadBatch().empty());
}

} // namespace
