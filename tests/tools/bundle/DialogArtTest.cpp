// The dialog pictures: the dialog box's rims end exactly where the game's
// striped fill begins, its middle stays open, its tiled middle thirds do not
// change along the edge; the page bullet is a light disc.

#include "tools/bundle/DialogArt.h"

#include <gtest/gtest.h>

#include "support/ArtPixels.h"
#include "tools/bundle/Canvas.h"

using TandoTest::Alpha;
using ZindleBundle::Canvas;
using ZindleBundle::PaintDialogArt;

namespace {

TEST(DialogArt, DialogBoxRimsMeetTheFillAndItsMiddleIsOpen)
{
    const int size = ZindleBundle::DIALOG_BOX_SIZE;
    Canvas box(size, size);
    ASSERT_TRUE(PaintDialogArt("DLG_DIALOGBOX", box.Cr(), size, size));
    const int side = ZindleBundle::DIALOG_BOX_SIDE;
    const int top = ZindleBundle::DIALOG_BOX_TOP;
    const int bottom = ZindleBundle::DIALOG_BOX_BOTTOM;
    const int mid = size / 2;
    // Opaque rims up to the fill's edge, open just inside it.
    EXPECT_EQ(Alpha(box.PixelAt(side - 3, mid)), 255u);
    EXPECT_EQ(Alpha(box.PixelAt(side + 2, mid)), 0u);
    EXPECT_EQ(Alpha(box.PixelAt(size - side + 2, mid)), 255u);
    EXPECT_EQ(Alpha(box.PixelAt(size - side - 3, mid)), 0u);
    EXPECT_EQ(Alpha(box.PixelAt(mid, top - 3)), 255u);
    EXPECT_EQ(Alpha(box.PixelAt(mid, top + 2)), 0u);
    EXPECT_EQ(Alpha(box.PixelAt(mid, size - bottom + 2)), 255u);
    EXPECT_EQ(Alpha(box.PixelAt(mid, size - bottom - 3)), 0u);
    EXPECT_EQ(Alpha(box.PixelAt(mid, mid)), 0u);
    // The middle thirds are tiled along the edges: no change along them.
    const int third = size / 3;
    for (int y : {5, top / 2, top - 3}) {
        for (int x = third; x < 2 * third; ++x)
            ASSERT_EQ(box.PixelAt(x, y), box.PixelAt(third, y)) << x << "," << y;
    }
    for (int x : {3, side / 2, size - side / 2}) {
        for (int y = third; y < 2 * third; ++y)
            ASSERT_EQ(box.PixelAt(x, y), box.PixelAt(x, third)) << x << "," << y;
    }
}

TEST(DialogArt, BulletIsALightDiscAndOtherNamesAreNotPainted)
{
    Canvas bullet(24, 24);
    ASSERT_TRUE(PaintDialogArt("DLG_BULLET", bullet.Cr(), 24, 24));
    EXPECT_EQ(Alpha(bullet.PixelAt(12, 12)), 255u);
    EXPECT_GT(bullet.PixelAt(12, 12) & 0xFF, 150u) << "light, for the screen to colour";
    EXPECT_EQ(Alpha(bullet.PixelAt(0, 0)), 0u);

    Canvas other(8, 8);
    EXPECT_FALSE(PaintDialogArt("DLG_SOMETHING_ELSE", other.Cr(), 8, 8));
    EXPECT_EQ(Alpha(other.PixelAt(4, 4)), 0u);
}

} // namespace
