#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class CollisionListener;
class DataSync;
class Graphics;
class LightningSparkEffect;
class SoundInstance;

// What a ball's drawing takes from the board that draws it: whether that
// board is the one on the screen (a lightning ball's sparks turn only there)
// and the board's animation tick, which turns the sparks and the fireball.
struct BallDrawContext {
    bool mOnScreen = false;
    int mTick = 0;
};

// The game ball and the round zid in one class: a circle with a centre and a
// radius. A game ball falls and bounces; a round zid (and a ball held in the
// launcher) stays put and is met as an immovable peg.
class Ball : public PhysObj {
public:
    static constexpr float mDefRadius = 6.0f;

    int32_t mBallStopCount;
    int32_t mBallKey;
    float mX;
    float mY;
    float mPrevX;
    float mPrevY;
    float mVelX;
    float mVelY;
    float mHatX;
    float mHatY;
    TandoVector2 mPosHistory[5];
    float mDrawX;
    float mDrawY;
    float mRadius;
    bool mStationary;
    bool mMoved;
    bool mCollided;
    bool mLogPosApplied;
    bool mHitFlipper;
    bool mHitFreeBallCover;
    bool mHasWrapped;
    int32_t mUpdatesSinceRoll;
    // Whether a zero-speed touch along a vertical wall may still count in
    // this ball's update: one kiss an update.
    bool mKissAllowed = true;
    // Added to the vertical speed each update: the field's, given when the
    // ball joins one or is made for it.
    float mGravity = PhysObj::mDefaultGravity;
    int32_t mSpareRollCount;
    int32_t mHoleOutDelay;
    int32_t mRollHitTimer;
    int32_t mRollHitCount;
    int32_t mLastRollHitTick;
    SmartPtr<PhysObj> mHoleExit;
    bool mWrapPending;
    bool mFireball;
    bool mElectrified;
    LightningSparkEffect* mSparkEffect;
    bool mHitBumperHole;
    bool mLive;
    bool mStopStepBack;
    bool mHasCollided;
    TandoVector2 mLastNormal;
    float mSparkDistance;
    int32_t mFreeBallTouchTick;
    int32_t mFreeBallTouches;
    int32_t mWallTouchTick;
    int32_t mWallTouches;
    int32_t mMinYSinceFreeBall;
    SoundInstance* mFireballSound;
    SoundInstance* mLightningSound;
    SmartPtr<Ball> mHatBall;
    bool mIsHatFollower;
    bool mWearsHat;
    int32_t mLightningSoundDelay;

    explicit Ball(bool isZid = false);
    ~Ball() override;

    bool EditGetSetValHook(const std::string& key, bool apply) override;
    void SyncState(DataSync& sync) override;
    void CopyRecordOf(Ball& from, ObjectCopier& copier);
    int GetClass() override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    // A game ball that stands still: only the launcher holds one, and that
    // ball is not in play. One among the balls in play (only a file can put
    // it there) would keep its shot from ever ending: readers refuse it.
    bool IsStillGameBall() const { return mType == PHYSOBJ_TYPE_BALL && mStationary && !mIsHatFollower; }
    // A peg with nothing running: its update only marks the step done.
    bool IsIdlePeg() const
    {
        return mStationary && !mIsHatFollower && mLightningSoundDelay <= 0 && !mElectrified && !mSparkEffect &&
               BaseUpdateIdle();
    }
    void MarkIdleStep()
    {
        mPrevX = mX;
        mPrevY = mY;
        mMoved = true;
    }
    // Does an idle peg's update and answers true, or answers false for the
    // caller to call Update: on a board of still pegs the virtual call costs
    // more than the marks.
    static bool StepIdlePeg(PhysObj* obj)
    {
        if (!obj->mBallUpdate)
            return false;
        Ball* ball = static_cast<Ball*>(obj);
        if (!ball->IsIdlePeg())
            return false;
        ball->MarkIdleStep();
        return true;
    }
    void UpdateSlowMo(float fraction) override;
    void DrawShadow(Graphics* g) override;
    // Drawn apart from a board on the screen: no sparks, the tick at 0. A
    // round zid draws the same either way.
    void Draw(Graphics* g) override;
    void Draw(Graphics* g, const BallDrawContext& context);
    void AddedToGame() override;
    TandoVector2 GetCenter() override;
    float GetXPos() override;
    float GetYPos() override;
    bool IsCollidableWith(PhysObj* other) override;

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetRadius() const { return mRadius; }

    void SetAbsPos(float x, float y);
    void SetRadius(float r);
    void SyncBounds();
    void SetFireballRadius();
    void DoNonCollideUpdate();

    void SetHoleOut(PhysObj* exit, int delay);
    // A follower made or let go is taken into the field or out of it (none:
    // only the ball changes).
    void SetHat(bool on, bool makeFollower, FieldHost* field);
    void SetFireball(bool on);
    void SetElectrified(bool on, int soundDelay);
    // The field whose sound the ball's loops go to, given by the field the
    // ball joins or by the one whose launcher holds it; the loops due start.
    // A ball with none (a probe, one made apart) is silent, and one that
    // outlives its field stops its loops itself.
    void HearLoopsOn(std::weak_ptr<FieldHost> field);
    // The hat behind a ball that wears it.
    void DrawHat(Graphics* g);

    // Narrow phase: one update of the moving ball against nearby shapes. The
    // listener (may be null) is told of each contact.
    bool DoCollideUpdate(std::vector<PhysObj*>& shapes, TandoVector2* firstHit, CollisionListener* listener);
    bool CheckBallCollision(Ball* other, CollisionListener* listener);
    void DoBallCollision(Ball* other, CollisionListener* listener);
    void DoLineCollision(TandoVector2& vel, PhysObj* shape, TandoVector2& normal, TandoVector2& hitPos,
                         TandoVector2& hitVel, TandoVector2& spinVel, CollisionListener* listener);
    void DoBallZidCollision(Ball* zid, CollisionListener* listener);
    void DoBallBallCollision(Ball* other, CollisionListener* listener);
    // Swept test of a moving circle against this round zid.
    bool CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& t, TandoVector2& hitPos);
    // Look-ahead of a probe ball against one polygon or round zid.
    bool CheckCollision(PhysObj* shape, float tMax, float margin);

private:
    // The launcher runs the effects of the ball it holds.
    friend class Gun;

    void ClearUnrecorded();
    // Refuses a count read or copied that the game never writes.
    void JudgeCounts() const;
    void JudgeFloats() const;
    void StartAsRecorded();
    // Sparks and loop sounds belong with the ball's drawing; these are the
    // points where the flight hands over to them.
    void UpdateEffects();
    void StartFireballSound();
    void StopFireballSound();
    void StartLightningSound();
    void StopLightningSound();
    void UpdateLightningSound();
    // A dying ball with no board to fade its loops to stops them itself.
    void ReleaseLoopSounds();

    std::weak_ptr<FieldHost> mLoopField;
};

} // namespace Tando
