/*
 * Shows the saved replays in a scrolling list and plays, renames or deletes the selected one. The
 * list widget holds the files and the selection, which the handlers check through HasSelection
 * before using. Edit and Delete raise dialogs of their own, whose answers come back through
 * DialogButtonDepress. Play loads the file into the current board, or into a hidden one made for
 * it, and closes this dialog only when the load succeeds; a failure leaves the list up under an
 * error notice.
 */
#include "Galvor/Menus/ReplayFileDialog.h"

#include <algorithm>
#include <cwctype>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/ReplayThumbnailsWidget.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

// The dark box around the list reaches this far past it.
constexpr int REPLAY_LIST_BOX_GROW = 6;
// Between that box and the buttons above Play.
constexpr int REPLAY_LIST_BUTTON_GAP = 4;

// Takes the application as an argument because the constructor needs a title for its base before
// mApp is set.
std::wstring ReplayFileText(MenuApp* app, int id, const wchar_t* fallback)
{
    return app ? app->mLocTable.GetString(id, fallback) : std::wstring(fallback);
}

// Case-blind comparison of two captions.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Unequal lengths settle it early and keep the loop's index inside both strings.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

} // namespace

ReplayFileDialog::ReplayFileDialog(MenuApp* app)
    : GalvorDialog(DIALOG_ID, true, ReplayFileText(app, 353, L"Show Replay"), L"", L"", 2),
      mApp(app),
      mBoard(nullptr)
{
    // Null when no game is under way; HandleYes then makes a board on the first Play.
    mBoard = app ? app->CurBoard() : nullptr;
    if (app) {
        // The main menu's resources are released before the list's own are loaded. The destructor
        // releases the latter.
        app->UnloadMainMenuResources();
        app->LoadQuickplayResources();
    }
    mScrollWidget = new GalvorScrollWidget();
    mThumbnails = new ReplayThumbnailsWidget(app);
    // The list becomes the scroll view's child and is deleted with it, so the destructor deletes
    // only the view.
    mScrollWidget->AddWidget(mThumbnails);
    mEditButton = MakeButton(BUTTON_EDIT, this, ReplayFileText(app, 354, L"Edit"), nullptr);
    mDeleteButton = MakeButton(BUTTON_DELETE, this, ReplayFileText(app, 355, L"Delete"), nullptr);
    mThumbnails->LoadReplayInfo();
    if (mYesButton)
        mYesButton->mLabel = ReplayFileText(app, 356, L"Play");
    if (mNoButton)
        mNoButton->mLabel = ReplayFileText(app, 357, L"Main Menu");
    AddWidget(mScrollWidget);
    AddWidget(mDeleteButton);
    AddWidget(mEditButton);
}

ReplayFileDialog::~ReplayFileDialog()
{
    // An application going away deletes its dialogs last, when it is no
    // longer the game's: then there is nothing to release.
    TandoAppBase* base = mApp;
    // The cast starts from the base pointer on purpose: a dynamic_cast from MenuApp to itself
    // would check nothing at run time. It gives null for a null application, or for one whose
    // MenuApp part is already destroyed.
    if (MenuApp* app = dynamic_cast<MenuApp*>(base))
        app->UnloadQuickplayResources();
    // The scroll view deletes its client, the list.
    RemoveAllWidgets(false, false);
    delete mScrollWidget;
    delete mEditButton;
    delete mDeleteButton;
}

bool ReplayFileDialog::HasSelection() const
{
    // The index can be negative or past the end of the list. With three files, only 0 to 2 pass.
    // Call this before indexing mFiles with mSelected.
    return mThumbnails->mSelected >= 0 && mThumbnails->mSelected < static_cast<int>(mThumbnails->mFiles.size());
}

int ReplayFileDialog::GetPreferredHeight(int)
{
    return Tando::Layout().SCREEN_HEIGHT;
}

void ReplayFileDialog::Resize(int x, int y, int width, int height)
{
    // The base call comes first, because the rest is measured from the Play button and the
    // dialog's new bounds.
    GalvorDialog::Resize(x, y, width, height);
    if (mYesButton && mNoButton) {
        // The yes and no buttons stand in the manager; the two extra buttons
        // are the dialog's children, so the dialog's place comes off.
        mNoButton->Resize(mYesButton->mX + mYesButton->mWidth, mYesButton->mY, mYesButton->mWidth, mYesButton->mHeight);
        // Edit goes above Play and Delete above Main Menu, each taking the size of the button
        // below it. The No button must therefore be placed before Delete.
        const int flags = LayoutMatchWidth | LayoutMatchHeight | LayoutAbove | LayoutAlignLeft;
        mEditButton->Layout(flags, mYesButton, -mX, -mY, 0, 0);
        mDeleteButton->Layout(flags, mNoButton, -mX, -mY, 0, 0);
    }
    // The list and the box around it keep inside the panel the frame's rims
    // hold: the rows' frames span the list.
    const int panelLeft = mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT + REPLAY_LIST_BOX_GROW;
    // With a width of 320, right inset 20, fill margin 10 and a box reach of 6, the list may run
    // to 284. If it starts at 36, it gets at most 284 - 36 = 248, even when the layout's own width
    // would be 260.
    const int panelRight =
        mWidth - mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT - REPLAY_LIST_BOX_GROW;
    const int listX = std::max(Tando::Layout().REPLAY_FILE_DIALOG_X, panelLeft);
    const int listWidth =
        std::max(0, std::min(mWidth - Tando::Layout().REPLAY_FILE_DIALOG_OFFSET_W, panelRight - listX));
    // At its fixed height the box ran under Edit and Delete, which stand a
    // button's height above Play: it ends above them.
    int listHeight = Tando::Layout().REPLAY_FILE_SCROLL_H;
    // With Edit at y 380 and the list's top at 90, the height is at most 380 - 4 - 6 - 90 = 280.
    // The box then ends at 90 + 280 + 6 = 376, four above Edit. The outer maximum keeps a cramped
    // dialog from giving a negative height.
    if (mYesButton && mNoButton)
        listHeight = std::max(0, std::min(listHeight, mEditButton->mY - REPLAY_LIST_BUTTON_GAP - REPLAY_LIST_BOX_GROW -
                                                          Tando::Layout().REPLAY_FILE_DIALOG_Y));
    // The list takes its full height, which may exceed the view. The view is told of the change
    // only after both have their new sizes.
    mThumbnails->Resize(0, 0, listWidth, mThumbnails->GetPreferredHeight());
    mScrollWidget->Resize(listX, Tando::Layout().REPLAY_FILE_DIALOG_Y, listWidth, listHeight);
    mScrollWidget->ClientSizeChanged();
}

void ReplayFileDialog::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (!Res().IMAGE_DLG_TEXTRECT)
        return;
    const bool colorize = g->GetColorizeImages();
    // The box grows by 6 on each side, so the width and height gain 12.
    const TRect<int> box(mScrollWidget->mX - REPLAY_LIST_BOX_GROW, mScrollWidget->mY - REPLAY_LIST_BOX_GROW,
                         mScrollWidget->mWidth + 2 * REPLAY_LIST_BOX_GROW,
                         mScrollWidget->mHeight + 2 * REPLAY_LIST_BOX_GROW);
    if (colorize)
        g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(g, box, Res().IMAGE_DLG_TEXTRECT);
}

void ReplayFileDialog::ButtonDepress(int id)
{
    switch (id) {
    case BUTTON_EDIT: {
        if (!HasSelection() || !mApp)
            return;
        EditDialog* dialog = new EditDialog(RENAME_DIALOG_ID, ReplayFileText(mApp, 366, L"Edit Replay"),
                                            ReplayFileText(mApp, 367, L"Enter a description for this replay."), false);
        if (dialog->mYesButton)
            dialog->mYesButton->mLabel = ReplayFileText(mApp, 573, L"OK");
        if (dialog->mNoButton)
            dialog->mNoButton->mLabel = ReplayFileText(mApp, 574, L"Cancel");
        // Sends the rename dialog's buttons to DialogButtonDepress here, which matches them by
        // dialog id.
        dialog->mDialogListener = this;
        dialog->SetString(mThumbnails->mFiles[mThumbnails->mSelected].mCaption);
        // The offset and the halved bottom inset are set before PositionDialog, so that the
        // placing takes them into account.
        dialog->mEditOffsetY = Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
        dialog->mContentInsets.mBottom /= 2;
        PositionDialog(dialog, Tando::Layout().SCREEN_WIDTH, false, -1);
        mApp->AddDialog(RENAME_DIALOG_ID, dialog);
        return;
    }
    case BUTTON_DELETE: {
        if (!HasSelection() || !mApp)
            return;
        // Clears away an earlier question under the same id before a new one is added.
        mApp->KillDialog(DELETE_DIALOG_ID);
        GalvorDialog* dialog =
            new GalvorDialog(DELETE_DIALOG_ID, true, ReplayFileText(mApp, 362, L"Delete Replay?"),
                             ReplayFileText(mApp, 363, L"Are you sure you want to delete the replay?"), L"", 1);
        PositionDialog(dialog, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
        mApp->AddDialog(DELETE_DIALOG_ID, dialog);
        if (dialog->mYesButton)
            dialog->mYesButton->mLabel = ReplayFileText(mApp, 364, L"Delete");
        if (dialog->mNoButton)
            dialog->mNoButton->mLabel = ReplayFileText(mApp, 365, L"Cancel");
        dialog->mDialogListener = this;
        // Comes after the dialog was positioned, as it uses the dialog's height to stand it above
        // the Edit button.
        RepositionDialog(dialog);
        return;
    }
    case ButtonIdYes:
        // A failed load returns false and keeps the list open, so that another replay can be
        // chosen.
        if (HandleYes(false))
            KillDialog();
        return;
    case ButtonIdNo:
        KillDialog();
        if (mApp)
            mApp->ShowMainMenu();
        return;
    default: return;
    }
}

bool ReplayFileDialog::AllowChar(int, wchar_t)
{
    return true;
}

void ReplayFileDialog::EditWidgetText(int, const std::wstring&)
{
    // Submitting text counts as pressing Play; the text itself is not used.
    ButtonDepress(ButtonIdYes);
}

void ReplayFileDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    if (!mApp)
        return;
    if (dialogId == DELETE_DIALOG_ID) {
        // Either answer slides the question away, but only Yes deletes the file first.
        if (buttonId == ButtonIdYes)
            FinishDeleteFile();
        mApp->DoScrollOff(DELETE_DIALOG_ID);
    } else if (dialogId == RENAME_DIALOG_ID) {
        // Cancel closes the rename dialog without trying the rename. After Yes it closes only if
        // FinishRenameFile returns true, so a failed rename keeps the typed text on screen.
        if (buttonId != ButtonIdYes || FinishRenameFile())
            mApp->DoScrollOff(RENAME_DIALOG_ID);
    }
}

bool ReplayFileDialog::LoadFile(const std::string& path, ReplayFile::Fault* fault)
{
    // Without a board the load fails and leaves the fault as the caller set it.
    return mBoard && mBoard->LoadReplayFile(path, fault);
}

void ReplayFileDialog::ShowFileError(ReplayFile::Fault fault, bool renaming)
{
    Dialog* error = nullptr;
    // A damaged file or one without a shot gets its own wording. Other faults use the
    // application's general notice when playing, and show nothing when renaming. Callers must have
    // checked mApp.
    if (fault == ReplayFile::Fault::Damaged || fault == ReplayFile::Fault::NoShot) {
        const bool damaged = fault == ReplayFile::Fault::Damaged;
        std::wstring text;
        if (renaming) {
            text = damaged ? ReplayFileText(mApp, 1090,
                                            L"This replay file is damaged, so it cannot be renamed. It has "
                                            L"been left as it is.")
                           : ReplayFileText(mApp, 1091,
                                            L"This replay file holds no shot, so it cannot be renamed. It "
                                            L"has been left as it is.");
        } else {
            text = damaged ? ReplayFileText(mApp, 1088, L"Unable to open replay file: it is damaged.")
                           : ReplayFileText(mApp, 1089, L"Unable to open replay file: it holds no shot.");
        }
        // The application's own file error, in other words: it answers it.
        mApp->KillDialog(FILE_ERROR_DIALOG_ID);
        GalvorDialog* notice = new GalvorDialog(FILE_ERROR_DIALOG_ID, true, ReplayFileText(mApp, 359, L"File Error"),
                                                text, ReplayFileText(mApp, 361, L"Ok"), 3);
        PositionDialog(notice, Tando::Layout().DIALOG_DEFAULT_WIDTH, false, -1);
        mApp->AddDialog(FILE_ERROR_DIALOG_ID, notice);
        error = notice;
    } else if (!renaming) {
        error = mApp->ShowReplayFileError();
    }
    // Still null for a rename that failed with some other fault.
    if (!error)
        return;
    Dialog* rename = renaming ? mApp->GetDialog(RENAME_DIALOG_ID) : nullptr;
    if (!rename) {
        RepositionDialog(error);
        return;
    }
    // Under the rename dialog, which stays up with the typed text and its
    // buttons in sight.
    const int y = std::min(rename->mY + rename->mHeight, Tando::Layout().SCREEN_HEIGHT - error->mHeight);
    error->Resize(error->mX, std::max(0, y), error->mWidth, error->mHeight);
    if (GalvorDialog* sliding = dynamic_cast<GalvorDialog*>(error))
        sliding->DoScroll(1);
}

bool ReplayFileDialog::HandleYes(bool)
{
    if (!HasSelection() || !mApp)
        return false;
    if (!mBoard) {
        // The new board is added hidden, and that hidden state later tells that the screens must
        // be changed. It is kept in mBoard, so a second try after a failed load uses it again.
        mBoard = mApp->MakeBoard();
        mBoard->Resize(0, 0, mWidth, mHeight);
        mApp->mWidgetManager->AddWidget(mBoard);
        mBoard->SetVisible(false);
        mBoard->Reset();
        mApp->SetCurBoard(mBoard);
    }
    const std::string& path = mThumbnails->mFiles[mThumbnails->mSelected].mPath;
    // The starting value serves a missing file: LoadFile is then never called, and the fault is
    // reported as unreadable.
    ReplayFile::Fault fault = ReplayFile::Fault::Unreadable;
    if (!mApp->FileExists(path) || !LoadFile(path, &fault)) {
        ShowFileError(fault, false);
        return false;
    }
    // Reached only after a good load, so a bad file leaves the cached images alone.
    mApp->GetImageMgr()->Clear();
    mBoard->SetReplayViewer(false);
    mBoard->PlayLoadedReplay();
    // The pack follows the replay's highest stage: 10 selects pack 0, 11 selects pack 1.
    if (mBoard->GetLogicMgr())
        mApp->SetLevelPack(mBoard->GetLogicMgr()->MaxStage() > 10 ? 1 : 0);
    mBoard->Pause(false);
    mBoard->PlayMusic();
    // A board already in sight needs no change of screens. Otherwise the main menu slides off to
    // the left and is forgotten, the other screens are cleaned up, and the board slides on.
    if (!mBoard->mVisible) {
        mApp->CheckScrollOff(mApp->CurMainMenu(), WIDGET_SCROLL_LEFT, true);
        mApp->ForgetMainMenu();
        mApp->CleanupScreens(false, true);
        mApp->ScrollOn(mBoard);
        mBoard->SetVisible(true);
    }
    mBoard->ShowBallotronPanel(2);
    return true;
}

void ReplayFileDialog::KillDialog()
{
    if (!mApp)
        return;
    // Copied before the dialog is closed, so that the steps after it do not read the board from
    // this dialog.
    Board* board = mBoard;
    mApp->KillDialog(DIALOG_ID);
    if (board) {
        // A board that stands in a manager gets the keyboard focus back; with or without one it is
        // unpaused.
        if (board->mManager)
            static_cast<WidgetManager*>(board->mManager)->SetFocus(board);
        board->Pause(false);
    }
}

void ReplayFileDialog::RepositionDialog(Dialog* dialog)
{
    // The Edit button's place is relative to this dialog, so mY is added to reach screen
    // coordinates. With Edit at 380, mY 0 and a dialog 200 high, y is 180, and its bottom touches
    // the button. A height of 375 would give 5, which is raised to 10; it never starts above this
    // dialog's own top.
    int y = mEditButton->mY + mY - dialog->mHeight;
    if (y <= 9)
        y = 10;
    if (y < mY)
        y = mY;
    dialog->Resize(dialog->mX, y, dialog->mWidth, dialog->mHeight);
    if (GalvorDialog* sliding = dynamic_cast<GalvorDialog*>(dialog))
        sliding->DoScroll(1);
}

// Returns whether the rename dialog may close, not whether anything was renamed. A missing dialog
// or selection, an empty text and a caption differing only in case all return true and leave the
// caption as it was.
bool ReplayFileDialog::FinishRenameFile()
{
    EditDialog* dialog = mApp ? dynamic_cast<EditDialog*>(mApp->GetDialog(RENAME_DIALOG_ID)) : nullptr;
    if (!dialog || !HasSelection())
        return true;
    const std::wstring text = dialog->GetString();
    ReplayThumbnailsWidget::FileInfo& info = mThumbnails->mFiles[mThumbnails->mSelected];
    if (text.empty() || SameIgnoringCase(text, info.mCaption))
        return true;
    // The file is changed first and the list's caption after it, so the list never shows a name
    // the file did not take. On failure the file is judged again to find which fault to report.
    if (!mApp->ChangeReplayCaption(info.mPath, text)) {
        ShowFileError(Board::JudgeReplayFile(info.mPath), true);
        return false;
    }
    info.mCaption = text;
    return true;
}

void ReplayFileDialog::FinishDeleteFile()
{
    if (!HasSelection())
        return;
    // The row leaves the list only when the file was really deleted; after a failure it stays
    // selected.
    if (Win32Emulation::DeleteFileA(mThumbnails->mFiles[mThumbnails->mSelected].mPath.c_str()))
        mThumbnails->RemoveSelectedItem();
}

} // namespace Tando
