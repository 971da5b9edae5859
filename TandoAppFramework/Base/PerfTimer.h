#pragma once

// A stopwatch on the monotonic clock. Durations are in seconds.

#include <cstdint>

namespace Tando {

class PerfTimer {
public:
    PerfTimer();

    void Start();
    // Measures the time since Start and stops; does nothing when not running,
    // so a second Stop keeps the first duration.
    void Stop();
    // Measures the time since Start without stopping.
    void CalcDuration();

    double GetDuration() const { return mDuration; }
    bool IsRunning() const { return mRunning; }

private:
    // Turns clock ticks into nanoseconds: ns = ticks * numer / denom.
    struct TimeBase {
        uint32_t numer;
        uint32_t denom;
    };

    static uint64_t Now();

    uint64_t mStart;  // clock ticks at Start
    double mDuration; // seconds
    bool mRunning;

    static TimeBase mTimeBase; // zero until the first timer is made
};

} // namespace Tando

using Tando::PerfTimer;
