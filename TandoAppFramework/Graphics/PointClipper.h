#pragma once

// Software clipping of convex polygons against the clip rectangle, one edge at
// a time (Sutherland-Hodgman), for transformed blits and polygon fills. The
// clipped polygon is drawn as a triangle fan into the batch.
//
// Callers hold the graphics lock: the work lists are static.

#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Graphics/VertexList.h"

#include <functional>

namespace Tando {

// Coordinate 0 is x, 1 is y; any other index reads 0.
float GetCoord(const VERTEX& vertex, int coordinate);

// The vertex a fraction t of the way from a to b. Colours (0xAARRGGBB) blend
// channel by channel, truncated toward zero; equal colours stay as they are.
VERTEX Interpolate(const VERTEX& a, const VERTEX& b, float t);

// Clips a convex polygon (colours 0xAARRGGBB, not premultiplied) to the
// rectangle and draws it as a fan of triangles; a null clip stands for the
// wide rectangle. Texture, filter and blend state must already be set up.
void DrawPolyClipped(const TRect<int>* clip, const VertexList& polygon);

// One clip edge: a vertex is outside when Compare(coordinate, bound) holds.
template <typename Compare>
class PointClipper {
public:
    // Clips the closed polygon in `in` and appends the result to `out`.
    // Fewer than two vertices give nothing.
    void ClipPoints(int coordinate, float bound, VertexList& in, VertexList& out)
    {
        int n = in.size();
        if (n < 2)
            return;
        ClipPoint(coordinate, bound, in[n - 1], in[0], out);
        for (int i = 0; i < n - 1; ++i)
            ClipPoint(coordinate, bound, in[i], in[i + 1], out);
    }

    // One step along the edge from previous to current.
    void ClipPoint(int coordinate, float bound, const VERTEX& previous, const VERTEX& current, VertexList& out)
    {
        float p = GetCoord(previous, coordinate);
        float c = GetCoord(current, coordinate);
        bool previousOut = mCompare(p, bound);
        bool currentOut = mCompare(c, bound);
        if (!previousOut && !currentOut) {
            out.push_back(current);
        } else if (!previousOut) {
            out.push_back(Interpolate(previous, current, (bound - p) / (c - p)));
        } else if (!currentOut) {
            out.push_back(Interpolate(previous, current, (bound - p) / (c - p)));
            out.push_back(current);
        }
    }

private:
    Compare mCompare;
};

} // namespace Tando
