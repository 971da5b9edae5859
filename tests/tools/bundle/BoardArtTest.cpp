// The play field's own pictures as the board draws them: the launcher's
// three cels each a barrel down the middle (the cocked one holding the ball,
// the firing one with its flash), the guide's dash and ribbon strip white so
// the guide's colour tints them, the bucket's body with its dark mouth, and
// the fever bucket as wide as its catching area.

#include "tools/bundle/BoardArt.h"

#include <gtest/gtest.h>

#include "support/ArtPixels.h"
#include "tools/bundle/CataloguePlan.h"

using TandoTest::Alpha;
using TandoTest::Opaque;
using ZindleBundle::Canvas;
using ZindleBundle::CataloguePicture;
using ZindleBundle::PaintPicture;

namespace {

int BoardArtRed(uint32_t p)
{
    return (p >> 16) & 0xFF;
}
int BoardArtGreen(uint32_t p)
{
    return (p >> 8) & 0xFF;
}
int BoardArtBlue(uint32_t p)
{
    return p & 0xFF;
}

TEST(BoardArt, LauncherCelsAreBarrelsDownTheMiddle)
{
    const Canvas canvas = PaintPicture(CataloguePicture("IMAGE_IP_SHOOTER"));
    ASSERT_EQ(canvas.Width(), 64);
    // The board centres a cel 101 from the pivot: the cel hangs from it.
    const int celH = 202;
    ASSERT_EQ(canvas.Height(), 3 * celH);
    const int breech = 65; // where the ball, 125 out, sits 60 below
    for (int cel = 0; cel < 3; ++cel) {
        const int top = cel * celH;
        // The arm reaches back inside the plate's socket (ring at 44 round
        // the pivot), the barrel runs on to the muzzle, centred; the corners
        // beside them and the cel's far half are clear.
        EXPECT_GT(Opaque(canvas, 29, top + 28, 6, 40), 6 * 40 * 9 / 10) << "cel " << cel;
        EXPECT_EQ(Opaque(canvas, 0, top, 64, 18, 16), 0) << "cel " << cel;
        EXPECT_GT(Opaque(canvas, 26, top + breech + 8, 12, 40), 12 * 40 * 9 / 10) << "cel " << cel;
        EXPECT_EQ(Opaque(canvas, 0, top + 20, 12, 100, 16), 0) << "cel " << cel;
        EXPECT_EQ(Opaque(canvas, 52, top + 20, 12, 100, 16), 0) << "cel " << cel;
        EXPECT_EQ(Opaque(canvas, 0, top + 150, 64, celH - 150, 16), 0) << "cel " << cel;
        // Left and right halves mirror each other.
        EXPECT_NEAR(Opaque(canvas, 0, top, 32, celH), Opaque(canvas, 32, top, 32, celH), 40) << "cel " << cel;
    }
    // At rest the mouth is open below the muzzle, where the board puts the
    // loaded ball; cocked, the picture holds the ball there itself; firing,
    // a flash fills it.
    EXPECT_LT(Opaque(canvas, 28, breech + 58, 8, 8), 10);
    EXPECT_GT(Opaque(canvas, 28, celH + breech + 53, 8, 8), 60);
    int flash = 0;
    for (int y = 2 * celH + breech + 56; y < 2 * celH + breech + 68; ++y)
        for (int x = 24; x < 40; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            flash += Alpha(p) > 128 && BoardArtRed(p) > 200 && BoardArtGreen(p) > 180;
        }
    EXPECT_GT(flash, 40);
}

TEST(BoardArt, GuidePiecesAreWhiteForTheGuideToTint)
{
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"IMAGE_GUIDERECT", 16, 8}, Case{"IMAGE_GUIDERECT2", 8, 32}}) {
        const Canvas canvas = PaintPicture(CataloguePicture(c.name));
        ASSERT_EQ(canvas.Width(), c.w) << c.name;
        ASSERT_EQ(canvas.Height(), c.h) << c.name;
        // Its middle is (nearly) opaque white.
        const uint32_t middle = canvas.PixelAt(c.w / 2, c.h / 2);
        EXPECT_GT(Alpha(middle), 230u) << c.name;
        EXPECT_GT(BoardArtRed(middle) + BoardArtGreen(middle) + BoardArtBlue(middle), 3 * 250) << c.name;
    }
    // The ribbon's strip fades to nothing at both edges.
    const Canvas strip = PaintPicture(CataloguePicture("IMAGE_GUIDERECT2"));
    EXPECT_LT(Alpha(strip.PixelAt(4, 0)), 20u);
    EXPECT_LT(Alpha(strip.PixelAt(4, 31)), 20u);
}

TEST(BoardArt, BucketHasABodyAndADarkMouth)
{
    const Canvas bucket = PaintPicture(CataloguePicture("IMAGE_LEVEL_CATCHERA"));
    ASSERT_EQ(bucket.Width(), 128);
    ASSERT_EQ(bucket.Height(), 40);
    // A filled body, not an outline.
    EXPECT_GT(Opaque(bucket, 24, 14, 80, 20), 80 * 20 * 95 / 100);
    const uint32_t mouth = bucket.PixelAt(64, 7);
    EXPECT_LT(BoardArtRed(mouth) + BoardArtGreen(mouth) + BoardArtBlue(mouth), 200);
    const uint32_t body = bucket.PixelAt(50, 25);
    EXPECT_GT(BoardArtRed(body), BoardArtBlue(body) + 40) << "brass";
}

TEST(BoardArt, FeverBucketSpansItsCatchingAreaWithAnOpenTop)
{
    const Canvas bucket = PaintPicture(CataloguePicture("IMAGE_LEVEL_CATCHERB"));
    // 120 board units wide at 768 / 600; the value plate sits on its lip.
    ASSERT_EQ(bucket.Width(), 156);
    ASSERT_EQ(bucket.Height(), 40);
    EXPECT_GT(Opaque(bucket, 20, 16, 116, 16), 116 * 16 * 95 / 100) << "a filled body";
    EXPECT_GT(Opaque(bucket, 2, 6, 6, 4), 12) << "the lip reaches the sides";
    EXPECT_EQ(Opaque(bucket, 0, 36, 10, 4, 16), 0) << "a rounded foot";
    const uint32_t mouth = bucket.PixelAt(78, 8);
    EXPECT_LT(BoardArtRed(mouth) + BoardArtGreen(mouth) + BoardArtBlue(mouth), 120);
    const uint32_t lip = bucket.PixelAt(78, 2);
    EXPECT_GT(BoardArtRed(lip), BoardArtBlue(lip) + 60) << "gilded";
    const uint32_t body = bucket.PixelAt(60, 30);
    EXPECT_GT(BoardArtBlue(body), BoardArtGreen(body) + 40) << "enamel";
}

} // namespace
