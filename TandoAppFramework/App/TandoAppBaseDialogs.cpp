// The application's dialog registry (dialogs by id, answers turned into the
// application's button events) and its deferred-deletion list, through which
// every widget is deleted at the end of an update step, never inside its own
// handler.

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>

namespace Tando {

// Each dialog is held in the id map, the ordered list and the widget manager, and AddDialog and
// KillDialog change these together, so an id has at most one registered dialog. Replacing a dialog
// therefore means killing the old one before registering the new. Killing unregisters at once but
// only queues the deletion, stamped with the current update depth, and ProcessSafeDeleteList later
// frees what the depth allows.
Dialog* TandoAppBase::DoDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                               const TandoString& footer, int buttonMode)
{
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* TandoAppBase::NewDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                                const TandoString& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

void TandoAppBase::AddDialog(int id, Dialog* dialog)
{
    // The dialog passed in must not be the one already registered under this id, because that one
    // is queued for deletion here.
    KillDialog(id);

    // Zero width means not laid out yet: on a 480 by 320 screen the dialog gets width 240 at x
    // 120, y 64.
    if (dialog->mWidth == 0) {
        int width = mWidth / 2;
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, dialog->GetPreferredHeight(width));
    }

    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);

    if (dialog->IsModal()) {
        mWidgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

void TandoAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

bool TandoAppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;

    Dialog* dialog = it->second;
    mDialogList.remove(dialog);
    mDialogMap.erase(it);

    // Deleting implies removing, or the widget manager would keep a dangling pointer. With both
    // flags false the dialog is only unregistered and stays alive.
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);

    // An override of ModalClose no longer finds this dialog through GetDialog, as the map entry is
    // already gone.
    if (dialog->IsModal()) {
        ModalClose();
        mWidgetManager->RemoveBaseModal(dialog);
    }

    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool TandoAppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool TandoAppBase::KillDialog(Dialog* dialog)
{
    return dialog ? KillDialog(dialog->mId) : false;
}

Dialog* TandoAppBase::GetDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it != mDialogMap.end() ? it->second : nullptr;
}

int TandoAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

void TandoAppBase::ModalOpen() {}

void TandoAppBase::ModalClose() {}

void TandoAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    // Yes in dialog 5 becomes button 2005 and No becomes 3005; other buttons are ignored. Ids 1000
    // apart collide: Yes in dialog 1000 equals No in dialog 0.
    if (buttonId == Dialog::ButtonIdYes)
        ButtonPress(dialogId + 2000);
    else if (buttonId == Dialog::ButtonIdNo)
        ButtonPress(dialogId + 3000);
}

void TandoAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ButtonIdYes)
        ButtonDepress(dialogId + 2000);
    else if (buttonId == Dialog::ButtonIdNo)
        ButtonDepress(dialogId + 3000);
}

void TandoAppBase::SafeDeleteWidget(Widget* widget)
{
    mSafeDeleteList.push_back(WidgetSafeDeleteInfo{mUpdateDepth, widget});
}

void TandoAppBase::ProcessSafeDeleteList()
{
    // A widget's destructor may queue more widgets; they are appended behind
    // the cursor and reached in this same walk.
    auto it = mSafeDeleteList.begin();
    while (it != mSafeDeleteList.end()) {
        // A widget queued at depth 1 survives a pass at depth 2 and goes once the depth is 1
        // again.
        if (it->mUpdateDepth >= mUpdateDepth) {
            Widget* widget = it->mWidget;
            it->mWidget = nullptr;
            delete widget;
            // Erased after the delete: an iterator taken earlier from the last entry would miss
            // widgets its destructor appended.
            it = mSafeDeleteList.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Tando
