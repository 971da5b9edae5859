/*
 * Carries one table entry through a DataSync, reading or writing.
 */
#include "Galvor/Records/HighScoreEntry.h"

#include "DataLib/DataSync.h"

namespace Tando {

void HighScoreEntry::SyncState(DataSync& sync)
{
    sync.SyncString(mName);
    sync.SyncLong(mScore);
}

} // namespace Tando
