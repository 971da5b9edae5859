/*
 * Passes one challenge's two counters through a DataSync, in an order that must not change.
 */
#include "Galvor/Records/TrophyStats.h"

#include "DataLib/DataSync.h"

namespace Tando {

void TrophyStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mWins);
    sync.SyncLong(mLosses);
}

} // namespace Tando
