/*
 * Looks a level up by name without adding a missing one.
 */
#include "Galvor/App/StageMgr.h"

namespace Tando {

LevelInfo* StageMgr::GetLevelInfoByName(const std::string& name)
{
    auto it = mLevels.find(name);
    return it == mLevels.end() ? nullptr : &it->second;
}

} // namespace Tando
