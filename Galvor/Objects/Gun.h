#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class CollisionMgr;
class DataSync;
class Graphics;

// What the launcher reads of the play session it serves. The board hands it
// over as the session runs (Board::HandGunPlay), so the launcher never looks
// up the board or the rules.
struct GunPlay {
    // The rules' state, as far as the launcher tells states apart.
    enum Phase { NoRules, Aiming, ZenAiming, Shot, Other };
    Phase mPhase = NoRules;
    int32_t mStateFrame = 0;   // updates since the rules entered the state
    int32_t mGunLoadState = 0; // the ball's loading animation; 0 when loaded
    bool mZenTrail = false;    // the zen power colours the guide's arc
    bool mLightningBall = false;
    CollisionMgr* mCollisionMgr = nullptr; // the objects the guide's probe meets
    int32_t mFieldHeight = 0;              // the probe stops below the play rectangle
    bool mSlowMo = false;                  // the field runs in slow motion
    // The field's pull on its balls.
    float mGravity = PhysObj::mDefaultGravity;
};

// The launcher at the top of the board: a small triangle that turns towards
// the aim the rules give it, holds the next ball at its tip and fires it.
// It smooths the aim, remembers a settled aim for a shot fired just after
// the aim moved on, and carries the aiming guide's state. It is not one of
// the board's objects; balls never meet it.
class Gun : public Poly {
public:
    Gun();
    ~Gun() override;

    void SyncState(DataSync& sync) override;
    int GetClass() override;
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void Draw(Graphics* g) override;

    void Clear();
    // The ball must not be null.
    void Reload(Ball* ball);
    bool CanFire() const { return mBall.get() != nullptr; }
    void SetPlay(const GunPlay& play) { mPlay = play; }

    // False only when the aim already equals the angle.
    bool SetAngle(float angle, bool immediate);
    void UpdateCommon();
    float CalcAngularVelocity();
    void CalcPoints();

    // Null when no ball is loaded; the caller adds the ball to the board.
    SmartPtr<Ball> Fire(bool useSettled);
    void SetFireball(bool on);
    void SetElectrified(bool on);

    // The aiming guide's operations (its probe run and drawing come with
    // the guide).
    void UpdateBouncyGuide();
    void SetDoBouncyGuide(bool on)
    {
        mDoBouncyGuide = on;
        mGuidePath.clear();
    }
    PhysObj* TryFindCollisionZid();
    bool NeedDrawMouseClick();
    float GetMaxGuideLength();
    // Drawing of the guide: the dotted arc with its arrow or hit marker, the
    // last shot's arc and the ribbon of the long guide.
    void DrawGuide(Graphics* g, bool showAim);
    void DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int length, int firstSample,
                     bool endArrow);
    void DrawBouncyGuide(Graphics* g);

    GunPlay mPlay;
    int32_t mUpdateCnt;
    float mAngle;
    float mTargetAngle;
    float mLaunchX;
    float mLaunchY;
    float mSpeed;
    float mTriLength;
    float mTriHalfWidth;
    float mTriOffset;
    float mBallOffset;
    TandoVector2 mLastBounceDir;
    float mBounceDirChange;
    bool mMeasureBounceDir;
    float mLastAngle;
    float mSettledAngle;
    int32_t mSettledCnt;
    int32_t mStillCnt;
    bool mDoBouncyGuide;
    bool mGuideClear;
    int32_t mHitStep;
    int32_t mTeleportStep;
    bool mHitMoving;
    bool mFireball;
    bool mZenGuide;
    TandoVector2 mHitPoint;
    float mExitAngle;
    float mLastShotAngle;
    float mLastShotX;
    float mLastShotY;
    float mLastShotSpeed;
    SmartPtr<Ball> mBall;
    SmartPtr<Ball> mProbeBall;
    std::list<TandoVector2> mGuidePath;
    std::list<std::pair<float, int32_t>> mAngleHistory;
};

// Signed turn from one angle to another, the shorter way round: in (-pi, pi]
// for angles within one turn of each other. Finite angles of any size are
// brought into range first; a non-finite angle gives 0.
float CalcAngleDiff(float from, float to);
// 1 above 0, -1 below, else 0.
int sign(float x);

// One guide segment and the guide's end arrow, turned along (x1, y1) to
// (x2, y2) and centred on the board point (px, py).
void DrawGuideLine(Graphics* g, float x1, float y1, float x2, float y2, float px, float py);
void DrawGuideTriangle(Graphics* g, float x1, float y1, float x2, float y2, float px, float py);

} // namespace Tando
