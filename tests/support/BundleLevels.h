#pragma once

// The levels of the generated content bundle (ZINDLE_BUNDLE_DIR, or the
// folder named by ZINDLE_BUNDLE) for the board's headless tests: their
// names, and loading one onto a board through the board's own level loading,
// with the shared base level. No picture cache is needed: without one a
// level loads without its background picture.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/BoardStaging.h"

namespace TandoTest {

// The bundle's folder, ending in "/".
inline std::string BundleFolder()
{
    const char* env = std::getenv("ZINDLE_BUNDLE");
    return std::string(env != nullptr ? env : ZINDLE_BUNDLE_DIR) + "/";
}

// Makes the bundle the resource folder, as the game finds it.
inline void UseBundleFolder()
{
    Tando::SetResourceDirOption(std::string());
    Tando::SetResourceDirOption(BundleFolder());
}

// The bundle's playable levels (not the shared "_" ones), sorted by name.
inline std::vector<std::string> BundleLevelNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(BundleFolder() + "levels", error)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".dat" && !name.empty() && name[0] != '_')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Loads the named bundle level onto the board; false when it did not load.
inline bool LoadBundleLevel(Tando::Board& board, const std::string& name)
{
    UseBundleFolder();
    const std::string path = Tando::Board::MakeLevelPath(name);
    return !path.empty() && board.LoadLevel(path) && Tando::BoardStaging::LoadErrorCount(board) == 0;
}

// The bundle's first level by name: the one the board tests play.
inline std::string FirstBundleLevel()
{
    const std::vector<std::string> names = BundleLevelNames();
    return names.empty() ? std::string() : names.front();
}

// How far above a round zid's centre a ball starts that is dropped onto it:
// 18 units of gap between the two, which a ball falling at 4 units a step
// closes to the look-ahead's 10 within its steps.
inline float DropHeight(const Tando::Ball& zid)
{
    return zid.mRadius + Tando::Ball::mDefRadius + 18.0f;
}

// A round goal zid with no other zid within 45 units of the point a ball
// dropped onto it starts from; null when the level has none.
inline Tando::Ball* GoalZidWithRoomAbove(Tando::Board& board)
{
    for (const Tando::SmartPtr<Tando::PhysObj>& goal : board.Objects()) {
        if (goal->mType != Tando::PHYSOBJ_TYPE_ZIDBALL || !goal->mZidInfo ||
            goal->mZidInfo->mZidType != Tando::ZIDTYPE_GOAL)
            continue;
        Tando::Ball* zid = static_cast<Tando::Ball*>(goal.get());
        const float x = zid->GetXPos();
        const float y = zid->GetYPos() - DropHeight(*zid);
        bool clear = y > 20.0f;
        for (const Tando::SmartPtr<Tando::PhysObj>& other : board.Objects()) {
            if (other == goal || !other->mZidInfo)
                continue;
            const float dx = other->GetXPos() - x;
            const float dy = other->GetYPos() - y;
            clear = clear && dx * dx + dy * dy > 45.0f * 45.0f;
        }
        if (clear)
            return zid;
    }
    return nullptr;
}

inline int CountGoalZids(Tando::Board& board)
{
    int goals = 0;
    for (const Tando::SmartPtr<Tando::PhysObj>& obj : board.Objects())
        goals += obj->mZidInfo && obj->mZidInfo->mZidType == Tando::ZIDTYPE_GOAL;
    return goals;
}

} // namespace TandoTest
