#pragma once

// What a game remembers of the games before it in the run: the duel's
// starting player and how many levels in a row it started, and the
// character each side last drew at random.

namespace Tando {

struct PlayMemory {
    int mLastStarter = -1;
    int mLastStarterCount = 0;
    int mLastCharacter[2] = {-1, -1};
};

} // namespace Tando
