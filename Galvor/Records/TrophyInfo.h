#pragma once

// One challenge: the levels it plays, with which characters and opponents,
// powers, ball and life counts, score goals and ceilings, required style
// shots, rule modifiers and the texts that present it. Read from the
// challenge configuration; the rules read the modifiers.

#include <string>
#include <vector>

#include "Galvor/Records/OpponentInfo.h"
#include "TandoAppFramework/Base/RefCount.h"

namespace Tando {

class TrophyInfo : public RefCount {
public:
    static constexpr int NUM_POWERS = 15;
    static constexpr int NUM_STYLE_SHOTS = 24;

    ~TrophyInfo() override;

    // Opponent number index; past the end the last one; null when there are
    // none or the index is negative.
    OpponentInfo* GetOpponentInfo(int index);
    // Character number index; past the end the last one; 0 when there are
    // none or the index is negative.
    int GetCharacterId(int index) const;

    int mId = 0; // unique, not 0
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc;
    std::wstring mInGameDesc;
    std::string mThumbnailOverride;
    // The image the board loads as the level background when not empty.
    std::string mBackgroundOverride;
    // Won during this run and not yet shown as new.
    bool mNewlyWon = false;
    int mBalls = 0;     // 0 keeps the mode's normal count
    int mNumOrange = 0; // 0 or less: the normal 25
    int mLives = 0;     // below 1 counts as 1
    int mScoreReq = 0;  // above 0: the last level's score must be above it
    int mScoreCeil = 0; // above 0: the last level's score must be below it
    bool mScoreReset = true;
    bool mClearLevel = false;
    int mStyleScoreReq = 0;
    int mUniqueStyleShotsReq = -1;
    int mLevelPackQuorls = 0;
    bool mNoFreeballs = false;
    bool mNoPowerupPegs = false; // the levels' power pegs are not in play
    bool mNoForceWin = false;
    bool mNoEndOnWin = false;
    bool mFreeballCovered = false;
    // Not 0: shots without a goal zid lose this percentage of their score.
    int mScorePenaltyForNoOrange = 0;
    int mStyleShots[NUM_STYLE_SHOTS] = {};
    int mPowerTurns[NUM_POWERS] = {};
    int mHatTurns = 0;
    float mGravityFactor = 1.0f;
    float mSpeedFactor = 1.0f;
    int mTriplerTurns = 0;
    // Level file names, a name beginning with "rand", or "pick".
    std::vector<std::string> mLevels;
    std::vector<OpponentInfo> mOpponents;
    std::vector<int> mCharacters;
    // No key of the configuration sets it; the rules honour it.
    bool mNoTotalMissCoin = false;
};

} // namespace Tando
