#pragma once

// A button drawn as underlined text. It measures and draws with mFont, which
// must be set before it is drawn.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Widgets/ButtonWidget.h"

namespace Tando {

class HyperlinkWidget : public ButtonWidget {
public:
    Color mTextColor;
    Color mOverColor;     // while the finger is over it
    int mUnderlineSize;   // lines of the underline
    int mUnderlineOffset; // from the baseline down to the first underline

    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
};

} // namespace Tando
