#pragma once

// What a board learned while starting a level, for the game's flow to act
// on: a challenge it cannot run, a damaged level file.

#include <string>

namespace Tando {

struct LevelLoad {
    // A challenge without a level to play: the board dropped to no mode.
    bool mModeRefused = false;
    // A damaged level file: its message; the board is left empty.
    bool mFailed = false;
    std::wstring mError;
};

} // namespace Tando
