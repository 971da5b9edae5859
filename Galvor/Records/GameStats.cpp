/*
 * Keeps one game's counters in memory: raises or sums them, totals them, and carries them through
 * a DataSync in either direction. Sums are formed in long long and brought back to int by Clamp.
 * SyncState uses one order of calls for reading and writing, so a change to that order changes the
 * stored layout.
 */
#include "Galvor/Records/GameStats.h"

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Records/PlayerFile.h"

namespace Tando {

namespace {

// Counters come from player files too: totals stop at the ends of int
// rather than wrap.
int Clamp(long long value)
{
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : (value < -0x7FFFFFFFLL - 1 ? -0x7FFFFFFF - 1 : static_cast<int>(value));
}

} // namespace

void GameStats::Reset()
{
    *this = GameStats();
}

void GameStats::CheckBestShot(int score)
{
    if (score > mBestShot)
        mBestShot = score;
}

void GameStats::Add(const GameStats& other)
{
    auto add = [](int& total, int more) { total = Clamp(static_cast<long long>(total) + more); };
    add(mShots, other.mShots);
    if (other.mBestShot > mBestShot)
        mBestShot = other.mBestShot;
    if (other.mFeverScore > mFeverScore)
        mFeverScore = other.mFeverScore;
    for (int i = 0; i < NUM_FREE_BALL_KINDS; ++i)
        add(mFreeBalls[i], other.mFreeBalls[i]);
    for (int i = 0; i < NUM_STYLE_SHOTS; ++i)
        add(mStyleShots[i], other.mStyleShots[i]);
}

int GameStats::GetTotalFreeBalls() const
{
    long long total = 0;
    for (int n : mFreeBalls)
        total += n;
    return Clamp(total);
}

int GameStats::GetTotalStyleShots() const
{
    long long total = 0;
    for (int n : mStyleShots)
        total += n;
    return Clamp(total);
}

int GameStats::GetTotalStylePoints() const
{
    long long total = 0;
    // The loop index doubles as the StyleShot value, so the counters must stay in that type's
    // order. The product is widened first: 3000000 shots at 1000 points would make 3000000000,
    // which Clamp then turns into 2147483647.
    for (int i = 0; i < NUM_STYLE_SHOTS; ++i)
        total += static_cast<long long>(mStyleShots[i]) * GetStyleShotScore(static_cast<StyleShot>(i), false, 0);
    return Clamp(total);
}

void GameStats::SyncState(DataSync& sync)
{
    if (sync.GetReader())
        Reset();
    int version = 1;
    sync.SyncByte(version);
    sync.SyncLong(mShots);
    sync.SyncLong(mBestShot);
    sync.SyncLong(mFeverScore);
    for (int& n : mFreeBalls)
        sync.SyncLong(n);
    const uint32_t count = PlayerFile::SyncCount(sync, NUM_STYLE_SHOTS, 4);
    for (uint32_t i = 0; i < count; ++i) {
        // An index past the array passes through a local zero, so its bytes are still consumed and
        // whatever follows in the stream starts at the right place.
        int value = i < static_cast<uint32_t>(NUM_STYLE_SHOTS) ? mStyleShots[i] : 0;
        sync.SyncLong(value);
        if (i < static_cast<uint32_t>(NUM_STYLE_SHOTS))
            mStyleShots[i] = value;
    }
}

} // namespace Tando
