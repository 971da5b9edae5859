// The play field's objects and balls: entering and leaving play, ball
// slots, and the bucket and lightning queries.

#include "Galvor/Field/PlayField.h"

#include <algorithm>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Field/FieldDriver.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"

namespace Tando {

PlayField::PlayField(PlayHost* host)
    : mHost(host)
{
}

// The driver is optional. It hears of the end here, while the field's members still exist.
PlayField::~PlayField()
{
    if (FieldDriver* driver = GetGameServices().mDriver.get())
        driver->FieldGone(*this);
}

// Goes by the type tag, not the class: a Ball object with another tag still gets gravity in AddObj
// but no place in mBalls.
bool PlayField::IsGameBall(PhysObj* obj) const
{
    return obj->mType == PHYSOBJ_TYPE_BALL;
}

BallDrawContext PlayField::BallDrawing() const
{
    if (!IsAppBoard())
        return BallDrawContext{};
    return BallDrawContext{.mOnScreen = true, .mTick = mTick};
}

void PlayField::AddObj(PhysObj* obj)
{
    AddObj(obj, mObjects.end());
}

// Field, gravity, collision entry and ball key are all set before AddedToGame runs, so the
// object's own hook finds itself fully in play.
void PlayField::AddObj(PhysObj* obj, std::list<SmartPtr<PhysObj>>::iterator where)
{
    SmartPtr<PhysObj> keep(obj);
    mObjects.insert(where, keep);
    obj->mField = this;
    if (Ball* anyBall = dynamic_cast<Ball*>(obj)) {
        anyBall->mGravity = mGravity;
        anyBall->HearLoopsOn(mLoopField);
    }
    mCollisionMgr->AddObj(obj);
    if (IsGameBall(obj)) {
        Ball* ball = static_cast<Ball*>(obj);
        if (!ball->mIsHatFollower) {
            // Gives the ball the lowest free key of 0 and 1. If a ball with key 1 is in play, the
            // new one gets 0; if both are taken, it keeps the key it came with. Hat followers get
            // neither a key nor a place in mBalls.
            bool held[2] = {false, false};
            for (SmartPtr<Ball>& other : mBalls) {
                if (other->mBallKey == 0 || other->mBallKey == 1)
                    held[other->mBallKey] = true;
            }
            if (!held[0])
                ball->mBallKey = 0;
            else if (!held[1])
                ball->mBallKey = 1;
            mBalls.push_back(SmartPtr<Ball>(ball));
        }
    }
    obj->AddedToGame();
}

void PlayField::SetGravity(float gravity)
{
    // Stored as well as applied, because AddObj hands it to balls that join later.
    mGravity = gravity;
    for (SmartPtr<PhysObj>& obj : mObjects) {
        if (Ball* ball = dynamic_cast<Ball*>(obj.get()))
            ball->mGravity = gravity;
    }
}

void PlayField::MoveObjectsLast(const std::string& id)
{
    // Holds references to the objects between the erase and the splice. Their order among
    // themselves is kept, and the collision manager is not involved.
    std::list<SmartPtr<PhysObj>> moved;
    for (auto it = mObjects.begin(); it != mObjects.end();) {
        if ((*it)->mId == id) {
            moved.push_back(*it);
            it = mObjects.erase(it);
        } else {
            ++it;
        }
    }
    mObjects.splice(mObjects.end(), moved);
}

void PlayField::WriteObjects(DataSync& sync)
{
    DataSync_SyncSTLListImplSimple(sync, mObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
}

// Null or an object not in the list is ignored, so removing the same live object twice does no
// harm.
void PlayField::RemoveObj(PhysObj* obj)
{
    if (!obj)
        return;
    auto it = std::find(mObjects.begin(), mObjects.end(), obj);
    if (it == mObjects.end())
        return;
    // Keeps the object alive until the end, since the lists below may hold its last references.
    SmartPtr<PhysObj> keep(obj);
    if (IsGameBall(obj)) {
        Ball* ball = static_cast<Ball*>(obj);
        auto inBalls = std::find(mBalls.begin(), mBalls.end(), ball);
        // A worn hat flies on as an effect with the ball's velocity. Its place is the drawn
        // position plus the hat's offset from the ball: drawn at 200 with the hat 3 to the right,
        // it starts at 203.
        if (ball->mWearsHat && inBalls != mBalls.end() && mEffectMgr) {
            Effect* hat = mEffectMgr->AddEffect(Hat, ball->mDrawX + (ball->mHatX - ball->mX),
                                                ball->mDrawY + (ball->mHatY - ball->mY), 0, false);
            if (hat) {
                hat->mVX = ball->mVelX;
                hat->mVY = ball->mVelY;
                hat->mGravity = mGravity;
                hat->mEndTick = 0;
                hat->mVariant = ball->mHatBall ? 1 : 0;
            }
        }
        if (ball->mHatBall) {
            // The link is cleared before the recursive call, and the local pointer keeps the
            // follower alive through it.
            SmartPtr<Ball> follower = ball->mHatBall;
            ball->mHatBall = nullptr;
            RemoveObj(follower.get());
        }
        // Searched again because the recursive removal may have changed the lists since the first
        // lookup; the same goes for mObjects below.
        inBalls = std::find(mBalls.begin(), mBalls.end(), ball);
        if (inBalls != mBalls.end())
            mBalls.erase(inBalls);
    }
    mCollisionMgr->RemoveObj(obj);
    it = std::find(mObjects.begin(), mObjects.end(), obj);
    if (it != mObjects.end())
        mObjects.erase(it);
}

void PlayField::KillAllBalls()
{
    for (auto it = mBalls.begin(); it != mBalls.end();) {
        // The local pointer and the early step forward let RemoveObj erase this ball's entry
        // without upsetting the loop.
        SmartPtr<Ball> ball = *it;
        ++it;
        // A ball made as a round zid carries the stationary flag.
        if (!ball->mStationary)
            RemoveObj(ball.get());
    }
}

// Rebuilds the list from scratch in object order. AddObj and RemoveObj do not update mEmitters
// themselves, so call this after emitters come or go.
void PlayField::RefreshEmitters()
{
    mEmitters.clear();
    for (SmartPtr<PhysObj>& obj : mObjects) {
        if (obj->mType == PHYSOBJ_TYPE_EMITTER)
            mEmitters.push_back(obj);
    }
}

// Returns the first match in object order, or null if there is none; callers must check.
Hole* PlayField::GetBucket()
{
    for (SmartPtr<PhysObj>& obj : mObjects) {
        if (obj->mBaseObj && obj->mType == PHYSOBJ_TYPE_HOLE && (obj->mLogic == "freeball" || obj->mId == "freeball"))
            return static_cast<Hole*>(obj.get());
    }
    return nullptr;
}

bool PlayField::IsLightningBallActive()
{
    // The ball loaded in the gun counts too, so this is already true before the shot.
    if (mGun && mGun->mBall && mGun->mBall->mElectrified)
        return true;
    for (SmartPtr<Ball>& ball : mBalls) {
        if (ball->mElectrified)
            return true;
    }
    return false;
}

void PlayField::ClearZoom()
{
    mZoomAmount = 0.0f;
    mZoomHold = 0;
    mZoomSteps = 0;
}

} // namespace Tando
