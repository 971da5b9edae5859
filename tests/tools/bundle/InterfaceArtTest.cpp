// The play screen's, the dialogs' and the character dialog's small pictures:
// the plan draws each as art of its own (never a labelled panel) at the size
// and cel grid the game reads, every cel paints, the cels of a picture
// differ, the same plan paints the same pixels, and the looks the game relies
// on hold (lit corners brighter, locked cards dark, arrows pointing the right
// way). A sheet of them all is written for a person to look at.

#include "tools/bundle/InterfaceArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ArtPixels.h"
#include "tools/bundle/BundlePlan.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/PicturePainter.h"

using namespace ZindleBundle;

namespace {

struct Planned {
    const char* mId;
    int mWidth, mHeight, mRows, mCols;
};

const Planned PICTURES[] = {
    {"IMAGE_CHR_YINYANGEYE", 24, 24, 1, 1},
    {"IMAGE_LS_THUMBNAILS_ZINDLE", 1968, 1230, 5, 6},
    {"IMAGE_LS_THUMBNAILS_ZINDLE2", 1968, 1230, 5, 6},
    {"IMAGE_LS_THUMBNAILS_QUORLS", 1968, 1230, 5, 6},
    {"IMAGE_LS_THUMBNAILS_QUORLS2", 1968, 1230, 5, 6},
    {"IMAGE_SCREENFRAMEFF", 192, 96, 1, 2},
    {"IMAGE_SCREENFRAMEFIRE", 96, 192, 2, 1},
    {"IMAGE_DLG_STAGEBULLET", 32, 32, 1, 1},
    {"IMAGE_FFWD_BACKING", 128, 64, 1, 1},
    {"IMAGE_INT_FBCENTERDISC", 64, 64, 1, 1},
    {"IMAGE_INT_FEVERRAILING", 128, 64, 1, 1},
    {"IMAGE_INT_WHEEL_OVERLAY", 78, 128, 1, 1},
    {"IMAGE_IP_BALL_METER_BOTTOM", 48, 24, 1, 1},
    {"IMAGE_IP_BALL_METER_TOP", 48, 24, 1, 1},
    {"IMAGE_IP_INSTANTREPLAY", 64, 64, 1, 1},
    {"IMAGE_DUNRO", 128, 160, 1, 1},
    {"IMAGE_DUNROSPEECH", 200, 130, 1, 1},
    {"IMAGE_16_VS", 352, 520, 1, 1},
    {"IMAGE_BLUERIBBON", 64, 88, 1, 1},
    {"IMAGE_DLG_ACEDRIBBON", 64, 88, 1, 1},
    {"IMAGE_IP_BANNERS", 296, 704, 11, 2},
    {"IMAGE_ZOOMCAM", 128, 64, 1, 1},
    {"IMAGE_ZOOMCAM_RIGHT", 128, 64, 1, 1},
    {"IMAGE_GUIDEARROW", 32, 32, 1, 1},
    {"IMAGE_GUIDEHIT", 32, 32, 1, 1},
    {"IMAGE_TIPARROW", 64, 32, 1, 2},
    {"IMAGE_CHARSEL_12_QUESTIONMARK", 320, 440, 1, 1},
    {"IMAGE_CHARSEL_14_ONE", 44, 44, 1, 1},
    {"IMAGE_CHARSEL_15_TWO", 44, 44, 1, 1},
    {"IMAGE_CHR_CHARACTERS", 798, 256, 2, 6},
    {"IMAGE_CHR_CHARACTERSHADOWS", 798, 256, 2, 6},
};

// The picture the whole plan gives an id, as an own file or an atlas entry.
const PictureSpec* FindPlanned(const BundlePlan& plan, const std::string& id)
{
    for (const PlannedImage& image : plan.mImages)
        if (image.mPicture.mId == id)
            return &image.mPicture;
    for (const PlannedAtlas& atlas : plan.mAtlases)
        for (const PlannedAtlasEntry& entry : atlas.mEntries)
            if (entry.mPicture.mId == id)
                return &entry.mPicture;
    return nullptr;
}

struct Block {
    int mX, mY, mW, mH;
};

Block CelBlock(const PictureSpec& design, int cel)
{
    const int cols = std::max(1, design.mCols), rows = std::max(1, design.mRows);
    const int cw = design.mWidth / cols, ch = design.mHeight / rows;
    return {(cel % cols) * cw, (cel / cols) * ch, cw, ch};
}

int Painted(const Canvas& canvas, const Block& b)
{
    int n = 0;
    for (int y = b.mY; y < b.mY + b.mH; ++y)
        for (int x = b.mX; x < b.mX + b.mW; ++x)
            n += (canvas.PixelAt(x, y) >> 24) > 24;
    return n;
}

// The mean brightness (0-255) of the painted pixels.
double MeanLight(const Canvas& canvas, const Block& b)
{
    double sum = 0;
    int n = 0;
    for (int y = b.mY; y < b.mY + b.mH; ++y)
        for (int x = b.mX; x < b.mX + b.mW; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            if ((p >> 24) <= 24)
                continue;
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
            ++n;
        }
    return n == 0 ? 0 : sum / n;
}

// The mean colour of the painted pixels, as 0xRRGGBB.
uint32_t MeanColor(const Canvas& canvas, const Block& b)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = b.mY; y < b.mY + b.mH; ++y)
        for (int x = b.mX; x < b.mX + b.mW; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            if ((p >> 24) <= 24)
                continue;
            for (int k = 0; k < 3; ++k)
                sum[k] += (p >> (16 - 8 * k)) & 0xFF;
            ++n;
        }
    if (n == 0)
        return 0;
    uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k)
        rgb = rgb << 8 | static_cast<uint32_t>(sum[k] / n);
    return rgb;
}

bool SameCels(const Canvas& canvas, const Block& a, const Block& b)
{
    for (int y = 0; y < a.mH; ++y)
        for (int x = 0; x < a.mW; ++x)
            if (canvas.PixelAt(a.mX + x, a.mY + y) != canvas.PixelAt(b.mX + x, b.mY + y))
                return false;
    return true;
}

class InterfaceArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sPlan = new BundlePlan(CataloguePlan()); }
    static void TearDownTestSuite()
    {
        delete sPlan;
        sPlan = nullptr;
    }
    static const PictureSpec& Design(const char* id)
    {
        const PictureSpec* design = FindPlanned(*sPlan, id);
        EXPECT_NE(design, nullptr) << id;
        static const PictureSpec NONE;
        return design ? *design : NONE;
    }
    static BundlePlan* sPlan;
};

BundlePlan* InterfaceArtTest::sPlan = nullptr;

TEST_F(InterfaceArtTest, EachIsDrawnAtItsPlannedSizeAndEveryCelPaintsAndDiffers)
{
    std::vector<PictureSpec> designs;
    for (const Planned& want : PICTURES) {
        const PictureSpec& design = Design(want.mId);
        EXPECT_NE(design.mStyle, PictureStyle::PANEL) << want.mId;
        EXPECT_EQ(design.mWidth, want.mWidth) << want.mId;
        EXPECT_EQ(design.mHeight, want.mHeight) << want.mId;
        EXPECT_EQ(design.mRows, want.mRows) << want.mId;
        EXPECT_EQ(design.mCols, want.mCols) << want.mId;
        if (design.mWidth != want.mWidth || design.mHeight != want.mHeight)
            continue;
        const Canvas canvas = PaintPicture(design);
        const int cels = std::max(1, design.mRows) * std::max(1, design.mCols);
        for (int cel = 0; cel < cels; ++cel) {
            const Block block = CelBlock(design, cel);
            // The VS badge sits small in the middle of the clear space the
            // dialog gives it.
            const int share = std::string(want.mId) == "IMAGE_16_VS" ? 200 : 20;
            EXPECT_GT(Painted(canvas, block), block.mW * block.mH / share) << want.mId << " cel " << cel;
            if (cel > 0) {
                EXPECT_FALSE(SameCels(canvas, CelBlock(design, cel - 1), block)) << want.mId << " cel " << cel;
            }
        }
        // The same plan paints the same pixels.
        const Canvas again = PaintPicture(design);
        bool same = true;
        for (int y = 0; y < design.mHeight && same; ++y)
            for (int x = 0; x < design.mWidth && same; ++x)
                same = canvas.PixelAt(x, y) == again.PixelAt(x, y);
        EXPECT_TRUE(same) << want.mId;
        designs.push_back(design);
    }

    std::string error;
    EXPECT_TRUE(TandoTest::WriteDesignSheet(designs, 1600, "InterfaceArtSheet.png", &error)) << error;
}

TEST_F(InterfaceArtTest, HeldCornersAndActivePowersLightUp)
{
    // Cel 1 is shown while the corner is held or the power is on.
    for (const char* id : {"IMAGE_SCREENFRAMEFF", "IMAGE_SCREENFRAMEFIRE", "IMAGE_IP_BANNERS"}) {
        const PictureSpec& design = Design(id);
        const Canvas canvas = PaintPicture(design);
        EXPECT_GT(MeanLight(canvas, CelBlock(design, 1)), MeanLight(canvas, CelBlock(design, 0)) + 10) << id;
    }
    // The fire corner's cels stand one above the other, and each is a cap on
    // the screen's bottom-right corner: painted there, clear at its top-left.
    const PictureSpec& fire = Design("IMAGE_SCREENFRAMEFIRE");
    const Canvas canvas = PaintPicture(fire);
    for (int c = 0; c < 2; ++c) {
        const Block cel = CelBlock(fire, c);
        EXPECT_EQ(cel.mX, 0);
        EXPECT_EQ(cel.mY, c * cel.mH);
        const int q = cel.mW / 4;
        EXPECT_EQ(Painted(canvas, {cel.mX, cel.mY, q, q}), 0) << c;
        EXPECT_EQ(Painted(canvas, {cel.mX + cel.mW - q, cel.mY + cel.mH - q, q, q}), q * q) << c;
    }
}

TEST_F(InterfaceArtTest, BannersWearEachCharactersColour)
{
    const PictureSpec& design = Design("IMAGE_IP_BANNERS");
    const Canvas canvas = PaintPicture(design);
    // A row per character in the game's order: the first is blue, the second
    // green, the eighth red.
    const struct {
        int mRow, mStrong, mWeak; // channel shifts: 16 red, 8 green, 0 blue
    } CASES[] = {{0, 0, 16}, {1, 8, 0}, {7, 16, 0}};
    for (const auto& c : CASES) {
        for (int column = 0; column < 2; ++column) {
            const uint32_t mean = MeanColor(canvas, CelBlock(design, 2 * c.mRow + column));
            EXPECT_GT((mean >> c.mStrong) & 0xFF, ((mean >> c.mWeak) & 0xFF) + 16) << c.mRow << " " << column;
        }
    }
}

TEST_F(InterfaceArtTest, LockedCardsAreDarkShadowsOfTheCards)
{
    const PictureSpec& cards = Design("IMAGE_CHR_CHARACTERS");
    const PictureSpec& shadows = Design("IMAGE_CHR_CHARACTERSHADOWS");
    const Canvas lit = PaintPicture(cards);
    const Canvas dark = PaintPicture(shadows);
    for (int cel = 0; cel < 12; ++cel) {
        const Block block = CelBlock(cards, cel);
        EXPECT_LT(MeanLight(dark, block), MeanLight(lit, block) * 0.7) << cel;
        // The same card shape, so the grid lines up either way.
        EXPECT_NEAR(Painted(dark, block), Painted(lit, block), block.mW * block.mH / 20) << cel;
    }
}

TEST_F(InterfaceArtTest, TipArrowsPointDownThenUp)
{
    const PictureSpec& design = Design("IMAGE_TIPARROW");
    const Canvas canvas = PaintPicture(design);
    // Near the end it points to an arrow narrows to its tip; at the other end
    // its shaft is wider.
    for (int cel = 0; cel < 2; ++cel) {
        const Block b = CelBlock(design, cel);
        const int nearTop = Painted(canvas, {b.mX, b.mY + 5, b.mW, 1});
        const int nearBottom = Painted(canvas, {b.mX, b.mY + b.mH - 6, b.mW, 1});
        if (cel == 0) {
            EXPECT_GT(nearTop, nearBottom + 3);
        } else {
            EXPECT_GT(nearBottom, nearTop + 3);
        }
    }
}

TEST_F(InterfaceArtTest, SpeechBubbleIsDarkUnderTheWhiteWord)
{
    // The game writes the word in white a little above the bubble's middle.
    const PictureSpec& design = Design("IMAGE_DUNROSPEECH");
    const Canvas canvas = PaintPicture(design);
    const Block word{design.mWidth / 4, design.mHeight / 2 - 34, design.mWidth / 2, 24};
    EXPECT_EQ(Painted(canvas, word), word.mW * word.mH);
    EXPECT_LT(MeanLight(canvas, word), 128);
}

TEST_F(InterfaceArtTest, YinYangIsHalfDarkHalfLight)
{
    const PictureSpec& design = Design("IMAGE_CHR_YINYANGEYE");
    const Canvas canvas = PaintPicture(design);
    int dark = 0, light = 0;
    for (int y = 0; y < design.mHeight; ++y)
        for (int x = 0; x < design.mWidth; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            if ((p >> 24) < 250)
                continue;
            if ((p & 0xFF) < 64)
                ++dark;
            else if ((p & 0xFF) > 192)
                ++light;
        }
    EXPECT_GT(dark, 0);
    EXPECT_NEAR(dark, light, (dark + light) / 5);
}

TEST(InterfaceArt, OtherNamesAreLeftToTheOtherPainters)
{
    for (const char* name : {"DLG_TEXTBOX", "INT_WHEEL", "CHR_CHARACTER01", "TINYBLUERIBBON", "GUIDERECT", ""}) {
        PictureSpec design;
        EXPECT_FALSE(InterfacePicture(name, design)) << name;
        EXPECT_EQ(design.mStyle, PictureStyle::PANEL) << name;
    }
}

} // namespace

TEST_F(InterfaceArtTest, PortraitsKeepTheirFiguresWhereTheScreensShowThem)
{
    // The character dialog and the story screen draw each portrait at its
    // character's offset and cut it 15 pixels in from the screen's left edge
    // (the duel mirrors it at the right edge); the seventh stands 35 pixels
    // above the screen's top. Nothing of a figure may lie in what is cut.
    const struct {
        const char* mId;
        int mCutLeft, mCutTop;
    } PORTRAITS[] = {
        {"IMAGE_CHARSEL_01_TORVEK_LARGE", 65, 0},    {"IMAGE_CHARSEL_02_DUNRO_LARGE", 73, 0},
        {"IMAGE_CHARSEL_03_ZEFIRA_LARGE", 15, 0},    {"IMAGE_CHARSEL_04_GLOOBIX_LARGE", 0, 0},
        {"IMAGE_CHARSEL_05_CRUSTOV_LARGE", 73, 0},   {"IMAGE_CHARSEL_06_HOLLISK_LARGE", 96, 0},
        {"IMAGE_CHARSEL_07_VENNIA_LARGE", 85, 0},    {"IMAGE_CHARSEL_08_BRUSKO_LARGE", 109, 35},
        {"IMAGE_CHARSEL_09_SMOLDRETH_LARGE", 65, 0}, {"IMAGE_CHARSEL_10_WEXU_LARGE", 29, 0},
        {"IMAGE_CHARSEL_11_SELKARI_LARGE", 129, 0},  {"IMAGE_CHARSEL_12_QUESTIONMARK", 65, 0},
    };
    for (const auto& p : PORTRAITS) {
        const PictureSpec& design = Design(p.mId);
        ASSERT_EQ(design.mWidth, 320) << p.mId;
        ASSERT_EQ(design.mHeight, 440) << p.mId;
        const Canvas canvas = PaintPicture(design);
        EXPECT_EQ(Painted(canvas, {0, 0, p.mCutLeft, design.mHeight}), 0) << p.mId;
        EXPECT_EQ(Painted(canvas, {0, 0, design.mWidth, p.mCutTop}), 0) << p.mId;
        // The figure still fills a good part of what shows.
        const Block shown{p.mCutLeft, p.mCutTop, design.mWidth - p.mCutLeft, design.mHeight - p.mCutTop};
        EXPECT_GT(Painted(canvas, shown), shown.mW * shown.mH / 6) << p.mId;
    }
}

TEST_F(InterfaceArtTest, LargePortraitsOverADialogsCornerKeepTheirFiguresInsideItsFrame)
{
    // The credits and the profile list draw Wexu 21 and 33 pixels left of
    // their dialog, the extra-games screen Brusko 94 left of it and 35 above;
    // each dialog's frame begins 84 pixels in and 14 down.
    const struct {
        const char* mId;
        int mCutLeft, mCutTop;
    } PORTRAITS[] = {{"IMAGE_WEXU_LARGE", 117, 14}, {"IMAGE_BRUSKO_LARGE", 178, 49}};
    for (const auto& p : PORTRAITS) {
        const PictureSpec& design = Design(p.mId);
        const Canvas canvas = PaintPicture(design);
        EXPECT_EQ(Painted(canvas, {0, 0, p.mCutLeft, design.mHeight}), 0) << p.mId;
        EXPECT_EQ(Painted(canvas, {0, 0, design.mWidth, p.mCutTop}), 0) << p.mId;
        const Block shown{p.mCutLeft, p.mCutTop, design.mWidth - p.mCutLeft, design.mHeight - p.mCutTop};
        EXPECT_GT(Painted(canvas, shown), shown.mW * shown.mH / 6) << p.mId;
    }
}
