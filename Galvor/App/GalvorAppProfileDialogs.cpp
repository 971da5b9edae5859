// The profile dialogs: the profile list, the name dialogs of a new or a
// renamed profile with their messages, and the delete confirmation. They
// keep the current profile in step with the profile manager.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/Menus/UserDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// A modal message with one footer button, slid in from above.
void MessageDialog(GalvorApp& app, int id, int header, const wchar_t* headerText, int text, const wchar_t* body,
                   int footer)
{
    app.DoDialogScroll(id, true, app.mLocTable.GetString(header, headerText), app.mLocTable.GetString(text, body),
                       app.mLocTable.GetString(footer, L"OK"), 3);
}

const wchar_t NAME_CONFLICT_TEXT[] = L"The name you entered is already being used.  Please enter a unique player name.";

const wchar_t NO_ID_LEFT_TEXT[] =
    L"Every player number is taken, so no new player can be made.  Delete a player and try again.";

const wchar_t ENTER_NAME_TEXT[] =
    L"Please enter your name to create a new user profile for storing high score data and game progress.";

} // namespace

void GalvorApp::DoCreateUserDialog()
{
    // A dialog still registered under this id goes first, so the new one can take its place in
    // AddDialog.
    KillDialog(DIALOG_NEW_USER);
    NewUserDialog* dialog = new NewUserDialog(this, {.rename = false, .certificate = true});
    const int width = dialog->mWidth;
    const int height = dialog->GetPreferredHeight(width);
    // As the only dialog it is centred: on a layout 1000 wide, a dialog 400 wide starts at 300.
    // Over other dialogs PositionDialog places it.
    if (GetDialogCount() == 0)
        dialog->Resize((Tando::Layout().SCREEN_WIDTH - width) / 2, (Tando::Layout().SCREEN_HEIGHT - height) / 2, width,
                       height);
    else
        PositionDialog(dialog, width, false, -1);
    dialog->DoScroll(1);
    AddDialog(DIALOG_NEW_USER, dialog);
}

// Handles the answer of the new-player dialog. While there is a current profile, No or an empty
// name just closes it; without one the dialog stays up until a name has been accepted.
void GalvorApp::FinishCreateUserDialog(bool yes)
{
    NewUserDialog* dialog = dynamic_cast<NewUserDialog*>(GetDialog(DIALOG_NEW_USER));
    if (!dialog)
        return;
    const std::string name = dialog->GetName();
    // This comes before the checks on the answer, so with a current profile an empty name counts
    // as a cancel even when the answer is yes.
    if (name.empty() && mCurProfile) {
        DoScrollOff(DIALOG_NEW_USER);
        return;
    }
    if (yes && name.empty()) {
        MessageDialog(*this, 11, 455, L"Enter Your Name", 454, ENTER_NAME_TEXT, 456);
        return;
    }
    // Somebody has to be the current player, so the first profile cannot be declined, not even
    // with a name typed in.
    if (!mCurProfile && !yes) {
        MessageDialog(*this, 11, 457, L"Enter Your Name", 454, ENTER_NAME_TEXT, 458);
        return;
    }
    if (!yes) {
        DoScrollOff(DIALOG_NEW_USER);
        return;
    }
    // On failure the dialog stays open and the current profile is unchanged, so another name can
    // be tried.
    PlayerInfo* profile = mProfileMgr->AddProfile(name, mCurProfile);
    if (!profile) {
        // Null for a name that is taken, else for no id left to give.
        if (mProfileMgr->GetProfileMap().count(name) != 0)
            MessageDialog(*this, 11, 459, L"Name Conflict", 460, NAME_CONFLICT_TEXT, 461);
        else
            MessageDialog(*this, 11, 1086, L"No Room for a New Player", 1087, NO_ID_LEFT_TEXT, 461);
        return;
    }
    // A failed save is reported, but the new player still becomes current for this run.
    if (!mProfileMgr->Save())
        ShowSaveError();
    // The outgoing player's changes must be written before mCurProfile moves, since the call saves
    // whichever profile is current.
    if (mCurProfile)
        SaveCurrentProfileIfDirty();
    mCurProfile = profile;
    // Sets the pack already in use once more, now that the new player is current.
    SetLevelPack(LevelPack());
    // The statistics take a player's name only while they have none, so later players do not
    // replace it.
    if (mStatsMgr->GetName().empty())
        mStatsMgr->SetName(profile->mName);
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
    // Both name errors end here: DIALOG_NEW_USER_ERROR leads back to the new-player dialog, any
    // other id to the rename dialog. The name field gets the focus again if that dialog is still
    // up.
    NewUserDialog* dialog =
        dynamic_cast<NewUserDialog*>(GetDialog(id == DIALOG_NEW_USER_ERROR ? DIALOG_NEW_USER : DIALOG_RENAME_USER));
    if (dialog)
        dialog->FocusName();
}

void GalvorApp::DoUserDialog()
{
    KillDialog(DIALOG_USERS);
    UserDialog* dialog = new UserDialog(this, this);
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(dialog, Tando::Layout().SCREEN_WIDTH, false, -1);
    dialog->DoScroll(1);
    AddDialog(DIALOG_USERS, dialog);
}

void GalvorApp::FinishUserDialog(bool yes)
{
    UserDialog* dialog = dynamic_cast<UserDialog*>(GetDialog(DIALOG_USERS));
    if (!dialog)
        return;
    if (yes) {
        // Written before the switch below, for afterwards the call would look at the newly chosen
        // profile.
        if (mCurProfile)
            SaveCurrentProfileIfDirty();
        // No selected row finds nothing.
        if (PlayerInfo* profile = mProfileMgr->GetProfile(dialog->GetSelName())) {
            mCurProfile = profile;
            SetLevelPack(LevelPack());
            profile->UpdateZindleAcedLevels(mStageMgr, mHighScoreMgr);
            mWidgetManager->MarkAllDirty();
            if (mMainMenu)
                mMainMenu->SyncPlayerInfo();
            // Comes after the switch, when the new profile and its pack are in place.
            CheckMaxStage();
        }
    }
    if (mMainMenu)
        mWidgetManager->SetFocus(mMainMenu);
    // Reached for either answer, also when no profile was found; the current one then stays.
    DoScrollOff(DIALOG_USERS);
}

void GalvorApp::DoRenameUserDialog(const std::string& name)
{
    KillDialog(DIALOG_RENAME_USER);
    NewUserDialog* dialog = new NewUserDialog(this, {.rename = true, .certificate = false});
    const int width = dialog->mWidth;
    dialog->Resize((Tando::Layout().SCREEN_WIDTH - width) / 2, Tando::Layout().RENAME_USER_TEXT_OFFSET_Y, width,
                   dialog->GetPreferredHeight(width));
    // Profile names are narrow strings while the dialog edits wide text, so the old name is
    // widened before it is filled in.
    dialog->SetName(PlayerFile::WidenName(name));
    dialog->DoScroll(1);
    AddDialog(DIALOG_RENAME_USER, dialog);
}

void GalvorApp::FinishRenameUserDialog(bool yes)
{
    if (!yes) {
        DoScrollOff(DIALOG_RENAME_USER);
        return;
    }
    // The old name is read from the list's selected row and not kept from the opening call, so the
    // list must still be up beneath the rename dialog.
    UserDialog* list = dynamic_cast<UserDialog*>(GetDialog(DIALOG_USERS));
    NewUserDialog* dialog = dynamic_cast<NewUserDialog*>(GetDialog(DIALOG_RENAME_USER));
    if (!list || !dialog)
        return;
    const std::string oldName = list->GetSelName();
    const std::string newName = dialog->GetName();
    // An empty new name counts as a cancel, and the profile keeps its old one.
    if (newName.empty()) {
        DoScrollOff(DIALOG_RENAME_USER);
        return;
    }
    if (mCurProfile)
        SaveCurrentProfileIfDirty();
    // Has to be found out before the rename, because afterwards the old name no longer leads to
    // the profile.
    const bool wasCurrent = mProfileMgr->GetProfile(oldName) == mCurProfile;
    if (!mProfileMgr->RenameProfile(oldName, newName)) {
        // The rename dialog stays open under the message; FinishNameErrorDialog then returns the
        // focus to its name field.
        MessageDialog(*this, DIALOG_RENAME_USER_ERROR, 466, L"Name Conflict", 467, NAME_CONFLICT_TEXT, 468);
        return;
    }
    if (!mProfileMgr->Save())
        ShowSaveError();
    // Looked up again under the new name, so the current profile does not depend on what the
    // rename did to the old record.
    if (wasCurrent)
        mCurProfile = mProfileMgr->GetProfile(newName);
    if (mCurProfile)
        mCurProfile->UpdateZindleAcedLevels(mStageMgr, mHighScoreMgr);
    list->FinishRenameUser(newName);
    mWidgetManager->MarkAllDirty();
    if (mMainMenu)
        mMainMenu->SyncPlayerInfo();
    DoScrollOff(DIALOG_RENAME_USER);
}

void GalvorApp::DoConfirmDeleteUserDialog(const std::string& name)
{
    KillDialog(DIALOG_DELETE_USER);
    std::wstring text = mLocTable.GetString(463, L"This will permanently remove '%S' from the player roster!");
    const std::wstring wide = PlayerFile::WidenName(name);
    // The name is put in by plain replacement and the text is never used as a format, so other
    // percent signs are harmless. For Ann it reads "remove 'Ann' from the player roster"; a
    // translation without the mark is shown as it stands.
    const size_t at = text.find(L"%S");
    if (at != std::wstring::npos)
        text.replace(at, 2, wide);
    Dialog* dialog =
        DoDialog(DIALOG_DELETE_USER, true, mLocTable.GetString(462, L"Delete User?"), text, L"", Dialog::ButtonsYesNo);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = mLocTable.GetString(464, L"Delete");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = mLocTable.GetString(465, L"Cancel");
    // The cast is not checked at run time, so DoDialog has to deliver a GalvorDialog for this id.
    static_cast<GalvorDialog*>(dialog)->DoScroll(1);
}

void GalvorApp::FinishConfirmDeleteUserDialog(bool yes)
{
    // The question slides off for either answer, before anything is decided.
    DoScrollOff(DIALOG_DELETE_USER);
    UserDialog* list = dynamic_cast<UserDialog*>(GetDialog(DIALOG_USERS));
    if (!yes || !list)
        return;
    // Copied, because the profile it comes from may be the one deleted below.
    const std::string current = mCurProfile ? mCurProfile->mName : std::string();
    const std::string selected = list->GetSelName();
    // Cleared before the deletion, so mCurProfile never points at a removed profile; the null also
    // tells the code below to choose a successor.
    if (selected == current)
        mCurProfile = nullptr;
    mProfileMgr->DeleteProfile(selected);
    list->FinishDeleteUser();
    if (!mCurProfile) {
        // The list has dealt with the deletion by now, so its selection names the first candidate.
        // If that finds nothing, any remaining profile will do, and null means the roster is
        // empty.
        mCurProfile = mProfileMgr->GetProfile(list->GetSelName());
        if (!mCurProfile)
            mCurProfile = mProfileMgr->GetAnyProfile();
        if (mCurProfile) {
            SetLevelPack(LevelPack());
            mCurProfile->UpdateZindleAcedLevels(mStageMgr, mHighScoreMgr);
        }
    }
    // Saved once, after the deletion and the choice of a successor. A failure is reported and the
    // deletion stands in memory.
    if (!mProfileMgr->Save())
        ShowSaveError();
    // With nobody left a new player must be made, and as there is no current profile, that dialog
    // cannot be cancelled.
    if (!mCurProfile)
        DoCreateUserDialog();
    mWidgetManager->MarkAllDirty();
    if (mMainMenu)
        mMainMenu->SyncPlayerInfo();
}

} // namespace Tando
