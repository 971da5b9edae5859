#pragma once

// The kind of game being played, and what a finished level meant. Saved
// games, profiles and the preferences store both as their numbers, so the
// numbers are fixed; a number read back goes through the checked conversion.

namespace Tando {

enum class GameMode : int {
    None = 0,
    Adventure = 1,
    QuickPlay = 2,
    Duel = 3,
    Challenge = 4,
    ReplayViewing = 5,
    DirectLaunch = 6, // one random level after another, the computer playing
    SecondPackAdventure = 8,
};

// The results dialog's mode at a level's end.
enum class EndLevelMode : int {
    None = -1,           // no level has ended yet
    Beaten = 0,          // adventure level won
    Plain = 1,           // quick play, duel, or a challenge without its record
    Failed = 2,          // adventure level lost, or a challenge out of lives
    ChallengeLost = 3,   // judged challenge level lost, lives left
    ChallengeDone = 4,   // unjudged challenge level finished
    ChallengePassed = 5, // judged challenge level won, more follow
    ChallengeBeaten = 6, // the challenge's last level won
};

constexpr int ToInt(GameMode mode)
{
    return static_cast<int>(mode);
}

constexpr int ToInt(EndLevelMode mode)
{
    return static_cast<int>(mode);
}

// A stored game mode: false, leaving mode as it was, for a number no mode has.
constexpr bool GameModeFromInt(int value, GameMode& mode)
{
    switch (value) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8: mode = static_cast<GameMode>(value); return true;
    default: return false;
    }
}

// A stored result mode of a finished level (0 to 6): false, leaving mode as
// it was, for any other number.
constexpr bool EndLevelModeFromInt(int value, EndLevelMode& mode)
{
    if (value < ToInt(EndLevelMode::Beaten) || value > ToInt(EndLevelMode::ChallengeBeaten))
        return false;
    mode = static_cast<EndLevelMode>(value);
    return true;
}

// The adventure of the first or of the second level pack.
constexpr bool IsAdventureMode(GameMode mode)
{
    return mode == GameMode::Adventure || mode == GameMode::SecondPackAdventure;
}

} // namespace Tando
