#pragma once

#include <list>
#include <unordered_map>

#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class Mover;
class PhysObj;
class RefCount;

// Copies level objects directly into new objects equal to what writing them
// to a copy record (sync type 3, fast load) and reading that back would make:
// the same classes made in the same order (so the same sort ids), the same
// fields carried and the rest left as made, shared movers and referenced
// objects shared again among the copies. Writing changes some objects (a
// polygon brings its edges up to date, a hole its box); copying does too.
// A record a reader would refuse throws DataReaderException, as reading it
// would. The copier keeps its table between copies.
class ObjectCopier {
public:
    // Whether every object, and every object it refers to, has a direct copy;
    // when not, copy them through the stream.
    bool CanCopy(const std::list<SmartPtr<PhysObj>>& from) const;
    // Replaces to with copies of from, in its order.
    void Copy(const std::list<SmartPtr<PhysObj>>& from, std::list<SmartPtr<PhysObj>>& to);

    // The copy of an object or mover met in this copy, made on first meeting;
    // null for null. For the kinds' record copies.
    PhysObj* CopyOf(PhysObj* from);
    Mover* CopyOf(Mover* from);
    // Around each object's or mover's record: the reader's bound on nesting.
    void EnterRecord();
    void LeaveRecord() { --mDepth; }

private:
    bool CanCopyObj(PhysObj* obj, int depth) const;
    // After a refused record: empties to and deletes every copy made.
    void DropCopies(std::list<SmartPtr<PhysObj>>& to);

    std::unordered_map<const RefCount*, RefCount*> mCopies;
    int mDepth = 0;
};

} // namespace Tando
