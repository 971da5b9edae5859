#pragma once

// A plain image button tinted by its state, with the standard click sound.

#include "TandoAppFramework/Widgets/ButtonWidget.h"

namespace Tando {

class ButtonListener;
class Graphics;
class Image;

class SimpleButton : public ButtonWidget {
public:
    Image* mImage;    // drawn centred; not owned
    int mNormalColor; // tints, 0xRRGGBB, drawn opaque
    int mOverColor;
    int mDownColor;

    SimpleButton(Image* image, int id, ButtonListener* listener);
    ~SimpleButton() override;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using ButtonWidget::MouseDown;
    using ButtonWidget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
};

} // namespace Tando
