/*
 * Keeps the state of a circle that is either a falling game ball or a round zid pegged in place,
 * and carries that state through records and copies. Update prepares a moving ball's step by
 * ageing counters, adding gravity, capping speed and stretching the box over the coming move; the
 * move itself follows separately, as in DoNonCollideUpdate. Centre and radius are the primary
 * values and the box is derived from them. SyncState and CopyRecordOf must agree on what a record
 * carries, and both judge the result before StartAsRecorded rebuilds the box and starts sounds.
 */
#include "Galvor/Objects/Ball.h"

#include <cmath>

#include "DataLib/DataSync.h"
#include "Galvor/Objects/FieldHost.h"
#include "Galvor/Objects/LightningSparkEffect.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/ObjectCounters.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// A roll count stops here: the record carries counts below it only, and
// every count from it on means the same to the rules, none lately.
const int32_t NEVER_ROLLED = 1000000;
// The rest value of the last rolling-hit tick. SyncState leaves the tick out of a record while it
// stands here.
const int32_t NO_ROLL_HIT_TICK = -1000;
// The smallest height since the bucket's first touch before any is taken.
const int32_t NO_MIN_Y = 10000;
// Distance per update, because the velocity is added to the centre once a step.
const float MAX_SPEED = 15.0f;

// Stuck detection samples the ball's centre every this many updates.
constexpr int BALL_STOP_SAMPLE = 10;

} // namespace

Ball::Ball(bool isZid)
    : mBallStopCount(0),
      mBallKey(0),
      mX(0.0f),
      mY(0.0f),
      mPrevX(0.0f),
      mPrevY(0.0f),
      mVelX(0.0f),
      mVelY(0.0f),
      mHatX(0.0f),
      mHatY(0.0f),
      mDrawX(0.0f),
      mDrawY(0.0f),
      mRadius(mDefRadius),
      mStationary(isZid),
      mMoved(false),
      mCollided(false),
      mLogPosApplied(false),
      mHitFlipper(false),
      mHitFreeBallCover(false),
      mHasWrapped(false),
      mUpdatesSinceRoll(NEVER_ROLLED),
      mSpareRollCount(NEVER_ROLLED),
      mHoleOutDelay(0),
      mRollHitTimer(0),
      mRollHitCount(0),
      mLastRollHitTick(NO_ROLL_HIT_TICK),
      mWrapPending(false),
      mFireball(false),
      mElectrified(false),
      mSparkEffect(nullptr),
      mHitBumperHole(false),
      mLive(true),
      mStopStepBack(false),
      mHasCollided(false),
      mSparkDistance(0.0f),
      mFreeBallTouchTick(0),
      mFreeBallTouches(0),
      mWallTouchTick(0),
      mWallTouches(0),
      mMinYSinceFreeBall(NO_MIN_Y),
      mFireballSound(nullptr),
      mLightningSound(nullptr),
      mIsHatFollower(false),
      mWearsHat(false),
      mLightningSoundDelay(0)
{
    mType = isZid ? 3 : 2;
    // StepIdlePeg casts an object to Ball on the strength of this flag alone, so an object that is
    // not a Ball must never set it.
    mBallUpdate = true;
    // The key starts as the object's own sort id; records after version 23 carry it, so a ball
    // read back keeps the key it was saved with.
    mBallKey = mSortId;
    SetPos(0.0f, 0.0f);
    SetVelocity(0.0f, 0.0f);
}

// The ball owns its spark effect through a raw pointer, so a memberwise copy of a Ball would
// delete it twice.
Ball::~Ball()
{
    StopFireballSound();
    StopLightningSound();
    ReleaseLoopSounds();
    delete mSparkEffect;
}

int Ball::GetClass()
{
    // Type and class are numbered differently: type 2 answers 4, and a round zid, type 3, answers
    // 5.
    return mType == 2 ? 4 : 5;
}

TandoVector2 Ball::GetCenter()
{
    return TandoVector2(mX, mY);
}

float Ball::GetXPos()
{
    return mX;
}

float Ball::GetYPos()
{
    return mY;
}

// Rebuilds the tight box: a centre of (100, 50) with radius 6 gives 94 to 106 across and 44 to 56
// down. It also undoes the stretching done by Update.
void Ball::SyncBounds()
{
    mLeft = mX - mRadius;
    mRight = mX + mRadius;
    mTop = mY - mRadius;
    mBottom = mY + mRadius;
}

// Leaves the previous, drawn and hat positions behind, so a slow-motion frame after this call
// blends across the jump. SetAbsPos is the call for a jump that must not show as movement.
void Ball::SetPos(float x, float y)
{
    mX = x;
    mY = y;
    SyncBounds();
}

// Brings the previous, drawn and hat positions along, so neither UpdateSlowMo nor the trailing hat
// sweeps across the gap.
void Ball::SetAbsPos(float x, float y)
{
    SetPos(x, y);
    mPrevX = mDrawX = mHatX = mX;
    mPrevY = mDrawY = mHatY = mY;
}

// Shifts the box by the same step and does not rebuild it, so a box stretched by Update keeps its
// stretched size.
void Ball::Translate(float dx, float dy)
{
    mX += dx;
    mY += dy;
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
}

void Ball::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

void Ball::SetRadius(float r)
{
    mRadius = r;
    SyncBounds();
}

// Sets the radius without touching the box; a moving ball's box takes the new radius when Update
// next rebuilds it.
void Ball::SetFireballRadius()
{
    mRadius = 10.0f;
}

void Ball::DoNonCollideUpdate()
{
    Translate(mVelX, mVelY);
}

// A ball placed with SetPos still has its old previous position; lining it up here keeps the first
// slow-motion frame from blending in from there.
void Ball::AddedToGame()
{
    PhysObj::AddedToGame();
    mPrevX = mDrawX = mX;
    mPrevY = mDrawY = mY;
}

// Draws between the last two centres without changing the simulated position: from x 100 to 108, a
// fraction of 0.25 draws at 102. A stationary ball keeps its drawn position.
void Ball::UpdateSlowMo(float fraction)
{
    PhysObj::UpdateSlowMo(fraction);
    if (mStationary)
        return;
    mDrawX = mPrevX * (1.0f - fraction) + mX * fraction;
    mDrawY = mPrevY * (1.0f - fraction) + mY * fraction;
}

// Returns early, with mMoved true, for a still ball or one waiting in a hole; a ball that is to
// fly leaves with mMoved and mCollided false.
void Ball::Update()
{
    // A peg with nothing running: only the marks of a finished update.
    if (IsIdlePeg()) {
        MarkIdleStep();
        return;
    }
    // Runs ahead of the branches below, so followers, pegs with effects and balls waiting in a
    // hole have their effects stepped too.
    UpdateEffects();
    if (mIsHatFollower) {
        // A follower has no mover; the step count is its age.
        mMoveUpdateCnt = ObjectCounters::StepUp(mMoveUpdateCnt, ObjectCounters::PLAY_MAX);
        return;
    }
    // No gravity, speed cap or stuck detection applies here. The previous centre is set to the
    // current one, so the peg shows no motion.
    if (mStationary) {
        mPrevX = mX;
        mPrevY = mY;
        PhysObj::Update();
        mMoved = true;
        return;
    }
    PhysObj::Update();
    mUpdatesSinceRoll = ObjectCounters::StepUp(mUpdatesSinceRoll, NEVER_ROLLED);
    // Rolling hits add up only while this timer runs; the update that brings it to 0 forgets the
    // count.
    if (mRollHitTimer != 0) {
        mRollHitTimer -= 1;
        if (mRollHitTimer == 0)
            mRollHitCount = 0;
    }

    // Stuck detection: sample the centre every 10 counts and compare.
    mBallStopCount = ObjectCounters::StepUp(mBallStopCount, ObjectCounters::PLAY_MAX);
    // Counts 10 to 50 fill slots 0 to 4, each sample being compared with the slots before it. At
    // 20 the centre goes into slot 1 and is compared with slot 0. From 60 on nothing more is
    // stored and all five slots are compared, so a high count means the ball has stayed near its
    // early samples.
    if (mBallStopCount % BALL_STOP_SAMPLE == 0) {
        int k = ClampRange(mBallStopCount / BALL_STOP_SAMPLE, 1, 6) - 1;
        if (k <= 4)
            mPosHistory[k] = TandoVector2(mX, mY);
        // The last sample's step back is remembered so that two samples in a row cannot both step
        // back; otherwise a slow drift could hold the count in place for good.
        bool steppedBack = mStopStepBack;
        mStopStepBack = false;
        for (int i = 0; i < k; ++i) {
            float d2 = distsqr(mX, mY, mPosHistory[i].x, mPosHistory[i].y);
            // The distances are squared: 2 units or more from an earlier sample means the ball is
            // travelling, and the count starts over.
            if (d2 >= 4.0f) {
                mBallStopCount = 0;
                break;
            }
            // A drift of 0.2 units or more, but under 2, only delays the verdict. At count 30 it
            // drops to 25, so the same slot is sampled again five updates later. The loop goes on,
            // since a later slot may still show real travel and reset the count.
            if (d2 >= 0.04f && !steppedBack) {
                steppedBack = true;
                mStopStepBack = true;
                mBallStopCount -= 5;
            }
        }
    }

    // Must come before the hole exit below, where SetAbsPos overwrites these with the exit's
    // position.
    mPrevX = mX;
    mPrevY = mY;

    // With a delay of 3, two updates return here and the third puts the ball at the exit and lets
    // it fall in that same update. The stop count is held at 0 so that the wait is not taken for
    // being stuck, and gravity does not build up speed meanwhile.
    if (mHoleOutDelay > 0) {
        mBallStopCount = 0;
        mHoleOutDelay -= 1;
        if (mHoleOutDelay > 0) {
            mMoved = true;
            return;
        }
        SetActive(true);
        // With no exit held, the ball resumes where it was. The link is dropped once used, so the
        // exit is not kept alive by the ball.
        if (mHoleExit) {
            SetAbsPos(mHoleExit->GetXPos(), mHoleExit->GetYPos());
            mHoleExit = nullptr;
        }
    }

    // Added before the cap below, so the speed the flight uses is never above the limit on account
    // of gravity.
    mVelY += mGravity;

    if (mWearsHat) {
        // Y grows downwards, so this keeps the hat from hanging more than 2 units below the centre
        // when the ball is thrown upwards.
        if (mHatY > mY + 2.0f)
            mHatY = mY + 2.0f;
        // Each update closes a quarter of the gap: a hat 200 units away is 150 away after one
        // update and 112.5 after two, if the ball stands still.
        mHatX += (mX - mHatX) / 4.0f;
        mHatY += (mY - mHatY) / 4.0f;
        if (mHatBall)
            mHatBall->SetPos(mHatX + 0.0f, mHatY - 21.0f);
    }

    // Compares squares to spare the root in the usual case. The direction is kept: (18, 24), a
    // speed of 30, becomes (9, 12).
    if (mVelX * mVelX + mVelY * mVelY > MAX_SPEED * MAX_SPEED) {
        TandoVector2 v = TandoVector2(mVelX, mVelY).Normalize() * MAX_SPEED;
        mVelX = v.x;
        mVelY = v.y;
    }

    // The box covers the whole coming move, so the broad phase pairs the ball
    // with everything it may reach in this update.
    mLeft = mX - mRadius + std::fmin(mVelX, 0.0f);
    // With x 100, radius 6 and a speed of 5 to the right, the box runs from 94 to 111; only the
    // side the ball heads for is stretched.
    mRight = mX + mRadius + std::fmax(mVelX, 0.0f);
    mTop = mY - mRadius + std::fmin(mVelY, 0.0f);
    mBottom = mY + mRadius + std::fmax(mVelY, 0.0f);

    mDrawX = mX;
    mDrawY = mY;
    mMoved = false;
    mCollided = false;
}

// With a positive delay the ball is switched off and Update brings it out later. Otherwise it
// moves at once, and exit must not be null. The velocity is left as it is in both cases.
void Ball::SetHoleOut(PhysObj* exit, int delay)
{
    if (delay > 0) {
        SetActive(false);
        mHoleOutDelay = delay;
        mHoleExit = exit;
        return;
    }
    SetAbsPos(exit->GetXPos(), exit->GetYPos());
}

void Ball::SetFireball(bool on)
{
    mFireball = on;
    if (on) {
        SetFireballRadius();
        StartFireballSound();
    } else {
        StopFireballSound();
        // Goes back to the default radius, not to one given earlier through SetRadius.
        mRadius = mDefRadius;
    }
}

void Ball::SetElectrified(bool on, int soundDelay)
{
    mElectrified = on;
    if (on) {
        // A delay other than 0 is only stored here and the loop stays silent for now. Turning the
        // effect off clears it, so no start is left pending.
        mLightningSoundDelay = soundDelay;
        if (soundDelay == 0)
            StartLightningSound();
    } else {
        StopLightningSound();
        mLightningSoundDelay = 0;
    }
}

bool Ball::IsCollidableWith(PhysObj* other)
{
    // Must come first, because a follower's own mCollidable is false and the last test would
    // always refuse it. It reaches only zids not yet hit, and only once its age is past 10
    // updates.
    if (mIsHatFollower)
        return mMoveUpdateCnt > 10 && other->mZidInfo && !other->mZidInfo->mHit && other->mCollidable;
    // Pegs never meet other pegs; only a game ball can touch one.
    if (mStationary && other->mType != 2)
        return false;
    return mCollidable && other->mCollidable;
}

void Ball::DrawShadow(Graphics*) {}

void Ball::SetHat(bool on, bool makeFollower, FieldHost* field)
{
    mWearsHat = on;
    // A ball that already has a follower keeps it, so putting the hat on again only restarts the
    // hat's approach.
    if (makeFollower && on && !mHatBall) {
        Ball* follower = new Ball(false);
        mHatBall = follower;
        follower->mIsHatFollower = true;
        // Set directly: a follower makes no sound and keeps its own radius.
        follower->mFireball = true;
        // This makes other balls refuse the follower, as they ask for mCollidable on both sides;
        // the follower's own test in IsCollidableWith does not look at it.
        follower->mCollidable = false;
        follower->mRadius = 20.0f;
        if (field)
            field->AddHatFollower(follower);
    }
    if (on) {
        // The hat flies in from above and from the side: a ball at (400, 300) starts it at (200,
        // 100), one at (300, 300) at (500, 100). Update then draws it in.
        mHatX = mX > 325.0f ? mX - 200.0f : mX + 200.0f;
        mHatY = mY - 200.0f;
    } else if (mHatBall) {
        // Held while the board lets it go.
        SmartPtr<Ball> follower = mHatBall;
        if (field)
            field->RemoveHatFollower(follower.get());
        mHatBall = nullptr;
    }
}

bool Ball::EditGetSetValHook(const std::string& key, bool apply)
{
    // Game balls take no mover.
    if (mType == 2 && EditKeyPrefix(key, "mover_"))
        return false;
    // The base class has first claim on a key; the radius is handled here only when it declines.
    if (PhysObj::EditGetSetValHook(key, apply))
        return true;
    if (key == "ball_radius") {
        EditValSyncNum(mRadius, 2.0f, 200.0f);
        if (apply)
            SyncBounds();
        return true;
    }
    return false;
}

// What a record does not carry starts over on a read or a copy.
void Ball::ClearUnrecorded()
{
    // SyncState writes a roll count only below this mark, so a record without one has to find the
    // mark already in place.
    mUpdatesSinceRoll = NEVER_ROLLED;
    mSpareRollCount = NEVER_ROLLED;
    mWrapPending = false;
    mHoleOutDelay = 0;
    mRollHitTimer = 0;
    mRollHitCount = 0;
    mLastRollHitTick = NO_ROLL_HIT_TICK;
    mHoleExit = nullptr;
    mCollided = false;
    mLogPosApplied = false;
}

// The counts a record carries that the ball or the rules then step, within
// what the game writes: the roll count below its mark of none, the others
// from their rest values up to the play-time bound. The rules' ticks are
// their frames, which they subtract from their own.
void Ball::JudgeCounts() const
{
    const int32_t top = ObjectCounters::PLAY_MAX;
    ObjectCounters::Judge(mBallStopCount, 0, top, "ball's stop count");
    ObjectCounters::Judge(mUpdatesSinceRoll, 0, NEVER_ROLLED, "ball's roll count");
    ObjectCounters::Judge(mRollHitTimer, 0, top, "ball's rolling-hit timer");
    ObjectCounters::Judge(mRollHitCount, 0, top, "ball's rolling-hit count");
    ObjectCounters::Judge(mLastRollHitTick, NO_ROLL_HIT_TICK, top, "ball's last rolling-hit tick");
    ObjectCounters::Judge(mFreeBallTouchTick, 0, top, "ball's free-ball touch tick");
    ObjectCounters::Judge(mFreeBallTouches, 0, top, "ball's free-ball touches");
    ObjectCounters::Judge(mWallTouchTick, 0, top, "ball's wall touch tick");
    ObjectCounters::Judge(mWallTouches, 0, top, "ball's wall touches");
    // For a follower this count is the age that Update steps and IsCollidableWith tests, so it is
    // held to the same bounds as the other counts.
    if (mIsHatFollower)
        ObjectCounters::Judge(mMoveUpdateCnt, 0, top, "hat follower's age");
    // A ball's height, truncated, below the mark of none; the rules subtract
    // it from the board's height.
    ObjectCounters::Judge(mMinYSinceFreeBall, -static_cast<int32_t>(ObjectBounds::PLACE_MAX), NO_MIN_Y,
                          "ball's least height since the free-ball touch");
}

// Only a game ball's record carries more than its place and radius; the rest
// of a round zid's stands as made.
void Ball::JudgeFloats() const
{
    ObjectBounds::JudgePlace(mX, "ball's x");
    ObjectBounds::JudgePlace(mY, "ball's y");
    ObjectBounds::JudgeSize(mRadius, "ball's radius");
    if (mType != PHYSOBJ_TYPE_BALL)
        return;
    ObjectBounds::JudgePlace(mPrevX, "ball's previous x");
    ObjectBounds::JudgePlace(mPrevY, "ball's previous y");
    ObjectBounds::JudgeSpeed(mVelX, "ball's speed x");
    ObjectBounds::JudgeSpeed(mVelY, "ball's speed y");
    ObjectBounds::JudgePlace(mDrawX, "ball's drawn x");
    ObjectBounds::JudgePlace(mDrawY, "ball's drawn y");
    for (const TandoVector2& p : mPosHistory) {
        ObjectBounds::JudgePlace(p.x, "ball's kept x");
        ObjectBounds::JudgePlace(p.y, "ball's kept y");
    }
}

// A read or copied ball takes up its box, its hat and its loop sounds.
void Ball::StartAsRecorded()
{
    SyncBounds();
    // The hat starts on the ball, not 200 units off as in SetHat, because a ball taken from a
    // record is already wearing it.
    mHatX = mX;
    mHatY = mY;
    if (mFireball)
        StartFireballSound();
    if (mElectrified)
        StartLightningSound();
}

// One routine reads and writes, so the order of the calls is the format itself. The flags are
// worked out from the ball for writing; when reading, the record's bits replace them and decide
// which fields follow.
void Ball::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    bool reading = sync.GetReader() != nullptr;
    int version = sync.GetVersion();
    // Has to precede the fields, since an absent one leaves the value set here, and clearing later
    // would wipe what was read.
    if (reading)
        ClearUnrecorded();
    bool hasMover = mMover.get() != nullptr;
    bool noMover = !hasMover;
    bool hasRollCount = mUpdatesSinceRoll <= 999999;
    bool hasHoleDelay = mHoleOutDelay != 0;
    bool hasExit = mHoleExit.get() != nullptr;
    sync.SyncBoolBit(mStationary);
    sync.SyncBoolBit(noMover);
    sync.SyncBoolBit(hasRollCount);
    sync.SyncBoolBit(mWrapPending);
    sync.SyncBoolBit(mLive);
    sync.SyncBoolBit(hasHoleDelay);
    sync.SyncBoolBit(hasExit);
    sync.SyncBoolBit(mFireball);
    sync.EndBit();

    bool levelRead = reading && sync.GetSyncType() == 1;
    // The spare count's flag is present from version 85 on, and from version 82 when reading sync
    // type 1. At version 83 a type 1 read expects it, while other reads and all writes do without.
    bool gateG = (levelRead && version > 81) || version > 84;
    bool hasSpareCount = mSpareRollCount <= 999999;
    if (gateG) {
        sync.SyncBoolBit(hasSpareCount);
        sync.EndBit();
    } else
        hasSpareCount = false;

    // The record's flag is checked against the mover actually held: a record that promises one
    // while the ball has none is refused, since the position would have no source. When writing,
    // the two agree by construction.
    if (noMover) {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    } else if (!hasMover)
        throw DataReaderException(std::wstring());
    else {
        // The mover decides the position, so no coordinates are stored; writing also puts this
        // ball on its mover.
        mX = mMover->mX;
        mY = mMover->mY;
    }
    sync.SyncFloat(mRadius);

    if (mType == 2) {
        sync.SyncFloat(mPrevX);
        sync.SyncFloat(mPrevY);
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
        sync.SyncFloat(mDrawX);
        sync.SyncFloat(mDrawY);
        sync.SyncLong(mBallStopCount);
        sync.SyncFloat(mPosHistory[0].x);
        sync.SyncFloat(mPosHistory[0].y);
        // Up to version 11 a record holds only the first of the five stop samples.
        if (version > 11) {
            for (int i = 1; i < 5; ++i) {
                sync.SyncFloat(mPosHistory[i].x);
                sync.SyncFloat(mPosHistory[i].y);
            }
        }
        // Each of these is written only when away from its rest value. When reading, an absent one
        // keeps what ClearUnrecorded set.
        bool hasTimer = mRollHitTimer != 0;
        bool hasTick = mLastRollHitTick != NO_ROLL_HIT_TICK;
        bool hasCount = mRollHitCount != 0;
        if (version > 12) {
            sync.SyncBoolBit(mStopStepBack);
            sync.SyncBoolBit(mHasCollided);
            sync.SyncBoolBit(hasTimer);
            sync.SyncBoolBit(hasTick);
            sync.SyncBoolBit(hasCount);
            sync.SyncBoolBit(mCollided);
            sync.SyncBoolBit(mHitFlipper);
            sync.SyncBoolBit(mHitFreeBallCover);
            sync.EndBit();
        } else
            hasTimer = hasTick = hasCount = false;
        if (version > 23)
            sync.SyncLong(mBallKey);
        bool hasTouches = mFreeBallTouchTick != 0;
        // An older record has no touch fields either, so the flag is forced off to keep the reads
        // below from consuming other data.
        if (version > 29) {
            sync.SyncBoolBit(mHasWrapped);
            sync.SyncBoolBit(mWearsHat);
            sync.SyncBoolBit(mIsHatFollower);
            sync.SyncBoolBit(hasTouches);
            sync.SyncBoolBit(mHitBumperHole);
            if (version > 84)
                sync.SyncBoolBit(mElectrified);
            sync.EndBit();
        } else
            hasTouches = false;
        if (hasRollCount) {
            sync.SyncLong(mUpdatesSinceRoll);
            // Only a count below the mark of none is written.
            if (reading)
                ObjectCounters::Judge(mUpdatesSinceRoll, 0, NEVER_ROLLED - 1, "ball's roll count");
        }
        if (gateG && hasSpareCount)
            sync.SyncLong(mSpareRollCount);
        if (hasHoleDelay)
            sync.SyncLong(mHoleOutDelay);
        if (hasExit && reading) {
            // Read into a local first: a link that leads back to this ball is refused before the
            // member holds it, as balls and exits holding each other would never be freed.
            SmartPtr<PhysObj> exit;
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, exit);
            if (ObjectLinks::Reaches(exit.get(), this))
                throw DataReaderException(std::wstring());
            mHoleExit = exit;
        } else if (hasExit)
            DataSync_SyncSmartPtrFactory<PhysObj>(sync, mHoleExit);
        if (hasTimer)
            sync.SyncLong(mRollHitTimer);
        if (hasTick)
            sync.SyncLong(mLastRollHitTick);
        if (hasCount)
            sync.SyncLong(mRollHitCount);
        if (hasTouches) {
            sync.SyncLong(mFreeBallTouchTick);
            sync.SyncLong(mFreeBallTouches);
            if (version > 62)
                sync.SyncLong(mMinYSinceFreeBall);
        }
        if (mWearsHat && reading) {
            // Checked like the exit, so that a hat cannot lead back to the ball that wears it.
            SmartPtr<Ball> hat;
            DataSync_SyncSmartPtr<Ball>(sync, hat);
            if (ObjectLinks::Reaches(hat.get(), this))
                throw DataReaderException(std::wstring());
            mHatBall = hat;
        } else if (mWearsHat)
            DataSync_SyncSmartPtr<Ball>(sync, mHatBall);
        if (version > 74) {
            sync.SyncLong(mWallTouchTick);
            sync.SyncLong(mWallTouches);
        }
    }

    if (reading) {
        // Judging comes before starting, so a refused record sets off no loop sound.
        JudgeFloats();
        JudgeCounts();
        StartAsRecorded();
    }
}

// Gives this ball what writing from and reading it back would give, without a stream. This ball's
// own mType picks the branch below, so it must be of the same kind as from.
void Ball::CopyRecordOf(Ball& from, ObjectCopier& copier)
{
    PhysObj::CopyRecordOf(from, copier);
    ClearUnrecorded();
    mStationary = from.mStationary;
    mWrapPending = from.mWrapPending;
    mLive = from.mLive;
    mFireball = from.mFireball;
    if (!from.mMover) {
        mX = from.mX;
        mY = from.mY;
    } else if (!mMover) {
        // The source rides a mover but this copy has none, which is the mismatch SyncState refuses
        // as well.
        throw DataReaderException(std::wstring());
    } else {
        // Writing the record puts the ball on its mover, as reading does.
        from.mX = from.mMover->mX;
        from.mY = from.mMover->mY;
        mX = mMover->mX;
        mY = mMover->mY;
    }
    mRadius = from.mRadius;
    if (mType == PHYSOBJ_TYPE_BALL) {
        mPrevX = from.mPrevX;
        mPrevY = from.mPrevY;
        mVelX = from.mVelX;
        mVelY = from.mVelY;
        mDrawX = from.mDrawX;
        mDrawY = from.mDrawY;
        mBallStopCount = from.mBallStopCount;
        for (int i = 0; i < 5; ++i)
            mPosHistory[i] = from.mPosHistory[i];
        mStopStepBack = from.mStopStepBack;
        mHasCollided = from.mHasCollided;
        mCollided = from.mCollided;
        mHitFlipper = from.mHitFlipper;
        mHitFreeBallCover = from.mHitFreeBallCover;
        mBallKey = from.mBallKey;
        mHasWrapped = from.mHasWrapped;
        mWearsHat = from.mWearsHat;
        mIsHatFollower = from.mIsHatFollower;
        mHitBumperHole = from.mHitBumperHole;
        mElectrified = from.mElectrified;
        // A count at the mark of none is not copied; ClearUnrecorded has already put that mark
        // here.
        if (from.mUpdatesSinceRoll <= 999999)
            mUpdatesSinceRoll = from.mUpdatesSinceRoll;
        if (from.mSpareRollCount <= 999999)
            mSpareRollCount = from.mSpareRollCount;
        mHoleOutDelay = from.mHoleOutDelay;
        if (from.mHoleExit) {
            // Held by nothing until it is taken: a refused link leaves the
            // copies to the copier.
            PhysObj* exit = copier.CopyOf(from.mHoleExit.get());
            if (ObjectLinks::Reaches(exit, this))
                throw DataReaderException(std::wstring());
            mHoleExit = exit;
        }
        mRollHitTimer = from.mRollHitTimer;
        mLastRollHitTick = from.mLastRollHitTick;
        mRollHitCount = from.mRollHitCount;
        // A tick of 0 means no touch, and the record then leaves out all three values, so this
        // ball keeps its own.
        if (from.mFreeBallTouchTick != 0) {
            mFreeBallTouchTick = from.mFreeBallTouchTick;
            mFreeBallTouches = from.mFreeBallTouches;
            mMinYSinceFreeBall = from.mMinYSinceFreeBall;
        }
        // The copier takes no ball wearing a hat: the record reads the hat
        // as a plain ball whatever its class.
        mWallTouchTick = from.mWallTouchTick;
        mWallTouches = from.mWallTouches;
    }
    // The same judgement as after a read, so a copy is refused wherever reading the record would
    // be, and before any sound starts.
    JudgeFloats();
    JudgeCounts();
    StartAsRecorded();
}

} // namespace Tando
