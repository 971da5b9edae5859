#pragma once

#include <vector>

namespace Tando {

class Graphics;
class LogicMgr;

// The lightning rod over the bucket, owned by the rules. Only its state
// stands so far; its motion and drawing come with the chain lightning.
class LightningOrb {
public:
    explicit LightningOrb(LogicMgr* logic)
        : mLogic(logic)
    {
    }

    void Reset();
    void Update() { ++mStateCounter; }
    void Draw(Graphics*) {}

    LogicMgr* mLogic;
    int mState = 0;
    int mBaseX = 0;
    float mBaseY = 0.0f;
    int mX = 0;
    float mY = 0.0f;
    float mVelY = 0.0f;
    float mTopY = 0.0f;
    float mRestY = 0.0f;
    int mStateCounter = 0;
    int mPulseCounter = 0;
    int mRingCounter = 0;
    std::vector<int> mRingTimers;
};

} // namespace Tando
