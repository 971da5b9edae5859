// The floats a level object reads from its record: a value no game writes
// (not finite, or far off the board) is refused with the file, naming the
// value, in a level file, a saved game and the search's copy record alike,
// and by the direct copy that mirrors reading; values at the bounds are
// kept.

#include "Galvor/Objects/ObjectBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/Poly.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {
namespace bounds_test {

using ObjList = std::list<SmartPtr<PhysObj>>;

// Written in place of the float under test, then replaced in the bytes by
// the value under test: a record may carry what no writer writes. No other
// float of the records below has its bits.
const float MARK = 4321.125f;

// Short names for the limits that Cases() passes as a float's upper bound. The lower bound is the
// same number with its sign turned, so each of these must be positive.
const float PLACE = ObjectBounds::PLACE_MAX;
const float SPEED = ObjectBounds::SPEED_MAX;
const float EXTENT = ObjectBounds::EXTENT_MAX;
const float ANGLE = ObjectBounds::ANGLE_MAX;
const float FACTOR = ObjectBounds::FACTOR_MAX;

const float INF = std::numeric_limits<float>::infinity();
// Both signs of a huge finite value, both infinities, a NaN and 1e8. A NaN compares false with
// everything, so a check that only asks whether a value is below the low or above the high bound
// would let it pass. 1e8 is the smallest size here, so every bound in Cases(), doubled ones
// included, has to stay under it.
const float DAMAGED[] = {1e30f, -1e30f, INF, -INF, std::numeric_limits<float>::quiet_NaN(), 1e8f};

// The records a value is in: a level file (sync type 1), a saved game (0),
// the search's copy record (3).
const std::vector<int> LEVEL_AND_SAVE = {1, 0, 3};
// Used for the shape's scale alone, whose refusal is tested in no other sync type.
const std::vector<int> LEVEL_ONLY = {1};
// For floats that a level file and a saved game are not expected to hold. Writing those records
// would leave no mark for WithFloat to find, and its count would fail.
const std::vector<int> COPY_RECORD_ONLY = {3};

// One float of one kind of object, with all that the tests need to put a value there and know the
// answer. The reading tests call make with MARK and patch the written bytes; the direct copy test
// calls make with the value itself.
struct FloatCase {
    // The words the refusal must name the float by. They are compared in full through Refusal(),
    // so a change of wording in the reader has to be made here too.
    std::string what;
    // Both bounds belong to the range: a value equal to either one must be accepted.
    float low;
    float high;
    // A new object, as the game makes it, whose one float stands at the value.
    std::function<SmartPtr<PhysObj>(float)> make;
    std::vector<int> syncTypes;
    // Whether the direct copy carries the value as reading takes it.
    bool directCopy;
    // How many times the record stores it.
    int stored = 1;
};

// Wraps a new object at once and turns a pointer to a derived class into the base pointer that
// every maker returns.
template <class T>
SmartPtr<PhysObj> Held(T* obj)
{
    return SmartPtr<PhysObj>(obj);
}

// The setter is a plain function pointer, so a lambda given for it may capture nothing; that is
// why the value travels beside it as its own argument. The other makers that take a setter work
// the same way, and call it last so that it overrides the ordinary values set before.
SmartPtr<PhysObj> Plain(void (*set)(PhysObj&, float), float v)
{
    PhysObj* obj = new PhysObj();
    set(*obj, v);
    return Held(obj);
}

// A ball in flight, or a round zid, with one float set.
SmartPtr<PhysObj> FlyingBall(void (*set)(Ball&, float), float v)
{
    Ball* ball = new Ball(false);
    ball->SetPos(100.0f, 120.0f);
    ball->SetVelocity(1.0f, 0.5f);
    // One step of the velocity behind the position: 100 - 1 = 99 across, and 120 - 0.5 = 119.5
    // down.
    ball->mPrevX = ball->mDrawX = 99.0f;
    ball->mPrevY = ball->mDrawY = 119.5f;
    set(*ball, v);
    return Held(ball);
}

// Cases() tests only the place and the radius through this maker; speeds, previous, drawn and kept
// places are tested on the ball in flight.
SmartPtr<PhysObj> ZidBall(void (*set)(Ball&, float), float v)
{
    Ball* zid = new Ball(true);
    zid->SetPos(200.0f, 300.0f);
    set(*zid, v);
    return Held(zid);
}

SmartPtr<PhysObj> MovingLine(void (*set)(Line&, float), float v)
{
    Line* line = new Line(100.0f, 200.0f, 160.0f, 240.0f);
    line->SetVelocity(0.25f, -0.5f);
    set(*line, v);
    return Held(line);
}

// A line whose near end stands at the value and whose far end lies 60 units
// from it towards the board, so that a near end at a bound leaves the far
// end inside.
SmartPtr<PhysObj> LineFrom(float x, float y)
{
    Line* line = new Line(100.0f, 200.0f, 160.0f, 240.0f);
    line->mX1 = x;
    line->mY1 = y;
    // The length points back towards 0. With x at PLACE it is -60 and the far end stands at PLACE
    // - 60; with x at -PLACE it is 60 and the far end stands at -PLACE + 60. A NaN fails the
    // comparison and takes 60, but the far end then becomes NaN as well, and the refusal is still
    // expected to name the near end.
    line->mDeltaX = x > 0.0f ? -60.0f : 60.0f;
    line->mDeltaY = y > 0.0f ? -60.0f : 60.0f;
    line->mX2 = x + line->mDeltaX;
    line->mY2 = y + line->mDeltaY;
    return Held(line);
}

SmartPtr<PhysObj> Rect(void (*set)(Poly&, float), float v)
{
    Poly* poly = new Poly();
    poly->InitFromRect(300.0f, 200.0f, 40.0f, 20.0f);
    set(*poly, v);
    return Held(poly);
}

// A rectangle turning on a mover: its record carries the turn, not the
// centre.
SmartPtr<PhysObj> TurningRect(void (*set)(Poly&, float), float v)
{
    Poly* poly = new Poly();
    poly->InitFromRect(300.0f, 200.0f, 40.0f, 20.0f);
    poly->mMover = new Mover();
    // The middle of a rectangle 40 by 20 whose corner is at (300, 200): 300 + 20 = 320 and 200 +
    // 10 = 210.
    poly->mMover->SetPos(320.0f, 210.0f);
    set(*poly, v);
    return Held(poly);
}

SmartPtr<PhysObj> CurvedBrick(void (*set)(Brick&, float), float v)
{
    Brick* brick = new Brick();
    brick->mCenterX = 300.0f;
    brick->mCenterY = 250.0f;
    brick->mInnerRadius = 60.0f;
    brick->mSweep = 16.0f;
    brick->mAngle = 10.0f;
    brick->mLeftAngle = 2.0f;
    brick->mRightAngle = 3.0f;
    brick->mWidth = 16.0f;
    brick->mOffsetX = 1.0f;
    brick->mOffsetY = 2.0f;
    // Runs before the setter, so the shape is worked out from ordinary numbers and the value under
    // test lands in one field afterwards. The other order would feed infinities and NaNs into the
    // geometry and could spoil more than the one float.
    brick->InitFromParams();
    set(*brick, v);
    return Held(brick);
}

SmartPtr<PhysObj> MovingHole(void (*set)(Hole&, float), float v)
{
    Hole* hole = new Hole();
    hole->SetPos(300.0f, 545.0f);
    hole->SetVelocity(2.0f, 0.5f);
    set(*hole, v);
    return Held(hole);
}

// An object riding a mover that rides another.
SmartPtr<PhysObj> Riding(void (*set)(Mover&, float), float v)
{
    PhysObj* obj = new PhysObj();
    Mover* mover = new Mover();
    mover->mType = 3;
    mover->mRadius = 40;
    mover->SetPos(300.0f, 250.0f);
    mover->mBaseMover = new Mover();
    mover->mBaseLastX = 10.0f;
    mover->mBaseLastY = 20.0f;
    // The setter below gets the mover, not the object that rides it, so the bad float sits one
    // level down. The refusal must still come out of reading or copying the outer object.
    obj->mMover = mover;
    set(*mover, v);
    return Held(obj);
}

SmartPtr<PhysObj> Launcher(void (*set)(Gun&, float), float v)
{
    Gun* gun = new Gun();
    gun->mLastShotAngle = 4.0f;
    gun->mLastShotX = 325.0f;
    gun->mLastShotY = 40.0f;
    gun->mLastShotSpeed = 8.0f;
    set(*gun, v);
    return Held(gun);
}

// An emitter whose record carries every optional part.
SmartPtr<PhysObj> FullEmitter(void (*set)(Emitter&, float), float v)
{
    Emitter* e = new Emitter();
    e->SetPos(200.0f, 100.0f);
    e->SetVelocity(0.5f, 0.25f);
    e->mScaleRand = 0.5f;
    e->mColorRCurve = 0.5;
    e->mAlphaCurve = 0.5;
    e->mGravity = 0.02f;
    e->mPolarVel = 1.0f;
    e->mRotationRand = 45.0f;
    e->mPosXCurve = 2.0;
    set(*e, v);
    return Held(e);
}

// Builds the table that three of the tests walk. A float with a bound that is missing here goes
// untested, so a new one needs a row with its name, its limit, the records that store it and
// whether the direct copy checks it.
std::vector<FloatCase> Cases()
{
    std::vector<FloatCase> cases;
    auto add = [&](std::string what, float high, std::function<SmartPtr<PhysObj>(float)> make,
                   const std::vector<int>& syncTypes, bool directCopy) {
        // The count of stored places is left out of the braces and so takes its default of 1; a
        // row that needs another count changes it after it is added.
        cases.push_back({std::move(what), -high, high, std::move(make), syncTypes, directCopy});
    };
    using F = std::function<SmartPtr<PhysObj>(float)>;
// The field is pasted in as text, so it can be an element's member such as mPosHistory[0].x, which
// a pointer to member could not name. CASE_OF(Plain, PhysObj, mRolly) becomes a function of v that
// calls Plain with a setter doing o.mRolly = x. Neither lambda captures, which lets the inner one
// become a function pointer.
#define CASE_OF(maker, type, field) F([](float v) { return maker([](type& o, float x) { o.field = x; }, v); })

    add("object's roll", FACTOR, CASE_OF(Plain, PhysObj, mRolly), LEVEL_AND_SAVE, true);
    add("object's bounce", FACTOR, CASE_OF(Plain, PhysObj, mBouncy), LEVEL_AND_SAVE, true);
    add("object's picture offset x", PLACE, CASE_OF(Plain, PhysObj, mImageDX), LEVEL_AND_SAVE, true);
    add("object's picture offset y", PLACE, CASE_OF(Plain, PhysObj, mImageDY), LEVEL_AND_SAVE, true);
    add("object's picture angle", ANGLE, CASE_OF(Plain, PhysObj, mImageRot), LEVEL_AND_SAVE, true);
    add("object's bounce speed cap", SPEED, CASE_OF(Plain, PhysObj, mMaxBounceVel), LEVEL_AND_SAVE, true);

    add("ball's x", PLACE, CASE_OF(FlyingBall, Ball, mX), LEVEL_AND_SAVE, true);
    add("ball's y", PLACE, CASE_OF(FlyingBall, Ball, mY), LEVEL_AND_SAVE, true);
    add("ball's radius", EXTENT, CASE_OF(FlyingBall, Ball, mRadius), LEVEL_AND_SAVE, true);
    add("ball's previous x", PLACE, CASE_OF(FlyingBall, Ball, mPrevX), LEVEL_AND_SAVE, true);
    add("ball's previous y", PLACE, CASE_OF(FlyingBall, Ball, mPrevY), LEVEL_AND_SAVE, true);
    add("ball's speed x", SPEED, CASE_OF(FlyingBall, Ball, mVelX), LEVEL_AND_SAVE, true);
    add("ball's speed y", SPEED, CASE_OF(FlyingBall, Ball, mVelY), LEVEL_AND_SAVE, true);
    add("ball's drawn x", PLACE, CASE_OF(FlyingBall, Ball, mDrawX), LEVEL_AND_SAVE, true);
    add("ball's drawn y", PLACE, CASE_OF(FlyingBall, Ball, mDrawY), LEVEL_AND_SAVE, true);
    // Each of the five kept places has its own rows, though the refusal gives them all the same
    // name without an index.
    add("ball's kept x", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[0].x), LEVEL_AND_SAVE, true);
    add("ball's kept y", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[0].y), LEVEL_AND_SAVE, true);
    add("ball's kept x", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[1].x), LEVEL_AND_SAVE, true);
    add("ball's kept y", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[1].y), LEVEL_AND_SAVE, true);
    add("ball's kept x", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[2].x), LEVEL_AND_SAVE, true);
    add("ball's kept y", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[2].y), LEVEL_AND_SAVE, true);
    add("ball's kept x", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[3].x), LEVEL_AND_SAVE, true);
    add("ball's kept y", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[3].y), LEVEL_AND_SAVE, true);
    add("ball's kept x", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[4].x), LEVEL_AND_SAVE, true);
    add("ball's kept y", PLACE, CASE_OF(FlyingBall, Ball, mPosHistory[4].y), LEVEL_AND_SAVE, true);
    // The same names as for the ball in flight, since the refusal does not tell the two kinds
    // apart; a failure's trace reads alike for both.
    add("ball's x", PLACE, CASE_OF(ZidBall, Ball, mX), LEVEL_AND_SAVE, true);
    add("ball's y", PLACE, CASE_OF(ZidBall, Ball, mY), LEVEL_AND_SAVE, true);
    add("ball's radius", EXTENT, CASE_OF(ZidBall, Ball, mRadius), LEVEL_AND_SAVE, true);

    // The near end moved with the far end 60 units nearer the board, so
    // that a near end at the bound leaves the far end inside it.
    add("line's first x", PLACE, F([](float v) { return LineFrom(v, 200.0f); }), LEVEL_AND_SAVE, true);
    add("line's first y", PLACE, F([](float v) { return LineFrom(100.0f, v); }), LEVEL_AND_SAVE, true);
    add("line's speed x", SPEED, CASE_OF(MovingLine, Line, mVelX), LEVEL_AND_SAVE, true);
    add("line's speed y", SPEED, CASE_OF(MovingLine, Line, mVelY), LEVEL_AND_SAVE, true);
    // The far end: the copy record carries its length from the near end.
    add("line's second x", PLACE,
        F([](float v) { return MovingLine([](Line& l, float x) { l.Init(l.mX1, l.mY1, x, l.mY2); }, v); }),
        LEVEL_AND_SAVE, false);
    add("line's second y", PLACE,
        F([](float v) { return MovingLine([](Line& l, float y) { l.Init(l.mX1, l.mY1, l.mX2, y); }, v); }),
        LEVEL_AND_SAVE, false);
    // Half the length either side of 0: a length at the bound spans the
    // board's places from one bound to the other.
    add("line's length x", 2.0f * PLACE, F([](float v) {
            // With d at 2 * PLACE the ends are -PLACE and PLACE, both still allowed, so only the
            // length is on trial. With the mark, 4321.125, the ends are -2160.5625 and 2160.5625,
            // whose bits differ from the mark's. The length is then set to d itself, so that no
            // rounding between the ends can change it.
            return MovingLine([](Line& l, float d) { l.Init(-d / 2.0f, l.mY1, d / 2.0f, l.mY2), l.mDeltaX = d; }, v);
        }),
        COPY_RECORD_ONLY, true);
    add("line's length y", 2.0f * PLACE, F([](float v) {
            return MovingLine([](Line& l, float d) { l.Init(l.mX1, -d / 2.0f, l.mX2, d / 2.0f), l.mDeltaY = d; }, v);
        }),
        COPY_RECORD_ONLY, true);
    add("line's normal x", EXTENT, CASE_OF(MovingLine, Line, mNormal.x), COPY_RECORD_ONLY, true);
    add("line's normal y", EXTENT, CASE_OF(MovingLine, Line, mNormal.y), COPY_RECORD_ONLY, true);

    add("shape's centre x", PLACE, CASE_OF(Rect, Poly, mCenterX), LEVEL_AND_SAVE, true);
    add("shape's centre y", PLACE, CASE_OF(Rect, Poly, mCenterY), LEVEL_AND_SAVE, true);
    add("shape's scale", EXTENT, CASE_OF(Rect, Poly, mScale), LEVEL_ONLY, false);
    // The second point is spoiled and the first left good, so a check that looked at the first
    // point alone would fail here. The edge offsets below use the third entry for the same effect.
    add("shape's point x", PLACE, CASE_OF(Rect, Poly, mPoints[1].x), LEVEL_AND_SAVE, true);
    add("shape's point y", PLACE, CASE_OF(Rect, Poly, mPoints[1].y), LEVEL_AND_SAVE, true);
    add("shape's left", PLACE, CASE_OF(Rect, Poly, mLeft), COPY_RECORD_ONLY, true);
    add("shape's right", PLACE, CASE_OF(Rect, Poly, mRight), COPY_RECORD_ONLY, true);
    add("shape's top", PLACE, CASE_OF(Rect, Poly, mTop), COPY_RECORD_ONLY, true);
    add("shape's bottom", PLACE, CASE_OF(Rect, Poly, mBottom), COPY_RECORD_ONLY, true);
    add("shape's edge offset x", PLACE, CASE_OF(Rect, Poly, mLineOffsets[2].x), COPY_RECORD_ONLY, true);
    add("shape's edge offset y", PLACE, CASE_OF(Rect, Poly, mLineOffsets[2].y), COPY_RECORD_ONLY, true);
    // The turn needs the maker with a mover, as the record of a rectangle standing by itself is
    // not the one that carries it.
    add("shape's turn", ANGLE, CASE_OF(TurningRect, Poly, mRotation), LEVEL_AND_SAVE, true);
    add("shape's turning speed", ANGLE, CASE_OF(TurningRect, Poly, mAngularVel), LEVEL_AND_SAVE, true);

    add("brick's offset x", PLACE, CASE_OF(CurvedBrick, Brick, mOffsetX), LEVEL_AND_SAVE, true);
    add("brick's offset y", PLACE, CASE_OF(CurvedBrick, Brick, mOffsetY), LEVEL_AND_SAVE, true);
    add("brick's left angle", ANGLE, CASE_OF(CurvedBrick, Brick, mLeftAngle), LEVEL_AND_SAVE, true);
    add("brick's right angle", ANGLE, CASE_OF(CurvedBrick, Brick, mRightAngle), LEVEL_AND_SAVE, true);
    // Changes the row just added, the right angle, whose value the record holds in two places. It
    // must stay directly after that row; with the default of 1 the count in WithFloat would fail.
    cases.back().stored = 2;
    add("brick's sweep", ANGLE, CASE_OF(CurvedBrick, Brick, mSweep), LEVEL_AND_SAVE, true);
    add("brick's width", EXTENT, CASE_OF(CurvedBrick, Brick, mWidth), LEVEL_AND_SAVE, true);
    add("brick's inner radius", EXTENT, CASE_OF(CurvedBrick, Brick, mInnerRadius), LEVEL_AND_SAVE, true);
    add("brick's angle", ANGLE, CASE_OF(CurvedBrick, Brick, mAngle), LEVEL_AND_SAVE, true);

    add("hole's x", PLACE, CASE_OF(MovingHole, Hole, mX), LEVEL_AND_SAVE, true);
    add("hole's y", PLACE, CASE_OF(MovingHole, Hole, mY), LEVEL_AND_SAVE, true);
    add("hole's speed x", SPEED, CASE_OF(MovingHole, Hole, mVelX), LEVEL_AND_SAVE, true);
    add("hole's speed y", SPEED, CASE_OF(MovingHole, Hole, mVelY), LEVEL_AND_SAVE, true);

    add("mover's anchor x", PLACE, CASE_OF(Riding, Mover, mAnchorX), LEVEL_AND_SAVE, true);
    add("mover's anchor y", PLACE, CASE_OF(Riding, Mover, mAnchorY), LEVEL_AND_SAVE, true);
    add("mover's phase", FACTOR, CASE_OF(Riding, Mover, mPhase), LEVEL_AND_SAVE, true);
    add("mover's path turn", ANGLE, CASE_OF(Riding, Mover, mMoveRotation), LEVEL_AND_SAVE, true);
    add("mover's paused phase", FACTOR, CASE_OF(Riding, Mover, mPostDelayPhase), LEVEL_AND_SAVE, true);
    add("mover's swing", ANGLE, CASE_OF(Riding, Mover, mMaxAngle), LEVEL_AND_SAVE, true);
    add("mover's angle", ANGLE, CASE_OF(Riding, Mover, mAngle), LEVEL_AND_SAVE, true);
    add("mover's base angle", ANGLE, CASE_OF(Riding, Mover, mRotation), LEVEL_AND_SAVE, true);
    add("mover's last base x", PLACE, CASE_OF(Riding, Mover, mBaseLastX), LEVEL_AND_SAVE, true);
    add("mover's last base y", PLACE, CASE_OF(Riding, Mover, mBaseLastY), LEVEL_AND_SAVE, true);
    add("mover's x", PLACE, CASE_OF(Riding, Mover, mX), LEVEL_AND_SAVE, true);
    add("mover's y", PLACE, CASE_OF(Riding, Mover, mY), LEVEL_AND_SAVE, true);

    // The launcher and the emitter have no direct copy: the search copies
    // them through the stream.
    add("launcher's last shot x", PLACE, CASE_OF(Launcher, Gun, mLastShotX), LEVEL_AND_SAVE, false);
    add("launcher's last shot y", PLACE, CASE_OF(Launcher, Gun, mLastShotY), LEVEL_AND_SAVE, false);
    add("launcher's last shot speed", SPEED, CASE_OF(Launcher, Gun, mLastShotSpeed), LEVEL_AND_SAVE, false);

    add("emitter's x", PLACE, CASE_OF(FullEmitter, Emitter, mPosX), LEVEL_AND_SAVE, false);
    add("emitter's y", PLACE, CASE_OF(FullEmitter, Emitter, mPosY), LEVEL_AND_SAVE, false);
    add("emitter's speed x", SPEED, CASE_OF(FullEmitter, Emitter, mVelX), LEVEL_AND_SAVE, false);
    add("emitter's speed y", SPEED, CASE_OF(FullEmitter, Emitter, mVelY), LEVEL_AND_SAVE, false);
    add("emitter's rate", FACTOR, CASE_OF(FullEmitter, Emitter, mHardwareRate), LEVEL_AND_SAVE, false);
    add("emitter's software rate", FACTOR, CASE_OF(FullEmitter, Emitter, mSoftwareRate), LEVEL_AND_SAVE, false);
    add("emitter's random rate", FACTOR, CASE_OF(FullEmitter, Emitter, mRandRate), LEVEL_AND_SAVE, false);
    add("emitter's spiral count", FACTOR, CASE_OF(FullEmitter, Emitter, mSpiralCount), LEVEL_AND_SAVE, false);
    add("emitter's fade time", FACTOR, CASE_OF(FullEmitter, Emitter, mAlphaFadeAt), LEVEL_AND_SAVE, false);
    add("emitter's fade-in time", FACTOR, CASE_OF(FullEmitter, Emitter, mAlphaInto), LEVEL_AND_SAVE, false);
    add("emitter's particle life", FACTOR, CASE_OF(FullEmitter, Emitter, mDuration), LEVEL_AND_SAVE, false);
    add("emitter's random turn", ANGLE, CASE_OF(FullEmitter, Emitter, mRotationRand), LEVEL_AND_SAVE, false);
    add("emitter's random scale", FACTOR, CASE_OF(FullEmitter, Emitter, mScaleRand), LEVEL_AND_SAVE, false);
    add("emitter's random speed x", SPEED, CASE_OF(FullEmitter, Emitter, mVelXRand), LEVEL_AND_SAVE, false);
    add("emitter's random speed y", SPEED, CASE_OF(FullEmitter, Emitter, mVelYRand), LEVEL_AND_SAVE, false);
    add("emitter's pull x", SPEED, CASE_OF(FullEmitter, Emitter, mAccX), LEVEL_AND_SAVE, false);
    add("emitter's gravity", SPEED, CASE_OF(FullEmitter, Emitter, mGravity), LEVEL_AND_SAVE, false);
    add("emitter's outward speed", SPEED, CASE_OF(FullEmitter, Emitter, mPolarVel), LEVEL_AND_SAVE, false);
    add("emitter's random outward speed", SPEED, CASE_OF(FullEmitter, Emitter, mPolarVelRand), LEVEL_AND_SAVE, false);
    add("emitter's outward pull", SPEED, CASE_OF(FullEmitter, Emitter, mPolarAcc), LEVEL_AND_SAVE, false);
    add("emitter's turn of speed", ANGLE, CASE_OF(FullEmitter, Emitter, mVelRot), LEVEL_AND_SAVE, false);
    add("emitter's random turn of speed", ANGLE, CASE_OF(FullEmitter, Emitter, mVelRotRand), LEVEL_AND_SAVE, false);
    // A curve that stands still is stored as its one value.
#define CURVE_CASE(curve) F([](float v) { return FullEmitter([](Emitter& e, float x) { e.curve = x; }, v); })
    add("emitter's x curve", FACTOR, CURVE_CASE(mPosXCurve), LEVEL_AND_SAVE, false);
    add("emitter's y curve", FACTOR, CURVE_CASE(mPosYCurve), LEVEL_AND_SAVE, false);
    add("emitter's rate curve", FACTOR, CURVE_CASE(mRateCurve), LEVEL_AND_SAVE, false);
    add("emitter's spread curve", FACTOR, CURVE_CASE(mDistribCurve), LEVEL_AND_SAVE, false);
    add("emitter's turn curve", FACTOR, CURVE_CASE(mRotationCurve), LEVEL_AND_SAVE, false);
    add("emitter's turning speed curve", FACTOR, CURVE_CASE(mRotationVelCurve), LEVEL_AND_SAVE, false);
    add("emitter's scale curve", FACTOR, CURVE_CASE(mScaleCurve), LEVEL_AND_SAVE, false);
    add("emitter's scaling speed curve", FACTOR, CURVE_CASE(mScaleVelCurve), LEVEL_AND_SAVE, false);
    add("emitter's red curve", FACTOR, CURVE_CASE(mColorRCurve), LEVEL_AND_SAVE, false);
    add("emitter's green curve", FACTOR, CURVE_CASE(mColorGCurve), LEVEL_AND_SAVE, false);
    add("emitter's blue curve", FACTOR, CURVE_CASE(mColorBCurve), LEVEL_AND_SAVE, false);
    add("emitter's alpha curve", FACTOR, CURVE_CASE(mAlphaCurve), LEVEL_AND_SAVE, false);
    add("emitter's speed x curve", FACTOR, CURVE_CASE(mVelXCurve), LEVEL_AND_SAVE, false);
    add("emitter's speed y curve", FACTOR, CURVE_CASE(mVelYCurve), LEVEL_AND_SAVE, false);
#undef CURVE_CASE
#undef CASE_OF
    return cases;
}

// The bytes come in the machine's own order, so finding the mark relies on the record storing
// floats in that order too.
std::vector<uint8_t> Bits(float v)
{
    std::vector<uint8_t> bytes(sizeof v);
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

// The record with the one float the mark stands for set to the value, in
// each place the record stores it.
std::vector<uint8_t> WithFloat(std::vector<uint8_t> bytes, float value, int stored)
{
    // 4321.125 is exact in binary, with the bits 0x45870900; on a little-endian machine the bytes
    // looked for are 00 09 87 45.
    const std::vector<uint8_t> mark = Bits(MARK);
    const std::vector<uint8_t> v = Bits(value);
    int found = 0;
    // The search goes on from the bytes just overwritten, not past them. The value must therefore
    // differ from the mark, or the same place would be found again without end.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), mark.begin(), mark.end())) != bytes.end();) {
        std::copy(v.begin(), v.end(), at);
        ++found;
    }
    // A count of 0 means the record does not hold the float as such, and a count too high means
    // another float shares the mark's bits. Either way the test would be trying something other
    // than the named float, so it fails here instead of passing by luck.
    EXPECT_EQ(found, stored);
    return bytes;
}

// Widens the name one char at a time, which is right only while the names are plain ASCII.
std::wstring Refusal(const std::string& what)
{
    return L"Object record out of range: " + std::wstring(what.begin(), what.end());
}

// What reading the record refused with; "" when it read whole.
std::wstring ReadRefusal(const FloatCase& c, const std::vector<uint8_t>& bytes, int syncType)
{
    // Reads into a fresh object of the class that was written. The one built by make serves only
    // to give its class and is dropped at once.
    SmartPtr<PhysObj> read(PhysObj::ClassFactory(c.make(MARK)->GetClass()));
    try {
        // Reading must also use up the record to its last byte, so a reader that stops early fails
        // even where no refusal is expected. When it refuses, the exception skips this comparison.
        EXPECT_EQ(ObjectTest::ReadRecord(*read, bytes, 86, syncType), bytes.size());
    } catch (const DataReaderException& e) {
        // An empty reason gets a text of its own; passed on as it is, it would look like a record
        // that read whole.
        return e.GetMessage().empty() ? L"(no reason)" : e.GetMessage();
    }
    return std::wstring();
}

// The direct copy's counterpart of ReadRefusal. No record or mark is involved: the object already
// holds the value, and the copy, if one is made, is thrown away.
std::wstring CopyRefusal(const SmartPtr<PhysObj>& obj)
{
    const ObjList from{obj};
    ObjList to;
    try {
        ObjectCopier().Copy(from, to);
    } catch (const DataReaderException& e) {
        return e.GetMessage().empty() ? L"(no reason)" : e.GetMessage();
    }
    return std::wstring();
}

// Gives each test its own game services, with a maker for emitters, while its records are written,
// read and copied.
class ObjectBoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Filled in before the services are installed, so they are not in use without a maker.
        mServices.mEmitterMaker = &Emitter::Make;
        mSaved = GameServices::Install(&mServices);
    }
    // Puts back what Install returned in SetUp. The installed services are a member of the
    // fixture, so leaving them would keep a pointer to an object that ends with the test.
    void TearDown() override { GameServices::Install(mSaved); }

    GameServices mServices;
    const GameServices* mSaved = nullptr;
};

TEST_F(ObjectBoundsTest, AFloatNoGameWritesIsRefusedNamingIt)
{
    for (const FloatCase& c : Cases()) {
        for (int syncType : c.syncTypes) {
            // Written once for each sync type and used for all the damaged values: WithFloat takes
            // its bytes by value, so each round starts again from the marked record.
            const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*c.make(MARK), syncType);
            for (float v : DAMAGED) {
                SCOPED_TRACE(c.what + " at " + std::to_string(v) + " in sync type " + std::to_string(syncType));
                // The whole message is compared, so a refusal for another float, or a wrong name
                // for the right one, fails too.
                EXPECT_EQ(ReadRefusal(c, WithFloat(bytes, v, c.stored), syncType), Refusal(c.what));
            }
        }
    }
}

// Guards against limits drawn too tight: the record must read to its end without a refusal at
// either bound. The value that was read is not itself compared.
TEST_F(ObjectBoundsTest, AFloatAtItsBoundsIsKept)
{
    for (const FloatCase& c : Cases()) {
        for (int syncType : c.syncTypes) {
            const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*c.make(MARK), syncType);
            for (float v : {c.low, c.high}) {
                SCOPED_TRACE(c.what + " at " + std::to_string(v) + " in sync type " + std::to_string(syncType));
                EXPECT_EQ(ReadRefusal(c, WithFloat(bytes, v, c.stored), syncType), std::wstring());
            }
        }
    }
}

TEST_F(ObjectBoundsTest, TheDirectCopyRefusesWhatReadingRefuses)
{
    for (const FloatCase& c : Cases()) {
        // These objects or floats are left to the reading tests above, which go through the
        // record.
        if (!c.directCopy)
            continue;
        for (float v : DAMAGED) {
            SCOPED_TRACE(c.what + " at " + std::to_string(v));
            // The value goes straight into the object, so the copier must find it in a live field,
            // yet the message expected is the one reading gives.
            EXPECT_EQ(CopyRefusal(c.make(v)), Refusal(c.what));
        }
        // The same bounds as in reading must pass, or the copier would refuse an object that the
        // record lets through.
        for (float v : {c.low, c.high}) {
            SCOPED_TRACE(c.what + " at " + std::to_string(v));
            EXPECT_EQ(CopyRefusal(c.make(v)), std::wstring());
        }
    }
}

TEST_F(ObjectBoundsTest, ACurveTextPastTheBoundsIsRefused)
{
    // A curve's text gives its ends, step and span in plain digits; forty
    // nines pass a float's range.
    const std::string far(40, '9');
    // The first two texts put an end at 1e8 and -1e8, the third has a step near 1e40, where a
    // float ends at about 3.4e38, and the last a span of 1e8. The explicit std::string on the
    // plain literals gives the list one element type, as the joined text is a std::string already.
    for (const std::string& text : {std::string("a0,100000000,0,#~"), std::string("a-100000000,1,0,#~"),
                                    "b#0,1," + far + ",1,#~#", std::string("b#0,1,0.01,100000000,#~#")}) {
        SCOPED_TRACE(text);
        SmartPtr<Emitter> e(new Emitter());
        e->mRateCurve.SetCurve(text);
        // Setting the text and writing it stand outside the EXPECT_THROW, so the refusal has to
        // come from reading; an exception from either would fail the test.
        const std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*e);
        SmartPtr<Emitter> read(new Emitter());
        // Only the kind of exception is checked here, not which part of the curve it names.
        EXPECT_THROW(ObjectTest::ReadRecord(*read, bytes), DataReaderException);
    }
    // Within the bounds it is kept.
    SmartPtr<Emitter> e(new Emitter());
    e->mRateCurve.SetCurve("b#0,10000,0.01,1,#~#");
    SmartPtr<Emitter> read(new Emitter());
    EXPECT_NO_THROW(ObjectTest::ReadRecord(*read, ObjectTest::WriteRecord(*e)));
    // Shows that the upper end came through the record with its value, not just that nothing was
    // thrown. 10000 is exact in both float and double, so an exact comparison is fair.
    EXPECT_EQ(read->mRateCurve.mOutMax, 10000.0);
}

} // namespace bounds_test
} // namespace
