#pragma once

namespace Tando {

class DataSync;

// One player's tallies for one game: shots, best shot, fever points, free
// balls and one counter per style shot; 31 counters in this order.
class GameStats {
public:
    static constexpr int NUM_STYLE_SHOTS = 24;
    static constexpr int NUM_FREE_BALL_KINDS = 4;

    int mShots = 0;
    // The best score of a shot that did not run into fever.
    int mBestShot = 0;
    // The score of the shot that ran into fever (set, not added).
    int mFeverScore = 0;
    // [0] caught in the bucket or won on the lucky spin; [1] to [3] given for
    // a shot's score passing the first, second and third mark.
    int mFreeBalls[NUM_FREE_BALL_KINDS] = {0, 0, 0, 0};
    int mStyleShots[NUM_STYLE_SHOTS] = {};

    void Reset();
    void CheckBestShot(int score);
    // Sums shots, free balls and style shots; best shot and fever points keep
    // the larger value.
    void Add(const GameStats& other);
    int GetTotalFreeBalls() const;
    int GetTotalStyleShots() const;
    // Each style shot's count times its single-player points.
    int GetTotalStylePoints() const;
    // A version byte, shots, best shot, fever points, the 4 free-ball counts,
    // a count of style-shot counters, then those counters. Reading resets
    // first; counters beyond the 24 kept are read and dropped.
    void SyncState(DataSync& sync);
};

} // namespace Tando
