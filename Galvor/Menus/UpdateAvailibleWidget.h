#pragma once

// The text pane of the update notice: the notice text the profile held when
// the pane was made, white, wrapped and centred in the visible pane.

#include <string>

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class MenuApp;
class Graphics;

class UpdateAvailibleWidget : public Widget {
public:
    explicit UpdateAvailibleWidget(MenuApp* app);
    ~UpdateAvailibleWidget() override;

    void Draw(Graphics* g) override;
    // A fixed height, whatever the text.
    int GetPreferredHeight();

    MenuApp* mApp;
    std::wstring mText;
};

} // namespace Tando
