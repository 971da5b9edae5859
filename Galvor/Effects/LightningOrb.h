#pragma once

#include <vector>

namespace Tando {

class Graphics;
class Hole;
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
    // Follows the bucket the board hands down; null when it has none.
    void Update(Hole* bucket);
    void Draw(Graphics*) {}
    // The x over the bucket, cut to whole units (its own x without one);
    // the orb follows it while it rests.
    int GetPosX(int, int, Hole* hole);

    // Rests this far above the bucket; a zap lasts this many updates.
    static constexpr float REST_HEIGHT = 40.0f;
    static constexpr int ZAP_UPDATES = 50;
    static constexpr int STATE_ZAP = 4;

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
