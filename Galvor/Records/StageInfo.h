#pragma once

#include <vector>

#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/StoryData.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

// One stage of the catalogue: its story texts and its levels.
class StageInfo : public RefCount {
public:
    static constexpr int NUM_STORY_SLOTS = 5;

    ~StageInfo() override;

    // The level of the stage, or null outside its levels.
    LevelInfo* GetLevelInfo(int index);

    // Slots 1 to 5 of the file at 0 to 4.
    std::vector<StoryData> mStories[NUM_STORY_SLOTS];
    std::vector<SmartPtr<LevelInfo>> mLevels;
};

} // namespace Tando
