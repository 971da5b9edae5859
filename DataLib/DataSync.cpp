#include "DataLib/DataSync.h"

#include "DataLib/RefCount.h"

namespace Tando {

namespace {

// Numbers 0 (null), 1 (new object) and 2 are never an object's number.
const int FIRST_OBJECT_NUMBER = 3;

} // namespace

DataSync::DataSync()
    : mReader(nullptr),
      mWriter(nullptr),
      mVersion(0),
      mCanSyncPointers(true),
      mObjectDepth(0)
{
    Reset();
}

DataSync::DataSync(DataReader& reader)
    : DataSync()
{
    mReader = &reader;
}

DataSync::DataSync(DataWriter& writer)
    : DataSync()
{
    mWriter = &writer;
}

DataSync::~DataSync()
{
    ResetPointerTable();
}

void DataSync::Reset()
{
    mReader = nullptr;
    mWriter = nullptr;
    mOwnReader.Close();
    (void)mOwnWriter.Close(); // memory mode only: always succeeds
    mCanSyncPointers = true;
    mObjectDepth = 0;
    ResetPointerTable();
}

void DataSync::SetReader(DataReader& reader)
{
    Reset();
    mReader = &reader;
}

void DataSync::SetWriter(DataWriter& writer)
{
    Reset();
    mWriter = &writer;
}

DataReader* DataSync::StartReadMemory(const void* data, size_t size, bool own)
{
    SetReader(mOwnReader);
    mOwnReader.OpenMemory(data, size, own);
    return &mOwnReader;
}

DataWriter* DataSync::StartWriteMemory(size_t capacity)
{
    SetWriter(mOwnWriter);
    mOwnWriter.OpenMemory(capacity);
    return &mOwnWriter;
}

void DataSync::NoDirection()
{
    // Syncing with no direction set is a caller error; refuse it the one way
    // the loaders already handle.
    throw DataReaderException(std::wstring());
}

void DataSync::SyncString(std::string& value)
{
    if (mReader)
        mReader->ReadString(value);
    else
        Writer().WriteString(value);
}

void DataSync::SyncString(std::wstring& value)
{
    if (mReader)
        mReader->ReadString(value);
    else
        Writer().WriteString(value);
}

void DataSync::SyncBytes(void* data, size_t n)
{
    if (mReader)
        mReader->ReadBytes(data, n);
    else
        Writer().WriteBytes(data, n);
}

int DataSync::AddRefCount(RefCount* object)
{
    if (!object)
        return 0;
    // One lookup both finds a registered object and registers a new one.
    const int number = static_cast<int>(mObjects.size()) + FIRST_OBJECT_NUMBER;
    auto [at, added] = mObjectNumbers.try_emplace(object, number);
    if (!added)
        return at->second;
    mObjects.push_back(object);
    return 1;
}

RefCount* DataSync::GetRefCount(int number) const
{
    if (number < FIRST_OBJECT_NUMBER || static_cast<size_t>(number - FIRST_OBJECT_NUMBER) >= mObjects.size())
        throw DataReaderException(std::wstring());
    return mObjects[static_cast<size_t>(number - FIRST_OBJECT_NUMBER)];
}

void DataSync::AddReadObject(RefCount* object)
{
    AddRefCount(object);
    mHeld.push_back(object);
    object->CreateRef();
}

void DataSync::EnterObject()
{
    if (mObjectDepth >= MAX_OBJECT_DEPTH)
        throw DataReaderException(std::wstring());
    ++mObjectDepth;
}

void DataSync::LeaveObject()
{
    if (mObjectDepth > 0)
        --mObjectDepth;
}

void DataSync::ResetPointerTable()
{
    mObjectNumbers.clear();
    mObjects.clear();
    // Taken out first: a release may delete objects whose destructors drop
    // further objects.
    std::vector<const RefCount*> held;
    held.swap(mHeld);
    for (const RefCount* object : held)
        object->Release();
}

void DataSync::SyncPointers()
{
    ResetPointerTable();
}

} // namespace Tando
