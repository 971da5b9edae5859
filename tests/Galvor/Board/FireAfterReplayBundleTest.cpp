// FIRE after the board's instant replay, on the adventure's first level
// through the application's touches and updates, as a player does it: a shot,
// the replay area pressed, the replay saved from its bar under a typed name
// (or not saved), Stop, then aim and FIRE at several pauses after the aim is
// let go, and once from the double-tap zoom. Every press fires while the
// launcher holds its ball.

#include <gtest/gtest.h>

#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/App/Touch.h"
#include "support/BoardStaging.h"
#include "support/PlayBundleFixture.h"

using namespace Tando;

namespace {

class FireAfterReplay : public TandoTest::PlayBundleTest {
protected:
    // A press held for a few updates, as a mouse click lasts.
    void Click(float x, float y)
    {
        Touch(x, y, 0);
        Step(3);
        Touch(x, y, 3);
    }
    void ClickWidget(Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        Click(static_cast<float>(at.mX + widget->mWidth / 2), static_cast<float>(at.mY + widget->mHeight / 2));
    }
    void ClickFire(Board* board) { ClickWidget(BoardStaging::FireButton(*board)); }

    // The first shot, its instant replay watched to the end, saved or not,
    // and stopped: back at the aim with the launcher loaded.
    void PlayReplayAndStop(Board* board, bool save)
    {
        Click(300.0f, 300.0f);
        Step(10);
        ClickFire(board);
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 120));
        ASSERT_TRUE(RunToAiming());
        const TRect<int>& area = board->ReplayRect();
        Click(static_cast<float>(board->mX + area.mX + area.mWidth / 2),
              static_cast<float>(board->mY + area.mY + area.mHeight / 2));
        ASSERT_TRUE(board->IsReplayPlaying());
        ReplayDialog* bar = board->GetReplayDialog();
        ASSERT_TRUE(RunUntil([board] { return board->IsReplayDialogShown(); }, 200));
        Step(900);
        if (save) {
            ClickWidget(bar->mButtons[ReplayDialog::BUTTON_SAVE]);
            auto* dialog = dynamic_cast<EditDialog*>(sApp->GetDialog(ReplayDialog::SAVE_DIALOG_ID));
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(RunUntil([dialog] { return !dialog->IsScrolling(); }, 200));
            dialog->SetString(L"First shot");
            ASSERT_NE(dialog->mYesButton, nullptr);
            ClickWidget(dialog->mYesButton);
            ASSERT_TRUE(RunUntil([] { return sApp->GetDialog(ReplayDialog::SAVE_DIALOG_ID) == nullptr; }, 300))
                << "the save dialog went";
            ASSERT_FALSE(board->IsPaused());
            // The player's next click comes a moment later, once the board
            // has run and given the bar its buttons back.
            Step(30);
        }
        ClickWidget(bar->mButtons[ReplayDialog::BUTTON_STOP]);
        ASSERT_FALSE(board->IsReplayPlaying());
        ASSERT_TRUE(RunToAiming());
    }

    // Aim by a drag, let go, wait the pause, FIRE: the shot leaves along the
    // aim set.
    void AimAndFire(Board* board, int pause)
    {
        SCOPED_TRACE(pause);
        ASSERT_TRUE(RunToAiming());
        Touch(300.0f, 420.0f, 0);
        Step(2);
        Touch(340.0f, 430.0f, 1);
        Step(2);
        Touch(340.0f, 430.0f, 3);
        Step(pause);
        const float aim = Rules()->AimAngle();
        ClickFire(board);
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 120)) << "the click fired";
        EXPECT_NEAR(board->GetGun()->mAngle, aim, 0.02f) << "along the aim set";
    }

    void FireAfterReplayRoad(bool save)
    {
        Board* board = StartAdventure();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUntil([] { return Intro() != nullptr || (Rules() && Rules()->State() == LOGICSTATE_PRESHOT); }));
        ASSERT_TRUE(CloseIntro());
        ASSERT_TRUE(RunToAiming());
        ASSERT_NO_FATAL_FAILURE(PlayReplayAndStop(board, save));
        // From at once to about half a second after the aim is let go.
        for (int pause : {0, 1, 5, 15, 30, 50})
            ASSERT_NO_FATAL_FAILURE(AimAndFire(board, pause));
        // A double tap zooms in; FIRE from the zoom shoots too.
        ASSERT_TRUE(RunToAiming());
        Touch(340.0f, 430.0f, 0, 2);
        Touch(340.0f, 430.0f, 3, 2);
        Step(20);
        ASSERT_TRUE(board->IsZindleZoom());
        ClickFire(board);
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 120)) << "FIRE from the zoom";
    }
};

TEST_F(FireAfterReplay, EveryFireClickShootsAfterASavedInstantReplayIsStopped)
{
    FireAfterReplayRoad(true);
}

TEST_F(FireAfterReplay, EveryFireClickShootsAfterAnUnsavedInstantReplayIsStopped)
{
    FireAfterReplayRoad(false);
}

} // namespace
