/*
 * Sums measured time by kind in a thread-local array, so adding and taking need no lock; only the
 * recording flag is shared between threads.
 */
#include "TandoAppFramework/Base/FrameCosts.h"

namespace Tando {

namespace {

thread_local FrameCosts::Totals tTotals{};

} // namespace

std::atomic<bool> FrameCosts::sRecording{false};

void FrameCosts::SetRecording(bool on)
{
    sRecording.store(on, std::memory_order_relaxed);
}

void FrameCosts::Add(FrameCost cost, Duration duration)
{
    // A Scope begun while recording was on but ended after it went off is dropped here.
    if (!Recording())
        return;
    const size_t index = static_cast<size_t>(cost);
    // Keeps COUNT, which has no slot, from writing past the array.
    if (index < tTotals.size())
        tTotals[index] += duration;
}

FrameCosts::Totals FrameCosts::Take()
{
    Totals totals = tTotals;
    tTotals = Totals{};
    return totals;
}

const char* FrameCosts::Name(FrameCost cost)
{
    switch (cost) {
    case FrameCost::UPDATE: return "update";
    case FrameCost::DRAW: return "draw";
    case FrameCost::STARTUP_GROUPS: return "start-up groups";
    case FrameCost::DECODE: return "decode";
    case FrameCost::UPLOAD: return "upload";
    case FrameCost::SOUND_DECODE: return "sound decode";
    case FrameCost::LOCK_WAIT: return "lock wait";
    case FrameCost::COUNT: break;
    }
    return "?";
}

} // namespace Tando
