// The powers that act at once: the space blast and its nesting, the time
// bomb, flower power and multiball.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/BoardPowersFixture.h"
#include "support/LogicMgrStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

// Each test stages a shot with PowerShot: pegs are placed, Start puts the ball in play, and flags
// such as mVisible or mHit are changed after that. It then calls one power on the LogicMgr
// directly, without waiting for a collision, and reads the result from the pegs' mZidInfo, the
// board's balls, the effects and the recorded sounds. LogicMgrStaging reaches the rules' inner
// state, both to set it up and to check it. EffectsOf gathers the board's effects of one type; its
// pointers are used while the PowerShot lives.
std::vector<Effect*> EffectsOf(PowerShot& s, EffectType type)
{
    std::vector<Effect*> out;
    s.rb.mBoard->GetEffectMgr()->GetEffectsByType(out, type);
    return out;
}

// The reach is inclusive: rim lies 60 and 80 away, 3600 + 6400 = 10000, and is hit, while one more
// pixel across gives 10121 and is spared.
TEST(LogicMgrBlasts, SpaceBlastHitsEveryPegInPlayWithinOneHundred)
{
    PowerShot s;
    Ball* zid = s.Peg(300.0f, 300.0f, ZIDTYPE_POWERUP);
    Ball* rim = s.Peg(360.0f, 380.0f);    // squared distance 10000 exactly
    Ball* beyond = s.Peg(361.0f, 380.0f); // 10121
    Ball* hidden = s.Peg(300.0f, 330.0f);
    Ball* goal = s.Peg(250.0f, 260.0f, ZIDTYPE_GOAL);
    s.Start();
    hidden->mVisible = false;
    // The power peg is hit beforehand, as in play, so the total of 3 is this peg, rim and goal. A
    // second hit on it would show as 4.
    s.l.ZidHit(s.ball, zid, true);
    // A value other than zero, so that the check below can tell the blast cleared it.
    zid->mZidInfo->mFlashCounter = 5;
    s.l.DoExploder(s.ball, zid);

    EXPECT_TRUE(rim->mZidInfo->mHit);
    EXPECT_TRUE(goal->mZidInfo->mHit);
    EXPECT_FALSE(beyond->mZidInfo->mHit);
    EXPECT_FALSE(hidden->mZidInfo->mHit);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(s.l), 3); // the power zid itself is not hit again
    EXPECT_EQ(zid->mZidInfo->mFlashCounter, 0);
    EXPECT_EQ(s.rb.mBoard->ShakeTime(), 20);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_03_SPACEBLAST), 1);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_EXPLODE), 0);
    const std::vector<Effect*> bursts = EffectsOf(s, SpaceCracks);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->mTick, 0);
    // The depth is back at zero once the blast is done, or the next one would count as nested.
    EXPECT_EQ(LogicMgrStaging::ExploderDepth(s.l), 0);
}

TEST(LogicMgrBlasts, NestedSpaceBlastStartsLateShakesHarderAndExplodes)
{
    // A blast run from inside another (depth 1) or two others (depth 2).
    struct Row {
        int outer;
        int delay;
    };
    const Row rows[] = {{1, 30}, {2, 50}};
    for (const Row& r : rows) {
        PowerShot s;
        Ball* zid = s.Peg(300.0f, 300.0f, ZIDTYPE_POWERUP);
        Ball* near = s.Peg(320.0f, 320.0f);
        s.Start();
        // Stands in for the outer blasts: the call finds this depth, acts as nested, and must
        // leave it as it was.
        LogicMgrStaging::ExploderDepth(s.l) = r.outer;
        s.l.DoExploder(s.ball, zid);
        EXPECT_EQ(LogicMgrStaging::ExploderDepth(s.l), r.outer) << r.outer;
        LogicMgrStaging::ExploderDepth(s.l) = 0;

        EXPECT_TRUE(near->mZidInfo->mHit);
        const std::vector<Effect*> bursts = EffectsOf(s, SpaceCracks);
        ASSERT_EQ(bursts.size(), 1u);
        // A negative tick means the burst has yet to begin: -30 inside one blast, -50 inside two,
        // against 0 for a blast on its own.
        EXPECT_EQ(bursts[0]->mTick, -r.delay) << r.outer;
        EXPECT_EQ(s.rb.mBoard->ShakeTime(), 50);
        EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_03_SPACEBLAST), 0);
        const std::vector<SoundMgr::Played>& played = s.rb.mBoard->GetSoundMgr()->GetPlayed();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.back().mId, Res().SOUND_EXPLODE);
        EXPECT_EQ(played.back().mPitch, -24);
    }
}

TEST(LogicMgrBlasts, TimeBombBlowsUpTheFirstBallWithinEighty)
{
    PowerShot s;
    Ball* rim = s.Peg(248.0f, 364.0f);    // 48, 64 from the ball: 6400
    Ball* beyond = s.Peg(249.0f, 364.0f); // 6497
    s.Peg(600.0f, 100.0f, ZIDTYPE_GOAL);  // keeps the level from being cleared
    s.Start(200.0f, 300.0f);
    Ball* second = new Ball(false);
    second->SetPos(500.0f, 100.0f);
    s.rb.mBoard->AddObj(second);
    // Holds on to the first ball, which the bomb takes off the board.
    SmartPtr<Ball> first(s.ball);

    s.l.DoTimeBomb();
    EXPECT_TRUE(rim->mZidInfo->mHit);
    EXPECT_FALSE(beyond->mZidInfo->mHit);
    ASSERT_EQ(s.rb.mBoard->Balls().size(), 1u);
    // The ball that was on the board first is the one blown up; the later one stays, although the
    // call names neither.
    EXPECT_EQ(s.rb.mBoard->Balls().front().get(), second);
    const std::vector<Effect*> blasts = EffectsOf(s, Explosion);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->mSize, 80.0f);
    EXPECT_EQ(blasts[0]->mPriority, 2);
    EXPECT_EQ(blasts[0]->mX, 200.0f);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_EXPLODE), 1);
    // The blast sounds at once, but the hit peg's sound is held back and comes at update 2, so the
    // queue has to run before both are in the list.
    s.FlushSounds(2);
    const std::vector<SoundMgr::Played>& played = s.rb.mBoard->GetSoundMgr()->GetPlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].mId, Res().SOUND_PEGHIT);
    EXPECT_EQ(played[1].mUpdate, 2);

    // A further tap blows up the next ball; with none left nothing happens.
    s.l.DoTimeBomb();
    EXPECT_TRUE(s.rb.mBoard->Balls().empty());
    s.l.DoTimeBomb();
    // Three calls but two explosions: the last found no ball and added no effect.
    EXPECT_EQ(EffectsOf(s, Explosion).size(), 2u);
}

TEST(LogicMgrBlasts, FlowerPowerHitsAFifthOfTheGoalPegsNearestFirst)
{
    struct Row {
        int goals;
        int hits;
    };
    // A fifth is rounded up, so 12 goal pegs give 3 (2.4 before rounding) and 15 give exactly 3.
    // At least two are picked when there are that many: 3 pegs would give 1 by the fifth but give
    // 2. One peg gives 1 and none gives 0.
    const Row rows[] = {{12, 3}, {15, 3}, {3, 2}, {1, 1}, {0, 0}};
    for (const Row& r : rows) {
        PowerShot s;
        Ball* zid = s.Peg(100.0f, 100.0f, ZIDTYPE_POWERUP);
        // Goal pegs ever further away, listed far first.
        std::vector<Ball*> goals(static_cast<size_t>(r.goals));
        // Peg i stands at x = 140 + 40 * i, so a higher index is further from the power peg.
        // Creating them in reverse means that picking in board order would choose the wrong ones.
        for (int i = r.goals - 1; i >= 0; --i)
            goals[static_cast<size_t>(i)] = s.Peg(100.0f + 40.0f * static_cast<float>(i + 1), 500.0f, ZIDTYPE_GOAL);
        s.Peg(101.0f, 101.0f); // a normal peg right beside: never picked
        s.Start();
        s.l.DoFeverTron(s.ball, zid);

        for (int i = 0; i < r.goals; ++i) {
            const bool picked = i < r.hits;
            EXPECT_EQ(goals[static_cast<size_t>(i)]->mZidInfo->mHit, picked) << r.goals << " goals, peg " << i;
            EXPECT_EQ(goals[static_cast<size_t>(i)]->mZidInfo->mShowFlower, picked) << r.goals << " goals, peg " << i;
        }
        // Fifty sparkles burst from each flower.
        EXPECT_EQ(static_cast<int>(EffectsOf(s, FlowerSparkle).size()), 50 * r.hits) << r.goals;
        // The power's own sound plays once even with no goal peg to hit.
        EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_06_FLOWERPOWER), 1) << r.goals;
        s.FlushSounds();
        std::vector<int> at;
        for (const SoundMgr::Played& p : s.rb.mBoard->GetSoundMgr()->GetPlayed()) {
            if (p.mId == Res().SOUND_PEGHIT)
                at.push_back(p.mUpdate);
        }
        // Hit sounds are spaced two updates apart: three hits are heard at 2, 4 and 6, and no hits
        // leave the list empty.
        std::vector<int> expected;
        for (int i = 0; i < r.hits; ++i)
            expected.push_back(2 + 2 * i);
        EXPECT_EQ(at, expected) << r.goals;
    }
}

TEST(LogicMgrBlasts, FlowerPowerSkipsHiddenAndHitGoalPegs)
{
    PowerShot s;
    Ball* zid = s.Peg(100.0f, 100.0f, ZIDTYPE_POWERUP);
    Ball* hidden = s.Peg(110.0f, 100.0f, ZIDTYPE_GOAL);
    Ball* hit = s.Peg(120.0f, 100.0f, ZIDTYPE_GOAL);
    Ball* far1 = s.Peg(600.0f, 550.0f, ZIDTYPE_GOAL);
    Ball* far2 = s.Peg(610.0f, 550.0f, ZIDTYPE_GOAL);
    Ball* farthest = s.Peg(640.0f, 550.0f, ZIDTYPE_GOAL);
    s.Start();
    hidden->mVisible = false;
    // Marked by hand and not through ZidHit, so it counts as hit without ever having got a flower.
    hit->mZidInfo->mHit = true;
    s.l.DoFeverTron(s.ball, zid);
    // Five goal pegs left: at least two are hit, anywhere on the board.
    EXPECT_FALSE(hidden->mZidInfo->mHit);
    // mHit was already true, so the missing flower is what shows that this peg was passed over.
    EXPECT_FALSE(hit->mZidInfo->mShowFlower);
    EXPECT_TRUE(far1->mZidInfo->mHit);
    EXPECT_TRUE(far2->mZidInfo->mHit);
    // Two pegs are picked and nearest goes first, so the third of the far ones is left.
    EXPECT_FALSE(farthest->mZidInfo->mHit);
}

TEST(LogicMgrBlasts, MultiballSendsTheNewBallAwayFromTheHittingBall)
{
    struct Row {
        float zidX;
        int shotRand1;
        float vx;
    };
    // The hitting ball is at x 325. A peg to its left sends the new ball left, one to its right
    // sends it right. The first row keeps 7, which alone would mean right, to show that position
    // decides. With equal x the shot's random number breaks the tie: 4 goes left, 7 right.
    const Row rows[] = {{300.0f, 7, -0.5f}, {350.0f, 7, 0.5f}, {325.0f, 4, -0.5f}, {325.0f, 7, 0.5f}};
    for (const Row& r : rows) {
        PowerShot s;
        Ball* zid = s.Peg(r.zidX, 300.0f, ZIDTYPE_POWERUP);
        s.Start(325.0f, 290.0f);
        LogicMgrStaging::ShotRand1(s.l) = r.shotRand1;
        s.l.DoMultiball(s.ball, zid);
        ASSERT_EQ(s.rb.mBoard->Balls().size(), 2u);
        // The new ball is added at the end of the list, behind the one that hit the peg.
        Ball* extra = s.rb.mBoard->Balls().back().get();
        EXPECT_EQ(extra->mX, r.zidX);
        EXPECT_EQ(extra->mY, 300.0f);
        EXPECT_EQ(extra->mVelX, r.vx) << r.zidX << " " << r.shotRand1;
        EXPECT_EQ(extra->mVelY, -3.0f);
        EXPECT_EQ(extra->mBallKey, 1);
        EXPECT_FALSE(extra->mWearsHat);
        // The new ball starts at the peg's centre, so a peg that could still be hit would collide
        // with it at once.
        EXPECT_FALSE(zid->mCollidable);
        EXPECT_FALSE(zid->mVisible);
        EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_01_MULTIBALL), 1);
    }
}

TEST(LogicMgrBlasts, MultiballPassesTheHatOnAndIsMadnessInTheFever)
{
    PowerShot s;
    Ball* zid = s.Peg(300.0f, 300.0f, ZIDTYPE_POWERUP);
    s.Start();
    s.ball->SetHat(true, true, s.rb.mBoard.get());
    // The same call in the fever counts a style shot and leaves out the usual multiball sound.
    LogicMgrStaging::Fever(s.l) = true;
    s.l.DoMultiball(s.ball, zid);
    Ball* extra = s.rb.mBoard->Balls().back().get();
    EXPECT_TRUE(extra->mWearsHat);
    // The flag alone is not enough: the new ball must also have a hat object of its own to wear.
    EXPECT_NE(extra->mHatBall.get(), nullptr);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(s.l)[MultiballMadness], 1);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_POWERUP_01_MULTIBALL), 0);
}

} // namespace
