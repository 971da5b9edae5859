#pragma once

namespace Tando {

class DataSync;

// Wins and losses of one challenge.
class TrophyStats {
public:
    int mWins = 0;
    int mLosses = 0;

    // Wins, then losses, as longs.
    void SyncState(DataSync& sync);
};

} // namespace Tando
