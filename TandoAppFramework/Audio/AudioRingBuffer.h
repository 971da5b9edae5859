#pragma once

// A lock-free ring of interleaved stereo float frames with one writer and one
// reader. The storage is made once; neither side allocates or waits.

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tando {

class AudioRingBuffer {
public:
    // Room for at least `frames` frames (rounded up to a power of two).
    explicit AudioRingBuffer(unsigned int frames);

    unsigned int Capacity() const { return mMask + 1; }
    // Frames waiting to be read; the reader's view is exact, the writer's may
    // lag behind the reader.
    unsigned int Available() const;
    unsigned int Free() const { return Capacity() - Available(); }

    // Writer: appends up to `frames` frames; returns how many fitted.
    unsigned int Write(const float* stereo, unsigned int frames);
    // Reader: adds up to `frames` frames, times a gain gliding from `gainFrom`
    // to `gainTo` over `rampFrames`, into `stereo`; returns how many were
    // there.
    unsigned int ReadAdd(float* stereo, unsigned int frames, float gainFrom, float gainTo, unsigned int rampFrames);
    // Drops everything written so far. Only while neither side runs.
    void Clear();

private:
    std::vector<float> mData;
    unsigned int mMask;
    std::atomic<uint64_t> mWritten; // frames ever written
    std::atomic<uint64_t> mRead;    // frames ever read
};

} // namespace Tando
