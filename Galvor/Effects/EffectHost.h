#pragma once

#include <list>

#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class Effect;

// What the effects read of the play session and the few things they do to
// it: the board and its rules hand this down, so the effects never reach up
// into them. An effect manager without one behaves as between games.
class EffectHost {
public:
    virtual ~EffectHost() {}

    // The balls in play, in the board's order.
    virtual const std::list<SmartPtr<Ball>>& GetBalls() = 0;
    // True when neither goal pegs nor other pegs are left.
    virtual bool NoZidsLeft() = 0;
    // A ribbon has ended its show: the board draws the small one from now on.
    virtual void SetRibbonShown(bool aced) = 0;
    // The rules' blue ribbon reward, at once; null when none was added.
    virtual Effect* AddBlueRibbonNow() = 0;
    // The step is one that slow motion holds back.
    virtual bool IsSlowMoSkipStep() = 0;
    // The board's update counter.
    virtual int GetUpdateCount() = 0;
    // The y of the play-field rectangle.
    virtual int GetPlayFieldTop() = 0;
};

} // namespace Tando
