// Pictures drawn by style: the stacked looks of buttons and check boxes, the
// nine-part frame, pegs in their kinds' colours, cel grids, and the same
// picture from the same design.

#include "tools/bundle/PicturePainter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/ArtPixels.h"

using TandoTest::Alpha;
using ZindleBundle::Canvas;
using ZindleBundle::KindColor;
using ZindleBundle::PaintPicture;
using ZindleBundle::PictureSpec;
using ZindleBundle::PictureStyle;

namespace {

// Fields not set here keep their defaults, and tests fill in colour, seed, label or grid
// afterwards. The id is the same throughout, so differences between pictures come from the other
// fields.
PictureSpec Design(PictureStyle style, int w, int h)
{
    PictureSpec design;
    design.mId = "IMAGE_TEST";
    design.mStyle = style;
    design.mWidth = w;
    design.mHeight = h;
    return design;
}

// Mean brightness and count of opaque green-ticked pixels in a band.
struct Band {
    // Holds the running sum while Measure scans and becomes the mean, on a scale of 0 to 255, only
    // at its end.
    double mBrightness = 0;
    int mTickPixels = 0;
    int mOpaque = 0;
};

// Scans the full width of rows top up to but not including bottom, so neighbouring looks can be
// measured as 0 to 60 and 60 to 120 without sharing a row.
Band Measure(const Canvas& canvas, int top, int bottom)
{
    Band band;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            uint32_t p = canvas.PixelAt(x, y);
            // Pixels less than about half opaque are left out of all three figures, so soft edges
            // and clear surroundings don't pull the mean.
            if (Alpha(p) < 128)
                continue;
            ++band.mOpaque;
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            band.mBrightness += (r + g + b) / 3.0;
            // Tick green needs strong green with red and blue held down: (90, 230, 100) counts,
            // while white (255, 255, 255) fails on red, so highlights aren't taken for ticks.
            if (g > 200 && r < 180 && b < 150)
                ++band.mTickPixels;
        }
    // A band with no opaque pixels keeps a brightness of 0 instead of dividing by zero.
    if (band.mOpaque > 0)
        band.mBrightness /= band.mOpaque;
    return band;
}

} // namespace

TEST(PicturePainter, EveryStyleDrawsSomethingAtItsSize)
{
    // The list is written out by hand, so a new style is covered only once it is added here.
    const PictureStyle styles[] = {
        PictureStyle::PEG,       PictureStyle::BALL,         PictureStyle::BALL_SHADOW, PictureStyle::GLOW,
        PictureStyle::STAR,      PictureStyle::BRICK,        PictureStyle::LAUNCHER,    PictureStyle::BUCKET,
        PictureStyle::BOARD,     PictureStyle::FRAME,        PictureStyle::BUTTON,      PictureStyle::CHECKBOX4,
        PictureStyle::CHECKBOX3, PictureStyle::SLIDER_TRACK, PictureStyle::SLIDER_FILL, PictureStyle::SLIDER_ORB,
        PictureStyle::PANEL,     PictureStyle::SHADE,        PictureStyle::INDICATOR,   PictureStyle::PACK_BUTTON,
        PictureStyle::FIGURE,
    };
    for (PictureStyle style : styles) {
        PictureSpec design = Design(style, 120, 96);
        design.mParam = 40;
        Canvas canvas = PaintPicture(design);
        EXPECT_EQ(canvas.Width(), 120);
        EXPECT_EQ(canvas.Height(), 96);
        int opaque = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 120; ++x)
                opaque += Alpha(canvas.PixelAt(x, y)) > 0;
        EXPECT_GT(opaque, 0) << static_cast<int>(style);
    }
}

TEST(PicturePainter, ButtonStacksThreeLooksThatDiffer)
{
    // Three looks of 60 rows stacked from the top: normal in rows 0 to 59, hover in 60 to 119,
    // pressed in 120 to 179.
    Canvas canvas = PaintPicture(Design(PictureStyle::BUTTON, 300, 3 * 60));
    Band normal = Measure(canvas, 0, 60);
    Band hover = Measure(canvas, 60, 120);
    Band pressed = Measure(canvas, 120, 180);
    // At least half of a look must be solid: more than 9000 of its 18000 pixels.
    EXPECT_GT(normal.mOpaque, 300 * 60 / 2);
    // The margin of 5 levels asks for a difference beyond rounding, and the two checks together
    // order the looks as pressed, normal, hover.
    EXPECT_GT(hover.mBrightness, normal.mBrightness + 5);
    EXPECT_LT(pressed.mBrightness, normal.mBrightness - 5);
}

TEST(PicturePainter, ShadesFadeFromTheirSolidEdge)
{
    // The parameter picks the solid edge: 0 is the top row, 1 the bottom row, and the sampled rows
    // 0 and 39 swap roles with it.
    for (int bottom : {0, 1}) {
        PictureSpec design = Design(PictureStyle::SHADE, 16, 40);
        design.mParam = bottom;
        Canvas canvas = PaintPicture(design);
        const int solid = Alpha(canvas.PixelAt(8, bottom ? 39 : 0));
        const int middle = Alpha(canvas.PixelAt(8, 20));
        const int clear = Alpha(canvas.PixelAt(8, bottom ? 0 : 39));
        EXPECT_GT(solid, 180) << bottom;
        // Together with the next check this needs a fade through the middle; a picture cut sharply
        // from solid to clear would fail one of them.
        EXPECT_GT(solid, middle + 60) << bottom;
        EXPECT_GT(middle, clear) << bottom;
        EXPECT_LT(clear, 16) << bottom;
        // White, so the game's tint decides the colour.
        EXPECT_EQ(canvas.PixelAt(8, bottom ? 39 : 0) & 0xFFFFFF, 0xFFFFFFu) << bottom;
    }
}

TEST(PicturePainter, PackButtonStacksAPlainAndABrighterLook)
{
    PictureSpec design = Design(PictureStyle::PACK_BUTTON, 240, 2 * 80);
    design.mLabel = "Zindle";
    Canvas canvas = PaintPicture(design);
    Band plain = Measure(canvas, 0, 80);
    Band lit = Measure(canvas, 80, 160);
    // More than 14400 of the look's 19200 pixels must be solid.
    EXPECT_GT(plain.mOpaque, 240 * 80 * 3 / 4);
    EXPECT_GT(lit.mBrightness, plain.mBrightness + 5);
}

TEST(PicturePainter, CheckBoxLooksShowTheTickOnlyWhenChecked)
{
    const struct {
        PictureStyle style;
        int looks;
        // One entry per look, from the top down, and so as many entries as looks.
        std::vector<bool> ticked;
    } cases[] = {
        {PictureStyle::CHECKBOX4, 4, {false, false, true, true}},
        {PictureStyle::CHECKBOX3, 3, {false, false, true}},
    };
    // Looks 0 and 1 are unticked in both styles, so the brightness comparison at the end of the
    // loop measures the highlight alone and not the tick.
    for (const auto& c : cases) {
        Canvas canvas = PaintPicture(Design(c.style, 240, c.looks * 50));
        for (int look = 0; look < c.looks; ++look) {
            Band band = Measure(canvas, look * 50, look * 50 + 50);
            // Works both ways: a checked look needs more than 20 tick pixels, and an unchecked one
            // may have no more than 20, which leaves room for a few stray greenish ones.
            EXPECT_EQ(band.mTickPixels > 20, c.ticked[look]) << c.looks << " looks, look " << look;
        }
        // Highlighted looks are brighter than the plain ones above them.
        EXPECT_GT(Measure(canvas, 50, 100).mBrightness, Measure(canvas, 0, 50).mBrightness);
    }
}

TEST(PicturePainter, FrameCutsIntoNineParts)
{
    // Cut in three, 96 gives cells of 32. The edge samples lie 3 pixels in from each side, since
    // 95 - 3 = 92, at the middle of that side.
    Canvas canvas = PaintPicture(Design(PictureStyle::FRAME, 96, 96));
    // The edges are drawn and the middle is left for the dialog's own fill.
    EXPECT_GT(Alpha(canvas.PixelAt(3, 48)), 200u);
    EXPECT_GT(Alpha(canvas.PixelAt(48, 3)), 200u);
    EXPECT_GT(Alpha(canvas.PixelAt(92, 48)), 200u);
    EXPECT_GT(Alpha(canvas.PixelAt(48, 92)), 200u);
    EXPECT_EQ(Alpha(canvas.PixelAt(48, 48)), 0u);
    // The rounded corner fits inside its third: the corner cell's outer tip
    // is clear and the edge leaves it before the middle cells.
    EXPECT_EQ(Alpha(canvas.PixelAt(0, 0)), 0u);
    // Rows 32 to 63 are the middle cell of the left edge. They must all match, so that this part
    // can be stretched to any height without a pattern showing.
    for (int y = 32; y < 64; ++y)
        EXPECT_EQ(canvas.PixelAt(3, y), canvas.PixelAt(3, 48)) << y;
}

TEST(PicturePainter, PegsTakeTheirKindsColours)
{
    for (int kind = 1; kind <= 4; ++kind) {
        // Each kind is painted from both palettes, the ordinary one and the one chosen by the
        // blind flag.
        for (bool blind : {false, true}) {
            PictureSpec design = Design(PictureStyle::PEG, 40, 40);
            design.mColor = KindColor(kind, blind);
            Canvas canvas = PaintPicture(design);
            // The corner of the square stays clear, which shows that the peg is round and has no
            // background.
            EXPECT_EQ(Alpha(canvas.PixelAt(0, 0)), 0u);
            // Below the highlight the body shows its colour.
            uint32_t body = canvas.PixelAt(24, 26);
            ASSERT_GT(Alpha(body), 200u) << kind;
            // Gives the leading channel: 0 for red, 1 for green, 2 for blue. Ties go to the
            // earlier one, so 0xFFFF00 counts as red. Comparing only the leader lets shading
            // change the body's values without failing the test.
            auto strongest = [](uint32_t rgb) {
                int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                return r >= g && r >= b ? 0 : g >= b ? 1 : 2;
            };
            EXPECT_EQ(strongest(body), strongest(design.mColor)) << "kind " << kind << " blind " << blind;
        }
    }
    // The four kinds are told apart.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            // The loops visit each of the six pairs once, and each palette must keep its own four
            // colours distinct.
            EXPECT_NE(KindColor(a, false), KindColor(b, false));
            EXPECT_NE(KindColor(a, true), KindColor(b, true));
        }
}

TEST(PicturePainter, CelGridsDrawEveryCelInItsOwnRectangle)
{
    // Four columns across 200 and two rows down 100 make cels of 50 by 50. The cel at row 1,
    // column 2 starts at (100, 50) and has its centre at (125, 75).
    PictureSpec design = Design(PictureStyle::GLOW, 200, 100);
    design.mRows = 2;
    design.mCols = 4;
    Canvas canvas = PaintPicture(design);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            // Sampling each centre catches a painter that fills only the first cel or draws one
            // glow over the whole grid.
            EXPECT_GT(Alpha(canvas.PixelAt(col * 50 + 25, row * 50 + 25)), 0u) << row << "," << col;
            // Nothing spills over the cel's corners.
            EXPECT_EQ(Alpha(canvas.PixelAt(col * 50, row * 50)), 0u) << row << "," << col;
        }
}

TEST(PicturePainter, SameSpecSamePixels)
{
    PictureSpec design = Design(PictureStyle::BOARD, 128, 96);
    design.mSeed = 42;
    Canvas a = PaintPicture(design);
    Canvas b = PaintPicture(design);
    // Cairo may hold back drawing, so a surface must be flushed before its bytes are read
    // directly.
    cairo_surface_flush(a.Surface());
    cairo_surface_flush(b.Surface());
    // Uses the stride because cairo may pad rows beyond the width. The value taken from the first
    // surface serves for the others, which are painted at the same size.
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(a.Surface())) * 96;
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a.Surface()), cairo_image_surface_get_data(b.Surface()), bytes),
              0);
    // Only the seed changes, so this also shows that the seed reaches the pixels; without it, the
    // match above would hold even for a painter that ignored the seed.
    design.mSeed = 43;
    Canvas c = PaintPicture(design);
    cairo_surface_flush(c.Surface());
    EXPECT_NE(std::memcmp(cairo_image_surface_get_data(a.Surface()), cairo_image_surface_get_data(c.Surface()), bytes),
              0);
}
