#pragma once

// The game's long-term play statistics: per level, per level of a first
// adventure, per challenge and per character, with a creation time and the
// player's name, which together name the file "userdata/stat_%s_%x.dat" in
// the documents folder. Written after every recorded level and challenge
// result; nothing in the game shows them.

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "Galvor/Records/LevelStats.h"
#include "Galvor/Records/TrophyStats.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class DataSync;

class StatsMgr {
public:
    static constexpr int NUM_PLAY_COUNTS = 12;
    static constexpr int NUM_RESULT_COUNTS = 16;
    static constexpr int VERSION = 3;

    typedef std::map<std::string, LevelStats, StringLessNoCase> LevelStatsMap;

    StatsMgr();

    // Empty maps, creation time now, no name, every counter 0.
    void Clear() { Clear(static_cast<uint32_t>(std::time(nullptr))); }
    // The same with the creation time given.
    void Clear(uint32_t creationTime);

    // The player the file is named after.
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    uint32_t GetCreationTime() const { return mCreationTime; }
    int GetLevelsRecorded() const { return mLevelsRecorded; }
    void IncLevelsRecorded() { ++mLevelsRecorded; }

    // The record, created zero when missing.
    LevelStats& GetStatsForLevel(const std::string& name) { return mLevelStats[name]; }
    LevelStats& GetStageStatsForLevel(const std::string& name) { return mStageLevelStats[name]; }
    TrophyStats& GetStatsForTrophy(int id) { return mTrophyStats[id]; }

    // Indices outside the counters are ignored.
    void IncCharacterCount(int character);
    void IncTrophyCharacterCount(int character);
    void IncCharacterWinCount(int character);
    void IncCharacterLossCount(int character);
    void IncStageCharacterWinCount(int character);
    void IncStageCharacterLossCount(int character);
    // The counters; 0 outside them.
    int GetCharacterCount(int character) const;
    int GetTrophyCharacterCount(int character) const;
    int GetCharacterWinCount(int character) const;
    int GetCharacterLossCount(int character) const;
    int GetStageCharacterWinCount(int character) const;
    int GetStageCharacterLossCount(int character) const;

    const LevelStatsMap& GetLevelStats() const { return mLevelStats; }
    const LevelStatsMap& GetStageLevelStats() const { return mStageLevelStats; }
    const std::map<int, TrophyStats>& GetTrophyStats() const { return mTrophyStats; }

    // The documents folder's "userdata/stat_<letters and digits of the
    // name>_<creation time in hex>.dat".
    std::string GetDefaultPath() const;
    // Writes the file (the default one for a null path); false when it
    // cannot be written, the old file then whole and the statistics kept.
    bool Save(const char* path);
    // Clears, then reads the file; with a null path the first
    // "userdata/stat_*.dat" of the documents folder. False, cleared, when
    // none can be read; a damaged file found by the search (cut short, or of
    // this build's version with bytes after its end) is kept aside.
    bool Load(const char* path);
    void SyncState(DataSync& sync);

private:
    bool ReadFile(const std::string& path);

    LevelStatsMap mLevelStats;      // every recorded level but a first adventure's
    LevelStatsMap mStageLevelStats; // levels of a first adventure
    std::string mName;
    uint32_t mCreationTime = 0;
    int mCharacterCount[NUM_PLAY_COUNTS] = {};
    int mTrophyCharacterCount[NUM_PLAY_COUNTS] = {};
    int mCharacterWinCount[NUM_RESULT_COUNTS] = {};
    int mStageCharacterWinCount[NUM_RESULT_COUNTS] = {};
    int mCharacterLossCount[NUM_RESULT_COUNTS] = {};
    int mStageCharacterLossCount[NUM_RESULT_COUNTS] = {};
    // Levels recorded.
    int mLevelsRecorded = 0;
    std::map<int, TrophyStats> mTrophyStats;
};

} // namespace Tando
