// The statistics screen on the generated bundle: its build (full screen, the
// paged horizontal view one page wide, the Back button), the page in view
// and its bullet, Back sliding the screen away to the pack chooser, the
// empty pages without a profile or games, and the statistic rows. Each of
// the four pages is written as a picture to the test's working folder
// (<build>/tests under ctest).

#include "Galvor/Menus/AdventureScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/AdventureStatsWidget.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Tests share one application, opened once for the suite, while the profile and its id are set up
// anew for each test.
class AdventureScreenTest : public TandoTest::MenuProfileTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    // GoogleTest runs the constructor before SetUp, so the id is already in place when the base
    // fixture's SetUp runs.
    AdventureScreenTest() { mProfile.mId = 5; }

    // Opens the screen and runs 150 updates before handing it back, so that tests look at it
    // settled and not at its first frame. The cast gives null when there is no such screen, which
    // is why callers assert on the result before using it.
    static AdventureScreen* Show()
    {
        sApp->ShowAdventureScreen(false);
        for (int i = 0; i < 150; ++i)
            sApp->UpdateFrames();
        return dynamic_cast<AdventureScreen*>(sApp->CurAdventureScreen());
    }

    // Turns to a page counted from 0, then runs one update before the caller draws or asks for the
    // page in view.
    static void TurnTo(AdventureScreen* screen, int page)
    {
        screen->mScrollWidget->SetPage(page, 0, false);
        sApp->UpdateFrames();
    }

    // A profile well into the game, with figures of four digits and more.
    void FillProfile()
    {
        // Most figures go to pack 0. Pack 1 gets the aced levels and the trophy, so the statistics
        // have something to gather from both packs.
        GameStats& current = mProfile.mPacks[0].mCurAdventureStats;
        current.mShots = 1234;
        current.mBestShot = 56789;
        current.mFeverScore = 250000;
        current.mFreeBalls[0] = 12;
        mProfile.mPacks[0].mAdventureScore = 1234567;
        mProfile.mPacks[0].mAdventureNumRetries = 3;
        mProfile.mTotalStats.mShots = 5000;
        // The index is part of each name, so the seven entries differ: "a0" to "a6" are cleared
        // and "b0" to "b6" aced.
        for (int i = 0; i < 7; ++i) {
            mProfile.mPacks[0].mClearedLevelSet.insert("a" + std::to_string(i));
            mProfile.mPacks[1].mAcedLevelSet.insert("b" + std::to_string(i));
        }
        mProfile.mPacks[1].mTrophySet.insert(4);
        mProfile.SubmitAdventureHighScore(98765);
        mProfile.SubmitAdventureHighScore(1200);
    }
};

TEST_F(AdventureScreenTest, BuiltFullScreenWithAPagedViewOnePageWide)
{
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mWidth, sApp->mWidth);
    EXPECT_EQ(screen->mHeight, sApp->mHeight);
    EXPECT_EQ(screen->mProfile, &mProfile);
    ScrollWidget* view = screen->mScrollWidget;
    EXPECT_EQ(view->mScrollMode, ScrollWidget::SCROLL_MODE_HORIZONTAL);
    EXPECT_TRUE(view->mPagingEnabled);
    EXPECT_EQ(view->mWidth, Tando::Layout().DIALOG_STATS_PAGE_WIDTH);
    // The view is centred by halves: in a window 1024 wide, a page of 600 would start at 512 - 300
    // = 212.
    EXPECT_EQ(view->mX, sApp->mWidth / 2 - Tando::Layout().DIALOG_STATS_PAGE_WIDTH / 2);
    EXPECT_EQ(view->mY, Tando::Layout().ADVERNTURE_SCREEN_SCROLL_TOP_Y);
    // The four pages lie side by side in one wide widget, of which the view shows a quarter at a
    // time.
    EXPECT_EQ(screen->mStatsWidget->mWidth, 4 * Tando::Layout().DIALOG_STATS_PAGE_WIDTH);
    EXPECT_EQ(screen->mBackButton->mWidth, Tando::Layout().ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH);
    EXPECT_EQ(screen->mBackButton->mY, Tando::Layout().ADVERNTURE_SCREEN_MENU_BUTTON_Y);
    EXPECT_EQ(screen->mBackButton->mLabel, L"Back");
    ASSERT_NE(screen->mScores, nullptr);
    // The pointers are compared, so the screen must hold the manager's own list and not a copy. A
    // change to that list is a change to what the screen reads.
    EXPECT_EQ(screen->mScores, sApp->HighScores()->GetScores("_adventure", false, -1));
}

TEST_F(AdventureScreenTest, ThePageInViewIsTheOneWithTheYellowBullet)
{
    // The bullets are judged by pixels read back from the renderer, so the test stops here if
    // there is none.
    ASSERT_TRUE(sGL->IsReady());
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Res().IMAGE_DLG_BULLET, nullptr);
    const int bullet = Res().IMAGE_DLG_BULLET->GetWidth();
    const int grow = Tando::Layout().ADVERNTURE_TEXTRECT_INFLATE_OFFSET;
    // This is the row through the middle of the bullets: the bottom of the view, the growth of its
    // text box, the gap below it, and half a bullet.
    const int bulletY = screen->mScrollWidget->mY + screen->mScrollWidget->mHeight + grow +
                        Tando::Layout().ADVERNTURE_SCREEN_BULLET_OFFSETY + Res().IMAGE_DLG_BULLET->GetHeight() / 2;
    for (int page = 0; page < 4; ++page) {
        TurnTo(screen, page);
        EXPECT_EQ(screen->GetPageInView(), page);
        const PixelImage image = DrawScreen();
        for (int b = 0; b < 4; ++b) {
            // Four bullets with gaps one bullet wide take up seven widths, so the row starts 3.5
            // widths left of the middle. With bullets 10 wide in a window of 1024, it starts at
            // 512 - 35 = 477 and the centres are at 482, 502, 522 and 542.
            const Pixel p = image.At(sApp->mWidth / 2 - bullet * 7 / 2 + b * 2 * bullet + bullet / 2, bulletY);
            if (b == page) {
                EXPECT_GT(p.r, 150) << page;
                EXPECT_LT(p.b, 100) << page << ": yellow";
            } else {
                EXPECT_GT(p.b, p.r + 40) << page << "/" << b << ": blue";
            }
        }
    }
}

TEST_F(AdventureScreenTest, BackSlidesTheScreenAwayAndOffersThePacksAgain)
{
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    // An unknown id goes first, because after Back the chooser is open and its absence could no
    // longer be checked.
    screen->ButtonDepress(7);
    EXPECT_EQ(sApp->GetDialog(45), nullptr) << "other ids do nothing";
    screen->ButtonDepress(AdventureScreen::BACK_BUTTON);
    EXPECT_NE(sApp->GetDialog(45), nullptr);
    // Back leaves the screen current, so the pointer from Show can still be compared here.
    EXPECT_EQ(sApp->CurAdventureScreen(), screen) << "removed by the next screen switch";
    EXPECT_EQ(GalvorAppStaging::LastScroll(*sApp), WIDGET_SCROLL_RIGHT);
}

TEST_F(AdventureScreenTest, WithoutAProfileTheScreenShowsItsEmptyPages)
{
    ASSERT_TRUE(sGL->IsReady());
    // The profile is taken away before the screen is built, so the screen has none from the start.
    sApp->SetCurProfile(nullptr);
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mProfile, nullptr);
    for (int page = 0; page < 4; ++page) {
        TurnTo(screen, page);
        // This asks only that each page can be turned to and drawn without a profile; what the
        // picture shows is not checked.
        EXPECT_FALSE(DrawScreen().pixels.empty());
    }
}

TEST_F(AdventureScreenTest, StatisticPagesDrawTheirValuesRightAligned)
{
    ASSERT_TRUE(sGL->IsReady());
    FillProfile();
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    // The values stand right-aligned in light green on the right half.
    auto count = [&](int page) {
        // Each count turns the page and draws again, so the two results come from separate
        // pictures.
        TurnTo(screen, page);
        const PixelImage image = DrawScreen();
        int green = 0;
        const ScrollWidget* view = screen->mScrollWidget;
        for (int y = view->mY; y < view->mY + view->mHeight; ++y)
            for (int x = view->mX + view->mWidth / 2; x < view->mX + view->mWidth; ++x) {
                const Pixel p = image.At(x, y);
                // The comparison adds 1 for a light green pixel and 0 otherwise. The upper bounds
                // on red and blue keep white and yellow text out: a pixel with red at 255 fails
                // whatever its green is.
                green += p.g > 200 && p.r > 100 && p.r < 180 && p.b < 180;
            }
        return green;
    };
    // Pages count from 0, so these are the third and the fourth.
    const int current = count(2);
    const int allTime = count(3);
    EXPECT_GT(current, 100);
    EXPECT_GT(allTime, 100);
}

TEST_F(AdventureScreenTest, ValuesCarrySeparatorsAndTheirMaximum)
{
    struct Case {
        int value, max;
        const wchar_t* text;
    };
    // A maximum above zero is added after a slash, while 0 and -1 leave it out. The value is not
    // cut down to its maximum, as 1,234 / 115 shows, and separators begin at 1000.
    const Case cases[] = {
        {0, 0, L"0"},
        {999, 0, L"999"},
        {1000, 0, L"1,000"},
        {1234567, 0, L"1,234,567"},
        {1234, 115, L"1,234 / 115"},
        {3, 100, L"3 / 100"},
        {5, -1, L"5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatValueText(c.value, c.max), c.text) << c.value << "/" << c.max;
}

TEST_F(AdventureScreenTest, EachPageIsWrittenAsAPicture)
{
    ASSERT_TRUE(sGL->IsReady());
    FillProfile();
    // This is the same list the screen will point to, so cutting it to six entries before Show
    // changes the page that is drawn.
    HighScoreMgr::ScoreList* scores = sApp->HighScores()->GetScores("_adventure", false, -1);
    ASSERT_NE(scores, nullptr);
    // Fewer than ten entries: the rest of the ranks stay empty.
    while (scores->size() > 6)
        scores->pop_back();
    AdventureScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    for (int page = 0; page < 4; ++page) {
        TurnTo(screen, page);
        EXPECT_FALSE(
            TandoTest::WriteScreenPicture(DrawScreen(), "AdventureScreenPage" + std::to_string(page + 1)).empty());
    }
    // The application is shared by the suite, so the scores are cleared for the tests that follow,
    // and only after the last page has been drawn.
    sApp->HighScores()->GetScoreMap().clear();
}

} // namespace
