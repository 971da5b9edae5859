#pragma once

// Container, enumeration and shared-pointer fields of SyncState records.
// Layouts: a container is a 4-byte count, then its elements (a map entry as key
// then value); a shared pointer is a 4-byte tag: 0 null, 1 a new object whose
// record follows (in the factory form after a 4-byte class id), 3 and up an
// object met earlier in the unit.
//
// The streams may come from players or downloads: a refused count, an unknown
// number or a number naming an object of the wrong class all throw
// DataReaderException, and an object made for a record that fails to read is
// released rather than leaked.

#include <cstdint>
#include <string>
#include <utility>

#include "DataLib/DataSync.h"

namespace Tando {

// The framework's counted pointer, which the shared-pointer fields take. Only
// its name is needed here: whoever syncs one has the whole class.
template <typename T>
class SmartPtr;

// Vectors are reserved up front, so their count is bounded.
const int DATASYNC_MAX_VECTOR_COUNT = 100000;

// ---- element functors -------------------------------------------------------

class DataSyncFunc_SyncLong {
public:
    void operator()(DataSync& sync, int& value) const { sync.SyncLong(value); }
    void operator()(DataSync& sync, uint32_t& value) const { sync.SyncLong(value); }
};

class DataSyncFunc_SyncByte {
public:
    void operator()(DataSync& sync, int& value) const { sync.SyncByte(value); }
    void operator()(DataSync& sync, uint32_t& value) const { sync.SyncByte(value); }
};

class DataSyncFunc_SyncString {
public:
    void operator()(DataSync& sync, std::string& value) const { sync.SyncString(value); }
};

template <class T>
class DataSyncFunc_SyncClass {
public:
    void operator()(DataSync& sync, T& value) const { value.SyncState(sync); }
};

template <class T>
void DataSync_SyncSmartPtr(DataSync& sync, SmartPtr<T>& ptr);
template <class T>
void DataSync_SyncSmartPtrFactory(DataSync& sync, SmartPtr<T>& ptr);

template <class T>
class DataSyncFunc_SyncSmartPtr {
public:
    void operator()(DataSync& sync, SmartPtr<T>& ptr) const { DataSync_SyncSmartPtr<T>(sync, ptr); }
};

template <class T>
class DataSyncFunc_SyncSmartPtrFactory {
public:
    void operator()(DataSync& sync, SmartPtr<T>& ptr) const { DataSync_SyncSmartPtrFactory<T>(sync, ptr); }
};

// Makes one fresh, value-initialised element for reading.
template <class T>
class DataSyncFunc_AllocStack {
public:
    T operator()() const { return T(); }
    // No element kind of this system holds pointer slots.
    bool CanSyncPointers() const { return false; }
};

// Restores the serialiser's CanSyncPointers flag however the scope is left.
class DataSyncPointerFlagScope {
public:
    DataSyncPointerFlagScope(DataSync& sync, bool value)
        : mSync(sync),
          mSaved(sync.GetCanSyncPointers())
    {
        sync.SetCanSyncPointers(value);
    }
    ~DataSyncPointerFlagScope() { mSync.SetCanSyncPointers(mSaved); }
    DataSyncPointerFlagScope(const DataSyncPointerFlagScope&) = delete;
    DataSyncPointerFlagScope& operator=(const DataSyncPointerFlagScope&) = delete;

private:
    DataSync& mSync;
    bool mSaved;
};

// ---- containers -------------------------------------------------------------

template <class Vector, class Func, class Maker>
void DataSync_SyncSTLVectorImpl(DataSync& sync, Vector& vec, Func func, Maker maker, bool clearFirst)
{
    if (!sync.GetReader()) {
        int count = static_cast<int>(vec.size());
        sync.SyncLong(count);
        for (auto& element : vec)
            func(sync, element);
        return;
    }
    if (clearFirst)
        vec.clear();
    int count = 0;
    sync.SyncLong(count);
    // A negative count would otherwise pass the bound and fail in reserve.
    if (count < 0 || count > DATASYNC_MAX_VECTOR_COUNT)
        throw DataReaderException(std::wstring());
    vec.reserve(vec.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        vec.push_back(maker());
        func(sync, vec.back());
    }
}

template <class Vector, class Func>
void DataSync_SyncSTLVectorImplSimple(DataSync& sync, Vector& vec, Func func, bool clearFirst)
{
    DataSync_SyncSTLVectorImpl(sync, vec, func, DataSyncFunc_AllocStack<typename Vector::value_type>(), clearFirst);
}

template <class List, class Func, class Maker>
void DataSync_SyncSTLListImpl(DataSync& sync, List& list, Func func, Maker maker)
{
    if (!sync.GetReader()) {
        int count = static_cast<int>(list.size());
        sync.SyncLong(count);
        for (auto& element : list)
            func(sync, element);
        return;
    }
    list.clear();
    int count = 0;
    sync.SyncLong(count);
    // No bound: each element reads from the stream, so a count larger than the
    // stream ends in the reader's short-data exception.
    for (int i = 0; i < count; ++i) {
        list.push_back(maker());
        func(sync, list.back());
    }
}

template <class List, class Func>
void DataSync_SyncSTLListImplSimple(DataSync& sync, List& list, Func func)
{
    DataSync_SyncSTLListImpl(sync, list, func, DataSyncFunc_AllocStack<typename List::value_type>());
}

template <class Set, class Func, class Maker>
void DataSync_SyncSTLSetImpl(DataSync& sync, Set& set, Func func, Maker maker)
{
    DataSyncPointerFlagScope flag(sync, maker.CanSyncPointers());
    if (!sync.GetReader()) {
        int count = static_cast<int>(set.size());
        sync.SyncLong(count);
        for (const auto& element : set) {
            typename Set::value_type copy = element;
            func(sync, copy);
        }
        return;
    }
    set.clear();
    int count = 0;
    sync.SyncLong(count);
    auto hint = set.begin();
    for (int i = 0; i < count; ++i) {
        typename Set::value_type value = maker();
        func(sync, value);
        hint = set.insert(hint, std::move(value));
    }
}

template <class Set, class Func>
void DataSync_SyncSTLSetImplSimple(DataSync& sync, Set& set, Func func)
{
    DataSync_SyncSTLSetImpl(sync, set, func, DataSyncFunc_AllocStack<typename Set::value_type>());
}

template <class Map, class KeyFunc, class ValueFunc, class KeyMaker, class ValueMaker>
void DataSync_SyncSTLMapImpl(DataSync& sync, Map& map, KeyFunc keyFunc, ValueFunc valueFunc, KeyMaker keyMaker,
                             ValueMaker valueMaker)
{
    if (!sync.GetReader()) {
        int count = static_cast<int>(map.size());
        sync.SyncLong(count);
        for (auto& entry : map) {
            typename Map::key_type key = entry.first;
            {
                DataSyncPointerFlagScope flag(sync, keyMaker.CanSyncPointers());
                keyFunc(sync, key);
            }
            valueFunc(sync, entry.second);
        }
        return;
    }
    map.clear();
    int count = 0;
    sync.SyncLong(count);
    auto hint = map.begin();
    for (int i = 0; i < count; ++i) {
        typename Map::key_type key = keyMaker();
        {
            DataSyncPointerFlagScope flag(sync, keyMaker.CanSyncPointers());
            keyFunc(sync, key);
        }
        // An existing key is not inserted again; the value read replaces its value.
        hint = map.insert(hint, typename Map::value_type(std::move(key), valueMaker()));
        valueFunc(sync, hint->second);
    }
}

template <class Map, class KeyFunc, class ValueFunc>
void DataSync_SyncSTLMapImplSimple(DataSync& sync, Map& map, KeyFunc keyFunc, ValueFunc valueFunc)
{
    DataSync_SyncSTLMapImpl(sync, map, keyFunc, valueFunc, DataSyncFunc_AllocStack<typename Map::key_type>(),
                            DataSyncFunc_AllocStack<typename Map::mapped_type>());
}

// The enumeration type needs a fixed underlying type wide enough for any value
// the functor can read (a byte reads 0..255).
template <class Enum, class IntFunc>
void DataSync_SyncEnumImpl(DataSync& sync, Enum& value, IntFunc func)
{
    int number = static_cast<int>(value);
    func(sync, number);
    value = static_cast<Enum>(number);
}

// ---- shared objects ---------------------------------------------------------

// A back-reference must name an object of the field's class.
template <class T>
T* DataSync_GetRefCountAs(DataSync& sync, int number)
{
    T* object = dynamic_cast<T*>(sync.GetRefCount(number));
    if (!object)
        throw DataReaderException(std::wstring());
    return object;
}

// Keeps the serialiser's count of nested new objects for one record.
class DataSyncObjectDepthScope {
public:
    explicit DataSyncObjectDepthScope(DataSync& sync)
        : mSync(sync)
    {
        sync.EnterObject();
    }
    ~DataSyncObjectDepthScope() { mSync.LeaveObject(); }
    DataSyncObjectDepthScope(const DataSyncObjectDepthScope&) = delete;
    DataSyncObjectDepthScope& operator=(const DataSyncObjectDepthScope&) = delete;

private:
    DataSync& mSync;
};

// Registers a freshly made object and reads its record into it. The unit's
// table holds a reference to it until the unit ends, so nothing inside the
// record, nor a later entry that replaces the field holding it, can delete it
// while a back-reference may still name it; should the record fail, the object
// goes with the serialiser unless the half-read record holds it.
template <class T>
T* DataSync_ReadNewObject(DataSync& sync, T* created)
{
    if (!created)
        throw DataReaderException(std::wstring());
    sync.AddReadObject(created);
    DataSyncObjectDepthScope depth(sync);
    created->SyncState(sync);
    return created;
}

template <class T>
T* DataSync_SyncRefCount(DataSync& sync, T* object)
{
    if (!sync.GetReader()) {
        int tag = sync.AddRefCount(object);
        sync.SyncLong(tag);
        // A null object is written as tag 0; the check also tells the optimiser so.
        if (tag == 1 && object)
            object->SyncState(sync);
        return object;
    }
    int tag = 0;
    sync.SyncLong(tag);
    if (tag == 0)
        return nullptr;
    if (tag == 1)
        return DataSync_ReadNewObject<T>(sync, new T());
    return DataSync_GetRefCountAs<T>(sync, tag);
}

template <class T>
void DataSync_SyncSmartPtr(DataSync& sync, SmartPtr<T>& ptr)
{
    if (sync.GetReader())
        ptr = DataSync_SyncRefCount<T>(sync, static_cast<T*>(nullptr));
    else
        DataSync_SyncRefCount<T>(sync, ptr.get());
}

template <class T>
T* DataSync_SyncRefCountFactory(DataSync& sync, T* object)
{
    if (!sync.GetReader()) {
        int tag = sync.AddRefCount(object);
        sync.SyncLong(tag);
        if (tag == 1 && object != nullptr) {
            int classId = object->GetClass();
            sync.SyncLong(classId);
            object->SyncState(sync);
        }
        return object;
    }
    int tag = 0;
    sync.SyncLong(tag);
    if (tag == 0)
        return nullptr;
    if (tag == 1) {
        int classId = 0;
        sync.SyncLong(classId);
        return DataSync_ReadNewObject<T>(sync, T::ClassFactory(classId));
    }
    return DataSync_GetRefCountAs<T>(sync, tag);
}

template <class T>
void DataSync_SyncSmartPtrFactory(DataSync& sync, SmartPtr<T>& ptr)
{
    if (sync.GetReader())
        ptr = DataSync_SyncRefCountFactory<T>(sync, static_cast<T*>(nullptr));
    else
        DataSync_SyncRefCountFactory<T>(sync, ptr.get());
}

} // namespace Tando

// Element functors of the game's own records, outside the framework namespace.

// A polygon point (a TandoVector2): x, then y, as floats.
class DataSyncFunc_SyncTandoVector2 {
public:
    template <class Point>
    void operator()(Tando::DataSync& sync, Point& point) const
    {
        sync.SyncFloat(point.x);
        sync.SyncFloat(point.y);
    }
};

// One high-score table (a list of entries, each with its own SyncState), as
// the value of the map of tables.
class DataSyncFunc_SyncHighScoreList {
public:
    template <class EntryList>
    void operator()(Tando::DataSync& sync, EntryList& entries) const
    {
        Tando::DataSync_SyncSTLListImplSimple(sync, entries,
                                              Tando::DataSyncFunc_SyncClass<typename EntryList::value_type>());
    }
};
