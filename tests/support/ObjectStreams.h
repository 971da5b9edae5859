#pragma once

// Writing and reading level-object records through a memory serialiser, for
// the board-object tests.

#include <functional>

#include "DataLib/DataSync.h"
#include "support/DataLibBytes.h"

namespace ObjectTest {

using DataLibTest::Bytes;

const int CURRENT_VERSION = 86;

// The stream's record variant (0 saved game, 1 level file, 3 the search's
// copy) and whether reading skips the pictures.
struct StreamFlags {
    int syncType = 0;
    bool fastLoad = false;
};

inline Bytes WriteStream(const std::function<void(Tando::DataSync&)>& body, int version = CURRENT_VERSION,
                         StreamFlags flags = {})
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(64);
    sync.SetVersion(version);
    sync.SetSyncType(flags.syncType);
    sync.SetFastLoad(flags.fastLoad);
    body(sync);
    sync.SyncPointers();
    return DataLibTest::MemoryBytes(*writer);
}

// Reads the whole unit; the body's objects are resolved at the end as a
// loader would.
inline void ReadStream(const Bytes& bytes, const std::function<void(Tando::DataSync&)>& body,
                       int version = CURRENT_VERSION, StreamFlags flags = {})
{
    Tando::DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    sync.SetSyncType(flags.syncType);
    sync.SetFastLoad(flags.fastLoad);
    body(sync);
    sync.SyncPointers();
}

// Notes the stream's record depth as the read body ends, by return or by
// throw: the records' guards must have given back all they took.
struct RecordDepthAfter {
    Tando::DataSync& sync;
    int& depth;
    ~RecordDepthAfter() { depth = sync.GetRecordDepth(); }
};

} // namespace ObjectTest
