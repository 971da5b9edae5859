// Small hooks the rules and the application call on the board, and taking
// the in-game dialogs down when the board leaves the screen.

#include "Galvor/Board/Board.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

void Board::EndShot()
{
    mRestartPods = true;
}

void Board::BeginShot()
{
    if (mLeftPod)
        mLeftPod->SetRepeats(0);
    if (mRightPod)
        mRightPod->SetRepeats(0);
}

void Board::NotifyRemoving()
{
    mSoundMgr->PauseMusic(false);
    // The wheel lives with the board: a board put back shows it again.
    HideSlotMachineDialog();
    // The results dialog slides off only when it is up beside a board that
    // is on the screen; otherwise it goes at once.
    MoveEndLevelDialog(LevelEndHost::ResultsMove::BoardLeaving);
    if (mHost) {
        mHost->CloseDialog(DIALOG_CHARACTER);
        mHost->CloseDialog(DIALOG_LEVEL_INTRO);
    }
}

} // namespace Tando
