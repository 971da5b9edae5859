#pragma once

#include <string>
#include <vector>

namespace Tando {

// A challenge: the rules it sets for its levels. Filled from the challenge
// configuration.
class TrophyInfo {
public:
    static constexpr int NUM_POWERS = 15;

    int mPowerTurns[NUM_POWERS] = {};
    int mHatTurns = 0;
    int mTriplerTurns = 0;
    float mGravityFactor = 1.0f;
    float mSpeedFactor = 1.0f;
    bool mNoPowerupPegs = false;
    bool mFreeballCovered = false;
    bool mNoFreeballs = false;
    bool mNoForceWin = false;
    bool mNoTotalMissCoin = false;
    // Percentage applied to the score on a shot without a goal zid; 0 none.
    int mScorePenaltyForNoOrange = 0;
    int mBalls = 0;
    int mNumOrange = 0;
    std::vector<std::string> mLevels;
    std::wstring mName;
    int mLives = 1;
    // Goals of the challenge's score pod: style-shot points (0 none) and
    // unique style shots (below 0 none).
    int mStylePointsGoal = 0;
    int mUniqueStylesGoal = -1;
};

} // namespace Tando
