#pragma once

// Timing of an image's cels. Times are in ticks, the caller's unit (the game
// passes counts of its update steps).

#include <vector>

namespace Tando {

class AnimInfo {
public:
    enum {
        ANIM_NONE = 0,
        ANIM_ONCE = 1,      // stops on the last frame
        ANIM_PING_PONG = 2, // through the frame map that Compute builds
        ANIM_LOOP = 3,
    };

    // Cel counts come from resource files: a picture holds at most this many
    // cels in a row or column (one per pixel of its widest side), so no count
    // above it is taken.
    static constexpr int MAX_CEL_COUNT = 16384;

    int mType;
    int mFrameDelay;                  // ticks per frame without per-frame delays
    int mFrameCount;                  // frames of one cycle
    std::vector<int> mPerFrameDelays; // optional ticks of each frame
    std::vector<int> mFrameMap;       // optional cel of each frame
    int mTotalTime;                   // ticks of one cycle

    AnimInfo();
    AnimInfo(const AnimInfo& other) = default;
    AnimInfo& operator=(const AnimInfo& other) = default;
    ~AnimInfo() = default;

    // Grows the per-frame list with zeros as needed.
    void SetPerFrameDelay(int frame, int delay);
    // Completes the info from a cel count (at most MAX_CEL_COUNT taken) and
    // optional delays of the first and last frame (ignored when not above 0);
    // sets the total time, which stops at the largest int.
    void Compute(int celCount, int beginDelay, int endDelay);

    int GetPerFrameCel(int time) const;
    int GetCel(int time) const;
};

} // namespace Tando
