#pragma once

// The small vertex list of software polygon clipping. Polygons are almost
// always small (a clipped quad has at most eight corners), so the list keeps
// room for 100 vertices inside itself and touches the heap only beyond that.

namespace Tando {

// One polygon corner: position, colour packed 0xAARRGGBB (not premultiplied)
// and texture coordinates as fractions of the whole GL texture.
struct VERTEX {
    float x;
    float y;
    unsigned int color;
    float u;
    float v;
};

class VertexList {
public:
    static constexpr int INLINE_CAPACITY = 100;

    VertexList();
    VertexList(const VertexList& other);
    VertexList& operator=(const VertexList& other);
    ~VertexList();

    // Makes room for n vertices; keeps the entries.
    void reserve(int n);
    void push_back(const VERTEX& vertex);
    void clear() { mSize = 0; }
    int size() const { return mSize; }
    // Index 0 to size() - 1.
    VERTEX& operator[](int index) { return mData[index]; }
    const VERTEX& operator[](int index) const { return mData[index]; }

private:
    VERTEX mInline[INLINE_CAPACITY];
    VERTEX* mData; // mInline, or a heap block owned by the list
    int mSize;
    int mCapacity;
};

} // namespace Tando
