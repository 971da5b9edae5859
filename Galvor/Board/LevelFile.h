#pragma once

// A level file read into its objects apart from any board: the level
// session installs what it answers and shows its error.

#include <list>
#include <string>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class LevelFile {
public:
    // The newest level file version this build reads.
    static constexpr int VERSION = 86;

    // Reads the file at path through the application's file reader when
    // there is one. A damaged file answers no objects, with the reader's
    // message; the objects it had made are let go.
    static LevelFile Read(const std::string& path);

    // The file was there and read whole.
    bool mFound = false;
    bool mDamaged = false;
    // Damaged because a newer build wrote it.
    bool mTooNew = false;
    // The reader's message for a damaged file; "" when it gave none.
    std::wstring mError;
    // Each object once, in the file's order.
    std::list<SmartPtr<PhysObj>> mObjects;
};

} // namespace Tando
