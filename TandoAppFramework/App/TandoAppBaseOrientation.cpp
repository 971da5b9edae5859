// The application base's side of rotation: the logical screen size for the
// interface orientation, the answer to rotation requests, and the mapping of
// touches from view points (the view never turns) to logical pixels before
// the widget manager sees them.

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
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

namespace {

// How a view point becomes a logical one in each orientation: logical =
// R * view + (tw * width, th * height), with R a quarter-turn matrix. The
// way back uses the same entry (R's transpose), so the two maps cannot drift
// apart.
struct OrientationMap {
    float r[2][2];
    float tw;
    float th;
};

const OrientationMap* MapFor(UI_ORIENTATION orientation)
{
    static const OrientationMap PORTRAIT = {{{1, 0}, {0, 1}}, 0, 0};
    static const OrientationMap UPSIDE_DOWN = {{{-1, 0}, {0, -1}}, 1, 1};
    static const OrientationMap LANDSCAPE_LEFT = {{{0, 1}, {-1, 0}}, 0, 1};
    static const OrientationMap LANDSCAPE_RIGHT = {{{0, -1}, {1, 0}}, 1, 0};
    switch (orientation) {
    case UI_ORIENTATION_PORTRAIT: return &PORTRAIT;
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN: return &UPSIDE_DOWN;
    case UI_ORIENTATION_LANDSCAPE_LEFT: return &LANDSCAPE_LEFT;
    case UI_ORIENTATION_LANDSCAPE_RIGHT: return &LANDSCAPE_RIGHT;
    default: return nullptr;
    }
}

} // namespace

void TandoAppBase::MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY)
{
    // Without a known orientation view points are already logical.
    const OrientationMap* map = MapFor(mOrientation);
    if (map == nullptr) {
        *outX = x;
        *outY = y;
        return;
    }
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    *outX = map->r[0][0] * x + map->r[0][1] * y + map->tw * w;
    *outY = map->r[1][0] * x + map->r[1][1] * y + map->th * h;
}

void TandoAppBase::MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY)
{
    const OrientationMap* map = MapFor(mOrientation);
    if (map == nullptr) {
        *outX = -1.0f;
        *outY = -1.0f;
        return;
    }
    float dx = x - map->tw * static_cast<float>(mWidth);
    float dy = y - map->th * static_cast<float>(mHeight);
    *outX = map->r[0][0] * dx + map->r[1][0] * dy;
    *outY = map->r[0][1] * dx + map->r[1][1] * dy;
}

void TandoAppBase::TransformTouch(_Touch* touch)
{
    MapScreenPointToLogicalPoint(touch->location.mX, touch->location.mY, &touch->location.mX, &touch->location.mY);
    MapScreenPointToLogicalPoint(touch->previousLocation.mX, touch->previousLocation.mY, &touch->previousLocation.mX,
                                 &touch->previousLocation.mY);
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
