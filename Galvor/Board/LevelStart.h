#pragma once

// The level a board is to start, as the game's flow decides it: the mode,
// the pack and the position with its catalogue record, the profile, and the
// catalogues a challenge's levels come from. The board reads nothing of the
// application while it loads; what it learns on the way comes back as a
// `LevelLoad`.

#include "Galvor/Foundation/GameMode.h"

namespace Tando {

class LevelInfo;
class PlayerInfo;
class StageMgr;
class TrophyInfo;

struct LevelStart {
    GameMode mMode = GameMode::None;
    // The active level pack: 0 base, 1 the second pack.
    int mPack = 0;
    int mStage = 0;
    int mLevel = 0;
    // The level's catalogue record; null when none. For the run of random
    // levels it is the one just picked, null when the pick found no other.
    LevelInfo* mRecord = nullptr;
    PlayerInfo* mProfile = nullptr; // null when no profile exists
    StageMgr* mStages = nullptr;    // where a challenge's random levels come from
    TrophyInfo* mTrophy = nullptr;  // the challenge played; null when none
};

} // namespace Tando
