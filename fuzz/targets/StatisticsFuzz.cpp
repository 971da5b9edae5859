// The statistics file "userdata/stat_%s_%x.dat" as the manager reads it. A
// file may only be refused with the data library's exception; one read
// whole writes back to bytes that read to the same bytes again.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/StatsMgr.h"

namespace {

std::vector<uint8_t> Write(Tando::StatsMgr& stats)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(64);
    stats.SyncState(sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

} // namespace

ZINDLE_FUZZ_TARGET(Statistics)
{
    Tando::StatsMgr stats;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    try {
        stats.SyncState(sync);
    } catch (const Tando::DataReaderException&) {
        return 0;
    }
    // Recording adds to whatever the file held.
    Tando::LevelStats play;
    play.mWins = 1;
    play.mBestScore = 5;
    std::vector<std::string> names;
    for (const auto& entry : stats.GetLevelStats())
        names.push_back(entry.first);
    for (const std::string& name : names)
        stats.GetStatsForLevel(name).Add(play);
    stats.GetDefaultPath();
    const std::vector<uint8_t> first = Write(stats);
    Tando::StatsMgr again;
    Tando::DataSync in;
    in.StartReadMemory(first.data(), first.size(), false);
    again.SyncState(in);
    if (Write(again) != first)
        std::abort();
    return 0;
}
