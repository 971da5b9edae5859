#pragma once

#include <atomic>
#include <cstdint>

namespace Tando {

// Intrusive reference count for objects held by SmartPtr. The count changes
// only atomically, so references may be added and dropped on different
// threads. An object no smart pointer ever held keeps the count 0 and is never
// deleted by the counting: its creator deletes it.
class RefCount {
public:
    // Adding a reference does not change the object, so it is allowed on const.
    mutable std::atomic<int32_t> mRefCount;

    RefCount()
        : mRefCount(0)
    {
    }
    // A copy is a new object: it starts unreferenced, and assigning over an
    // object leaves its references alone.
    RefCount(const RefCount&)
        : mRefCount(0)
    {
    }
    RefCount& operator=(const RefCount&) { return *this; }
    virtual ~RefCount() {}

    const RefCount* CreateRef() const
    {
        mRefCount.fetch_add(1);
        return this;
    }

    // Deletes the object when the last reference goes; nothing may use it after.
    void Release() const
    {
        if (mRefCount.fetch_sub(1) - 1 <= 0)
            delete this;
    }
};

} // namespace Tando
