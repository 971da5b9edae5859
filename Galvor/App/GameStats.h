#pragma once

namespace Tando {

class DataSync;

// One player's tallies for one game: shots, best shot, fever points, free
// balls and one counter per style shot.
class GameStats {
public:
    static constexpr int NUM_STYLE_SHOTS = 24;

    int mShots = 0;
    int mBestShot = 0;
    int mFeverScore = 0;
    int mFreeBalls = 0;
    // Free balls won at each of the three shot-score marks.
    int mMarkFreeBalls[3] = {0, 0, 0};
    int mStyleShots[NUM_STYLE_SHOTS] = {};

    void Reset();
    void CheckBestShot(int score);
    // The 31 tallies as longs, in declaration order.
    void SyncState(DataSync& sync);
};

} // namespace Tando
