#pragma once

#include <string>

#include "TandoAppFramework/Base/RefCount.h"

namespace Tando {

// One level of the stage catalogue. Named everywhere (high scores,
// statistics, aced levels, challenges) by its file name.
class LevelInfo : public RefCount {
public:
    ~LevelInfo() override;

    // The catalogue's use counter when the level was last picked or played.
    int mLastUseStamp = -1000;
    int mLevelIndex = 0; // within its stage
    int mStageIndex = 0;
    // A final score at or above it aces the level.
    int mAceScore = 300000;
    // "levels/" + the name + ".dat" in the resource folder.
    std::string mFileName;
    std::wstring mDisplayName;
    // An empty intro text shows no intro dialog.
    std::wstring mIntroText;
    std::wstring mIntroTitle;
    bool mExcludedFromRandom = false;
};

} // namespace Tando
