// The pictures of the results, rate prompt and help: each painted by name,
// the master-stage plate's five slots where its progress bar's five
// segments fall, and the help sheet with a picture in every cel.

#include "tools/bundle/ResultsArt.h"

#include <gtest/gtest.h>

#include "support/ArtPixels.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/PicturePainter.h"
#include "tools/bundle/PictureSpec.h"

using TandoTest::Opaque;
using ZindleBundle::Canvas;
using ZindleBundle::PaintResultsArt;

namespace {

TEST(ResultsArt, EachPictureIsPaintedByName)
{
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"DLG_MASTERSTAGE", 565, 470}, {"DLG_MASTERSTAGEPROGBAR", 525, 30},
                          {"DLG_TIP", 96, 96},           {"HELP_ICONS", 1920, 640},
                          {"DUNRO_WANTS_YOU", 300, 560}, {"RATE_SPEECH_BUBBLE", 660, 350}};
    for (const Case& c : cases) {
        Canvas canvas(c.w, c.h);
        ASSERT_TRUE(PaintResultsArt(c.name, canvas.Cr(), c.w, c.h)) << c.name;
        EXPECT_GT(Opaque(canvas, 0, 0, c.w, c.h), c.w * c.h / 10) << c.name;
    }
    Canvas canvas(8, 8);
    EXPECT_FALSE(PaintResultsArt("DLG_SOMETHING_ELSE", canvas.Cr(), 8, 8));
    EXPECT_EQ(Opaque(canvas, 0, 0, 8, 8), 0);
}

TEST(ResultsArt, ProgressSegmentsFitTheMasterStageSlots)
{
    Canvas bar(525, 30);
    PaintResultsArt("DLG_MASTERSTAGEPROGBAR", bar.Cr(), 525, 30);
    // Five segments 105 apart, with gaps between them.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GT(Opaque(bar, i * 105 + 20, 8, 60, 14), 600) << i;
        EXPECT_EQ(Opaque(bar, i * 105 + 1, 8, 2, 14), 0) << i;
    }
    Canvas plate(565, 470);
    PaintResultsArt("DLG_MASTERSTAGE", plate.Cr(), 565, 470);
    // The slots are dark where the segments go.
    const uint32_t slot = plate.PixelAt(20 + 50, 424 + 15);
    EXPECT_LT(((slot >> 16) & 0xFF) + ((slot >> 8) & 0xFF) + (slot & 0xFF), 120u);
}

TEST(ResultsArt, HelpSheetHasAPictureInEveryCel)
{
    Canvas sheet(1920, 640);
    PaintResultsArt("HELP_ICONS", sheet.Cr(), 1920, 640);
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_GT(Opaque(sheet, c * 160, r * 160, 160, 160), 160 * 160 * 9 / 10) << c << "," << r;
    // Neighbouring cels differ.
    int differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            differing += sheet.PixelAt(x, y) != sheet.PixelAt(160 + x, y) ? 1 : 0;
    EXPECT_GT(differing, 1000);
}

TEST(ResultsArt, PicturesOfTheStyleArePaintedThroughThePainter)
{
    ZindleBundle::PictureSpec design;
    design.mId = "IMAGE_DLG_TIP";
    design.mStyle = ZindleBundle::PictureStyle::ARTWORK;
    design.mWidth = 96;
    design.mHeight = 96;
    const Canvas canvas = ZindleBundle::PaintPicture(design);
    EXPECT_GT(Opaque(canvas, 0, 0, 96, 96), 96 * 96 / 10);
}

} // namespace
