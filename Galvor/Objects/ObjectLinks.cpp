#include "Galvor/Objects/ObjectLinks.h"

#include <set>

#include <algorithm>
#include <vector>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"

namespace Tando {

namespace {

// The one list of the references an object may hold to another.
void PushLinks(PhysObj* obj, std::vector<PhysObj*>& out)
{
    if (Hole* hole = dynamic_cast<Hole*>(obj)) {
        out.push_back(hole->mExit.get());
    } else if (Ball* ball = dynamic_cast<Ball*>(obj)) {
        out.push_back(ball->mHoleExit.get());
        out.push_back(ball->mHatBall.get());
    } else if (Gun* gun = dynamic_cast<Gun*>(obj)) {
        out.push_back(gun->mBall.get());
    }
}

void Cut(PhysObj* obj)
{
    if (Hole* hole = dynamic_cast<Hole*>(obj)) {
        hole->mExit = nullptr;
    } else if (Ball* ball = dynamic_cast<Ball*>(obj)) {
        ball->mHoleExit = nullptr;
        ball->mHatBall = nullptr;
    } else if (Gun* gun = dynamic_cast<Gun*>(obj)) {
        gun->mBall = nullptr;
    }
}

} // namespace

bool ObjectLinks::Reaches(PhysObj* from, const PhysObj* target)
{
    // A ball links to two objects, so the references form a graph, not a
    // chain; each object is visited once.
    std::vector<PhysObj*> pending{from};
    std::vector<PhysObj*> seen;
    while (!pending.empty()) {
        PhysObj* obj = pending.back();
        pending.pop_back();
        if (obj == nullptr || std::find(seen.begin(), seen.end(), obj) != seen.end())
            continue;
        if (obj == target)
            return true;
        seen.push_back(obj);
        PushLinks(obj, pending);
    }
    return false;
}

void ObjectLinks::CutAll(const std::list<SmartPtr<PhysObj>>& objects)
{
    std::vector<PhysObj*> roots;
    for (const SmartPtr<PhysObj>& obj : objects)
        roots.push_back(obj.get());
    CutReachable(roots);
}

void ObjectLinks::CutReachable(const std::vector<PhysObj*>& roots)
{
    // Every object reached is held until all are cut, so none dies while
    // its own references are being walked.
    std::vector<SmartPtr<PhysObj>> held;
    std::set<PhysObj*> seen;
    std::vector<PhysObj*> todo(roots);
    while (!todo.empty()) {
        PhysObj* obj = todo.back();
        todo.pop_back();
        if (!obj || !seen.insert(obj).second)
            continue;
        held.push_back(obj);
        PushLinks(obj, todo);
    }
    for (SmartPtr<PhysObj>& obj : held)
        Cut(obj.get());
}

} // namespace Tando
