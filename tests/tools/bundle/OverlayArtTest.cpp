// The overlay's, the Lucky Spin wheel's and the level intro's pictures: the
// catalogue plans each as drawn art (never a labelled panel) with its cel
// grid, every cel paints something, the cels that stand for the three
// free-ball levels differ, and a sheet of them all is written for a person
// to look at.

#include "tools/bundle/OverlayArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ArtPixels.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/PicturePainter.h"

using namespace ZindleBundle;

namespace {

const char* const NAMES[] = {
    "IMAGE_INT_BALLGLASS",
    "IMAGE_INT_PLUNGER",
    "IMAGE_INT_FEVERMETERBOTTOM",
    "IMAGE_INT_FEVERMETER",
    "IMAGE_INT_FEVERMETERTOP",
    "IMAGE_INT_FEVERBARS",
    "IMAGE_INT_FEVERBARLITES",
    "IMAGE_INT_FREEBALLMETER",
    "IMAGE_INT_FREEBALLMETERTOP",
    "IMAGE_INT_BALLOTRON_COVER_LEFT",
    "IMAGE_INT_BALLOTRON_COVER_RIGHT",
    "IMAGE_INT_WHEEL",
    "IMAGE_INT_WHEELSHADOW",
    "IMAGE_INT_SCOREHILIGHT",
    "IMAGE_INT_FBLIGHTUP",
    "IMAGE_INT_FBPOINTS",
    "IMAGE_INT_FBFREEBALL",
    "IMAGE_INT_FIRE",
    "IMAGE_IP_MENU",
    "IMAGE_IP_FEVERMETER_BADGE",
    "IMAGE_IP_BALLOTRON_BADGE",
    "IMAGE_PAUSED",
    "IMAGE_GUIDEHINT",
    "IMAGE_FEVERCAM",
    "IMAGE_SPIN_SPINNER",
    "IMAGE_SPIN_TRIPLEON",
    "IMAGE_SPIN_HATON",
    "IMAGE_SPIN_RANDOMON",
    "IMAGE_SPIN_EXTRAON",
    "IMAGE_SPIN_RANDOMTEXT",
    "IMAGE_SPIN_RANDOMTEXTON",
    "IMAGE_SPIN_ARROW",
    "IMAGE_TINYACEDRIBBON",
    "IMAGE_TINYBLUERIBBON",
    "IMAGE_YINYANG",
    "IMAGE_DLG_INSTRUCTIONS",
    "IMAGE_DLG_INSTRUCTIONS2",
    "IMAGE_DLG_INSTRUCTIONS3",
    "IMAGE_DLG_INSTRUCTIONS4",
    "IMAGE_DLG_INSTRUCTIONS_WHEEL",
    "IMAGE_DLG_INSTRUCTIONS_ZOOM",
    "IMAGE_IP_B",
    "IMAGE_IP_7_B",
    "IMAGE_IP_SHOOTERBACK",
    "IMAGE_IP_10_SHOOTERBACK",
    "IMAGE_IP_BALLOFRAME",
    "IMAGE_IP_FEVERMETER_FRAME",
    "IMAGE_IP_LEFT_WINDOW_FRAME",
    "IMAGE_IP_RIGHT_WINDOW_FRAME",
    "IMAGE_IP_3_BALLOFRAME",
    "IMAGE_IP_10_RIGHT_WINDOW_FRAME",
};

// A pixel with more alpha than this counts as painted.
const uint32_t PAINTED_ALPHA = 24;

// The mean colour of the painted pixels of a block, as 0xRRGGBB.
uint32_t MeanColor(const Canvas& canvas, int x0, int y0, int w, int h)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            if (TandoTest::Alpha(p) <= PAINTED_ALPHA)
                continue;
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    if (n == 0)
        return 0;
    return static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
}

TEST(OverlayArt, EveryPictureIsDrawnArtAndEveryCelPaints)
{
    std::vector<PictureSpec> designs;
    for (const char* name : NAMES) {
        const PictureSpec design = CataloguePicture(name);
        EXPECT_EQ(design.mStyle, PictureStyle::OVERLAY) << name;
        EXPECT_GT(design.mWidth, 0) << name;
        const Canvas canvas = PaintPicture(design);
        const int cols = std::max(1, design.mCols), rows = std::max(1, design.mRows);
        const int cw = design.mWidth / cols, ch = design.mHeight / rows;
        for (int cel = 0; cel < rows * cols; ++cel)
            EXPECT_GT(TandoTest::Opaque(canvas, (cel % cols) * cw, (cel / cols) * ch, cw, ch, PAINTED_ALPHA),
                      cw * ch / 200)
                << name << " cel " << cel;
        designs.push_back(design);
    }
    // Names that are not among them are left to the general styles.
    for (const char* name : {"MM_BACKGROUND", "IP_X_BALLOFRAME", "IP_X_B", "IPB", "IP__B"}) {
        PictureSpec other;
        EXPECT_FALSE(OverlayPicture(name, other)) << name;
    }
    // Each skin's plate wears its skin's colour.
    EXPECT_NE(CataloguePicture("IMAGE_IP_3_B").mColor, CataloguePicture("IMAGE_IP_4_B").mColor);

    // Everything side by side, the full-screen camera frame last.
    std::string error;
    EXPECT_TRUE(TandoTest::WriteDesignSheet(designs, 1400, "OverlayArtSheet.png", &error)) << error;
}

TEST(OverlayArt, SkinFramesFillTheirPlacesAroundTheField)
{
    // The columns beside the field and the two halves of the strip above
    // it, at 768 / 600 of the field's (75, 40, 650, 560): solid pictures of
    // those sizes, each skin in its colour.
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"IMAGE_IP_BALLOFRAME", 96, 768},
                          {"IMAGE_IP_FEVERMETER_FRAME", 96, 768},
                          {"IMAGE_IP_LEFT_WINDOW_FRAME", 416, 51},
                          {"IMAGE_IP_RIGHT_WINDOW_FRAME", 416, 51}};
    for (const Case& c : cases) {
        const PictureSpec design = CataloguePicture(c.name);
        EXPECT_EQ(design.mWidth, c.width) << c.name;
        EXPECT_EQ(design.mHeight, c.height) << c.name;
        const Canvas canvas = PaintPicture(design);
        EXPECT_EQ(TandoTest::Opaque(canvas, 0, 0, c.width, c.height, 250), c.width * c.height) << c.name;
    }
    EXPECT_NE(CataloguePicture("IMAGE_IP_2_BALLOFRAME").mColor, CataloguePicture("IMAGE_IP_5_BALLOFRAME").mColor);
}

TEST(OverlayArt, BoardButtonsKeepTheirPlatesOffTheScreensEdges)
{
    // MENU hangs 8 over the screen's left edge and FIRE 4 over its right:
    // those strips of their pictures stay clear, in both faces.
    struct Case {
        const char* name;
        bool clearLeft;
    };
    for (const Case& c :
         {Case{"IMAGE_IP_MENU", true}, Case{"IMAGE_INT_FIRE", false}, Case{"IMAGE_INT_FIRE_BUTTON_FLIP_TEXT", false}}) {
        const PictureSpec design = CataloguePicture(c.name);
        const Canvas canvas = PaintPicture(design);
        const int x = c.clearLeft ? 0 : design.mWidth - 8;
        EXPECT_EQ(TandoTest::Opaque(canvas, x, 0, 8, design.mHeight, PAINTED_ALPHA), 0) << c.name;
        EXPECT_GT(TandoTest::Opaque(canvas, 0, 0, design.mWidth, design.mHeight, PAINTED_ALPHA),
                  design.mWidth * design.mHeight / 2)
            << c.name;
    }
    // The covers of the speed-up key and the replay camera fit the 96 wide
    // column the camera's stands in from x 928.
    EXPECT_LE(CataloguePicture("IMAGE_INT_BUTTONCOVER").mWidth, 96);
}

TEST(OverlayArt, FreeBallLevelsHaveTheirOwnColours)
{
    // The meter and the flash have one cel per free-ball level, green, pink
    // and yellow, as the overlay tints its glow.
    for (const char* name : {"IMAGE_INT_FREEBALLMETER", "IMAGE_INT_FBLIGHTUP"}) {
        PictureSpec design = CataloguePicture(name);
        ASSERT_EQ(design.mStyle, PictureStyle::OVERLAY);
        const int cels = 3;
        const int cw = design.mWidth / std::max(1, design.mCols);
        const int ch = design.mHeight / std::max(1, design.mRows);
        design.mCols = cels;
        design.mRows = 1;
        design.mWidth = cw * cels;
        design.mHeight = ch;
        const Canvas canvas = PaintPicture(design);
        const uint32_t c0 = MeanColor(canvas, 0, 0, cw, ch);
        const uint32_t c1 = MeanColor(canvas, cw, 0, cw, ch);
        const uint32_t c2 = MeanColor(canvas, 2 * cw, 0, cw, ch);
        // Green leads the first, blue the second (pink), red and green the
        // third (yellow, little blue).
        EXPECT_GT((c0 >> 8) & 0xFF, c0 & 0xFF) << name;
        EXPECT_GT(c1 & 0xFF, (c1 >> 8) & 0xFF) << name;
        EXPECT_GT((c2 >> 8) & 0xFF, c2 & 0xFF) << name;
        EXPECT_GT((c2 >> 16) & 0xFF, c2 & 0xFF) << name;
    }
}

// Where a picture's field (inside its rim, above its caption) shows one
// hue: green, or the light blue of an aiming guide. Pegs' blue is too dark
// for the second, their highlights too pale for either.
struct HueSpread {
    int pixels = 0;
    int top = -1, bottom = -1;
};

HueSpread FindHue(const Canvas& canvas, int width, int fieldH, bool green)
{
    HueSpread h;
    const int rim = 28;
    for (int y = rim; y < fieldH; ++y)
        for (int x = rim; x < width - rim; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            if (TandoTest::Alpha(p) < 200)
                continue;
            const bool hue = green ? g > 150 && g > r + 40 && g > b + 40 : g > 150 && b > 150 && r < 120;
            if (!hue)
                continue;
            ++h.pixels;
            if (h.top < 0)
                h.top = y;
            h.bottom = y;
        }
    return h;
}

TEST(OverlayArt, ThePowersPageShowsTheGreenPegAndItsLongerGuide)
{
    // The third level's page tells of the first power, a longer aiming
    // guide from a green peg: its picture shows green (a lit peg, and the
    // guide) from under the launcher down to the field's foot, where the
    // plain aim's guide on the first level's page stops short of it.
    const PictureSpec power = CataloguePicture("IMAGE_DLG_INSTRUCTIONS3");
    const PictureSpec aim = CataloguePicture("IMAGE_DLG_INSTRUCTIONS");
    EXPECT_NE(power.mLabel.find("guide"), std::string::npos) << power.mLabel;
    const int fieldH = power.mHeight * 7 / 10;
    const HueSpread guide = FindHue(PaintPicture(power), power.mWidth, fieldH, true);
    const HueSpread plain = FindHue(PaintPicture(aim), aim.mWidth, fieldH, false);
    std::printf("power: %d green pixels, rows %d to %d; aim: %d guide pixels, rows %d to %d\n", guide.pixels, guide.top,
                guide.bottom, plain.pixels, plain.top, plain.bottom);
    EXPECT_GT(guide.pixels, 200);
    EXPECT_LT(guide.top, fieldH * 4 / 10);
    EXPECT_GT(guide.bottom, fieldH * 95 / 100);
    ASSERT_GT(plain.pixels, 100);
    EXPECT_GT(guide.bottom - guide.top, (plain.bottom - plain.top) * 5 / 4);
}

TEST(OverlayArt, IntroCaptionsStayOffTheirPicturesRims)
{
    // A caption may cover only the picture's dark inside: a pixel it
    // changes that was not the inside's colour without it is a letter (or
    // its outline) on the frame's rim.
    const uint32_t inside = 0x170B64;
    auto far = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most =
                std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return most > 12;
    };
    for (const char* name :
         {"IMAGE_DLG_INSTRUCTIONS", "IMAGE_DLG_INSTRUCTIONS2", "IMAGE_DLG_INSTRUCTIONS3", "IMAGE_DLG_INSTRUCTIONS4",
          "IMAGE_DLG_INSTRUCTIONS_WHEEL", "IMAGE_DLG_INSTRUCTIONS_ZOOM"}) {
        const PictureSpec design = CataloguePicture(name);
        ASSERT_FALSE(design.mLabel.empty()) << name;
        PictureSpec bare = design;
        bare.mLabel.clear();
        const Canvas captioned = PaintPicture(design);
        const Canvas plain = PaintPicture(bare);
        int changed = 0, onRim = 0;
        for (int y = 0; y < design.mHeight; ++y)
            for (int x = 0; x < design.mWidth; ++x) {
                const uint32_t under = plain.PixelAt(x, y) & 0xFFFFFF;
                if (!far(captioned.PixelAt(x, y) & 0xFFFFFF, under))
                    continue;
                ++changed;
                onRim += far(under, inside) ? 1 : 0;
            }
        EXPECT_GT(changed, 200) << name << ": no caption drawn";
        EXPECT_EQ(onRim, 0) << name << ": caption pixels on the rim";
    }
}

} // namespace
