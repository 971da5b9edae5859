#pragma once

// The pack chooser: which level pack a menu choice is for. Two large picture
// buttons, the base pack over the second pack, and a Back footer button;
// what a pick starts depends on the type. The pack buttons are top-level
// widgets beside the dialog while it is on screen. Main thread only.

#include "Galvor/Menus/GameSelectDialogType.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"

#include <string>

namespace Tando {

class MenuApp;
class GalvorButton;
class GameSelectDialogHost;
class Graphics;
class WidgetManager;

class GameSelectDialog : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_GAME_SELECT;
    enum { BUTTON_BASE_PACK = 0, BUTTON_SECOND_PACK = 1 };

    MenuApp* mApp;                 // may be null
    GameSelectDialogHost* mHost;   // may be null
    GalvorButton* mPackButtons[2]; // owned
    GameSelectDialogType mType;

    GameSelectDialog(MenuApp* app, GameSelectDialogHost* host, const std::wstring& text, int type);
    ~GameSelectDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    // Routed by type; the dialog listener hears of no press.
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

private:
    // Takes this dialog off the application's registry (deleted later).
    void Close();
};

} // namespace Tando
