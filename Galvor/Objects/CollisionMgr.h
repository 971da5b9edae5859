#pragma once

#include <set>
#include <vector>

#include "Galvor/Objects/CollisionInfo.h"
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
// Objects are held by raw pointer: their owner keeps them alive and removes
// them here before they die.
class CollisionMgr {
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

        EndPoint(PhysObj* obj, float* value, bool isMin)
            : mObj(obj),
              mValue(value),
              mIsMin(isMin),
              mIsBall(obj->mType == 2),
              mCached(*value)
        {
        }
        bool operator<(const EndPoint& other) const { return *mValue < *other.mValue; }
    };

    using PairSet = std::set<CollisionPair, std::less<CollisionPair>, NodePoolAllocator<CollisionPair>>;

    bool mTeleported;
    std::vector<EndPoint> mEndPointsX;
    std::vector<EndPoint> mEndPointsY;

private:
    // Declared before the sets that draw on it, so it outlives them.
    NodePool mPairPool;

public:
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

    CollisionMgr();
    ~CollisionMgr();
    CollisionMgr(const CollisionMgr&) = delete;
    CollisionMgr& operator=(const CollisionMgr&) = delete;

    void Clear();
    void AddObj(PhysObj* obj);
    void AddObj(PhysObj* obj, float* min, float* max, std::vector<EndPoint>& axis);
    void RemoveObj(PhysObj* obj);
    void RemoveObj(PhysObj* obj, std::vector<EndPoint>& axis);
    void SortEndPoints(std::vector<EndPoint>& axis);
    void Update(bool record);
    static void NotifyCollision(Ball* a, PhysObj* b);

    void BeginUpdateOneBall(Ball* ball);
    bool UpdateOneBall(Ball* ball, TandoVector2* hitOut);

    // Whether two objects may form a pair: one must be a game ball, and two
    // game balls pair only when both are live.
    static bool CanPair(PhysObj* a, PhysObj* b);

private:
    PairSet::iterator ErasePair(PairSet::iterator it);
    // Runs the swept update of the ball whose pairs the walk has just left.
    void FinishWalkBall();

    Ball* mWalkBall;
    // Set when a removal has moved mPairIter on during the walk.
    bool mPairIterMoved;
};

} // namespace Tando
