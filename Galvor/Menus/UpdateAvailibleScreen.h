#pragma once

// The notice that a newer version of the game exists: Brusko's portrait, a
// framed pane with the profile's notice text, and one button back to the
// main menu that also ends the offer.

#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/TPoint.h"

namespace Tando {

class MenuApp;
class GalvorButton;
class GalvorScrollWidget;
class Graphics;
class UpdateAvailibleWidget;

class UpdateAvailibleScreen : public GalvorDialog {
public:
    explicit UpdateAvailibleScreen(MenuApp* app);
    ~UpdateAvailibleScreen() override;

    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;
    // Where the portrait stands, in the dialog.
    TPoint<int> PortraitPlace() const;

    MenuApp* mApp;
    GalvorButton* mMenuButton = nullptr;
    UpdateAvailibleWidget* mPane = nullptr;
    GalvorScrollWidget* mScrollWidget = nullptr;
    // The portrait's group was loaded for this screen and goes with it.
    bool mLoadedPortraits = false;
};

} // namespace Tando
