#include "Galvor/Objects/CollisionMgr.h"

#include <algorithm>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"

namespace Tando {

namespace {

// Room the one-ball cache leaves around the probe.
const float CACHE_MARGIN = 75.0f;

bool BoxesOverlap(const PhysObj* a, const PhysObj* b)
{
    return a->mLeft <= b->mRight && a->mRight >= b->mLeft && a->mTop <= b->mBottom && a->mBottom >= b->mTop;
}

bool BoxOverlaps(const PhysObj* a, float x1, float y1, float x2, float y2)
{
    return a->mLeft <= x2 && a->mRight >= x1 && a->mTop <= y2 && a->mBottom >= y1;
}

} // namespace

CollisionMgr::CollisionMgr()
    : mTeleported(false),
      mPairs(std::less<CollisionPair>(), NodePoolAllocator<CollisionPair>(&mPairPool)),
      mPairIter(mPairs.end()),
      mCacheMinX(0.0f),
      mCacheMaxX(0.0f),
      mCacheMinY(0.0f),
      mCacheMaxY(0.0f),
      mIgnorePegs(false),
      mOneBallPairs(std::less<CollisionPair>(), NodePoolAllocator<CollisionPair>(&mPairPool)),
      mWalkBall(nullptr),
      mPairIterMoved(false)
{
}

CollisionMgr::~CollisionMgr() {}

bool CollisionMgr::CanPair(PhysObj* a, PhysObj* b)
{
    if (a == b)
        return false;
    bool aBall = a->mType == 2;
    bool bBall = b->mType == 2;
    if (!aBall && !bBall)
        return false;
    if (aBall && bBall)
        return static_cast<Ball*>(a)->mLive && static_cast<Ball*>(b)->mLive;
    return true;
}

void CollisionMgr::Clear()
{
    mPairs.clear();
    mPairIter = mPairs.end();
    mPairIterMoved = true;
    mWalkBall = nullptr;
    mEndPointsX.clear();
    mEndPointsY.clear();
}

void CollisionMgr::AddObj(PhysObj* obj)
{
    for (const EndPoint& end : mEndPointsX) {
        if (!end.mIsMin)
            continue;
        PhysObj* other = end.mObj;
        if (CanPair(obj, other) && BoxesOverlap(obj, other))
            mPairs.insert(CollisionPair(obj, other));
    }
    AddObj(obj, &obj->mLeft, &obj->mRight, mEndPointsX);
    AddObj(obj, &obj->mTop, &obj->mBottom, mEndPointsY);
}

void CollisionMgr::AddObj(PhysObj* obj, float* min, float* max, std::vector<EndPoint>& axis)
{
    // The binary searches need sorted lists; sorting may also change pairs.
    SortEndPoints(mEndPointsX);
    SortEndPoints(mEndPointsY);
    EndPoint lo(obj, min, true);
    axis.insert(std::lower_bound(axis.begin(), axis.end(), lo), lo);
    EndPoint hi(obj, max, false);
    axis.insert(std::lower_bound(axis.begin(), axis.end(), hi), hi);
}

void CollisionMgr::RemoveObj(PhysObj* obj)
{
    RemoveObj(obj, mEndPointsX);
    RemoveObj(obj, mEndPointsY);
    for (PairSet::iterator it = mPairs.begin(); it != mPairs.end();) {
        if (it->BallObj() != obj && it->mOther != obj) {
            ++it;
            continue;
        }
        it = ErasePair(it);
    }
    // An object removed in the middle of a walk is no longer resolved there.
    if (mWalkBall == obj)
        mWalkBall = nullptr;
    mCandidates.erase(std::remove(mCandidates.begin(), mCandidates.end(), obj), mCandidates.end());
}

CollisionMgr::PairSet::iterator CollisionMgr::ErasePair(PairSet::iterator it)
{
    // Keeps a walk of Update valid when a pair goes under its feet.
    if (mPairIter == it) {
        ++mPairIter;
        mPairIterMoved = true;
    }
    return mPairs.erase(it);
}

void CollisionMgr::RemoveObj(PhysObj* obj, std::vector<EndPoint>& axis)
{
    axis.erase(std::remove_if(axis.begin(), axis.end(), [obj](const EndPoint& e) { return e.mObj == obj; }),
               axis.end());
}

void CollisionMgr::SortEndPoints(std::vector<EndPoint>& axis)
{
    size_t n = axis.size();
    if (n == 0)
        return;
    EndPoint* ends = axis.data();
    // Each value is read once, as the walk reaches it: everything before
    // the walk is fresh.
    ends[0].mCached = *ends[0].mValue;
    // Insertion sort that shifts instead of swapping; each element passed is
    // one swap, handled in the same order as swapping would. Equal values
    // pass each other too, so a run of equal ends comes out reversed on
    // every sort; boxes that only touch lose and regain their pair on
    // alternate sorts.
    size_t i = 1;
    while (i < n) {
        ends[i].mCached = *ends[i].mValue;
        if (ends[i - 1].mCached < ends[i].mCached) {
            ++i;
            continue;
        }
        if (!ends[i].mIsBall && !ends[i - 1].mIsBall && ends[i - 1].mCached == ends[i].mCached) {
            // Pegs in one row or column share their ends. Where such a run
            // of ends of objects that are not game balls sits on a smaller
            // end (or the start), each of its new elements would pass just
            // the run before it, and no pair can change between them: the
            // outcome, the new elements reversed ahead of the old ones, is
            // made in one go instead of one swap at a time.
            const float v = ends[i].mCached;
            size_t start = i - 1;
            while (start > 0 && ends[start - 1].mCached == v && !ends[start - 1].mIsBall)
                --start;
            if (start == 0 || ends[start - 1].mCached < v) {
                size_t stop = i + 1;
                while (stop < n && !ends[stop].mIsBall && (ends[stop].mCached = *ends[stop].mValue) == v)
                    ++stop;
                if (start + 1 == i) {
                    // The usual case: the whole run was in order before.
                    std::reverse(ends + start, ends + stop);
                } else {
                    std::reverse(ends + i, ends + stop);
                    std::rotate(ends + start, ends + i, ends + stop);
                }
                i = stop;
                continue;
            }
        }
        EndPoint b = ends[i];
        size_t j = i;
        while (j >= 1 && !(ends[j - 1].mCached < b.mCached)) {
            const EndPoint& a = ends[j - 1];
            // Only a pair with a game ball can change.
            if ((a.mIsBall || b.mIsBall) && a.mIsMin != b.mIsMin) {
                if (a.mIsMin) {
                    if (CanPair(a.mObj, b.mObj)) {
                        PairSet::iterator it = mPairs.find(CollisionPair(a.mObj, b.mObj));
                        if (it != mPairs.end())
                            ErasePair(it);
                    }
                } else if (CanPair(a.mObj, b.mObj) && BoxesOverlap(a.mObj, b.mObj))
                    mPairs.insert(CollisionPair(a.mObj, b.mObj));
            }
            ends[j] = a;
            --j;
        }
        ends[j] = b;
        ++i;
    }
}

void CollisionMgr::FinishWalkBall()
{
    if (mWalkBall)
        mWalkBall->DoCollideUpdate(mCandidates, nullptr);
    mCandidates.clear();
}

void CollisionMgr::NotifyCollision(Ball* a, PhysObj* b)
{
    CollisionMgr* mgr = static_cast<CollisionMgr*>(PhysObj::mNotifyCollisionData);
    if (!mgr)
        return;
    if (a->mType == 2)
        mgr->mCollisions.push_back(CollisionInfo(a, b));
    else if (b->mType == 2)
        mgr->mCollisions.push_back(CollisionInfo(static_cast<Ball*>(b), static_cast<PhysObj*>(a)));
}

void CollisionMgr::Update(bool record)
{
    mCandidates.clear();
    if (record) {
        PhysObj::mNotifyCollisionFunc = &CollisionMgr::NotifyCollision;
        PhysObj::mNotifyCollisionData = this;
        mCollisions.clear();
    }
    SortEndPoints(mEndPointsX);
    SortEndPoints(mEndPointsY);

    mWalkBall = nullptr;
    mPairIter = mPairs.begin();
    while (mPairIter != mPairs.end()) {
        Ball* ball = mPairIter->mBall;
        PhysObj* other = mPairIter->mOther;
        if (ball != mWalkBall) {
            FinishWalkBall();
            mWalkBall = ball;
        }
        mPairIterMoved = false;
        if (ball->IsCollidableWith(other)) {
            switch (other->mType) {
            case 1: static_cast<Hole*>(other)->CheckCollision(ball); break;
            case 2: ball->CheckBallCollision(static_cast<Ball*>(other)); break;
            case 3:
            case 4:
            case 5: mCandidates.push_back(other); break;
            default: break;
            }
        }
        // A removal during the tests (from a collision hook) has already
        // moved the walk on to the next pair.
        if (!mPairIterMoved)
            ++mPairIter;
    }
    FinishWalkBall();
    mWalkBall = nullptr;
    PhysObj::mNotifyCollisionFunc = nullptr;
}

void CollisionMgr::BeginUpdateOneBall(Ball* ball)
{
    mCacheMinX = ball->mLeft - CACHE_MARGIN;
    mCacheMaxX = ball->mRight + CACHE_MARGIN;
    mCacheMinY = ball->mTop - CACHE_MARGIN;
    mCacheMaxY = ball->mBottom + CACHE_MARGIN;
    mCache.clear();
    for (const EndPoint& end : mEndPointsX) {
        if (end.mIsMin)
            continue;
        PhysObj* obj = end.mObj;
        if (!BoxOverlaps(obj, mCacheMinX, mCacheMinY, mCacheMaxX, mCacheMaxY))
            continue;
        if (mIgnorePegs && obj->mZidInfo)
            continue;
        mCache.push_back(obj);
    }
}

bool CollisionMgr::UpdateOneBall(Ball* ball, TandoVector2* hitOut)
{
    mCandidates.clear();
    bool result = false;
    if (ball->mRight > mCacheMaxX || ball->mLeft < mCacheMinX || ball->mTop < mCacheMinY || ball->mBottom > mCacheMaxY)
        BeginUpdateOneBall(ball);
    for (PhysObj* obj : mCache) {
        if (!obj->mCollidable || !BoxesOverlap(obj, ball))
            continue;
        switch (obj->mType) {
        case 1: {
            Hole* hole = static_cast<Hole*>(obj);
            PhysObj* exit = hole->mExit.get();
            if (!exit || !hole->CheckCollision(ball))
                break;
            mTeleported = true;
            ball->SetHoleOut(exit, 0);
            bool holeMoves = hole->mMover && hole->mMoving;
            bool exitMoves = exit->mMover && exit->mMoving;
            if (holeMoves || exitMoves) {
                result = true;
                if (hitOut)
                    *hitOut = TandoVector2(ball->mX, ball->mY);
            }
            break;
        }
        case 3:
        case 4:
        case 5: mOneBallPairs.insert(CollisionPair(ball, obj)); break;
        default: break;
        }
    }
    for (const CollisionPair& pair : mOneBallPairs)
        mCandidates.push_back(pair.mOther);
    if (!mCandidates.empty() && ball->DoCollideUpdate(mCandidates, hitOut))
        result = true;
    if (!ball->mMoved)
        ball->DoNonCollideUpdate();
    mOneBallPairs.clear();
    return result;
}

} // namespace Tando
