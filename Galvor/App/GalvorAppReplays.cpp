// The application's replay operations: the replay browser, the replay file
// named at launch, the caption rewrite and the notices of replays that
// cannot be played.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

const int DIALOG_REPLAY_BROWSER = ReplayFileDialog::DIALOG_ID;

GalvorDialog* DoNotice(GalvorApp& app, int id, const std::wstring& header, const std::wstring& text,
                       const std::wstring& footer)
{
    app.KillDialog(id);
    GalvorDialog* dialog = new GalvorDialog(id, true, header, text, footer, 3);
    PositionDialog(dialog, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
    app.AddDialog(id, dialog);
    dialog->DoScroll(1);
    return dialog;
}

} // namespace

Board* GalvorApp::MakeBoard()
{
    return new Board(this);
}

void GalvorApp::DoReplayFileDialog(bool)
{
    PlayMenuMusic();
    CleanupScreens(true, true);
    ReplayFileDialog* dialog = new ReplayFileDialog(this);
    PositionDialog(dialog, Tando::Layout().SCREEN_WIDTH, false, -1);
    AddDialog(DIALOG_REPLAY_BROWSER, dialog);
}

void GalvorApp::ViewReplays()
{
    if (mCurProfile)
        SetColorblind(mCurProfile->mColorblind);
    mGameMode = GameMode::ReplayViewing;
    DoReplayFileDialog(true);
}

void GalvorApp::ViewReplaysWithTip()
{
    // Closing the tip leads on to the browser.
    if (DoTipDialog(9))
        return;
    CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
    // The slide removes the menu at its end.
    mMainMenu = nullptr;
    CleanupScreens(true, true);
    ViewReplays();
}

bool GalvorApp::DoReplaysExist()
{
    const std::string pattern = ReplayFile::Folder() + ReplayFile::NamePattern();
    Win32Emulation::WIN32_FIND_DATAA found;
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA(pattern.c_str(), &found);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;
    Win32Emulation::FindClose(search);
    return true;
}

bool GalvorApp::ChangeReplayCaption(std::string path, std::wstring caption)
{
    // A damaged replay is never written over: it stays as it is, and the
    // browser says why.
    const ReplayFile::Fault fault = Board::JudgeReplayFile(path);
    if (fault != ReplayFile::Fault::None) {
        Log(LogLevel::Warning, "Replay", "%s keeps its caption: %s", path.c_str(), ReplayFile::Reason(fault));
        return false;
    }
    return ReplayFile::RewriteCaption(path, caption);
}

void GalvorApp::ShowReplay(bool force)
{
    // Watching needs no profile: a first launch plays the replay too.
    if (mLaunchReplayFile.empty() || mHelpScreen || !mLoadingCompletedCalled)
        return;
    if (force) {
        std::vector<int> ids;
        for (const auto& entry : mDialogMap)
            ids.push_back(entry.first);
        for (int id : ids) {
            if (id == DIALOG_TIP)
                break;
            KillDialog(id);
        }
    }
    if (!mDialogMap.empty()) {
        // Only a lone replay browser gives way.
        if (mDialogMap.size() != 1 || !GetDialog(DIALOG_REPLAY_BROWSER))
            return;
        KillDialog(DIALOG_REPLAY_BROWSER);
        if (mBoard) {
            mBoard->Pause(false);
            if (!mBoard->mVisible) {
                CheckScrollOff(mMainMenu, WIDGET_SCROLL_LEFT, true);
                mMainMenu = nullptr;
                CleanupScreens(false, true);
                mBoard->SetVisible(true);
                mBoard->PlayMusic();
            }
        }
    }
    if (!force && !mMainMenu && !mLoadingScreen && !mBoard && !mLevelScreen && !mTrophyScreen)
        return;
    if (!mBoard) {
        SetColorblind(mCurProfile && mCurProfile->mColorblind);
        mGameMode = GameMode::ReplayViewing;
        mBoard = new Board(this);
        mBoard->Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mBoard);
        mGameFlow->StartLevel(*mBoard);
    } else if (mBoard->GetGameMode() != GameMode::ReplayViewing) {
        if (!SaveBoard(false))
            ShowSaveError();
        mGameMode = GameMode::ReplayViewing;
        mBoard->SetLevelName("");
        mGameFlow->StartLevel(*mBoard);
    }
    // Opened once: leaving it does not bring it back.
    const std::string path = mLaunchReplayFile;
    mLaunchReplayFile.clear();
    if (!mBoard->LoadReplayFile(path)) {
        ShowMainMenu();
        ShowReplayLoadError();
        return;
    }
    mImageMgr->Clear();
    mBoard->SetReplayViewer(true);
    ReplayDialog* bar = mBoard->GetReplayDialog();
    if (bar->mManager)
        bar->mManager->RemoveWidget(bar);
    bar->CancelScroll();
    // As the replay browser plays one: the pack is the replay's, and the
    // overlay shows the bar's buttons in place of the ball tube, so the viewer
    // can stop or play it again.
    mBoard->PlayLoadedReplay();
    if (mBoard->GetLogicMgr())
        SetLevelPack(mBoard->GetLogicMgr()->MaxStage() > 10 ? 1 : 0);
    mBoard->ShowBallotronPanel(2);
    CleanupScreens(false, true);
}

void GalvorApp::ShowReplayLoadError()
{
    DoNotice(*this, DIALOG_REPLAY_LOAD_ERROR, mLocTable.GetString(20, L"Replay Load Error"),
             mLocTable.GetString(21, L"There was an error loading the replay."), mLocTable.GetString(22, L"Ok"));
}

Dialog* GalvorApp::ShowReplayFileError()
{
    return DoNotice(*this, DIALOG_REPLAY_FILE_ERROR, mLocTable.GetString(359, L"File Error"),
                    mLocTable.GetString(360, L"Unable to open replay file."), mLocTable.GetString(361, L"Ok"));
}

void GalvorApp::FinishReplayNotice(int dialogId)
{
    if (dialogId == DIALOG_REPLAY_FILE_ERROR) {
        DoScrollOff(DIALOG_REPLAY_FILE_ERROR);
        return;
    }
    KillDialog(DIALOG_REPLAY_LOAD_ERROR);
    if (!mBoard)
        return;
    mBoard->Pause(false);
    mWidgetManager->SetFocus(mBoard);
    if (mBoard->IsReplayMode())
        DoReplayFileDialog(true);
}

} // namespace Tando
