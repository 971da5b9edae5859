#pragma once

// The application's statistics: one record per level for free play and one
// per level for stage play, and per-character counters. The statistics file
// and its layout come with the player-progress screens; play only adds to
// the records and asks for a save.

#include <map>
#include <string>

#include "Galvor/App/LevelStats.h"

namespace Tando {

class StatsMgr {
public:
    // The level's record, created empty when missing.
    LevelStats& GetStatsForLevel(const std::string& name) { return mLevelStats[name]; }
    LevelStats& GetStageStatsForLevel(const std::string& name) { return mStageLevelStats[name]; }

    void IncCharacterCount(int character) { ++mCharacterCount[character]; }
    void IncTrophyCharacterCount(int character) { ++mTrophyCharacterCount[character]; }
    void IncCharacterWinCount(int character) { ++mCharacterWinCount[character]; }
    void IncCharacterLossCount(int character) { ++mCharacterLossCount[character]; }
    void IncStageCharacterWinCount(int character) { ++mStageCharacterWinCount[character]; }
    void IncStageCharacterLossCount(int character) { ++mStageCharacterLossCount[character]; }

    // Writes the statistics; a null path means the default file. Records
    // the request until the file's layout exists.
    void Save(const char* path);

    std::map<std::string, LevelStats> mLevelStats;
    std::map<std::string, LevelStats> mStageLevelStats;
    std::map<int, int> mCharacterCount;
    std::map<int, int> mTrophyCharacterCount;
    std::map<int, int> mCharacterWinCount;
    std::map<int, int> mCharacterLossCount;
    std::map<int, int> mStageCharacterWinCount;
    std::map<int, int> mStageCharacterLossCount;
    // Levels the rules have recorded.
    int mLevelsRecorded = 0;
    int mSaveCount = 0;
    std::string mLastSavePath;
};

} // namespace Tando
