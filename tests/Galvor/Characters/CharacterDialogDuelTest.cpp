// The character select of a duel on the generated bundle, through the
// application's touches and updates: the opponent page's NEXT slides its
// boxes away with the game's widget mover, and quick taps on NEXT and DONE
// close the dialog before that slide has ended. The dialog and its boxes go;
// the mover must not step them afterwards (under the sanitizers it is
// caught), and the duel goes on to its first aim.

#include "Galvor/Characters/CharacterDialog.h"

#include <gtest/gtest.h>

#include "Galvor/Board/Board.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "support/PlayBundleFixture.h"

using namespace Tando;

namespace {

class CharacterDialogDuel : public TandoTest::PlayBundleTest {
protected:
    static CharacterDialog* Chooser()
    {
        return dynamic_cast<CharacterDialog*>(sApp->GetDialog(CharacterDialog::DIALOG_ID));
    }

    // A tap: down and up at the widget's middle before the next update.
    void Tap(Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        const float x = static_cast<float>(at.mX + widget->mWidth / 2);
        const float y = static_cast<float>(at.mY + widget->mHeight / 2);
        Touch(x, y, 0);
        Touch(x, y, 3);
    }
};

TEST_F(CharacterDialogDuel, DoneWhileTheOpponentBoxesSlideAwayClosesIt)
{
    // The rules notice before the dialog is another test's.
    mProfile->mShowDuelRules = false;
    sApp->SetGameMode(GameMode::Duel);
    sApp->SetCurStage(0);
    sApp->SetCurLevel(0);
    sApp->SetCurLevelInfo(sApp->FindCurLevelInfo());
    sApp->ShowBoard({.reset = true, .dream = false, .loaded = false});
    Board* board = sApp->CurBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunUntil([] { return Chooser() != nullptr && !Chooser()->IsScrolling(); }));
    CharacterDialog* dialog = Chooser();
    ASSERT_TRUE(dialog->mNextButton->mVisible);

    // NEXT slides the boxes away and the grid on. Two more taps at the same
    // place come before one update, as taps queued over a slow frame do:
    // NEXT, then DONE in its place. Further apart they land on the grid
    // sliding across.
    Tap(dialog->mNextButton);
    ASSERT_EQ(dialog->mHeader, L"Select Player One");
    Step(1);
    Tap(dialog->mNextButton);
    ASSERT_EQ(dialog->mChooser, 1);
    ASSERT_TRUE(dialog->mDoneButton->mVisible);
    ASSERT_NE(sApp->Mover()->GetWidgetData(dialog->mChecks[CharacterDialog::CHECK_FRIEND], false), nullptr)
        << "the boxes still slide";
    Tap(dialog->mDoneButton);
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_FALSE(board->IsDialogUp());

    // The updates the slide had left, and the game's own after them.
    Step(WidgetMover::SLIDE_STEPS);
    EXPECT_TRUE(sApp->Mover()->mMovingWidgets.empty());
    EXPECT_TRUE(RunToAiming());
}

} // namespace
