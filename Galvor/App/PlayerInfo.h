#pragma once

#include <cstdint>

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
    // Furthest stage reached in each level pack; the second pack's stages
    // are numbered on from the first's (11 to 22).
    int mMaxStageInPack[2] = {0, 0};

    int GetmMaxStage() const { return mMaxStage; }
    int GetmAdventureWinCount() const { return mAdventureWinCount; }
    int GetmAdventureLevelReplay() const { return mAdventureLevelReplay; }
    bool IsTipSet(int n) const;
    // True only when the bit was not set before.
    bool SetTip(int n);
};

} // namespace Tando
