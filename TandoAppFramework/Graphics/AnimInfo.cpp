/*
 * Maps a time to the cel to show. Compute settles the frame count, the frame order and the total
 * time, and GetCel only reads them, so Compute must run again after a delay or the type changes.
 * When mFrameMap is filled, a frame is a position in it and the entry there is the cel.
 */
#include "TandoAppFramework/Graphics/AnimInfo.h"

#include <climits>
#include <cstdint>

namespace Tando {

// The total time starts as that of the default single frame, so a time can be
// asked before Compute runs.
AnimInfo::AnimInfo()
    : mType(ANIM_NONE),
      mFrameDelay(1),
      mFrameCount(1),
      mTotalTime(1)
{
}

void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    // Frames skipped over get 0, which Compute replaces with mFrameDelay.
    if (static_cast<int>(mPerFrameDelays.size()) < frame + 1)
        mPerFrameDelays.resize(frame + 1, 0);
    mPerFrameDelays[frame] = delay;
}

void AnimInfo::Compute(int celCount, int beginDelay, int endDelay)
{
    mFrameCount = celCount < 1 ? 1 : celCount > MAX_CEL_COUNT ? MAX_CEL_COUNT : celCount;
    if (mFrameDelay < 1)
        mFrameDelay = 1;

    // Both end cels appear once per cycle, so neither is held twice at a turn: 4 cels give 0, 1,
    // 2, 3, 2, 1, six frames.
    if (mType == ANIM_PING_PONG && mFrameCount > 1) {
        mFrameMap.clear();
        for (int i = 0; i < mFrameCount; ++i)
            mFrameMap.push_back(i);
        for (int i = mFrameCount - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mFrameCount = static_cast<int>(mFrameMap.size());

    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    // The last frame is counted after the map is applied, so with ping-pong over 4 cels this delay
    // falls on frame 5, which shows cel 1.
    if (endDelay > 0)
        SetPerFrameDelay(mFrameCount - 1, endDelay);

    if (!mPerFrameDelays.empty()) {
        mPerFrameDelays.resize(mFrameCount, 0);
        // Summed in 64 bits and capped at INT_MAX, so long delays cannot wrap to a negative total.
        int64_t total = 0;
        for (int& delay : mPerFrameDelays) {
            if (delay < 1)
                delay = mFrameDelay;
            total += delay;
        }
        mTotalTime = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    } else {
        int64_t total = static_cast<int64_t>(mFrameDelay) * mFrameCount;
        mTotalTime = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    }
}

int AnimInfo::GetPerFrameCel(int time) const
{
    int count = mFrameCount;
    if (count > static_cast<int>(mPerFrameDelays.size()))
        count = static_cast<int>(mPerFrameDelays.size());
    // With delays 5, 3, 4, time 6 leaves 1 after frame 0 and -2 after frame 1, so the answer is 1.
    for (int i = 0; i < count; ++i) {
        time -= mPerFrameDelays[i];
        if (time < 0)
            return i;
    }
    return mFrameCount > 0 ? mFrameCount - 1 : 0;
}

int AnimInfo::GetCel(int time) const
{
    // A time before the start shows the first frame, never a negative one.
    if (time < 0)
        time = 0;

    // A one-shot animation rests on its last frame; the other types wrap around below.
    if (mType == ANIM_ONCE && time >= mTotalTime) {
        if (!mFrameMap.empty())
            return mFrameMap.back();
        return mFrameCount > 0 ? mFrameCount - 1 : 0;
    }

    if (mTotalTime > 0)
        time %= mTotalTime;
    else
        time = 0;

    int frame;
    if (!mPerFrameDelays.empty()) {
        frame = GetPerFrameCel(time);
    } else {
        int delay = mFrameDelay < 1 ? 1 : mFrameDelay;
        int count = mFrameCount < 1 ? 1 : mFrameCount;
        frame = (time / delay) % count;
    }

    if (!mFrameMap.empty()) {
        if (frame >= static_cast<int>(mFrameMap.size()))
            frame = static_cast<int>(mFrameMap.size()) - 1;
        return mFrameMap[frame];
    }
    return frame;
}

} // namespace Tando
