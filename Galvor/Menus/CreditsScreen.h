#pragma once

// The credits page the options lead to: Wexu's large picture at the left,
// "Wexu Made It" over a translucent box in which the credit lines scroll,
// and a blinking BACK that returns to the main menu.

#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"

namespace Tando {

class CreditsWidget;
class MenuApp;
class GalvorButton;
class GalvorScrollWidget;
class Graphics;

class CreditsScreen : public GalvorDialog {
public:
    explicit CreditsScreen(MenuApp* app);
    ~CreditsScreen() override;

    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    MenuApp* mApp;
    GalvorButton* mBackButton = nullptr;
    CreditsWidget* mCreditsWidget = nullptr;
    GalvorScrollWidget* mScrollWidget = nullptr;
};

} // namespace Tando
