#pragma once

#include <cstdint>
#include <string>

namespace Tando {

// One user profile's progress, as far as play reads and marks it.
class PlayerInfo {
public:
    int mMaxStage = 0;
    int mMaxLevel = 0;
    int mStageLimit = 0;
    int mAdventureWinCount = 0;
    int mAdventureLevelReplay = 0;
    int mCharacter = 0;
    int mFlipperTapCount = 0;
    bool mFirstDuel = true;
    bool mChanged = false;
    uint64_t mTipMask = 0;
    // Furthest stage reached in each pack.
    int mMaxStageByPack[2] = {0, 0};
    std::string mName;
    // Sum of the adventure's level scores.
    int mAdventureScore = 0;

    int GetmMaxStage() const { return mMaxStage; }
    int GetmAdventureWinCount() const { return mAdventureWinCount; }
    int GetmAdventureLevelReplay() const { return mAdventureLevelReplay; }
    bool IsTipSet(int n) const;
    // True only when the bit was not set before.
    bool SetTip(int n);

    // The stage and level last played, and the current pack's first and last
    // stage (0 and 10 in the base pack, 11 and 22 in the second).
    int mLastStage = 0;
    int mLastLevel = 0;
    int mPackFirstStage = 0;
    int mPackLastStage = 10;
    // The adventure was won and the last level played is the one after it.
    bool JustBeatAdventure() const
    {
        return mAdventureWinCount >= 1 && mLastStage == mPackLastStage + 1 && mLastLevel == 0;
    }
};

} // namespace Tando
