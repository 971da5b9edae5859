// The game's drawing helpers rendered on Mesa and read back, drawn with the
// pictures of the generated content bundle: nine-part boxes, the screen frame
// and its lit corners, pictures over circles and ellipses, outlines, the
// dialog fill and level thumbnails.

#include "Galvor/Foundation/GameDrawing.h"

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/GameBundleApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Tando;
using TandoTest::MakePixel;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

const Pixel CLEAR = MakePixel(0, 0, 0, 0);

bool Near(const Pixel& a, const Pixel& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// The pixels that differ between the w x h areas at (ax, ay) of a and at
// (bx, by) of b.
int DifferingPixels(const PixelImage& a, int ax, int ay, const PixelImage& b, int bx, int by, int w, int h)
{
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.At(ax + x, ay + y) != b.At(bx + x, by + y))
                ++count;
    return count;
}

bool AllClear(const PixelImage& image, int x0, int y0, int w, int h)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (image.At(x, y) != CLEAR)
                return false;
    return true;
}

// Something drawn within one pixel of (x, y): line rasterisation may place
// an endpoint's pixel next to it.
bool LitNear(const PixelImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.At(x + dx, y + dy) != CLEAR)
                return true;
    return false;
}

class GameDrawingTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        // The groups of every picture the helpers draw.
        OpenBundle({IMAGE_SCREENFRAMELEFT_ID, IMAGE_SCREENFRAMETOP_ID, IMAGE_SCREENFRAMEBOTTOM_ID,
                    IMAGE_SCREENFRAMERIGHT_ID, IMAGE_SCREENFRAMEFF_ID, IMAGE_SCREENFRAMEFIRE_ID,
                    IMAGE_LS_THUMBNAILS_ZINDLE_ID, IMAGE_LS_THUMBNAILS_ZINDLE2_ID, IMAGE_LS_THUMBNAILS_QUORLS_ID,
                    IMAGE_LS_THUMBNAILS_QUORLS2_ID, IMAGE_DLG_DIALOGBOX_ID, IMAGE_MM_BACKGROUND_ID});
    }
};

// A picture of nine solid cells, each its own colour, made from pixels.
struct CellPicture {
    std::unique_ptr<Image> image;
    std::vector<Pixel> colours; // by cell, rows from the top

    CellPicture(int size)
    {
        const int third = size / 3;
        const int middle = size - 2 * third;
        const int starts[3] = {0, third, third + middle};
        const int ends[3] = {third, third + middle, size};
        for (int c = 0; c < 9; ++c)
            colours.push_back(MakePixel(static_cast<uint8_t>(40 + 20 * c), static_cast<uint8_t>(250 - 25 * c),
                                        static_cast<uint8_t>(c % 2 == 0 ? 200 : 30), 255));
        std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int row = y < ends[0] ? 0 : (y < ends[1] ? 1 : 2);
                int col = x < ends[0] ? 0 : (x < ends[1] ? 1 : 2);
                (void)starts;
                const Pixel& p = colours[static_cast<size_t>(row * 3 + col)];
                // RGBA bytes in memory order.
                pixels[static_cast<size_t>(y * size + x)] = static_cast<uint32_t>(p.r) |
                                                            (static_cast<uint32_t>(p.g) << 8) |
                                                            (static_cast<uint32_t>(p.b) << 16) | (0xFFu << 24);
            }
        image = std::make_unique<MemoryImage>(PIXEL_FORMAT_RGBA8888, size, size, pixels.data());
    }
};

} // namespace

TEST_F(GameDrawingTest, ImageBoxKeepsCornersAndStretchesTheRest)
{
    // 30 x 30 into (0, 0, 100, 50): 10 x 10 corners, the centre cell over
    // (10, 10, 80, 30).
    CellPicture picture(30);
    Wipe();
    MyDrawImageBox(&mG, TRect<int>(0, 0, 100, 50), picture.image.get());
    PixelImage shot = Capture();
    struct Area {
        int x, y, w, h, cell;
    };
    const Area areas[] = {
        {0, 0, 10, 10, 0},   {90, 0, 10, 10, 2},  {0, 40, 10, 10, 6}, {90, 40, 10, 10, 8}, // corners, unscaled
        {0, 10, 10, 30, 3},  {90, 10, 10, 30, 5}, {10, 0, 80, 10, 1}, {10, 40, 80, 10, 7}, // edges
        {10, 10, 80, 30, 4},                                                               // centre
    };
    for (const Area& area : areas) {
        // Filtering blends a stretched cell with its neighbour near their
        // border; unscaled directions are exact.
        const int insetX = area.w == 10 ? 0 : 5;
        const int insetY = area.h == 10 ? 0 : 5;
        for (int y = area.y + insetY; y < area.y + area.h - insetY; ++y)
            for (int x = area.x + insetX; x < area.x + area.w - insetX; ++x)
                ASSERT_TRUE(Near(shot.At(x, y), picture.colours[static_cast<size_t>(area.cell)], 2))
                    << "cell " << area.cell << " at " << x << ", " << y << ": " << shot.At(x, y);
    }
    EXPECT_TRUE(AllClear(shot, 100, 0, 20, 60));
    EXPECT_TRUE(AllClear(shot, 0, 50, 100, 10));
}

TEST_F(GameDrawingTest, ImageBoxOfUnevenSizeGivesTheMiddleTheRest)
{
    // 31 x 31: corners of 10, middle cells of 11. Drawn at the natural size
    // the box is the picture itself.
    CellPicture picture(31);
    Wipe();
    MyDrawImageBox(&mG, TRect<int>(200, 100, 31, 31), picture.image.get());
    mG.DrawImage(picture.image.get(), 300, 100);
    PixelImage shot = Capture();
    EXPECT_EQ(DifferingPixels(shot, 200, 100, shot, 300, 100, 31, 31), 0);
    EXPECT_EQ(shot.At(209, 109), picture.colours[0]);
    EXPECT_EQ(shot.At(210, 110), picture.colours[4]);
    EXPECT_EQ(shot.At(220, 120), picture.colours[4]);
    EXPECT_EQ(shot.At(221, 121), picture.colours[8]);

    // The bundle's dialog frame: its corners come out unscaled.
    Image* frame = Res().IMAGE_DLG_DIALOGBOX;
    ASSERT_NE(frame, nullptr);
    const int cw = frame->GetWidth() / 3;
    const int ch = frame->GetHeight() / 3;
    Wipe();
    MyDrawImageBox(&mG, TRect<int>(100, 300, 400, 250), frame);
    mG.DrawImage(frame, 600, 300);
    shot = Capture();
    EXPECT_EQ(DifferingPixels(shot, 100, 300, shot, 600, 300, cw, ch), 0);
    EXPECT_EQ(DifferingPixels(shot, 500 - cw, 550 - ch, shot, 600 + frame->GetWidth() - cw,
                              300 + frame->GetHeight() - ch, cw, ch),
              0);
    EXPECT_TRUE(AllClear(shot, 100, 550, 400, 5));

    // Nothing to draw without a picture.
    Wipe();
    MyDrawImageBox(&mG, TRect<int>(0, 0, 100, 100), nullptr);
    EXPECT_TRUE(AllClear(Capture(), 0, 0, 100, 100));
}

TEST_F(GameDrawingTest, ScreenFrameLightsItsCornersWhileHeld)
{
    Image* left = Res().IMAGE_SCREENFRAMELEFT;
    Image* top = Res().IMAGE_SCREENFRAMETOP;
    Image* bottom = Res().IMAGE_SCREENFRAMEBOTTOM;
    Image* right = Res().IMAGE_SCREENFRAMERIGHT;
    Image* ff = Res().IMAGE_SCREENFRAMEFF;
    Image* fire = Res().IMAGE_SCREENFRAMEFIRE;
    for (Image* image : {left, top, bottom, right, ff, fire})
        ASSERT_NE(image, nullptr);
    ASSERT_GE(ff->GetColumns() * ff->GetRows(), 2);
    ASSERT_GE(fire->GetColumns() * fire->GetRows(), 2);

    // The frame as its pieces lie, the corners showing the given cels.
    auto expected = [&](int ffCel, int fireCel) {
        Wipe();
        mG.DrawImage(left, -10, -10);
        mG.DrawImage(top, left->GetWidth(), -10);
        mG.DrawImage(bottom, left->GetWidth() - 10, left->GetHeight() - bottom->GetHeight() - 10);
        mG.DrawImage(right, left->GetWidth() + top->GetWidth() - 10, -10);
        mG.DrawImage(ff, 0, 0, ff->GetCelRect(ffCel));
        mG.DrawImage(fire, 1024 - fire->GetWidth(), 768 - fire->GetHeight() / 2, fire->GetCelRect(fireCel));
        return Capture();
    };
    auto frame = [&](bool fireDown = false, bool speedUp = false) {
        Wipe();
        DrawScreenFrame(&mG, fireDown, speedUp);
        return Capture();
    };
    const int w = sGL->LogicalWidth();
    const int h = sGL->LogicalHeight();

    // Nothing held: nothing is lit.
    PixelImage idle = expected(0, 0);
    EXPECT_EQ(DifferingPixels(frame(), 0, 0, idle, 0, 0, w, h), 0);
    EXPECT_EQ(srcRectFF, ff->GetCelRect(0));
    EXPECT_EQ(srcRectFire, fire->GetCelRect(0));

    struct Row {
        bool fireDown, speedUp;
        int ffCel, fireCel;
    };
    const Row rows[] = {{true, false, 0, 1}, {false, true, 1, 0}, {true, true, 1, 1}, {false, false, 0, 0}};
    for (const Row& row : rows) {
        PixelImage want = expected(row.ffCel, row.fireCel);
        PixelImage got = frame(row.fireDown, row.speedUp);
        EXPECT_EQ(DifferingPixels(got, 0, 0, want, 0, 0, w, h), 0) << row.fireDown << row.speedUp;
        EXPECT_EQ(srcRectFF, ff->GetCelRect(row.ffCel));
        EXPECT_EQ(srcRectFire, fire->GetCelRect(row.fireCel));
        // The lit cels look different from the idle ones.
        const TRect<int> ffCel = ff->GetCelRect(0);
        EXPECT_EQ(DifferingPixels(got, 0, 0, idle, 0, 0, ffCel.mWidth, ffCel.mHeight) > 0, row.speedUp);
        const TRect<int> fireCel = fire->GetCelRect(0);
        EXPECT_EQ(DifferingPixels(got, w - fireCel.mWidth, h - fireCel.mHeight, idle, w - fireCel.mWidth,
                                  h - fireCel.mHeight, fireCel.mWidth, fireCel.mHeight) > 0,
                  row.fireDown);
    }

    // The fire corner's cel lies whole in the screen's bottom-right corner,
    // where the frame puts a picture of two cels stacked.
    const int fireLeft = 1024 - fire->GetWidth();
    const int fireTop = 768 - fire->GetHeight() / 2;
    for (int cel = 0; cel < 2; ++cel) {
        EXPECT_EQ(fireLeft + fire->GetCelRect(cel).mWidth, 1024) << cel;
        EXPECT_EQ(fireTop + fire->GetCelRect(cel).mHeight, 768) << cel;
    }

    // A piece not bound: no frame at all rather than a crash.
    Res().IMAGE_SCREENFRAMETOP = nullptr;
    PixelImage none = frame();
    Res().IMAGE_SCREENFRAMETOP = top;
    EXPECT_TRUE(AllClear(none, 0, 0, w, h));
}

TEST_F(GameDrawingTest, PictureOverAnEllipseIsTintedAndStretched)
{
    Image* picture = Res().IMAGE_MM_BACKGROUND; // opaque all over
    ASSERT_NE(picture, nullptr);
    Wipe();
    mG.SetColor(Color(255, 0, 0));
    mG.SetColorizeImages(false);
    mG.SetFastStretch(false);
    // Destination (150, 50, 100, 60): each value truncated toward zero.
    DrawEllipse(&mG, 200.7f, 80.9f, 50.4f, 30.2f, picture);
    EXPECT_FALSE(mG.GetColorizeImages());
    EXPECT_TRUE(mG.mFastStretch);
    PixelImage shot = Capture();
    for (auto [x, y] :
         {std::pair{150, 50}, std::pair{249, 50}, std::pair{150, 109}, std::pair{249, 109}, std::pair{200, 80}}) {
        const Pixel p = shot.At(x, y);
        EXPECT_EQ(p.a, 255) << x << ", " << y;
        EXPECT_EQ(p.g, 0) << x << ", " << y; // tinted red
        EXPECT_EQ(p.b, 0) << x << ", " << y;
    }
    EXPECT_TRUE(AllClear(shot, 149, 40, 1, 80));
    EXPECT_TRUE(AllClear(shot, 250, 40, 1, 80));
    EXPECT_TRUE(AllClear(shot, 140, 49, 120, 1));
    EXPECT_TRUE(AllClear(shot, 140, 110, 120, 1));

    // A caller's own tinting stays on.
    mG.SetColorizeImages(true);
    DrawEllipse(&mG, 500.0f, 100.0f, 10.0f, 10.0f, picture);
    EXPECT_TRUE(mG.GetColorizeImages());
    DrawEllipse(&mG, 500.0f, 100.0f, 10.0f, 10.0f, nullptr);
}

TEST_F(GameDrawingTest, PictureOverACircleDrawsUnscaledOnlyAtItsOwnSize)
{
    Image* picture = Res().IMAGE_MM_BACKGROUND;
    ASSERT_NE(picture, nullptr);
    TRect<int> src(100, 100, 64, 64);

    // Radius 30 and padding 2 make 64: drawn as it is, centred.
    Wipe();
    DrawCircle(&mG, 200.0f, 200.0f, 30.0f, picture, &src, 2);
    mG.DrawImage(picture, 400, 168, src);
    PixelImage shot = Capture();
    EXPECT_EQ(DifferingPixels(shot, 168, 168, shot, 400, 168, 64, 64), 0);
    EXPECT_TRUE(AllClear(shot, 167, 160, 1, 80));
    EXPECT_TRUE(AllClear(shot, 232, 160, 1, 80));

    // Without the padding it is stretched to 60 x 60.
    Wipe();
    DrawCircle(&mG, 200.0f, 200.0f, 30.0f, picture, &src, 0);
    mG.DrawImage(picture, TRect<int>(400, 170, 60, 60), src);
    shot = Capture();
    EXPECT_EQ(DifferingPixels(shot, 170, 170, shot, 400, 170, 60, 60), 0);
    EXPECT_TRUE(AllClear(shot, 169, 160, 1, 80));
    EXPECT_TRUE(AllClear(shot, 230, 160, 1, 80));

    // No source rectangle: the whole picture, stretched to the circle.
    Wipe();
    DrawCircle(&mG, 100.5f, 100.5f, 20.0f, picture, nullptr, 0);
    shot = Capture();
    EXPECT_NE(shot.At(81, 81), CLEAR);
    EXPECT_NE(shot.At(119, 119), CLEAR);
    EXPECT_TRUE(AllClear(shot, 79, 70, 1, 60));
    EXPECT_TRUE(AllClear(shot, 121, 70, 1, 60));
    DrawCircle(&mG, 100.0f, 100.0f, 20.0f, nullptr, nullptr, 0);
}

TEST_F(GameDrawingTest, OutlinesAreRingsOfSegments)
{
    // Just below the ring's rightmost point each ring crosses the row once,
    // in a steep segment: one pixel per ring, at its radius.
    struct Row {
        int thickness, innerRadius, outerRadius;
    };
    const Row rows[] = {
        {1, 50, 50},
        {4, 48, 51}, // offsets -2 .. 1
        {5, 48, 52}, // offsets -2 .. 2
        {0, 0, 0},   // no ring
    };
    for (const Row& row : rows) {
        Wipe();
        mG.SetColor(Color(255, 255, 255));
        DrawCircle(&mG, 300, 300, 50, row.thickness, 32);
        PixelImage shot = Capture();
        std::vector<int> lit;
        for (int x = 320; x < 380; ++x)
            if (shot.At(x, 303) != CLEAR)
                lit.push_back(x - 300);
        ASSERT_EQ(static_cast<int>(lit.size()), row.thickness) << "thickness " << row.thickness;
        if (!lit.empty()) {
            EXPECT_GE(lit.front(), row.innerRadius - 1) << "thickness " << row.thickness;
            EXPECT_LE(lit.back(), row.outerRadius) << "thickness " << row.thickness;
        }
        EXPECT_TRUE(AllClear(shot, 270, 270, 60, 60)) << "nothing inside the rings";
    }

    // Four segments make a diamond: its edges cross the diagonal half way,
    // where a round ring would lie further out.
    Wipe();
    DrawCircle(&mG, 300, 300, 60, 1, 4);
    PixelImage diamond = Capture();
    EXPECT_TRUE(LitNear(diamond, 330, 330));
    EXPECT_TRUE(LitNear(diamond, 270, 270));
    EXPECT_TRUE(AllClear(diamond, 340, 340, 5, 5)); // the circle would pass at 342

    // An ellipse reaches its two radii; no segments draw nothing.
    Wipe();
    DrawEllipse(&mG, 500, 300, 80, 40, 1, 32);
    PixelImage ellipse = Capture();
    EXPECT_TRUE(LitNear(ellipse, 580, 300));
    EXPECT_TRUE(LitNear(ellipse, 420, 300));
    EXPECT_TRUE(LitNear(ellipse, 500, 340));
    EXPECT_TRUE(LitNear(ellipse, 500, 260));
    EXPECT_TRUE(AllClear(ellipse, 500, 270, 1, 60));
    Wipe();
    DrawEllipse(&mG, 500, 300, 80, 40, 3, 0);
    DrawCircle(&mG, 300, 300, 50, 3, -5);
    EXPECT_TRUE(AllClear(Capture(), 200, 200, 400, 200));
}

TEST_F(GameDrawingTest, DialogFillStripesTheInnerArea)
{
    ASSERT_EQ(Tando::Layout().DIALOG_FILL_MARGIN_TOP, 75);
    const Pixel fill = MakePixel(0x17, 0x0B, 0x64, 255);
    const Pixel stripe = MakePixel(0x12, 0x09, 0x52, 255);
    Wipe();
    // Inner area (122, 175, 356, 105): stripes from 182 every 15 while they
    // start above 280.
    DrawDialogFill(&mG, TRect<int>(100, 100, 400, 200), 0x120952, 0x170B64);
    EXPECT_EQ(mG.GetColor(), Color(0x120952));
    PixelImage shot = Capture();
    std::vector<int> stripeStarts;
    for (int y = 175; y < 280; ++y) {
        const Pixel p = shot.At(300, y);
        ASSERT_TRUE(p == fill || p == stripe) << y << ": " << p;
        if (p == stripe && shot.At(300, y - 1) != stripe)
            stripeStarts.push_back(y);
        EXPECT_EQ(shot.At(122, y), p) << y; // the same across the width
        EXPECT_EQ(shot.At(477, y), p) << y;
    }
    EXPECT_EQ(stripeStarts, (std::vector<int>{182, 197, 212, 227, 242, 257, 272}));
    for (int y = 272; y < 275; ++y)
        EXPECT_EQ(shot.At(300, y), stripe);
    EXPECT_TRUE(AllClear(shot, 100, 100, 400, 75)); // the header band stays
    EXPECT_TRUE(AllClear(shot, 100, 175, 22, 105));
    EXPECT_TRUE(AllClear(shot, 478, 175, 22, 105));
    EXPECT_TRUE(AllClear(shot, 100, 280, 400, 20));

    // A stripe that starts inside is drawn whole, past the inner bottom.
    Wipe();
    DrawDialogFill(&mG, TRect<int>(100, 100, 400, 95 + 8), 0x120952, 0x170B64);
    shot = Capture();
    EXPECT_EQ(shot.At(300, 182), stripe);
    EXPECT_EQ(shot.At(300, 184), stripe); // below the 8-pixel inner area
    EXPECT_EQ(shot.At(300, 181), fill);

    // Seven pixels or less inside: fill only.
    Wipe();
    DrawDialogFill(&mG, TRect<int>(100, 100, 400, 95 + 7), 0x120952, 0x170B64);
    shot = Capture();
    for (int y = 175; y < 182; ++y)
        EXPECT_EQ(shot.At(300, y), fill) << y;
    EXPECT_TRUE(AllClear(shot, 100, 182, 400, 10));

    // A colour with an alpha byte blends; 0 meant opaque above.
    Wipe();
    DrawDialogFill(&mG, TRect<int>(100, 100, 400, 200), 0x80120952, 0x80FFFFFF);
    shot = Capture();
    EXPECT_TRUE(Near(shot.At(300, 176), MakePixel(128, 128, 128, 128), 2)) << shot.At(300, 176);
}

TEST_F(GameDrawingTest, LevelThumbnailsComeFromThePacksSheets)
{
    Image* zindle = Res().IMAGE_LS_THUMBNAILS_ZINDLE;
    Image* zindle2 = Res().IMAGE_LS_THUMBNAILS_ZINDLE2;
    Image* quorls = Res().IMAGE_LS_THUMBNAILS_QUORLS;
    Image* quorls2 = Res().IMAGE_LS_THUMBNAILS_QUORLS2;
    for (Image* sheet : {zindle, zindle2, quorls, quorls2}) {
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetColumns() * sheet->GetRows(), 30);
    }
    const int columns = zindle->GetColumns();
    const TRect<int> dest(100, 100, 64, 48);

    struct Row {
        int stage, level;
        Image* sheet;
        int cel;
    };
    const Row rows[] = {
        {0, 0, zindle, 0},   {1, 2, zindle, 7},    {5, 4, zindle, 29}, // the first sheet
        {6, 0, zindle2, 0},  {10, 4, zindle2, 24},                     // continues on the second from cel 0
        {11, 0, quorls, 0},  {16, 4, quorls, 29},                      // the second pack
        {17, 0, quorls2, 0}, {22, 4, quorls2, 29},
    };
    for (const Row& row : rows) {
        Wipe();
        DrawLevelThumbnail(&mG, row.stage, row.level, dest);
        mG.DrawImageCel(row.sheet, TRect<int>(300, 100, 64, 48), row.cel % columns, row.cel / columns);
        // A cel of another stage looks different (a stage's five levels share
        // one look), so the comparison tells cels apart.
        const int other = row.cel >= 5 ? row.cel - 5 : row.cel + 5;
        mG.DrawImageCel(row.sheet, TRect<int>(500, 100, 64, 48), other % columns, other / columns);
        PixelImage shot = Capture();
        EXPECT_EQ(DifferingPixels(shot, 100, 100, shot, 300, 100, 64, 48), 0) << row.stage << "/" << row.level;
        EXPECT_GT(DifferingPixels(shot, 100, 100, shot, 500, 100, 64, 48), 0) << row.stage << "/" << row.level;
    }

    // Past the second sheet, before the first stage, or on a sheet that is
    // not bound: nothing.
    const std::pair<int, int> none[] = {{23, 0}, {10, 40}, {-1, 0}, {0, -1}, {1 << 29, 3}, {-(1 << 29), 0}};
    for (auto [stage, level] : none) {
        Wipe();
        DrawLevelThumbnail(&mG, stage, level, dest);
        EXPECT_TRUE(AllClear(Capture(), 100, 100, 64, 48)) << stage << "/" << level;
    }
    Res().IMAGE_LS_THUMBNAILS_ZINDLE2 = nullptr;
    Res().IMAGE_LS_THUMBNAILS_QUORLS = nullptr;
    Wipe();
    DrawLevelThumbnail(&mG, 6, 0, dest);
    DrawLevelThumbnail(&mG, 11, 0, TRect<int>(300, 100, 64, 48));
    DrawLevelThumbnail(&mG, 0, 0, TRect<int>(500, 100, 64, 48));
    PixelImage shot = Capture();
    Res().IMAGE_LS_THUMBNAILS_ZINDLE2 = zindle2;
    Res().IMAGE_LS_THUMBNAILS_QUORLS = quorls;
    EXPECT_TRUE(AllClear(shot, 100, 100, 64, 48));
    EXPECT_TRUE(AllClear(shot, 300, 100, 64, 48));
    EXPECT_FALSE(AllClear(shot, 500, 100, 64, 48)); // the first sheet still draws
}

TEST_F(GameDrawingTest, TheCacheLoadsBundlePicturesThroughTheApplication)
{
    ImageMgr* cache = GetImageMgr();
    ASSERT_EQ(cache, sApp->GetImageMgr());
    auto found = sApp->mResourceManager->mImageMap.find("IMAGE_LS_THUMBNAILS_ZINDLE");
    ASSERT_NE(found, sApp->mResourceManager->mImageMap.end());
    const std::string path = found->second->mPath;
    bool cached = true;
    MemoryImage* image = cache->GetImage(GetResourceDir() + path, &cached, true);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(image->GetWidth(), Res().IMAGE_LS_THUMBNAILS_ZINDLE->GetWidth());
    EXPECT_EQ(cache->GetImage(GetResourceDir() + path, &cached, true), image);
    EXPECT_TRUE(cached);
    cache->Clear();
}
