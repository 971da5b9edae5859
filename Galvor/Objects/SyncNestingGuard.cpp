/*
 * Raises a reading stream's record depth by one and lowers it again on destruction; the limit is
 * tested before counting, so a refused level changes nothing.
 */
#include "Galvor/Objects/SyncNestingGuard.h"

#include "DataLib/DataSync.h"

namespace Tando {

SyncNestingGuard::SyncNestingGuard(DataSync& sync)
    : mSync(nullptr)
{
    if (!sync.GetReader())
        return;
    const int depth = sync.GetRecordDepth();
    if (depth >= MAX_DEPTH)
        throw DataReaderException(std::wstring());
    sync.SetRecordDepth(depth + 1);
    mSync = &sync;
}

SyncNestingGuard::~SyncNestingGuard()
{
    if (mSync)
        mSync->SetRecordDepth(mSync->GetRecordDepth() - 1);
}

} // namespace Tando
