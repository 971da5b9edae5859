// The application base's side of rotation: the logical screen size for the
// interface orientation, the answer to rotation requests, and the mapping of
// touches from view points (the view never turns) to logical pixels before
// the widget manager sees them.

#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height)
{
    if (orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
        *width = GetPhysicalDisplayWidth();
        *height = GetPhysicalDisplayHeight();
    } else {
        *width = GetPhysicalDisplayHeight();
        *height = GetPhysicalDisplayWidth();
    }
}

void TandoAppBase::DeviceOrientationChanged(UI_ORIENTATION) {}

bool TandoAppBase::OrientationIsPortrait(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN;
}

bool TandoAppBase::OrientationIsLandscape(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT;
}

bool TandoAppBase::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION)
{
    return !mRotationLocked;
}

void TandoAppBase::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    if (!mTouchTransformOn) {
        int small = mWidth < mHeight ? mWidth : mHeight;
        int large = mWidth < mHeight ? mHeight : mWidth;
        if (orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
            mWidth = small;
            mHeight = large;
        } else {
            mWidth = large;
            mHeight = small;
        }
    }
    InitGraphics();
    mWidgetManager->InterfaceOrientationChanged(orientation);
    // Stored last: the renderer and the widgets still see the old code.
    mOrientation = orientation;
}

void TandoAppBase::MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY)
{
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    switch (mOrientation) {
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *outX = w - x;
        *outY = h - y;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *outX = y;
        *outY = h - x;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *outX = w - y;
        *outY = x;
        break;
    default:
        // Portrait view points are already logical: the caller's point stays.
        break;
    }
}

void TandoAppBase::MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY)
{
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    switch (mOrientation) {
    case UI_ORIENTATION_PORTRAIT:
        *outX = x;
        *outY = y;
        break;
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *outX = w - x;
        *outY = h - y;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *outX = h - y;
        *outY = x;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *outX = y;
        *outY = w - x;
        break;
    default:
        *outX = -1.0f;
        *outY = -1.0f;
        break;
    }
}

void TandoAppBase::TransformTouch(_Touch* touch)
{
    MapScreenPointToLogicalPoint(touch->location.mX, touch->location.mY, &touch->location.mX, &touch->location.mY);
    MapScreenPointToLogicalPoint(touch->previousLocation.mX, touch->previousLocation.mY,
                                 &touch->previousLocation.mX, &touch->previousLocation.mY);
}

void TandoAppBase::DeluxeTransformPoint(TPoint<float>& point)
{
    const float* m = mTouchTransform;
    float x = point.mX;
    float y = point.mY;
    point.mX = m[0] * x + m[4] * y + m[12];
    point.mY = m[1] * x + m[5] * y + m[13];
}

void TandoAppBase::TouchBegan(_Touch* touch)
{
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchBegan(touch);
}

void TandoAppBase::TouchMoved(_Touch* touch)
{
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchMoved(touch);
}

void TandoAppBase::TouchEnded(_Touch* touch)
{
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchEnded(touch);
}

void TandoAppBase::TouchesCanceled()
{
    mWidgetManager->TouchesCanceled();
}

} // namespace Tando
