#pragma once

// The profile manager: lists the player profiles (the current one first and
// selected, then the others by name), with Rename, Delete and Create New
// User above OK and Cancel, a large character picture on the left and the
// heading over the list. A double tap on a row picks it and confirms. The
// application's rename and delete flows read the selected name and report
// back through FinishRenameUser and FinishDeleteUser. Main thread only.

#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/ListListener.h"

#include <string>

namespace Tando {

class MenuApp;
class GalvorButton;
class GalvorListWidget;
class GalvorScrollWidget;
class Graphics;
class UserDialogHost;
class WidgetManager;

class UserDialog : public GalvorDialog, public ListListener {
public:
    static constexpr int DIALOG_ID = DIALOG_USERS;
    enum { BUTTON_RENAME = 0, BUTTON_DELETE = 1, BUTTON_CREATE = 2 };

    MenuApp* mApp;           // owns the profiles; may be null
    UserDialogHost* mHost;   // the application's side of the flows; may be null
    GalvorListWidget* mList; // the scroll view's client
    GalvorButton* mRenameButton;
    GalvorButton* mDeleteButton;
    GalvorButton* mCreateButton;
    GalvorScrollWidget* mScroll;

    UserDialog(MenuApp* app, UserDialogHost* host);
    ~UserDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    void ListClicked(int listId, int index, int clickCount) override;

    // The selected row's name; empty when no row is selected.
    std::string GetSelName();
    // After a rename: the selected row takes the new name where it stands.
    void FinishRenameUser(const std::string& name);
    // After the selected profile was deleted: its row goes and the row above
    // is selected, while any rows remain.
    void FinishDeleteUser();
    int GetMinListIndex() const { return 0; }
};

} // namespace Tando
