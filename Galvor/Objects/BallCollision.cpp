// The narrow phase of the ball: swept moves against shapes and the responses.

#include <algorithm>
#include <cmath>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// Bounded, whatever the shapes report, so one update never loops for long.
const int MAX_SUB_STEPS = 20;

// Fallbacks for a shape whose own mBouncy or mRolly is 0. Bounce values scale the speed a hit
// gives back; roll values are the approach speed up to which a contact counts as rolling.
const float LINE_BOUNCE = 0.82f;
const float LINE_ROLL = 1.4f;
const float ZID_BOUNCE = 0.9f;
const float ZID_ROLL = 1.0f;
const float BALL_BALL_BOUNCE = 0.95f;

void NotifyHook(Ball* ball, PhysObj* other, CollisionListener* listener)
{
    if (listener)
        listener->BallCollided(ball, other);
}

} // namespace

// Spends one update's movement in legs. t goes into the shape tests as the latest time still of
// interest, and a hit must lower it, so the earliest impact wins whatever the order of the list. A
// hit at 0.25 leaves 0.75 for the next leg, at the new velocity. If all the passes hit something,
// the movement still left is dropped.
bool Ball::DoCollideUpdate(std::vector<PhysObj*>& shapes, TandoVector2* firstHit, CollisionListener* listener)
{
    if (mStationary)
        return false;
    if (!mCollidable && !mIsHatFollower)
        return false;
    mMoved = true;
    float remaining = 1.0f;
    float t = 1.0f;
    mKissAllowed = true;
    bool result = false;
    for (int i = 0; i < MAX_SUB_STEPS; ++i) {
        TandoVector2 pos(mX, mY);
        TandoVector2 vel(mVelX, mVelY);
        TandoVector2 hitPos, normal, hitVel, spinVel;
        PhysObj* hit = nullptr;
        for (PhysObj* shape : shapes) {
            switch (shape->mType) {
            case 4:
                if (static_cast<Line*>(shape)->CheckCollision(pos, vel, mRadius, t, hitPos, normal, hitVel, true,
                                                              mKissAllowed)) {
                    hit = shape;
                    // A line's test reports no spin, so whatever a Poly earlier in the list wrote
                    // has to be cleared, or it would feed the response.
                    spinVel = TandoVector2(0.0f, 0.0f);
                }
                break;
            case 5:
                if (static_cast<Poly*>(shape)->CheckCollision(pos, vel, mRadius, t, hitPos, normal, hitVel, spinVel,
                                                              mKissAllowed))
                    hit = shape;
                break;
            case 3:
                if (static_cast<Ball*>(shape)->CheckCollision(pos, vel, mRadius, t, hitPos))
                    hit = shape;
                break;
            default: break;
            }
        }
        if (!hit) {
            mX = mX + mVelX * remaining;
            mY = mY + mVelY * remaining;
            break;
        }
        if (mFireball && hit->mZidInfo) {
            // Burn through the zid. The bound stays at the pass-through time,
            // so only earlier impacts are found before moving on.
            NotifyHook(this, hit, listener);
            shapes.erase(std::find(shapes.begin(), shapes.end(), hit));
            continue;
        }
        mCollided = true;
        mHasCollided = true;
        result = true;
        if (firstHit && i == 0)
            *firstHit = hitPos;
        if (hit->mType == 3) {
            SetPos(hitPos.x, hitPos.y);
            DoBallZidCollision(static_cast<Ball*>(hit), listener);
        } else
            DoLineCollision(vel, hit, normal, hitPos, hitVel, spinVel, listener);
        mDrawX = mX;
        mDrawY = mY;
        remaining = remaining - t;
        t = remaining;
    }
    return result;
}

void Ball::DoLineCollision(TandoVector2& vel, PhysObj* shape, TandoVector2& normal, TandoVector2& hitPos,
                           TandoVector2& hitVel, TandoVector2& spinVel, CollisionListener* listener)
{
    const TandoVector2 n = normal;
    mLastNormal = n;
    SetPos(hitPos.x, hitPos.y);
    // Speed is judged relative to the surface, so s is positive when the two close in on each
    // other. When they part, the ball keeps its velocity and the listener is not told, though the
    // ball already sits at the contact.
    TandoVector2 rel = vel - hitVel - spinVel;
    float s = -rel.Dot(n);
    if (s < 0.0f)
        return;
    float e = shape->mBouncy != 0.0f ? shape->mBouncy : LINE_BOUNCE;
    float r = shape->mRolly != 0.0f ? shape->mRolly : LINE_ROLL;
    // Walls take a harder knock before a ball will roll down them.
    if (std::fabs(n.x) > 0.99f)
        s = s * 5.0f;
    // With the default limit of 1.4, the factor above makes a speed over 0.28 bounce off a wall,
    // while a floor needs more than 1.4. Equality rolls.
    if (s > r) {
        // The reflected vector is scaled whole, so the slide slows too: (3, 4) against normal (0,
        // -1) becomes (3, -4), then (2.46, -3.28) at 0.82. A ball moving away that the surface
        // catches up with is not reflected.
        float vn = vel.Dot(n);
        if (vn < 0.0f)
            vel = (vel - n * (2.0f * vn)) * e;
        // A resting ball struck by a surface moving at 2 along the normal leaves at 2 * 1.82 =
        // 3.64.
        TandoVector2 w = (hitVel + spinVel) * (e + 1.0f);
        // A surface moving into the ball carries it along.
        if (w.Dot(n) > 0.0f)
            Translate(w.x, w.y);
        vel = vel + w;
        mVelX = vel.x;
        mVelY = vel.y;
        float m = shape->mMaxBounceVel;
        if (m > 0.0f && TandoVector2(mVelX, mVelY).Magnitude() > m) {
            TandoVector2 capped = TandoVector2(mVelX, mVelY).Normalize() * m;
            mVelX = capped.x;
            mVelY = capped.y;
        }
    } else {
        mUpdatesSinceRoll = 0;
        // Rolling drops the speed into the surface and keeps the slide undiminished. The surface's
        // own motion is added whole, but its spin counts only where it pushes outwards, so it
        // cannot draw the ball in.
        TandoVector2 tangent = vel - n * n.Dot(vel);
        float spinIn = spinVel.Dot(n);
        TandoVector2 push = spinIn > 0.0f ? n * spinIn : TandoVector2(0.0f, 0.0f);
        spinVel = push;
        TandoVector2 v = tangent + hitVel + push;
        mVelX = v.x;
        mVelY = v.y;
    }
    if (shape->mBallStopReset)
        mBallStopCount = 0;
    NotifyHook(this, shape, listener);
}

void Ball::DoBallZidCollision(Ball* zid, CollisionListener* listener)
{
    float d2 = distsqr(mX, mY, zid->mX, zid->mY);
    TandoVector2 n = TandoVector2(zid->mX - mX, zid->mY - mY).Normalize();
    mLastNormal = -n;
    const float m1 = 1.0f;
    // Against 1e12 the ball's mass vanishes, so j2 comes out as -s and the zid's own velocity is
    // left unwritten.
    const float m2 = 1e12f;
    float e = zid->mBouncy != 0.0f ? zid->mBouncy : ZID_BOUNCE;
    float r = zid->mRolly != 0.0f ? zid->mRolly : ZID_ROLL;
    TandoVector2 ballVel(mVelX, mVelY);
    TandoVector2 zidVel(zid->mVelX, zid->mVelY);
    float s = n.Dot(ballVel - zidVel) * e;
    // A bounce doubles the impulse and a roll does not. Head on at 4 against a resting zid with
    // 0.9, s is 3.6, then 7.2, and the ball leaves at -3.2. At speed 1, s is 0.9, within the limit
    // of 1, and the ball creeps on at 0.1.
    if (std::fabs(s) > r)
        s = 2.0f * s;
    else
        mUpdatesSinceRoll = 0;
    if (!(mFireball && zid->mZidInfo)) {
        float j1 = (m1 * s) / (m1 + m2);
        float j2 = ((-j1) * m2) / m1;
        TandoVector2 v = ballVel + n * j2;
        mVelX = v.x;
        mVelY = v.y;
        // CheckCollision stops the ball 0.01 inside touching distance. Moving it out to exact
        // contact keeps the next sweep from starting in overlap and hitting again at time 0.
        float overlap = (mRadius + zid->mRadius) - std::sqrt(d2);
        TandoVector2 back = -n * overlap;
        Translate(back.x, back.y);
        if (zid->mBallStopReset)
            mBallStopCount = 0;
    }
    NotifyHook(this, zid, listener);
}

void Ball::DoBallBallCollision(Ball* other, CollisionListener* listener)
{
    TandoVector2 n = TandoVector2(other->mX - mX, other->mY - mY).Normalize();
    TandoVector2 velA(mVelX, mVelY);
    TandoVector2 velB(other->mVelX, other->mVelY);
    // Equal masses: a ball at 4 striking a resting one head on keeps 0.2 and passes on 3.8. Both
    // results are worked out before either is stored, because each needs the old pair.
    float s = n.Dot(velA - velB) * BALL_BALL_BOUNCE * 2.0f;
    float j1 = (1.0f * s) / (1.0f + 1.0f);
    float j2 = ((-j1) * 1.0f) / 1.0f;
    TandoVector2 newB = velB + n * j1;
    TandoVector2 newA = velA + n * j2;
    other->mVelX = newB.x;
    other->mVelY = newB.y;
    mVelX = newA.x;
    mVelY = newA.y;
    float overlap = mRadius + other->mRadius - std::sqrt(distsqr(mX, mY, other->mX, other->mY));
    if (overlap > 0.0f) {
        TandoVector2 half = n * overlap / 2.0f;
        other->Translate(half.x, half.y);
        Translate(-half.x, -half.y);
    }
    NotifyHook(this, other, listener);
}

bool Ball::CheckBallCollision(Ball* other, CollisionListener* listener)
{
    float reach = mRadius + other->mRadius - 0.01f;
    if (distsqr(mX, mY, other->mX, other->mY) <= reach * reach) {
        DoBallCollision(other, listener);
        return true;
    }
    return false;
}

void Ball::DoBallCollision(Ball* other, CollisionListener* listener)
{
    // With one ball stationary the response runs on the moving one, so the listener gets that ball
    // first whichever was asked. Two stationary balls get no response.
    if (mStationary && !other->mStationary)
        other->DoBallZidCollision(this, listener);
    else if (!mStationary && other->mStationary)
        DoBallZidCollision(other, listener);
    else if (!mStationary && !other->mStationary)
        DoBallBallCollision(other, listener);
}

// Sweeps a ball along vel against this one, whose own velocity is ignored. t is a bound going in
// and the hit time coming out; overlap at the start gives 0. From (0, 0) with vel (20, 0) towards
// (20, 0) and rsum 10: a = 400, b = -800, cc = 300, root = 400, so s = 0.5 and hitPos is (10, 0).
bool Ball::CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& t,
                          TandoVector2& hitPos)
{
    float rsum = radius + mRadius - 0.01f;
    TandoVector2 c(mX, mY);
    if ((pos - c).MagnitudeSquared() < rsum * rsum) {
        t = 0.0f;
        hitPos = pos;
        return true;
    }
    float a = vel.Dot(vel);
    float b = 2.0f * (pos - c).Dot(vel);
    float cc = pos.Dot(pos) + c.Dot(c) - 2.0f * pos.Dot(c) - rsum * rsum;
    float disc = b * b - 4.0f * a * cc;
    if (disc < 0.0f)
        return false;
    // At rest (a = 0) this is no number and the tests below fail.
    float root = std::sqrt(disc);
    float s = (-b - root) / (2.0f * a);
    if (s < 0.0f)
        s = (root - b) / (2.0f * a);
    if (s >= 0.0f && t > s) {
        t = s;
        hitPos = pos + vel * s;
        return true;
    }
    return false;
}

bool Ball::CheckCollision(PhysObj* shape, float tMax, float margin)
{
    float t = tMax;
    TandoVector2 pos(mX, mY);
    TandoVector2 vel(mVelX, mVelY);
    TandoVector2 hitPos, normal, hitVel, spinVel;
    if (shape->mType == 5)
        return static_cast<Poly*>(shape)->CheckCollision(pos, vel, mRadius + margin, t, hitPos, normal, hitVel, spinVel,
                                                         mKissAllowed);
    if (shape->mType == 3)
        return static_cast<Ball*>(shape)->CheckCollision(pos, vel, mRadius + margin, t, hitPos);
    return false;
}

} // namespace Tando
