// The stage catalogue "levels/stages.cfg" (UTF-16 as the game stores it),
// then the walks the game makes of whatever it holds: random picks with and
// without exclusions, ageing and reset, tips and lookups.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"

ZINDLE_FUZZ_TARGET(StageConfig)
{
    const std::string path = ZindleFuzz::ScratchFile("levels/stages.cfg", data, size);
    Tando::StageMgr stages(false);
    stages.ReadConfig(path);
    for (size_t s = 0; s < static_cast<size_t>(stages.GetNumStages()); ++s) {
        Tando::StageInfo* stage = stages.GetStageInfo(static_cast<int>(s));
        for (size_t l = 0; l < stage->mLevels.size(); ++l) {
            Tando::LevelInfo* level = stage->GetLevelInfo(static_cast<int>(l));
            if (level->mStageIndex != static_cast<int>(s) || level->mLevelIndex != static_cast<int>(l))
                std::abort();
        }
    }
    Tando::PlayerInfo profile;
    profile.mPacks[0].mMaxStage = 10;
    profile.mPacks[0].mMaxLevel = 5;
    profile.mPacks[1].mMaxStage = 22;
    profile.mPacks[1].mMaxLevel = 5;
    for (int i = 0; i < 4; ++i) {
        Tando::LevelInfo* level = stages.GetRandomLevel(&profile, (i & 1) != 0, i * 5, (i & 2) != 0);
        if (level && stages.GetLevelInfoByName(level->mFileName) == nullptr)
            std::abort();
        stages.MarkLastUseTime(level);
    }
    stages.GetTip(static_cast<unsigned long>(size));
    stages.ResetLastUseTimes();
    return 0;
}
