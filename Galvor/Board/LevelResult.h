#pragma once

// What a finished level meant, as the play hands it to the game's flow: the
// results dialog's mode and the verdicts and scores the results need.

namespace Tando {

// -1 (no result yet) until the first level end.
enum EndLevelMode : int {
    END_LEVEL_MODE_BEATEN = 0,           // adventure level won
    END_LEVEL_MODE_PLAIN = 1,            // quick play, duel, or a challenge without its record
    END_LEVEL_MODE_FAILED = 2,           // adventure level lost, or a challenge out of lives
    END_LEVEL_MODE_CHALLENGE_LOST = 3,   // judged challenge level lost, lives left
    END_LEVEL_MODE_CHALLENGE_DONE = 4,   // unjudged challenge level finished
    END_LEVEL_MODE_CHALLENGE_PASSED = 5, // judged challenge level won, more follow
    END_LEVEL_MODE_CHALLENGE_BEATEN = 6, // the challenge's last level won
};

struct LevelResult {
    EndLevelMode mMode = EndLevelMode(-1);
    bool mBeaten = false; // the rules' verdict, before a challenge's own rules
    bool mDuel = false;
    int mScore[2] = {0, 0};
};

} // namespace Tando
