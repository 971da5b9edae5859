// The name dialog of a new profile and its answer: the first launch asks for
// a name and keeps it as the current profile.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/PlayerInfo.h"
#include "Galvor/App/ProfileMgr.h"
#include "Galvor/App/StatsMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A modal message with one footer button, slid in from above.
void MessageDialog(GalvorApp& app, int id, int header, const wchar_t* headerText, int text, const wchar_t* body,
                   int footer)
{
    // The game's own dialog, as the application's dialog factory makes it.
    app.KillDialog(id);
    GalvorDialog* dialog =
        new GalvorDialog(id, true, app.mLocTable.GetString(header, headerText), app.mLocTable.GetString(text, body),
                         app.mLocTable.GetString(footer, L"OK"), 3);
    PositionDialog(dialog, DIALOG_DEFAULT_WIDTH, false, -1);
    app.AddDialog(id, dialog);
    dialog->DoScroll(1);
}

const wchar_t ENTER_NAME_TEXT[] =
    L"Please enter your name to create a new user profile for storing high score data and game progress.";

} // namespace

void GalvorApp::DoCreateUserDialog()
{
    KillDialog(10);
    NewUserDialog* dialog = new NewUserDialog(this, false, true, mCurProfile != nullptr);
    const int width = dialog->mWidth;
    const int height = dialog->GetPreferredHeight(width);
    if (GetDialogCount() == 0)
        dialog->Resize((SCREEN_WIDTH - width) / 2, (SCREEN_HEIGHT - height) / 2, width, height);
    else
        PositionDialog(dialog, width, false, -1);
    dialog->DoScroll(1);
    AddDialog(10, dialog);
}

void GalvorApp::FinishCreateUserDialog(bool yes)
{
    NewUserDialog* dialog = dynamic_cast<NewUserDialog*>(GetDialog(10));
    if (!dialog)
        return;
    const std::string name = dialog->GetName();
    if (name.empty() && mCurProfile) {
        DoScrollOff(10);
        return;
    }
    if (yes && name.empty()) {
        MessageDialog(*this, 11, 455, L"Enter Your Name", 454, ENTER_NAME_TEXT, 456);
        return;
    }
    if (!mCurProfile && !yes) {
        MessageDialog(*this, 11, 457, L"Enter Your Name", 454, ENTER_NAME_TEXT, 458);
        return;
    }
    if (!yes) {
        DoScrollOff(10);
        return;
    }
    PlayerInfo* profile = mProfileMgr->AddProfile(name, mCurProfile);
    if (!profile) {
        MessageDialog(*this, 11, 459, L"Name Conflict", 460,
                      L"The name you entered is already being used.  Please enter a unique player name.", 461);
        return;
    }
    if (!mProfileMgr->Save())
        Log(LogLevel::Warning, "App", "The profile list could not be written");
    if (mCurProfile)
        mCurProfile->SaveIfDirty();
    mCurProfile = profile;
    SetLevelPack(mGameLevelPack);
    if (mStatsMgr->mName.empty())
        mStatsMgr->mName = profile->mName;
    mWidgetManager->MarkAllDirty();
    dialog->DoApproved();
    if (mMainMenu) {
        mMainMenu->SyncPlayerInfo();
        mWidgetManager->SetFocus(mMainMenu);
    }
}

void GalvorApp::FinishNameErrorDialog(int id)
{
    DoScrollOff(id);
    NewUserDialog* dialog = dynamic_cast<NewUserDialog*>(GetDialog(id == 11 ? 10 : 20));
    if (dialog)
        dialog->FocusName();
}

void GalvorApp::DialogButtonDepress(int dialogId, int buttonId)
{
    switch (dialogId) {
    case 10: FinishCreateUserDialog(buttonId == 1000); return;
    case 11: FinishNameErrorDialog(11); return;
    case 25: FinishContinueDialog(buttonId == 1000); return;
    case 32:
    case 34: FinishReplayNotice(dialogId); return;
    default: TandoApp::DialogButtonDepress(dialogId, buttonId); return;
    }
}

} // namespace Tando
