/*
 * Drives the touch bar of a running replay. SetMode works out from the board's sync points which
 * shot Play starts from and whether the save button shows, and ButtonDepress turns a release into
 * calls on the board or its host. Saving runs in two halves: DoSaveDialog pauses the board and
 * registers a text dialog with this bar as its listener, then DialogButtonDepress passes the
 * answer to FinishSave, which writes the replay and lifts the pause.
 */
#include "Galvor/Board/ReplayDialog.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

// Without a host the fallback itself is the text, so the save dialog has its labels either way.
std::wstring ReplayText(PlayHost* host, int id, const wchar_t* fallback)
{
    return host ? host->LocText(id, fallback) : std::wstring(fallback);
}

// The stop button blinks this many periods when a finished replay points to it.
constexpr int REPLAY_STOP_BLINK_PERIODS = 10;

} // namespace

ReplayDialog::ReplayDialog(Board* board)
    : GalvorDialog(DIALOG_ID, true, L"", L"", L"", 0),
      mBoard(board)
{
    // The bar leaves at the normal slide speed.
    mFastLeave = false;
    mDimScreen = false;
    // The images stand in the order of the BUTTON_ ids, since the loop uses one index for the
    // image, the button's id and its slot.
    Image* images[NUM_BUTTONS] = {Res().IMAGE_IP_PLAYBUTTON, Res().IMAGE_IP_SAVEBUTTON, Res().IMAGE_IP_STOPBUTTON};
    for (int id = 0; id < NUM_BUTTONS; ++id) {
        mButtons[id] = MakeEmbeddedButton(id, this, images[id], false);
        mButtons[id]->SetDraw(false);
        AddWidget(mButtons[id]);
    }
    // Comes after the loop because SetMode shows or hides the save button and needs mButtons
    // filled.
    SetMode({.fromFile = false, .browse = false, .reset = true});
}

ReplayDialog::~ReplayDialog()
{
    RemoveAllWidgets(true, false);
}

// A start shot the board does not hold falls back to -1, the latest. Browsing needs a real index,
// so it turns -1 into the last one: with three sync points it starts at 2. Leaving browsing
// without reset keeps that index, and Play still starts from it.
void ReplayDialog::SetMode(const Mode& mode)
{
    const int count = mBoard ? static_cast<int>(mBoard->mSyncPoints.size()) : 0;
    mFromFile = mode.fromFile;
    if (mode.reset || mShotIndex < 0 || mShotIndex >= count)
        mShotIndex = -1;
    mBrowse = mode.browse;
    if (mBrowse) {
        if (count > 1) {
            if (mShotIndex < 0 || mShotIndex >= count)
                mShotIndex = count - 1;
        } else {
            mBrowse = false;
        }
    }
    mButtons[BUTTON_SAVE]->SetVisible(IsSaveShown());
}

// False just for a replay from a file that is neither in the board's replay viewer nor being
// browsed. The answer depends on mFromFile and mBrowse, so SetMode asks after it has settled both.
bool ReplayDialog::IsSaveShown() const
{
    return !mFromFile || (mBoard && mBoard->mReplayViewer) || mBrowse;
}

bool ReplayDialog::IsFast() const
{
    if (!mBoard || !mBoard->mManager)
        return false;
    WidgetManager* manager = static_cast<WidgetManager*>(mBoard->mManager);
    if (!manager->IsRightButtonDown() || !mBoard->mVisible)
        return false;
    // The second button moves no touch: a pointer position is known only
    // while a finger is down too, and then it must lie on the board.
    if (manager->mMouseX < 0)
        return true;
    return mBoard->mIsOver || TRect<int>(mBoard->mX, mBoard->mY, mBoard->mWidth, mBoard->mHeight)
                                  .Contains(manager->mMouseX, manager->mMouseY);
}

void ReplayDialog::SetMouseVisibility(bool visible)
{
    for (GalvorButton* button : mButtons)
        button->mMouseVisible = visible;
}

void ReplayDialog::BlinkDoneButton()
{
    mButtons[BUTTON_STOP]->Blink(REPLAY_STOP_BLINK_PERIODS, true);
}

void ReplayDialog::StopBlinkingButtons()
{
    mButtons[BUTTON_STOP]->mBlinkCounter = 0;
}

void ReplayDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
}

void ReplayDialog::Update()
{
    GalvorDialog::Update();
}

void ReplayDialog::Draw(Graphics*)
{
    // The overlay draws the controls at the buttons' places.
}

void ReplayDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    const int ys[NUM_BUTTONS] = {Tando::Layout().REPLAY_BUTTON1_Y, Tando::Layout().REPLAY_BUTTON2_Y,
                                 Tando::Layout().REPLAY_BUTTON3_Y};
    for (int id = 0; id < NUM_BUTTONS; ++id)
        mButtons[id]->Move(Tando::Layout().REPLAY_BUTTON_X, ys[id]);
}

void ReplayDialog::MouseDown(int, int, int)
{
    // A touch beside the buttons does nothing.
}

int ReplayDialog::GetPreferredHeight(int)
{
    return Tando::Layout().REPLAY_DIALOG_H;
}

void ReplayDialog::ButtonPress(int id)
{
    GalvorDialog::ButtonPress(id);
}

// A release is dropped while the bar slides or the board still has zoom steps to go, so a replay
// is neither restarted nor ended halfway through that movement.
void ReplayDialog::ButtonDepress(int id)
{
    if (!mBoard || IsScrolling() || mBoard->mZoomSteps > 0)
        return;
    switch (id) {
    case BUTTON_PLAY:
        // The second mouse button toggles browsing through the held shots.
        if (mButtons[BUTTON_PLAY]->mAltRelease) {
            SetMode({.fromFile = mFromFile, .browse = !mBrowse, .reset = false});
            mBoard->PositionReplayDialog();
            break;
        }
        if (mBoard->GetLogicMgr() && mBoard->GetLogicMgr()->InFever())
            mBoard->PlayMusic();
        mBoard->ShowReplay(mShotIndex, false);
        break;
    case BUTTON_SAVE: DoSaveDialog(); break;
    case BUTTON_STOP:
        // In the board's replay mode Stop goes to the host's replay browser without calling
        // EndReplay. Otherwise the replay ends and the side pods and the panel are shown again.
        if (mBoard->mReplayMode) {
            if (mBoard->mHost)
                mBoard->mHost->OpenReplayBrowser();
            break;
        }
        mBoard->EndReplay();
        // The same touch must not reach the board.
        mBoard->EnableInput(false);
        if (mBoard->mLeftPod)
            mBoard->mLeftPod->SetVisible(true);
        if (mBoard->mRightPod)
            mBoard->mRightPod->SetVisible(true);
        mBoard->ShowBallotronPanel(1);
        break;
    default: break;
    }
}

// The pause taken here is lifted in FinishSave, once the dialog has been answered.
void ReplayDialog::DoSaveDialog()
{
    PlayHost* host = mBoard->mHost;
    mBoard->Pause(true);
    EditDialog* dialog = new EditDialog(SAVE_DIALOG_ID, ReplayText(host, 347, L"Save Replay"),
                                        ReplayText(host, 348, L"Enter a description for this replay."), false);
    dialog->mDialogListener = this;
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = ReplayText(host, 571, L"OK");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = ReplayText(host, 572, L"Cancel");
    dialog->mEditOffsetY = Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
    // The inset is halved before PositionDialog places the dialog. The extra 50 is added
    // afterwards with x and y unchanged, so the dialog grows downwards from the place it was
    // given.
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(dialog, Tando::Layout().SCREEN_WIDTH, false, -1);
    dialog->Resize(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight + 50);
    // The host holds the dialog under its id, which is how FinishSave finds it again. With no host
    // nothing would hold it, so it is deleted at once.
    if (host)
        host->RegisterDialog(SAVE_DIALOG_ID, dialog);
    else
        delete dialog;
}

void ReplayDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    if (dialogId == SAVE_DIALOG_ID)
        FinishSave(buttonId);
}

// The caption is read and the file written before SlideDialogOff, while the dialog can still be
// looked up by its id. SaveReplay runs only for Yes with a dialog found, so Cancel does not count
// as a failed save. The error is reported last, after the dialog was sent off and the pause
// lifted.
void ReplayDialog::FinishSave(int buttonId)
{
    PlayHost* host = mBoard->mHost;
    if (!host)
        return;
    EditDialog* dialog = dynamic_cast<EditDialog*>(host->FindDialog(SAVE_DIALOG_ID));
    const bool saveFailed = buttonId == ButtonIdYes && dialog && !SaveReplay(dialog->GetString());
    host->SlideDialogOff(SAVE_DIALOG_ID);
    mBoard->Pause(false);
    if (saveFailed)
        host->ReportSaveError();
}

// Needs a board with a host, which FinishSave has checked. The number is reported as taken only
// after the file is written, so a failed save leaves it for the next try.
bool ReplayDialog::SaveReplay(const std::wstring& caption)
{
    PlayHost* host = mBoard->mHost;
    const int id = host->FreeReplayId();
    if (!mBoard->SaveReplayFile(id, caption))
        return false;
    host->ReplayIdTaken(id);
    Log(LogLevel::Info, "Replay", "Replay %d saved", id);
    return true;
}

} // namespace Tando
