#pragma once

#include <list>

#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class Effect;
class EffectMgr;
class Hole;
class Image;
class PhysObj;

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

    // What the composite builders, the lightning rod and the showpieces
    // read; the defaults answer as a session without those parts.
    // The board's objects; null without a board.
    virtual const std::list<SmartPtr<PhysObj>>* GetObjects() { return nullptr; }
    // Queues a sound id on the board's sound queue.
    virtual void QueueSound(int, int) {}
    // Sets the board's shake counter.
    virtual void SetShakeCounter(int) {}
    // The play-field rectangle (x, y, width, height) in drawing units.
    virtual TRect<int> GetPlayFieldRect() { return TRect<int>(0, 0, 0, 0); }
    // The lightning rod's drawn position; false when the rules have no rod.
    virtual bool GetRodPosition(float*, float*) { return false; }
    // The board's free-ball bucket, or null.
    virtual Hole* GetBucket() { return nullptr; }
    // A ball carrying lightning is in the launcher or in play.
    virtual bool IsLightningActive() { return false; }
    // The rules' fever flag.
    virtual bool IsFeverStarted() { return false; }
    // The field's pull on its balls, which falling pieces share.
    virtual float GetGravity() { return PhysObj::mDefaultGravity; }
    // The board's effect manager, or null.
    virtual EffectMgr* GetEffectMgr() { return nullptr; }
    // The board shows the level's background picture (its show flag).
    virtual bool ShowsBackground() { return false; }
    // The level's background picture, or null.
    virtual Image* GetBackgroundImage() { return nullptr; }
    // The board's zoom: amount (0 none) and centre in board units.
    virtual float GetZoom(float* centreX, float* centreY)
    {
        *centreX = *centreY = 0.0f;
        return 0.0f;
    }
    // What the session's balls are drawn with (Ball::Draw).
    virtual BallDrawContext BallDrawing() { return BallDrawContext{}; }
};

} // namespace Tando
