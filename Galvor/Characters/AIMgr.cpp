// The shot search's set-up and its simulated frames: the board copy, the
// candidate angles, the launch of one simulated ball per angle and the frame
// that steps them all.

#include "Galvor/Characters/AIMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "DataLib/DataCommon.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/CollisionPair.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

const int AIMGR_STREAM_VERSION = 86;
// The objects write their copy records (no pictures, shared points) for it.
const int AIMGR_SYNC_TYPE = 3;

bool IsBucketPart(const std::string& id)
{
    return id == "freeballcover" || id == "freeball" || id == "bumperhole";
}

// As the launcher turns its tip: the board's own sine, so every build starts
// the simulated balls on the same bits.
void RotateStable(float& x, float& y, float cx, float cy, float a)
{
    float s, c;
    StableSinCos(a, s, c);
    const float dx = x - cx;
    const float dy = y - cy;
    x = cx + c * dx + s * dy;
    y = cy + c * dy - s * dx;
}

// How long a found shot is aimed before it fires, unless set (updates).
constexpr int AIMGR_DEFAULT_AIM_DELAY = 30;

} // namespace

AIMgr::AIMgr(PlayField* board)
    : mBoard(board),
      mCollisionMgr(new CollisionMgr())
{
    mStepsPerFrame = 1;
    mAimDelay = AIMGR_DEFAULT_AIM_DELAY;
    Clear();
}

AIMgr::~AIMgr()
{
    // The manager holds raw pointers into the lists: it goes first.
    delete mCollisionMgr;
    mCollisionMgr = nullptr;
}

void AIMgr::Clear()
{
    mThinking = false;
    mHandOverFires = true;
    mFrame = 0;
    mRetireY = std::numeric_limits<float>::infinity();
    mChosenBall = nullptr;
    mCentreBall = nullptr;
    mChosenPartner = nullptr;
    mCollisionMgr->Clear();
    mCollisionMgr->ClearCollisions();
    mSimObjects.clear();
    mStaticObjects.clear();
    mBucketObjects.clear();
    // Partners point at each other without a reference; drop them together.
    for (SmartPtr<Ball>& ball : mBalls)
        static_cast<AIBall*>(ball.get())->mPartner = nullptr;
    mBalls.clear();
    mMovingCopies.clear();
    mFlying.clear();
    mRetiredNow.clear();
    mRefinished.clear();
    mUntouchable.clear();
    mSharedCopyOf.clear();
    mPerBallIndexOf.clear();
    mPerBallOriginals.clear();
}

void AIMgr::AddBall(const SmartPtr<AIBall>& ball)
{
    mBalls.push_back(SmartPtr<Ball>(ball.get()));
    mSimObjects.push_back(SmartPtr<PhysObj>(ball.get()));
    mFlying.push_back(ball.get());
    mCollisionMgr->AddObj(ball.get());
}

PhysObj* AIMgr::FindSharedCopy(PhysObj* boardObj) const
{
    auto it = mSharedCopyOf.find(boardObj);
    return it == mSharedCopyOf.end() ? nullptr : it->second;
}

int AIMgr::FindPerBallIndex(PhysObj* boardObj) const
{
    auto it = mPerBallIndexOf.find(boardObj);
    return it == mPerBallIndexOf.end() ? -1 : it->second;
}

void AIMgr::BeginThinking(bool flag, float angle, int mode, int lead)
{
    CharacterMgr* characters = mBoard->GetCharacterMgr();
    if (characters)
        mEyePos = characters->GetLastLookPos();
    mEyePos.y = 400.0f;
    mEyeDir = mEyePos.x > 325.0f ? -1 : 1;
    mSearchMode = mode;
    BeginThinking2(flag, angle, lead);
}

void AIMgr::BeginThinking2(bool flag, float givenAngle, int leadArg)
{
    LogicMgr* logic = mBoard->GetLogicMgr();
    Gun* gun = mBoard->GetGun();
    mBucketFrame = mBoard->Tick() + 1;
    mBucketRadiusTarget = logic->BucketRadiusTarget();
    Clear();
    mThinking = true;

    mThinkBudget = 500;
    if (mSearchMode == 2 && !logic->ZenFlag())
        mThinkBudget = 250;

    const int cur = logic->CurPlayer();
    int power = logic->CharacterPower(cur);
    if (power < 0 || power >= NUM_POWERUPS)
        power = POWERUP_NONE;
    mPowerup = static_cast<PowerupType>(power);
    mHasGuide = logic->HasPowerTurns(POWERUP_GUIDE);
    mHasFireball = logic->HasPowerTurns(POWERUP_FIREBALL);
    mHasElectrobolt = logic->HasPowerTurns(POWERUP_CHAINLIGHTNING);
    const bool timeBomb = logic->HasPowerTurns(POWERUP_TIMEBOMB);

    const float limit = GetAngleConstraint();
    mMinAngleDeg = 90.0f - limit;
    mMaxAngleDeg = 90.0f + limit;
    mMinAngle = DegToRad(mMinAngleDeg);
    mMaxAngle = DegToRad(mMaxAngleDeg);

    // The copy: the board's objects copied as the save stream's copy record
    // would copy them, so nothing of the live board is shared with the
    // search. Copies are made without their pictures. Kinds without a direct
    // copy go through the stream and back; its block starts at the size the
    // last copy reached, so it seldom grows.
    DataSync writer;
    try {
        if (mCopier.CanCopy(mBoard->Objects())) {
            mCopier.Copy(mBoard->Objects(), mSimObjects);
        } else {
            writer.StartWriteMemory(mCopyBytes);
            writer.SetVersion(AIMGR_STREAM_VERSION);
            writer.SetSyncType(AIMGR_SYNC_TYPE);
            writer.SetFastLoad(true);
            mBoard->WriteObjects(writer);
            writer.SyncPointers();
            DataSync reader;
            DataWriter* block = writer.GetWriter();
            mCopyBytes = std::max(mCopyBytes, block->GetDataLen());
            reader.StartReadMemory(block->GetDataPtr(), block->GetDataLen(), false);
            reader.SetVersion(AIMGR_STREAM_VERSION);
            reader.SetSyncType(AIMGR_SYNC_TYPE);
            reader.SetFastLoad(true);
            DataSync_SyncSTLListImplSimple(reader, mSimObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
            reader.SyncPointers();
        }
    } catch (const DataReaderException&) {
        mSimObjects.clear();
        return;
    }
    if (mSimObjects.size() != mBoard->Objects().size()) {
        mSimObjects.clear();
        return;
    }
    mSharedCopyOf.reserve(mSimObjects.size());
    {
        auto copy = mSimObjects.begin();
        for (const SmartPtr<PhysObj>& obj : mBoard->Objects())
            mSharedCopyOf[obj.get()] = (copy++)->get();
    }

    if (timeBomb)
        mThinkBudget = 1000;
    else if (mPowerup == POWERUP_TIMEBOMB) {
        for (const SmartPtr<PhysObj>& peg : logic->LeftOtherPegs()) {
            if (peg->mZidInfo && peg->mZidInfo->mZidType == ZIDTYPE_POWERUP) {
                mThinkBudget = 1000;
                break;
            }
        }
    }

    // Updates before the real ball leaves: the moving copies start there.
    int lead = logic->ZenFlag() ? mAimDelay - 1 : mThinkBudget / std::max(1, mStepsPerFrame) - 1 + mAimDelay;
    if (leadArg > 0)
        lead = leadArg;
    if (mAimDelay > 0)
        lead += 1;
    if (lead < 0 || flag)
        lead = 0;

    // The per-ball copies' template: copy records, read back by each ball.
    writer.StartWriteMemory(32);
    writer.SetVersion(AIMGR_STREAM_VERSION);
    writer.SetSyncType(AIMGR_SYNC_TYPE);
    writer.SetFastLoad(true);
    std::vector<RefCount*> sharedMovers;
    std::list<SmartPtr<PhysObj>> perBall;
    // What the search's manager holds, added at once when all are placed.
    std::vector<PhysObj*> physics;
    physics.reserve(mSimObjects.size());
    // The copies stand in the board's order: each one's board object is
    // walked beside it.
    auto boardIt = mBoard->Objects().begin();
    for (auto it = mSimObjects.begin(); it != mSimObjects.end(); ++boardIt) {
        PhysObj* copy = it->get();
        PhysObj* boardObj = boardIt->get();
        if (copy->mType == PHYSOBJ_TYPE_BALL || copy->mAIMarked) {
            mSharedCopyOf.erase(boardObj);
            it = mSimObjects.erase(it);
            continue;
        }
        copy->mAIMarked = true;
        if (copy->mLogic.empty()) {
            if (!copy->mMover) {
                physics.push_back(copy);
                auto next = std::next(it);
                mStaticObjects.splice(mStaticObjects.end(), mSimObjects, it);
                it = next;
                continue;
            }
            if (IsBucketPart(copy->mId))
                mBucketObjects.push_back(*it);
            if (copy->mMoving && lead > 0)
                copy->SetMoveUpdateCnt(PhysObj::WrapAdd(copy->mMoveUpdateCnt, lead));
            physics.push_back(copy);
            ++it;
            continue;
        }
        // A copy with a logic tag reacts to its hits: each ball gets its own.
        // The movers it rides on stay shared and are written as numbers.
        if (copy->mMover) {
            for (Mover* m = copy->mMover->mBaseMover.get(); m; m = m->mBaseMover.get()) {
                if (writer.AddRefCount(m) == 1)
                    sharedMovers.push_back(m);
            }
        }
        mSharedCopyOf.erase(boardObj);
        mPerBallIndexOf[boardObj] = static_cast<int>(perBall.size());
        auto next = std::next(it);
        perBall.splice(perBall.end(), mSimObjects, it);
        it = next;
    }
    if (mBucketRadiusTarget != 0)
        UpdateFreeBallRadius(lead);
    CalcRetireLine(!perBall.empty());
    DataSync_SyncSTLListImplSimple(writer, perBall, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();
    mPerBallOriginals = perBall;

    // Launch geometry.
    const float speed = gun ? gun->mSpeed : 4.0f;
    const float gx = gun ? gun->GetXPos() : 0.0f;
    const float gy = gun ? gun->GetYPos() : 0.0f;
    const float radius = std::trunc(gun && gun->mBall ? gun->mBall->mRadius : Ball::mDefRadius);
    const float startX = gx + (gun ? gun->mTriOffset + gun->mBallOffset : 86.0f) + radius +
                         static_cast<float>(Tando::Layout().GUN_BALL_PADDING);
    const float startY = gy + 2.0f;
    const int goalCount = static_cast<int>(logic->LeftGoalPegs().size());
    mChosenAngle = gun ? gun->mAngle : 0.0f;

    // Candidate angles.
    std::vector<float> angles;
    int centreIndex = -1;
    int window = 0;
    if (mSearchMode == 1 || mSearchMode == 2) {
        int h = 120;
        if (mSearchMode == 2) {
            h = 2;
            PlayHost* host = mBoard->GetHost();
            PlayerInfo* profile = host ? host->Profile() : nullptr;
            if (profile) {
                const PlayerInfo::PackProgress& base = profile->mPacks[0];
                if (base.mLastStageStage >= -1 && base.mLastStageStage <= 0 && base.mLastStageLevel <= 3)
                    h = 3;
            }
        }
        for (int k = -h; k <= h; ++k) {
            if (k == 0)
                centreIndex = static_cast<int>(angles.size());
            angles.push_back(KeepAngleInRange(givenAngle + 0.001f * static_cast<float>(k)));
        }
    } else if (mHasElectrobolt) {
        Hole* bucket = mBoard->GetBucket();
        window = bucket && bucket->mMover ? bucket->mMover->mTime / 2 : 2000;
        if (window < 0)
            window = 0;
        std::vector<PhysObj*> pegs;
        for (const SmartPtr<PhysObj>& peg : logic->Pegs()) {
            if (peg->mType == PHYSOBJ_TYPE_ZIDBALL && peg->mZidInfo && !peg->mZidInfo->mHit)
                pegs.push_back(peg.get());
        }
        std::stable_sort(pegs.begin(), pegs.end(), TempSorter());
        const int n = std::min(15, static_cast<int>(pegs.size()));
        int spread = 0;
        if (n < 10 || mSkillLevel < 0) {
            spread = 1;
            if (n < 7)
                spread = 2;
            if (n < 4)
                spread = 3;
        }
        for (int i = 0; i < n; ++i) {
            const float a = GetAngleForZid(pegs[static_cast<size_t>(i)]);
            if (KeepAngleInRange(a) != a)
                continue;
            angles.push_back(a);
            for (int j = 1; j <= spread; ++j) {
                angles.push_back(KeepAngleInRange(a - 0.02f * static_cast<float>(j)));
                angles.push_back(KeepAngleInRange(a + 0.02f * static_cast<float>(j)));
            }
        }
    } else {
        int m = 30;
        if (goalCount <= 9 || mSkillLevel < 0) {
            int spread = 0;
            if (goalCount == 1)
                spread = 5;
            else if (goalCount == 2)
                spread = 2;
            else if (goalCount == 3)
                spread = 1;
            for (const SmartPtr<PhysObj>& zid : logic->LeftGoalPegs()) {
                const float a = GetAngleForZid(zid.get());
                angles.push_back(a);
                for (int j = 1; j <= spread; ++j) {
                    angles.push_back(KeepAngleInRange(a - 0.01f * static_cast<float>(j)));
                    angles.push_back(KeepAngleInRange(a + 0.01f * static_cast<float>(j)));
                }
            }
            if (spread == 0)
                m -= goalCount;
        }
        for (const SmartPtr<PhysObj>& zid : logic->LeftOtherPegs()) {
            if (zid->mZidInfo && zid->mZidInfo->mZidType == ZIDTYPE_POWERUP)
                angles.push_back(GetAngleForZid(zid.get()));
        }
        if (mSkillLevel >= 0) {
            const float span = 360.0f - (mMaxAngleDeg - mMinAngleDeg);
            float step = 0.0f;
            int jitter = 1;
            if (m > 0) {
                step = span / static_cast<float>(m);
                jitter = std::max(1, static_cast<int>(std::ceil(step)));
            }
            for (int i = 0; i < m; ++i) {
                const int r1 = Rand();
                const int r2 = Rand();
                const float degrees = mMinAngleDeg - static_cast<float>(i) * step - static_cast<float>(r1 % jitter) +
                                      static_cast<float>(r2 % 1000) / 1000.0f;
                angles.push_back(KeepAngleInRange(DegToRad(degrees)));
            }
        }
    }

    // What stays in the list now are the moving copies; the balls follow.
    mMovingCopies.reserve(mSimObjects.size());
    for (const SmartPtr<PhysObj>& copy : mSimObjects)
        mMovingCopies.push_back(copy.get());
    mFlying.reserve(angles.size());

    // One simulated ball per candidate. With the electrobolt each angle is
    // fired once: the window only lengthens the search.
    for (size_t i = 0; i < angles.size(); ++i) {
        const float a = angles[i];
        float x = startX;
        float y = startY;
        RotateStable(x, y, gx, gy, a);
        SmartPtr<AIBall> ball(new AIBall(this));
        if (static_cast<int>(i) == centreIndex)
            mCentreBall = ball;
        ball->mAngle = a;
        ball->mGoalPegsLeft = goalCount;
        if (mHasElectrobolt)
            ball->SetElectrified(true, 0);
        if (mHasFireball)
            ball->SetFireball(true);
        if (timeBomb)
            ball->mBombFrame = 0;
        ball->SetPos(x, y);
        float s, c;
        StableSinCos(a, s, c);
        ball->SetVelocity(speed * c, -speed * s);
        mBalls.push_back(SmartPtr<Ball>(ball.get()));
        mSimObjects.push_back(SmartPtr<PhysObj>(ball.get()));
        mFlying.push_back(ball.get());
        physics.push_back(ball.get());
        if (!perBall.empty()) {
            ball->SyncObjects(writer, sharedMovers);
            if (lead > 0) {
                for (SmartPtr<PhysObj>& own : ball->mOwnObjects) {
                    if (own->mMoving)
                        own->SetMoveUpdateCnt(PhysObj::WrapAdd(own->mMoveUpdateCnt, lead));
                }
            }
        }
    }
    // A shared copy no ball can touch stays out of the manager: nothing in
    // the search makes a copy without a logic tag collidable again, and its
    // pairs would be sorted on every update only to be passed over.
    std::erase_if(physics, [this](PhysObj* obj) {
        if (obj->mType == PHYSOBJ_TYPE_BALL || obj->mCollidable)
            return false;
        mUntouchable.push_back(obj);
        return true;
    });
    mCollisionMgr->AddObjs(physics);
    mThinkBudget += window;
}

void AIMgr::UpdateOneFrame()
{
    mFrame += 1;
    mThinkCount = mFrame;
    if (mBucketRadiusTarget != 0)
        UpdateFreeBallRadius(1);
    for (PhysObj* copy : mMovingCopies) {
        if (!Ball::StepIdlePeg(copy))
            copy->Update();
    }
    // A finished ball's update does nothing; it is taken out below.
    for (AIBall* ball : mFlying) {
        if (ball->mFinish == 0)
            ball->Update();
    }
    mCollisionMgr->Update(true);
    BoundUntouchable();
    // A ball retired in the last update and finished by its contacts there
    // is marked retired again, as a walk of every ball would.
    for (AIBall* ball : mRefinished) {
        if (ball->mFinish == 1)
            ball->mFinish = 2;
    }
    mRefinished.clear();
    size_t kept = 0;
    for (AIBall* ball : mFlying) {
        // The manager's walk moves a ball with a pair, even one it passes
        // over, along its box and leaves the box as it was. A ball that
        // stepped this update and the walk met is marked moved (a ball
        // stepped and not marked has no pair); a finished one is looked up.
        const bool walked = ball->mFinish == 0 ? ball->mMoved : HasPair(ball);
        if (!walked && OverUntouchable(ball))
            ball->DoCollideUpdate(mNoShapes, nullptr, nullptr);
        if (ball->mFinish == 0) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (CanRetire(ball)) {
                mCollisionMgr->RemoveObj(ball);
                ball->mFinish = 2;
                mRetiredNow.push_back(ball);
                continue;
            }
        } else if (ball->mFinish == 1) {
            mCollisionMgr->RemoveObj(ball);
            ball->mFinish = 2;
            mRetiredNow.push_back(ball);
            continue;
        }
        mFlying[kept++] = ball;
    }
    mFlying.resize(kept);
    // The records are read from a vector of the searcher's own, then given
    // back: they stay readable until the next frame, and no frame allocates.
    mCollisionMgr->SwapCollisions(mFrameCollisions);
    for (CollisionInfo& info : mFrameCollisions)
        NotifyCollision(info.mBall.get(), info.mObj.get());
    mCollisionMgr->SwapCollisions(mFrameCollisions);
    mFrameCollisions.clear();
    for (AIBall* ball : mRetiredNow) {
        if (ball->mFinish == 1)
            mRefinished.push_back(ball);
    }
    mRetiredNow.clear();
}

void AIMgr::CalcRetireLine(bool perBallCopies)
{
    const float unknown = std::numeric_limits<float>::infinity();
    mRetireY = unknown;
    // A ball's own copies may move as its hits make them.
    if (perBallCopies)
        return;
    float line = -unknown;
    for (const SmartPtr<PhysObj>& obj : mStaticObjects)
        line = std::max(line, obj->mBottom);
    for (const SmartPtr<PhysObj>& obj : mSimObjects) {
        const Mover* mover = obj->mMover.get();
        const int kind = mover ? std::abs(mover->mType) : 0;
        if (!mover || mover->mBaseMover || kind == 10 || kind > 15)
            return;
        // The path keeps the mover point within its radii of the anchor, by
        // kind (the bucket's radius heads for the target), and the shape
        // turns rigidly about that point.
        float rx = static_cast<float>(std::abs(mover->mRadius));
        if (mBucketRadiusTarget != 0)
            rx = std::max(rx, static_cast<float>(std::abs(mBucketRadiusTarget)));
        const float ry = mover->mRadius2 != 0 ? static_cast<float>(std::abs(mover->mRadius2)) : rx;
        float dx = rx;
        float dy = ry;
        if (kind == 0 || kind == 8 || kind == 9 || mover->mTime <= 0)
            dx = dy = 0.0f;
        else if (kind == 1 || kind == 11)
            dx = 0.0f;
        else if (kind == 2 || kind == 12)
            dy = 0.0f;
        const float drop = mover->mMoveRotation != 0.0f ? std::sqrt(dx * dx + dy * dy) : dy;
        float reach = 0.0f;
        for (float x : {obj->mLeft, obj->mRight}) {
            for (float y : {obj->mTop, obj->mBottom}) {
                const float ox = x - mover->mX;
                const float oy = y - mover->mY;
                reach = std::max(reach, std::sqrt(ox * ox + oy * oy));
            }
        }
        // One unit for the rounding of the path's sines.
        const float lowest = mover->mAnchorY + drop + reach + 1.0f;
        if (!std::isfinite(lowest))
            return;
        line = std::max(line, lowest);
    }
    mRetireY = line;
}

bool AIMgr::CanRetire(const AIBall* ball) const
{
    // Falling below everything it can never rise again; a bomb still scores
    // where it falls, and partners may meet each other.
    return ball->mY - ball->mRadius > mRetireY && ball->mVelY >= 0.0f && ball->mGravity >= 0.0f &&
           ball->mBombFrame < 0 && ball->mHoleOutDelay <= 0 && !ball->mLive && !ball->mPartner;
}

void AIMgr::BoundUntouchable()
{
    const float inf = std::numeric_limits<float>::infinity();
    Box all = {inf, inf, -inf, -inf};
    mUntouchableBoxes.clear();
    for (const PhysObj* obj : mUntouchable) {
        mUntouchableBoxes.push_back({obj->mLeft, obj->mTop, obj->mRight, obj->mBottom});
        all = {std::min(all[0], obj->mLeft), std::min(all[1], obj->mTop), std::max(all[2], obj->mRight),
               std::max(all[3], obj->mBottom)};
    }
    mUntouchableBound = all;
}

bool AIMgr::OverUntouchable(const AIBall* ball) const
{
    const auto over = [ball](const Box& box) {
        return ball->mLeft <= box[2] && ball->mRight >= box[0] && ball->mTop <= box[3] && ball->mBottom >= box[1];
    };
    // Most balls are clear of them all.
    if (!over(mUntouchableBound))
        return false;
    return std::any_of(mUntouchableBoxes.begin(), mUntouchableBoxes.end(), over);
}

bool AIMgr::HasPair(const AIBall* ball) const
{
    for (const CollisionPair& pair : mCollisionMgr->Pairs()) {
        if (pair.mBall == ball)
            return true;
    }
    return false;
}

void AIMgr::NotifyCollision(PhysObj* ball, PhysObj* obj)
{
    static_cast<AIBall*>(ball)->NotifyCollision(obj);
}

void AIMgr::UpdateFreeBallRadius(int frames)
{
    int steps = frames / 2;
    if (mBucketFrame % 2 != 0)
        steps += 1;
    mBucketFrame += frames;
    if (steps <= 0)
        return;
    bool changed = false;
    for (SmartPtr<PhysObj>& part : mBucketObjects) {
        Mover* mover = part->mMover.get();
        if (!mover || mover->mRadius == mBucketRadiusTarget)
            continue;
        if (mover->mRadius > mBucketRadiusTarget)
            mover->mRadius = std::max(mover->mRadius - steps, mBucketRadiusTarget);
        else
            mover->mRadius = std::min(mover->mRadius + steps, mBucketRadiusTarget);
        changed = true;
    }
    if (!changed)
        mBucketRadiusTarget = 0;
}

float AIMgr::KeepAngleInRange(float angle)
{
    float c = GetCanonicalAngleRad(angle);
    if (c <= HALF_PI_F || c >= THREE_HALF_PI_F) {
        if (c > HALF_PI_F)
            c -= TWO_PI_F;
        if (c > mMinAngle)
            c = mMinAngle;
    } else if (c < mMaxAngle) {
        c = mMaxAngle;
    }
    return c;
}

float AIMgr::GetAngleForZid(PhysObj* obj)
{
    Gun* gun = mBoard->GetGun();
    const float gx = gun ? gun->GetXPos() : 0.0f;
    const float gy = gun ? gun->GetYPos() : 0.0f;
    const float px = obj->GetXPos();
    const float py = obj->GetYPos();
    const float a = StableAtan2(gy - py, px - gx);
    const float dx = px - gx;
    const float dy = py - gy;
    float lift = std::fabs(StableAtan2(dx, dy)) * (dx * dx + dy * dy) * 1.3e-6f;
    if (lift > 1.0f)
        lift = 1.0f;
    if (dx < 0.0f)
        lift = -lift;
    return KeepAngleInRange(a + lift);
}

} // namespace Tando
