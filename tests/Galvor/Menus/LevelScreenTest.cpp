// The level picker and its grid: which cell a touch picks (gaps, the label
// band, the second pack), the lock's flash, the random bar and its disabled
// cover, the card a level opens, starting a level, the remembered place,
// catalogues shorter than the grid, and pictures of the picker.

#include "Galvor/Menus/LevelScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/LevelDetailsDialog.h"
#include "Galvor/Menus/LevelThumbnailsWidget.h"
#include "Galvor/Menus/LevelThumbnailsWidgetListener.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/GameButton.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Tests the level picker at two depths: the thumbnail grid alone, with a listener that counts its
// calls, and the full picker opened through the application. Touches are sent straight to the grid
// in its own coordinates, and the tests then read the selection, the lock state, the card or the
// board that results. Slides, flips and scrolls advance only by explicit update calls, so a test
// has to step them before it reads an end position. Profile, game mode, scroll offset and
// catalogue live in the shared application; a profile is set before the grid or picker that is to
// show it is built.
struct Listener final : LevelThumbnailsWidgetListener {
    int mCalls = 0;
    void SelectionChanged() override { ++mCalls; }
};

class LevelScreenTest : public TandoTest::MenuBundleTest {
protected:
    // Runs once for the suite. The data is loaded only if opening the menus left an application to
    // load it into.
    static void SetUpTestSuite()
    {
        OpenMenus();
        if (sApp != nullptr) {
            // The board a level starts reads the characters.
            sApp->Characters()->Load();
            sApp->Stages()->Load(nullptr);
            sApp->Trophies()->Load(nullptr);
        }
    }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        // The index sums in these tests need a full catalogue that fills the grid exactly. It also
        // catches a shortened catalogue left over from another test.
        ASSERT_EQ(sApp->Stages()->GetNumLevels(), LevelThumbnailsWidget::NUM_LEVEL_INDICES);
        sApp->SetGameMode(GameMode::QuickPlay);
        // Without this, a picker not opened from the menu could start at a place an earlier test
        // remembered.
        sApp->SetLevelScrollOffset(0, 0);
    }

    void TearDown() override
    {
        sApp->Mover()->Clear();
        sApp->SetGameMode(GameMode::None);
        // Reloads the catalogue, since one test empties it and SetUp insists on the full number of
        // levels.
        sApp->Stages()->Load(nullptr);
        MenuBundleTest::TearDown();
    }

    // The picker as the application shows it, its slide finished.
    LevelScreen* Show(bool fromMenu, bool forChallenge)
    {
        sApp->ShowLevelScreen({.noSlide = false, .fromMenu = fromMenu, .forChallenge = forChallenge});
        sApp->Mover()->Clear();
        return static_cast<LevelScreen*>(GalvorAppStaging::CurLevelScreen(*sApp));
    }

    // A profile that has played the base pack up to (stage, level) and the
    // second pack up to (stage2, level2).
    void Progress(int stage, int level, int stage2, int level2)
    {
        mProfile.mPacks[0].mMaxStage = stage;
        mProfile.mPacks[0].mMaxLevel = level;
        mProfile.mPacks[1].mMaxStage = stage2;
        mProfile.mPacks[1].mMaxLevel = level2;
        sApp->SetCurProfile(&mProfile);
    }

    static int Pitch() { return LevelThumbnailsWidget::RowPitch(); }
    static int Tsw() { return LevelThumbnailsWidget::ThumbStageWidth(); }

    PlayerInfo mProfile;
};

TEST_F(LevelScreenTest, ATouchPicksTheCellUnderItOrNothing)
{
    Listener listener;
    LevelThumbnailsWidget grid(sApp, &listener);
    const int view = 900;
    // Row 0 holds the random bar, and stages start at row 1. The first side has stages 0 to 10,
    // the second stages 11 to 22, with five levels to a stage.
    grid.Resize(0, 0, view + Tsw(), 13 * Pitch());
    const int inset = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET;
    const int cell = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP;
    const int gap = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP;
    const int random = grid.GetRandomLevelIndex();
    struct Case {
        const char* what;
        int x, y, index; // -1: nothing
    };
    // An index is stage * 5 + level. Row 11 on the first side is stage 10, so its second cell is
    // 10 * 5 + 1 = 51; row 12 on the second side is stage 22, so its third cell is 22 * 5 + 2 =
    // 112. A cell begins one pixel past the inset, and the gaps to its right and below still
    // belong to it. The bar answers on both sides with one index.
    const Case cases[] = {
        {"left inset", inset, Pitch() + 5, -1},
        {"first level", inset + 1, Pitch() + 5, 0},
        {"gap right of a cell", inset + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + 2, Pitch() + 5, 0},
        {"fifth level", inset + 4 * cell + 3, Pitch() + 5, 4},
        {"row gap below a stage", inset + 1, 2 * Pitch() - 2, 0},
        {"stage 11", inset + 1 + cell, 11 * Pitch() + 5, 51},
        {"first side, row 12", inset + 1, 12 * Pitch() + 5, -1},
        {"random bar, first side", inset + 40, 10, random},
        {"random bar, second side", view + 2 * gap + 40, 10, random},
        {"label band", Tsw() + 10, Pitch() + 5, -1},
        {"label band edge", view + 2 * gap, Pitch() + 5, -1},
        {"second pack, first level", view + 2 * gap + 1, Pitch() + 5, 55},
        {"second pack, stage 23", view + 2 * gap + 1 + 2 * cell, 12 * Pitch() + 5, 112},
        {"second side, right inset", view + Tsw() - inset, Pitch() + 5, -1},
        {"below the last row", inset + 1, 13 * Pitch() + 1, -1},
    };
    for (const Case& c : cases) {
        // Both are reset, so a touch that picks nothing is seen as -1 with no call, whatever the
        // case before it did.
        grid.mSelected = -1;
        listener.mCalls = 0;
        grid.MouseUp(c.x, c.y, 1);
        EXPECT_EQ(grid.mSelected, c.index) << c.what;
        EXPECT_EQ(listener.mCalls, c.index >= 0 ? 1 : 0) << c.what;
    }
    // Touching the selected cell again tells the listener again.
    grid.mSelected = 7;
    grid.mPictureStale = false;
    // Row 2 and the third cell are stage 1, level 2, so the index is 1 * 5 + 2 = 7, the one
    // already selected. The picture need not be redrawn, but the listener must still hear of it,
    // which is how a closed card can be opened again. The count starts from 0, as the last case
    // picked nothing.
    grid.MouseUp(inset + 2 * cell + 1, 2 * Pitch() + 5, 1);
    EXPECT_EQ(grid.mSelected, 7);
    EXPECT_FALSE(grid.mPictureStale);
    EXPECT_EQ(listener.mCalls, 1);
}

TEST_F(LevelScreenTest, ALockedLevelFlashesItsLockEachTouchAndFadesOverThirtyTwoSteps)
{
    // Progress in the base pack ends in stage 1, so the fourth cell of that stage, index 1 * 5 + 3
    // = 8, is locked.
    Progress(1, 2, 11, 1);
    Listener listener;
    LevelThumbnailsWidget grid(sApp, &listener);
    grid.Resize(0, 0, 900 + Tsw(), 13 * Pitch());
    const int x = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET +
                  3 * (Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP) + 1;
    const int y = 2 * Pitch() + 5; // stage 1, level 3: locked
    EXPECT_TRUE(grid.mDisplayInfo[5].mLocked == false && grid.mDisplayInfo[6].mLocked == false);
    ASSERT_TRUE(grid.mDisplayInfo[8].mLocked);
    // A locked touch neither selects nor calls the listener; its one effect is to start the flash
    // at full strength.
    grid.MouseUp(x, y, 1);
    EXPECT_EQ(grid.mSelected, -1);
    EXPECT_EQ(listener.mCalls, 0);
    EXPECT_EQ(grid.mDisplayInfo[8].mLockFlash, 255);
    for (int i = 0; i < 10; ++i)
        grid.Update();
    // Each update takes off 8: 255 - 10 * 8 = 175.
    EXPECT_EQ(grid.mDisplayInfo[8].mLockFlash, 175);
    grid.MouseUp(x, y, 1);
    // A touch during the fade starts it again from the top instead of being ignored.
    EXPECT_EQ(grid.mDisplayInfo[8].mLockFlash, 255);
    for (int i = 0; i < 32; ++i)
        grid.Update();
    // 32 steps take off 256, one more than 255, so the value ends at -1. The next update must
    // leave it there and not count on downwards.
    EXPECT_EQ(grid.mDisplayInfo[8].mLockFlash, -1);
    grid.Update();
    EXPECT_EQ(grid.mDisplayInfo[8].mLockFlash, -1);
}

TEST_F(LevelScreenTest, TheRandomBarIsCoveredAndDeadUntilAPackIsPastItsFirstLevel)
{
    struct Case {
        int base, base2, disabled;
    };
    // (max level of stage 0, max level of stage 11)
    const Case cases[] = {{1, 1, true}, {2, 1, false}, {1, 2, false}};
    std::vector<int> brightness;
    for (const Case& c : cases) {
        Progress(0, c.base, 11, c.base2);
        Listener listener;
        LevelThumbnailsWidget grid(sApp, &listener);
        grid.Resize(0, 0, 900 + Tsw(), 13 * Pitch());
        EXPECT_EQ(grid.IsRandomDisabled(), c.disabled);
        // The bar's lit tint, or black over it.
        Wipe();
        grid.Draw(&mG);
        const TandoTest::PixelImage shot = Capture();
        int sum = 0;
        // Adds up every second row and every third column of the bar, which is enough to compare
        // its brightness between cases.
        for (int y = 0; y < LevelThumbnailsWidget::RowHeight(); y += 2)
            for (int x = 0; x < 900; x += 3) {
                const TandoTest::Pixel p = shot.At(x, y);
                sum += p.r + p.g + p.b;
            }
        brightness.push_back(sum);
        grid.MouseUp(100, 10, 1);
        EXPECT_EQ(grid.mSelected, c.disabled ? -1 : grid.GetRandomLevelIndex());
        // The refused touch on the bar must not be taken for one on the first level and flash its
        // lock.
        EXPECT_EQ(grid.mDisplayInfo[0].mLockFlash, 0);
    }
    // Covered in black when dead: darker than the live bar.
    EXPECT_LT(brightness[0] * 10, brightness[1] * 6);
    EXPECT_EQ(brightness[1], brightness[2]);
    // Without a profile every level can be picked, the bar too.
    sApp->SetCurProfile(nullptr);
    // A null listener will do here, because this grid is only questioned and not touched.
    LevelThumbnailsWidget grid(sApp, nullptr);
    EXPECT_FALSE(grid.IsRandomDisabled());
    EXPECT_TRUE(grid.CanSelectItem(114));
    EXPECT_FALSE(grid.CanSelectItem(-1));
    // Levels in a stage run from 0 to 4, so 5 is out of range even when nothing is locked.
    EXPECT_FALSE(grid.CanSelectLevel(0, 5));
}

TEST_F(LevelScreenTest, TheRandomBarStartsAnUnlockedLevelOrStaysWhenThereIsNone)
{
    // No profile: nothing to draw from, the bar stays selected.
    LevelScreen* picker = Show(true, false);
    ASSERT_NE(picker, nullptr);
    picker->mGrid->MouseUp(100, 10, 1);
    EXPECT_EQ(picker->mGrid->mSelected, picker->mGrid->GetRandomLevelIndex());
    EXPECT_EQ(sApp->CurBoard(), nullptr);
    EXPECT_EQ(picker->mGrid->GetSelectedLevelName(), L"Random Level");

    Progress(2, 3, 12, 2);
    // Puts the stage out of range, so the stage read after the touch must come from the bar's
    // choice.
    sApp->SetCurStage(-1);
    picker = Show(true, false);
    picker->mGrid->MouseUp(100, 10, 1);
    ASSERT_NE(sApp->CurBoard(), nullptr);
    // The choice is random, so the test checks what must hold for any result: the level is
    // unlocked, and the active pack is the one its stage belongs to, with stages above 10 in the
    // second.
    EXPECT_TRUE(mProfile.IsLevelUnlocked(sApp->CurStage(), sApp->CurLevel()))
        << sApp->CurStage() << "/" << sApp->CurLevel();
    EXPECT_EQ(sApp->Services().LevelPack(), sApp->CurStage() > 10 ? 1 : 0);
    EXPECT_EQ(GalvorAppStaging::CurLevelScreen(*sApp), nullptr); // the board replaced it
    LevelInfo* played = sApp->FindCurLevelInfo();
    ASSERT_NE(played, nullptr);
    // Starting a level stamps it with the current use counter, whether it came from the bar or
    // from a card.
    EXPECT_EQ(played->mLastUseStamp, sApp->Stages()->GetUseCounter());
}

TEST_F(LevelScreenTest, ALevelOpensItsCardAndPlayStartsIt)
{
    // Stage 1 lies below the furthest stage, 3, so its levels are open. The cleared set is keyed
    // by the level's file name.
    Progress(3, 0, 11, 0);
    mProfile.mPacks[0].mClearedLevelSet.insert(sApp->Stages()->GetStageInfo(1)->GetLevelInfo(2)->mFileName);
    LevelScreen* picker = Show(true, false);
    const int x = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET +
                  2 * (Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP) + 1;
    picker->mGrid->MouseUp(x, 2 * Pitch() + 5, 1); // stage 1, level 2
    LevelDetailsDialog* card = picker->mDetailsCard;
    // The card is made with the picker and is on screen only while it has a manager, so this
    // pointer is the test for open and closed throughout.
    ASSERT_NE(card->mManager, nullptr);
    LevelInfo* level = sApp->Stages()->GetStageInfo(1)->GetLevelInfo(2);
    EXPECT_EQ(card->mStage, 1);
    EXPECT_EQ(card->mLevel, 2);
    EXPECT_EQ(std::wstring(card->mCaption), level->mDisplayName);
    EXPECT_TRUE(card->mCleared);
    EXPECT_FALSE(card->mAced);
    ASSERT_NE(card->mHighScores, nullptr);
    EXPECT_EQ(card->mAceScoreText, CommaSeperate(level->mAceScore));
    EXPECT_EQ(card->mAceScoreLabel, L"Ace Score: ");
    // The grid must not scroll under an open card, or the cell the card flips back to would move
    // away.
    EXPECT_EQ(picker->mScroll->mScrollMode, ScrollWidget::SCROLL_MODE_NONE);
    EXPECT_TRUE(card->IsAnimating());

    // The flip starts from the tapped cell, in the picker's coordinates.
    TRect<int> from = card->mFlipper.mFromRect;
    // The sum goes from the scroll area to the cell. The grid's own x is left out because the view
    // is on the first pack, where it is 0.
    EXPECT_EQ(from.mX,
              picker->mScroll->mX + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET +
                  2 * (Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP));
    EXPECT_EQ(from.mY, picker->mScroll->mY + picker->mGrid->mY + 2 * Pitch() + 1);

    // With the card up another tap changes nothing.
    picker->mGrid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + 1, Pitch() + 5, 1);
    EXPECT_EQ(card->mStage, 1);

    // BACK: the card flips home and goes; the grid scrolls again.
    for (int i = 0; i < 25; ++i)
        card->Update();
    card->ButtonDepress(ThumbnailDialog::BACK_ID);
    for (int i = 0; i < 25; ++i)
        card->Update();
    EXPECT_EQ(card->mManager, nullptr);
    EXPECT_EQ(picker->mScroll->mScrollMode, ScrollWidget::SCROLL_MODE_VERTICAL);

    // Open again, PLAY: the board starts on the level.
    picker->mGrid->MouseUp(x, 2 * Pitch() + 5, 1);
    for (int i = 0; i < 25; ++i)
        card->Update();
    card->ButtonDepress(ThumbnailDialog::PLAY_ID);
    EXPECT_EQ(sApp->CurStage(), 1);
    EXPECT_EQ(sApp->CurLevel(), 2);
    ASSERT_NE(sApp->CurBoard(), nullptr);
    // The catalogue owns the level, so this pointer still serves after the board has taken the
    // picker's place.
    EXPECT_EQ(sApp->GetCurLevelInfo(), level);
    EXPECT_EQ(level->mLastUseStamp, sApp->Stages()->GetUseCounter());
}

TEST_F(LevelScreenTest, TheViewComesBackToTheRememberedPlaceAndPack)
{
    LevelScreen* picker = Show(true, false);
    EXPECT_EQ(picker->mGrid->mX, 0);
    EXPECT_EQ(picker->mGrid->mY, 0);
    EXPECT_FALSE(picker->mFirstPackButton->mVisible);
    EXPECT_TRUE(picker->mSecondPackButton->mVisible);

    // Offsets are the grid's own position and so are negative: one side to the left shows the
    // second pack, two rows up hides the bar and stage 0.
    sApp->SetLevelScrollOffset(-Tsw(), -2 * Pitch());
    picker = Show(false, false);
    EXPECT_EQ(picker->mGrid->mX, -Tsw());
    EXPECT_EQ(picker->mGrid->mY, -2 * Pitch());
    EXPECT_TRUE(picker->mFirstPackButton->mVisible);
    EXPECT_FALSE(picker->mSecondPackButton->mVisible);

    // Fresh from the menu the remembered place is not used.
    picker = Show(true, false);
    EXPECT_EQ(picker->mGrid->mX, 0);
    EXPECT_EQ(picker->mGrid->mY, 0);

    // The pack buttons move the view sideways and swap.
    picker->ButtonDepress(LevelScreen::BUTTON_SECOND_PACK);
    // The buttons swap at once, while the grid is still to move; the updates that follow let the
    // scroll reach its end.
    EXPECT_TRUE(picker->mFirstPackButton->mVisible);
    EXPECT_FALSE(picker->mSecondPackButton->mVisible);
    for (int i = 0; i < 200; ++i)
        picker->mScroll->Update();
    EXPECT_EQ(picker->mGrid->mX, -Tsw());
}

TEST_F(LevelScreenTest, PickingAChallengesLevelKeepsToTheActivePackWithoutPackButtons)
{
    sApp->SetGameMode(GameMode::Challenge);
    // An id that belongs to no challenge, so the header has to fall back to its general text.
    sApp->SetCurTrophyId(-12345);
    LevelScreen* picker = Show(false, true);
    EXPECT_FALSE(picker->mFirstPackButton->mVisible);
    EXPECT_FALSE(picker->mSecondPackButton->mVisible);
    // The bar's row and the 11 stages of the first pack. The second pack has 12 stages, which
    // makes the 13 rows expected further down.
    EXPECT_EQ(picker->mGrid->mRows, 12);
    EXPECT_EQ(picker->mGrid->mHeight, 12 * Pitch());
    EXPECT_EQ(picker->mHeader, L"Pick a Level"); // no such challenge

    sApp->SetLevelPack(1);
    TrophyInfo* challenge =
        sApp->Trophies()->GetTrophies().empty() ? nullptr : sApp->Trophies()->GetTrophies().begin()->second;
    ASSERT_NE(challenge, nullptr);
    sApp->SetCurTrophyId(challenge->mId);
    picker = Show(false, true);
    EXPECT_EQ(picker->mGrid->mRows, 13);
    // The view opens on the second pack's side because that pack is active, although SetUp left
    // the remembered offset at 0.
    EXPECT_EQ(picker->mGrid->mX, -Tsw());
    EXPECT_EQ(picker->mHeader, challenge->mName);

    struct Case {
        GameMode mode;
        const wchar_t* header;
    };
    // Outside a challenge the header follows the game mode, and having no mode reads as quick
    // play.
    for (const Case& c : {Case{GameMode::Duel, L"Two Player Duel"}, Case{GameMode::QuickPlay, L"Quick Play"},
                          Case{GameMode::None, L"Quick Play"}}) {
        sApp->SetGameMode(c.mode);
        EXPECT_EQ(Show(true, false)->mHeader, c.header);
    }
}

TEST_F(LevelScreenTest, ACatalogueShorterThanTheGridShowsWhatItHolds)
{
    // Only the first stage is left.
    SmartPtr<StageInfo> first = sApp->Stages()->GetStageInfo(0);
    sApp->Stages()->Clear();
    sApp->Stages()->AddStage(first);
    // Levels are added on their own as well as through their stage.
    for (const SmartPtr<LevelInfo>& level : first->mLevels)
        sApp->Stages()->AddLevel(level);
    LevelScreen* picker = Show(true, false);
    LevelThumbnailsWidget* grid = picker->mGrid;
    // One stage fills indices 0 to 4, so 5 is the first cell without a level. It can be neither
    // selected nor opened, though its place in the grid remains.
    EXPECT_NE(grid->mDisplayInfo[4].mLevel, nullptr);
    EXPECT_EQ(grid->mDisplayInfo[5].mLevel, nullptr);
    EXPECT_FALSE(grid->CanSelectItem(5));
    grid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + 1, 2 * Pitch() + 5, 1);
    EXPECT_EQ(grid->mSelected, -1);
    EXPECT_EQ(picker->mDetailsCard->mManager, nullptr);
    // There is nothing to compare; the drawing just has to get through cells that have no level.
    DrawScreen();

    // Nothing at all.
    sApp->Stages()->Clear();
    picker = Show(true, false);
    for (const LevelThumbnailsWidget::LevelDisplayInfo& info : picker->mGrid->mDisplayInfo)
        EXPECT_EQ(info.mLevel, nullptr);
    picker->mGrid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + 1, Pitch() + 5, 1);
    EXPECT_EQ(picker->mGrid->mSelected, -1);
    DrawScreen();
}

TEST_F(LevelScreenTest, PicturesOfThePickerAndItsCard)
{
    Progress(4, 2, 13, 1);
    // Nine levels: all of stage 0 and the first four of stage 1, as i = 8 gives stage 1, level 3.
    // The first four of stage 0 are aced too, so the picture shows levels with both marks, with
    // one and with none.
    for (int i = 0; i < 9; ++i)
        mProfile.mPacks[0].mClearedLevelSet.insert(sApp->Stages()->GetStageInfo(i / 5)->GetLevelInfo(i % 5)->mFileName);
    for (int i = 0; i < 4; ++i)
        mProfile.mPacks[0].mAcedLevelSet.insert(sApp->Stages()->GetStageInfo(0)->GetLevelInfo(i)->mFileName);
    LevelScreen* picker = Show(true, false);
    // A locked level touched: its lock shows.
    picker->mGrid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET +
                               4 * (Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + 5) + 1,
                           5 * Pitch() + 5, 1);
    const TandoTest::PixelImage grid = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(grid, "LevelScreen").empty());
    // The random bar is lit (magenta tint), not the plain black of the frame.
    const TandoTest::Pixel bar = grid.At(picker->mScroll->mX + 30, picker->mScroll->mY + 20);
    EXPECT_GT(bar.r + bar.g + bar.b, 60);

    picker->mGrid->MouseUp(Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + 1, Pitch() + 5, 1);
    // Twelve of the 25 steps catch the card in mid-flip; the 13 after that picture open it fully.
    for (int i = 0; i < 12; ++i)
        picker->mDetailsCard->Update();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "LevelScreenFlip").empty());
    for (int i = 0; i < 13; ++i)
        picker->mDetailsCard->Update();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "LevelScreenCard").empty());

    // The second pack's column.
    picker->mDetailsCard->ButtonDepress(ThumbnailDialog::BACK_ID);
    for (int i = 0; i < 25; ++i)
        picker->mDetailsCard->Update();
    picker->ButtonDepress(LevelScreen::BUTTON_SECOND_PACK);
    for (int i = 0; i < 200; ++i)
        picker->mScroll->Update();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "LevelScreenSecondPack").empty());
}

} // namespace
