// The level's end: cleared or beaten, the reward banners with their prompt,
// the statistics recorded in adventure and quick play only, and the pause
// before the results dialog with its closing sound.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;
using TandoTest::RulesBoard;

namespace {

// A catalogue entry of the given ace score.
LevelInfo* AceLevel(int aceScore)
{
    // The file name equals the level name EndingLevel sets, once folder and extension are taken
    // off, so the ace score applies to that level. The tests pass the raw pointer straight on to
    // AddLevel.
    LevelInfo* level = new LevelInfo();
    level->mFileName = "bluesky";
    level->mAceScore = aceScore;
    return level;
}

// A level of two goal pegs and two normal pegs, started.
class EndingLevel {
public:
    // Mode, name and pegs are in place before the level starts. The two goal pegs are the ones a
    // lost level records as left, and the fireball set last is the power its wins and losses are
    // counted under.
    explicit EndingLevel(GameMode gameMode, bool duel = false)
    {
        rb.mBoard->SetGameMode(gameMode);
        rb.mBoard->SetLevelName("levels/stage3/bluesky.dat");
        goal1 = rb.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
        goal2 = rb.AddPeg(140.0f, 300.0f, ZIDTYPE_GOAL);
        rb.AddPeg(180.0f, 300.0f, ZIDTYPE_NORMAL);
        rb.AddPeg(220.0f, 300.0f, ZIDTYPE_NORMAL);
        rb.StartLevel(duel);
        l.SetCharacterPower(0, POWERUP_FIREBALL);
    }

    // Empties the list of goal pegs left without hitting a peg, and also marks all pegs as
    // cleared. The second mark brings a ribbon at the level's end, so a test that wants none must
    // set it back afterwards.
    void ClearGoals()
    {
        LogicMgrStaging::LeftGoalPegs(l).clear();
        LogicMgrStaging::ClearedAllPegs(l) = true;
    }

    // Declared before the logic reference below, because members are initialised in the order of
    // declaration and that reference is taken from this fixture.
    RulesAppBoard rb;
    LogicMgr& l = *rb.mLogic;
    Ball* goal1 = nullptr;
    Ball* goal2 = nullptr;
};

TEST(LogicMgrOutcome, ClearedAndBeaten)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    rb.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
    for (int i = 0; i < 3; ++i)
        rb.AddPeg(140.0f + 40.0f * i, 300.0f, ZIDTYPE_NORMAL);
    rb.StartLevel();
    EXPECT_FALSE(l.ClearedLevel(false));
    EXPECT_FALSE(l.BeatLevel());
    // Goal pegs alone decide here: the three normal pegs are still left when both questions turn
    // true.
    LogicMgrStaging::LeftGoalPegs(l).clear();
    EXPECT_TRUE(l.ClearedLevel(true));
    EXPECT_TRUE(l.BeatLevel());
    // Clear-all also wants the other pegs gone.
    l.SetClearAll(true);
    EXPECT_FALSE(l.ClearedLevel(false));
    EXPECT_FALSE(l.BeatLevel());
    LogicMgrStaging::LeftOtherPegs(l).clear();
    EXPECT_TRUE(l.ClearedLevel(false));
    EXPECT_TRUE(l.BeatLevel());

    // A duel is beaten by the higher score; a tie is not.
    l.SetDuel(true);
    // Both peg lists are empty by now, so the tie at 5000 shows that in a duel the scores decide
    // and not the pegs.
    LogicMgrStaging::Score(l)[0] = 5000;
    LogicMgrStaging::Score(l)[1] = 5000;
    EXPECT_FALSE(l.BeatLevel());
    LogicMgrStaging::Score(l)[0] = 5001;
    EXPECT_TRUE(l.BeatLevel());
}

TEST(LogicMgrOutcome, ABeatenChallengeClearsTheLevelUnlessStrictAndNoForceWin)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    rb.AddPeg(100.0f, 300.0f, ZIDTYPE_GOAL);
    TrophyInfo trophy;
    trophy.mNoForceWin = true;
    // The board is given the address of the local trophy, so the later change of mNoForceWin
    // reaches it without setting the trophy again.
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    rb.mBoard->SetGameMode(GameMode::Challenge);
    rb.StartLevel();
    // Without a forced win the challenge is beaten with the goal peg left.
    EXPECT_TRUE(l.ClearedLevel(false));
    // The strict question gives false with either setting of mNoForceWin, because the goal peg is
    // still there.
    EXPECT_FALSE(l.ClearedLevel(true));
    trophy.mNoForceWin = false;
    EXPECT_FALSE(l.ClearedLevel(true));
    // Not in a duel, and not outside challenge mode.
    l.SetDuel(true);
    EXPECT_FALSE(l.ClearedLevel(false));
    l.SetDuel(false);
    rb.mBoard->SetGameMode(GameMode::QuickPlay);
    EXPECT_FALSE(l.ClearedLevel(false));
    // The trophy is declared after the board and is destroyed before it, so the board must let go
    // of the pointer first.
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
}

// One banner with its place. The kind is the ribbon's variant and is not compared for the badge;
// the delay counts the updates before the banner appears.
struct RewardCase {
    LogicMgr::EEndRewardType type;
    bool atOnce;
    int effectType;
    float x;
    float y;
    int kind;
    int delay;
};

TEST(LogicMgrOutcome, EndRewardsAndTheirPrompt)
{
    const RewardCase cases[] = {
        {LogicMgr::ENDREWARD_MASTER_BADGE, false, MasterBadge, 325.0f, 275.0f, 0, 130},
        {LogicMgr::ENDREWARD_ACED, false, Ribbon, 325.0f, 320.0f, 1, 130},
        {LogicMgr::ENDREWARD_CLEARED, false, Ribbon, 325.0f, 320.0f, 0, 130},
        {LogicMgr::ENDREWARD_CLEARED, true, Ribbon, 465.0f, 280.0f, 0, 0},
        {LogicMgr::ENDREWARD_ACED_CLEARED, false, Ribbon, 325.0f, 320.0f, 2, 130},
    };
    // The two sounds get different numbers so that their counts cannot mix.
    Res().SOUND_TING = 3010;
    Res().SOUND_APPLAUSE = 3011;
    for (const RewardCase& c : cases) {
        // A new board for each case, so its sounds, effects and texts start from nothing.
        RulesAppBoard rb;
        LogicMgr& l = *rb.mLogic;
        Effect* effect = l.AddEndReward(c.type, c.atOnce);
        ASSERT_NE(effect, nullptr) << c.type;
        EXPECT_EQ(effect->mType, c.effectType);
        EXPECT_FLOAT_EQ(effect->mX, c.x);
        EXPECT_FLOAT_EQ(effect->mY, c.y);
        // The delay is kept as a negative start of the effect's clock: 130 updates of waiting
        // begin at -130, and a banner shown at once begins at 0.
        EXPECT_EQ(effect->mTick, -c.delay);
        if (c.effectType == Ribbon) {
            EXPECT_EQ(effect->mVariant, c.kind);
        }
        // This flag holds back the results until a tap clears it, which is why the prompt is shown
        // along with it.
        EXPECT_TRUE(LogicMgrStaging::EndRewardWait(l));
        FloatingText* prompt = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetRawText(), "Tap to Continue");
        EXPECT_FLOAT_EQ(prompt->mX, 325.0f);
        // 14400 / 768 is 18.75, so the prompt stands at y = 458.75.
        EXPECT_FLOAT_EQ(prompt->mY, static_cast<float>(440.0 + 14400.0 / 768.0));
        EXPECT_EQ(prompt->mFontId, 8);
        EXPECT_EQ(prompt->mLayer, 2);
        EXPECT_EQ(prompt->mFadeInTicks, 30);
        // The negative age is a wait of 300 updates. It is the same for a banner shown at once, so
        // the prompt does not follow the banner's own delay.
        EXPECT_EQ(prompt->mAge, -300);
        EXPECT_EQ(prompt->mDuration, 0);
        EXPECT_FLOAT_EQ(prompt->mVelY, 0.0f);

        // Ting and applause now, or after 130 and 160 updates.
        const int tingAt = c.atOnce ? 0 : 130;
        const int applauseAt = c.atOnce ? 0 : 160;
        // The counts are read before the sound manager's update, so i is the number of updates
        // already done. A delay of 130 is first heard at i = 130, and the loop runs to 160 to
        // reach the applause.
        for (int i = 0; i <= 160; ++i) {
            EXPECT_EQ(rb.CountSound(Res().SOUND_TING), i >= tingAt ? 1 : 0) << i;
            EXPECT_EQ(rb.CountSound(Res().SOUND_APPLAUSE), i >= applauseAt ? 1 : 0) << i;
            rb.mBoard->GetSoundMgr()->Update();
        }
    }
}

TEST(LogicMgrOutcome, AnUnknownRewardShowsAndSetsNothing)
{
    RulesAppBoard rb;
    LogicMgr& l = *rb.mLogic;
    // Null comes back and the wait flag stays off. Were it set, the results would wait for a tap
    // although no banner or prompt asks for one.
    EXPECT_EQ(l.AddEndReward(static_cast<LogicMgr::EEndRewardType>(4), false), nullptr);
    EXPECT_FALSE(LogicMgrStaging::EndRewardWait(l));
    EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetCount(), 0);
    EXPECT_FALSE(rb.mBoard->GetFloatingTextMgr()->AnyActive());
}

TEST(LogicMgrOutcome, AReplaysRewardHasNoPrompt)
{
    RulesAppBoard rb;
    LogicMgr& l = *rb.mLogic;
    // Set before the reward is added, since the prompt is decided in that call. The banner and its
    // wait flag come as in a live level; the text id stays 0, meaning no prompt.
    l.SetReplaying(true);
    EXPECT_NE(l.AddEndReward(LogicMgr::ENDREWARD_MASTER_BADGE, false), nullptr);
    EXPECT_TRUE(LogicMgrStaging::EndRewardWait(l));
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
    EXPECT_FALSE(rb.mBoard->GetFloatingTextMgr()->AnyActive());
}

TEST(LogicMgrOutcome, AChainedRibbonLeavesOnePrompt)
{
    RulesAppBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.AddEndReward(LogicMgr::ENDREWARD_ACED_CLEARED, false);
    // The id is saved here because the second reward overwrites it. A new id, the old text gone
    // and one text in total together show that the prompt was replaced and not added to.
    const int first = LogicMgrStaging::TurnTextId(l);
    l.AddEndReward(LogicMgr::ENDREWARD_CLEARED, true);
    EXPECT_NE(LogicMgrStaging::TurnTextId(l), first);
    EXPECT_EQ(rb.mBoard->GetFloatingTextMgr()->GetTextById(first), nullptr);
    EXPECT_EQ(rb.mBoard->GetFloatingTextMgr()->GetTexts().size(), 1u);
}

TEST(LogicMgrOutcome, ALevelWithoutAFileNameNeverEnds)
{
    EndingLevel e(GameMode::QuickPlay);
    // The name is removed after the level has started, so everything but the name is ready for a
    // normal end.
    e.rb.mBoard->SetLevelName("");
    // The state is compared with its earlier value: without a name, DoLevelDone must leave before
    // it changes the state, chooses a results mode or records statistics.
    const LogicState before = e.l.State();
    e.l.DoLevelDone();
    EXPECT_EQ(e.l.State(), before);
    EXPECT_EQ(e.rb.mBoard->GetEndLevelMode(), EndLevelMode::None);
    EXPECT_EQ(e.rb.mApp->Stats()->GetLevelsRecorded(), 0);
}

// The first five fields describe how the level ended, the rest what must follow. challengeLevels
// is also the length of the trophy's level list, and kind is compared only when a ribbon exists.
struct EndCase {
    GameMode gameMode;
    int challengeLevels; // 0: no challenge
    bool beaten;
    bool aced;
    bool clearedAll;
    EndLevelMode endMode;
    int effectType; // 0 none
    int kind;
};

// For a beaten level in quick play or adventure, an ace with all pegs cleared gives ribbon kind 2,
// an ace alone 1, and all pegs alone 0. A failed level gets none even with an ace score. A
// challenge gives its badge when its single level is beaten; with two levels the win only passes
// this one.
TEST(LogicMgrOutcome, TheResultsModeChoosesTheEndReward)
{
    const EndCase cases[] = {
        {GameMode::Challenge, 1, true, false, false, EndLevelMode::ChallengeBeaten, MasterBadge, 0},
        {GameMode::QuickPlay, 0, true, true, true, EndLevelMode::Plain, Ribbon, 2},
        {GameMode::QuickPlay, 0, true, true, false, EndLevelMode::Plain, Ribbon, 1},
        {GameMode::Adventure, 0, true, false, true, EndLevelMode::Beaten, Ribbon, 0},
        {GameMode::Adventure, 0, true, false, false, EndLevelMode::Beaten, 0, 0},
        {GameMode::Adventure, 0, false, true, false, EndLevelMode::Failed, 0, 0},
        {GameMode::Challenge, 2, true, true, true, EndLevelMode::ChallengePassed, 0, 0},
        {GameMode::DirectLaunch, 0, true, true, true, EndLevelMode::Plain, 0, 0},
    };
    for (const EndCase& c : cases) {
        EndingLevel e(c.gameMode);
        TrophyInfo trophy;
        trophy.mId = 7;
        // Repeats the level's name as often as the row asks, so the board's own level is part of
        // the challenge.
        trophy.mLevels.assign(static_cast<size_t>(c.challengeLevels), "bluesky");
        if (c.challengeLevels > 0)
            PlayFieldStaging::SetTrophy(*e.rb.mBoard, &trophy);
        e.rb.mApp->Stages()->AddLevel(AceLevel(100000));
        if (c.beaten)
            e.ClearGoals();
        // Must come after ClearGoals, which sets this mark to true. In the other order the third
        // row would count as all pegs cleared and show ribbon kind 2 instead of 1.
        LogicMgrStaging::ClearedAllPegs(e.l) = c.clearedAll;
        // Reaching the ace score is enough: 100000 equals it and 99999 is one point short.
        LogicMgrStaging::Score(e.l)[0] = c.aced ? 100000 : 99999;
        e.l.DoLevelDone();
        const std::string where = std::to_string(ToInt(c.gameMode)) + "/" + std::to_string(ToInt(c.endMode));
        EXPECT_EQ(e.l.State(), LOGICSTATE_LEVELDONE);
        EXPECT_EQ(e.rb.mBoard->GetEndLevelMode(), c.endMode) << where;
        Effect* badge = e.rb.mBoard->GetEffectMgr()->GetEffectByType(MasterBadge);
        Effect* ribbon = e.rb.mBoard->GetEffectMgr()->GetEffectByType(Ribbon);
        EXPECT_EQ(badge != nullptr, c.effectType == MasterBadge) << where;
        EXPECT_EQ(ribbon != nullptr, c.effectType == Ribbon) << where;
        if (ribbon) {
            EXPECT_EQ(ribbon->mVariant, c.kind) << where;
        }
        EXPECT_EQ(LogicMgrStaging::EndRewardWait(e.l), c.effectType != 0) << where;
        // The trophy lives for one round, so the pointer is taken back before it goes.
        PlayFieldStaging::SetTrophy(*e.rb.mBoard, nullptr);
    }
}

TEST(LogicMgrOutcome, ADuelOrALostLevelIsNeverAced)
{
    for (bool duel : {true, false}) {
        EndingLevel e(duel ? GameMode::Duel : GameMode::QuickPlay, duel);
        // The ace score of 10 lies far below the 500 points, so the score cannot be what keeps the
        // ribbon away.
        e.rb.mApp->Stages()->AddLevel(AceLevel(10));
        LogicMgrStaging::Score(e.l)[0] = 500;
        // Without this mark there is no ribbon for clearing all pegs either, and a ribbon found
        // below could come from an ace alone.
        LogicMgrStaging::ClearedAllPegs(e.l) = false;
        e.l.DoLevelDone();
        // In a duel player 0 beat player 1, but a duel aces nothing; the
        // lost quick-play level has goal pegs left.
        EXPECT_EQ(e.rb.mBoard->GetEffectMgr()->GetEffectByType(Ribbon), nullptr) << duel;
    }
}

struct StatsModeCase {
    GameMode gameMode;
    bool replaying;
    bool recorded;
};

TEST(LogicMgrOutcome, StatisticsOnlyInAdventureAndQuickPlay)
{
    const StatsModeCase cases[] = {
        {GameMode::Adventure, false, true},     {GameMode::SecondPackAdventure, false, true},
        {GameMode::QuickPlay, false, true},     {GameMode::Duel, false, false},
        {GameMode::Challenge, false, false},    {GameMode::ReplayViewing, false, false},
        {GameMode::DirectLaunch, false, false}, {GameMode::None, false, false},
        {GameMode::QuickPlay, true, false},
    };
    for (const StatsModeCase& c : cases) {
        EndingLevel e(c.gameMode, c.gameMode == GameMode::Duel);
        StatsMgr& stats = *e.rb.mApp->Stats();
        // The statistics go to a real file that an earlier round may have left. Removing it first
        // makes the existence check below tell what this call wrote; a file that is not there is
        // no problem.
        std::remove(stats.GetDefaultPath().c_str());
        e.l.SetReplaying(c.replaying);
        e.l.RecordStats();
        EXPECT_EQ(stats.GetLevelsRecorded(), c.recorded ? 1 : 0) << ToInt(c.gameMode);
        EXPECT_EQ(std::filesystem::exists(stats.GetDefaultPath()), c.recorded) << ToInt(c.gameMode);
        // A level goes into one of two tables, depending on the mode and on whether the adventure
        // has been won. The sum must be 1 whichever table it is.
        EXPECT_EQ(stats.GetLevelStats().size() + stats.GetStageLevelStats().size(), c.recorded ? 1u : 0u)
            << ToInt(c.gameMode);
    }
}

TEST(LogicMgrOutcome, ALostLevelRecordsItsLossAndTheGoalPegsLeft)
{
    EndingLevel e(GameMode::Adventure);
    e.rb.mProfile.SetmAdventureWinCount(0);
    LogicMgrStaging::Score(e.l)[0] = 123456;
    LevelStats played = LogicMgrStaging::LevelStatistics(e.l);
    // Balls left are given here on purpose: a loss must not record them, and all the stored counts
    // stay 0 below.
    played.mBallsLeft[1] = 4;
    played.mBallsLeft[3] = 6;
    LogicMgrStaging::LevelStatistics(e.l) = played;
    e.l.RecordStats();
    StatsMgr& stats = *e.rb.mApp->Stats();
    // Stage play: the profile has not won the adventure yet.
    ASSERT_EQ(stats.GetStageLevelStats().count("bluesky"), 1u);
    EXPECT_TRUE(stats.GetLevelStats().empty());
    const LevelStats& s = stats.GetStageLevelStats().at("bluesky");
    EXPECT_EQ(s.mWins, 0);
    EXPECT_EQ(s.mLosses, 1);
    // Scores are added up in whole thousands, with the rest cut off: 123456 becomes 123.
    EXPECT_EQ(s.mLossScore, 123);
    EXPECT_EQ(s.mWinScore, 0);
    for (int balls : s.mBallsLeft)
        EXPECT_EQ(balls, 0);
    // The two goal pegs EndingLevel placed, none of them hit.
    EXPECT_EQ(s.mGoalPegsLeft, 2);
    // A loss does not set the best score, although 123456 is more than the stored 0.
    EXPECT_EQ(s.mBestScore, 0);
    EXPECT_EQ(stats.GetStageCharacterLossCount(POWERUP_FIREBALL), 1);
    // The loss was counted in the stage table, so the table for play after the adventure must be
    // untouched for every character.
    for (int c = 0; c < StatsMgr::NUM_RESULT_COUNTS; ++c)
        EXPECT_EQ(stats.GetCharacterLossCount(c), 0);
    // Saved to the statistics' own file.
    EXPECT_TRUE(std::filesystem::exists(stats.GetDefaultPath()));
}

TEST(LogicMgrOutcome, AClearedLevelRecordsItsWinAndKeepsTheBestScore)
{
    EndingLevel e(GameMode::Adventure);
    // With the adventure won once, the same mode records into the general table instead of the
    // stage table.
    e.rb.mProfile.SetmAdventureWinCount(1);
    StatsMgr& stats = *e.rb.mApp->Stats();
    // A reference to the stored entry itself, so the checks after RecordStats read the updated
    // values through it.
    LevelStats& stored = stats.GetStatsForLevel("bluesky");
    stored.mWins = 2;
    stored.mBestScore = 90000;
    stored.mBestScoreCharacter = POWERUP_GUIDE;
    e.ClearGoals();
    LogicMgrStaging::Score(e.l)[0] = 75999;
    LevelStats played = LogicMgrStaging::LevelStatistics(e.l);
    played.mBallsLeft[0] = 3;
    LogicMgrStaging::LevelStatistics(e.l) = played;
    e.l.RecordStats();
    EXPECT_TRUE(stats.GetStageLevelStats().empty());
    EXPECT_EQ(stored.mWins, 3);
    // 75999 is cut to 75 thousands and added to a sum that was still 0.
    EXPECT_EQ(stored.mWinScore, 75);
    EXPECT_EQ(stored.mBallsLeft[0], 3);
    // The best score is kept in full points, not thousands. 75999 is below 90000, so both the
    // score and the character that made it stay.
    EXPECT_EQ(stored.mBestScore, 90000);
    EXPECT_EQ(stored.mBestScoreCharacter, POWERUP_GUIDE);
    EXPECT_EQ(stats.GetCharacterWinCount(POWERUP_FIREBALL), 1);

    // A better score takes the best score with its character.
    EndingLevel again(GameMode::QuickPlay);
    again.ClearGoals();
    LogicMgrStaging::Score(again.l)[0] = 150000;
    again.l.RecordStats();
    const LevelStats& best = again.rb.mApp->Stats()->GetStatsForLevel("bluesky");
    EXPECT_EQ(best.mBestScore, 150000);
    EXPECT_EQ(best.mBestScoreCharacter, POWERUP_FIREBALL);
}

struct CharacterUseCase {
    GameMode gameMode;
    int maxStage;
    int counted;
};

// The highest stage at which use starts to count depends on the mode: 1 is enough in quick play,
// while in adventure 5 is not and 10 is.
TEST(LogicMgrOutcome, CharacterUseCountsOncePastTheFirstStage)
{
    const CharacterUseCase cases[] = {
        {GameMode::QuickPlay, 0, 0},
        {GameMode::QuickPlay, 1, 1},
        {GameMode::Adventure, 5, 0},
        {GameMode::Adventure, 10, 1},
        {GameMode::SecondPackAdventure, 10, 1},
    };
    for (const CharacterUseCase& c : cases) {
        EndingLevel e(c.gameMode);
        e.rb.mProfile.SetmMaxStage(c.maxStage);
        // Use is counted under the profile's chosen character, 7, and not under the fireball power
        // that EndingLevel sets.
        e.rb.mProfile.mSelCharacter = 7;
        e.l.RecordStats();
        EXPECT_EQ(e.rb.mApp->Stats()->GetCharacterCount(7), c.counted) << ToInt(c.gameMode) << " " << c.maxStage;
    }
}

// The sound is held as a pointer to its number, because the numbers are assigned after the table
// is built. A copied value would be the one from before.
struct SoundCase {
    bool duel;
    bool cleared;
    int scoreDiff;
    int* sound;
};

TEST(LogicMgrOutcome, TheResultsOpenAfterThePauseWithTheirSound)
{
    const SoundCase cases[] = {
        {true, false, 0, &Res().SOUND_LEVELDONE},
        {true, true, 100, &Res().SOUND_LEVELDONE},
        {false, true, 0, &Res().SOUND_LEVELWON},
        {false, false, 0, &Res().SOUND_LEVELLOST},
    };
    Res().SOUND_LEVELDONE = 3001;
    Res().SOUND_LEVELWON = 3002;
    Res().SOUND_LEVELLOST = 3003;
    for (const SoundCase& c : cases) {
        EndingLevel e(c.duel ? GameMode::Duel : GameMode::QuickPlay, c.duel);
        // Clearing the goals also marks all pegs as cleared, which would bring a ribbon and its
        // wait for a tap. That mark is therefore taken back after this call, not before it.
        if (c.cleared)
            e.ClearGoals();
        // No reward banner to wait for.
        LogicMgrStaging::ClearedAllPegs(e.l) = false;
        // The two duel rows give a tie at 5000 and a win by 5100 to 5000. Both must play the same
        // sound, so a duel's result does not change it.
        LogicMgrStaging::Score(e.l)[0] = 5000 + c.scoreDiff;
        LogicMgrStaging::Score(e.l)[1] = 5000;
        // The pause does not start while the score display is still counting, so the display is
        // brought to its end after the scores are set. The steps below then measure the pause
        // alone.
        e.rb.mBoard->GetInterfaceMgr()->SettleDown();
        e.l.DoLevelDone();
        // The dialog is still closed after 100 updates and opens in the next one, together with
        // its sound.
        e.rb.Step(100);
        EXPECT_FALSE(e.rb.mBoard->IsEndLevelDialogShown());
        e.rb.Step();
        EXPECT_TRUE(e.rb.mBoard->IsEndLevelDialogShown());
        EXPECT_EQ(e.rb.CountSound(*c.sound), 1) << c.duel << c.cleared;
        e.rb.Step(5);
        // The sum over all three sounds stays at 1 after five more updates, so the sound is not
        // repeated and no other one joins it.
        EXPECT_EQ(e.rb.CountSound(Res().SOUND_LEVELDONE) + e.rb.CountSound(Res().SOUND_LEVELWON) +
                      e.rb.CountSound(Res().SOUND_LEVELLOST),
                  1);
    }
}

TEST(LogicMgrOutcome, TheResultsWaitForTheScoreAndTheRewardTap)
{
    EndingLevel e(GameMode::QuickPlay);
    // An ace score of 1 is beaten by any real score, which brings the ribbon and its wait.
    e.rb.mApp->Stages()->AddLevel(AceLevel(1));
    e.ClearGoals();
    LogicMgrStaging::Score(e.l)[0] = 20000;
    e.l.DoLevelDone();
    ASSERT_TRUE(LogicMgrStaging::EndRewardWait(e.l));
    // The score display counts up to the new score first.
    EXPECT_FALSE(e.rb.mBoard->GetInterfaceMgr()->IsScoreAccurate());
    e.rb.Step(300);
    // The state's clock has stood at 0 for all 300 updates, so time spent waiting does not count
    // towards the pause.
    EXPECT_EQ(e.l.StateFrame(), 0);
    EXPECT_FALSE(e.rb.mBoard->IsEndLevelDialogShown());
    // The tap that ends the wait (the touch input clears the flag).
    LogicMgrStaging::EndRewardWait(e.l) = false;
    // The score is the second thing the results wait for. With both settled, the whole pause still
    // has to pass: 100 updates, and the dialog in the next.
    e.rb.mBoard->GetInterfaceMgr()->SettleDown();
    e.rb.Step(100);
    EXPECT_FALSE(e.rb.mBoard->IsEndLevelDialogShown());
    e.rb.Step();
    EXPECT_TRUE(e.rb.mBoard->IsEndLevelDialogShown());
}

TEST(LogicMgrOutcome, ADirectlyLaunchedBoardStartsAgain)
{
    EndingLevel e(GameMode::DirectLaunch);
    // The score display needs 1000 updates to count this far.
    LogicMgrStaging::Score(e.l)[0] = 1000000;
    e.l.DoLevelDone();
    // 150 updates are longer than the pause, so the retry count of 0 shows that the restart waits
    // for the score display too.
    e.rb.Step(150);
    EXPECT_EQ(e.rb.mBoard->Retries(), 0);
    e.rb.mBoard->GetInterfaceMgr()->SettleDown();
    e.rb.Step(100);
    EXPECT_EQ(e.rb.mBoard->Retries(), 0);
    e.rb.Step();
    // The restart comes where the other modes open their results, after the same pause, and takes
    // the place of the dialog.
    EXPECT_GE(e.rb.mBoard->Retries(), 1);
    EXPECT_FALSE(e.rb.mBoard->IsEndLevelDialogShown());
}

TEST(LogicMgrOutcome, AFinishedInstantReplayTellsHowToGoOn)
{
    EndingLevel e(GameMode::QuickPlay);
    // The flag must be set before DoLevelDone, which then leaves the results mode at None and
    // records nothing.
    e.l.SetReplaying(true);
    e.l.DoLevelDone();
    EXPECT_EQ(e.rb.mBoard->GetEndLevelMode(), EndLevelMode::None);
    EXPECT_EQ(e.rb.mApp->Stats()->GetLevelsRecorded(), 0);
    // The text appears in update 140 exactly: nothing is shown after 139, and the next step brings
    // it.
    e.rb.Step(139);
    EXPECT_FALSE(e.rb.mBoard->GetFloatingTextMgr()->AnyActive());
    e.rb.Step();
    ASSERT_EQ(e.rb.mBoard->GetFloatingTextMgr()->GetTexts().size(), 1u);
    const FloatingText* t = &e.rb.mBoard->GetFloatingTextMgr()->GetTexts().front();
    // Searching backwards from position 0 can match at the start alone, so this checks how the
    // text begins and leaves the rest open.
    EXPECT_EQ(t->GetRawText().rfind("Instant Replay Finished!\n", 0), 0u);
    EXPECT_FLOAT_EQ(t->mX, 325.0f);
    EXPECT_FLOAT_EQ(t->mY, 160.0f);
    EXPECT_EQ(t->mColor, 0xFFFFFF);
    EXPECT_TRUE(t->mBackShade);
    EXPECT_EQ(t->mLayer, 2);
    EXPECT_EQ(t->mDuration, 0);
    // The stop button blinks along with the text, to show where to go on.
    EXPECT_GT(e.rb.mBoard->GetReplayDialog()->mButtons[ReplayDialog::BUTTON_STOP]->mBlinkCounter, 0);
    EXPECT_FALSE(e.rb.mBoard->IsEndLevelDialogShown());
}

TEST(LogicMgrOutcome, AViewedReplayOffersTheReplayFileWhenAllIsShown)
{
    EndingLevel e(GameMode::ReplayViewing);
    e.l.SetReplaying(true);
    PlayFieldStaging::SetReplayMode(*e.rb.mBoard, true);
    LogicMgrStaging::Score(e.l)[0] = 3000;
    e.l.DoLevelDone();
    // The test adds the ribbon itself, so the replay's end has a banner whose age it must wait for
    // as well as the score.
    Effect* ribbon = e.rb.mBoard->GetEffectMgr()->AddRibbon(325.0f, 320.0f, 0, 0);
    e.rb.Step(100);
    EXPECT_EQ(e.rb.mApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
    // The test repeats each update until the score is shown and the ribbon
    // is 100 updates old.
    EXPECT_EQ(e.l.StateFrame(), 99);
    e.rb.mBoard->GetInterfaceMgr()->SettleDown();
    // The limit of 200 updates makes the test fail instead of running on if the dialog does not
    // open.
    ASSERT_TRUE(e.rb.RunUntil([&] { return e.rb.mApp->GetDialog(ReplayFileDialog::DIALOG_ID) != nullptr; }, 200));
    EXPECT_GE(ribbon->mTick, 100);
    EXPECT_EQ(e.l.StateFrame(), 100);
    // The browser is opened once: later updates pass the moment.
    e.rb.Step(50);
    // The clock has gone past 100, the frame at which the dialog opens, so that moment cannot come
    // again.
    EXPECT_GT(e.l.StateFrame(), 100);
}

} // namespace
