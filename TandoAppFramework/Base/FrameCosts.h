#pragma once

// What a thread spent its time on, by kind, since it last took its totals:
// the loading screen tells what ran in a frame that came late. Each thread
// keeps its own totals, and only while recording is on (the loading screen
// turns it on for the loading); the timing then costs two clock reads a
// measured piece, and otherwise one flag read.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>

namespace Tando {

enum class FrameCost {
    UPDATE,         // the application's update
    DRAW,           // the frame's drawing, before the swap
    STARTUP_GROUPS, // loading the start-up groups' resources
    DECODE,         // reading and decoding a picture file
    UPLOAD,         // handing a picture's pixels to GL
    SOUND_DECODE,   // reading and decoding a sound or a song
    LOCK_WAIT,      // waiting for a graphics or font lock another thread held
    COUNT
};

class FrameCosts {
public:
    using Duration = std::chrono::steady_clock::duration;
    using Totals = std::array<Duration, static_cast<size_t>(FrameCost::COUNT)>;

    // Recording is off at start; while it is off nothing is timed or kept.
    static void SetRecording(bool on);
    static bool Recording() { return sRecording.load(std::memory_order_relaxed); }

    static void Add(FrameCost cost, Duration duration);
    // The calling thread's totals since its last Take; they start again at 0.
    static Totals Take();
    static const char* Name(FrameCost cost);

    // Adds the time from its making to its end.
    class Scope {
    public:
        explicit Scope(FrameCost cost)
            : mCost(cost),
              mTimed(Recording())
        {
            if (mTimed)
                mStart = std::chrono::steady_clock::now();
        }
        ~Scope()
        {
            if (mTimed)
                Add(mCost, std::chrono::steady_clock::now() - mStart);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameCost mCost;
        bool mTimed;
        std::chrono::steady_clock::time_point mStart;
    };

private:
    static std::atomic<bool> sRecording;
};

} // namespace Tando
