#pragma once

#include "Galvor/Effects/EffectHost.h"

namespace Tando {

class LogicMgr;

// The play session as the board's effects see it: the board's balls, the
// rules' pegs and rewards. The rules own one and hand it to the board's
// effect manager for their life.
class RulesEffectHost : public EffectHost {
public:
    explicit RulesEffectHost(LogicMgr* logic)
        : mLogic(logic)
    {
    }

    const std::list<SmartPtr<Ball>>& GetBalls() override;
    bool NoZidsLeft() override;
    void SetRibbonShown(bool aced) override;
    Effect* AddBlueRibbonNow() override;
    bool IsSlowMoSkipStep() override;
    int GetUpdateCount() override;
    int GetPlayFieldTop() override;
    const std::list<SmartPtr<PhysObj>>* GetObjects() override;
    void QueueSound(int id, int minGap) override;
    void SetShakeCounter(int count) override;
    TRect<int> GetPlayFieldRect() override;
    bool GetRodPosition(float* x, float* y) override;
    Hole* GetBucket() override;
    bool IsLightningActive() override;
    bool IsFeverStarted() override;
    float GetGravity() override;
    EffectMgr* GetEffectMgr() override;
    bool ShowsBackground() override;
    Image* GetBackgroundImage() override;
    float GetZoom(float* centreX, float* centreY) override;
    BallDrawContext BallDrawing() override;

    // Set when a ribbon has ended its show; the board's drawing reads them.
    bool mBlueRibbonShown = false;
    bool mAcedRibbonShown = false;

private:
    LogicMgr* mLogic; // not owned
};

} // namespace Tando
