// The free-ball bucket's objects: the bucket and the pyramid bumpers switched
// with the powers, the lid, and the width of the bucket's sweep.

#include <algorithm>

#include "Galvor/Field/PlayField.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

namespace {

// How long the bumpers flash when the pyramid brings them in mid-shot (updates).
constexpr int BUCKET_BUMPER_FLASH = 300;

} // namespace

void LogicMgr::ActivateFreeBall(bool on)
{
    // The finale has sent the bucket away for the rest of the level.
    if (mFever && on)
        return;
    const bool pyramid = on && HasPowerTurns(POWERUP_PYRAMID);
    for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
        if (obj->mId == "bumperhole") {
            obj->SetActiveWithGrowAnim(pyramid);
            if (obj->mType == PHYSOBJ_TYPE_POLY && obj->mSubId == 1 && mState == LOGICSTATE_SHOT)
                static_cast<Poly*>(obj.get())->mFlashCounter = BUCKET_BUMPER_FLASH;
            // Sub id 1 is the bumpers' picture, the rest invisible walls.
            if (obj->mSubId == 1)
                obj->mCollidable = false;
            else
                obj->mVisible = false;
        } else if (obj->mId == "freeball") {
            obj->SetActive(on);
            if (obj->mType != PHYSOBJ_TYPE_HOLE) {
                if (obj->mForeground)
                    obj->mCollidable = false;
                else
                    obj->mVisible = false;
            }
        }
    }
}

void LogicMgr::ActivateFreeBallCover(bool on)
{
    if (mFever && on)
        return;
    for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
        if (obj->mId == "freeballcover")
            obj->SetActiveWithGrowAnim(on);
    }
}

void LogicMgr::UpdateFreeBallRadius()
{
    // One unit every second update.
    if ((mBoard->Tick() & 1) == 0)
        return;
    bool changed = false;
    for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
        if (obj->mId != "freeballcover" && obj->mId != "freeball" && obj->mId != "bumperhole")
            continue;
        Mover* mover = obj->mMover.get();
        if (!mover || mover->mRadius == mBucketRadiusTarget || mover->mTime < 1)
            continue;
        if (mover->mRadius > mBucketRadiusTarget)
            mover->mRadius = std::max(mover->mRadius - 1, mBucketRadiusTarget);
        else
            mover->mRadius = std::min(mover->mRadius + 1, mBucketRadiusTarget);
        changed = true;
    }
    if (!changed)
        mBucketRadiusTarget = 0;
}

} // namespace Tando
