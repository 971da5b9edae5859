// The play-through check's verdicts on made-up tallies, and the child's
// lines read back, including the malformed ones it must refuse.

#include "tools/bundle/PlayThrough.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZindleBundle;

namespace {

// Every catalogued level won the given number of times of seeds; the stages
// of wins get their own counts.
std::vector<LevelPlays> Tally(int wins, int stage0Wins, int lateWins, int seeds = PLAY_SEEDS)
{
    std::vector<LevelPlays> plays;
    for (const LevelEntry& entry : LevelEntries()) {
        LevelPlays level;
        level.mEntry = entry;
        const int won = entry.mStage == 0 ? stage0Wins : entry.mStage >= STAGE_COUNT - 5 ? lateWins : wins;
        for (int i = 0; i < seeds; ++i)
            level.mGames.push_back({i < won, 25, i < won ? 25 : 20, 10});
        plays.push_back(level);
    }
    return plays;
}

// The level's wins set anew, the first games won.
void SetWins(std::vector<LevelPlays>* plays, int stage, int index, int wins)
{
    for (LevelPlays& level : *plays)
        if (level.mEntry.mStage == stage && level.mEntry.mIndex == index)
            for (size_t i = 0; i < level.mGames.size(); ++i)
                level.mGames[i].mWon = static_cast<int>(i) < wins;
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

// On 30 seeds the stages are judged against each other as well: the first
// needs its share, and a stage may trail a later one by the slack at most.
TEST(PlayThroughTest, RiseIsJudgedOnEnoughSeeds)
{
    // Stages 2-18 won 20 of 30 a level, the last five 18, the first 26:
    // 87%, a falling rise.
    EXPECT_TRUE(JudgePlays(Tally(20, 26, 18, 30)).empty());
    // The first stage at 85% exactly passes, one game less does not.
    std::vector<LevelPlays> plays = Tally(20, 26, 18, 30);
    SetWins(&plays, 0, 0, 25);
    SetWins(&plays, 0, 1, 25);
    EXPECT_TRUE(JudgePlays(plays).empty());
    SetWins(&plays, 0, 2, 25);
    EXPECT_EQ(JudgePlays(plays).size(), 1u);

    // Stages 19-21 at 60% against stage 22 raised to 70%: exactly the slack
    // passes; at 71% each of the three trails it by more (stages 2-18, at
    // 67%, by less).
    plays = Tally(20, 26, 18, 30);
    for (int level = 0; level < LEVELS_PER_STAGE; ++level)
        SetWins(&plays, STAGE_COUNT - 2, level, 21);
    EXPECT_TRUE(JudgePlays(plays).empty());
    SetWins(&plays, STAGE_COUNT - 2, 0, 22);
    const std::vector<std::string> verdicts = JudgePlays(plays);
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_NE(verdicts[0].find("stage 19 is won 60%"), std::string::npos) << verdicts[0];
    EXPECT_NE(verdicts[0].find("stage 22 71%"), std::string::npos) << verdicts[0];

    // On fewer seeds the stages are not judged against each other: a first
    // stage at 80% passes.
    EXPECT_TRUE(JudgePlays(Tally(6, 8, 6)).empty());
    // A level's least is a share: 8 of 30 is short of 30%.
    plays = Tally(20, 26, 18, 30);
    SetWins(&plays, 5, 2, 8);
    ASSERT_EQ(JudgePlays(plays).size(), 1u);
    EXPECT_NE(JudgePlays(plays)[0].find("needs 9"), std::string::npos);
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
