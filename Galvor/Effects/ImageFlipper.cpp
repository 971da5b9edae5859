#include "Galvor/Effects/ImageFlipper.h"

#include <cmath>

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

namespace {

constexpr int CELLS = 16;
constexpr float EYE_DISTANCE = 800.0f;

int CenterX(const TRect<int>& r)
{
    return r.mX + r.mWidth / 2;
}

int CenterY(const TRect<int>& r)
{
    return r.mY + r.mHeight / 2;
}

} // namespace

void ImageFlipper::StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                             FlipDirection direction, int ticks)
{
    mFromImage = from;
    mFromRect = fromRect;
    mToImage = to;
    mToRect = toRect;
    mDirection = direction;
    mDuration = ticks;
    mElapsed = 0;
    mCenterDelta = TandoVector2(static_cast<float>(CenterX(toRect) - CenterX(fromRect)),
                                static_cast<float>(CenterY(toRect) - CenterY(fromRect)));
    mCenterOffset = TandoVector2(0.0f, 0.0f);
}

void ImageFlipper::Update()
{
    if (mElapsed < mDuration)
        ++mElapsed;
    if (mDuration <= 0)
        return;
    const float length = std::sqrt(mCenterDelta.x * mCenterDelta.x + mCenterDelta.y * mCenterDelta.y);
    TandoVector2 unit = mCenterDelta;
    if (length != 0.0f)
        unit = TandoVector2(mCenterDelta.x / length, mCenterDelta.y / length);
    const float travelled = length * static_cast<float>(mElapsed) / static_cast<float>(mDuration);
    mCenterOffset = TandoVector2(unit.x * travelled, unit.y * travelled);
}

float ImageFlipper::GetPercentComplete() const
{
    if (mDuration == 0)
        return 100.0f;
    return static_cast<float>(mElapsed) * 100.0f / static_cast<float>(mDuration);
}

void ImageFlipper::Draw(Graphics* g)
{
    if (mFromImage == nullptr || mToImage == nullptr || mDuration <= 0)
        return;
    const float t = static_cast<float>(mElapsed) / static_cast<float>(mDuration);
    float angle = static_cast<float>(mElapsed * 180.0 / mDuration);
    const bool secondHalf = ((static_cast<int>(angle) + 90) / 180) % 2 == 1;
    Image* image = secondHalf ? mToImage : mFromImage;
    if (mDirection == FLIP_REVERSED)
        angle = 180.0f - angle;
    const float c = std::cos(DegToRad(angle));
    const float s = std::sin(DegToRad(angle));
    // Seen from behind the picture is mirrored back so it reads the right way.
    const bool behind = mDirection == FLIP_FORWARD ? secondHalf : !secondHalf;

    const int w = image->GetWidth();
    const int h = image->GetHeight();
    if (w <= 0 || h <= 0)
        return;
    int xs[CELLS + 1];
    int ys[CELLS + 1];
    for (int k = 0; k < CELLS; ++k) {
        xs[k] = w * k / CELLS;
        ys[k] = h * k / CELLS;
    }
    xs[CELLS] = w;
    ys[CELLS] = h;

    const float cardW = (1.0f - t) * static_cast<float>(mFromRect.mWidth) + t * static_cast<float>(mToRect.mWidth);
    const float cardH = (1.0f - t) * static_cast<float>(mFromRect.mHeight) + t * static_cast<float>(mToRect.mHeight);
    const float sx = cardW / static_cast<float>(w);
    const float sy = cardH / static_cast<float>(h);
    const int cx = static_cast<int>(mCenterOffset.x + static_cast<float>(mFromRect.mX + mFromRect.mWidth / 2));
    const int cy = static_cast<int>(mCenterOffset.y + static_cast<float>(mFromRect.mY + mFromRect.mHeight / 2));

    auto corner = [&](int px, int py) {
        const float x = static_cast<float>(px - w / 2) * sx;
        const float y = static_cast<float>(py - h / 2) * sy;
        float u = static_cast<float>(px) / static_cast<float>(w);
        if (behind)
            u = 1.0f - u;
        const float depth = EYE_DISTANCE - x * s;
        return TriVertex(x * c * EYE_DISTANCE / depth, y * EYE_DISTANCE / depth, u,
                         static_cast<float>(py) / static_cast<float>(h));
    };

    g->Translate(cx, cy);
    for (int j = 0; j < CELLS; ++j) {
        for (int k = 0; k < CELLS; ++k) {
            const TriVertex tl = corner(xs[k], ys[j]);
            const TriVertex tr = corner(xs[k + 1], ys[j]);
            const TriVertex bl = corner(xs[k], ys[j + 1]);
            const TriVertex br = corner(xs[k + 1], ys[j + 1]);
            g->DrawTriangleTex(image, tl, tr, bl);
            g->DrawTriangleTex(image, bl, tr, br);
        }
    }
    g->Translate(-cx, -cy);
}

} // namespace Tando
