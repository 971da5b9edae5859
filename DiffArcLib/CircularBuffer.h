#pragma once

// A growable byte ring. Storage blocks come from, and go back to, one
// process-wide pool so that small rings cost no allocation and outgrown
// blocks are reused by later rings. At most capacity - 1 bytes are stored:
// equal read and write positions mean empty.
//
// Blocks are plain heap memory, not zero-filled: a ring that grows to many
// megabytes (a whole archive body) is extended in place where the heap can,
// so growth neither clears nor copies what it does not have to.

#include <cstddef>
#include <list>

namespace DiffArchive {

// One storage block: size bytes from malloc.
struct RingBlock {
    unsigned char* bytes;
    size_t size;
};

// The pooled storage blocks: taken first-fit from the front, returned at the
// back. Filled with 256 blocks of 1 KB at start, emptied at exit.
extern std::list<RingBlock> gBufferPool;
// True from start until the clean-up at exit.
extern bool gUsingBufferPool;

class CircularBuffer {
public:
    // An empty ring of at least size bytes (1024 when size is below 1).
    explicit CircularBuffer(int size);
    virtual ~CircularBuffer();

    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    // Appends count bytes, growing when needed; a negative count does
    // nothing. False (and nothing stored) when the ring cannot grow that far.
    bool WriteData(const unsigned char* data, long long count);
    // Room to write into directly: grows (as WriteData would) until at least
    // count bytes are free, then returns the contiguous free run at the write
    // position and its length (at least 1). Null when the ring cannot grow.
    // CommitWrite then stores the first bytes written there.
    unsigned char* PrepareWrite(size_t count, size_t* contiguous);
    void CommitWrite(size_t count);
    // Copies count bytes from the oldest on without consuming them; count
    // must not exceed GetStored().
    void PeekData(unsigned char* out, size_t count) const;
    // Moves the stored bytes to the start of a storage block (read position
    // 0); the stored bytes do not change.
    void AlignBuffer() const;

    size_t GetStored() const;
    // Consumes count stored bytes (at most GetStored()).
    void Advance(size_t count);
    size_t GetCapacity() const { return mStorage.size; }

private:
    // Makes the block at least capacity bytes, the stored bytes kept in
    // order; false (nothing changed) when it cannot be had.
    bool Regrow(size_t capacity);

    mutable RingBlock mStorage; // owned
    mutable size_t mRead;
    mutable size_t mWrite;
};

} // namespace DiffArchive
