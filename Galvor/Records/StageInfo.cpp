/*
 * Looks up a stage's levels by index from 0, giving null outside the list.
 */
#include "Galvor/Records/StageInfo.h"

namespace Tando {

StageInfo::~StageInfo() = default;

LevelInfo* StageInfo::GetLevelInfo(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mLevels.size())
        return nullptr;
    return mLevels[static_cast<size_t>(index)].get();
}

} // namespace Tando
