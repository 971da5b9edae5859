// The pictures of play's effects and powers: the plan draws each as art of
// its own (never a labelled panel) at the size and cel grid the game's
// drawing code relies on; every cel paints, animation frames differ, the
// pictures the game tints are drawn in white, and a sheet of them all is
// written for a person to look at.

#include "tools/bundle/PlayEffectsArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ArtPixels.h"
#include "tools/bundle/BundlePlan.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/CataloguePlan.h"
#include "tools/bundle/PicturePainter.h"

using namespace ZindleBundle;

namespace {

// What the game needs of each: one cel's size, the grid, and whether its
// cels are frames of one animation (which must move) or tinted by the game
// (drawn white, so the tint gives the colour).
struct Expected {
    const char* mId;
    int mCelWidth, mCelHeight, mRows, mCols;
    bool mAnimated;
    bool mTinted;
};

const Expected EXPECTED[] = {
    {"IMAGE_BUBBLES", 20, 20, 1, 4, false, false},
    {"IMAGE_FEVERTRAIL", 32, 32, 1, 1, false, true},
    {"IMAGE_SPACEBUBBLE", 128, 128, 1, 1, false, true},
    {"IMAGE_FEVERRAINBOW", 100, 64, 1, 1, false, false},
    {"IMAGE_FLAMETRAIL", 256, 98, 1, 1, false, false},
    {"IMAGE_CATCHERGLOW", 128, 144, 1, 1, false, true},
    {"IMAGE_LIGHTNING_FRONT", 32, 128, 1, 4, true, false},
    {"IMAGE_LIGHTNING_FRONT_SMALL", 24, 48, 1, 4, true, false},
    {"IMAGE_PYRAMIDRAY", 32, 128, 1, 1, false, true},
    {"IMAGE_BONUS_00_100000LIGHT", 104, 80, 1, 1, false, false},
    {"IMAGE_BONUS_01_50000LIGHT", 104, 80, 1, 1, false, false},
    {"IMAGE_BONUS_02_25000LIGHT", 104, 80, 1, 1, false, false},
    {"IMAGE_BONUS_03_10000LIGHT", 104, 80, 1, 1, false, false},
    {"IMAGE_BONUS_04_5000LIGHT", 104, 80, 1, 1, false, false},
    {"IMAGE_BONUS_05_100000", 104, 40, 1, 1, false, false},
    {"IMAGE_BONUS_06_50000", 104, 40, 1, 1, false, false},
    {"IMAGE_BONUS_07_25000", 104, 40, 1, 1, false, false},
    {"IMAGE_BONUS_08_10000", 104, 40, 1, 1, false, false},
    {"IMAGE_BONUS_09_5000", 104, 40, 1, 1, false, false},
    {"IMAGE_BONUSHALO", 160, 80, 1, 1, false, false},
    {"IMAGE_BONUSGLOW", 160, 64, 1, 1, false, false},
    {"IMAGE_BONUSGLOW_BLUE", 160, 64, 1, 1, false, false},
    {"IMAGE_BONUSGLOW_GREEN", 160, 64, 1, 1, false, false},
    {"IMAGE_CIRCLE", 64, 64, 1, 1, false, true},
    {"IMAGE_COINHEADS", 64, 64, 1, 1, false, false},
    {"IMAGE_COINHILIGHT", 64, 64, 1, 2, false, false},
    {"IMAGE_COINTAILS", 64, 64, 1, 1, false, false},
    {"IMAGE_FEVERSCORE", 576, 160, 1, 1, false, false},
    {"IMAGE_FEVERSCORETOP", 576, 160, 1, 1, false, false},
    {"IMAGE_XFEVER", 64, 64, 1, 10, false, false},
    {"IMAGE_FIREBALLFIRE", 48, 48, 5, 6, true, false},
    {"IMAGE_FLOWER", 40, 40, 1, 1, false, false},
    {"IMAGE_HAT", 48, 40, 1, 1, false, false},
    {"IMAGE_LEVEL_BONUSHOLE", 64, 64, 1, 1, false, false},
    {"IMAGE_LEVEL_COBRATREATS", 64, 48, 1, 1, false, false},
    {"IMAGE_LEVEL_LOBSTERCLAWL", 96, 64, 1, 1, false, false},
    {"IMAGE_LEVEL_LOBSTERCLAWR", 96, 64, 1, 1, false, false},
    {"IMAGE_LIGHTNING_BACK", 32, 128, 1, 1, false, true},
    {"IMAGE_LIGHTNING_ROD", 40, 100, 1, 1, false, false},
    {"IMAGE_LIGHTNING_ROD_ON", 40, 100, 1, 1, false, false},
    {"IMAGE_LIGHTNING_ROD_RING_BACK", 96, 32, 1, 1, false, false},
    {"IMAGE_LIGHTNING_ROD_RING_FRONT", 96, 32, 1, 1, false, false},
    {"IMAGE_LIGHTNING_ROD_ZAP", 40, 100, 1, 1, false, false},
    {"IMAGE_MAGICHAT", 48, 48, 1, 1, false, false},
    {"IMAGE_SPACEBURST", 128, 128, 1, 1, false, true},
    {"IMAGE_SPOOKYEYES", 32, 20, 1, 1, false, false},
    {"IMAGE_SPOOKYGHOST", 48, 56, 1, 1, false, true},
    {"IMAGE_SPOOKYPOOF1", 64, 64, 1, 2, false, true},
    {"IMAGE_SPOOKYPOOF2", 64, 64, 1, 2, false, true},
    {"IMAGE_SPOOKYTRAIL", 32, 32, 1, 1, false, true},
    {"IMAGE_STREAK", 16, 64, 1, 1, false, true},
};

// Every planned picture, own file or atlas entry, by id.
std::map<std::string, PictureSpec> PlannedPictures()
{
    std::map<std::string, PictureSpec> pictures;
    const BundlePlan plan = CataloguePlan();
    for (const PlannedImage& image : plan.mImages)
        pictures[image.mRecord.mId] = image.mPicture;
    for (const PlannedAtlas& atlas : plan.mAtlases)
        for (const PlannedAtlasEntry& entry : atlas.mEntries)
            pictures[entry.mId] = entry.mPicture;
    return pictures;
}

struct CelStats {
    int mPainted = 0;                     // pixels with alpha above 24
    long mRed = 0, mGreen = 0, mBlue = 0; // sums over the painted pixels
    std::vector<uint32_t> mPixels;
};

CelStats StatsOf(const Canvas& canvas, int x0, int y0, int w, int h)
{
    CelStats stats;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            stats.mPixels.push_back(p);
            if ((p >> 24) <= 24)
                continue;
            ++stats.mPainted;
            stats.mRed += (p >> 16) & 0xFF;
            stats.mGreen += (p >> 8) & 0xFF;
            stats.mBlue += p & 0xFF;
        }
    return stats;
}

// Pixels whose alpha differs by more than 16 between two cels.
int AlphaChanges(const CelStats& a, const CelStats& b)
{
    int n = 0;
    for (size_t i = 0; i < a.mPixels.size() && i < b.mPixels.size(); ++i)
        n += std::abs(static_cast<int>(a.mPixels[i] >> 24) - static_cast<int>(b.mPixels[i] >> 24)) > 16;
    return n;
}

TEST(PlayEffectsArt, EachPictureIsDrawnArtAtItsPlannedSizeAndGrid)
{
    const std::map<std::string, PictureSpec> planned = PlannedPictures();
    std::vector<PictureSpec> designs;
    for (const Expected& expected : EXPECTED) {
        SCOPED_TRACE(expected.mId);
        auto it = planned.find(expected.mId);
        ASSERT_NE(it, planned.end());
        const PictureSpec& design = it->second;
        EXPECT_EQ(design.mStyle, PictureStyle::EFFECT);
        EXPECT_EQ(design.mRows, expected.mRows);
        EXPECT_EQ(design.mCols, expected.mCols);
        EXPECT_EQ(design.mWidth, expected.mCelWidth * expected.mCols);
        EXPECT_EQ(design.mHeight, expected.mCelHeight * expected.mRows);

        const Canvas canvas = PaintPicture(design);
        const int cw = expected.mCelWidth, ch = expected.mCelHeight;
        std::vector<CelStats> cels;
        for (int cel = 0; cel < expected.mRows * expected.mCols; ++cel) {
            cels.push_back(StatsOf(canvas, (cel % expected.mCols) * cw, (cel / expected.mCols) * ch, cw, ch));
            EXPECT_GT(cels.back().mPainted, cw * ch / 50) << "cel " << cel;
        }
        // Cels of a grid are never copies; an animation's neighbours move.
        for (size_t cel = 1; cel < cels.size(); ++cel) {
            const int changed = AlphaChanges(cels[cel - 1], cels[cel]);
            EXPECT_GT(changed, expected.mAnimated ? cw * ch / 40 : 0) << "cel " << cel;
        }
        if (expected.mTinted) {
            // Near white where painted, so the game's tint shows true.
            const CelStats& first = cels.front();
            ASSERT_GT(first.mPainted, 0);
            EXPECT_GT(first.mRed / first.mPainted, 200);
            EXPECT_GT(first.mGreen / first.mPainted, 200);
            EXPECT_GT(first.mBlue / first.mPainted, 200);
        }
        // Pictures drawn over the board leave their corners clear.
        if (expected.mId != std::string("IMAGE_FEVERRAINBOW")) {
            EXPECT_LE(canvas.PixelAt(0, 0) >> 24, 24u);
        }
        designs.push_back(design);
    }

    // Everything side by side, for a person to look at.
    std::string error;
    EXPECT_TRUE(TandoTest::WriteDesignSheet(designs, 1200, "PlayEffectsArtSheet.png", &error)) << error;
}

TEST(PlayEffectsArt, ColoursTellThePiecesApart)
{
    auto paint = [](const char* id) { return PaintPicture(CataloguePicture(id)); };
    // The coin is gold: red over blue, on both faces.
    for (const char* id : {"IMAGE_COINHEADS", "IMAGE_COINTAILS"}) {
        const CelStats coin = StatsOf(paint(id), 0, 0, 64, 64);
        ASSERT_GT(coin.mPainted, 0) << id;
        EXPECT_GT(coin.mRed, coin.mBlue * 3 / 2) << id;
    }
    // The two faces show different emblems.
    const CelStats heads = StatsOf(paint("IMAGE_COINHEADS"), 0, 0, 64, 64);
    const CelStats tails = StatsOf(paint("IMAGE_COINTAILS"), 0, 0, 64, 64);
    int differing = 0;
    for (size_t i = 0; i < heads.mPixels.size(); ++i)
        differing += heads.mPixels[i] != tails.mPixels[i];
    EXPECT_GT(differing, 64 * 64 / 20);

    // The rainbow's bands run red at the top to violet at the bottom, and
    // the columns the game steps through are not all alike.
    const Canvas rainbow = paint("IMAGE_FEVERRAINBOW");
    const uint32_t top = rainbow.PixelAt(50, 10), bottom = rainbow.PixelAt(50, 54);
    EXPECT_GT((top >> 16) & 0xFF, top & 0xFF);
    EXPECT_GT(bottom & 0xFF, (bottom >> 8) & 0xFF);
    EXPECT_NE(rainbow.PixelAt(0, 32), rainbow.PixelAt(12, 32));

    // A bucket's lit label is brighter than its value plate, over which the
    // bucket draws the label's middle.
    const CelStats lit = StatsOf(paint("IMAGE_BONUS_00_100000LIGHT"), 0, 20, 104, 40);
    const CelStats plate = StatsOf(paint("IMAGE_BONUS_05_100000"), 0, 0, 104, 40);
    ASSERT_GT(lit.mPainted, 0);
    ASSERT_GT(plate.mPainted, 0);
    EXPECT_GT((lit.mRed + lit.mGreen + lit.mBlue) / lit.mPainted,
              (plate.mRed + plate.mGreen + plate.mBlue) / plate.mPainted);

    // The hole's disc is solid to its edge: opaque a pixel inside it, clear
    // a pixel outside.
    const Canvas disc = paint("IMAGE_CIRCLE");
    EXPECT_EQ(disc.PixelAt(32, 32) >> 24, 255u);
    EXPECT_EQ(disc.PixelAt(1, 32) >> 24, 255u);
    EXPECT_EQ(disc.PixelAt(32, 62) >> 24, 255u);
    EXPECT_LE(disc.PixelAt(4, 4) >> 24, 8u);

    // The rod's orb, at the picture's middle, lights up when charged and
    // blazes when it zaps.
    auto orb = [&](const char* id) { return StatsOf(paint(id), 10, 40, 20, 20); };
    const CelStats idle = orb("IMAGE_LIGHTNING_ROD"), on = orb("IMAGE_LIGHTNING_ROD_ON"),
                   zap = orb("IMAGE_LIGHTNING_ROD_ZAP");
    EXPECT_GT(on.mBlue / on.mPainted, idle.mBlue / idle.mPainted);
    EXPECT_GT(zap.mRed / zap.mPainted, on.mRed / on.mPainted);

    // The two claws mirror each other.
    const Canvas left = paint("IMAGE_LEVEL_LOBSTERCLAWL"), right = paint("IMAGE_LEVEL_LOBSTERCLAWR");
    for (int y = 4; y < 64; y += 12) {
        for (int x = 0; x < 96; x += 7) {
            EXPECT_NEAR(static_cast<int>(left.PixelAt(x, y) >> 24), static_cast<int>(right.PixelAt(95 - x, y) >> 24), 2)
                << x << "," << y;
        }
    }
}

TEST(PlayEffectsArt, OtherNamesAreLeftToTheGeneralStyles)
{
    for (const char* name : {"BALL", "XFEVERGLOW", "LIGHTNING_SPARK", "SPACESTAR", "FEVERGLOWSTAR", "HATS", ""}) {
        PictureSpec design;
        EXPECT_FALSE(PlayEffectPicture(name, design)) << name;
        EXPECT_EQ(design.mStyle, PictureStyle::PANEL) << name;
    }
}

} // namespace
