/*
 * Vertices sit in the inline array until more than 100 are needed, then in a heap block; comparing
 * mData with mInline tells whether there is a block to delete.
 */
#include "TandoAppFramework/Graphics/VertexList.h"

#include <cstring>

namespace Tando {

VertexList::VertexList()
    : mData(mInline),
      mSize(0),
      mCapacity(INLINE_CAPACITY)
{
}

VertexList::VertexList(const VertexList& other)
    : VertexList()
{
    *this = other;
}

VertexList& VertexList::operator=(const VertexList& other)
{
    if (this != &other) {
        // Emptied first, so a growing reserve copies none of the entries about to be replaced.
        mSize = 0;
        reserve(other.mSize);
        std::memcpy(mData, other.mData, sizeof(VERTEX) * static_cast<size_t>(other.mSize));
        mSize = other.mSize;
    }
    return *this;
}

VertexList::~VertexList()
{
    if (mData != mInline)
        delete[] mData;
}

void VertexList::reserve(int n)
{
    if (mCapacity >= n)
        return;
    VERTEX* block = new VERTEX[static_cast<size_t>(n)];
    std::memcpy(block, mData, sizeof(VERTEX) * static_cast<size_t>(mSize));
    if (mData != mInline)
        delete[] mData;
    mData = block;
    mCapacity = n;
}

void VertexList::push_back(const VERTEX& vertex)
{
    // Copied first: the vertex may be one of this list's own entries, which
    // growing would free.
    VERTEX copy = vertex;
    // Without an earlier reserve, the 101st vertex moves the list from 100 inline places to 200 on
    // the heap.
    if (mSize == mCapacity)
        reserve(mCapacity * 2);
    mData[mSize] = copy;
    ++mSize;
}

} // namespace Tando
