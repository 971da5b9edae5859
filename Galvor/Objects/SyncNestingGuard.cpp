#include "Galvor/Objects/SyncNestingGuard.h"

#include "DataLib/DataSync.h"

namespace Tando {

namespace {
// Per thread: the loading thread and the main thread may read at once.
thread_local int gSyncNestingDepth = 0;
} // namespace

SyncNestingGuard::SyncNestingGuard(DataSync& sync)
    : mCounted(false)
{
    if (!sync.GetReader())
        return;
    if (gSyncNestingDepth >= MAX_DEPTH)
        throw DataReaderException(std::wstring());
    ++gSyncNestingDepth;
    mCounted = true;
}

SyncNestingGuard::~SyncNestingGuard()
{
    if (mCounted)
        --gSyncNestingDepth;
}

int SyncNestingGuard::GetDepth()
{
    return gSyncNestingDepth;
}

} // namespace Tando
