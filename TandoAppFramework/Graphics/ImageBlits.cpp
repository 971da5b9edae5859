// The blit members of Image: how a rectangle of an image becomes vertices of
// the global batch. Plain quads skip all matrix work; transformed quads are
// clipped in software only when a corner leaves the clip rectangle.

#include "TandoAppFramework/Graphics/Image.h"

#include "TandoAppFramework/Base/TandoTransform2D.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/PointClipper.h"
#include "TandoAppFramework/Graphics/TriVertex.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Graphics/VertexList.h"

#include <GLES/gl.h>

namespace Tando {

namespace {

// Built on first use, kept to program exit; the graphics lock guards them.
VertexList& QuadList()
{
    static VertexList list;
    return list;
}

// Stands for "no clipping": wider than any position the batch can hold.
const TRect<int>& WideClipRect()
{
    static const TRect<int> wide(-4095, -4095, 8189, 8189);
    return wide;
}

// The colour is stored as given. On the clipped path it is plain 0xAARRGGBB, because
// DrawPolyClipped premultiplies only after it has blended colours along cut edges.
VERTEX MakeVertex(const TandoVector2& p, unsigned int color, float u, float v)
{
    VERTEX vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace

void Image::FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror)
{
    // The filter is the image's own flag here, while the transformed path takes it from its
    // caller.
    SetupDraw(this, drawMode, mLinearFilter);
    BeginPrimitive(6, GL_TRIANGLES);

    float x2 = x + static_cast<float>(src.mWidth);
    float y2 = y + static_cast<float>(src.mHeight);
    unsigned int c = PremultiplyColor(color);
    float uL, vT, uR, vB;
    GetTexCoord(src.mX, src.mY, &uL, &vT);
    GetTexCoord(src.mX + src.mWidth, src.mY + src.mHeight, &uR, &vB);
    // Mirroring swaps only the u coordinates, so the quad covers the same screen area: with uL
    // 0.25 and uR 0.5, the left corners sample 0.5 and the right ones 0.25.
    if (mirror) {
        float t = uL;
        uL = uR;
        uR = t;
    }
    // Two triangles that share the diagonal from top right to bottom left. The batch has no
    // indices, so both shared corners are added twice, which makes the six vertices announced
    // above.
    AddVertex(x, y, c, uL, vT);
    AddVertex(x2, y, c, uR, vT);
    AddVertex(x, y2, c, uL, vB);
    AddVertex(x2, y, c, uR, vT);
    AddVertex(x, y2, c, uL, vB);
    AddVertex(x2, y2, c, uR, vB);
}

void Image::Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    BltF(static_cast<float>(x), static_cast<float>(y), src, color, drawMode);
}

void Image::BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    // With no transform on the stack the position alone places the quad, so the matrix path is
    // skipped.
    if (gTransformStack.empty()) {
        FastBlt(x, y, src, color, drawMode, false);
        return;
    }
    // The position becomes part of the matrix, so the stack's transform moves it along with the
    // corners.
    TandoTransform2D t;
    t.Translate(x, y);
    BltTransformed(nullptr, color, drawMode, src, t, true, 0.0f, 0.0f, false);
}

void Image::BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    if (gTransformStack.empty()) {
        FastBlt(static_cast<float>(x), static_cast<float>(y), src, color, drawMode, true);
        return;
    }
    // Each step acts after the ones before it. For a width of 10, local x 0 goes to -10 and then
    // to 10, while 10 goes to 0, so the flipped picture covers its old span again before it moves
    // to (x, y).
    TandoTransform2D t;
    t.Translate(static_cast<float>(-src.mWidth), 0.0f);
    t.Scale(-1.0f, 1.0f);
    t.Translate(static_cast<float>(x), static_cast<float>(y));
    BltTransformed(nullptr, color, drawMode, src, t, true, 0.0f, 0.0f, false);
}

void Image::StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                       int drawMode, bool fast, bool mirror)
{
    if (color.mAlpha == 0)
        return;
    // An empty source has no scale to stretch by (it would put the corners at
    // infinity).
    if (src.mWidth == 0 || src.mHeight == 0)
        return;
    float sx = static_cast<float>(dest.mWidth) / static_cast<float>(src.mWidth);
    float sy = static_cast<float>(dest.mHeight) / static_cast<float>(src.mHeight);
    TandoTransform2D t;
    // The shift comes before the scale, so it is in source pixels. A source 10 wide drawn 30 wide
    // gets sx = -3: x 0 goes to -10 and then 30, and x 10 goes to 0 and stays there.
    if (mirror) {
        t.Translate(static_cast<float>(-src.mWidth), 0.0f);
        sx = -sx;
    }
    t.Scale(sx, sy);
    t.Translate(static_cast<float>(dest.mX), static_cast<float>(dest.mY));
    BltTransformed(&clip, color, drawMode, src, t, !fast, 0.0f, 0.0f, false);
}

void Image::BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                       int drawMode, double angle, float cx, float cy, bool /*flag*/)
{
    if (color.mAlpha == 0)
        return;
    // The pivot goes to the origin, the turn happens there, and the pivot is then put back at (x +
    // cx, y + cy). With x = 100 and cx = 16 it lands at 116 whatever the angle.
    TandoTransform2D t;
    t.Translate(-cx, -cy);
    t.RotateRad(static_cast<float>(angle));
    t.Translate(x + cx, y + cy);
    BltTransformed(&clip, color, drawMode, src, t, true, 0.0f, 0.0f, false);
}

// Centring is on, so (x, y) is where the source's centre goes if the matrix itself does not
// translate: under an identity matrix, a 20 x 10 source at (50, 50) spans 40 to 60 across and 45
// to 55 down.
void Image::BltMatrix(float x, float y, const TandoMatrix3& matrix, const TRect<int>& clip, const Color& color,
                      int drawMode, const TRect<int>& src, bool linear)
{
    BltTransformed(&clip, color, drawMode, src, matrix, linear, x, y, true);
}

void Image::BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                           const TandoMatrix3& matrix, bool linear, float x, float y, bool center)
{
    if (color.mAlpha == 0)
        return;
    if (gTransformStack.empty()) {
        TexBltTransformed(matrix, src, color, drawMode, linear, clip, x, y, center);
        return;
    }
    // Only the top entry is applied, so entries below it count only as far as it already includes
    // them.
    const TandoMatrix3& current = gTransformStack.back();
    // The offset belongs between the matrix and the current transform. TexBltTransformed adds its
    // offset last, where the current transform would no longer act on it, so the offset is worked
    // into the matrix here and passed on as zero.
    if (x != 0.0f || y != 0.0f) {
        TandoTransform2D t;
        if (center)
            t.Translate(-static_cast<float>(src.mWidth) / 2.0f, -static_cast<float>(src.mHeight) / 2.0f);
        // In a product the right-hand matrix acts first: centring, then the caller's matrix, then
        // the offset, then the current transform. Centring is now included, so the call below
        // passes false; true would shift the source by half its size twice.
        t = matrix * t;
        t.Translate(x, y);
        t = current * t;
        TexBltTransformed(t, src, color, drawMode, linear, clip, 0.0f, 0.0f, false);
        return;
    }
    // Without an offset the product is enough, and TexBltTransformed can still centre the corners
    // because it does so before applying the matrix.
    TexBltTransformed(current * matrix, src, color, drawMode, linear, clip, 0.0f, 0.0f, center);
}

void Image::TexBltTransformed(const TandoMatrix3& matrix, const TRect<int>& src, const Color& color, int drawMode,
                              bool linear, const TRect<int>* clip, float x, float y, bool center)
{
    float w = static_cast<float>(src.mWidth);
    float h = static_cast<float>(src.mHeight);
    float ox = center ? -w / 2.0f : 0.0f;
    float oy = center ? -h / 2.0f : 0.0f;

    float uL, vT, uR, vB;
    GetTexCoord(src.mX, src.mY, &uL, &vT);
    GetTexCoord(src.mX + src.mWidth, src.mY + src.mHeight, &uR, &vB);

    TandoVector2 offset(x, y);
    // The corners are top left, top right, bottom left and bottom right. The offset is added after
    // the matrix, so it is in destination pixels and is neither scaled nor turned.
    TandoVector2 c0 = matrix * TandoVector2(ox, oy) + offset;
    TandoVector2 c1 = matrix * TandoVector2(ox + w, oy) + offset;
    TandoVector2 c2 = matrix * TandoVector2(ox, oy + h) + offset;
    TandoVector2 c3 = matrix * TandoVector2(ox + w, oy + h) + offset;

    // The wide rectangle also replaces a clip that IsFullScreenClip accepts, so a quad hanging
    // over the screen edge can still take the plain path.
    if (clip == nullptr || IsFullScreenClip(clip))
        clip = &WideClipRect();
    float left = static_cast<float>(clip->mX);
    float right = static_cast<float>(clip->mX + clip->mWidth);
    float top = static_cast<float>(clip->mY);
    float bottom = static_cast<float>(clip->mY + clip->mHeight);

    bool needsClip = false;
    // The right and bottom bounds count as outside, just as in the clipper. With a clip from 0 to
    // 100, a corner at exactly x = 100 takes the slower path, but the cut falls at 100 again and
    // the shape is unchanged.
    for (const TandoVector2* c : {&c0, &c1, &c2, &c3}) {
        if (c->x < left || c->x >= right || c->y < top || c->y >= bottom)
            needsClip = true;
    }

    // This comes before the branch because DrawPolyClipped sets up no texture, filter or blend
    // state itself.
    SetupDraw(this, drawMode, linear);

    if (!needsClip) {
        unsigned int c = PremultiplyColor(color);
        BeginPrimitive(6, GL_TRIANGLES);
        AddVertex(c0.x, c0.y, c, uL, vT);
        AddVertex(c1.x, c1.y, c, uR, vT);
        AddVertex(c2.x, c2.y, c, uL, vB);
        AddVertex(c1.x, c1.y, c, uR, vT);
        AddVertex(c2.x, c2.y, c, uL, vB);
        AddVertex(c3.x, c3.y, c, uR, vB);
        return;
    }

    // The colour is packed without premultiplying; doing it here as well as in DrawPolyClipped
    // would darken a translucent quad twice.
    unsigned int packed = (static_cast<unsigned int>(color.mAlpha) << 24) |
                          (static_cast<unsigned int>(color.mRed) << 16) |
                          (static_cast<unsigned int>(color.mGreen) << 8) | static_cast<unsigned int>(color.mBlue);
    VertexList& quad = QuadList();
    // The list is shared between calls and still holds the last clipped quad.
    quad.clear();
    // The corners go in order around the outline, c3 before c2. The clipper joins neighbours and
    // closes the loop, so c0, c1, c2, c3 would make a crossed, bow-tie shape.
    quad.push_back(MakeVertex(c0, packed, uL, vT));
    quad.push_back(MakeVertex(c1, packed, uR, vT));
    quad.push_back(MakeVertex(c3, packed, uR, vB));
    quad.push_back(MakeVertex(c2, packed, uL, vB));
    DrawPolyClipped(clip, quad);
}

void Image::BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>& /*clip*/, const Color& color,
                            int drawMode, float dx, float dy, bool linear)
{
    // A negative count becomes an empty primitive, so the batch is not asked for a negative number
    // of vertices.
    if (count < 0)
        count = 0;
    SetupDraw(this, drawMode, linear);
    BeginPrimitive(3 * count, GL_TRIANGLES);
    unsigned int base = PremultiplyColor(color);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            const TriVertex& tv = triangles[i][k];
            float u, v;
            // The vertex's u and v are fractions of this image, not of the texture: 0.5 on an
            // image 64 wide means pixel 32.
            GetTexCoordF(tv.u, tv.v, &u, &v);
            // A vertex colour of 0 means "use the blit's colour", so a vertex cannot ask for
            // transparent black itself.
            unsigned int c = tv.color != 0 ? PremultiplyColor(tv.color) : base;
            AddVertex(tv.x + dx, tv.y + dy, c, u, v);
        }
    }
}

} // namespace Tando
