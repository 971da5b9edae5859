#pragma once

namespace Tando {

// What a pick of the pack chooser starts.
enum GameSelectDialogType : int {
    GAME_SELECT_ADVENTURE = 0,
    GAME_SELECT_CHALLENGES = 1,
    GAME_SELECT_STATISTICS = 2,
    GAME_SELECT_TROPHY_ROOMS = 3,
};

} // namespace Tando
