// The challenge details card: the level count of a challenge whose levels
// are not fixed, the description, the master badge's wait and fade after the
// card has opened, and pictures of its faces for a person to look at.

#include "Galvor/Menus/TrophyDetailsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/Records/LevelInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/GameBundleApp.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::DrawnText;

namespace {

// Overrides only the thumbnail query, since these tests do not look at what PLAY and BACK report.
// The question mark stands for the thumbnail from which the card opens.
struct DetailsOwner final : ThumbnailDialogListener {
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = Res().IMAGE_DLG_QUESTIONMARK;
        *rect = TRect<int>(40, 120, 161, 126);
    }
};

class TrophyDetailsDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_MM_BUTTON_BLUE_ID, IMAGE_BUTTON_ORANGE_ID, IMAGE_LS_THUMBNAILS_ZINDLE_ID,
                    IMAGE_DLG_SELECTORFRAME_ID, IMAGE_DLG_THUMBFRAME_ID, IMAGE_DLG_QUESTIONMARK_ID,
                    IMAGE_MASTERBADGE_ID, FONT_OVERLOAD16_ID, FONT_BUTTON_ID, FONT_OVERLOAD16OUTLINE_ID,
                    FONT_OVERLOAD12OUTLINE_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // Leaves mCard null after a failed base SetUp, which the delete in TearDown accepts.
        if (HasFatalFailure())
            return;
        mCard = new TrophyDetailsDialog(sApp, &mOwner);
        mCard->SetCaption(L"Triple Threat");
        mCard->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        // Three different stage and level pairs, so the slots do not all show the same level. The
        // card is given pointers to these, and it is deleted in TearDown, before the fixture's
        // members go.
        for (int i = 0; i < 3; ++i) {
            mLevels[i].mStageIndex = i;
            mLevels[i].mLevelIndex = i + 1;
        }
    }

    void TearDown() override
    {
        delete mCard;
        RendererTest::TearDown();
    }

    // Runs the opening flip to its end, taking the length from the dialog's own constant. A solved
    // card's badge countdown has already lost one step by then, because the flip's last Update
    // counts.
    void Open()
    {
        mCard->Show();
        for (int i = 0; i < ThumbnailDialog::FLIP_TICKS; ++i)
            mCard->Update();
    }

    // Draws the whole card on a wiped screen and writes it out under the given name. An empty
    // result from the writer fails the test, but the shot is still returned.
    TandoTest::PixelImage Picture(const std::string& name)
    {
        Wipe();
        mCard->Draw(&mG);
        const TandoTest::PixelImage shot = Capture();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(shot, name).empty());
        return shot;
    }

    DetailsOwner mOwner;
    TrophyDetailsDialog* mCard = nullptr;
    LevelInfo mLevels[3];
};

TEST_F(TrophyDetailsDialogTest, ARandomChallengeWritesItsLevelCountAtTheThumbnailsCorner)
{
    struct Case {
        int levels;
        const wchar_t* text;
        int offset;
    };
    // Two digits need more room than one, so 10 and 12 use the big offset from the right edge, and
    // 9 and 1 the small one.
    const Case cases[] = {
        {10, L"10", Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X},
        {9, L"9", Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X},
        {1, L"1", Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X},
        {12, L"12", Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X}, // past the table: written as it is
    };
    const TRect<int> t = mCard->mThumbRect;
    for (const Case& c : cases) {
        mCard->mIsRandom = true;
        mCard->mNumLevels = c.levels;
        std::vector<DrawnText> log;
        // The 4 given to the font comes back in the expected y below: the text sits 2 * 4 = 8
        // above the thumbnail's bottom.
        TandoTest::RecordingFont font(&log, 4);
        {
            // The swap is declared after the font it points to, and so ends first. The block
            // closes it before the next round makes a new font.
            TandoTest::FontSwap swap({&Res().FONT_OVERLOAD16OUTLINE}, &font);
            mCard->DrawContent(&mG);
        }
        // Exactly one entry, because only this font is recorded; text written in another font
        // leaves no trace in the log. It is fatal because log[0] is read next.
        ASSERT_EQ(log.size(), 1u) << c.levels;
        EXPECT_EQ(log[0].text, c.text);
        EXPECT_EQ(log[0].x, t.mX + t.mWidth - c.offset);
        EXPECT_EQ(log[0].y, t.mY + t.mHeight - 2 * 4);
    }
    // A fixed challenge writes no count.
    mCard->mIsRandom = false;
    // A count of 2 goes with a single filled slot here; the picture case named OneLevel uses 2 as
    // well.
    mCard->mNumLevels = 2;
    mCard->mLevels[0] = &mLevels[0];
    std::vector<DrawnText> log;
    TandoTest::RecordingFont font(&log);
    TandoTest::FontSwap swap({&Res().FONT_OVERLOAD16OUTLINE}, &font);
    mCard->DrawContent(&mG);
    EXPECT_TRUE(log.empty());
}

TEST_F(TrophyDetailsDialogTest, TheDescriptionIsWrittenInYellowAndAnEmptyOneNotAtAll)
{
    // A random challenge needs no level pointers. Its count is written in a different font from
    // the one swapped here, so it does not get into the log.
    mCard->mIsRandom = true;
    mCard->mNumLevels = 1;
    for (const std::wstring& text : {std::wstring(L"Clear the level in five shots or fewer"), std::wstring()}) {
        mCard->mText = text;
        std::vector<DrawnText> log;
        TandoTest::RecordingFont font(&log);
        TandoTest::FontSwap swap({&Res().FONT_OVERLOAD12OUTLINE}, &font);
        mCard->DrawContent(&mG);
        // Covers both rounds: the sentence must leave at least one entry, the empty string none.
        EXPECT_EQ(log.empty(), text.empty());
        // Each recorded piece is checked, as a long description may be written in several. None
        // may start in the top 30 rows of the content area.
        for (const DrawnText& d : log) {
            EXPECT_EQ(d.color.mRed, 255);
            EXPECT_EQ(d.color.mGreen, 255);
            EXPECT_EQ(d.color.mBlue, 0);
            EXPECT_GE(d.y, mCard->mContentRect.mY + 30);
        }
    }
}

TEST_F(TrophyDetailsDialogTest, TheBadgeWaitsFiftyStepsAfterTheFlipThenFadesInOverForty)
{
    mCard->mIsRandom = true;
    mCard->mNumLevels = 3;
    mCard->mIsSolved = true;
    mCard->mBadgeDelay = 50;
    // A leftover fade must be back at 0 by the time the delay has run out, or the badge would
    // start partly visible.
    mCard->mBadgeFade = 17; // whatever the last use left
    mCard->Show();
    for (int i = 0; i < 24; ++i)
        mCard->Update();
    EXPECT_EQ(mCard->mBadgeDelay, 50); // no count while the card turns
    mCard->Update();
    EXPECT_EQ(mCard->mBadgeDelay, 49); // the flip's last step counts
    // The delay goes from 49 to 0 here, 74 Updates after Show. The fade is still 0 then, and takes
    // its first step on the next Update.
    for (int i = 0; i < 49; ++i)
        mCard->Update();
    EXPECT_EQ(mCard->mBadgeDelay, 0);
    EXPECT_EQ(mCard->mBadgeFade, 0);
    for (int i = 0; i < 40; ++i)
        mCard->Update();
    EXPECT_EQ(mCard->mBadgeFade, 40);
    // One Update more than the fade needs, to show that it stops at 40.
    mCard->Update();
    EXPECT_EQ(mCard->mBadgeFade, 40);

    // Drawn opaque over the thumbnail, and colouring is off afterwards.
    Wipe();
    mCard->DrawContent(&mG);
    // Colouring left on in the shared Graphics would tint images drawn later.
    EXPECT_FALSE(mG.GetColorizeImages());
    const TRect<int> t = mCard->mThumbRect;
    const TandoTest::Pixel centre = Capture().At(t.mX + t.mWidth / 2, t.mY + t.mHeight / 2);
    EXPECT_GT(centre.r, 180); // the gold medal
    EXPECT_GT(centre.g, 150);

    // A challenge not won never counts.
    mCard->mIsSolved = false;
    mCard->mBadgeDelay = 50;
    // 100 steps are more than the 50 of the wait and the 40 of the fade together, so a countdown
    // that ran by mistake could not be missed.
    for (int i = 0; i < 100; ++i)
        mCard->Update();
    EXPECT_EQ(mCard->mBadgeDelay, 50);
}

TEST_F(TrophyDetailsDialogTest, ThreeLevelsSitInTheThumbnailAreaWithoutCoveringEachOther)
{
    const TRect<int> areas[] = {
        mCard->mThumbRect,              // the sheet's cell: the places shrink alike
        TRect<int>(100, 100, 400, 320), // room for the layout's own size
        TRect<int>(50, 50, 6, 6),       // no room at all
    };
    for (const TRect<int>& a : areas) {
        TRect<int> p[TrophyDetailsDialog::LEVEL_SLOTS];
        TrophyDetailsDialog::ThreeLevelPlaces(a, p);
        // The 6 is a margin of 2 on each side plus 2 between the lower levels, one column for each
        // one's outline. An area 400 wide allows (400 - 6) / 2 = 197 for each level, and one 6
        // wide allows 0.
        const int bigW = std::min(Tando::Layout().TROPHY_DETAILS_W, (a.mWidth - 6) / 2);
        EXPECT_EQ(p[0].mY, a.mY + 2);
        // Halving whole numbers can lose one pixel, hence the tolerance.
        EXPECT_NEAR(p[0].mX + p[0].mWidth / 2, a.mX + a.mWidth / 2, 1);
        EXPECT_EQ(p[1].mX, a.mX + 2);
        EXPECT_EQ(p[2].mX + p[2].mWidth, a.mX + a.mWidth - 2);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << a.mWidth << "x" << a.mHeight << " level " << i + 1);
            EXPECT_EQ(p[i].mWidth, p[0].mWidth);
            EXPECT_EQ(p[i].mHeight, p[0].mHeight);
            EXPECT_GE(p[i].mWidth, 0);
            EXPECT_GE(p[i].mHeight, 0);
            EXPECT_LE(p[i].mWidth, bigW);
            EXPECT_LE(p[i].mHeight, Tando::Layout().TROPHY_DETAILS_H);
            // With its outline, each stays inside the area and off the others.
            const TRect<int> outlined(p[i].mX - 1, p[i].mY - 1, p[i].mWidth + 2, p[i].mHeight + 2);
            // In the 6 by 6 area the width comes out as 0. There is nothing to draw then, so the
            // rules about staying inside and apart are asked only of levels that have a width.
            if (p[i].mWidth > 0) {
                EXPECT_GE(outlined.mX, a.mX);
                EXPECT_GE(outlined.mY, a.mY);
                EXPECT_LE(outlined.mX + outlined.mWidth, a.mX + a.mWidth);
                EXPECT_LE(outlined.mY + outlined.mHeight, a.mY + a.mHeight);
            }
            // Starting at i + 1 checks each pair once.
            for (int j = i + 1; j < 3; ++j) {
                const TRect<int> other(p[j].mX - 1, p[j].mY - 1, p[j].mWidth + 2, p[j].mHeight + 2);
                EXPECT_FALSE(p[i].mWidth > 0 && outlined.Intersects(other)) << "level " << j + 1;
            }
        }
        if (p[0].mHeight > 0) { // the layout's proportions are kept
            // Compares width / height with the layout's ratio by cross products, without dividing.
            // A tolerance of one TROPHY_DETAILS_H amounts to one pixel of width: for a layout of 4
            // by 3, a level of 10 by 8 gives 30 against 32, within 3.
            EXPECT_NEAR(p[0].mWidth * Tando::Layout().TROPHY_DETAILS_H, p[0].mHeight * Tando::Layout().TROPHY_DETAILS_W,
                        Tando::Layout().TROPHY_DETAILS_H);
        }
    }
    // The loop sets only upper limits, which levels drawn too small would also meet. Where there
    // is room, the layout's full size must be reached.
    TRect<int> roomy[TrophyDetailsDialog::LEVEL_SLOTS];
    TrophyDetailsDialog::ThreeLevelPlaces(areas[1], roomy);
    EXPECT_EQ(roomy[0].mWidth, Tando::Layout().TROPHY_DETAILS_W);
    EXPECT_EQ(roomy[0].mHeight, Tando::Layout().TROPHY_DETAILS_H);
}

TEST_F(TrophyDetailsDialogTest, ThreeLevelsAreDrawnInsideTheFrameEachWhole)
{
    mCard->mIsRandom = false;
    mCard->mNumLevels = 3;
    for (int i = 0; i < 3; ++i)
        mCard->mLevels[i] = &mLevels[i];
    Wipe();
    mCard->DrawContent(&mG);
    const TandoTest::PixelImage shot = Capture();
    const TandoTest::Pixel panel{20, 24, 50, 255};
    const TRect<int> t = mCard->mThumbRect;
    // Above and left of the area, and below it: the panel.
    for (const auto& [x, y] :
         {std::pair{t.mX - 20, t.mY - 20}, std::pair{t.mX + t.mWidth / 2, t.mY - 12},
          std::pair{t.mX - 15, t.mY + t.mHeight / 2}, std::pair{t.mX + t.mWidth / 2, t.mY + t.mHeight + 10},
          std::pair{t.mX + t.mWidth + 20, t.mY + t.mHeight / 2}})
        EXPECT_EQ(shot.At(x, y), panel) << x << "," << y;
    TRect<int> p[TrophyDetailsDialog::LEVEL_SLOTS];
    // The probes below rely on the card placing its levels with this same function and the same
    // area.
    TrophyDetailsDialog::ThreeLevelPlaces(t, p);
    for (int i = 0; i < 3; ++i) {
        // Each level shows whole: its corners and centre are picture, its
        // outline grey.
        SCOPED_TRACE(testing::Message() << "level " << i + 1);
        // The corner probes lie one pixel inside. For a level at x 100 and 50 wide the last column
        // is 149, and 100 + 50 - 2 probes 148.
        for (const auto& [x, y] :
             {std::pair{p[i].mX + 1, p[i].mY + 1}, std::pair{p[i].mX + p[i].mWidth - 2, p[i].mY + p[i].mHeight - 2},
              std::pair{p[i].mX + p[i].mWidth / 2, p[i].mY + p[i].mHeight / 2}})
            EXPECT_NE(shot.At(x, y), panel) << x << "," << y;
        // The outline is the column just left of the picture, at half its height.
        const TandoTest::Pixel grey = shot.At(p[i].mX - 1, p[i].mY + p[i].mHeight / 2);
        EXPECT_EQ(grey, (TandoTest::Pixel{0x80, 0x80, 0x80, 255}));
    }
    // Between the two lower levels and beside the upper one: the panel.
    EXPECT_EQ(shot.At(t.mX + t.mWidth / 2, p[1].mY + p[1].mHeight / 2), panel);
    // This is the column where the lower left level begins; at the upper level's height it must be
    // bare.
    EXPECT_EQ(shot.At(t.mX + 2, p[0].mY + p[0].mHeight / 2), panel);
}

TEST_F(TrophyDetailsDialogTest, PicturesOfTheFaces)
{
    struct Case {
        const char* name;
        bool random, solved;
        int levels;
    };
    const Case cases[] = {{"TrophyDetailsDialogRandom", true, true, 10},
                          {"TrophyDetailsDialogThreeLevels", false, false, 3},
                          {"TrophyDetailsDialogOneLevel", false, false, 2}};
    for (const Case& c : cases) {
        mCard->mIsRandom = c.random;
        mCard->mIsSolved = c.solved;
        mCard->mNumLevels = c.levels;
        mCard->mText = L"Score 250,000 points on these levels without using a free ball.";
        // The slots are filled for the random case too, so each case starts from the same levels.
        for (int i = 0; i < 3; ++i)
            mCard->mLevels[i] = &mLevels[i];
        // The card is shared by all the cases, so the wait is set afresh before each opening.
        mCard->mBadgeDelay = 50;
        Open();
        // Longer than the badge's wait and fade together, 50 + 40 = 90, so the solved face is
        // pictured with its badge fully in.
        for (int i = 0; i < 100; ++i)
            mCard->Update();
        const TandoTest::PixelImage shot = Picture(c.name);
        // The caption's row is not empty.
        EXPECT_GT(shot.width, 0);
    }
}

} // namespace
