#include "DiffArcLib/CircularBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace DiffArchive {

std::list<RingBlock> gBufferPool;
bool gUsingBufferPool = false;

namespace {

constexpr size_t DEFAULT_SIZE = 1024;
constexpr int POOL_BLOCKS = 256;
// A grown block goes back to the pool only up to this size, and the pool
// keeps at most this many bytes: without the bounds every large archive
// read would leave its largest block behind for the life of the process.
constexpr size_t MAX_POOLED_BLOCK = size_t(64) << 10;
constexpr size_t MAX_POOLED_BYTES = size_t(1) << 20;

size_t gPooledBytes = 0; // under the pool lock

// Rings may be made on any thread; the pool is shared, so it is locked.
std::mutex& PoolLock()
{
    static std::mutex lock;
    return lock;
}

// A block of size bytes; throws std::bad_alloc when the heap has none.
RingBlock NewBlock(size_t size)
{
    void* bytes = std::malloc(size);
    if (bytes == nullptr)
        throw std::bad_alloc();
    return RingBlock{static_cast<unsigned char*>(bytes), size};
}

struct PoolLifetime {
    PoolLifetime()
    {
        std::lock_guard<std::mutex> guard(PoolLock());
        for (int i = 0; i < POOL_BLOCKS; ++i)
            gBufferPool.push_back(NewBlock(DEFAULT_SIZE));
        gPooledBytes = POOL_BLOCKS * DEFAULT_SIZE;
        gUsingBufferPool = true;
    }
    ~PoolLifetime()
    {
        std::lock_guard<std::mutex> guard(PoolLock());
        gUsingBufferPool = false;
        for (RingBlock& block : gBufferPool)
            std::free(block.bytes);
        gBufferPool.clear();
        gPooledBytes = 0;
    }
};

PoolLifetime gPoolLifetime;

// First pooled block of at least size bytes; false when there is none.
bool TakePooled(size_t size, RingBlock* taken)
{
    std::lock_guard<std::mutex> guard(PoolLock());
    if (!gUsingBufferPool)
        return false;
    for (auto it = gBufferPool.begin(); it != gBufferPool.end(); ++it) {
        if (it->size >= size) {
            *taken = *it;
            gBufferPool.erase(it);
            gPooledBytes -= std::min(gPooledBytes, taken->size);
            return true;
        }
    }
    return false;
}

void GiveBack(RingBlock block)
{
    {
        std::lock_guard<std::mutex> guard(PoolLock());
        if (gUsingBufferPool && block.size <= MAX_POOLED_BLOCK && gPooledBytes + block.size <= MAX_POOLED_BYTES) {
            gBufferPool.push_back(block);
            gPooledBytes += block.size;
            return;
        }
    }
    std::free(block.bytes);
}

RingBlock TakeBlock(size_t size)
{
    RingBlock block{};
    return TakePooled(size, &block) ? block : NewBlock(size);
}

} // namespace

CircularBuffer::CircularBuffer(int size)
    : mStorage(TakeBlock(size < 1 ? DEFAULT_SIZE : static_cast<size_t>(size))),
      mRead(0),
      mWrite(0)
{
}

CircularBuffer::~CircularBuffer()
{
    GiveBack(mStorage);
}

size_t CircularBuffer::GetStored() const
{
    const size_t capacity = mStorage.size;
    return mWrite >= mRead ? mWrite - mRead : mWrite + capacity - mRead;
}

void CircularBuffer::Advance(size_t count)
{
    const size_t capacity = mStorage.size;
    mRead = (mRead + count % capacity) % capacity;
}

void CircularBuffer::AlignBuffer() const
{
    if (mRead == 0)
        return;
    const size_t capacity = mStorage.size;
    const size_t stored = GetStored();
    const RingBlock fresh = TakeBlock(capacity);
    PeekData(fresh.bytes, stored);
    GiveBack(mStorage);
    mStorage = fresh;
    mRead = 0;
    mWrite = stored;
}

bool CircularBuffer::Regrow(size_t capacity)
{
    const size_t old = mStorage.size;
    if (capacity <= old)
        return true;
    // Extended in place where the heap can (a large block is remapped rather
    // than copied); the stored bytes keep their offsets.
    void* grown = std::realloc(mStorage.bytes, capacity);
    if (grown == nullptr)
        return false;
    mStorage = RingBlock{static_cast<unsigned char*>(grown), capacity};
    // Wrapped: the part at the start moves to just past the old end, which
    // the doubled capacity always has room for.
    if (mWrite < mRead) {
        std::memcpy(mStorage.bytes + old, mStorage.bytes, mWrite);
        mWrite += old;
    }
    return true;
}

unsigned char* CircularBuffer::PrepareWrite(size_t count, size_t* contiguous)
{
    if (mStorage.size <= GetStored() + count) {
        const size_t capacity = mStorage.size;
        // 2 * (capacity + count) + 1 must fit.
        if (count > (SIZE_MAX - 1) / 2 - capacity || !Regrow(2 * (capacity + count) + 1))
            return nullptr;
    }
    const size_t capacity = mStorage.size;
    // One byte always stays free: equal positions mean empty.
    const size_t run = mWrite >= mRead ? capacity - mWrite - (mRead == 0 ? 1 : 0) : mRead - mWrite - 1;
    *contiguous = run;
    return mStorage.bytes + mWrite;
}

void CircularBuffer::CommitWrite(size_t count)
{
    mWrite = (mWrite + count) % mStorage.size;
}

bool CircularBuffer::WriteData(const unsigned char* data, long long count)
{
    if (count <= 0)
        return true;
    const size_t n = static_cast<size_t>(count);
    if (mStorage.size <= GetStored() + n) {
        const size_t capacity = mStorage.size;
        // 2 * (capacity + n) + 1 must fit.
        if (n > (SIZE_MAX - 1) / 2 - capacity || !Regrow(2 * (capacity + n) + 1))
            return false;
    }

    const size_t capacity = mStorage.size;
    const size_t first = capacity - mWrite < n ? capacity - mWrite : n;
    std::memcpy(mStorage.bytes + mWrite, data, first);
    if (first < n)
        std::memcpy(mStorage.bytes, data + first, n - first);
    mWrite = (mWrite + n) % capacity;
    return true;
}

void CircularBuffer::PeekData(unsigned char* out, size_t count) const
{
    // Nothing to copy: the caller may pass no buffer at all.
    if (count == 0)
        return;
    const size_t capacity = mStorage.size;
    const size_t first = capacity - mRead < count ? capacity - mRead : count;
    std::memcpy(out, mStorage.bytes + mRead, first);
    if (first < count)
        std::memcpy(out + first, mStorage.bytes, count - first);
}

} // namespace DiffArchive
