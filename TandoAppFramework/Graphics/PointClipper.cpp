/*
 * Cuts a polygon by the left, top, right and bottom edges in turn, then sends what remains to the
 * batch as triangles. Two static lists take turns as input and output of the passes, so one call
 * must finish before another starts. Colours stay unpremultiplied until the last cut.
 */
#include "TandoAppFramework/Graphics/PointClipper.h"

#include "TandoAppFramework/Graphics/VertexBatch.h"

#include <GLES/gl.h>

#include <utility>

namespace Tando {

float GetCoord(const VERTEX& vertex, int coordinate)
{
    if (coordinate == 0)
        return vertex.x;
    if (coordinate == 1)
        return vertex.y;
    return 0.0f;
}

VERTEX Interpolate(const VERTEX& a, const VERTEX& b, float t)
{
    VERTEX r = a;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    if (a.color != b.color) {
        unsigned int packed = 0;
        for (int shift = 24; shift >= 0; shift -= 8) {
            // The channels are signed because the difference may be negative: from 200 to 100 at t
            // = 0.25 gives 175.
            int ca = static_cast<int>((a.color >> shift) & 0xFF);
            int cb = static_cast<int>((b.color >> shift) & 0xFF);
            int c = static_cast<int>(static_cast<float>(ca) + static_cast<float>(cb - ca) * t);
            packed |= (static_cast<unsigned int>(c) & 0xFF) << shift;
        }
        r.color = packed;
    }
    return r;
}

namespace {

// Built on first use, kept to program exit; the graphics lock guards them.
VertexList& WorkListA()
{
    static VertexList list;
    return list;
}

VertexList& WorkListB()
{
    static VertexList list;
    return list;
}

const TRect<int>& WideClip()
{
    static const TRect<int> wide(-4095, -4095, 8189, 8189);
    return wide;
}

} // namespace

void DrawPolyClipped(const TRect<int>* clip, const VertexList& polygon)
{
    if (clip == nullptr)
        clip = &WideClip();

    VertexList* in = &WorkListA();
    VertexList* out = &WorkListB();
    *in = polygon;
    out->clear();

    float left = static_cast<float>(clip->mX);
    float top = static_cast<float>(clip->mY);
    float right = static_cast<float>(clip->mX + clip->mWidth);
    float bottom = static_cast<float>(clip->mY + clip->mHeight);

    // Points on the left or top bound stay inside, while points on the right or bottom bound count
    // as outside and are replaced by a cut on that bound.
    PointClipper<std::less<float>> before;
    PointClipper<std::greater_equal<float>> after;
    before.ClipPoints(0, left, *in, *out);
    std::swap(in, out);
    // ClipPoints appends, and after the swap this list still holds the previous pass's input.
    out->clear();
    before.ClipPoints(1, top, *in, *out);
    std::swap(in, out);
    out->clear();
    after.ClipPoints(0, right, *in, *out);
    std::swap(in, out);
    out->clear();
    after.ClipPoints(1, bottom, *in, *out);

    VertexList& result = *out;
    int n = result.size();
    // Fewer than three vertices enclose no area; a polygon wholly outside the clip ends here.
    if (n <= 2)
        return;
    for (int i = 0; i < n; ++i)
        result[i].color = PremultiplyColor(result[i].color);

    // A fan of n vertices has n - 2 triangles: five vertices give three triangles, so 9 batch
    // vertices. Fanning out from vertex 0 relies on the polygon being convex.
    BeginPrimitive(3 * n - 6, GL_TRIANGLES);
    for (int j = 1; j <= n - 2; ++j) {
        const VERTEX& a = result[0];
        const VERTEX& b = result[j];
        const VERTEX& c = result[j + 1];
        AddVertex(a.x, a.y, a.color, a.u, a.v);
        AddVertex(b.x, b.y, b.color, b.u, b.v);
        AddVertex(c.x, c.y, c.color, c.u, c.v);
    }
}

} // namespace Tando
