#include "TandoAppFramework/Base/PerfTimer.h"

#include <ctime>
#include <mutex>

namespace Tando {

PerfTimer::TimeBase PerfTimer::mTimeBase = {0, 0};

namespace {
std::once_flag gTimeBaseOnce;
}

PerfTimer::PerfTimer()
    : mStart(0),
      mDuration(0.0),
      mRunning(false)
{
    // Timers are made on the loading thread too: read the time base once only.
    std::call_once(gTimeBaseOnce, [] {
        // The monotonic clock counts nanoseconds already.
        mTimeBase.numer = 1;
        mTimeBase.denom = 1;
    });
}

uint64_t PerfTimer::Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void PerfTimer::Start()
{
    mRunning = true;
    mStart = Now();
}

void PerfTimer::Stop()
{
    if (mRunning) {
        CalcDuration();
        mRunning = false;
    }
}

void PerfTimer::CalcDuration()
{
    uint64_t ns = (Now() - mStart) * mTimeBase.numer / mTimeBase.denom;
    mDuration = static_cast<double>(ns) / 1000000000.0;
}

} // namespace Tando
