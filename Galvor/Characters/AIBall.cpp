// The simulated ball of the shot search: its flight, its collision filter,
// the score of each contact as the rules would count it for the current
// player, and the imitations of the powers a power-up zid triggers.

#include "Galvor/Characters/AIBall.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/CollisionPair.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

namespace {

const int STREAM_VERSION = 86;
// Frames a crumble zid stays solid for a ball after its third hit.
const int CRUMBLE_FRAMES = 96;

bool BoxesOverlap(const PhysObj* a, const PhysObj* b)
{
    // Edges that just meet count as overlap: a right edge at 50 touches a left edge at 50.
    return a->mLeft <= b->mRight && a->mRight >= b->mLeft && a->mTop <= b->mBottom && a->mBottom >= b->mTop;
}

// Scores are 32-bit; a sum past the range stays at its end.
int Saturate(int64_t v)
{
    // Callers widen to 64 bits before they add, so the sum itself cannot wrap before it is clamped
    // here.
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The result stays squared, so callers compare it with a squared radius, such as 10000 for 100.
float DistSq(PhysObj* a, PhysObj* b)
{
    const float dx = a->GetXPos() - b->GetXPos();
    const float dy = a->GetYPos() - b->GetYPos();
    return dx * dx + dy * dy;
}

// Gives the base value of a power-up zid on the computer's turn. multiplied tells the caller
// whether the score multiplier applies, which it does not for Lucky Spin. bucketChanged is set for
// Flippers and Pyramid when the current player has no turns of that power left, since the hit
// would then switch it on.
int PowerValue(PowerupType power, bool& multiplied, bool& bucketChanged, const LogicMgr& logic)
{
    multiplied = true;
    bucketChanged = false;
    const int cur = logic.CurPlayer();
    switch (power) {
    case POWERUP_GUIDE:
    case POWERUP_SPOOKYBALL:
    case POWERUP_ZENBALL:
    case POWERUP_SHOTEXTENDER:
    case POWERUP_FIREBALL: return 300;
    case POWERUP_FLIPPERS: bucketChanged = logic.PowerTurns(POWERUP_FLIPPERS, cur) <= 0; return 300;
    case POWERUP_PYRAMID: bucketChanged = logic.PowerTurns(POWERUP_PYRAMID, cur) <= 0; return 300;
    case POWERUP_LUCKYSPIN: multiplied = false; return 5000;
    default: return 100;
    }
}

// A simulated time bomb ticks every this many simulated frames, and a
// simulated shot gives up after the last value unless a bomb is pending.
constexpr int AIBALL_BOMB_STEP = 20;
constexpr int AIBALL_GIVE_UP = 500;

} // namespace

AIBall::AIBall(AIMgr* search)
    : Ball(false),
      mAIMgr(search)
{
    // Simulated balls make no sound and meet no other ball.
    mLive = false;
    // Its own update runs for every step.
    mBallUpdate = false;
    if (search && search->Field())
        mGravity = search->Field()->GetGravity();
}

AIBall::~AIBall()
{
    mContactFlags.clear();
    mOwnObjects.clear();
    mHitPegs.clear();
}

// Copying the list copies smart pointers, so both balls refer to the same own objects. The contact
// flags start out false because the copy has no pairs in the collision manager yet.
void AIBall::CopyAttributes(AIBall* from)
{
    mAngle = from->mAngle;
    mScore = from->mScore;
    mZidSum = from->mZidSum;
    mGoalPegsLeft = from->mGoalPegsLeft;
    mHitPegs = from->mHitPegs;
    mOwnObjects = from->mOwnObjects;
    mGoalHits = from->mGoalHits;
    mContactFlags.assign(mOwnObjects.size(), false);
}

// Builds this ball's own objects by reading back the bytes the writer holds, with the writer's
// sync type and fast-load setting. The shared movers are registered before the list is read,
// because references to them are looked up during the read.
void AIBall::SyncObjects(DataSync& writer, std::vector<RefCount*>& sharedMovers)
{
    DataWriter* block = writer.GetWriter();
    DataSync reader;
    reader.StartReadMemory(block->GetDataPtr(), block->GetDataLen(), false);
    reader.SetVersion(STREAM_VERSION);
    reader.SetSyncType(writer.GetSyncType());
    reader.SetFastLoad(writer.GetFastLoad());
    for (RefCount* mover : sharedMovers)
        reader.AddRefCount(mover);
    try {
        DataSync_SyncSTLListImplSimple(reader, mOwnObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    } catch (const DataReaderException&) {
        // Written just before by the search itself; a ball without its own
        // copies still flies.
        mOwnObjects.clear();
    }
    for (SmartPtr<PhysObj>& own : mOwnObjects)
        own->mAIMarked = true;
    // Update uses one index for both lists, so the flags need one entry per own object, also after
    // a failed read has emptied the list.
    mContactFlags.assign(mOwnObjects.size(), false);
}

// Maps a peg of the board to the copy this ball may touch: the one shared by the search, or else
// this ball's own at the index the search gives. That index relies on mOwnObjects keeping its
// order. The range check also covers a list emptied by a failed read; callers must expect null.
PhysObj* AIBall::CopyOf(PhysObj* boardPeg)
{
    if (PhysObj* shared = mAIMgr->FindSharedCopy(boardPeg))
        return shared;
    const int index = mAIMgr->FindPerBallIndex(boardPeg);
    if (index >= 0 && static_cast<size_t>(index) < mOwnObjects.size())
        return mOwnObjects[static_cast<size_t>(index)].get();
    return nullptr;
}

// Looks up this ball's record of a zid. A plain zid stores the frame of its hit; a crumble zid
// stores -1 and -2 for its first two hits and the frame from the third on. The pointer becomes
// invalid when mHitPegs grows.
int* AIBall::FindHit(const ZidInfo* zid)
{
    for (std::pair<ZidInfo*, int>& hit : mHitPegs) {
        if (hit.first == zid)
            return &hit.second;
    }
    return nullptr;
}

bool AIBall::IsScored(PhysObj* copy)
{
    return copy->mZidInfo && FindHit(copy->mZidInfo.get()) != nullptr;
}

void AIBall::Update()
{
    if (mFinish != 0)
        return;
    // Once armed, mBombFrame is 0 or more and the bomb is evaluated at think counts divisible by
    // 20, before the ball moves in this step.
    if (mBombFrame >= 0 && mAIMgr->ThinkCount() % AIBALL_BOMB_STEP == 0)
        DoTimeBomb();
    // Cleared before every step so that the count cannot build up over the flight.
    mBallStopCount = 0;
    Ball::Update();
    if (mAIMgr->ThinkCount() > AIBALL_GIVE_UP && mBombFrame < 0)
        mFinish = 1;
    // A multiball child shares its parent's own objects. If it updated them too, they would move
    // twice per step.
    if (!mIsChild) {
        for (SmartPtr<PhysObj>& own : mOwnObjects)
            own->Update();
    }
    // The own copies meet only this ball: their pairs go straight into the
    // searcher's pair set, outside the sort-and-sweep lists.
    CollisionMgr* cm = mAIMgr ? mAIMgr->Physics() : nullptr;
    if (!cm)
        return;
    for (size_t i = 0; i < mOwnObjects.size(); ++i) {
        PhysObj* own = mOwnObjects[i].get();
        // The pair set is touched just when the state differs from the stored flag, so a long
        // contact adds its pair once. Since the filter is part of the state, a peg that becomes
        // passable during a contact loses its pair.
        const bool touching = BoxesOverlap(this, own) && IsCollidableWith(own);
        if (touching == mContactFlags[i])
            continue;
        if (touching)
            cm->AddOwnPair(this, own);
        else
            cm->RemoveOwnPair(this, own);
        mContactFlags[i] = touching;
    }
}

bool AIBall::IsCollidableWith(PhysObj* obj)
{
    // A ball with a partner can meet that partner but no other ball.
    if (mPartner && obj->mType == PHYSOBJ_TYPE_BALL && obj != mPartner)
        return false;
    if (!Ball::IsCollidableWith(obj))
        return false;
    // Only a peg this ball has scored can be passed through; until then the
    // peg's own record need not be read.
    if (mHitPegs.empty())
        return true;
    ZidInfo* zid = obj->mZidInfo.get();
    if (!zid)
        return true;
    // Under Multiball the power-up zid becomes passable once this ball has scored it, which lets
    // the child that starts at its center leave it.
    const bool multi = zid->mZidType == ZIDTYPE_POWERUP && mAIMgr->Powerup() == POWERUP_MULTIBALL;
    if (!multi && !zid->mCrumble && !mFireball)
        return true;
    const int* hit = FindHit(zid);
    if (!hit)
        return true;
    if (multi || mFireball)
        return false;
    // A negative entry means fewer than three hits, so the zid is still solid. With the third hit
    // at frame 200 it stays solid up to count 296 and is passable from 297.
    if (zid->mCrumble)
        return *hit < 0 || mAIMgr->ThinkCount() <= *hit + CRUMBLE_FRAMES;
    return true;
}

// Scores one contact. Polygons are judged by their id, holes end the flight or move the ball, and
// zids earn points. DoExploder and DoFeverTron call this method too, for pegs the ball has not
// touched itself.
void AIBall::NotifyCollision(PhysObj* obj)
{
    AIMgr* mgr = mAIMgr;
    LogicMgr& logic = *mgr->Field()->GetLogicMgr();
    const int frame = mgr->ThinkCount();
    const int skill = mgr->SkillLevel();
    const bool computer = logic.IsComputerTurn();

    // The frames of the first two contacts are kept, and whether the very first object was moving.
    if (mNumContacts < 2) {
        if (mNumContacts == 0)
            mFirstContactMoving = obj->mMover && obj->mMoving;
        mContactFrames[mNumContacts++] = frame;
    }
    if (!obj->mLogic.empty())
        obj->NotifyCollision(this);

    if (obj->mType == PHYSOBJ_TYPE_POLY) {
        const std::string& id = obj->mId;
        if (id == "freeball") {
            // Below skill 10 the bucket ends the flight, except that a fireball gains 5000 and
            // goes on. From skill 10 the ball goes on as well, but loses 15000 when one goal peg
            // is left. A changed bucket ends the flight at any skill.
            if (skill < 10) {
                if (mFireball)
                    mScore = Saturate(static_cast<int64_t>(mScore) + 5000);
                else
                    mFinish = 1;
            } else if (mGoalPegsLeft == 1) {
                mScore = Saturate(static_cast<int64_t>(mScore) - 15000);
            }
            if (mBucketChanged)
                mFinish = 1;
        } else if (id == "flipper") {
            mFinish = 1;
        } else if (id == "freeballcover") {
            // The first touch of the cover is just noted, with 5000 for a fireball; the second
            // ends the flight.
            if (!mCoverTouched) {
                mCoverTouched = true;
                if (mFireball)
                    mScore = Saturate(static_cast<int64_t>(mScore) + 5000);
            } else {
                mFinish = 1;
            }
        } else if (id == "bumperhole") {
            // A negative skill ends the flight here. At skill 10, on the computer's turn in a duel
            // with at most two goal pegs left, the score drops to a tenth, so 30000 becomes about
            // 3000.
            if (skill < 0)
                mFinish = 1;
            else if (skill == 10 && mGoalPegsLeft <= 2 && logic.IsDuel() && computer)
                mScore = static_cast<int>(static_cast<float>(mScore) * 0.1f);
        }
    } else if (obj->mType == PHYSOBJ_TYPE_HOLE) {
        Hole* hole = static_cast<Hole*>(obj);
        // A hole with an exit sends the ball there after its delay and the flight goes on; one
        // without an exit ends it. Holes return before the zid scoring.
        if (hole->mExit) {
            if (mHoleFrame == -1)
                mHoleFrame = frame;
            SetHoleOut(hole->mExit.get(), hole->mOutDelay);
        } else {
            mFinish = 1;
        }
        if (hole->mId == "freeball" && skill == 10 && !logic.IsDuel() && mScore > 0 && !mBucketChanged)
            mScore = Saturate(static_cast<int64_t>(mScore) + 2500);
        return;
    }

    // Hits of this ball go into mHitPegs. mHit is just read here, because the zid may belong to a
    // copy that other simulated balls share.
    ZidInfo* zid = obj->mZidInfo.get();
    if (!zid || zid->mHit)
        return;
    if (mNumZidHits < 3)
        mZidHitFrames[mNumZidHits++] = frame;

    int* found = FindHit(zid);
    // The entry counts down from 0: the first hit gives -1, the second -2, and the third would
    // give -3 but stores the frame instead, which starts the CRUMBLE_FRAMES limit. Later hits
    // leave that frame alone.
    if (zid->mCrumble) {
        int entry = found ? *found : 0;
        if (entry <= 0) {
            entry -= 1;
            if (entry == -3)
                entry = frame;
        }
        if (found)
            *found = entry;
        else
            mHitPegs.emplace_back(zid, entry);
        // A crumble zid pays on its first hit alone.
        if (entry != -1)
            return;
    } else {
        if (found)
            return;
        mHitPegs.emplace_back(zid, frame);
    }
    // The zid is already in the list, so hits is at least 1 and includes this one.
    const int hits = static_cast<int>(mHitPegs.size());
    const ZidType type = zid->mZidType;

    if (type == ZIDTYPE_GOAL && mNumGoalHits < 2)
        mGoalHitFrames[mNumGoalHits++] = frame;
    if (type == ZIDTYPE_POWERUP && mPowerZidFrame == -1)
        mPowerZidFrame = frame;

    int64_t value = 10;
    bool multiplied = true;
    switch (type) {
    case ZIDTYPE_NORMAL: value = 10; break;
    case ZIDTYPE_GOAL: value = 100; break;
    case ZIDTYPE_SCORE: value = 500; break;
    case ZIDTYPE_POWERUP:
        if (computer) {
            bool changesBucket = false;
            value = PowerValue(mAIMgr->Powerup(), multiplied, changesBucket, logic);
            if (changesBucket)
                mBucketChanged = true;
        } else {
            value = 50;
        }
        break;
    default: value = 10; break;
    }

    // On the computer's turn early hits weigh more, since the value is divided by the hits so far.
    // A last goal peg hit first goes from 100 to 150, then to 500 (1500 / 3), then to 1250 (5000 /
    // 4), and in a duel to 5000, before the multiplier.
    if (computer) {
        if (hits == 1 && mGoalPegsLeft == 1 && type == ZIDTYPE_GOAL)
            value = static_cast<int64_t>(static_cast<double>(value) * 1.5);
        value = static_cast<int64_t>(10.0f * static_cast<float>(value) / static_cast<float>(hits + 2));
        if (mGoalPegsLeft <= 2) {
            const unsigned sum = static_cast<unsigned>(mGoalPegsLeft) + static_cast<unsigned>(hits);
            value = static_cast<int64_t>(10.0f * static_cast<float>(value) / static_cast<float>(sum + 2u));
        }
        if (hits == 1 && type == ZIDTYPE_GOAL && logic.IsDuel())
            value *= 4;
    }
    // The multiplier uses the goal pegs left before this hit; mGoalPegsLeft is lowered further
    // down.
    if (multiplied)
        value *= logic.CalcScoreMult(mGoalPegsLeft);
    // The cap comes after the multiplier, so it limits the final value of a score zid.
    if (type == ZIDTYPE_SCORE)
        value = std::min<int64_t>(value, 10000);
    const int v = Saturate(value);

    if (type == ZIDTYPE_POWERUP) {
        // hits and v are fixed before this point because DoExploder and DoFeverTron call back into
        // this method and make mHitPegs grow. The zid that set them off is already recorded, so it
        // is not paid again if they reach it. Setting mBombFrame to 0 arms the bomb that Update
        // then evaluates.
        switch (mAIMgr->Powerup()) {
        case POWERUP_MULTIBALL: DoMultiball(obj); break;
        case POWERUP_SPACEBLAST: DoExploder(obj); break;
        case POWERUP_FLOWERPOWER: DoFeverTron(obj); break;
        case POWERUP_TIMEBOMB: mBombFrame = 0; break;
        default: break;
        }
    } else if (type == ZIDTYPE_SCORE) {
        mScoreZidValue = v;
    }

    // A chain pays more than its pegs: n pegs of value v earn v n squared.
    mZidSum = Saturate(static_cast<int64_t>(mZidSum) + v);
    // Three pegs worth 10 in a row gain 10, 30 and 50, a total of 90, which is 10 times 3 squared.
    const int gain = Saturate(static_cast<int64_t>(v) * (hits - 1) + mZidSum);
    mScore = Saturate(static_cast<int64_t>(mScore) + gain);

    if (type == ZIDTYPE_GOAL) {
        mGoalHits += 1;
        mGoalPegsLeft -= 1;
        // A child passes its goals and gains on to its parent, so the parent's totals cover both
        // balls. Hits of the parent are not passed to the child.
        if (mIsChild && mPartner) {
            mPartner->mGoalHits += 1;
            mPartner->mGoalPegsLeft -= 1;
        }
    }
    if (mIsChild && mPartner) {
        mPartner->mZidSum = Saturate(static_cast<int64_t>(mPartner->mZidSum) + v);
        mPartner->mScore = Saturate(static_cast<int64_t>(mPartner->mScore) + gain);
    }
}

void AIBall::DoMultiball(PhysObj* zid)
{
    AIMgr* mgr = mAIMgr;
    const float zx = zid->GetXPos();
    const float zy = zid->GetYPos();
    float h;
    // The child leaves on the side where the zid lies as seen from the ball, so the two move
    // apart. A random number is drawn just when both have the same x.
    if (zx < mX)
        h = -1.0f;
    else if (zx > mX)
        h = 1.0f;
    else
        h = mgr->Field()->GetLogicMgr()->ShotRand1() % 2 == 0 ? -1.0f : 1.0f;
    SmartPtr<AIBall> child(new AIBall(mgr));
    // The attributes are copied after the zid was recorded but before its value is added, so the
    // child knows the zid as hit without its points.
    child->CopyAttributes(this);
    child->SetPos(zx, zy);
    child->SetVelocity(0.5f * h, -3.0f);
    // mLive is off for other simulated balls; turning it on for both lets the partners meet each
    // other.
    child->mLive = true;
    mLive = true;
    child->mPartner = this;
    mPartner = child.get();
    child->mIsChild = true;
    mgr->AddBall(child);
}

void AIBall::DoExploder(PhysObj* zid)
{
    LogicMgr& logic = *mAIMgr->Field()->GetLogicMgr();
    // The rules' list names the board's pegs; the blast reaches this
    // search's copies of them, never the board.
    std::vector<PhysObj*> reached;
    // The pegs within a radius of 100 are collected first and notified afterwards, so the choice
    // rests on the state before the blast and not on what the scoring changes.
    for (const SmartPtr<PhysObj>& peg : logic.Pegs()) {
        PhysObj* copy = CopyOf(peg.get());
        if (!copy || !copy->mZidInfo || copy->mZidInfo->mHit || !copy->IsVisible())
            continue;
        if (DistSq(copy, zid) <= 10000.0f)
            reached.push_back(copy);
    }
    for (PhysObj* copy : reached)
        NotifyCollision(copy);
}

void AIBall::DoFeverTron(PhysObj* zid)
{
    LogicMgr& logic = *mAIMgr->Field()->GetLogicMgr();
    std::vector<std::pair<float, PhysObj*>> goals;
    for (const SmartPtr<PhysObj>& peg : logic.Pegs()) {
        PhysObj* copy = CopyOf(peg.get());
        if (!copy || !copy->mZidInfo || copy->mZidInfo->mZidType != ZIDTYPE_GOAL || copy->mZidInfo->mHit ||
            !copy->IsVisible() || IsScored(copy))
            continue;
        goals.emplace_back(DistSq(copy, zid), copy);
    }
    // Comparing distances alone in a stable sort leaves equally distant pegs in the order of the
    // rules' list, so the result does not depend on pointer values.
    std::stable_sort(
        goals.begin(), goals.end(),
        [](const std::pair<float, PhysObj*>& a, const std::pair<float, PhysObj*>& b) { return a.first < b.first; });
    // A fifth of the remaining goal pegs, rounded up: 12 left give ceil(2.4) = 3. The count comes
    // from the rules, so goals hit in this simulation still count. The loop also stops when there
    // are fewer candidates.
    const size_t n = static_cast<size_t>(std::ceil(0.2 * static_cast<double>(logic.LeftGoalPegs().size())));
    for (size_t i = 0; i < n && i < goals.size(); ++i)
        NotifyCollision(goals[i].second);
}

// Works out what the shot would be worth if the bomb went off at the ball's present place. It uses
// local totals and leaves mScore and mHitPegs alone, so each tick is judged separately and the
// best one is kept.
void AIBall::DoTimeBomb()
{
    LogicMgr& logic = *mAIMgr->Field()->GetLogicMgr();
    int64_t score = mScore;
    int64_t sum = mZidSum;
    int64_t hits = static_cast<int64_t>(mHitPegs.size());
    int goals = mGoalPegsLeft;
    bool goalInBlast = false;
    for (const SmartPtr<PhysObj>& peg : logic.Pegs()) {
        PhysObj* copy = CopyOf(peg.get());
        if (!copy || !copy->mZidInfo || copy->mZidInfo->mHit || !copy->IsVisible() || IsScored(copy))
            continue;
        const float dx = copy->GetXPos() - mX;
        const float dy = copy->GetYPos() - mY;
        // The blast reaches 80, since 80 squared is 6400.
        if (dx * dx + dy * dy > 6400.0f)
            continue;
        int64_t value = 10;
        // The count before this peg's own decrement feeds the multiplier, as in NotifyCollision.
        const int before = goals;
        if (copy->mZidInfo->mZidType == ZIDTYPE_SCORE) {
            value = 500;
        } else if (copy->mZidInfo->mZidType == ZIDTYPE_GOAL) {
            value = 100;
            goals -= 1;
            goalInBlast = true;
        }
        value *= logic.CalcScoreMult(before);
        sum += value;
        // This is the chain rule of NotifyCollision, with hits raised afterwards. From a fresh
        // ball at multiplier 1, two plain pegs give 10 and then 10 * 1 + 20 = 30, so 40 in total,
        // which is 10 times 2 squared.
        score += value * hits + sum;
        hits += 1;
    }
    const int result = Saturate(score);
    // A tick counts only if the ball has hit a goal peg or the blast reaches one. On equal scores
    // the later tick replaces the earlier.
    if ((mGoalHits > 0 || goalInBlast) && result >= mBombScore) {
        mBombScore = result;
        mBombFrame = mAIMgr->ThinkCount();
        mBombGoalsLeft = goals;
    }
}

} // namespace Tando
