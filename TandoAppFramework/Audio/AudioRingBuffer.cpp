/*
 * Passes stereo frames between one writer and one reader by two counters that only grow: their
 * difference is the fill level, and the mask turns a counter into a slot. Each side moves its own
 * counter with release after it is done with the data, and the other side loads it with acquire,
 * so a frame is complete before it is counted and a slot is free before it is written again.
 */
#include "TandoAppFramework/Audio/AudioRingBuffer.h"

#include <algorithm>

namespace Tando {

AudioRingBuffer::AudioRingBuffer(unsigned int frames)
    : mMask(0),
      mWritten(0),
      mRead(0)
{
    unsigned int capacity = 1;
    // The mask needs a power of two: a request for 100 frames gives a capacity of 128 and a mask
    // of 127.
    while (capacity < frames)
        capacity <<= 1;
    mMask = capacity - 1;
    mData.assign(static_cast<size_t>(capacity) * 2, 0.0f);
}

unsigned int AudioRingBuffer::Available() const
{
    return static_cast<unsigned int>(mWritten.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire));
}

unsigned int AudioRingBuffer::Write(const float* stereo, unsigned int frames)
{
    uint64_t written = mWritten.load(std::memory_order_relaxed);
    uint64_t read = mRead.load(std::memory_order_acquire);
    unsigned int room = Capacity() - static_cast<unsigned int>(written - read);
    unsigned int count = std::min(frames, room);
    for (unsigned int f = 0; f < count; ++f) {
        size_t at = static_cast<size_t>((written + f) & mMask) * 2;
        mData[at] = stereo[2 * f];
        mData[at + 1] = stereo[2 * f + 1];
    }
    mWritten.store(written + count, std::memory_order_release);
    return count;
}

unsigned int AudioRingBuffer::ReadAdd(float* stereo, unsigned int frames, float gainFrom, float gainTo,
                                      unsigned int rampFrames)
{
    uint64_t read = mRead.load(std::memory_order_relaxed);
    uint64_t written = mWritten.load(std::memory_order_acquire);
    unsigned int count = std::min(frames, static_cast<unsigned int>(written - read));
    const float step = rampFrames > 0 ? (gainTo - gainFrom) / static_cast<float>(rampFrames) : 0.0f;
    for (unsigned int f = 0; f < count; ++f) {
        // With rampFrames 4 and a glide from 0 to 1 the frames get 0.25, 0.5, 0.75 and 1. The last
        // takes gainTo itself, so no rounding error remains.
        float gain = f + 1 >= rampFrames ? gainTo : gainFrom + step * static_cast<float>(f + 1);
        size_t at = static_cast<size_t>((read + f) & mMask) * 2;
        stereo[2 * f] += mData[at] * gain;
        stereo[2 * f + 1] += mData[at + 1] * gain;
    }
    mRead.store(read + count, std::memory_order_release);
    return count;
}

void AudioRingBuffer::Clear()
{
    mRead.store(mWritten.load());
}

} // namespace Tando
