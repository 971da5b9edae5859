/*
 * Keeps play counts that can be cleared to their defaults, raises the best shot only for a higher
 * score, and syncs every field in one fixed order, which stored data depends on.
 */
#include "Galvor/App/GameStats.h"

#include "DataLib/DataSync.h"

namespace Tando {

void GameStats::Reset()
{
    *this = GameStats();
}

void GameStats::CheckBestShot(int score)
{
    if (score > mBestShot)
        mBestShot = score;
}

void GameStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mShots);
    sync.SyncLong(mBestShot);
    sync.SyncLong(mFeverScore);
    sync.SyncLong(mFreeBalls);
    for (int& n : mMarkFreeBalls)
        sync.SyncLong(n);
    for (int& n : mStyleShots)
        sync.SyncLong(n);
}

} // namespace Tando
