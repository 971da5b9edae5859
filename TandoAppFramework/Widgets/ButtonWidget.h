#pragma once

// A push button: touch-down reports a press, a release with the finger still
// over it reports the button's action. Drawn from up to four state images (or
// cels of one strip image) or, without images, as a bevelled box. Owns only
// its font copy; images and the listener belong to the caller.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <string>

namespace Tando {

class ButtonListener;
class Font;
class Graphics;
class Image;

// Default colours (red, green, blue): caption, caption hovered, dark bevel,
// light bevel, inner bevel, background of the image-less look.
extern const int gButtonWidgetColors[6][3];

class ButtonWidget : public Widget {
public:
    int mId; // passed to every listener call
    std::wstring mLabel;
    int mLabelJustify;   // 0 centred, 1 right, other values at x = 0
    Font* mFont;         // owned copy; may be null
    Image* mButtonImage; // normal look; also the source of every cel rectangle
    Image* mOverImage;
    Image* mDownImage;
    Image* mDisabledImage;
    // Cels of mButtonImage; a width of 0 means the state's own image is used.
    TRect<int> mNormalRect;
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    bool mInverted;                  // swaps the pressed and unpressed looks
    bool mNoDraw;                    // draws nothing but still takes touches
    bool mNoFrame;                   // image-less look without background and bevel
    ButtonListener* mButtonListener; // not owned; must not be null
    double mOverAlpha;               // 0..1, strength of the hovered image
    double mOverAlphaFadeOutSpeed;   // per update tick once the finger left; 0 = at once
    double mOverAlphaFadeInSpeed;    // per update tick while hovered; 0 = no fade-in

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    // A non-zero rect width draws that cel of mButtonImage, else the image whole.
    virtual void DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y);
    // Keeps a duplicate of the font; the argument must not be null.
    virtual void SetFont(Font* font);
    // Held with the finger over it, and enabled.
    virtual bool IsButtonDown();

    static bool HaveButtonImage(Image* image, const TRect<int>& rect);
};

} // namespace Tando
