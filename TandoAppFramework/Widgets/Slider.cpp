/*
 * Turns horizontal touch positions into a value from 0.0 to 1.0 and paints a track and thumb from
 * it. The thumb's left edge is the value times the room left beside the thumb, and pressing,
 * dragging and drawing share that mapping. A press on the thumb starts a drag, whose moves are
 * reported when they change the value; a press elsewhere jumps without starting one. The release
 * reports in both cases.
 */
#include "TandoAppFramework/Widgets/Slider.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/SliderListener.h"

#include <cmath>

namespace Tando {

namespace {

double ClampValue(double value)
{
    // NaN fails both range comparisons, so it needs its own test and becomes 0.0.
    if (std::isnan(value) || value < 0.0)
        return 0.0;
    if (value > 1.0)
        return 1.0;
    return value;
}

} // namespace

void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& rect)
{
    int iw = image->GetWidth();
    int ih = image->GetHeight();
    // An even width gives the spare column to the right part: 10 pixels split into 4, 1 and 5,
    // while 9 split into 4, 1 and 4.
    int cap = (iw - 1) / 2;
    int rightWidth = iw - cap - 1;
    int y = rect.mY + (rect.mHeight - ih) / 2;
    g->DrawImage(image, rect.mX, y, TRect<int>(0, 0, cap, ih));
    g->DrawImage(image, TRect<int>(rect.mX + cap, y, rect.mWidth - cap - rightWidth, ih), TRect<int>(cap, 0, 1, ih));
    g->DrawImage(image, rect.mX + rect.mWidth - rightWidth, y, TRect<int>(cap + 1, 0, rightWidth, ih));
}

Slider::Slider(Image* track, Image* thumb, int id, SliderListener* listener)
    : mSliderListener(listener),
      mValue(0.0),
      mId(id),
      mTrackLeftImage(nullptr),
      mTrackRightImage(nullptr),
      mTrackImage(track),
      mThumbImage(thumb),
      mDragging(false),
      mDragOffset(0)
{
}

int Slider::ThumbWidth() const
{
    return mThumbImage ? mThumbImage->GetWidth() : 0;
}

void Slider::SetValue(double value)
{
    mValue = ClampValue(value);
    MarkDirty();
}

bool Slider::HasTransparencies()
{
    return true;
}

void Slider::MouseLeave() {}

void Slider::MouseDown(int x, int, int)
{
    int tw = ThumbWidth();
    int thumbX = static_cast<int>(mValue * (mWidth - tw));
    if (x >= thumbX && x < thumbX + tw) {
        mDragging = true;
        mDragOffset = x - thumbX;
    } else if (mWidth > 0) {
        // At width 200 with a 20-pixel thumb, a tap at 150 gives 0.75 and a left edge of 135, so
        // the thumb lands under the finger.
        SetValue(static_cast<double>(x) / mWidth);
    }
}

void Slider::MouseDrag(int x, int)
{
    if (!mDragging)
        return;
    // A track no wider than the thumb leaves the thumb no room to travel:
    // the value cannot change (and the division below would be by zero).
    int range = mWidth - ThumbWidth();
    if (range <= 0)
        return;
    // Subtracting the grab offset keeps the thumb from jumping: held 5 pixels in, with the finger
    // at 95 and a range of 180, the value is 90 / 180 = 0.5.
    double value = ClampValue(static_cast<double>(x - mDragOffset) / range);
    if (value != mValue) {
        mValue = value;
        mSliderListener->SliderVal(mId, mValue);
        MarkDirty();
    }
}

void Slider::MouseUp(int, int, int)
{
    mDragging = false;
    mSliderListener->SliderVal(mId, mValue);
}

void Slider::Draw(Graphics* g)
{
    int tw = mThumbImage ? mThumbImage->GetWidth() : 0;
    int th = mThumbImage ? mThumbImage->GetHeight() : 0;

    if (mTrackLeftImage && mTrackRightImage) {
        int cx = static_cast<int>(tw / 2 + mValue * (mWidth - tw));
        DrawStretchableImage(g, mTrackLeftImage, TRect<int>(0, 0, cx, mHeight));
        DrawStretchableImage(g, mTrackRightImage, TRect<int>(cx, 0, mWidth - cx, mHeight));
        if (mThumbImage)
            g->DrawImage(mThumbImage, cx - tw / 2, mHeight / 2 - th / 2);
        return;
    }

    if (mTrackImage) {
        int cw = mTrackImage->GetWidth() / 3;
        int h3 = mTrackImage->GetHeight();
        int ty = (mHeight - h3) / 2;
        g->DrawImage(mTrackImage, 0, ty, TRect<int>(0, 0, cw, h3));
        if (cw > 0) {
            Graphics clipped(*g);
            clipped.ClipRect(cw, ty, mWidth - 2 * cw, h3);
            // Rounded up to cover the middle, with the clip trimming the excess: width 105 and
            // 10-pixel cels give 9 tiles from 10 to 100, cut at 95.
            int tiles = (mWidth - cw - 1) / cw;
            for (int i = 0; i < tiles; ++i)
                clipped.DrawImage(mTrackImage, cw * (i + 1), ty, TRect<int>(cw, 0, cw, h3));
        }
        g->DrawImage(mTrackImage, mWidth - cw, ty, TRect<int>(2 * cw, 0, cw, h3));
    }
    if (mThumbImage)
        g->DrawImage(mThumbImage, static_cast<int>(mValue * (mWidth - tw)), (mHeight - th) / 2);
}

} // namespace Tando
