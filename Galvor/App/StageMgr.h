#pragma once

// The stage catalogue: the levels of the stages by file name. Filled from
// the stage configuration; play reads a level's record by its name.

#include <map>
#include <string>

namespace Tando {

// One level of the stage catalogue.
class LevelInfo {
public:
    std::string mName;
    // A level score at least this high aces the level.
    int mAceScore = 0;
    // Index of the level's stage in the catalogue.
    int mStage = 0;
    // Shown by the level intro dialog; an empty title keeps the dialog's own.
    std::wstring mIntroTitle;
    std::wstring mIntroText;
};

class StageMgr {
public:
    // The record of the level file name, or null.
    LevelInfo* GetLevelInfoByName(const std::string& name);

    std::map<std::string, LevelInfo> mLevels;
};

} // namespace Tando
