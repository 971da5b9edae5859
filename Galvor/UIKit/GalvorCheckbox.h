#pragma once

// The game's check box: a frame image stretched over the box with a text
// label centred on it, a highlight that fades in while touched and out after,
// an optional radio-button behaviour and a click sound. All four looks
// (unchecked, checked and their highlights) are cut from the unchecked image.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Checkbox.h"

#include <string>

namespace Tando {

class CheckboxListener;
class Font;
class Graphics;
class Image;

class GalvorCheckbox : public Checkbox {
public:
    Font* mFont; // the label's; not owned
    std::wstring mLabel;
    int mClickSound; // played on touch-down; below 0 none
    bool mRadio;     // touching a checked box leaves it checked
    int mLabelOffsetX;
    int mLabelOffsetY;
    int mStyle; // 0 or 1
    TRect<int> mUncheckedHiliteRect;
    TRect<int> mCheckedHiliteRect; // empty: the checked look has no highlight
    double mHilite;                // 0 to 1
    double mHiliteFadeOut;         // per update
    double mHiliteFadeIn;          // per update
    float mFadeAlpha;              // multiplies the alpha of everything drawn

    GalvorCheckbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener);
    ~GalvorCheckbox() override;

    void SetFadeAlpha(float alpha);
    void SetClickSound(int sound);

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Checkbox::MouseDown;
    using Checkbox::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
};

} // namespace Tando
