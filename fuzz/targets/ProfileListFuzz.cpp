// The profile list "userdata/users.dat" as the profile manager reads it. A
// list may only be refused with the data library's exception; a list read
// whole gives each player an id of their own, and must write back and read
// again to the same profiles.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <set>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/ProfileMgr.h"

namespace {

std::vector<uint8_t> Write(Tando::ProfileMgr& profiles)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(32);
    profiles.SyncState(sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

} // namespace

ZINDLE_FUZZ_TARGET(ProfileList)
{
    Tando::ProfileMgr profiles;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    try {
        profiles.SyncState(sync);
    } catch (const Tando::DataReaderException&) {
        return 0;
    }
    std::set<uint32_t> ids;
    for (const auto& entry : profiles.GetProfileMap()) {
        if (entry.second.mId >= profiles.NextId() && profiles.NextId() != 1)
            std::abort();
        if (!ids.insert(entry.second.mId).second)
            std::abort();
    }
    const std::vector<uint8_t> first = Write(profiles);
    Tando::ProfileMgr again;
    Tando::DataSync in;
    in.StartReadMemory(first.data(), first.size(), false);
    again.SyncState(in);
    if (Write(again) != first)
        std::abort();
    return 0;
}
