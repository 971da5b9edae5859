// The replay control bar: its modes, its three buttons, the save dialog and
// the replay numbers, fast play, and its place beside a zoomed board.

#include "Galvor/Board/ReplayDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/InterfaceMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;
namespace fs = std::filesystem;

namespace {

// A game with a shot taken and its replay on the screen.
struct Watching {
    // The user data folder is emptied first, so files left by an earlier run cannot affect which
    // replay numbers are free. The board is lent the character manager before the level is built
    // and started.
    Watching()
    {
        fs::remove_all(PlayerFile::UserDataDir());
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
        rb.BuildLevel();
        rb.StartLevel();
        rb.Aim(200, 300);
    }
    void Show() { manager().AddWidget(rb.mBoard.get()); }
    // Dialogs go first, then the board leaves the manager, and last the borrowed character manager
    // is detached. Both kills run after every test, also those that opened neither dialog.
    ~Watching()
    {
        rb.mApp->KillDialog(ReplayDialog::SAVE_DIALOG_ID, true, true);
        rb.mApp->KillDialog(ReplayFileDialog::DIALOG_ID, true, true);
        // Tests that never call Show() leave the board without a manager, so there is nothing to
        // remove then.
        if (rb.mBoard->mManager)
            manager().RemoveWidget(rb.mBoard.get());
        rb.mApp->ProcessSafeDeleteList();
        PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
        fs::remove_all(PlayerFile::UserDataDir());
    }
    WidgetManager& manager() { return *rb.mApp->mWidgetManager; }
    ReplayDialog& bar() { return *rb.mBoard->GetReplayDialog(); }
    // Plays one whole turn, then starts its replay with the bar at rest. It returns a bool because
    // the fatal ASSERT macros work only in void functions; callers wrap it in ASSERT_TRUE so that
    // a failed setup ends the test.
    bool ShotAndReplay()
    {
        if (!rb.Fire()) {
            ADD_FAILURE() << "no shot";
            return false;
        }
        if (!rb.FinishTurn()) {
            ADD_FAILURE() << "the turn never ended";
            return false;
        }
        Show();
        rb.mBoard->ShowReplay(-1, false);
        // The slide is brought to its end here because the bar's buttons do nothing while it is
        // sliding.
        bar().FinishScroll();
        bar().Update();
        rb.Step();
        EXPECT_TRUE(rb.mBoard->IsReplayPlaying());
        EXPECT_TRUE(rb.mBoard->IsReplayDialogShown());
        return rb.mBoard->IsReplayPlaying() && rb.mBoard->IsReplayDialogShown();
    }
    // Answers the save dialog with the given text. An ASSERT that fails in here leaves only this
    // helper: the failure is recorded, but the calling test runs on.
    void Save(const std::wstring& text, bool yes)
    {
        bar().ButtonDepress(ReplayDialog::BUTTON_SAVE);
        // The cast gives null both for a missing dialog and for one of another type, so the check
        // below covers the two.
        auto* dialog = dynamic_cast<EditDialog*>(rb.mApp->GetDialog(ReplayDialog::SAVE_DIALOG_ID));
        ASSERT_NE(dialog, nullptr);
        dialog->SetString(text);
        dialog->ButtonDepress(yes ? Dialog::ButtonIdYes : Dialog::ButtonIdNo);
        // The answered dialog slides off and goes.
        EXPECT_EQ(rb.mApp->GetDialog(ReplayDialog::SAVE_DIALOG_ID), nullptr);
        // The dialog is no longer found by its id, yet the object is still used here, so the
        // pointer must not be touched once the delete list has been processed.
        dialog->FinishScroll();
        dialog->Update();
        rb.mApp->ProcessSafeDeleteList();
    }
    // Declared before the character manager and so destroyed after it; the destructor therefore
    // has to take the pointer out of the board while both still exist.
    RulesAppBoard rb;
    CharacterMgr characters;
};

} // namespace

TEST(ReplayDialog, SetModeChoosesTheShotAndOffersSaveOnlyWhereItMayBeSaved)
{
    // One row: the number of shots held, the viewer flag, the mode asked for and the index before
    // the call, followed by the index, browsing state and save button expected after it.
    struct Case {
        const char* name;
        int points;
        bool fromFile;
        bool viewer;
        bool browse;
        bool reset;
        int before;
        int shot;
        bool browsing;
        bool save;
    };
    // With three shots a reset moves the index from -1 to 2, the last one, while without a reset
    // an index of 1 stays. Below two shots browsing is refused and the index becomes -1, even from
    // 5.
    const Case cases[] = {
        {"browsing three shots starts on the latest", 3, false, false, true, true, -1, 2, true, true},
        {"browsing keeps a shot in range", 3, false, false, true, false, 1, 1, true, true},
        {"one shot cannot be browsed", 1, false, false, true, true, 0, -1, false, true},
        {"none cannot be browsed", 0, false, false, true, false, 5, -1, false, true},
        {"a saved replay from the browser offers no save", 1, true, false, false, true, 0, -1, false, false},
        {"a replay opened at launch may be saved", 1, true, true, false, true, 0, -1, false, true},
        {"a file of several shots browsed may be saved", 2, true, false, true, true, -1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each row, so neither shots nor the index carry over from the row before.
        TandoTest::RulesBoard rb;
        Board& b = *rb.mBoard;
        // The writers are empty: the rows differ in how many shots are held, not in what they
        // contain.
        for (int i = 0; i < c.points; ++i)
            PlayFieldStaging::AddSyncPoint(b, std::make_unique<DataWriter>());
        b.SetReplayViewer(c.viewer);
        ReplayDialog& bar = *b.GetReplayDialog();
        bar.mShotIndex = c.before;
        bar.SetMode({.fromFile = c.fromFile, .browse = c.browse, .reset = c.reset});
        EXPECT_EQ(bar.mShotIndex, c.shot);
        EXPECT_EQ(bar.mBrowse, c.browsing);
        EXPECT_EQ(bar.mButtons[ReplayDialog::BUTTON_SAVE]->mVisible, c.save);
    }
}

TEST(ReplayDialog, StopLeavesTheReplayForTheLiveGame)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    Board& b = *w.rb.mBoard;
    // Hidden beforehand, so that finding the pod visible below shows that the stop brought it
    // back.
    b.LeftPod()->SetVisible(false);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_STOP);
    EXPECT_FALSE(b.IsReplayPlaying());
    EXPECT_FALSE(b.IsReplayDialogShown());
    EXPECT_FALSE(PlayFieldStaging::IsInputEnabled(b));
    EXPECT_TRUE(b.LeftPod()->mVisible);
    EXPECT_EQ(b.BallotronPanel(), 1);
}

TEST(ReplayDialog, AfterStopTheOverlayShowsTheDialAgainOnceTheBoardRuns)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    Board& b = *w.rb.mBoard;
    InterfaceMgr& overlay = *b.GetInterfaceMgr();
    // The bar's buttons in the overlay's panel, as a tap on the instant
    // replay area leaves them.
    b.ShowBallotronPanel(2);
    // Waits for the cover tick to fall below zero as well as for the panel number, so the stop
    // does not come in the middle of a change.
    ASSERT_TRUE(w.rb.RunUntil(
        [&] { return InterfaceMgrStaging::TubePanel(overlay) == 2 && InterfaceMgrStaging::CoverTick(overlay) < 0; },
        200));
    // The panel turns in the board's steps: a held board keeps the buttons.
    b.Pause(true);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_STOP);
    // As many steps as the waits allow for a change, so a panel still at 2 is held by the pause
    // and not merely slow.
    w.rb.Step(200);
    EXPECT_EQ(InterfaceMgrStaging::TubePanel(overlay), 2);
    b.Pause(false);
    EXPECT_TRUE(w.rb.RunUntil(
        [&] { return InterfaceMgrStaging::TubePanel(overlay) == 1 && InterfaceMgrStaging::CoverTick(overlay) < 0; },
        200));
}

TEST(ReplayDialog, StopOfAReplayFileGoesBackToTheBrowser)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    // In this mode the same button opens the file browser; the fixture's destructor closes it.
    PlayFieldStaging::SetReplayMode(*w.rb.mBoard, true);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_STOP);
    EXPECT_NE(w.rb.mApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
}

TEST(ReplayDialog, ButtonsDoNothingWhileZoomedOrSliding)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    Board& b = *w.rb.mBoard;
    PlayFieldStaging::SetZoomSteps(b, 3);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_STOP);
    EXPECT_TRUE(b.IsReplayPlaying());
    // The zoom is taken back first, so that the presses below are refused for the sliding alone.
    PlayFieldStaging::SetZoomSteps(b, 0);
    // Nothing updates the bar between here and the presses, so the slide is still under way when
    // they come.
    w.bar().DoScroll(-1);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_STOP);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_SAVE);
    EXPECT_TRUE(b.IsReplayPlaying());
    EXPECT_EQ(w.rb.mApp->GetDialog(ReplayDialog::SAVE_DIALOG_ID), nullptr);
}

TEST(ReplayDialog, PlayStartsTheReplayAgainAndTheSecondButtonTogglesBrowsing)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    Board& b = *w.rb.mBoard;
    // Moves the replay on from its start, so that the press has something to restart.
    w.rb.Step(80);
    w.bar().ButtonDepress(ReplayDialog::BUTTON_PLAY);
    EXPECT_EQ(PlayFieldStaging::ReplayHold(b), 50);
    // A release of the second mouse button asks for browsing, which one
    // held shot does not allow.
    w.bar().mButtons[ReplayDialog::BUTTON_PLAY]->mAltRelease = true;
    // Together with the shot taken this makes two, so browsing is allowed and starts on index 1,
    // the latest.
    PlayFieldStaging::AddSyncPoint(b, std::make_unique<DataWriter>());
    w.bar().ButtonDepress(ReplayDialog::BUTTON_PLAY);
    EXPECT_TRUE(w.bar().mBrowse);
    EXPECT_EQ(w.bar().mShotIndex, 1);
    // The release flag is not set again in between: the same press that turned browsing on turns
    // it off.
    w.bar().ButtonDepress(ReplayDialog::BUTTON_PLAY);
    EXPECT_FALSE(w.bar().mBrowse);
}

TEST(ReplayDialog, SaveThenCancelKeepsTheNumberAndUnpauses)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    GalvorAppStaging::SetNextReplayId(*w.rb.mApp, 1000);
    w.Save(L"never", false);
    EXPECT_EQ(GalvorAppStaging::NextReplayId(*w.rb.mApp), 1000);
    EXPECT_FALSE(w.rb.mBoard->IsPaused());
    // The fixture emptied the user data, so a folder found here would have been made by the
    // cancelled save.
    EXPECT_FALSE(fs::exists(ReplayFile::Folder()));
}

TEST(ReplayDialog, SavesTakeConsecutiveNumbersSkippingFilesThatExist)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    GalvorApp& app = *w.rb.mApp;
    GalvorAppStaging::SetNextReplayId(app, 1000);
    fs::create_directories(ReplayFile::Folder());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the first save.
    std::ofstream(ReplayFile::PathForId(1001)) << "taken";
    // The first save takes 1000 and moves the number to 1001. That file exists, so the second
    // takes 1002 and leaves 1003 as the next. An empty caption does not prevent a save.
    w.Save(L"first", true);
    w.Save(L"", true);
    EXPECT_TRUE(fs::exists(ReplayFile::PathForId(1000)));
    // Five bytes are the word "taken": the existing file was not overwritten.
    EXPECT_EQ(fs::file_size(ReplayFile::PathForId(1001)), 5u);
    EXPECT_TRUE(fs::exists(ReplayFile::PathForId(1002)));
    EXPECT_EQ(GalvorAppStaging::NextReplayId(app), 1003);
    // The next number must reach the registry too, not just the running application.
    int stored = 0;
    ASSERT_TRUE(app.RegistryReadInteger("NextReplayId", &stored));
    EXPECT_EQ(stored, 1003);
    EXPECT_FALSE(w.rb.mBoard->IsPaused());
    ReplayFile file;
    ASSERT_TRUE(file.ReadFile(ReplayFile::PathForId(1000)));
    EXPECT_EQ(file.mCaption, L"first");
}

TEST(ReplayDialog, AFailedSaveKeepsItsNumber)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    GalvorApp& app = *w.rb.mApp;
    GalvorAppStaging::SetNextReplayId(app, 1000);
    // The replay folder cannot be made.
    fs::create_directories(PlayerFile::UserDataDir());
    // A plain file now holds the name the folder needs, so creating the folder fails.
    std::ofstream(PlayerFile::UserDataDir() + "replays") << "x";
    w.Save(L"lost", true);
    EXPECT_EQ(GalvorAppStaging::NextReplayId(app), 1000);
    // The player hears of it: the save-game error notice.
    EXPECT_NE(app.GetDialog(26), nullptr);
    EXPECT_FALSE(w.rb.mBoard->IsPaused());
    fs::remove(PlayerFile::UserDataDir() + "replays");
}

TEST(ReplayDialog, FastPlayNeedsTheSecondButtonOverTheBoard)
{
    Watching w;
    // No shot is taken: the bar's answer depends on the button and the pointer, with no replay
    // playing.
    w.Show();
    Board& b = *w.rb.mBoard;
    WidgetManager& m = w.manager();
    // Gives the board known bounds: x 900 lies to the right of its 800 width, while 400,100 lies
    // inside.
    b.Resize(0, 0, 800, 600);
    EXPECT_FALSE(w.bar().IsFast());
    m.SetRightButtonDown(true);
    // The second button alone: no touch position is known.
    m.mMouseX = -1;
    m.mMouseY = -1;
    EXPECT_TRUE(w.bar().IsFast());
    m.mMouseX = 900;
    m.mMouseY = 100;
    // Stays false for both positions, so only the move from 900 to 400 can change the answer.
    b.mIsOver = false;
    EXPECT_FALSE(w.bar().IsFast());
    m.mMouseX = 400;
    EXPECT_TRUE(w.bar().IsFast());
    m.SetRightButtonDown(false);
    EXPECT_FALSE(w.bar().IsFast());
    m.mMouseX = -1;
    m.mMouseY = -1;
}

TEST(ReplayDialog, PausingHidesTheButtonsFromTouches)
{
    Watching w;
    Board& b = *w.rb.mBoard;
    b.Pause(true);
    EXPECT_FALSE(w.bar().mButtons[0]->mMouseVisible);
    b.Pause(false);
    // The buttons are checked only after a step, since ending the pause alone is not expected to
    // bring them back.
    w.rb.Step();
    EXPECT_TRUE(w.bar().mButtons[2]->mMouseVisible);
}

TEST(ReplayDialog, TheBarStandsAtTheBoardsRightEdgeAndFollowsTheZoom)
{
    Watching w;
    Board& b = *w.rb.mBoard;
    // Places the bar without zoom first, as the base the zoomed position is compared with.
    b.PositionReplayDialog();
    const int x = w.bar().mX;
    const int y = w.bar().mY;
    EXPECT_EQ(w.bar().mWidth, Tando::Layout().REPLAY_FRAME_W);
    EXPECT_EQ(w.bar().mHeight, Tando::Layout().REPLAY_DIALOG_H);
    EXPECT_EQ(y, Tando::Layout().SCREEN_HEIGHT - Tando::Layout().REPLAY_DIALOG_H);
    EXPECT_EQ(x, b.mX + b.mWidth - Tando::Layout().REPLAY_FRAME_W + Tando::Layout().REPLAY_CONTROLS_OFFSET_X);
    // At 20 zoom steps on a display 768 high the bar moves by -1 both ways.
    PlayFieldStaging::SetZoomSteps(b, 20);
    b.PositionReplayDialog();
    EXPECT_EQ(w.bar().mX, x - 1);
    EXPECT_EQ(w.bar().mY, y - 1);
    PlayFieldStaging::SetZoomSteps(b, 0);
}

TEST(ReplayDialog, TheDoneButtonBlinksUntilTheBarIsShownAgain)
{
    Watching w;
    ASSERT_TRUE(w.ShotAndReplay());
    w.rb.mBoard->BlinkDoneButton();
    EXPECT_GT(w.bar().mButtons[ReplayDialog::BUTTON_STOP]->mBlinkCounter, 0);
    // The bar is already on the screen here; showing it again is still expected to clear the
    // counter.
    w.rb.mBoard->ShowReplayDialog();
    EXPECT_EQ(w.bar().mButtons[ReplayDialog::BUTTON_STOP]->mBlinkCounter, 0);
}
