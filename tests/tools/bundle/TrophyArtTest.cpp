// The trophy rooms' pictures: every name the catalogue lists is claimed with
// its size and painted, a stage medal is symmetric for its mirrored twin,
// the spotlight is clear in the middle and solid at its corners, and the
// speech bubble's corner and edge pieces meet.

#include "tools/bundle/TrophyArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Galvor/Foundation/ResourceTables.h"
#include "support/ArtPixels.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/PictureSpec.h"

using TandoTest::Alpha;
using TandoTest::Opaque;
using ZindleBundle::Canvas;
using ZindleBundle::PaintTrophyArt;
using ZindleBundle::PictureSpec;
using ZindleBundle::PictureStyle;
using ZindleBundle::TrophyPicture;

namespace {

TEST(TrophyArt, EveryRoomPictureIsClaimedAndPaintedAtItsSize)
{
    struct Case {
        const char* name;
        int w, h;
        int minOpaquePercent;
    };
    const Case cases[] = {
        {"TROPHYROOM", 1024, 768, 95},
        {"TR_QUORLS_TROPHYROOM_SCREEN", 1024, 768, 95},
        {"TR_BADGE00", 217, 110, 15},
        {"TR_BADGE06", 244, 110, 15},
        {"TR_BADGE12_TROPHY_GRANDMASTER", 170, 290, 15},
        {"DLG_TROPHY_COVER", 464, 300, 95},
        {"DLG_TROPHY_ACED", 170, 140, 15},
        {"TR_QUORLS_ADV", 209, 233, 15},
        {"TR_QUORLS_PORTRAIT_01", 86, 142, 95},
        {"TR_QUORLS_PORTRAIT_11", 74, 148, 95},
        {"TR_QUORLS_HOLE", 220, 60, 50},
        {"TR_QUORLS_TABLE_BOTTOM", 240, 80, 80},
        {"TR_QUORLS_SPEECH_C", 48, 48, 95},
        {"TR_QUORLS_SPEECH_LP", 36, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSpec design;
        ASSERT_TRUE(TrophyPicture(c.name, design));
        EXPECT_EQ(design.mStyle, PictureStyle::ARTWORK);
        EXPECT_EQ(design.mWidth, c.w);
        EXPECT_EQ(design.mHeight, c.h);
        // The catalogue gives the same design for the image's id.
        const PictureSpec catalogued = ZindleBundle::CataloguePicture(std::string("IMAGE_") + c.name);
        EXPECT_EQ(catalogued.mStyle, PictureStyle::ARTWORK);
        EXPECT_EQ(catalogued.mWidth, c.w);
        Canvas canvas(c.w, c.h);
        ASSERT_TRUE(PaintTrophyArt(c.name, canvas.Cr(), c.w, c.h));
        EXPECT_GE(Opaque(canvas, 0, 0, c.w, c.h) * 100, c.w * c.h * c.minOpaquePercent);
    }
    PictureSpec design;
    for (const char* other : {"TR_QUORLS_PORTRAIT_12", "TR_QUORLS_SPEECH_X", "DLG_TIP", "TROPHYROOM_SCREEN"}) {
        EXPECT_FALSE(TrophyPicture(other, design)) << other;
        Canvas canvas(8, 8);
        EXPECT_FALSE(PaintTrophyArt(other, canvas.Cr(), 8, 8)) << other;
    }
}

TEST(TrophyArt, AStageMedalIsSymmetricForItsMirroredTwin)
{
    Canvas canvas(217, 110);
    PaintTrophyArt("TR_BADGE03", canvas.Cr(), 217, 110);
    int differing = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 108; ++x) {
            const int a = static_cast<int>(Alpha(canvas.PixelAt(x, y)));
            const int b = static_cast<int>(Alpha(canvas.PixelAt(216 - x, y)));
            differing += std::abs(a - b) > 64 ? 1 : 0;
        }
    EXPECT_LT(differing, 217 * 110 / 100);
}

TEST(TrophyArt, TheSpotlightIsClearInTheMiddleAndSolidAtItsCorners)
{
    Canvas canvas(320, 320);
    PaintTrophyArt("TR_QUORLS_SPOTLIGHT", canvas.Cr(), 320, 320);
    EXPECT_EQ(Alpha(canvas.PixelAt(160, 160)), 0u);
    EXPECT_EQ(Alpha(canvas.PixelAt(2, 2)), 255u);
    EXPECT_GT(Alpha(canvas.PixelAt(160, 20)), Alpha(canvas.PixelAt(160, 50)));
}

TEST(TrophyArt, TheBubblesCornerAndEdgePiecesMeet)
{
    // The outline leaves the top-left corner at its right edge on the row
    // where it enters the top edge piece at its left edge.
    Canvas corner(48, 48), edge(48, 48);
    PaintTrophyArt("TR_QUORLS_SPEECH_TL", corner.Cr(), 48, 48);
    PaintTrophyArt("TR_QUORLS_SPEECH_T", edge.Cr(), 48, 48);
    for (int y = 0; y < 48; ++y)
        EXPECT_NEAR(static_cast<int>(Alpha(corner.PixelAt(47, y))), static_cast<int>(Alpha(edge.PixelAt(0, y))), 40)
            << y;
}

} // namespace
