// The image drawing calls of the drawing context: each turns its arguments and
// the drawing state into one image blit. The plain blits get no clip
// rectangle, so these calls clip them here; the stretched, rotated and matrix
// blits clip themselves. Every position worked out in floats is held within
// +-1e9 pixels (TruncClamped), so that whatever a caller passes, the clipping
// sums that follow stay inside an int.

#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <cmath>

namespace Tando {

namespace {

// The image is read without a null test, so the draws that fall back on the whole image need a
// real one.
TRect<int> WholeImage(const Image* image)
{
    return TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
}

bool IsEmpty(const TRect<int>& r)
{
    // Catches a rectangle that clipping emptied and also one whose size became 0 when a fraction
    // was cut off.
    return r.mWidth <= 0 || r.mHeight <= 0;
}

// Untinted unless colourise images is on.
Color DrawColor(const GraphicsState& g)
{
    return g.mColorizeImages ? g.mColor : Color::White;
}

// An exact comparison is enough, since 1 is the value the constructor sets and a float holds it
// exactly. A scale on one axis alone already counts.
bool HasScale(const GraphicsState& g)
{
    return g.mScaleX != 1.0f || g.mScaleY != 1.0f;
}

int PosX(const GraphicsState& g, int x)
{
    // Cutting toward zero sends both -0.75 and 0.75 to pixel 0.
    return TruncClamped(static_cast<float>(x) + g.mTransX);
}

int PosY(const GraphicsState& g, int y)
{
    return TruncClamped(static_cast<float>(y) + g.mTransY);
}

// Products in single precision; floor, ceil and the sums in double.
TRect<int> ScaledRect(const GraphicsState& g, int x, int y, int w, int h)
{
    // x and y must already be translated, because the scale origin is stored that way. With origin
    // 10 and scale 1.5, x = 13 and w = 5 give an offset of 4.5, floored to 4, and a width of 7.5,
    // raised to 8: the result starts at 14 and is 8 wide.
    float px = (static_cast<float>(x) - g.mScaleOrigX) * g.mScaleX;
    float py = (static_cast<float>(y) - g.mScaleOrigY) * g.mScaleY;
    float pw = static_cast<float>(w) * g.mScaleX;
    float ph = static_cast<float>(h) * g.mScaleY;
    return TRect<int>(TruncClamped(static_cast<double>(g.mScaleOrigX) + std::floor(static_cast<double>(px))),
                      TruncClamped(static_cast<double>(g.mScaleOrigY) + std::floor(static_cast<double>(py))),
                      TruncClamped(std::ceil(static_cast<double>(pw))),
                      TruncClamped(std::ceil(static_cast<double>(ph))));
}

} // namespace

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (HasScale(*this)) {
        // The position is handed on untranslated, because the source form adds the translation
        // itself; adding it here would count it twice.
        DrawImage(image, x, y, WholeImage(image));
        return;
    }
    int X = PosX(*this, x);
    int Y = PosY(*this, y);
    // Whatever the clip removes on the left or top must be skipped in the source as well. A 100
    // pixel wide image at X = -20, with a clip starting at 0, leaves d at 0 with width 80, so s
    // starts at column 20.
    TRect<int> d = TRect<int>(X, Y, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
    TRect<int> s(d.mX - X, d.mY - Y, d.mWidth, d.mHeight);
    // Returning before the lock means that an image wholly outside the clip neither takes it nor
    // switches the render target.
    if (IsEmpty(s))
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->Blt(d.mX, d.mY, s, DrawColor(*this), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const TRect<int>& src)
{
    int X = PosX(*this, x);
    int Y = PosY(*this, y);
    if (HasScale(*this)) {
        // The source is passed uncut and the clip goes along with it: cutting here would need the
        // cut converted back through the scale.
        TRect<int> d = ScaledRect(*this, X, Y, src.mWidth, src.mHeight);
        AutoCrit lock(GraphicsCritSect);
        SetupDestContext();
        image->StretchBlt(d, src, mClipRect, DrawColor(*this), mDrawMode, mFastStretch, false);
        return;
    }
    // As in the whole-image form, but the cut is added to the source's own corner: a source at
    // column 32 that loses 20 pixels on the left is read from column 52.
    TRect<int> d = TRect<int>(X, Y, src.mWidth, src.mHeight).Intersection(mClipRect);
    TRect<int> s(src.mX + d.mX - X, src.mY + d.mY - Y, d.mWidth, d.mHeight);
    if (IsEmpty(s))
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->Blt(d.mX, d.mY, s, DrawColor(*this), mDrawMode);
}

void Graphics::DrawImage(Image* image, const TRect<int>& dest, const TRect<int>& src)
{
    TRect<int> d(PosX(*this, dest.mX), PosY(*this, dest.mY), dest.mWidth, dest.mHeight);
    // The translation is applied before the scale, since ScaledRect measures from an origin that
    // already includes it. The size is scaled along with the position.
    if (HasScale(*this))
        d = ScaledRect(*this, d.mX, d.mY, d.mWidth, d.mHeight);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // The last argument asks for a mirrored stretch; the mirrored form of this draw passes true.
    image->StretchBlt(d, src, mClipRect, DrawColor(*this), mDrawMode, mFastStretch, false);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    TRect<int> d(PosX(*this, x), PosY(*this, y), width, height);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->StretchBlt(d, WholeImage(image), mClipRect, DrawColor(*this), mDrawMode, mFastStretch, false);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    float fx = x + mTransX;
    float fy = y + mTransY;
    TRect<double> clip(mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight);
    // Clipping is done in double so that the fractions survive. A 100 pixel wide image at -10.25,
    // with a clip starting at 0, leaves a width of 89.75; the source then starts at column 10 and,
    // after adding 0.5 and cutting, is 90 wide, which ends exactly at column 100.
    TRect<double> d = TRect<double>(fx, fy, image->GetWidth(), image->GetHeight()).Intersection(clip);
    // The whole-image form rounds the clipped size to the nearest pixel.
    TRect<int> s(TruncClamped(d.mX - fx), TruncClamped(d.mY - fy), TruncClamped(d.mWidth + 0.5),
                 TruncClamped(d.mHeight + 0.5));
    if (IsEmpty(s))
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // The blit gets the clipped position with its fraction, while the source rectangle is in whole
    // pixels.
    image->BltF(static_cast<float>(d.mX), static_cast<float>(d.mY), s, DrawColor(*this), mDrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y, const TRect<int>& src)
{
    float fx = x + mTransX;
    float fy = y + mTransY;
    TRect<double> clip(mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight);
    TRect<double> d = TRect<double>(fx, fy, src.mWidth, src.mHeight).Intersection(clip);
    // Here the size is cut, not rounded: the 89.75 of the whole-image example becomes 89. With a
    // non-negative source corner, start and size are both cut downward, so their sum does not pass
    // the source's right or bottom edge.
    TRect<int> s(TruncClamped(src.mX + d.mX - fx), TruncClamped(src.mY + d.mY - fy), TruncClamped(d.mWidth),
                 TruncClamped(d.mHeight));
    if (IsEmpty(s))
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltF(static_cast<float>(d.mX), static_cast<float>(d.mY), s, DrawColor(*this), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror)
{
    DrawImageMirror(image, x, y, WholeImage(image), mirror);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const TRect<int>& src, bool mirror)
{
    // The test stands before the mirror branch, so this form refuses such a source for unmirrored
    // draws too.
    if (src.mX + src.mWidth > image->GetWidth() || src.mY + src.mHeight > image->GetHeight())
        return;
    if (!mirror) {
        DrawImage(image, x, y, src);
        return;
    }
    int X = PosX(*this, x);
    int Y = PosY(*this, y);
    // With a 100 wide source from column 0 at X = -20 and a clip starting at 0, 80 pixels remain
    // and s starts at 0 + (100 - 80) - 20 = 0, dropping the right 20 columns. If the clip cuts 20
    // pixels on the right instead, d.mX equals X and s starts at 20.
    TRect<int> d = TRect<int>(X, Y, src.mWidth, src.mHeight).Intersection(mClipRect);
    // A cut on the left of the destination removes columns from the right of
    // the source, and the reverse.
    TRect<int> s(src.mX + (src.mWidth - d.mWidth) - (d.mX - X), src.mY + d.mY - Y, d.mWidth, d.mHeight);
    if (IsEmpty(s))
        return;
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltMirror(d.mX, d.mY, s, DrawColor(*this), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror)
{
    // The rectangle is passed on untranslated, because DrawImage adds the translation and, unlike
    // the mirrored path below, the scale.
    if (!mirror) {
        DrawImage(image, dest, src);
        return;
    }
    TRect<int> d(PosX(*this, dest.mX), PosY(*this, dest.mY), dest.mWidth, dest.mHeight);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->StretchBlt(d, src, mClipRect, DrawColor(*this), mDrawMode, mFastStretch, true);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const TRect<int>* src)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, src);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const TRect<int>* src)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
                      static_cast<float>(centerY), src);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, const TRect<int>* src)
{
    int w = src != nullptr ? src->mWidth : image->GetWidth();
    int h = src != nullptr ? src->mHeight : image->GetHeight();
    // The halves are whole numbers: a source 25 wide turns about column 12, not 12.5. A caller who
    // needs the exact middle has to use the form that takes a centre.
    DrawImageRotatedF(image, x, y, angle, static_cast<float>(w / 2), static_cast<float>(h / 2), src);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX, float centerY,
                                 const TRect<int>* src)
{
    // The position keeps its fraction even when it came through the integer forms, because the
    // translation may have one.
    float fx = x + mTransX;
    float fy = y + mTransY;
    TRect<int> s = src != nullptr ? *src : WholeImage(image);
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    image->BltRotated(fx, fy, s, mClipRect, DrawColor(*this), mDrawMode, angle, centerX, centerY, mFastStretch);
}

void Graphics::DrawImageMatrix(Image* image, const TandoMatrix3& matrix, float x, float y)
{
    DrawImageMatrix(image, matrix, WholeImage(image), x, y);
}

void Graphics::DrawImageMatrix(Image* image, const TandoMatrix3& matrix, const TRect<int>& src, float x, float y)
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // The translation goes into the position and not into the matrix, so a matrix that scales or
    // turns the image leaves the translation as it is.
    image->BltMatrix(mTransX + x, mTransY + y, matrix, mClipRect, DrawColor(*this), mDrawMode, src, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, WholeImage(image), x, y, false);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& src, float x, float y)
{
    DrawImageTransformHelper(image, transform, src, x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransformHelper(image, transform, WholeImage(image), x, y, true);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, const TRect<int>& src, float x, float y)
{
    DrawImageTransformHelper(image, transform, src, x, y, true);
}

// Draws the source centred on (x, y) through the transform, with the cheapest
// blit that its simple form allows.
void Graphics::DrawImageTransformHelper(Image* image, const Transform& transform, const TRect<int>& src, float x,
                                        float y, bool subPixel)
{
    // The matrix path keeps fractions of a pixel, which is why the sub-pixel forms take it even
    // for a simple transform; the paths below end in whole pixels.
    if (transform.mIsComplex || subPixel) {
        DrawImageMatrix(image, transform.GetMatrix(), src, x, y);
        return;
    }
    float hw = static_cast<float>(src.mWidth) / 2.0f;
    float hh = static_cast<float>(src.mHeight) / 2.0f;
    float o1x = transform.mPreOffsetX;
    float o1y = transform.mPreOffsetY;
    float o2x = transform.mPostOffsetX;
    float o2y = transform.mPostOffsetY;

    if (transform.mHasRotation) {
        // A pre-offset moves the picture against the point it turns about, so the centre moves the
        // other way within the source. With a source 40 wide, a pre-offset of 5 and x = 100, cx is
        // 15 and X is 85.5, cut to 85: the turning point lands on 85 + 15 = 100.
        float cx = hw - o1x;
        float cy = hh - o1y;
        // Adding a half before the cut rounds to the nearest pixel for positions above zero.
        float X = o2x + x - cx + 0.5f;
        float Y = o2y + y - cy + 0.5f;
        DrawImageRotated(image, TruncClamped(X), TruncClamped(Y), transform.mAngle, TruncClamped(cx), TruncClamped(cy),
                         &src);
        return;
    }
    if (transform.mHasScale) {
        float ax = transform.mScaleX;
        float ay = transform.mScaleY;
        // A plain flip at natural size can use the unstretched mirror blit, so it is picked out
        // before the general scale.
        if (ax == -1.0f && ay == 1.0f) {
            DrawImageMirror(image, TruncClamped(o1x + x + o2x - hw + 0.5f), TruncClamped(o1y + y + o2y - hh + 0.5f),
                            src, true);
            return;
        }
        // These are half sizes after scaling, so the destination runs from the centre minus sw for
        // a width of twice sw. A source 40 wide at scale 1.5 has hw = 20 and sw = 30; around x =
        // 100 it starts at 70 and is 60 wide.
        float sw = ax * hw;
        float sh = ay * hh;
        bool mirror = ax == -1.0f;
        // A mirror goes through the flag, with a destination of positive
        // width: a negative width as well would flip the image back.
        if (mirror)
            sw = -sw;
        DrawImageMirror(image,
                        TRect<int>(TruncClamped(o2x + x - sw), TruncClamped(o2y + y - sh), TruncClamped(2.0f * sw),
                                   TruncClamped(2.0f * sh)),
                        src, mirror);
        return;
    }
    // With neither rotation nor scale the two offsets simply add up. A source 25 wide centred on
    // 100 starts at 100 - 12.5 + 0.5 = 88.
    DrawImage(image, TruncClamped(o1x + x + o2x - hw + 0.5f), TruncClamped(o1y + y + o2y - hh + 0.5f), src);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int cel)
{
    int columns = image->GetColumns();
    // In a grid of 4 columns, cel 6 is column 2 of row 1. A negative number gives a negative
    // column or row, and one past the end gives a row that is too large; the form called here
    // drops both. The image must have at least one column, since the count is a divisor.
    DrawImageCel(image, x, y, cel % columns, cel / columns);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int column, int row)
{
    if (row < 0 || column < 0 || row >= image->GetRows() || column >= image->GetColumns())
        return;
    DrawImage(image, x, y, image->GetCelRect(column, row));
}

void Graphics::DrawImageCel(Image* image, const TRect<int>& dest, int cel)
{
    int columns = image->GetColumns();
    DrawImageCel(image, dest, cel % columns, cel / columns);
}

void Graphics::DrawImageCel(Image* image, const TRect<int>& dest, int column, int row)
{
    if (row < 0 || column < 0 || row >= image->GetRows() || column >= image->GetColumns())
        return;
    TRect<int> src = image->GetCelRect(column, row);
    // At equal size the draw takes the position form, which without a scale is a plain blit and
    // avoids the stretch.
    if (dest.mWidth == src.mWidth && dest.mHeight == src.mHeight)
        DrawImage(image, dest.mX, dest.mY, src);
    else
        DrawImage(image, dest, src);
}

void Graphics::DrawImageBox(const TRect<int>& dest, Image* image)
{
    DrawImageBox(WholeImage(image), dest, image);
}

// Corners at their natural size; edges and centre tiled at natural size, the
// last tile of each run cut by a narrowed clip.
void Graphics::DrawImageBox(const TRect<int>& src, const TRect<int>& dest, Image* image)
{
    // The middle part takes the remainder of the division: a source 32 wide splits into 10, 12 and
    // 10.
    int cw = src.mWidth / 3;
    int ch = src.mHeight / 3;
    int mw = src.mWidth - 2 * cw;
    int mh = src.mHeight - 2 * ch;
    // For a source with a positive size the middle is at least one pixel, so this stops empty
    // sources, and it keeps the divisions by mw and mh below from dividing by zero.
    if (mw <= 0 || mh <= 0)
        return;

    int right = dest.mX + dest.mWidth - cw;
    int bottom = dest.mY + dest.mHeight - ch;
    DrawImage(image, dest.mX, dest.mY, TRect<int>(src.mX, src.mY, cw, ch));
    DrawImage(image, right, dest.mY, TRect<int>(src.mX + cw + mw, src.mY, cw, ch));
    DrawImage(image, dest.mX, bottom, TRect<int>(src.mX, src.mY + ch + mh, cw, ch));
    DrawImage(image, right, bottom, TRect<int>(src.mX + cw + mw, src.mY + ch + mh, cw, ch));

    // Rounded up so that the tiles cover the whole run. A destination 100 wide with corners of 10
    // and a middle of 12 leaves 80 pixels: (80 + 11) / 12 = 7 tiles, of which the last shows 8
    // pixels. When the corners leave no room the count is 0 or less and the loops do nothing.
    int n = (dest.mWidth - 2 * cw + mw - 1) / mw;
    int m = (dest.mHeight - 2 * ch + mh - 1) / mh;

    // Narrowing a copy leaves this context's own clip as it was, while the copy still carries the
    // colour, draw mode and translation. The copy's clip is the overlap of both, so tiles also
    // stay inside the caller's clip.
    Graphics edges(*this);
    edges.ClipRect(dest.mX + cw, dest.mY, dest.mWidth - 2 * cw, dest.mHeight);
    for (int i = 0; i < n; ++i) {
        int tx = dest.mX + cw + i * mw;
        edges.DrawImage(image, tx, dest.mY, TRect<int>(src.mX + cw, src.mY, mw, ch));
        edges.DrawImage(image, tx, bottom, TRect<int>(src.mX + cw, src.mY + ch + mh, mw, ch));
    }

    Graphics sides(*this);
    // Narrowed in height only, so that the last tile of each side stops where the bottom corners
    // begin; the width still spans both sides.
    sides.ClipRect(dest.mX, dest.mY + ch, dest.mWidth, dest.mHeight - 2 * ch);
    for (int j = 0; j < m; ++j) {
        int ty = dest.mY + ch + j * mh;
        sides.DrawImage(image, dest.mX, ty, TRect<int>(src.mX, src.mY + ch, cw, mh));
        sides.DrawImage(image, right, ty, TRect<int>(src.mX + cw + mw, src.mY + ch, cw, mh));
    }

    Graphics centre(*this);
    // The centre is narrowed both ways, since its last column and its last row of tiles can each
    // run over into the edges.
    centre.ClipRect(dest.mX + cw, dest.mY + ch, dest.mWidth - 2 * cw, dest.mHeight - 2 * ch);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            centre.DrawImage(image, dest.mX + cw + i * mw, dest.mY + ch + j * mh,
                             TRect<int>(src.mX + cw, src.mY + ch, mw, mh));
        }
    }
}

} // namespace Tando
