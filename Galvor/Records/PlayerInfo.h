#pragma once

// One player profile: name and file id, chosen options, the adventure
// progress of each level pack, records of challenges, levels and adventures,
// tip and trophy counters, lifetime statistics and the update notice. The
// details live in "userdata/user%d.dat" (by id) in the documents folder; the
// name, id and use stamp in the profile list of the profile manager.
//
// Much of the progress exists once per level pack; the Getm/Setm accessors
// work on the block of the active pack (the services' level pack: 1 the
// second pack, any other value the base pack).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Galvor/Foundation/GameMode.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Records/PlayerFile.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class DataSync;
class GalvorApp;
class HighScoreMgr;
class Image;
class StageMgr;

// The second pack's four trophies, the index into both trophy lists.
enum ETrophy : int {
    TROPHY_QUORLS_ADVENTURE = 0,
    TROPHY_QUORLS_CLEARED = 1,
    TROPHY_QUORLS_CHALLENGES = 2,
    TROPHY_QUORLS_ACED = 3,
    NUM_QUORLS_TROPHIES = 4,
};

class PlayerInfo {
public:
    static constexpr int VERSION = 25;
    static constexpr int OLDEST_VERSION = 19;
    static constexpr int MAX_ADVENTURE_SCORES = 10;
    // The ranges a file's values are held to.
    static constexpr int MAX_RANK = 3;
    // Ten stage badges and three trophies: the trophy room counts all of them.
    static constexpr int MAX_BADGES = 13;
    static constexpr int MAX_SECOND_PACK_STAGE = 23;
    // Bounds on an adventure's score and its counts read from a file.
    static constexpr int MAX_ADVENTURE_SCORE = 1000000000;
    static constexpr int MAX_ADVENTURE_COUNT = 1 << 30;

    typedef std::set<std::string, StringLessNoCase> NameSet;

    // The progress kept once per level pack.
    struct PackProgress {
        int mMaxStage = 0; // furthest position: stage, and level 0-4 in it
        int mMaxLevel = 0;
        int mLastStageStage = -1; // current position; -1 before the first stage
        int mLastStageLevel = 0;
        int mAdventureWinCount = 0;
        int mAdventureScore = 0;
        int mAdventureLevelReplay = 0; // starts of the current adventure level
        int mAdventureNumRetries = 0;
        bool mNeedShowStory = true;
        GameStats mCurAdventureStats;
        NameSet mClearedLevelSet;
        NameSet mAcedLevelSet;
        std::set<int> mTrophySet; // challenges won
    };

    PlayerInfo();
    virtual ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = default;
    PlayerInfo& operator=(const PlayerInfo&) = default;

    // Every default but the name, use stamp, id and the pack's stage range;
    // marks the profile changed.
    void Reset(bool unused);
    // The profile's record of the profile list: name, use stamp, id.
    void SyncSummary(DataSync& sync);
    // The layout of "userdata/user%d.dat"; reading stops quietly after a
    // version outside 19-25, leaving every default.
    void SyncDetails(DataSync& sync);
    // A details file read whole: Own when it reads (one of this build's
    // version to its last byte), Newer when a newer build's version heads
    // it, else Damaged.
    static PlayerFile::Verdict Judge(const std::vector<uint8_t>& bytes);
    // Judges the file as Judge does, reading the details of one this build
    // takes (and, of others, whatever read before they were judged).
    PlayerFile::Verdict ReadJudged(const std::vector<uint8_t>& bytes);

    std::string GetDetailsPath() const;
    // Writes the details file; true clears mChanged. On false the old file is
    // whole and the profile stays changed, so the next save tries again. A
    // file that is not this build's is kept aside first.
    bool SaveDetails();
    bool SaveIfDirty();
    // Replaces the details by the file's; nothing changes when there is
    // none. One that is damaged or a newer build's gives every default and
    // is kept aside, for the player to be told.
    void LoadDetails();

    // The documents folder's saved game of the mode; empty for modes without.
    std::string GetSavedGameName(GameMode mode, int pack) const;
    void DeleteSavedGame(GameMode mode, int pack);
    void DeleteSavedGames();
    // The details file and the six saved games.
    void DeleteUserFiles();

    // Options: changed only by a different value.
    void SetColorblind(bool on);
    void SetLeftHanded(bool on);
    void SetSelCharacter(int character);
    void SetSelCharacters(int first, int second);
    void SetComputerPlayer(bool on);
    void SetComputerSkill(int skill);
    void SetPlayer2Name(const std::string& name);

    // The active pack's block.
    PackProgress& Pack();
    const PackProgress& Pack() const;
    int GetmMaxStage() const { return Pack().mMaxStage; }
    void SetmMaxStage(int v) { Pack().mMaxStage = v; }
    int GetmMaxLevel() const { return Pack().mMaxLevel; }
    void SetmMaxLevel(int v) { Pack().mMaxLevel = v; }
    int GetmLastStageStage() const { return Pack().mLastStageStage; }
    void SetmLastStageStage(int v) { Pack().mLastStageStage = v; }
    int GetmLastStageLevel() const { return Pack().mLastStageLevel; }
    void SetmLastStageLevel(int v) { Pack().mLastStageLevel = v; }
    int GetmAdventureWinCount() const { return Pack().mAdventureWinCount; }
    void SetmAdventureWinCount(int v) { Pack().mAdventureWinCount = v; }
    int GetmAdventureScore() const { return Pack().mAdventureScore; }
    void SetmAdventureScore(int v) { Pack().mAdventureScore = v; }
    int GetmAdventureLevelReplay() const { return Pack().mAdventureLevelReplay; }
    void SetmAdventureLevelReplay(int v) { Pack().mAdventureLevelReplay = v; }
    int GetmAdventureNumRetries() const { return Pack().mAdventureNumRetries; }
    void SetmAdventureNumRetries(int v) { Pack().mAdventureNumRetries = v; }
    bool GetmNeedShowStory() const { return Pack().mNeedShowStory; }
    void SetmNeedShowStory(bool v) { Pack().mNeedShowStory = v; }
    GameStats& GetmCurAdventureStats() { return Pack().mCurAdventureStats; }
    NameSet& GetmClearedLevelSet() { return Pack().mClearedLevelSet; }
    NameSet& GetmAcedLevelSet() { return Pack().mAcedLevelSet; }
    std::set<int>& GetmTrophySet() { return Pack().mTrophySet; }
    // The furthest position as one level number, 5 levels a stage.
    int GetMaxLevel() const;
    int GetAdventureEfficiencyBonus() const;
    // The adventure was won and the position is just past the pack's end.
    bool JustBeatAdventure() const;
    void RestartAdventure();

    // The block is chosen by the stage (above 10 the second pack's).
    bool IsLevelUnlocked(int stage, int level) const;
    bool CheckCharacterUnlocked(int character) const;

    void AwardTrophy(int id);
    int GetTrophyTopScore(int id) const;
    void CheckTrophyTopScore(int id, int score, bool lowerIsBetter);
    void SubmitAdventureHighScore(int score);
    // Adds to the running adventure's statistics in either adventure, and to
    // the lifetime totals in every mode.
    void AddTotalStats(const GameStats& stats, GameMode mode);

    // Tips 0-31.
    bool SetTip(int n);
    bool IsTipSet(int n) const;
    void IncTip(int n);

    void SetBadgeCount(int count);
    int GetNumTrophiesWon(bool shown) const;
    int GetNextTrophyToDisplay() const;
    // Awards the second pack's trophies whose conditions are met; the number
    // newly awarded.
    int RefreshTrophyWins();
    // The same, for callers that still hand the application; it is not read.
    int RefreshTrophyWins(GalvorApp*) { return RefreshTrophyWins(); }
    static Image* TrophyToImage(ETrophy trophy, bool unused);

    // Rebuilds the base pack's aced levels from the high-score tables, once
    // after an older file was read.
    void UpdateZindleAcedLevels(StageMgr* stages, HighScoreMgr* scores);

    std::string mName;
    uint32_t mUseStamp = 0;
    uint32_t mId = 0;
    PackProgress mPacks[2]; // [0] the base pack, [1] the second
    int mReservedLong1 = 0;
    int mReservedLong2 = 0;
    int mReservedLong3 = 15;
    int mSelCharacter = 0;
    int mPlayer2Character = 1;
    bool mComputerPlayer = true;
    int mComputerSkill = -1;
    int mReservedByte1 = 0;
    int mReservedByte2 = 0;
    int mReservedByte3 = 0;
    int mMainMenuConfirmCount = 0;
    bool mColorblind = false;
    bool mLeftHanded = false;
    uint32_t mTipsMask = 0;
    uint32_t mTipTotal = 0;
    uint32_t mOtherTipCount = 0;
    uint32_t mTipCounts[10] = {};
    std::string mPlayer1Name; // not saved
    std::string mPlayer2Name;
    std::wstring mReservedWideText;
    bool mChanged = true;
    bool mReservedFlag1 = true;
    bool mShowDuelRules = true;
    bool mReservedFlag2 = false;
    bool mReservedFlag3 = false;
    bool mReservedFlag4 = false;
    std::multiset<int> mAdventureHighScores;
    std::map<int, int> mTrophyTopScores;
    int mProgressPortrait = 0;
    std::vector<int> mQuorlsTrophies;
    std::vector<int> mQuorlsTrophiesShown;
    int mLastQuorlsTrophyPicture = 0;
    bool mAceAwardShown = false;
    int mRank = 0;
    int mBadgeCount = 0;
    bool mRebuildAcedLevels = false;
    GameStats mTotalStats;
    int mUpdateNoticeCount = 0;
    std::wstring mUpdateVersion;
    std::wstring mUpdateMessage;
    // The active pack's first and last stage, set when a pack is selected;
    // not saved.
    int mFirstStage = 0;
    int mLastStage = 10;
    // Read by the rules; not saved. Flipper taps counted up to 100.
    int mFlipperTapCount = 0;
};

} // namespace Tando
