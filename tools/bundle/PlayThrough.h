#pragma once

// Whether a level can be won: it is played to its end by the game's own shot
// search at the skill autoplay uses, in the adventure as a player meets it
// for the first time (the stage's character and power, the beginner's helper
// shot where the rules give one), once for each of a fixed set of seeds.
// Each level runs in a process of its own, several side by side: the game's
// services and its random generator are one per process.

#include "tools/bundle/LevelDesigns.h"

#include <string>
#include <vector>

namespace ZindleBundle {

// The seeds every level is played with: this many, fixed, so a level plays
// the same games every run. A longer run takes more of the same sequence of
// seeds, or a stretch of it from a later index, to judge the levels on seeds
// they were not tuned on.
const int PLAY_SEEDS = 10;
unsigned PlaySeed(int index);
// The seeds count..first+count-1 of the sequence.
std::vector<unsigned> PlaySeeds(int count, int first = 0);

struct PlayedGame {
    bool mWon = false;
    int mGoals = 0;   // goal pegs the level started with
    int mCleared = 0; // of them, cleared when it ended
    int mShots = 0;
};

struct LevelPlays {
    LevelEntry mEntry;
    std::vector<PlayedGame> mGames;

    int Wins() const;
    double MeanCleared() const;
    double MeanShots() const;
};

// What the check demands: every first-stage level won this many times of
// PLAY_SEEDS (or as large a share of more seeds), every level at least the
// second, and the first five stages won more often on average than the last
// five.
const int FIRST_STAGE_LEAST_WINS = 8;
const int ANY_LEVEL_LEAST_WINS = 3;
// With this many seeds a level or more the tally is steady enough to judge
// the rise stage by stage as well: the first stage won at least this
// percentage of its games, and no stage won less often than any later one by
// more than the slack, in percentage points.
const int RISE_LEAST_SEEDS = 30;
const int FIRST_STAGE_LEAST_PERCENT = 85;
const int RISE_SLACK_POINTS = 10;

// Plays one catalogued level of the bundle once with each seed, a game
// each; false, with *error set, when the level cannot be started or a game
// never ends.
bool PlayLevel(const std::string& bundleDir, const LevelEntry& entry, const std::vector<unsigned>& seeds,
               std::vector<PlayedGame>* games, std::string* error);

// Plays every catalogued level with seeds PlaySeeds(seedCount, firstSeed),
// each level by running program (this tool, which plays it on "--play-level
// BUNDLE FILE SEEDS FIRST") in a process of its own, up to jobs of them at
// once (0: one a processor); the levels in catalogue order. False, with
// *error set, when a level could not be played.
bool PlayAllLevels(const std::string& program, const std::string& bundleDir, int seedCount, int firstSeed,
                   std::vector<LevelPlays>* plays, std::string* error, size_t jobs = 0);

// The check's verdicts, one line each; empty when the levels pass.
std::vector<std::string> JudgePlays(const std::vector<LevelPlays>& plays);

// The per-level table as text (with each stage's share of games won) and as
// comma-separated values, and the plot of win rate by stage.
std::string PlayTable(const std::vector<LevelPlays>& plays);
std::string PlayCsv(const std::vector<LevelPlays>& plays);
bool WritePlayPlot(const std::vector<LevelPlays>& plays, const std::string& path, std::string* error);

// The games of one level as the child process prints them, one a line, and
// read back.
std::string FormatGames(const std::vector<PlayedGame>& games);
bool ParseGames(const std::string& text, std::vector<PlayedGame>* games);

} // namespace ZindleBundle
