// The in-game overlay's state: the ball tube's fall, settling and delivery,
// the shown scores, the free-ball and fever meters, the panel cover, the
// score pods' texts per game mode, the skin's pictures and the saved block
// at every version gate, damaged blocks included.

#include "Galvor/Board/InterfaceMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "support/RulesAppFixture.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

std::vector<uint8_t> Write(InterfaceMgr& overlay, int version)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(256);
    sync.SetVersion(version);
    overlay.SyncState(sync);
    const uint8_t* bytes = writer->GetDataPtr();
    return std::vector<uint8_t>(bytes, bytes + writer->GetDataLen());
}

void Read(InterfaceMgr& overlay, const std::vector<uint8_t>& bytes, int version)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    sync.SetVersion(version);
    overlay.SyncState(sync);
}

// Steps the overlay alone until the test holds; the steps taken, or -1.
template <class Fn>
int StepsUntil(InterfaceMgr& overlay, Fn test, int limit)
{
    for (int i = 0; i <= limit; ++i) {
        if (test())
            return i;
        overlay.Update();
    }
    return -1;
}

TEST(InterfaceMgrTube, SetBallsStacksThemAtRestFromTheFloor)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
    tube.SetNumBalls(20);
    EXPECT_TRUE(tube.mBallsSettled);
    EXPECT_EQ(tube.mSettledBalls, 15);
    // The floor sinks 3 units per settled ball.
    EXPECT_EQ(tube.GetBallBottom(), 410 + 3 * 15);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tube.mBalls[static_cast<size_t>(i)].mY, static_cast<float>(455 - 18 * i)) << i;
    EXPECT_EQ(tube.GetTopBallY(), 455 - 18 * 19);
    // Resting balls stay put.
    for (int i = 0; i < 50; ++i)
        tube.Update();
    EXPECT_EQ(tube.mBalls[0].mY, 455.0f);
    EXPECT_TRUE(tube.mBallsSettled);
}

TEST(InterfaceMgrTube, LoadedBallReachesTheLauncherAndTheStackSettlesAgain)
{
    struct Row {
        int balls;
    };
    for (Row r : {Row{1}, Row{5}, Row{15}, Row{25}}) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
        tube.SetNumBalls(r.balls);
        l.mGunLoadState = 1;
        tube.LoadGun();
        EXPECT_FALSE(tube.mBallsSettled);
        // The plunger kicks at step 20; the ball leaves once it is high
        // enough after that, by step 61 at the latest.
        const int delivered = StepsUntil(
            tube, [&] { return l.GunLoadState() == 2; }, 61);
        ASSERT_GE(delivered, 20) << r.balls;
        EXPECT_EQ(tube.GetNumBalls(), r.balls - 1) << r.balls;
        EXPECT_EQ(tube.mLoadTick, 0);
        const int settled = StepsUntil(
            tube, [&] { return tube.mBallsSettled; }, 300);
        EXPECT_GE(settled, 0) << r.balls;
        // At rest every ball lies one spacing above the one below it.
        for (size_t i = 1; i < tube.mBalls.size(); ++i)
            EXPECT_NEAR(tube.mBalls[i - 1].mY - tube.mBalls[i].mY, 18.0f, 0.01f) << r.balls << " ball " << i;
        EXPECT_EQ(tube.mSettledBalls, std::min(r.balls - 1, 15)) << r.balls;
    }
}

TEST(InterfaceMgrTube, EmptyTubeDeliversAtOnce)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
    rb.mLogic->mGunLoadState = 1;
    tube.LoadGun();
    EXPECT_EQ(rb.mLogic->GunLoadState(), 2);
    EXPECT_EQ(tube.GetTopBallY(), -1);
    tube.Update();
    EXPECT_TRUE(tube.mBalls.empty());
}

TEST(InterfaceMgrTube, OnlyTwentyFiveBallsMoveAndTheNextShowsWhenOneLeaves)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
    tube.SetNumBalls(30);
    EXPECT_EQ(tube.GetNumVisibleBalls(), 25);
    EXPECT_EQ(tube.GetTopBallY(), -1);
    const float hidden = tube.mBalls[29].mY;
    rb.mLogic->mGunLoadState = 1;
    tube.LoadGun();
    ASSERT_GE(StepsUntil(
                  tube, [&] { return rb.mLogic->GunLoadState() == 2; }, 61),
              0);
    EXPECT_EQ(tube.GetNumBalls(), 29);
    // The kicked ball was the top visible one; the 26th now shows at 130.
    EXPECT_EQ(tube.mBalls[24].mY, 130.0f);
    EXPECT_EQ(tube.mBalls[28].mY, hidden);
}

TEST(InterfaceMgrTube, BallsDroppedOnTopFallSettleAndSoundByTheirCount)
{
    struct Row {
        int before, added;
        int soundDelay; // -1 none
    };
    const Row rows[] = {{5, 1, 40}, {20, 1, -1}, {2, 3, -1}, {0, 2, 64}};
    for (const Row& r : rows) {
        RulesBoard rb;
        Res().SOUND_ADD_BALL = 3000;
        InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
        tube.SetNumBalls(r.before);
        tube.AddTopBalls(r.added);
        EXPECT_FALSE(tube.mBallsSettled);
        EXPECT_EQ(tube.mBalls.back().mY, 100.0f - 18.0f * static_cast<float>(r.added - 1)) << r.before;
        const int settled = StepsUntil(
            tube, [&] { return tube.mBallsSettled; }, 400);
        EXPECT_GE(settled, 0) << r.before << "+" << r.added;
        EXPECT_EQ(tube.GetNumBalls(), r.before + r.added);
        for (size_t i = 1; i < tube.mBalls.size(); ++i)
            EXPECT_NEAR(tube.mBalls[i - 1].mY - tube.mBalls[i].mY, 18.0f, 0.01f) << r.before << " ball " << i;
        // The sound queue counts its delay in its own updates.
        SoundMgr& sounds = *rb.mBoard->GetSoundMgr();
        for (int i = 0; i < 100 && sounds.CountPlayed(Res().SOUND_ADD_BALL) == 0; ++i)
            sounds.Update();
        if (r.soundDelay < 0) {
            EXPECT_EQ(sounds.CountPlayed(Res().SOUND_ADD_BALL), 0) << r.before;
        } else {
            ASSERT_EQ(sounds.CountPlayed(Res().SOUND_ADD_BALL), 1) << r.before;
            EXPECT_EQ(sounds.GetPlayed().back().mUpdate, r.soundDelay) << r.before;
        }
    }
}

TEST(InterfaceMgrTube, BottomBallWaitsItsDelayThenSlidesInUnderTheStack)
{
    RulesBoard rb;
    InterfaceMgr& tube = *rb.mBoard->mInterfaceMgr;
    tube.SetNumBalls(3);
    tube.AddBottomBall(10);
    EXPECT_EQ(tube.GetNumBalls(), 3);
    for (int i = 0; i < 9; ++i)
        tube.Update();
    EXPECT_EQ(tube.GetNumBalls(), 3);
    tube.Update();
    EXPECT_EQ(tube.GetNumBalls(), 4);
    // A second pending ball is added at once before the new delay starts.
    tube.AddBottomBall(50);
    tube.AddBottomBall(50);
    EXPECT_EQ(tube.GetNumBalls(), 5);
    EXPECT_EQ(tube.mPendingBottomBall, 50);
    EXPECT_GE(StepsUntil(
                  tube, [&] { return tube.mBallsSettled; }, 400),
              50);
    EXPECT_EQ(tube.GetNumBalls(), 6);
}

TEST(InterfaceMgrScores, ShownScoreStepsTowardTheRealOne)
{
    struct Row {
        int shown, real;
        bool levelDone;
        int after; // after one step
    };
    const Row rows[] = {
        {0, 150000, false, 5000}, {150000, 0, false, 144000},  {0, 50, true, 50},         {0, 90000, true, 5000},
        {0, 50000, false, 1000},  {0, 5000, false, 200},       {0, 500, false, 100},      {0, 55, false, 10},
        {0, 5, false, 5},         {20000, 5000, false, 19000}, {5000, 3000, false, 4800}, {300, 100, false, 200},
        {105, 100, false, 100},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
        rb.mLogic->mScore[0] = r.real;
        rb.mLogic->mState = r.levelDone ? LOGICSTATE_LEVELDONE : LOGICSTATE_PRESHOT;
        overlay.mDisplayScore[0] = r.shown;
        overlay.mMarqueesDirty = false;
        overlay.Update();
        EXPECT_EQ(overlay.mDisplayScore[0], r.after) << r.shown << " toward " << r.real;
        EXPECT_EQ(overlay.IsScoreAccurate(), r.after == r.real);
    }
}

TEST(InterfaceMgrScores, DelayHoldsTheScoresForTheLongestAsked)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    rb.mLogic->mScore[1] = 1000;
    overlay.AddScoreUpdateDelay(30);
    overlay.AddScoreUpdateDelay(10);
    for (int i = 0; i < 30; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.mDisplayScore[1], 0);
    overlay.Update();
    EXPECT_EQ(overlay.mDisplayScore[1], 100);
    overlay.SettleDown();
    EXPECT_TRUE(overlay.IsScoreAccurate());
}

TEST(InterfaceMgrMeters, FreeBallMeterJumpsToTheHighestMarkPassedThenCounts)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    LogicMgr& l = *rb.mLogic;
    l.mState = LOGICSTATE_SHOT;
    l.mShotScore = 20000;
    for (int i = 0; i < 200; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.mFreeBallShown, 20000);
    EXPECT_FALSE(overlay.mFreeBallHighlight);
    l.mShotScore = 80000;
    overlay.Update();
    EXPECT_EQ(overlay.mFreeBallShown, 75000);
    EXPECT_TRUE(overlay.mFreeBallHighlight);
    EXPECT_EQ(overlay.mFreeBallPeak, 80000);
    overlay.Update();
    EXPECT_EQ(overlay.mFreeBallShown, 75200);
    // 200 a step while more than 1000 short, then 100, then 10.
    for (int i = 0; i < 5; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.mFreeBallShown, 76200);
    EXPECT_EQ(StepsUntil(
                  overlay, [&] { return overlay.mFreeBallShown == 80000; }, 100),
              14 + 9 + 10);

    // The shot ends: the meter runs down (1000, then 200 a step) and the
    // highlight and the peak go when it is empty.
    overlay.EndShot();
    l.mState = LOGICSTATE_POSTSHOT;
    overlay.Update();
    EXPECT_EQ(overlay.mFreeBallShown, 79000);
    const int steps = StepsUntil(
        overlay, [&] { return overlay.mFreeBallShown == 0; }, 1000);
    EXPECT_EQ(steps, 54 + 125);
    EXPECT_FALSE(overlay.mFreeBallHighlight);
    EXPECT_EQ(overlay.mFreeBallPeak, 0);
}

TEST(InterfaceMgrMeters, FreeBallFlashRunsFourHundredSteps)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    overlay.mFreeBallPeak = 30000;
    overlay.mFreeBallShown = 100;
    overlay.DoShotMeterBlink();
    for (int i = 0; i < 398; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.mFreeBallBlinkTick, 399);
    overlay.Update();
    EXPECT_EQ(overlay.mFreeBallBlinkTick, 0);
}

TEST(InterfaceMgrMeters, FeverChaseRunsOverTheLightsOfTheShot)
{
    RulesBoard rb;
    rb.BuildLevel();
    rb.StartLevel();
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    LogicMgr& l = *rb.mLogic;
    const int left = l.GetGoalPegsLeft();
    overlay.BeginShot();
    EXPECT_EQ(overlay.mFeverLevel, 25 - left);
    // Two goal pegs go during the shot.
    auto it = l.LeftGoalPegs().begin();
    SmartPtr<PhysObj> a = *it++;
    SmartPtr<PhysObj> b = *it;
    l.mGoalPegsLeft.erase(a);
    l.mGoalPegsLeft.erase(b);
    const int base = overlay.mFeverLevel;
    std::vector<int> marks;
    for (int i = 0; i < 80; ++i) {
        overlay.Update();
        if (i % 10 == 9)
            marks.push_back(overlay.mFeverChasePos);
    }
    // Every 10 steps: the old level, the next light, then back on the old
    // level for a pause of 40 steps.
    const std::vector<int> expected = {base, base + 1, base, base, base, base, base + 1, base};
    EXPECT_EQ(marks, expected);
    overlay.DoFeverBlink();
    EXPECT_EQ(overlay.mFeverBlinkLevel, base);
    overlay.EndShot();
    EXPECT_EQ(overlay.mFeverLevel, -1);
    EXPECT_EQ(overlay.mFeverChasePos, -1);
    // Outside a shot there is nothing to blink.
    overlay.mFeverBlinkTick = 0;
    overlay.DoFeverBlink();
    EXPECT_EQ(overlay.mFeverBlinkTick, 0);
}

TEST(InterfaceMgrMeters, FeverLightsRunInSixPhases)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    // A fever already running has lit light 3 (phase 3, ticks 30..39).
    overlay.DoFever();
    for (int i = 0; i < 29; ++i)
        overlay.Update();
    ASSERT_GT(overlay.FeverLight(3), 0);
    overlay.DoFever();
    EXPECT_EQ(overlay.FeverLight(3), 0);
    for (int i = 0; i < 19; ++i)
        overlay.Update();
    // Tick 20: phase 2 is lit; phase 1 (lit through tick 19) has faded by
    // one, phase 0 (lit through tick 9) by eleven.
    EXPECT_EQ(overlay.mFeverTick, 20);
    for (int i = 0; i < 25; ++i) {
        const int expected = i % 6 == 2 ? 20 : (i % 6 == 1 ? 19 : (i % 6 == 0 ? 9 : 0));
        EXPECT_EQ(overlay.FeverLight(i), expected) << i;
    }
    overlay.DoFeverMultBlink();
    for (int i = 0; i < 119; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FeverMultBlinkTick(), 120);
    overlay.Update();
    EXPECT_EQ(overlay.FeverMultBlinkTick(), 0);
}

TEST(InterfaceMgrPanel, CoverClosesChangesThePanelAndOpensInEightySteps)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    rb.mBoard->ShowBallotronPanel(1);
    std::vector<int> panelWhileOpen;
    int changedAt = -1;
    for (int i = 1; i <= 100; ++i) {
        overlay.Update();
        if (overlay.TubePanel() == 1 && changedAt < 0) {
            changedAt = i;
            EXPECT_EQ(overlay.CoverState(), 2) << "the content changes behind the closed cover";
        }
        if (overlay.CoverTick() < 0 && i > 5)
            break;
    }
    EXPECT_EQ(changedAt, 40);
    EXPECT_EQ(overlay.TubePanel(), 1);
    EXPECT_EQ(overlay.Tick(), 80);
    EXPECT_EQ(overlay.CoverState(), 0);
}

TEST(InterfaceMgrPanel, ButtonCoversOpenWhileAimingAndCloseOtherwise)
{
    RulesBoard rb;
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    rb.mLogic->mState = LOGICSTATE_PRESHOT;
    for (int i = 0; i < 4; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FfwdCover(), 6);
    EXPECT_EQ(overlay.ReplayCover(), 6);
    for (int i = 0; i < 20; ++i)
        overlay.Update();
    EXPECT_EQ(overlay.FfwdCover(), 0);
    rb.mLogic->mState = LOGICSTATE_SHOT;
    overlay.Update();
    EXPECT_EQ(overlay.FfwdCover(), 1);
    // In fever they open unless the board is zoomed.
    rb.mLogic->mFever = true;
    rb.mBoard->mZoomAmount = 0.5f;
    overlay.Update();
    EXPECT_EQ(overlay.FfwdCover(), 2);
    rb.mBoard->mZoomAmount = 0.0f;
    overlay.Update();
    EXPECT_EQ(overlay.FfwdCover(), 1);
}

class Pods : public ::testing::Test {
protected:
    void SetUp() override
    {
        left.SetText(L"old left", 0);
        right.SetText(L"old right", 0);
    }
    RulesBoard rb;
    // The board's own pods.
    MarqueeWidget& left = *rb.mBoard->mLeftPod;
    MarqueeWidget& right = *rb.mBoard->mRightPod;
};

TEST_F(Pods, TextsFollowTheGameMode)
{
    struct Row {
        GameMode mode;
        int topScore;
        const wchar_t* left;
        const wchar_t* right;
    };
    const Row rows[] = {
        {GameMode::QuickPlay, 0, L"Quick Play\n12,345", L"old right"},
        {GameMode::ReplayViewing, 0, L"Quick Play\n12,345", L"old right"},
        {GameMode::DirectLaunch, 0, L"Demo\n12,345", L"old right"},
        {GameMode::QuickPlay, 50000, L"Quick Play\n12,345", L"Top Score\nAda\n50,000"},
        {GameMode::Adventure, 0, L"Stage: 3-2\n12,345", L"Total Score\n7,000"},
        {GameMode::SecondPackAdventure, 0, L"Stage: 3-2\n12,345", L"Total Score\n7,000"},
    };
    for (const Row& r : rows) {
        InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
        rb.mBoard->mGameMode = r.mode;
        overlay.mDisplayScore[0] = 12345;
        overlay.mTopScore = r.topScore;
        overlay.mTopScoreName = "Ada";
        overlay.mAdventureScore = 7000;
        overlay.mStageNum = 3;
        overlay.mLevelNum = 2;
        left.SetText(L"old left", 0);
        right.SetText(L"old right", 0);
        overlay.mMarqueesDirty = true;
        overlay.UpdateMarquees();
        EXPECT_EQ(left.GetText(), r.left) << ToInt(r.mode);
        EXPECT_EQ(right.GetText(), r.right) << ToInt(r.mode);
        EXPECT_FALSE(overlay.mMarqueesDirty);
    }
}

TEST_F(Pods, WithoutALevelNameTheRightPodWaitsAndTheTextsAreBuiltAgain)
{
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    rb.mBoard->mLevelName.clear();
    rb.mBoard->mGameMode = GameMode::Adventure;
    overlay.mMarqueesDirty = true;
    overlay.UpdateMarquees();
    EXPECT_EQ(right.GetText(), L"old right");
    EXPECT_TRUE(overlay.mMarqueesDirty);
}

TEST_F(Pods, DuelAndChallengeTexts)
{
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    l.SetPlayerName(0, "Ada");
    l.SetPlayerName(1, "Bo");
    l.SetBalls(0, 4);
    l.SetBalls(1, 6);
    overlay.mDisplayScore[0] = 1500;
    overlay.mDisplayScore[1] = 250;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Ada\nBalls 4\n1,500");
    EXPECT_EQ(right.GetText(), L"Bo\nBalls 6\n250");

    // A duel challenge of three levels with lives.
    TrophyInfo trophy;
    trophy.mLevels = {"a", "b", "c"};
    trophy.mLives = 3;
    trophy.mName = L"Triple Trouble";
    rb.mBoard->mTrophy = &trophy;
    rb.mBoard->SetChallengeLevel(1);
    rb.mBoard->mChallengeLives = 2;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Chal. 2/3\nLives: 2\n1,500");
    rb.mBoard->mChallengeLives = 1;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Chal. 2/3\nLast Life\n1,500");

    // One player, challenge mode.
    l.SetDuel(false);
    rb.mBoard->mGameMode = GameMode::Challenge;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Challenge Score\n1,500\nLast Life");
    EXPECT_EQ(right.GetText(), L"Chal. 2/3\nTriple Trouble");
    trophy.mLives = 1;
    trophy.mLevels = {"a"};
    trophy.mStyleScoreReq = 5000;
    l.mStyleScoreTotal = 2500;
    overlay.UpdateMarquees();
    EXPECT_EQ(left.GetText(), L"Challenge Score\n1,500\nStyle Shot Points\n2,500");
    EXPECT_EQ(right.GetText(), L"Challenge\nTriple Trouble");
    rb.mBoard->mTrophy = nullptr;
}

TEST(InterfaceMgrSkin, GroupOfTheCharacterNamesTheSixPictures)
{
    struct Row {
        int character;
        const char* prefix;
    };
    const Row rows[] = {{0, "IMAGE_IP"}, {3, "IMAGE_IP_3"}, {10, "IMAGE_IP_10"}};
    for (const Row& r : rows) {
        RulesBoard rb;
        CharacterMgr characters;
        characters.mCurCharacter = r.character;
        rb.mBoard->mCharacterMgr = &characters;
        InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
        overlay.UpdateInterfaceColor();
        const char* suffixes[] = {
            "_B", "_BALLOFRAME", "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME", "_SHOOTERBACK"};
        EXPECT_EQ(overlay.SkinGroup(), std::string(r.prefix).substr(6));
        for (int i = 0; i < 6; ++i) {
            const std::string name = std::string(r.prefix) + suffixes[i];
            EXPECT_EQ(overlay.SkinImageId(i), GetIdByStringId(name.c_str())) << name;
            EXPECT_NE(overlay.SkinImageId(i), NO_RESOURCE_ID) << name;
        }
        rb.mBoard->mCharacterMgr = nullptr;
    }
}

// The score to beat is the top of the level's high-score list; beating it
// makes the profile the one to beat, except in the demo mode.
TEST(InterfaceMgrScoreToBeat, TakesTheLevelsTopScoreAndFollowsThePlayerPastIt)
{
    TandoTest::RulesAppBoard rb;
    rb.mProfile.mName = "Kim";
    rb.mProfile.mPacks[0].mAdventureScore = 4200;
    HighScoreMgr& scores = *rb.mApp->HighScores();
    HighScoreEntry best;
    best.mName = "Ada";
    best.mScore = 50000;
    HighScoreEntry second;
    second.mName = "Bo";
    second.mScore = 20000;
    scores.GetScoreMap()["fixture"] = {best, second};
    rb.mApp->SetCurStage(2);
    rb.mApp->SetCurLevel(3);
    InterfaceMgr& overlay = *rb.mBoard->mInterfaceMgr;
    overlay.SetHost(rb.mApp.get()); // the fixture's board was made before its application
    overlay.InitLevel();
    EXPECT_EQ(overlay.mTopScore, 50000);
    EXPECT_EQ(overlay.mTopScoreName, "Ada");
    EXPECT_EQ(overlay.mAdventureScore, 4200);
    EXPECT_EQ(overlay.mStageNum, 3);
    EXPECT_EQ(overlay.mLevelNum, 4);

    struct Row {
        GameMode mode;
        int shown;
        int top;
        const char* name;
    };
    const Row rows[] = {{GameMode::QuickPlay, 40000, 50000, "Ada"},
                        {GameMode::QuickPlay, 60000, 60000, "Kim"},
                        {GameMode::DirectLaunch, 60000, 50000, "Ada"}};
    for (const Row& r : rows) {
        overlay.UpdateHighScore(false);
        rb.mBoard->mGameMode = r.mode;
        overlay.mDisplayScore[0] = r.shown;
        overlay.CheckHighScoreSync();
        EXPECT_EQ(overlay.mTopScore, r.top) << ToInt(r.mode) << " " << r.shown;
        EXPECT_EQ(overlay.mTopScoreName, r.name) << ToInt(r.mode) << " " << r.shown;
    }

    // Without a level name there is nothing to beat; without a profile no
    // adventure total.
    rb.mBoard->mLevelName.clear();
    rb.mApp->SetCurProfile(nullptr);
    overlay.UpdateHighScore(false);
    EXPECT_EQ(overlay.mTopScore, 0);
    EXPECT_EQ(overlay.mTopScoreName, "");
    EXPECT_EQ(overlay.mAdventureScore, 0);
}

// Runs a fever until lights 0 (fading, 9) and 2 (lit, 20) shine.
void LightFeverLights(InterfaceMgr& o)
{
    o.DoFever();
    for (int i = 0; i < 19; ++i)
        o.Update();
    ASSERT_GT(o.FeverLight(0), 0);
    ASSERT_GT(o.FeverLight(2), 0);
}

// A filled overlay, as in a duel's shot.
void Fill(InterfaceMgr& o)
{
    LightFeverLights(o);
    o.SetNumBalls(4);
    o.mBalls[3].mVelY = -1.5f;
    o.mBallsSettled = false;
    o.mFreeBallHighlight = true;
    o.mFeverLevel = 5;
    o.mFeverBlinkTick = 12;
    o.mTopScore = 99000;
    o.mFreeBallShown = 30000;
    o.mFreeBallTarget = 31000;
    o.mFreeBallBlinkTick = 44;
    o.mLoadTick = 7;
    o.mFloorOffset = 9;
    o.mPendingBottomBall = 3;
    o.mFeverChasePos = 6;
    o.mFeverChaseTick = -12;
    o.mFeverBlinkLevel = 4;
    o.mTopScoreName = "Ada";
    o.mStageNum = 4;
    o.mLevelNum = 2;
    o.mDisplayScore[0] = 1200;
    o.mDisplayScore[1] = 800;
    o.mScoreUpdateDelay = 20;
    o.mPlayerTextTick[0] = 5;
    o.mPlayerText[0] = "hi";
    o.mPlayerTextTick[1] = 6;
    o.mPlayerText[1] = "yo";
    o.mSettledBalls = 3;
    o.mShownSettledBalls = 2;
    o.mFeverTick = 33;
    o.mScoreBlinkTick[0] = 7;
    o.mScoreBlinkTick[1] = 8;
    o.mAdventureScore = 123456;
    o.mFreeBallPeak = 81000;
}

TEST(InterfaceMgrSave, BlockRoundTripsAtEveryVersionGate)
{
    struct Row {
        int version;
        bool chase, names, scores, texts, fever, blinks, adventure, peak;
    };
    const Row rows[] = {
        {5, false, false, false, false, false, false, false, false},
        {6, false, false, false, false, false, false, false, false},
        {7, true, false, false, false, false, false, false, false},
        {8, true, true, false, false, false, false, false, false},
        {9, true, true, true, false, false, false, false, false},
        {26, true, true, true, false, false, false, false, false},
        {27, true, true, true, true, false, false, false, false},
        {33, true, true, true, true, false, false, false, false},
        {34, true, true, true, true, true, false, false, false},
        {40, true, true, true, true, true, false, false, false},
        {41, true, true, true, true, true, true, false, false},
        {42, true, true, true, true, true, true, true, false},
        {53, true, true, true, true, true, true, true, false},
        {54, true, true, true, true, true, true, true, true},
        {86, true, true, true, true, true, true, true, true},
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
        Fill(src);
        const std::vector<uint8_t> bytes = Write(src, r.version);
        RulesBoard other;
        InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
        dst.mMarqueesDirty = false;
        Read(dst, bytes, r.version);
        const int v = r.version;
        EXPECT_FALSE(dst.mBallsSettled) << v;
        EXPECT_TRUE(dst.mFreeBallHighlight) << v;
        EXPECT_EQ(dst.mFeverLevel, 5) << v;
        EXPECT_EQ(dst.mTopScore, 99000) << v;
        EXPECT_EQ(dst.mFreeBallShown, 30000) << v;
        EXPECT_EQ(dst.mFreeBallTarget, 31000) << v;
        EXPECT_EQ(dst.mFreeBallBlinkTick, 44) << v;
        EXPECT_EQ(dst.mLoadTick, 7) << v;
        EXPECT_EQ(dst.mFloorOffset, 9) << v;
        EXPECT_EQ(dst.mPendingBottomBall, 3) << v;
        ASSERT_EQ(dst.mBalls.size(), 4u) << v;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(dst.mBalls[i].mY, src.mBalls[i].mY) << v;
            EXPECT_EQ(dst.mBalls[i].mVelY, src.mBalls[i].mVelY) << v;
        }
        EXPECT_EQ(dst.mFeverChasePos, r.chase ? 6 : -1) << v;
        EXPECT_EQ(dst.mFeverBlinkLevel, r.chase ? 4 : -1) << v;
        EXPECT_EQ(dst.mTopScoreName, r.names ? "Ada" : "") << v;
        EXPECT_EQ(dst.mStageNum, r.names ? 4 : 1) << v;
        EXPECT_EQ(dst.mDisplayScore[1], r.scores ? 800 : 0) << v;
        EXPECT_EQ(dst.mScoreUpdateDelay, r.scores ? 20 : 0) << v;
        EXPECT_EQ(dst.mPlayerText[1], r.texts ? "yo" : "") << v;
        EXPECT_EQ(dst.mPlayerTextTick[0], r.texts ? 5 : 0) << v;
        EXPECT_EQ(dst.mSettledBalls, r.texts ? 3 : 0) << v;
        EXPECT_EQ(dst.mShownSettledBalls, r.texts ? 2 : 0) << v;
        EXPECT_EQ(dst.mFeverTick, r.fever ? 33 : 0) << v;
        EXPECT_EQ(dst.mScoreBlinkTick[1], r.blinks ? 8 : 0) << v;
        EXPECT_EQ(dst.mAdventureScore, r.adventure ? 123456 : 0) << v;
        // Older streams take the shown value as the peak.
        EXPECT_EQ(dst.mFreeBallPeak, r.peak ? 81000 : 30000) << v;
        EXPECT_EQ(dst.FeverLight(2), 0) << v;
        EXPECT_TRUE(dst.mMarqueesDirty) << v;
        // The block was read to its end.
        EXPECT_EQ(Write(dst, r.version), bytes) << v;
    }
}

TEST(InterfaceMgrSave, VersionFourGivesAnEmptyBlock)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
    Fill(src);
    EXPECT_TRUE(Write(src, 4).empty());
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
    LightFeverLights(dst);
    dst.mMarqueesDirty = false;
    Read(dst, {}, 4);
    EXPECT_EQ(dst.FeverLight(0), 0);
    EXPECT_FALSE(dst.mMarqueesDirty);
    EXPECT_TRUE(dst.mBalls.empty());
}

TEST(InterfaceMgrSave, DamagedBlockIsRefusedAndLeavesTheOverlayAsItWas)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
    Fill(src);
    const std::vector<uint8_t> good = Write(src, 86);
    // The ball count follows the bit byte and nine longs.
    const size_t countAt = 1 + 9 * 4;
    std::vector<std::vector<uint8_t>> damaged;
    std::vector<uint8_t> huge = good;
    huge[countAt] = 0xFF;
    huge[countAt + 1] = 0xFF;
    huge[countAt + 2] = 0xFF;
    huge[countAt + 3] = 0x7F;
    damaged.push_back(huge);
    std::vector<uint8_t> tooMany = good;
    tooMany[countAt] = 200; // more balls than bytes left
    damaged.push_back(tooMany);
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> nan = good;
    const size_t firstY = countAt + 4;
    nan[firstY] = 0x00;
    nan[firstY + 1] = 0x00;
    nan[firstY + 2] = 0xC0;
    nan[firstY + 3] = 0x7F;
    damaged.push_back(nan);
    std::vector<uint8_t> longName = good;
    // The name's length (after the ball list and three longs) is larger than the rest.
    const size_t nameAt = firstY + 4 * 8 + 3 * 4;
    longName[nameAt] = 0xFF;
    longName[nameAt + 1] = 0xFF;
    damaged.push_back(longName);

    for (size_t i = 0; i < damaged.size(); ++i) {
        RulesBoard other;
        InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
        dst.SetNumBalls(2);
        dst.mDisplayScore[0] = 77;
        dst.mTopScoreName = "keep";
        EXPECT_THROW(Read(dst, damaged[i], 86), DataReaderException) << i;
        EXPECT_EQ(dst.GetNumBalls(), 2) << i;
        EXPECT_EQ(dst.mDisplayScore[0], 77) << i;
        EXPECT_EQ(dst.mTopScoreName, "keep") << i;
        EXPECT_TRUE(dst.mBallsSettled) << i;
        // It goes on stepping.
        for (int s = 0; s < 10; ++s)
            dst.Update();
    }
}

TEST(InterfaceMgrSave, CountersFromAStreamAreBroughtIntoTheirRanges)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
    Fill(src);
    // Values no game writes, each of which once overflowed or sank the tube.
    src.mLoadTick = -50331585;
    src.mFloorOffset = INT_MAX;
    src.mPendingBottomBall = -5;
    src.mScoreUpdateDelay = INT_MIN;
    src.mDisplayScore[0] = INT_MIN;
    src.mDisplayScore[1] = INT_MAX;
    src.mFreeBallShown = INT_MIN;
    src.mFreeBallTarget = INT_MAX;
    src.mFreeBallBlinkTick = INT_MAX;
    src.mFeverBlinkTick = INT_MAX;
    src.mFeverChaseTick = INT_MAX;
    src.mFeverChasePos = INT_MAX;
    src.mFeverTick = INT_MAX;
    src.mPlayerTextTick[0] = INT_MAX;
    const std::vector<uint8_t> bytes = Write(src, 86);
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
    Read(dst, bytes, 86);
    EXPECT_EQ(dst.mLoadTick, 0);
    EXPECT_EQ(dst.mFloorOffset, 25 * Tando::Layout().BALL_SPACING);
    EXPECT_EQ(dst.mPendingBottomBall, 0);
    EXPECT_EQ(dst.mScoreUpdateDelay, 0);
    EXPECT_EQ(dst.mFreeBallBlinkTick, 399);
    EXPECT_EQ(dst.mFeverChaseTick, 9);
    // The sanitizers stop the test at any overflow while it steps.
    for (int i = 0; i < 200; ++i)
        dst.Update();
    EXPECT_GE(dst.GetTopBallY(), -1000);
    // The shown numbers move toward the real ones, a step at a time.
    EXPECT_GT(dst.mDisplayScore[0], INT_MIN);
    EXPECT_LT(dst.mDisplayScore[1], INT_MAX);
    EXPECT_GT(dst.mFreeBallShown, INT_MIN);
}

TEST(InterfaceMgrSave, OverlappingBallsThrownHardStayInTheTube)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
    Fill(src);
    // Eight balls on top of one another, thrown apart at a pace no game gives:
    // each push fed the next, and the top ball left for minus a million.
    src.SetNumBalls(8);
    for (size_t i = 0; i < src.mBalls.size(); ++i) {
        src.mBalls[i].mY = 400.0f + static_cast<float>(i);
        src.mBalls[i].mVelY = i % 2 ? -9000.0f : 9000.0f;
    }
    const std::vector<uint8_t> bytes = Write(src, 86);
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
    Read(dst, bytes, 86);
    float fastest = 0.0f;
    int highest = 1000;
    for (int step = 0; step < 500; ++step) {
        dst.Update();
        for (const auto& ball : dst.mBalls)
            fastest = std::max(fastest, std::fabs(ball.mVelY));
        highest = std::min(highest, dst.GetTopBallY());
    }
    EXPECT_LE(fastest, 100.0f);
    EXPECT_GE(highest, -40000);
}

TEST(InterfaceMgrSave, SettledCountsFromAStreamStayWithinTheTube)
{
    RulesBoard rb;
    InterfaceMgr& src = *rb.mBoard->mInterfaceMgr;
    Fill(src);
    src.mSettledBalls = 900;
    src.mShownSettledBalls = -4;
    const std::vector<uint8_t> bytes = Write(src, 86);
    RulesBoard other;
    InterfaceMgr& dst = *other.mBoard->mInterfaceMgr;
    Read(dst, bytes, 86);
    EXPECT_EQ(dst.mSettledBalls, 15);
    EXPECT_EQ(dst.mShownSettledBalls, 0);
}

} // namespace
