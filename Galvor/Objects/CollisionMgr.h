#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "Galvor/Objects/CollisionInfo.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/CollisionPair.h"
#include "Galvor/Objects/NodePoolAllocator.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Ball;
class PhysObj;

// Sort-and-sweep broad phase. Both ends of every object's box are kept in one
// sorted list per axis; re-sorting them each update with an insertion sort
// turns each swap of ends into a pair change, so the set of overlapping
// (ball, object) pairs stays current at little cost. The update then walks the
// pairs ball by ball and lets each ball resolve its contacts.
//
// Only balls and objects on movers change their boxes from update to update,
// so each list is held in two parts: the ends of objects that do not move,
// sorted once, and the ends of moving objects, re-sorted among themselves
// and placed among the others by binary search. Equal ends pass each other
// on every sort of the whole list; the fixed part keeps that as one flag per
// axis (runs of equal ends read backwards on odd sorts), so the pairs, their
// changes and the list's order are those of the one insertion sort.
//
// Objects are held by raw pointer: their owner keeps them alive and removes
// them here before they die.
class CollisionMgr : public CollisionListener {
public:
    class EndPoint {
    public:
        PhysObj* mObj;
        float* mValue;
        bool mIsMin;
        // Copies kept for the sort: the value read once per sort, and whether
        // the object is a game ball (only pairs with one can change).
        bool mIsBall;
        float mCached;
        // A moving end's value at the sort before, its place among the fixed
        // ends (their count before it, runs of ties read forwards), and its
        // place in the moving part when the sort began.
        float mPrev;
        uint32_t mGap;
        uint32_t mOrder;

        EndPoint(PhysObj* obj, float* value, bool isMin)
            : mObj(obj),
              mValue(value),
              mIsMin(isMin),
              mIsBall(obj->mType == 2),
              mCached(*value),
              mPrev(*value),
              mGap(0),
              mOrder(0)
        {
        }
        bool operator<(const EndPoint& other) const { return *mValue < *other.mValue; }
    };

    // One axis: the fixed ends in value order (mStaticValues beside them for
    // the searches) and the moving ends in list order.
    class EndPointList {
    public:
        std::vector<float> mStaticValues;
        std::vector<EndPoint> mStatics;
        std::vector<EndPoint> mMoving;
        // Runs of equal fixed ends stand in reverse order after an odd
        // number of sorts.
        bool mReversed = false;

        size_t size() const { return mStatics.size() + mMoving.size(); }
        bool empty() const { return mStatics.empty() && mMoving.empty(); }
        void clear();
        // Every end in the order of the one sorted list.
        void InOrder(std::vector<EndPoint>& out) const;
        std::vector<EndPoint> InOrder() const;
        // Whether fixed end k stood before a moving end of value v and gap
        // gap, runs read backwards when reversed.
        bool StaticBefore(size_t k, float v, uint32_t gap, bool reversed) const;
        bool StaticBeforeStatic(size_t k1, size_t k2, bool reversed) const;

    private:
        mutable std::vector<std::pair<uint32_t, uint32_t>> mPlaces;
    };

    using PairSet = std::set<CollisionPair, std::less<CollisionPair>, NodePoolAllocator<CollisionPair>>;
    enum class Axis { X, Y };

    CollisionMgr();
    ~CollisionMgr();
    CollisionMgr(const CollisionMgr&) = delete;
    CollisionMgr& operator=(const CollisionMgr&) = delete;

    void Clear();
    void AddObj(PhysObj* obj);
    // The same as AddObj of each in turn; into an empty manager in one pass
    // where the order of equal ends allows it.
    void AddObjs(const std::vector<PhysObj*>& objs);
    void RemoveObj(PhysObj* obj);
    // Whether the object's box may change between updates without it being
    // added again: game balls and objects on movers.
    static bool IsMovingObj(const PhysObj* obj);
    void Update(bool record);
    // Records the contact in mCollisions.
    void BallCollided(Ball* a, PhysObj* b) override;

    void BeginUpdateOneBall(Ball* ball);
    bool UpdateOneBall(Ball* ball, TandoVector2* hitOut);

    // Whether two objects may form a pair: one must be a game ball, and two
    // game balls pair only when both are live.
    static bool CanPair(PhysObj* a, PhysObj* b);

    // The overlapping pairs, each ball's together.
    const PairSet& Pairs() const { return mPairs; }
    // A pair its ball keeps itself, outside the sorted lists (objects only
    // that ball meets).
    void AddOwnPair(Ball* ball, PhysObj* obj) { mPairs.insert(CollisionPair(ball, obj)); }
    void RemoveOwnPair(Ball* ball, PhysObj* obj) { mPairs.erase(CollisionPair(ball, obj)); }
    // One axis's ends, and one sort of them as an update runs it.
    const EndPointList& EndPoints(Axis axis) const { return axis == Axis::X ? mEndPointsX : mEndPointsY; }
    void SortEndPoints(Axis axis) { SortEndPoints(axis == Axis::X ? mEndPointsX : mEndPointsY); }

    // The contacts recorded since they were last taken.
    const std::vector<CollisionInfo>& Collisions() const { return mCollisions; }
    // Takes the recorded contacts, leaving what records held (a reader hands
    // its emptied vector back so no update allocates).
    void SwapCollisions(std::vector<CollisionInfo>& records) { mCollisions.swap(records); }
    void ClearCollisions() { mCollisions.clear(); }

    // Told of the contacts of the pass that runs; a recorded update sets
    // this manager for its walk and clears it at the end, a one-ball probe
    // runs with what its caller set.
    CollisionListener* Listener() const { return mListener; }
    void SetListener(CollisionListener* listener) { mListener = listener; }
    // A one-ball probe passes the pegs (a fireball's aim).
    bool IgnoresPegs() const { return mIgnorePegs; }
    void SetIgnorePegs(bool ignore) { mIgnorePegs = ignore; }
    // Set when a one-ball probe went through a hole to its exit.
    bool Teleported() const { return mTeleported; }
    void SetTeleported(bool teleported) { mTeleported = teleported; }
    // The objects the last one-ball step met, and the probe's cache of the
    // objects near it with its left edge.
    const std::vector<PhysObj*>& Candidates() const { return mCandidates; }
    const std::vector<PhysObj*>& PredictionCache() const { return mCache; }
    float PredictionCacheLeft() const { return mCacheMinX; }

private:
    // A pair change of one sort: the pair of a ball end and a fixed end that
    // passed each other, with what is needed to tell which of a pair's two
    // changes came later.
    struct StaticEvent {
        PhysObj* mBall;
        PhysObj* mOther;
        bool mInsert;
        bool mBallEndIsMin;
        // The fixed end stood before the ball end when the sort began.
        bool mStaticWasBefore;
        uint32_t mStatic;
        float mBallPrev;
        uint32_t mBallGap;
        uint32_t mBallOrder;
    };

    void AddObj(PhysObj* obj, float* min, float* max, EndPointList& axis);
    void RemoveObj(PhysObj* obj, EndPointList& axis);
    void SortEndPoints(EndPointList& axis);
    PairSet::iterator ErasePair(PairSet::iterator it);
    void InsertEnd(EndPointList& axis, const EndPoint& end);
    void ApplyEvent(const StaticEvent& event);
    // Whether event b's swap came after event a's (the two changes of one
    // pair on one axis).
    bool EventLater(const EndPointList& axis, const StaticEvent& a, const StaticEvent& b) const;
    // Runs the swept update of the ball whose pairs the walk has just left.
    void FinishWalkBall();

    bool mTeleported;
    EndPointList mEndPointsX;
    EndPointList mEndPointsY;

    // Declared before the sets that draw on it, so it outlives them.
    NodePool mPairPool;

    PairSet mPairs;
    PairSet::iterator mPairIter;
    std::vector<PhysObj*> mCandidates;
    std::vector<CollisionInfo> mCollisions;
    float mCacheMinX;
    float mCacheMaxX;
    float mCacheMinY;
    float mCacheMaxY;
    std::vector<PhysObj*> mCache;
    bool mIgnorePegs;
    PairSet mOneBallPairs;
    CollisionListener* mListener = nullptr;

    Ball* mWalkBall;
    // Set when a removal has moved mPairIter on during the walk.
    bool mPairIterMoved;
    std::vector<StaticEvent> mEvents;
    std::vector<EndPoint> mOrderScratch;
};

} // namespace Tando
