#pragma once

// A two-state box toggled on touch-down. Drawn from two images, from two
// cels of the unchecked image, or (with no image at all) as a filled box with
// a cross. Images and the listener belong to the caller.

#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class CheckboxListener;
class Graphics;
class Image;

class Checkbox : public Widget {
public:
    CheckboxListener* mCheckboxListener; // not owned; may be null
    int mId;
    bool mChecked;
    Image* mUncheckedImage; // also the source of both cel rectangles
    Image* mCheckedImage;
    TRect<int> mCheckedRect; // cels of mUncheckedImage; width 0 = unused
    TRect<int> mUncheckedRect;
    Color mOutlineColor;
    Color mFillColor;
    Color mCheckColor;

    Checkbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener);

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int button, int clickCount) override;

    // With tellListener the listener hears of it even when nothing changed.
    virtual void SetChecked(bool checked, bool tellListener);
    virtual bool IsChecked();
};

} // namespace Tando
