#pragma once

namespace Tando {

// One corner of a textured triangle. A triangle is TriVertex[3]; a triangle
// list is an array of them.
struct TriVertex {
    float x; // position before the drawing offset is added
    float y;
    // Position in the image as fractions 0 to 1 of its width and height; the
    // image cuts them to whole pixels.
    float u;
    float v;
    // 0: the colour of the call. Otherwise 0xAARRGGBB, where an alpha byte of
    // 0 counts as opaque.
    unsigned int color;

    // Leaves the position and texture coordinates unset.
    TriVertex();
    TriVertex(float x, float y, float u, float v);
    ~TriVertex();
};

} // namespace Tando
