#pragma once

// The game's push button: a dialog button drawn from a three-state image,
// with a click sound on touch-down, a fade alpha over everything it draws,
// blinking to draw the eye, an optional additive glow while pressed, and the
// shared button font recoloured by state before the label is drawn.

#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Widgets/DialogButton.h"

#include <string>

namespace Tando {

class ButtonListener;
class Graphics;
class Image;

class GalvorButton : public DialogButton {
public:
    int mClickSound;   // played on touch-down; below 0 none
    bool mDrawButton;  // false: draws nothing, still takes touches
    int mBlinkCounter; // updates of blinking left; 0 = not blinking
    // Set on every release: true for an alternate-button release (negative
    // click count); a touch gives false.
    bool mAltRelease;
    bool mSmoothBlink; // fading blink, else hard on-off
    int mBlinkPeriod;  // in updates
    int mColorVariant; // BUTTON_*_INDEX; meaningful only with mHasColorVariant
    bool mGlow;        // while pressed, drawn again additively in dark grey
    ButtonFontColor mFontColor;
    // Second caption, drawn only on the coloured main-menu buttons.
    std::wstring mCaption;
    bool mHasColorVariant;
    float mFadeAlpha; // multiplies the alpha of everything drawn

    GalvorButton(Image* image, int id, ButtonListener* listener);
    ~GalvorButton() override;

    // Blinks for `periods` blink periods; without startLit the first half
    // period stays dark. No periods, no blinking.
    void Blink(int periods, bool startLit);
    // Periods enough that the button blinks until the player presses it.
    static constexpr int BLINK_UNTIL_PRESSED = 1000;
    void StopBlink();
    void SetDraw(bool draw);
    void SetFadeAlpha(float alpha);
    void SetClickSound(int sound);

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    using DialogButton::MouseDown;
    using DialogButton::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    bool IsPointVisible(int x, int y) override;

private:
    // The blink's look for this frame; false when the button draws plainly.
    bool DrawBlink(Graphics* g);
    void DrawCaption(Graphics* g);
};

} // namespace Tando
