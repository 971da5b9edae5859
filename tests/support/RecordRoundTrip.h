#pragma once

// Writes a level object's record into memory and reads it back into a fresh
// object, for the record tests of the board objects.

#include <cstdint>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Objects/PhysObj.h"

namespace ObjectTest {

inline std::vector<uint8_t> WriteRecord(Tando::PhysObj& obj, int syncType = 0)
{
    Tando::DataWriter writer;
    writer.OpenMemory(256);
    Tando::DataSync sync(writer);
    sync.SetVersion(86);
    sync.SetSyncType(syncType);
    obj.SyncState(sync);
    sync.SyncPointers();
    writer.EndBit();
    return std::vector<uint8_t>(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
}

// Returns how many bytes the record took.
inline size_t ReadRecord(Tando::PhysObj& obj, const std::vector<uint8_t>& bytes, int version = 86, int syncType = 0)
{
    Tando::DataReader reader;
    reader.OpenMemory(bytes.data(), bytes.size(), false);
    Tando::DataSync sync(reader);
    sync.SetVersion(version);
    sync.SetSyncType(syncType);
    sync.SetFastLoad(true);
    obj.SyncState(sync);
    sync.SyncPointers();
    size_t left = 0;
    while (reader.CanReadBytes(static_cast<int>(left) + 1))
        ++left;
    return bytes.size() - left;
}

} // namespace ObjectTest
