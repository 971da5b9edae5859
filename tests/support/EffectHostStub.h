#pragma once

// An effect host for the effect tests: the balls it is given, no pegs or
// ribbons, no slow motion, the sounds queued and the shake asked for kept
// for the test to read. A test overrides what its effects read besides.

#include <list>
#include <utility>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace TandoTest {

class EffectHostStub : public Tando::EffectHost {
public:
    const std::list<Tando::SmartPtr<Tando::Ball>>& GetBalls() override { return mBalls; }
    bool NoZidsLeft() override { return false; }
    void SetRibbonShown(bool) override {}
    Tando::Effect* AddBlueRibbonNow() override { return nullptr; }
    bool IsSlowMoSkipStep() override { return false; }
    int GetUpdateCount() override { return 0; }
    int GetPlayFieldTop() override { return 0; }
    void QueueSound(int id, int gap) override { mSounds.push_back({id, gap}); }
    void SetShakeCounter(int count) override { mShake = count; }

    std::list<Tando::SmartPtr<Tando::Ball>> mBalls;
    std::vector<std::pair<int, int>> mSounds;
    int mShake = -1;
};

} // namespace TandoTest
