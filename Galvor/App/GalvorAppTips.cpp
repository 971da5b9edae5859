// The tip notices: a one-time hint shown the first time a feature is
// visited. Only the replays tip has a notice; it shows again on each visit
// while the player has no replay, and closing it opens the browser when a
// replay exists.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

namespace {

const int TIP_REPLAYS = 9;

} // namespace

bool GalvorApp::DoTipDialog(int tip)
{
    if (!mCurProfile)
        return false;
    const bool isNew = mCurProfile->SetTip(tip);
    const bool replays = tip == TIP_REPLAYS && DoReplaysExist();
    if (!isNew && !(tip == TIP_REPLAYS && !replays))
        return false;
    KillDialog(DIALOG_TIP);
    if (tip != TIP_REPLAYS)
        return false;

    const std::wstring tipText = mLocTable.GetString(
        759, L"When you make a good shot you can save it using the ^00FF00^Camera^oldclr^ icon at the top of the "
             L"screen. You can then view them here or show them to a friend!");
    GalvorDialog* dialog = nullptr;
    if (replays) {
        dialog = DoDialogScroll(DIALOG_TIP, true, mLocTable.GetString(442, L"Replays"), tipText,
                                mLocTable.GetString(444, L"Ok"), Dialog::ButtonsFooter);
    } else {
        dialog = DoDialogScroll(
            DIALOG_TIP, true, mLocTable.GetString(445, L"Replays"),
            mLocTable.GetString(760, tipText + L"\n\nYou don't have any saved replays, save one while playing"),
            mLocTable.GetString(447, L"Ok"), Dialog::ButtonsFooter);
    }
    dialog->mValue = tip;
    dialog->mFitFooterButton = true;
    PositionDialog(dialog, Tando::Layout().DIALOG_REPLAY_TIP_WIDTH, false, -1);
    dialog->DoScroll(1);
    return true;
}

void GalvorApp::FinishTipDialog(bool)
{
    auto* dialog = dynamic_cast<GalvorDialog*>(GetDialog(DIALOG_TIP));
    if (!dialog)
        return;
    const int tip = dialog->mValue;
    DoScrollOff(DIALOG_TIP);
    if (tip == TIP_REPLAYS && DoReplaysExist())
        ViewReplays();
}

} // namespace Tando
