/*
 * Duplicates a list of level objects in memory and keeps the sharing among them. CanCopy checks
 * beforehand that each object is of a kind handled here; Copy does not repeat that check, so
 * callers ask first. Copy takes the list through CopyOf, which makes the new object and has its
 * CopyRecordOf fill it. mCopies maps each source to its copy for the length of one Copy, and
 * DropCopies uses it to undo a refused one.
 */
#include "Galvor/Objects/ObjectCopier.h"

#include <typeinfo>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/SyncNestingGuard.h"

namespace Tando {

namespace {

template <class T>
bool Is(PhysObj* obj)
{
    // The exact type is compared, since a subclass would be copied as its base and lose its own
    // part. obj must not be null.
    return typeid(*obj) == typeid(T);
}

bool LinesCopy(const Poly& poly)
{
    for (const SmartPtr<Line>& line : poly.mLines) {
        if (line && !Is<Line>(line.get()))
            return false;
    }
    return true;
}

} // namespace

bool ObjectCopier::CanCopyObj(PhysObj* obj, int depth) const
{
    if (!obj)
        return true;
    // Past the reader's bound (or round a loop of exits) the stream decides.
    if (depth >= SyncNestingGuard::MAX_DEPTH)
        return false;
    switch (obj->GetClass()) {
    case PHYSOBJ_CLASS_PLAIN: return Is<PhysObj>(obj);
    case PHYSOBJ_CLASS_LINE: return Is<Line>(obj);
    case PHYSOBJ_CLASS_POLY: return Is<Poly>(obj) && LinesCopy(*static_cast<Poly*>(obj));
    case PHYSOBJ_CLASS_BRICK: return Is<Brick>(obj) && LinesCopy(*static_cast<Poly*>(obj));
    case PHYSOBJ_CLASS_BALL:
    case PHYSOBJ_CLASS_ZIDBALL: {
        if (!Is<Ball>(obj))
            return false;
        Ball* ball = static_cast<Ball*>(obj);
        // Only a game ball's record carries its exit and hat; a hat is read
        // as a plain ball whatever its class, which the stream does.
        if (ball->mType != PHYSOBJ_TYPE_BALL)
            return true;
        // Both the flag and a hat ball must be present to turn the ball down; either one alone
        // still copies directly.
        return !(ball->mWearsHat && ball->mHatBall) && CanCopyObj(ball->mHoleExit.get(), depth + 1);
    }
    case PHYSOBJ_CLASS_HOLE: return Is<Hole>(obj) && CanCopyObj(static_cast<Hole*>(obj)->mExit.get(), depth + 1);
    // One object of an unlisted class turns down the whole list, as CanCopy stops at the first
    // false.
    default: return false;
    }
}

bool ObjectCopier::CanCopy(const std::list<SmartPtr<PhysObj>>& from) const
{
    for (const SmartPtr<PhysObj>& obj : from) {
        if (!CanCopyObj(obj.get(), 0))
            return false;
    }
    return true;
}

void ObjectCopier::Copy(const std::list<SmartPtr<PhysObj>>& from, std::list<SmartPtr<PhysObj>>& to)
{
    to.clear();
    mCopies.clear();
    // Starts the nesting count afresh, whatever an earlier copy that threw left in it.
    mDepth = 0;
    try {
        for (const SmartPtr<PhysObj>& obj : from)
            to.push_back(SmartPtr<PhysObj>(CopyOf(obj.get())));
    } catch (const DataReaderException&) {
        DropCopies(to);
        throw;
    }
    // The table holds bare pointers, so a stale entry could match a later object made at the same
    // address.
    mCopies.clear();
}

void ObjectCopier::DropCopies(std::list<SmartPtr<PhysObj>>& to)
{
    // The copies nothing holds are found before any goes: nothing holds
    // them, so no release reaches them, and what they hold outlives the
    // list until they go.
    std::vector<RefCount*> unheld;
    for (const auto& [from, copy] : mCopies) {
        // A count of zero means made but not yet held, as when the object's own record was
        // refused.
        if (copy && copy->mRefCount.load() == 0)
            unheld.push_back(copy);
    }
    mCopies.clear();
    to.clear();
    for (RefCount* copy : unheld)
        delete copy;
}

void ObjectCopier::EnterRecord()
{
    // The check comes before the count goes up, so a refusal here needs no LeaveRecord of its own.
    if (mDepth >= SyncNestingGuard::MAX_DEPTH)
        throw DataReaderException(std::wstring());
    ++mDepth;
}

PhysObj* ObjectCopier::CopyOf(PhysObj* from)
{
    if (!from)
        return nullptr;
    // A source met before gives back its copy, even one whose record is still being filled, which
    // is what ends a ring of references.
    auto [at, added] = mCopies.try_emplace(from, nullptr);
    if (!added)
        return static_cast<PhysObj*>(at->second);
    // Made by class before its record, as the reader makes it.
    PhysObj* copy = PhysObj::ClassFactory(from->GetClass());
    // Stored before the record is copied: a nested CopyOf may grow the table and invalidate at,
    // and a reference back to this object must find this copy.
    at->second = copy;
    switch (from->GetClass()) {
    case PHYSOBJ_CLASS_LINE: static_cast<Line*>(copy)->CopyRecordOf(*static_cast<Line*>(from), *this); break;
    case PHYSOBJ_CLASS_POLY: static_cast<Poly*>(copy)->CopyRecordOf(*static_cast<Poly*>(from), *this); break;
    case PHYSOBJ_CLASS_BRICK: static_cast<Brick*>(copy)->CopyRecordOf(*static_cast<Brick*>(from), *this); break;
    case PHYSOBJ_CLASS_BALL:
    case PHYSOBJ_CLASS_ZIDBALL: static_cast<Ball*>(copy)->CopyRecordOf(*static_cast<Ball*>(from), *this); break;
    case PHYSOBJ_CLASS_HOLE: static_cast<Hole*>(copy)->CopyRecordOf(*static_cast<Hole*>(from), *this); break;
    default: copy->CopyRecordOf(*from, *this); break;
    }
    return copy;
}

Mover* ObjectCopier::CopyOf(Mover* from)
{
    if (!from)
        return nullptr;
    // Movers share the table with the objects, so a mover used by several objects is copied once.
    auto [at, added] = mCopies.try_emplace(from, nullptr);
    if (!added)
        return static_cast<Mover*>(at->second);
    Mover* copy = new Mover();
    at->second = copy;
    copy->CopyRecordOf(*from, *this);
    return copy;
}

} // namespace Tando
