#pragma once

// A horizontal slider: a track and a thumb whose position is a value from 0.0
// to 1.0. Dragging the thumb reports each change and the final value on
// release; tapping the track jumps there and reports on release. Images and
// the listener belong to the caller.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Graphics;
class Image;
class SliderListener;

// Draws the image stretched horizontally into the rectangle: its left half
// and right half at natural size, the column between them stretched, all
// centred vertically.
void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& rect);

class Slider : public Widget {
public:
    SliderListener* mSliderListener; // not owned; must not be null
    double mValue;                   // 0.0 .. 1.0
    int mId;
    // When both are set, the track is drawn stretched in two parts split at the thumb.
    Image* mTrackLeftImage;
    Image* mTrackRightImage;
    Image* mTrackImage; // otherwise three cels side by side: left end, middle, right end
    Image* mThumbImage;
    bool mDragging;  // a drag that began on the thumb
    int mDragOffset; // x of the touch inside the thumb when the drag began

    Slider(Image* track, Image* thumb, int id, SliderListener* listener);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    // Only the finger forms are handled; the four-argument forms never run.
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Clamped to 0.0 .. 1.0; the listener is not told.
    virtual void SetValue(double value);
    virtual bool HasTransparencies();

private:
    int ThumbWidth() const;
};

} // namespace Tando
