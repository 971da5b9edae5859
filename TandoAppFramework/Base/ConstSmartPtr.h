#pragma once

#include <cstddef>
#include <functional>

#include "TandoAppFramework/Base/RefCount.h"

namespace Tando {

// Holds one reference on a RefCount object (never the object itself) and hands
// it out as const. Not synchronised: one pointer object must not be assigned
// on one thread while another reads it.
template <typename T>
class ConstSmartPtr {
public:
    const T* mPtr;

    ConstSmartPtr()
        : mPtr(nullptr)
    {
    }
    ConstSmartPtr(const T* p)
        : mPtr(p)
    {
        if (mPtr)
            mPtr->CreateRef();
    }
    ConstSmartPtr(const ConstSmartPtr& other)
        : ConstSmartPtr(other.mPtr)
    {
    }
    ~ConstSmartPtr()
    {
        if (mPtr)
            mPtr->Release();
    }

    // The new object is referenced and stored before the old one is released,
    // so self-assignment is harmless and p may be an object that only the old
    // one keeps alive.
    const T* operator=(const T* p)
    {
        if (p == mPtr)
            return p;
        if (p)
            p->CreateRef();
        const T* old = mPtr;
        mPtr = p;
        if (old)
            old->Release();
        return p;
    }
    ConstSmartPtr& operator=(const ConstSmartPtr& other)
    {
        *this = other.mPtr;
        return *this;
    }

    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }
    bool operator!=(std::nullptr_t) const { return mPtr != nullptr; }
    bool operator==(const T* p) const { return mPtr == p; }
    bool operator!=(const T* p) const { return mPtr != p; }
    // Address order, the key order of sets and maps of smart pointers.
    bool operator<(const T* p) const { return std::less<const T*>()(mPtr, p); }
    bool operator==(const ConstSmartPtr& other) const { return mPtr == other.mPtr; }
    bool operator<(const ConstSmartPtr& other) const { return std::less<const T*>()(mPtr, other.mPtr); }

    explicit operator bool() const { return mPtr != nullptr; }
    operator const T*() const { return mPtr; }
};

} // namespace Tando
