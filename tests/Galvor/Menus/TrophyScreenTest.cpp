// The challenge picker and its grid: which challenge a tap picks, which
// level lists are not fixed, the card a challenge opens, what PLAY starts
// ("pick" the level picker, anything else the board), the remembered
// place, catalogues shorter than the grid, and pictures of the picker.

#include "Galvor/Menus/TrophyScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/LevelScreen.h"
#include "Galvor/Menus/TrophyDetailsDialog.h"
#include "Galvor/Menus/TrophyThumbnailsWidget.h"
#include "Galvor/Menus/TrophyThumbnailsWidgetListener.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Records/TrophyPage.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/GameButton.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::DrawnText;

namespace {

// Drives the challenge picker through an app object and a catalogue the tests make up themselves,
// so that an expected index, text or level count can be worked out from a challenge's number. The
// fixture fills the trophy manager, then Show opens the screen or a test builds the grid alone.
// Taps go straight to the grid in its own coordinates, and the tests read back the selection, the
// card and the app's state. The app is shared by the suite, so the mode, the scroll offset and the
// catalogue are set afresh before a test runs.
struct TrophyListener final : TrophyThumbnailsWidgetListener {
    int mCalls = 0;
    void SelectionChanged() override { ++mCalls; }
};

class TrophyScreenTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite()
    {
        OpenMenus();
        // With no app the loads are passed over, so a failed start does not become a null
        // dereference in the suite's set-up.
        if (sApp != nullptr) {
            // The board a challenge starts reads the characters.
            sApp->Characters()->Load();
            sApp->Stages()->Load(nullptr);
        }
    }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base SetUp
        // still returns here. Without this check the lines below would go on with an app that may
        // not be ready.
        if (HasFatalFailure())
            return;
        ASSERT_GT(sApp->Stages()->GetNumLevels(), 10);
        sApp->SetGameMode(GameMode::Challenge);
        sApp->SetChallengeScrollOffset(0);
        Catalogue(20, 5);
    }

    void TearDown() override
    {
        // Runs before the base TearDown, while the app can still be used. Loading the trophies
        // again replaces the made-up catalogue, so the next user of the app does not find ids from
        // 1000 up.
        sApp->Mover()->Clear();
        sApp->SetGameMode(GameMode::None);
        sApp->Trophies()->Load(nullptr);
        MenuBundleTest::TearDown();
    }

    // Takes a running level number, five levels to a stage: 7 is level 2 of stage 1, both counted
    // from 0. The stage must exist, since its pointer is used unchecked.
    std::string LevelName(int i) { return sApp->Stages()->GetStageInfo(i / 5)->GetLevelInfo(i % 5)->mFileName; }

    // Pages of challenges with ids 1000 + index; challenge i plays levels
    // i % 4 + 1 of the stage catalogue.
    void Catalogue(int pages, int perPage)
    {
        TrophyMgr* mgr = sApp->Trophies();
        // Empties the manager first, so a test can call Catalogue again and get the new pages
        // instead of adding to the old ones.
        mgr->Clear();
        for (int p = 0; p < pages; ++p) {
            TrophyPage* page = mgr->AddPage(L"Page " + std::to_wstring(p + 1));
            page->mDesc = L"About page " + std::to_wstring(p + 1);
            for (int c = 0; c < perPage; ++c) {
                // The factor is 5 even when perPage is smaller, so an index keeps naming a place
                // in the grid: row i / 5, column i % 5. With three to a page, page 1 holds 5, 6
                // and 7, and 3 and 4 do not exist.
                const int i = p * 5 + c;
                SmartPtr<TrophyInfo> t(new TrophyInfo());
                t->mId = 1000 + i;
                t->mName = L"Challenge " + std::to_wstring(i);
                // The second challenge of a page (1, 6, 11 and so on) gets no description, which
                // lets the card test see the page's text used in its place.
                t->mDesc = c == 1 ? L"" : L"Win it with style.";
                // Challenge 7 has 7 % 4 = 3 and so gets four levels, 7 to 10; challenge 8 gets
                // one, level 8.
                for (int l = 0; l <= i % 4; ++l)
                    t->mLevels.push_back(LevelName(i % 50 + l));
                // The manager and the page share one record, so a change made through Challenge()
                // also shows in the grid, which goes by pages.
                mgr->AddTrophy(t);
                page->mTrophies.push_back(t);
            }
        }
    }

    // Catalogue makes new records, so look a challenge up again after calling it.
    TrophyInfo* Challenge(int index) { return sApp->Trophies()->GetTrophyInfoById(1000 + index); }

    // With fromTop false the grid opens at the scroll offset the app remembers, with true at the
    // top. The mover is cleared before the screen is handed back, so the tests do not read places
    // while a move is pending. A missing screen comes back as null, since the cast keeps null as
    // it is.
    TrophyScreen* Show(bool fromTop)
    {
        sApp->ShowTrophyScreen(fromTop);
        sApp->Mover()->Clear();
        return static_cast<TrophyScreen*>(GalvorAppStaging::CurTrophyScreen(*sApp));
    }

    static int Pitch() { return TrophyThumbnailsWidget::RowPitch(); }
    // The x one pixel inside the left edge of a column's cell, in the grid's coordinates. With an
    // inset of 10, a width of 100 and a gap of 6, column 2 would give 10 + 2 * 106 + 1 = 223.
    static int CellX(int column)
    {
        return Tando::Layout().TROPHY_SCR_THUMB_INSET_W +
               column * (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W) + 1;
    }

    // A member and not a local of a helper, because tests give the app its address and it must
    // stay valid while the screen is used.
    PlayerInfo mProfile;
};

TEST_F(TrophyScreenTest, ATapPicksTheChallengeOfItsRowAndColumn)
{
    struct Case {
        const char* what;
        int pack, x, y, index; // -1: nothing
    };
    const int w = TrophyThumbnailsWidget::RowWidth();
    // The index is first page * 5 + row * 5 + column. In the first pack, row 7 and column 1 give
    // 36; the second pack starts at page 8, so row 11 and column 4 give 40 + 55 + 4 = 99. CellX(1)
    // - 3 lies two pixels before the second cell, in the gap, and still picks 0.
    const Case cases[] = {
        {"left inset", 0, Tando::Layout().TROPHY_SCR_THUMB_INSET_W, 60, -1},
        {"first cell", 0, CellX(0), 60, 0},
        {"gap counts left", 0, CellX(1) - 3, 60, 0},
        {"page title counts below", 0, CellX(2), 5, 2},
        {"right of the fifth", 0, w - 2, 60, 4},
        {"row gap counts above", 0, CellX(3), Pitch() - 2, 3},
        {"last base row", 0, CellX(1), 7 * Pitch() + 60, 36},
        {"past the base rows", 0, CellX(1), 8 * Pitch() + 60, -1},
        {"second pack starts at page 8", 1, CellX(0), 60, 40},
        {"second pack's last row", 1, CellX(4), 11 * Pitch() + 60, 99},
    };
    for (const Case& c : cases) {
        sApp->SetLevelPack(c.pack);
        TrophyListener listener;
        TrophyThumbnailsWidget grid(sApp, &listener);
        grid.Resize(0, 0, w, grid.GetNumRows() * Pitch());
        // The catalogue has 20 pages: the first pack shows 8 of them and the second the 12 that
        // remain.
        EXPECT_EQ(grid.GetNumRows(), c.pack == 1 ? 12 : 8);
        grid.MouseUp(c.x, c.y, 1);
        EXPECT_EQ(grid.mSelected, c.index) << c.what;
        // The listener hears of a tap that picks something and of no other, so a miss must leave
        // the count at 0.
        EXPECT_EQ(listener.mCalls, c.index >= 0 ? 1 : 0) << c.what;
        if (c.index >= 0) {
            TRect<int> rect;
            grid.GetSelectedRect(&rect);
            EXPECT_TRUE(rect.Contains(CellX(c.index % 5), rect.mY + 1)) << c.what;
        }
    }
}

TEST_F(TrophyScreenTest, TheSameChallengeReusesItsPictureAnotherRendersIt)
{
    TrophyListener listener;
    TrophyThumbnailsWidget grid(sApp, &listener);
    grid.Resize(0, 0, TrophyThumbnailsWidget::RowWidth(), 8 * Pitch());
    grid.MouseUp(CellX(3), 60, 1);
    // Asking for the picture is what paints it and clears the stale flag. A tap only marks it
    // stale, and only when the selection changes, so the second tap on column 3 below costs no new
    // painting.
    MemoryImage* picture = grid.GetSelectedThumbnail();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(grid.mThumbnailStale);
    grid.MouseUp(CellX(3), 60, 1);
    EXPECT_FALSE(grid.mThumbnailStale);
    grid.MouseUp(CellX(2), 60, 1);
    EXPECT_TRUE(grid.mThumbnailStale);
    EXPECT_EQ(grid.GetSelectedThumbnail(), picture); // one picture, painted again
    EXPECT_FALSE(grid.mThumbnailStale);
}

TEST_F(TrophyScreenTest, LevelListsThatAreNotFixed)
{
    struct Case {
        std::vector<std::string> levels;
        bool random, pick;
    };
    // Case does not matter in either test. A random list is known by its first entry: a name that
    // begins with "rand" is enough, whatever follows it. "pick" must be the whole name, so
    // "pickle" is an ordinary level, and only a list with that single entry asks for the level
    // picker; two of them count as random but not as a pick.
    const Case cases[] = {
        {{"rand"}, true, false},    {{"RAND5"}, true, false},      {{"Random3", "x"}, true, false},
        {{"pick"}, true, true},     {{"PiCk"}, true, true},        {{"pick", "pick"}, true, false},
        {{"pickle"}, false, false}, {{"level_one"}, false, false}, {{}, false, false},
        {{"ran"}, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.levels.empty() ? "(none)" : c.levels[0];
        EXPECT_EQ(TrophyThumbnailsWidget::IsRandomLevelList(c.levels), c.random) << what;
        EXPECT_EQ(TrophyThumbnailsWidget::IsPickLevelList(c.levels), c.pick) << what;
    }
}

// A cell counts its levels only when there is more than one, and only as
// far as its table of counts goes; a random challenge draws its question
// mark either way.
TEST_F(TrophyScreenTest, ACellWritesItsLevelCountFromTwoToTen)
{
    struct Case {
        std::vector<std::string> levels;
        const wchar_t* text; // null: no count
        int x;
    };
    const std::string fixed = LevelName(2);
    // One level gives no number, 3 and 9 use the place for one digit, 10 the place for two, and 11
    // is past the table and gives none. Random lists follow the same counts as fixed ones.
    const Case cases[] = {
        {{fixed}, nullptr, 0},
        {{"rand"}, nullptr, 0},
        {{fixed, fixed, fixed}, L"3", Tando::Layout().TROPHY_SCR_LEVEL_SMALL_NUM_X},
        {std::vector<std::string>(9, "rand"), L"9", Tando::Layout().TROPHY_SCR_LEVEL_SMALL_NUM_X},
        {std::vector<std::string>(10, "rand2"), L"10", Tando::Layout().TROPHY_SCR_LEVEL_BIG_NUM_X},
        {std::vector<std::string>(11, "rand"), nullptr, 0},
    };
    for (const Case& c : cases) {
        Catalogue(1, 1);
        Challenge(0)->mLevels = c.levels;
        // The grid is only drawn here, never tapped, so it needs no listener.
        TrophyThumbnailsWidget grid(sApp, nullptr);
        grid.Resize(0, 0, TrophyThumbnailsWidget::RowWidth(), Pitch());
        std::vector<DrawnText> log;
        TandoTest::RecordingFont font(&log, 4);
        {
            // The block keeps the recording font in place for this one Draw. The log then holds
            // just what the grid writes in the outline font.
            TandoTest::FontSwap swap({&Res().FONT_OVERLOAD12OUTLINE}, &font);
            grid.Draw(&mG);
        }
        const size_t n = c.levels.size();
        if (c.text == nullptr) {
            EXPECT_TRUE(log.empty()) << n;
            continue;
        }
        ASSERT_EQ(log.size(), 1u) << n;
        EXPECT_EQ(log[0].text, c.text);
        EXPECT_EQ(log[0].x, Tando::Layout().TROPHY_SCR_THUMB_INSET_W + c.x);
        EXPECT_EQ(log[0].y, Tando::Layout().TROPHY_SCR_CAPTION_H + Tando::Layout().TROPHY_SCR_THUMB_H - 4);
    }
}

TEST_F(TrophyScreenTest, AChallengeOpensItsCardFilledFromTheRecord)
{
    mProfile.mPacks[0].mTrophySet.insert(1000 + 7);
    sApp->SetCurProfile(&mProfile);
    Challenge(8)->mLevels = {"Rand7"};
    TrophyScreen* picker = Show(true);
    ASSERT_NE(picker, nullptr);
    TrophyDetailsDialog* card = picker->mDetailsCard;
    struct Case {
        int index;
        int levels;
        bool random, solved;
        const wchar_t* text;
        int slots; // level slots filled
    };
    // The level counts follow from index % 4 + 1: 7 gives 4, 6 gives 3 and 5 gives 2. Challenge 8
    // was given a random list above, so it counts one level but fills no slot, as there is no
    // fixed level to show. Only 1007 is in the profile's set, so only 7 is solved.
    const Case cases[] = {
        {7, 4, false, true, L"Win it with style.", 3}, // four levels, three slots
        {6, 3, false, false, L"About page 2", 3},      // no description of its own: the page's
        {8, 1, true, false, L"Win it with style.", 0},
        {5, 2, false, false, L"Win it with style.", 2},
    };
    for (const Case& c : cases) {
        const int row = c.index / 5;
        picker->mThumbnails->MouseUp(CellX(c.index % 5), row * Pitch() + 60, 1);
        ASSERT_NE(card->mManager, nullptr) << c.index;
        EXPECT_EQ(std::wstring(card->mCaption), Challenge(c.index)->mName);
        EXPECT_EQ(card->mNumLevels, c.levels) << c.index;
        EXPECT_EQ(card->mIsRandom, c.random) << c.index;
        EXPECT_EQ(card->mIsSolved, c.solved) << c.index;
        EXPECT_EQ(card->mText, c.text) << c.index;
        EXPECT_EQ(card->mBadgeDelay, 50);
        int filled = 0;
        // Unused slots hold null, so the filled ones are counted and the size of mLevels does not
        // matter.
        for (LevelInfo* level : card->mLevels)
            filled += level != nullptr ? 1 : 0;
        EXPECT_EQ(filled, c.slots) << c.index;
        EXPECT_EQ(picker->mScroll->mScrollMode, ScrollWidget::SCROLL_MODE_NONE);
        // One card at a time: a tap while it is up changes nothing.
        picker->mThumbnails->MouseUp(CellX(0), 60, 1);
        // Challenge 0 has one level, so if its tap got through, the cards with 4, 3 or 2 levels
        // would now show 1.
        EXPECT_EQ(card->mNumLevels, c.levels);
        // Closing takes the card out of its manager and lets the grid scroll again. The next case
        // needs this, because a tap is ignored while a card is up.
        picker->Closed();
        EXPECT_EQ(card->mManager, nullptr);
        EXPECT_EQ(picker->mScroll->mScrollMode, ScrollWidget::SCROLL_MODE_VERTICAL);
    }
}

TEST_F(TrophyScreenTest, PlayStartsTheBoardOrTheLevelPickerForPick)
{
    struct Case {
        std::vector<std::string> levels;
        bool picker;
    };
    // The empty list stands for a fixed level here: the loop puts LevelName(3) in its place, so
    // the challenge never has an empty list.
    const Case cases[] = {{{"PICK"}, true}, {{"pick"}, true}, {{"rand3"}, false}, {{}, false}};
    for (const Case& c : cases) {
        TrophyInfo* challenge = Challenge(11);
        if (!c.levels.empty())
            challenge->mLevels = c.levels;
        else
            challenge->mLevels = {LevelName(3)};
        sApp->SetGameMode(GameMode::Challenge);
        TrophyScreen* picker = Show(true);
        // Scrolling down is a negative offset. The screen is moved by one row so that PLAY has a
        // place other than the top to store, which the offset check after the press reads back.
        picker->mScroll->SetScrollOffset(TPoint<float>(0.0f, -static_cast<float>(Pitch())), false);
        // Row 2 and column 1 make 2 * 5 + 1 = 11. The scrolling above does not change the tap,
        // since its coordinates belong to the grid and not to the visible part.
        picker->mThumbnails->MouseUp(CellX(1), 2 * Pitch() + 60, 1);
        ASSERT_EQ(picker->mThumbnails->mSelected, 11);
        for (int i = 0; i < 25; ++i)
            picker->mDetailsCard->Update();
        picker->mDetailsCard->ButtonDepress(ThumbnailDialog::PLAY_ID);
        EXPECT_EQ(sApp->CurTrophyId(), 1011);
        EXPECT_EQ(sApp->ChallengeScrollOffset(), -Pitch());
        EXPECT_EQ(sApp->GameMode(), GameMode::Challenge);
        EXPECT_EQ(GalvorAppStaging::CurTrophyScreen(*sApp), nullptr);
        if (c.picker) {
            LevelScreen* levels = static_cast<LevelScreen*>(GalvorAppStaging::CurLevelScreen(*sApp));
            ASSERT_NE(levels, nullptr);
            EXPECT_TRUE(levels->mPickForChallenge);
            EXPECT_EQ(levels->mHeader, challenge->mName);
            EXPECT_EQ(sApp->CurBoard(), nullptr);
        } else {
            EXPECT_NE(sApp->CurBoard(), nullptr);
            EXPECT_EQ(GalvorAppStaging::CurLevelScreen(*sApp), nullptr);
        }
        // The level picker left by the second case must be gone before the third expects none, and
        // likewise a board must not be left for a later check to find.
        sApp->CleanupScreens(true, true);
        sApp->Mover()->Clear();
    }
}

TEST_F(TrophyScreenTest, BackFromAChallengeTheGridIsWhereItWasAndTheFooterGoesToTheMenu)
{
    sApp->SetChallengeScrollOffset(-2 * Pitch());
    // The stored offset becomes the grid's mY inside the scroll view, so two rows down reads as -2
    // * Pitch(). Opening from the top must ignore that stored value.
    TrophyScreen* picker = Show(false);
    EXPECT_EQ(picker->mThumbnails->mY, -2 * Pitch());
    picker = Show(true);
    EXPECT_EQ(picker->mThumbnails->mY, 0);
    EXPECT_EQ(picker->mHeader, L"MASTER CHALLENGES");
    picker->ButtonDepress(GalvorDialog::ButtonIdYes);
    EXPECT_EQ(GalvorAppStaging::CurTrophyScreen(*sApp), nullptr);
    EXPECT_NE(sApp->CurMainMenu(), nullptr);
}

TEST_F(TrophyScreenTest, ACatalogueShorterThanTheGridShowsWhatItHolds)
{
    struct Case {
        int pages, perPage, pack, rows;
    };
    // In the second pack nine pages leave only page 8, so one row, and five pages leave none.
    // Three pages of three give three rows whose fourth and fifth cells are empty.
    const Case cases[] = {{3, 3, 0, 3}, {9, 5, 1, 1}, {5, 5, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        Catalogue(c.pages, c.perPage);
        sApp->SetLevelPack(c.pack);
        TrophyScreen* picker = Show(true);
        TrophyThumbnailsWidget* grid = picker->mThumbnails;
        EXPECT_EQ(grid->GetNumRows(), c.rows) << c.pages;
        // The last row has no gap below it, so one gap is taken off the height. With no rows that
        // would go below zero, hence the lower bound.
        EXPECT_EQ(grid->mHeight, std::max(0, c.rows * Pitch() - Tando::Layout().TROPHY_SCR_ROW_GAP_W));
        grid->MouseUp(CellX(4), 60, 1); // the fifth cell of the first row
        EXPECT_EQ(grid->mSelected >= 0, c.rows > 0 && c.perPage == 5) << c.pages;
        grid->MouseUp(CellX(0), c.rows * Pitch() + 60, 1); // below the last row
        // The second tap must neither open a card nor close one, so the state is still the one the
        // first tap left.
        EXPECT_EQ(picker->mDetailsCard->mManager != nullptr, c.rows > 0 && c.perPage == 5) << c.pages;
        // Nothing is compared here: the point is that partly filled and empty grids can be drawn
        // at all.
        DrawScreen();
    }
}

TEST_F(TrophyScreenTest, TheFirstRowsTitleIsAsBrightAsTheOthers)
{
    TrophyScreen* picker = Show(true);
    const TandoTest::PixelImage shot = DrawScreen();
    GalvorScrollWidget* view = picker->mScroll;
    const int left = picker->mX + view->mX;
    const int top = picker->mY + view->mY;
    // The whitest pixel of a row's title band: the white title at full
    // strength, unless something lies over it.
    auto whitest = [&](int row) {
        int best = 0;
        const int baseline =
            top + row * Pitch() + Tando::Layout().TROPHY_SCR_CAPTION_H - Tando::Layout().TROPHY_SCR_CAPTION_GAP_H;
        for (int y = baseline - 20; y < baseline; ++y)
            for (int x = left; x < left + view->mWidth; ++x) {
                // The smallest channel tells white from a bright colour: (255, 200, 40) counts as
                // 40, and only a pixel high in red, green and blue comes near 255.
                const TandoTest::Pixel p = shot.At(x, y);
                best = std::max(best, static_cast<int>(std::min({p.r, p.g, p.b})));
            }
        return best;
    };
    // The second row is the measure, and it must itself be almost white, or two equally dimmed
    // titles would pass. The first may then be at most 8 darker: for 250 it needs 242.
    const int second = whitest(1);
    EXPECT_GT(second, 240);
    EXPECT_GE(whitest(0), second - 8);
}

TEST_F(TrophyScreenTest, PicturesOfThePickerAndItsCard)
{
    mProfile.mPacks[0].mTrophySet = {1000, 1003, 1007};
    sApp->SetCurProfile(&mProfile);
    // Ten entries give the largest count a cell writes, together with the random mark, so the
    // picture shows both at once.
    Challenge(2)->mLevels = {"rand", "rand", "rand", "rand", "rand", "rand", "rand", "rand", "rand", "rand"};
    Challenge(4)->mLevels = {"pick"};
    TrophyScreen* picker = Show(true);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "TrophyScreen").empty());
    picker->mThumbnails->MouseUp(CellX(3), 60, 1);
    // These 115 updates are the 25 that the PLAY test also runs, the 50 that mBadgeDelay starts
    // from on a new card, and 40 more. Challenge 3 is in the solved set, so the picture is taken
    // after the badge's wait has run down.
    for (int i = 0; i < 25 + 50 + 40; ++i)
        picker->mDetailsCard->Update();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "TrophyScreenCard").empty());

    sApp->SetLevelPack(1);
    Show(true);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "TrophyScreenSecondPack").empty());
}

} // namespace
