#pragma once

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"

namespace Tando {

// A game ball and one object whose boxes overlap. Pairs order by the ball's
// sort id, then holes before balls before pegs, lines and polygons, then by
// the other object's sort id, so each ball's pairs lie together.
class CollisionPair {
public:
    Ball* mBall;
    PhysObj* mOther;

    CollisionPair(PhysObj* x, PhysObj* y)
    {
        PhysObj* first;
        PhysObj* second;
        if (x->mType != 2) {
            first = y;
            second = x;
        } else if (y->mType != 2) {
            first = x;
            second = y;
        } else if (x->mSortId < y->mSortId) {
            first = x;
            second = y;
        } else {
            first = y;
            second = x;
        }
        mBall = static_cast<Ball*>(first);
        mOther = second;
    }
    ~CollisionPair() {}

    bool operator<(const CollisionPair& q) const
    {
        const PhysObj* ball = BallObj();
        const PhysObj* otherBall = q.BallObj();
        if (ball != otherBall)
            return ball->mSortId < otherBall->mSortId;
        if (mOther->mType != q.mOther->mType)
            return mOther->mType < q.mOther->mType;
        return mOther->mSortId < q.mOther->mSortId;
    }

    PhysObj* BallObj() const { return mBall; }
};

} // namespace Tando
