/*
 * Lets the player choose, rename, delete or create a user from a list of names. The dialog changes
 * only its own list: requests go to the host with the selected name, and FinishRenameUser and
 * FinishDeleteUser then bring the list into line. The selected row is the one state these steps
 * share, so it must not move between a request and its finish call. Names are wide in the list and
 * narrow towards the host, converted by PlayerFile both ways.
 */
#include "Galvor/Menus/UserDialog.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/UserDialogHost.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorListWidget.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>

namespace Tando {

namespace {

std::wstring UserText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

const int HEADING_COLOR = 0x63F7FF;
const int LIST_BOX_GROW = 6;
const int BUTTON_GAP = 5;

} // namespace

UserDialog::UserDialog(MenuApp* app, UserDialogHost* host)
    : GalvorDialog(DIALOG_ID, true, UserText(487, L""), L"", L"", ButtonsOkCancel),
      mApp(app),
      mHost(host)
{
    mList = MakeListWidget(0, this);
    mList->mJustify = 1;
    mRenameButton = MakeButton(BUTTON_RENAME, this, UserText(488, L"Rename"), nullptr);
    mDeleteButton = MakeButton(BUTTON_DELETE, this, UserText(489, L"Delete"), nullptr);
    mCreateButton = MakeButton(BUTTON_CREATE, this, UserText(490, L"Create New User"), nullptr);
    if (mYesButton != nullptr)
        mYesButton->mLabel = UserText(575, L"OK");
    if (mNoButton != nullptr)
        mNoButton->mLabel = UserText(576, L"Cancel");

    // The current user goes first and is selected. With no current profile, nothing is selected
    // here and the names simply follow the map's order.
    PlayerInfo* current = app != nullptr ? app->CurProfile() : nullptr;
    if (current != nullptr) {
        mList->AddLine(PlayerFile::WidenName(current->mName), false);
        mList->SetSelect(0);
    }
    if (app != nullptr && app->Profiles() != nullptr) {
        for (auto& entry : app->Profiles()->GetProfileMap()) {
            // Already added as the first line; without this the current user would be listed
            // twice.
            if (current != nullptr && entry.first == current->mName)
                continue;
            mList->AddLine(PlayerFile::WidenName(entry.first), false);
        }
    }

    mScroll = new GalvorScrollWidget();
    // The list goes into the scroll view and not into the dialog, so the scroll view owns it and
    // its coordinates count from there.
    mScroll->AddWidget(mList);
    AddWidget(mScroll);
    AddWidget(mRenameButton);
    AddWidget(mDeleteButton);
    AddWidget(mCreateButton);
}

UserDialog::~UserDialog()
{
    // The scroll view deletes its client, the list.
    RemoveAllWidgets(false, false);
    // The children were only detached above, not deleted, so each is deleted here exactly once.
    // Deleting mList as well would free it twice.
    delete mScroll;
    delete mRenameButton;
    delete mDeleteButton;
    delete mCreateButton;
}

void UserDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
    // Focus can only be given once the dialog is in the manager, so this follows the base call.
    manager->SetFocus(mList);
}

void UserDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
}

int UserDialog::GetPreferredHeight(int)
{
    // The full screen height, whatever the width.
    return Tando::Layout().SCREEN_HEIGHT;
}

void UserDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    mScroll->Resize(Tando::Layout().USER_DIALOG_X, Tando::Layout().USER_DIALOG_Y, Tando::Layout().USER_DIALOG_W,
                    Tando::Layout().USER_DIALOG_H);
    // The list is as tall as its lines need, and the scroll view must be told afterwards, or it
    // would go on scrolling by the old height.
    mList->Resize(0, 0, Tando::Layout().USER_DIALOG_W, mList->GetOptimalHeight());
    mScroll->ClientSizeChanged();
    if (mYesButton == nullptr || mNoButton == nullptr)
        return;

    // OK and Cancel stand beside the dialog in its parent; the three buttons
    // are the dialog's own children, so the dialog's place comes off.
    mYesButton->Resize(Tando::Layout().USER_DIALOG_BTN_X, mYesButton->mY, Tando::Layout().USER_DIALOG_BTN_W,
                       mYesButton->mHeight);
    // OK and Cancel get their final places before the layout below, because Rename and Delete take
    // their position and size from them.
    mNoButton->Resize(Tando::Layout().USER_DIALOG_BTN_X + Tando::Layout().USER_DIALOG_NO_BTN_X, mNoButton->mY,
                      Tando::Layout().USER_DIALOG_BTN_W, mNoButton->mHeight);
    const int flags = LayoutMatchWidth | LayoutMatchHeight | LayoutAbove | LayoutAlignLeft;
    mRenameButton->Layout(flags, mYesButton, -mX, -mY - BUTTON_GAP, 0, 0);
    mDeleteButton->Layout(flags, mNoButton, -mX, -mY - BUTTON_GAP, 0, 0);
    // Create stands one button and one gap above Rename, and spans from Rename's left edge to
    // Delete's right. With Rename at y 300 and 40 high, its top is 300 - 5 - 40 = 255.
    const int createTop = mRenameButton->mY - BUTTON_GAP - mRenameButton->mHeight;
    const int createRight = mDeleteButton->mX + mDeleteButton->mWidth;
    mCreateButton->Resize(mRenameButton->mX, createTop, createRight - mRenameButton->mX, mRenameButton->mHeight);
}

void UserDialog::Draw(Graphics* g)
{
    // Colour, colorizing and font are put back at the end, so whatever is drawn next with this
    // context is not affected.
    const Color savedColor = g->GetColor();
    const bool savedColorize = g->GetColorizeImages();
    Font* const savedFont = g->GetFont();
    GalvorDialog::Draw(g);

    if (Res().IMAGE_DLG_TEXTRECT != nullptr) {
        // Grown by 6 on each side, hence twice that in width and height, so the box frames the
        // list rather than ending at its text.
        const TRect<int> box(mScroll->mX - LIST_BOX_GROW, mScroll->mY - LIST_BOX_GROW,
                             mScroll->mWidth + 2 * LIST_BOX_GROW, mScroll->mHeight + 2 * LIST_BOX_GROW);
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g, box, Res().IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(savedColorize);
    }

    if (mHeaderFont != nullptr) {
        const std::wstring heading = UserText(492, L"WEXU ARE YOU?");
        g->SetFont(mHeaderFont);
        g->SetColor(Color(HEADING_COLOR, 255));
        // Centred on the header's plate, as every dialog's title is.
        const int left = mWidth / 2 - mHeaderFont->StringWidth(heading) / 2;
        const int baseline =
            mBackgroundInsets.mTop + mContentInsets.mTop + mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->DrawString(heading, left, baseline);
    }

    if (Res().IMAGE_WEXU_LARGE != nullptr)
        g->DrawImage(Res().IMAGE_WEXU_LARGE, Tando::Layout().USER_DIALOG_WEXU_IMG_X, 0);

    g->SetFont(savedFont);
    g->SetColor(savedColor);
    g->SetColorizeImages(savedColorize);
}

// Rename and Delete need a selected name and do nothing without one; Create works with an empty
// list too. Other ids, such as OK and Cancel, get only the base class's handling.
void UserDialog::ButtonDepress(int id)
{
    GalvorDialog::ButtonDepress(id);
    const std::string name = GetSelName();
    if (mHost == nullptr)
        return;
    if (id == BUTTON_RENAME && !name.empty())
        mHost->DoRenameUserDialog(name);
    else if (id == BUTTON_DELETE && !name.empty())
        mHost->DoConfirmDeleteUserDialog(name);
    else if (id == BUTTON_CREATE)
        mHost->DoCreateUserDialog();
}

void UserDialog::ListClicked(int, int index, int clickCount)
{
    // Selected before the host is told, so that GetSelName already gives the clicked name when a
    // double click finishes the dialog.
    mList->SetSelect(index);
    if (clickCount == 2 && mHost != nullptr)
        mHost->FinishUserDialog(true);
}

std::string UserDialog::GetSelName()
{
    // An empty string stands for no selection; ButtonDepress relies on that.
    const int selected = mList->mSelectIdx;
    if (selected < 0 || selected >= mList->GetLineCount())
        return std::string();
    return PlayerFile::NarrowName(mList->GetStringAt(selected));
}

// Rewrites the selected line in place, so a renamed user keeps its row until the dialog is built
// again.
void UserDialog::FinishRenameUser(const std::string& name)
{
    const int selected = mList->mSelectIdx;
    if (selected >= GetMinListIndex() && selected < mList->GetLineCount())
        mList->SetLine(selected, PlayerFile::WidenName(name));
}

void UserDialog::FinishDeleteUser()
{
    const int selected = mList->mSelectIdx;
    mList->RemoveLine(selected);
    // The selection moves to the row above, but not below the lowest allowed index: with a minimum
    // of 0, deleting row 3 selects row 2, and deleting row 0 selects the new row 0.
    const int next = std::max(selected - 1, GetMinListIndex());
    // With no selectable line left, the selection is not set again.
    if (mList->GetLineCount() > GetMinListIndex())
        mList->SetSelect(next);
    // One line fewer makes the list shorter, so its height and the scroll range are worked out
    // again, as in Resize.
    mList->Resize(0, 0, mList->mWidth, mList->GetOptimalHeight());
    mScroll->ClientSizeChanged();
}

} // namespace Tando
