// The dream drawing on Mesa: unshifted at amplitude 0 but for the rows
// below the last whole strip, strips shifted along the sine of the curves,
// one batch, and the strip limit.

#include "Galvor/Effects/MiscEffectUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Galvor/Effects/CurvedVal.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "support/ImageDrawTestSupport.h"

using namespace Tando;

namespace {

class MiscEffectUtilTest : public TandoTest::ImageDrawTest {};

TEST_F(MiscEffectUtilTest, ZeroAmplitudeDrawsTheWholeStripsInPlace)
{
    std::unique_ptr<Image> image = TandoTest::MakePatternImage(40, 9); // four strips of 2, one row left over
    CurvedVal amplitude, phase;
    amplitude.SetConstant(0.0);
    phase.SetConstant(0.3);
    Graphics g(nullptr);
    g.SetColor(Color(0xFFFFFF));
    MiscEffectUtil::DrawDreamImage(&g, image.get(), 10.0, 50.0, 0.0, 100, 60, amplitude, phase, 2, 6.0f);
    EXPECT_EQ(TandoTest::ReadBatch().size(), 8u * 3u);
    const TandoTest::PixelImage screen = ReadScreen();
    for (int y = 0; y < 8; ++y)
        for (int x : {0, 17, 39}) {
            const TandoTest::Pixel expected = TandoTest::PatternPixel(x, y);
            const TandoTest::Pixel got = screen.At(100 + x, 60 + y);
            EXPECT_NEAR(got.r, expected.r, 3) << x << "," << y;
            EXPECT_NEAR(got.g, expected.g, 3) << x << "," << y;
        }
    EXPECT_EQ(screen.At(110, 68).b, 0); // the ninth row is not drawn
    EXPECT_EQ(screen.At(99, 62).b, 0);
    EXPECT_EQ(screen.At(140, 62).b, 0);
}

TEST_F(MiscEffectUtilTest, StripsSwayAlongTheSineOfTheCurves)
{
    std::unique_ptr<Image> image = TandoTest::MakePatternImage(32, 32);
    CurvedVal amplitude, phase;
    amplitude.SetConstant(0.5);
    phase.SetConstant(0.1);
    Graphics g(nullptr);
    MiscEffectUtil::DrawDreamImage(&g, image.get(), 10.0, 20.0, 0.0, 50, 40, amplitude, phase, 4, 2.5f);
    const std::vector<TandoTest::BatchVertexF> batch = TandoTest::ReadBatch();
    ASSERT_EQ(batch.size(), 16u * 3u);
    const double amp = 0.5 * 20.0;
    const float wavesPi = 2.5f * 3.1415927410125732f;
    for (int i = 0; i < 8; ++i) {
        const int offset = static_cast<int>(std::sin(2.0 * wavesPi * i / 8 + 0.1 * 10.0) * amp);
        // The strip's top-left corner: the image's width plus the amplitude on each side.
        EXPECT_NEAR(batch[static_cast<size_t>(6 * i)].x, 50 + offset - amp, 0.01) << i;
        EXPECT_NEAR(batch[static_cast<size_t>(6 * i + 1)].x, 50 + offset + 32 + amp, 0.01) << i;
        EXPECT_NEAR(batch[static_cast<size_t>(6 * i)].y, 40 + 4 * i, 0.01) << i;
    }
}

TEST_F(MiscEffectUtilTest, TallImagesStopAtTheStripLimit)
{
    Image tall(PIXEL_FORMAT_RGBA8888, 4, 2 * MiscEffectUtil::MAX_DREAM_STRIPS + 40, nullptr);
    CurvedVal amplitude, phase;
    amplitude.SetConstant(0.0);
    phase.SetConstant(0.0);
    Graphics g(nullptr);
    const int callsBefore = gBatchDrawCalls;
    MiscEffectUtil::DrawDreamImage(&g, &tall, 1.0, 1.0, 0.0, 0, 0, amplitude, phase, 2, 6.0f);
    EXPECT_EQ(TandoTest::ReadBatch().size(), 2u * MiscEffectUtil::MAX_DREAM_STRIPS * 3u);
    EXPECT_EQ(gBatchDrawCalls, callsBefore);
    // Strips of no height are refused.
    MiscEffectUtil::DrawDreamImage(&g, &tall, 1.0, 1.0, 0.0, 0, 0, amplitude, phase, 0, 6.0f);
    EXPECT_EQ(TandoTest::ReadBatch().size(), 2u * MiscEffectUtil::MAX_DREAM_STRIPS * 3u);
}

} // namespace
