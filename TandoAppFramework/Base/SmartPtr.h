#pragma once

#include "TandoAppFramework/Base/ConstSmartPtr.h"

namespace Tando {

// ConstSmartPtr that hands out its object as non-const. T must derive from
// RefCount (as its first base), so the held pointer is the object's own.
template <typename T>
class SmartPtr : public ConstSmartPtr<T> {
public:
    SmartPtr() {}
    SmartPtr(T* p)
        : ConstSmartPtr<T>(p)
    {
    }
    SmartPtr(const SmartPtr& other)
        : ConstSmartPtr<T>(other)
    {
    }

    T* operator=(T* p)
    {
        ConstSmartPtr<T>::operator=(p);
        return p;
    }
    SmartPtr& operator=(const SmartPtr& other)
    {
        ConstSmartPtr<T>::operator=(other.mPtr);
        return *this;
    }

    // Comparisons with a non-const raw pointer, so they need no conversion of
    // this pointer and cannot be confused with the built-in pointer compare.
    using ConstSmartPtr<T>::operator==;
    using ConstSmartPtr<T>::operator!=;
    using ConstSmartPtr<T>::operator<;
    bool operator==(T* p) const { return this->mPtr == p; }
    bool operator!=(T* p) const { return this->mPtr != p; }
    bool operator<(T* p) const { return std::less<const T*>()(this->mPtr, p); }
    bool operator==(const SmartPtr& other) const { return this->mPtr == other.mPtr; }
    bool operator!=(const SmartPtr& other) const { return this->mPtr != other.mPtr; }
    bool operator<(const SmartPtr& other) const { return std::less<const T*>()(this->mPtr, other.mPtr); }

    T* get() const { return const_cast<T*>(this->mPtr); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
};

} // namespace Tando
