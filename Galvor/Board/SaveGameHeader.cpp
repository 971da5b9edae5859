#include "Galvor/Board/SaveGameHeader.h"

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"

namespace Tando {

void SaveGameHeader::SyncFields(DataSync& sync)
{
    const int v = sync.GetVersion();
    sync.SyncBool(mMarker);
    if (v >= 21) {
        sync.SyncLong(mChallengeLevel);
        sync.SyncLong(mShots);
        sync.SyncLong(mScore);
        sync.SyncLong(mBalls);
        sync.SyncLong(mChallengeId);
        sync.SyncString(mLevelName);
        // The name becomes a path under the levels folder.
        if (sync.GetReader() && !mLevelName.empty() && !Board::IsSafeLevelName(mLevelName))
            throw DataReaderException(L"Bad level name in saved game");
    }
    if (v >= 52) {
        sync.SyncBoolBit(mTwoPlayer);
        sync.EndBit();
        if (mTwoPlayer) {
            sync.SyncLong(mScore2);
            sync.SyncString(mName1);
            sync.SyncString(mName2);
        }
    }
}

bool SaveGameHeader::Read(const void* data, size_t size)
{
    SaveGameHeader read;
    try {
        DataSync sync;
        sync.StartReadMemory(data, size, false);
        sync.SyncLong(read.mVersion);
        if (static_cast<unsigned>(read.mVersion) >= static_cast<unsigned>(FIRST_UNKNOWN_VERSION))
            return false;
        sync.SetVersion(read.mVersion);
        read.SyncFields(sync);
    } catch (const DataReaderException&) {
        return false;
    }
    if (!read.mMarker)
        return false;
    *this = read;
    return true;
}

} // namespace Tando
