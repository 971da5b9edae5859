// The play-through check's verdicts on made-up tallies, and the child's
// lines read back, including the malformed ones it must refuse.

#include "tools/bundle/PlayThrough.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZindleBundle;

namespace {

// Every catalogued level won the given number of times of ten; the stages
// of wins get their own counts.
std::vector<LevelPlays> Tally(int wins, int stage0Wins, int lateWins)
{
    std::vector<LevelPlays> plays;
    for (const LevelEntry& entry : LevelEntries()) {
        LevelPlays level;
        level.mEntry = entry;
        const int won = entry.mStage == 0 ? stage0Wins : entry.mStage >= STAGE_COUNT - 5 ? lateWins : wins;
        for (int i = 0; i < PLAY_SEEDS; ++i)
            level.mGames.push_back({i < won, 25, i < won ? 25 : 20, 10});
        plays.push_back(level);
    }
    return plays;
}

TEST(PlayThroughTest, Verdicts)
{
    struct Case {
        int wins, stage0, late;
        size_t verdicts;
    } const cases[] = {
        {6, 9, 4, 0},  // passes
        {6, 8, 3, 0},  // every least met exactly
        {6, 7, 4, 5},  // each first-stage level short
        {2, 9, 4, 86}, // every middle level short, so the first stages no longer lead
        {6, 9, 9, 1},  // the last stages won as often as the first
    };
    for (const Case& c : cases) {
        const std::vector<std::string> verdicts = JudgePlays(Tally(c.wins, c.stage0, c.late));
        EXPECT_EQ(verdicts.size(), c.verdicts) << c.wins << " " << c.stage0 << " " << c.late;
    }
}

TEST(PlayThroughTest, GamesReadBackAsWritten)
{
    const std::vector<PlayedGame> games = {{true, 25, 25, 11}, {false, 25, 19, 10}};
    // The game's own messages between the lines are passed over.
    std::vector<PlayedGame> read;
    ASSERT_TRUE(ParseGames("Atlas resource not found\n" + FormatGames(games), &read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].mWon);
    EXPECT_EQ(read[1].mCleared, 19);
    EXPECT_EQ(read[1].mShots, 10);
}

TEST(PlayThroughTest, MalformedLinesAreRefused)
{
    for (const char* text :
         {"", "game 2 25 25 10\n", "game 1 25 26 10\n", "game 1 25 -1 10\n", "game 1 25 25\n", "game 1 25 25 10 x\n"}) {
        std::vector<PlayedGame> read;
        EXPECT_FALSE(ParseGames(text, &read)) << text;
    }
}

} // namespace
