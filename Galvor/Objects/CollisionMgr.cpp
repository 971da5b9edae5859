#include "Galvor/Objects/CollisionMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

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

// The first of the sorted values that is not less than v, searched outwards
// from hint: a few steps by hand, as an end mostly moves past none or one
// other between sorts, then by doubling steps.
inline size_t CollisionMgrLowerBoundNear(const float* values, size_t count, size_t hint, float v)
{
    if (hint > count)
        hint = count;
    for (int step = 0; step < 4; ++step) {
        if (hint < count && values[hint] < v)
            ++hint;
        else if (hint > 0 && !(values[hint - 1] < v))
            --hint;
        else
            return hint;
    }
    size_t lo;
    size_t hi;
    if (hint < count && values[hint] < v) {
        lo = hint + 1;
        size_t step = 1;
        for (;;) {
            hi = lo + step;
            if (hi >= count) {
                hi = count;
                break;
            }
            if (!(values[hi - 1] < v))
                break;
            lo = hi;
            step *= 2;
        }
    } else {
        hi = hint;
        lo = hint;
        size_t step = 1;
        while (lo > 0 && !(values[lo - 1] < v)) {
            hi = lo - 1;
            lo = lo > step ? lo - step : 0;
            step *= 2;
        }
    }
    return static_cast<size_t>(std::lower_bound(values + lo, values + hi, v) - values);
}

// One axis of objects added in turn to an empty manager, built at once; false
// where a ball's end equals another end (the sorts between the adds would
// change pairs) or a value is not a number.
//
// Adding in turn sorts each axis twice between two adds, with nothing
// moving: each sort only reverses the runs of equal moving ends and flips the
// reading of the fixed ones. So the fixed ends stand as inserted: after the
// equal ones on X (inserted when the flag is set), before them on Y. The
// moving ends, each inserted before its equals, get one more sort on X after
// the last add and none on Y. Either way: by value, then in the order of the
// adds on X and against it on Y.
bool CollisionMgrFillAxis(const std::vector<PhysObj*>& objs, bool x, CollisionMgr::EndPointList& axis)
{
    struct Key {
        float mValue;
        int64_t mTurn;
        CollisionMgr::EndPoint mEnd;
        bool operator<(const Key& o) const { return mValue != o.mValue ? mValue < o.mValue : mTurn < o.mTurn; }
    };
    std::vector<Key> statics;
    std::vector<Key> moving;
    statics.reserve(2 * objs.size());
    moving.reserve(2 * objs.size());
    int64_t turn = 0;
    for (PhysObj* obj : objs) {
        float* min = x ? &obj->mLeft : &obj->mTop;
        float* max = x ? &obj->mRight : &obj->mBottom;
        std::vector<Key>& part = CollisionMgr::IsMovingObj(obj) ? moving : statics;
        for (float* value : {min, max}) {
            if (std::isnan(*value))
                return false;
            part.push_back(Key{*value, x ? turn : -turn, CollisionMgr::EndPoint(obj, value, value == min)});
            ++turn;
        }
    }
    std::sort(statics.begin(), statics.end());
    std::sort(moving.begin(), moving.end());
    axis.clear();
    axis.mStatics.reserve(statics.size());
    axis.mStaticValues.reserve(statics.size());
    for (const Key& k : statics) {
        axis.mStatics.push_back(k.mEnd);
        axis.mStaticValues.push_back(k.mValue);
    }
    axis.mMoving.reserve(moving.size());
    for (size_t i = 0; i < moving.size(); ++i) {
        const Key& k = moving[i];
        if (k.mEnd.mIsBall) {
            const bool tied = (i > 0 && moving[i - 1].mValue == k.mValue) ||
                              (i + 1 < moving.size() && moving[i + 1].mValue == k.mValue) ||
                              std::binary_search(axis.mStaticValues.begin(), axis.mStaticValues.end(), k.mValue);
            if (tied)
                return false;
        }
        CollisionMgr::EndPoint e = k.mEnd;
        e.mGap = static_cast<uint32_t>(std::lower_bound(statics.begin(), statics.end(), k) - statics.begin());
        axis.mMoving.push_back(e);
    }
    return true;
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

bool CollisionMgr::IsMovingObj(const PhysObj* obj)
{
    return obj->mType == 2 || obj->mMover;
}

void CollisionMgr::EndPointList::clear()
{
    mStaticValues.clear();
    mStatics.clear();
    mMoving.clear();
    mReversed = false;
}

bool CollisionMgr::EndPointList::StaticBefore(size_t k, float v, uint32_t gap, bool reversed) const
{
    const float sv = mStaticValues[k];
    if (sv != v)
        return sv < v;
    return reversed ? k >= gap : k < gap;
}

bool CollisionMgr::EndPointList::StaticBeforeStatic(size_t k1, size_t k2, bool reversed) const
{
    const float v1 = mStaticValues[k1];
    const float v2 = mStaticValues[k2];
    if (v1 != v2)
        return v1 < v2;
    return reversed ? k1 > k2 : k1 < k2;
}

void CollisionMgr::EndPointList::InOrder(std::vector<EndPoint>& out) const
{
    out.clear();
    const size_t n = mStatics.size();
    const float* values = mStaticValues.data();
    // Where each moving end stands among the fixed ones as they read now.
    std::vector<std::pair<uint32_t, uint32_t>>& places = mPlaces;
    places.clear();
    for (uint32_t i = 0; i < mMoving.size(); ++i) {
        const EndPoint& e = mMoving[i];
        uint32_t gap = e.mGap;
        if (mReversed) {
            const size_t r0 = static_cast<size_t>(std::lower_bound(values, values + n, e.mCached) - values);
            const size_t r1 = static_cast<size_t>(std::upper_bound(values, values + n, e.mCached) - values);
            if (r0 < r1)
                gap = static_cast<uint32_t>(r0 + r1 - gap);
        }
        places.emplace_back(gap, i);
    }
    // By place, then list order among the moving ends.
    std::sort(places.begin(), places.end());
    size_t next = 0;
    size_t i = 0;
    while (i < n) {
        size_t j = i + 1;
        if (mReversed) {
            while (j < n && values[j] == values[i])
                ++j;
        }
        for (size_t a = i; a < j; ++a) {
            while (next < places.size() && places[next].first == a)
                out.push_back(mMoving[places[next++].second]);
            out.push_back(mStatics[mReversed ? i + j - 1 - a : a]);
        }
        i = j;
    }
    while (next < places.size())
        out.push_back(mMoving[places[next++].second]);
}

std::vector<CollisionMgr::EndPoint> CollisionMgr::EndPointList::InOrder() const
{
    std::vector<EndPoint> out;
    InOrder(out);
    return out;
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
    // Only a ball pairs with a fixed object, and balls are never fixed; the
    // order of the insertions does not matter to the set.
    const bool ball = obj->mType == 2;
    for (const std::vector<EndPoint>* part : {&mEndPointsX.mMoving, &mEndPointsX.mStatics}) {
        if (!ball && part == &mEndPointsX.mStatics)
            continue;
        for (const EndPoint& end : *part) {
            if (!end.mIsMin)
                continue;
            PhysObj* other = end.mObj;
            if (CanPair(obj, other) && BoxesOverlap(obj, other))
                mPairs.insert(CollisionPair(obj, other));
        }
    }
    AddObj(obj, &obj->mLeft, &obj->mRight, mEndPointsX);
    AddObj(obj, &obj->mTop, &obj->mBottom, mEndPointsY);
}

void CollisionMgr::AddObjs(const std::vector<PhysObj*>& objs)
{
    if (mPairs.empty() && mEndPointsX.empty() && mEndPointsY.empty() && !mEndPointsX.mReversed &&
        !mEndPointsY.mReversed) {
        EndPointList x;
        EndPointList y;
        if (CollisionMgrFillAxis(objs, true, x) && CollisionMgrFillAxis(objs, false, y)) {
            // An even number of sorts per axis: both read as they stand.
            mEndPointsX = std::move(x);
            mEndPointsY = std::move(y);
            // Without ties the sorts change no pair: the pairs are those
            // each add finds overlapping.
            for (PhysObj* obj : objs) {
                if (obj->mType != 2)
                    continue;
                for (PhysObj* other : objs) {
                    if (CanPair(obj, other) && BoxesOverlap(obj, other))
                        mPairs.insert(CollisionPair(obj, other));
                }
            }
            return;
        }
    }
    for (PhysObj* obj : objs)
        AddObj(obj);
}

void CollisionMgr::AddObj(PhysObj* obj, float* min, float* max, EndPointList& axis)
{
    // The insertions need sorted lists; sorting may also change pairs.
    SortEndPoints(mEndPointsX);
    SortEndPoints(mEndPointsY);
    InsertEnd(axis, EndPoint(obj, min, true));
    InsertEnd(axis, EndPoint(obj, max, false));
}

void CollisionMgr::InsertEnd(EndPointList& axis, const EndPoint& end)
{
    // The new end goes before every end that is not less than it.
    const float v = end.mCached;
    std::vector<float>& values = axis.mStaticValues;
    if (IsMovingObj(end.mObj)) {
        EndPoint e = end;
        // Ahead of the whole run of fixed ends equal to it, as they read now.
        e.mGap = static_cast<uint32_t>((axis.mReversed ? std::upper_bound(values.begin(), values.end(), v)
                                                       : std::lower_bound(values.begin(), values.end(), v)) -
                                       values.begin());
        std::vector<EndPoint>& moving = axis.mMoving;
        auto at = std::lower_bound(moving.begin(), moving.end(), e,
                                   [](const EndPoint& a, const EndPoint& b) { return a.mCached < b.mCached; });
        moving.insert(at, e);
        return;
    }
    const size_t k = static_cast<size_t>((axis.mReversed ? std::upper_bound(values.begin(), values.end(), v)
                                                         : std::lower_bound(values.begin(), values.end(), v)) -
                                         values.begin());
    values.insert(values.begin() + static_cast<long>(k), v);
    axis.mStatics.insert(axis.mStatics.begin() + static_cast<long>(k), end);
    for (EndPoint& e : axis.mMoving) {
        if (e.mCached > v || (e.mCached == v && !axis.mReversed))
            ++e.mGap;
    }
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

void CollisionMgr::RemoveObj(PhysObj* obj, EndPointList& axis)
{
    for (size_t k = axis.mStatics.size(); k-- > 0;) {
        if (axis.mStatics[k].mObj != obj)
            continue;
        axis.mStatics.erase(axis.mStatics.begin() + static_cast<long>(k));
        axis.mStaticValues.erase(axis.mStaticValues.begin() + static_cast<long>(k));
        for (EndPoint& e : axis.mMoving) {
            if (e.mGap > k)
                --e.mGap;
        }
    }
    axis.mMoving.erase(
        std::remove_if(axis.mMoving.begin(), axis.mMoving.end(), [obj](const EndPoint& e) { return e.mObj == obj; }),
        axis.mMoving.end());
}

void CollisionMgr::ApplyEvent(const StaticEvent& event)
{
    if (event.mInsert) {
        if (BoxesOverlap(event.mBall, event.mOther))
            mPairs.insert(CollisionPair(event.mBall, event.mOther));
        return;
    }
    PairSet::iterator it = mPairs.find(CollisionPair(event.mBall, event.mOther));
    if (it != mPairs.end())
        ErasePair(it);
}

bool CollisionMgr::EventLater(const EndPointList& axis, const StaticEvent& a, const StaticEvent& b) const
{
    // A swap happens when the later of its two ends is sorted in; compare
    // those ends' places when the sort began.
    const bool aBall = a.mStaticWasBefore;
    const bool bBall = b.mStaticWasBefore;
    const bool reversed = axis.mReversed;
    if (aBall && bBall)
        return a.mBallOrder < b.mBallOrder;
    if (!aBall && !bBall)
        return axis.StaticBeforeStatic(a.mStatic, b.mStatic, reversed);
    if (aBall)
        return !axis.StaticBefore(b.mStatic, a.mBallPrev, a.mBallGap, reversed);
    return axis.StaticBefore(a.mStatic, b.mBallPrev, b.mBallGap, reversed);
}

void CollisionMgr::SortEndPoints(EndPointList& axis)
{
    std::vector<EndPoint>& moving = axis.mMoving;
    const size_t n = moving.size();
    for (size_t i = 0; i < n; ++i) {
        EndPoint& e = moving[i];
        e.mPrev = e.mCached;
        e.mCached = *e.mValue;
        e.mOrder = static_cast<uint32_t>(i);
    }
    // The moving ends among themselves: the insertion sort, each element
    // passed one swap; equal values pass each other too, so boxes that only
    // touch lose and regain their pair on alternate sorts.
    EndPoint* ends = moving.data();
    for (size_t i = 1; i < n; ++i) {
        if (ends[i - 1].mCached < ends[i].mCached)
            continue;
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
    }

    // Each moving end against the fixed ends: those it passes are the ones
    // between its old and new value, with the runs equal to either.
    const bool was = axis.mReversed;
    const bool now = !was;
    const float* values = axis.mStaticValues.data();
    const size_t count = axis.mStaticValues.size();
    mEvents.clear();
    for (EndPoint& e : moving) {
        const float v0 = e.mPrev;
        const float v1 = e.mCached;
        // An end of a mover that stood still keeps its place, and only a
        // ball's ends change pairs.
        if (v1 == v0 && !e.mIsBall)
            continue;
        const uint32_t gap0 = e.mGap;
        // The runs of fixed ends equal to the old and the new value, found
        // from the old place: an end moves little in one update.
        const size_t a0 = CollisionMgrLowerBoundNear(values, count, gap0, v0);
        size_t b0 = a0;
        while (b0 < count && values[b0] == v0)
            ++b0;
        size_t a1 = a0;
        size_t b1 = b0;
        if (v1 != v0) {
            a1 = CollisionMgrLowerBoundNear(values, count, gap0, v1);
            b1 = a1;
            while (b1 < count && values[b1] == v1)
                ++b1;
        }
        uint32_t gap1;
        if (a1 == b1)
            gap1 = static_cast<uint32_t>(a1);
        else if (v1 == v0)
            gap1 = gap0;
        else if (v1 > v0)
            gap1 = static_cast<uint32_t>(now ? a1 : b1);
        else
            gap1 = static_cast<uint32_t>(now ? b1 : a1);
        e.mGap = gap1;
        const size_t first = a0 < a1 ? a0 : a1;
        const size_t last = b0 < b1 ? b1 : b0;
        if (!e.mIsBall)
            continue;
        for (size_t k = first; k < last; ++k) {
            const EndPoint& s = axis.mStatics[k];
            if (s.mIsMin == e.mIsMin)
                continue;
            const bool before0 = axis.StaticBefore(k, v0, gap0, was);
            if (before0 == axis.StaticBefore(k, v1, gap1, now))
                continue;
            // The earlier of the two ends decides: a minimum ahead of a
            // maximum parts the pair, a maximum ahead of a minimum may join it.
            const bool insert = before0 ? !s.mIsMin : !e.mIsMin;
            mEvents.push_back(
                StaticEvent{e.mObj, s.mObj, insert, e.mIsMin, before0, static_cast<uint32_t>(k), v0, gap0, e.mOrder});
        }
    }
    if (!mEvents.empty()) {
        // A pair's two changes on one axis (one per end of the ball) are
        // made in the order of their swaps; changes of different pairs
        // do not depend on each other.
        std::sort(mEvents.begin(), mEvents.end(), [](const StaticEvent& a, const StaticEvent& b) {
            std::less<const PhysObj*> less;
            if (a.mBall != b.mBall)
                return less(a.mBall, b.mBall);
            if (a.mOther != b.mOther)
                return less(a.mOther, b.mOther);
            return a.mBallEndIsMin && !b.mBallEndIsMin;
        });
        for (size_t i = 0; i < mEvents.size(); ++i) {
            const StaticEvent& a = mEvents[i];
            if (i + 1 < mEvents.size() && mEvents[i + 1].mBall == a.mBall && mEvents[i + 1].mOther == a.mOther) {
                const StaticEvent& b = mEvents[i + 1];
                if (EventLater(axis, a, b)) {
                    ApplyEvent(a);
                    ApplyEvent(b);
                } else {
                    ApplyEvent(b);
                    ApplyEvent(a);
                }
                ++i;
                continue;
            }
            ApplyEvent(a);
        }
    }
    axis.mReversed = now;
}

void CollisionMgr::FinishWalkBall()
{
    if (mWalkBall)
        mWalkBall->DoCollideUpdate(mCandidates, nullptr, mListener);
    mCandidates.clear();
}

void CollisionMgr::BallCollided(Ball* a, PhysObj* b)
{
    if (a->mType == 2)
        mCollisions.push_back(CollisionInfo(a, b));
    else if (b->mType == 2)
        mCollisions.push_back(CollisionInfo(static_cast<Ball*>(b), static_cast<PhysObj*>(a)));
}

void CollisionMgr::Update(bool record)
{
    mCandidates.clear();
    if (record) {
        mListener = this;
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
            case 1: static_cast<Hole*>(other)->CheckCollision(ball, mListener); break;
            case 2: ball->CheckBallCollision(static_cast<Ball*>(other), mListener); break;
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
    mListener = nullptr;
}

void CollisionMgr::BeginUpdateOneBall(Ball* ball)
{
    mCacheMinX = ball->mLeft - CACHE_MARGIN;
    mCacheMaxX = ball->mRight + CACHE_MARGIN;
    mCacheMinY = ball->mTop - CACHE_MARGIN;
    mCacheMaxY = ball->mBottom + CACHE_MARGIN;
    mCache.clear();
    mEndPointsX.InOrder(mOrderScratch);
    for (const EndPoint& end : mOrderScratch) {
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
            if (!exit || !hole->CheckCollision(ball, mListener))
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
    if (!mCandidates.empty() && ball->DoCollideUpdate(mCandidates, hitOut, mListener))
        result = true;
    if (!ball->mMoved)
        ball->DoNonCollideUpdate();
    mOneBallPairs.clear();
    return result;
}

} // namespace Tando
