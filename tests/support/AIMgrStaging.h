#pragma once

// What tests, benchmarks and fuzz targets read of a shot search and the
// states they put it in; the game itself never needs these.

#include <list>

#include "Galvor/Characters/AIMgr.h"

namespace Tando {

struct AIMgrStaging {
    static const std::list<SmartPtr<PhysObj>>& SimObjects(const AIMgr& ai) { return ai.mSimObjects; }
    static const SmartPtr<AIBall>& ChosenBall(const AIMgr& ai) { return ai.mChosenBall; }
    static const SmartPtr<AIBall>& CentreBall(const AIMgr& ai) { return ai.mCentreBall; }
    static float ChosenAngle(const AIMgr& ai) { return ai.mChosenAngle; }
    static int Frame(const AIMgr& ai) { return ai.mFrame; }
    static int ThinkBudget(const AIMgr& ai) { return ai.mThinkBudget; }
    static int SearchMode(const AIMgr& ai) { return ai.mSearchMode; }
    static int StepsPerFrame(const AIMgr& ai) { return ai.mStepsPerFrame; }
    static int AimDelay(const AIMgr& ai) { return ai.mAimDelay; }
    static float MinAngle(const AIMgr& ai) { return ai.mMinAngle; }
    static float MaxAngle(const AIMgr& ai) { return ai.mMaxAngle; }
    static float RetireY(const AIMgr& ai) { return ai.mRetireY; }

    // Goes on with a search from the given frame of its budget, its balls
    // added afterwards: a search resumed where its choice is near.
    static void ResumeAt(AIMgr& ai, int mode, int budget, int frame)
    {
        ai.mSearchMode = mode;
        ai.mThinking = true;
        ai.mThinkBudget = budget;
        ai.mFrame = frame;
    }
    // The choice's inputs as a finished search leaves them.
    static void SetOutcomeBalls(AIMgr& ai, const SmartPtr<AIBall>& centre, const SmartPtr<AIBall>& chosen)
    {
        ai.mCentreBall = centre;
        ai.mChosenBall = chosen;
    }
    static void SetPowerup(AIMgr& ai, PowerupType power) { ai.mPowerup = power; }
    static void SetThinkCount(AIMgr& ai, int frame) { ai.mThinkCount = frame; }
    // Balls below this line are retired; infinity keeps every ball.
    static void SetRetireLine(AIMgr& ai, float y) { ai.mRetireY = y; }
};

} // namespace Tando
