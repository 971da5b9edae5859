#pragma once

// What a finished level meant, as the play hands it to the game's flow: the
// results dialog's mode and the verdicts and scores the results need.

#include "Galvor/Foundation/GameMode.h"

namespace Tando {

struct LevelResult {
    EndLevelMode mMode = EndLevelMode::None;
    bool mBeaten = false; // the rules' verdict, before a challenge's own rules
    bool mDuel = false;
    int mScore[2] = {0, 0};
};

} // namespace Tando
