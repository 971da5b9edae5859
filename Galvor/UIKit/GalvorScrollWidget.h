#pragma once

// The game's scroll view: the framework's touch scroll view with the game's
// scroll indicator and two tinted soft shadows along its top and bottom
// edges, drawn over the content so it seems to slide under the dialog's
// frame. Owners set the public fields directly. Main thread only.

#include "TandoAppFramework/Widgets/ScrollWidget.h"

namespace Tando {

class Graphics;

class GalvorScrollWidget : public ScrollWidget {
public:
    // 0xAARRGGBB read as Color(int): a top byte of 0 is opaque.
    int mShadowTint = 0x100840;
    bool mDrawTopShadow = true;
    bool mDrawBottomShadow = true;

    GalvorScrollWidget();
    ~GalvorScrollWidget() override;

    // The framework view's background, then asks for the overlay pass that
    // draws the shadows over the content.
    void Draw(Graphics* g) override;
    using ScrollWidget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
};

} // namespace Tando
