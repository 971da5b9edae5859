#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Tando {

// Recycles the single-object allocations of a node container (std::set), so a
// container whose size goes up and down every update stops calling the heap
// once it has reached its largest size. Blocks are kept until the pool dies;
// the pool must outlive every container that uses it.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool()
    {
        for (void* block : mBlocks)
            ::operator delete(block);
    }

    void* Allocate(size_t size)
    {
        if (mNodeSize == 0)
            mNodeSize = size < sizeof(FreeNode) ? sizeof(FreeNode) : size;
        if (size > mNodeSize)
            return ::operator new(size);
        if (!mFree)
            Grow();
        FreeNode* node = mFree;
        mFree = node->mNext;
        return node;
    }

    void Deallocate(void* p, size_t size)
    {
        if (size > mNodeSize) {
            ::operator delete(p);
            return;
        }
        FreeNode* node = static_cast<FreeNode*>(p);
        node->mNext = mFree;
        mFree = node;
    }

private:
    struct FreeNode {
        FreeNode* mNext;
    };

    void Grow()
    {
        const size_t count = 64;
        size_t stride =
            (mNodeSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        char* block = static_cast<char*>(::operator new(stride* count));
        mBlocks.push_back(block);
        for (size_t i = 0; i < count; ++i) {
            FreeNode* node = reinterpret_cast<FreeNode*>(block + i * stride);
            node->mNext = mFree;
            mFree = node;
        }
    }

    size_t mNodeSize = 0;
    FreeNode* mFree = nullptr;
    std::vector<void*> mBlocks;
};

// Allocator over a NodePool; containers of one pool share it.
template <typename T>
class NodePoolAllocator {
public:
    using value_type = T;

    explicit NodePoolAllocator(NodePool* pool)
        : mPool(pool)
    {
    }
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>& other)
        : mPool(other.mPool)
    {
    }

    T* allocate(size_t n) { return static_cast<T*>(mPool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { mPool->Deallocate(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>& other) const
    {
        return mPool == other.mPool;
    }
    template <typename U>
    bool operator!=(const NodePoolAllocator<U>& other) const
    {
        return mPool != other.mPool;
    }

    NodePool* mPool;
};

} // namespace Tando
