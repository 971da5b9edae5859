#pragma once

// Writing and reading level-object records through a memory serialiser, for
// the board-object tests.

#include <functional>

#include "DataLib/DataSync.h"
#include "support/DataLibBytes.h"

namespace ObjectTest {

using DataLibTest::Bytes;

const int CURRENT_VERSION = 86;

inline Bytes WriteStream(const std::function<void(Tando::DataSync&)>& body, int version = CURRENT_VERSION)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(64);
    sync.SetVersion(version);
    body(sync);
    sync.SyncPointers();
    return DataLibTest::MemoryBytes(*writer);
}

// Reads the whole unit; the body's objects are resolved at the end as a
// loader would.
inline void ReadStream(const Bytes& bytes, const std::function<void(Tando::DataSync&)>& body,
                       int version = CURRENT_VERSION)
{
    Tando::DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    body(sync);
    sync.SyncPointers();
}

} // namespace ObjectTest
