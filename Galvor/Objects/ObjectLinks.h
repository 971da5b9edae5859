#pragma once

// The references between level objects that a file may name: a hole's exit,
// a ball's hole exit and its hat ball, a launcher's loaded ball. Counted
// references in a ring would keep every object of the ring alive for ever,
// so a record that would close one is refused when read, and the board cuts
// them all when it lets a level go.

#include <list>
#include <vector>

#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class PhysObj;

class ObjectLinks {
public:
    // Whether following those references from `from` (itself included)
    // reaches `target`.
    static bool Reaches(PhysObj* from, const PhysObj* target);
    // Drops those references of every object in the list and of every object
    // they reach, in or out of the list.
    static void CutAll(const std::list<SmartPtr<PhysObj>>& objects);
    static void CutReachable(const std::vector<PhysObj*>& roots);
};

} // namespace Tando
