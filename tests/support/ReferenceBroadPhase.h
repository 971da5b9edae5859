#pragma once

// The collision manager's broad phase as first written, kept to check the
// manager against: every end of every object in one list per axis, the whole
// list re-sorted by an insertion sort on each sort, each swap of a ball's end
// with an end of the other kind one pair change. Fed the same additions,
// removals and sorts as a manager, its pairs (and their order) and its lists
// must be the manager's.

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/CollisionPair.h"
#include "Galvor/Objects/PhysObj.h"

namespace TandoTest {

class ReferenceBroadPhase {
public:
    using EndPoint = Tando::CollisionMgr::EndPoint;

    std::vector<EndPoint> mX;
    std::vector<EndPoint> mY;
    std::set<Tando::CollisionPair> mPairs;

    static bool Overlap(const Tando::PhysObj* a, const Tando::PhysObj* b)
    {
        return a->mLeft <= b->mRight && a->mRight >= b->mLeft && a->mTop <= b->mBottom && a->mBottom >= b->mTop;
    }

    void Sort(std::vector<EndPoint>& axis)
    {
        for (EndPoint& end : axis)
            end.mCached = *end.mValue;
        for (size_t i = 1; i < axis.size(); ++i) {
            for (size_t j = i; j >= 1 && !(axis[j - 1].mCached < axis[j].mCached); --j) {
                const EndPoint& a = axis[j - 1];
                const EndPoint& b = axis[j];
                if ((a.mIsBall || b.mIsBall) && a.mIsMin != b.mIsMin && Tando::CollisionMgr::CanPair(a.mObj, b.mObj)) {
                    if (a.mIsMin)
                        mPairs.erase(Tando::CollisionPair(a.mObj, b.mObj));
                    else if (Overlap(a.mObj, b.mObj))
                        mPairs.insert(Tando::CollisionPair(a.mObj, b.mObj));
                }
                std::swap(axis[j - 1], axis[j]);
            }
        }
    }

    void SortBoth()
    {
        Sort(mX);
        Sort(mY);
    }

    void Add(Tando::PhysObj* obj)
    {
        for (const EndPoint& end : mX) {
            if (end.mIsMin && Tando::CollisionMgr::CanPair(obj, end.mObj) && Overlap(obj, end.mObj))
                mPairs.insert(Tando::CollisionPair(obj, end.mObj));
        }
        Insert(obj, &obj->mLeft, &obj->mRight, mX);
        Insert(obj, &obj->mTop, &obj->mBottom, mY);
    }

    void Remove(Tando::PhysObj* obj)
    {
        for (std::vector<EndPoint>* axis : {&mX, &mY})
            axis->erase(std::remove_if(axis->begin(), axis->end(), [obj](const EndPoint& e) { return e.mObj == obj; }),
                        axis->end());
        for (auto it = mPairs.begin(); it != mPairs.end();)
            it = it->mBall == obj || it->mOther == obj ? mPairs.erase(it) : std::next(it);
    }

    // Objects and kinds of ends in list order.
    static std::vector<std::pair<Tando::PhysObj*, bool>> Order(const std::vector<EndPoint>& axis)
    {
        std::vector<std::pair<Tando::PhysObj*, bool>> out;
        for (const EndPoint& end : axis)
            out.emplace_back(end.mObj, end.mIsMin);
        return out;
    }

    template <class Pairs>
    static std::vector<std::pair<Tando::Ball*, Tando::PhysObj*>> PairList(const Pairs& pairs)
    {
        std::vector<std::pair<Tando::Ball*, Tando::PhysObj*>> out;
        for (const Tando::CollisionPair& pair : pairs)
            out.emplace_back(pair.mBall, pair.mOther);
        return out;
    }

private:
    void Insert(Tando::PhysObj* obj, float* min, float* max, std::vector<EndPoint>& axis)
    {
        SortBoth();
        EndPoint lo(obj, min, true);
        axis.insert(std::lower_bound(axis.begin(), axis.end(), lo), lo);
        EndPoint hi(obj, max, false);
        axis.insert(std::lower_bound(axis.begin(), axis.end(), hi), hi);
    }
};

} // namespace TandoTest
