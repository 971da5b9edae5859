/*
 * Shows one image turning about its vertical axis into another, like a card, while it moves and
 * resizes from one rectangle to the other. StartFlip sets the scene, each Update advances one step
 * and moves the centre, and Draw derives angle, size and picture from the elapsed steps. The
 * images are held by pointer, so they must stay alive as long as Draw is called.
 */
#include "Galvor/Effects/ImageFlipper.h"

#include <cmath>

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

namespace {

// Cells per side. The vertices carry no depth, so the texture is stretched flat across each
// triangle; small cells keep that close to true perspective.
constexpr int GRID = 16;
constexpr float EYE = 800.0f;

// A corner turned about the vertical axis and seen from the eye distance.
TriVertex Project2D(float x, float y, float u, float v, float c, float s)
{
    // The side turned towards the eye grows: at s = 1 an x of 100 leaves a depth of 700, scaling y
    // by 800 / 700. x * s must stay below EYE, or the depth reaches 0.
    const float depth = EYE - x * s;
    return TriVertex(x * c * EYE / depth, y * EYE / depth, u, v);
}

} // namespace

void ImageFlipper::StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                             FlipDirection direction, int duration)
{
    mFromImage = from;
    mFromRect = fromRect;
    mToImage = to;
    mToRect = toRect;
    mDirection = direction;
    mDuration = duration;
    mElapsed = 0;
    const int dx = (toRect.mX + toRect.mWidth / 2) - (fromRect.mX + fromRect.mWidth / 2);
    const int dy = (toRect.mY + toRect.mHeight / 2) - (fromRect.mY + fromRect.mHeight / 2);
    mCenterDelta = TandoVector2(static_cast<float>(dx), static_cast<float>(dy));
    mCenterOffset = TandoVector2(0.0f, 0.0f);
}

void ImageFlipper::Update()
{
    // Stops at the duration, so further calls leave the finished picture in place.
    if (mElapsed < mDuration)
        ++mElapsed;
    const float fraction = mDuration != 0 ? static_cast<float>(mElapsed) / static_cast<float>(mDuration) : 1.0f;
    mCenterOffset = mCenterDelta.Normalize() * (mCenterDelta.Magnitude() * fraction);
}

float ImageFlipper::GetPercentComplete() const
{
    if (mDuration == 0)
        return 100.0f;
    return static_cast<float>(mElapsed) * 100.0f / static_cast<float>(mDuration);
}

void ImageFlipper::Draw(Graphics* g)
{
    if (mFromImage == nullptr || mToImage == nullptr)
        return;
    const float t = mDuration != 0 ? static_cast<float>(mElapsed) / static_cast<float>(mDuration) : 1.0f;
    float angle = mDuration != 0 ? static_cast<float>(mElapsed * 180.0 / mDuration) : 180.0f;
    // The picture changes edge-on: at 89 degrees (89 + 90) / 180 is 0, at 90 it is 1. This is
    // decided before a reversed flip turns the angle round, so both directions change over
    // halfway.
    const bool secondHalf = ((static_cast<int>(angle) + 90) / 180) % 2 == 1;
    Image* image = secondHalf ? mToImage : mFromImage;
    if (mDirection == FLIP_REVERSED)
        angle = 180.0f - angle;
    const float c = std::cos(DegToRad(angle));
    const float s = std::sin(DegToRad(angle));
    // Seen from behind, the texture is mirrored so each image reads right.
    const bool mirrored = mDirection == FLIP_FORWARD ? secondHalf : !secondHalf;

    const int imageW = image->GetWidth();
    const int imageH = image->GetHeight();
    if (imageW <= 0 || imageH <= 0)
        return;
    int xs[GRID + 1];
    int ys[GRID + 1];
    for (int k = 0; k < GRID; ++k) {
        // Multiplying before dividing keeps rounding from adding up: a width of 100 gives 0, 6,
        // 12, 18 and so on to 100.
        xs[k] = imageW * k / GRID;
        ys[k] = imageH * k / GRID;
    }
    xs[GRID] = imageW;
    ys[GRID] = imageH;

    const float w = (1.0f - t) * static_cast<float>(mFromRect.mWidth) + t * static_cast<float>(mToRect.mWidth);
    const float h = (1.0f - t) * static_cast<float>(mFromRect.mHeight) + t * static_cast<float>(mToRect.mHeight);
    const float sx = w / static_cast<float>(imageW);
    const float sy = h / static_cast<float>(imageH);
    const int cx = static_cast<int>(mCenterOffset.x + static_cast<float>(mFromRect.mX + mFromRect.mWidth / 2));
    const int cy = static_cast<int>(mCenterOffset.y + static_cast<float>(mFromRect.mY + mFromRect.mHeight / 2));

    g->Translate(cx, cy);
    const int halfW = imageW / 2;
    const int halfH = imageH / 2;
    for (int j = 0; j < GRID; ++j) {
        const float y0 = static_cast<float>(ys[j] - halfH) * sy;
        const float y1 = static_cast<float>(ys[j + 1] - halfH) * sy;
        const float v0 = static_cast<float>(ys[j]) / static_cast<float>(imageH);
        const float v1 = static_cast<float>(ys[j + 1]) / static_cast<float>(imageH);
        for (int k = 0; k < GRID; ++k) {
            const float x0 = static_cast<float>(xs[k] - halfW) * sx;
            const float x1 = static_cast<float>(xs[k + 1] - halfW) * sx;
            float u0 = static_cast<float>(xs[k]) / static_cast<float>(imageW);
            float u1 = static_cast<float>(xs[k + 1]) / static_cast<float>(imageW);
            if (mirrored) {
                u0 = 1.0f - u0;
                u1 = 1.0f - u1;
            }
            const TriVertex topLeft = Project2D(x0, y0, u0, v0, c, s);
            const TriVertex topRight = Project2D(x1, y0, u1, v0, c, s);
            const TriVertex bottomLeft = Project2D(x0, y1, u0, v1, c, s);
            const TriVertex bottomRight = Project2D(x1, y1, u1, v1, c, s);
            // The two triangles share the diagonal from top right to bottom left, so together they
            // fill the cell.
            g->DrawTriangleTex(image, topLeft, topRight, bottomLeft);
            g->DrawTriangleTex(image, bottomLeft, topRight, bottomRight);
        }
    }
    // Undoes the shift so that later drawing keeps its origin; the early returns come before the
    // shift and need no undoing.
    g->Translate(-cx, -cy);
}

} // namespace Tando
