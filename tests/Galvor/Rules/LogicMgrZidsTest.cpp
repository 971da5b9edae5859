// Goal, score and power pegs chosen for each play of a level.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/TrophyInfo.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;

namespace {

// A peg the game may give any kind (the default of a level file's zid).
Ball* AddVariablePeg(RulesAppBoard& rb, float x, float y)
{
    // The flag has to be set before StartLevel, which is where the kinds are drawn. A peg from
    // AddPeg alone lacks it, and a test below expects such a peg to be passed over for the power.
    Ball* peg = rb.AddPeg(x, y, ZIDTYPE_NORMAL);
    peg->mZidInfo->mVariable = true;
    return peg;
}

// A grid of variable pegs, `rows` of 10, 40 apart, from y = 100 down.
std::vector<Ball*> AddGrid(RulesAppBoard& rb, int rows)
{
    // Pegs are stored row by row, so index 10 * r + c finds one: pegs[13] lies at x 210, y 140.
    // Columns are 50 apart. Six rows end at y 300 and eight at y 380, which matters to the tests
    // on height.
    std::vector<Ball*> pegs;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c)
            pegs.push_back(AddVariablePeg(rb, 60.0f + 50.0f * c, 100.0f + 40.0f * r));
    }
    return pegs;
}

// The count comes from the test's own list, not from the sets LogicMgr keeps, so pegs already
// taken out of play are still counted.
int CountKind(const std::vector<Ball*>& pegs, ZidType kind)
{
    int n = 0;
    for (Ball* peg : pegs)
        n += peg->mZidInfo->mZidType == kind;
    return n;
}

// The kinds keep the order of the pegs, so comparing two lists compares the layout place by place
// and not just the totals.
std::vector<int> KindsOf(const std::vector<Ball*>& pegs)
{
    std::vector<int> kinds;
    for (Ball* peg : pegs)
        kinds.push_back(peg->mZidInfo->mZidType);
    return kinds;
}

// The second run with seed 77 follows a whole earlier play, so random state carried over from that
// play would show up as a difference. Seed 78 has to change where the kinds fall.
TEST(LogicMgrZids, OneSeedGivesTheSamePegsEveryRun)
{
    auto play = [](uint32_t seed) {
        RulesAppBoard rb(seed);
        std::vector<Ball*> pegs = AddGrid(rb, 6);
        rb.StartLevel();
        return KindsOf(pegs);
    };
    const std::vector<int> first = play(77);
    EXPECT_EQ(play(77), first);
    EXPECT_NE(play(78), first);
}

// Of 60 pegs, 25 become goals, 1 the score zid and 2 power zids, which leaves 32 normal. The other
// set holds all that are not goals: 1 + 2 + 32 = 35.
TEST(LogicMgrZids, ANewPlayMakesGoalScoreAndPowerPegs)
{
    RulesAppBoard rb;
    std::vector<Ball*> pegs = AddGrid(rb, 6);
    // These three pegs are spoiled on purpose before the start, to show that starting a play
    // resets them.
    pegs[3]->mZidInfo->mHit = true;
    pegs[4]->mZidInfo->mCrumbleStage = 2;
    pegs[5]->SetActive(false);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    EXPECT_EQ(l.Pegs().size(), 60u);
    EXPECT_EQ(l.LeftGoalPegs().size(), 25u);
    EXPECT_EQ(l.LeftOtherPegs().size(), 35u);
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_GOAL), 25);
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_SCORE), 1);
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 2);
    ASSERT_TRUE(LogicMgrStaging::ScoreZid(l));
    EXPECT_EQ(LogicMgrStaging::ScoreZid(l)->mZidInfo->mZidType, ZIDTYPE_SCORE);
    // Every zid starts the play whole, unhit and in play; and no flash at
    // level set-up.
    for (Ball* peg : pegs) {
        EXPECT_FALSE(peg->mZidInfo->mHit);
        EXPECT_EQ(peg->mZidInfo->mCrumbleStage, 0);
        EXPECT_TRUE(peg->mCollidable);
        EXPECT_EQ(peg->mZidInfo->mFlashCounter, 0);
    }
    // Both sets walk in sort id order.
    int last = -1;
    for (const SmartPtr<PhysObj>& peg : l.LeftGoalPegs()) {
        // The strict comparison also rules out a peg listed twice, and starting from -1 lets an id
        // of 0 pass.
        EXPECT_GT(peg->mSortId, last);
        last = peg->mSortId;
    }
}

// One row: the count asked for, the pegs supplied, and the goals that must result.
struct GoalCountCase {
    int goalZidCount;
    int fixedGoals;
    int variablePegs;
    size_t expectedGoals;
};

// Fixed goals are taken off the target and the rest is drawn from the variable pegs. A target of
// 10 with 3 fixed draws 7, and 25 with 5 fixed draws 20. With 2 fixed and 12 variable pegs the
// draw runs dry at 14.
TEST(LogicMgrZids, GoalCountCountsTheFixedGoalPegs)
{
    const GoalCountCase cases[] = {
        {0, 0, 40, 25},  // 0 means 25
        {0, 5, 40, 25},  // fixed goal pegs count towards it
        {10, 3, 40, 10}, // a challenge's own count
        {0, 30, 10, 30}, // fixed goal pegs alone pass it: none is drawn
        {0, 2, 12, 14},  // too few variable pegs: all become goal pegs
    };
    for (const GoalCountCase& c : cases) {
        RulesAppBoard rb;
        for (int i = 0; i < c.fixedGoals; ++i)
            rb.AddPeg(40.0f + 10.0f * i, 500.0f, ZIDTYPE_GOAL);
        std::vector<Ball*> variable;
        for (int i = 0; i < c.variablePegs; ++i)
            variable.push_back(AddVariablePeg(rb, 40.0f + 12.0f * i, 100.0f + (i % 2) * 200.0f));
        // The count must be in place before StartLevel, because the goals are drawn there.
        rb.mLogic->SetGoalZidCount(c.goalZidCount);
        rb.StartLevel();
        EXPECT_EQ(rb.mLogic->LeftGoalPegs().size(), c.expectedGoals) << c.goalZidCount << " " << c.fixedGoals;
        // Only the row with 30 fixed goals gets here. The total alone would not show whether a
        // variable peg had been turned as well.
        if (c.fixedGoals >= 25) {
            EXPECT_EQ(CountKind(variable, ZIDTYPE_GOAL), 0);
        }
    }
}

// Two rows give 20 pegs, fewer than the 25 goals wanted. The goals take them all, and no normal
// peg is left to become a score or power zid.
TEST(LogicMgrZids, TooFewPegsLeaveNoScoreOrPowerZid)
{
    RulesAppBoard rb;
    std::vector<Ball*> pegs = AddGrid(rb, 2);
    rb.StartLevel();
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_GOAL), 20);
    EXPECT_FALSE(LogicMgrStaging::ScoreZid(*rb.mLogic));
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 0);
}

// The level's own two zids are kept out of the grid list, so the counts on the list show only what
// was drawn. On the furthest level one power zid is drawn beside the level's own. On the earlier
// level both own zids turn normal, and the grid supplies two.
TEST(LogicMgrZids, ALevelsOwnScoreZidShowsOnlyOnTheFurthestLevel)
{
    for (bool furthest : {true, false}) {
        RulesAppBoard rb(9);
        // The profile's furthest level is stage 3, level 2.
        rb.mApp->SetCurStage(3);
        rb.mApp->SetCurLevel(furthest ? 2 : 1);
        Ball* own = rb.AddPeg(300.0f, 500.0f, ZIDTYPE_SCORE);
        Ball* power = rb.AddPeg(340.0f, 500.0f, ZIDTYPE_POWERUP);
        std::vector<Ball*> pegs = AddGrid(rb, 4);
        rb.StartLevel();
        LogicMgr& l = *rb.mLogic;
        if (furthest) {
            EXPECT_EQ(LogicMgrStaging::ScoreZid(l).get(), own);
            EXPECT_EQ(own->mZidInfo->mZidType, ZIDTYPE_SCORE);
            // The level's own power zid counts: one more is made.
            EXPECT_EQ(power->mZidInfo->mZidType, ZIDTYPE_POWERUP);
            EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 1);
            EXPECT_EQ(CountKind(pegs, ZIDTYPE_SCORE), 0);
        } else {
            EXPECT_EQ(own->mZidInfo->mZidType, ZIDTYPE_NORMAL);
            EXPECT_EQ(power->mZidInfo->mZidType, ZIDTYPE_NORMAL);
            ASSERT_TRUE(LogicMgrStaging::ScoreZid(l));
            EXPECT_EQ(LogicMgrStaging::ScoreZid(l)->mZidInfo->mZidType, ZIDTYPE_SCORE);
            EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 2);
        }
    }
}

// The hit count decides: with 0 the score zid stays, and with 3 it moves. BeginTurn then clears
// the count, so one shot's hits cannot move the zid again on a later turn.
TEST(LogicMgrZids, ScoreZidMovesOnlyAfterAShotThatHitAZid)
{
    RulesAppBoard rb;
    AddGrid(rb, 6);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }, 200));
    // Kept only to tell the old zid from the new one.
    PhysObj* first = LogicMgrStaging::ScoreZid(l).get();
    LogicMgrStaging::PegsHitCount(l) = 0;
    l.BeginTurn(false);
    EXPECT_EQ(LogicMgrStaging::ScoreZid(l).get(), first);

    LogicMgrStaging::PegsHitCount(l) = 3;
    l.BeginTurn(false);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(l), 0);
    ASSERT_TRUE(LogicMgrStaging::ScoreZid(l));
    EXPECT_NE(LogicMgrStaging::ScoreZid(l).get(), first);
    // The old zid has to give up its kind, or the board would show two score zids.
    EXPECT_EQ(first->mZidInfo->mZidType, ZIDTYPE_NORMAL);
    // At a turn start the new one flashes.
    EXPECT_EQ(LogicMgrStaging::ScoreZid(l)->mZidInfo->mFlashKind, 2);
    EXPECT_EQ(LogicMgrStaging::ScoreZid(l)->mZidInfo->mFlashCounter, 1);
}

// This is the exception to the move above: an unhit zid goes back to normal, but one already hit
// stays a score zid while a new one is chosen.
TEST(LogicMgrZids, AHitOldScoreZidKeepsItsKind)
{
    RulesAppBoard rb;
    AddGrid(rb, 6);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    SmartPtr<PhysObj> old = LogicMgrStaging::ScoreZid(l);
    old->mZidInfo->mHit = true;
    l.MakeScoreZid();
    EXPECT_NE(LogicMgrStaging::ScoreZid(l).get(), old.get());
    EXPECT_EQ(old->mZidInfo->mZidType, ZIDTYPE_SCORE);
}

// With 30 pegs and 25 goals at most five are left over, and the loop turns the normal ones among
// them into power zids. MakeScoreZid then has nothing to pick from and must leave the old zid
// whole, not strip it first.
TEST(LogicMgrZids, WithNoNormalZidLeftTheScoreZidStays)
{
    RulesAppBoard rb;
    std::vector<Ball*> pegs = AddGrid(rb, 3);
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    PhysObj* score = LogicMgrStaging::ScoreZid(l).get();
    // If there were no score zid at all, the later comparison of two null pointers would pass and
    // prove nothing.
    ASSERT_NE(score, nullptr);
    for (Ball* peg : pegs) {
        if (peg->mZidInfo->mZidType == ZIDTYPE_NORMAL)
            peg->SetZidType(ZIDTYPE_POWERUP);
    }
    l.MakeScoreZid();
    EXPECT_EQ(LogicMgrStaging::ScoreZid(l).get(), score);
    EXPECT_EQ(score->mZidInfo->mZidType, ZIDTYPE_SCORE);
}

// The grid reaches y 380, so its last row lies under the 350 limit and must be avoided. The
// distance is compared squared: 22500 is 150 * 150. Three columns apart just passes, while two
// columns and two rows give 10000 + 6400 = 16400 and fail. Several seeds are tried because the
// choice is random.
TEST(LogicMgrZids, PowerPegsGoHighAndApartWhenTheyCan)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        RulesAppBoard rb(seed);
        rb.mLogic->SetGoalZidCount(1);
        // A fixed goal zid takes the goal count; the rest stay normal.
        rb.AddPeg(600.0f, 550.0f, ZIDTYPE_GOAL);
        std::vector<Ball*> pegs = AddGrid(rb, 8);
        rb.StartLevel();
        std::vector<Ball*> power;
        for (Ball* peg : pegs) {
            if (peg->mZidInfo->mZidType == ZIDTYPE_POWERUP)
                power.push_back(peg);
        }
        ASSERT_EQ(power.size(), 2u) << seed;
        for (Ball* peg : power)
            EXPECT_LT(peg->mY, 350.0f);
        EXPECT_GE(distsqr(power[0]->mX, power[0]->mY, power[1]->mX, power[1]->mY), 22500.0f) << seed;
    }
}

// The three high pegs span only 60, or 3600 squared, so no pair can meet the distance of the test
// above. Two power zids must be made all the same: height is kept and distance gives way.
TEST(LogicMgrZids, CloseHighPegsStillTakeTheSecondPowerZid)
{
    RulesAppBoard rb;
    rb.mLogic->SetGoalZidCount(1);
    rb.AddPeg(600.0f, 550.0f, ZIDTYPE_GOAL);
    Ball* a = AddVariablePeg(rb, 100.0f, 100.0f);
    Ball* b = AddVariablePeg(rb, 130.0f, 100.0f);
    Ball* c = AddVariablePeg(rb, 160.0f, 100.0f);
    // Below the upper region: never a power zid while the upper has pegs.
    Ball* low = AddVariablePeg(rb, 400.0f, 500.0f);
    rb.mApp->SetCurStage(3);
    rb.mApp->SetCurLevel(2);
    ASSERT_TRUE(rb.mApp->OnMaxLevel());
    rb.StartLevel();
    const std::vector<Ball*> high = {a, b, c};
    EXPECT_EQ(CountKind(high, ZIDTYPE_POWERUP), 2);
    EXPECT_NE(low->mZidInfo->mZidType, ZIDTYPE_POWERUP);
}

// Every peg here lies below the upper region, so the draw falls back on low ones. It still takes
// only variable pegs, and fixedLow stays out although it is normal and just as low.
TEST(LogicMgrZids, WithoutHighPegsVariableLowPegsTakeThePower)
{
    RulesAppBoard rb;
    rb.mLogic->SetGoalZidCount(1);
    rb.AddPeg(600.0f, 550.0f, ZIDTYPE_GOAL);
    Ball* fixedLow = rb.AddPeg(100.0f, 450.0f, ZIDTYPE_NORMAL);
    Ball* low1 = AddVariablePeg(rb, 200.0f, 450.0f);
    Ball* low2 = AddVariablePeg(rb, 300.0f, 450.0f);
    Ball* low3 = AddVariablePeg(rb, 400.0f, 450.0f);
    rb.StartLevel();
    EXPECT_NE(fixedLow->mZidInfo->mZidType, ZIDTYPE_POWERUP);
    EXPECT_EQ(CountKind({low1, low2, low3}, ZIDTYPE_POWERUP), 2);
}

// A duel starts with one power zid, and one more is held in reserve. The first hit uses up the
// reserve, so the second hit brings no new zid.
TEST(LogicMgrZids, DuelReplacesItsPowerZidOnce)
{
    RulesAppBoard rb;
    std::vector<Ball*> pegs = AddGrid(rb, 6);
    rb.StartLevel(true);
    LogicMgr& l = *rb.mLogic;
    ASSERT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 1);
    // Stands in for a shot that hit the power zid. The peg loses its kind first, so the count
    // drops to 0 and any power zid seen afterwards was made by BeginTurn. The flag must be raised
    // before that call, which acts on it.
    auto hitThePowerZid = [&] {
        for (Ball* peg : pegs) {
            if (peg->mZidInfo->mZidType == ZIDTYPE_POWERUP) {
                peg->SetZidType(ZIDTYPE_NORMAL);
                peg->mZidInfo->mHit = true;
                LogicMgrStaging::RemoveLeftPeg(l, SmartPtr<PhysObj>(peg));
            }
        }
        LogicMgrStaging::PowerupZidHit(l) = true;
        l.BeginTurn(true);
    };
    hitThePowerZid();
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 1);
    EXPECT_EQ(LogicMgrStaging::ExtraPowerupPegs(l), 0);
    hitThePowerZid();
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 0);
}

// The furthest level a profile has reached in a pack, and which of the two special zids a play
// should then have.
struct GateCase {
    int pack;
    int maxStage;
    int maxLevel;
    bool scoreZid;
    bool powerZid;
};

// In pack 0 the power zid appears from level 2 of the first stage and the score zid from level 3.
// In pack 1, whose first stage is 11, each comes one level sooner. Reaching the next stage brings
// both, even at level 0.
TEST(LogicMgrZids, ANewProfilesFirstLevelsHaveNoScoreOrPowerZid)
{
    const GateCase cases[] = {
        {0, 0, 0, false, false}, {0, 0, 1, false, false}, {0, 0, 2, false, true},
        {0, 0, 3, true, true},   {0, 1, 0, true, true},   {1, 11, 0, false, false},
        {1, 11, 1, false, true}, {1, 11, 2, true, true},  {1, 12, 0, true, true},
    };
    for (const GateCase& c : cases) {
        RulesAppBoard rb;
        rb.mApp->SetLevelPack(c.pack);
        // The first stage must match the pack, since the early levels are counted from it: stage
        // 11 is the start of pack 1.
        rb.mProfile.mFirstStage = c.pack == 1 ? 11 : 0;
        rb.mProfile.mLastStage = c.pack == 1 ? 22 : 10;
        rb.mProfile.SetmMaxStage(c.maxStage);
        rb.mProfile.SetmMaxLevel(c.maxLevel);
        std::vector<Ball*> pegs = AddGrid(rb, 6);
        rb.StartLevel();
        const std::string where =
            std::to_string(c.pack) + "/" + std::to_string(c.maxStage) + "/" + std::to_string(c.maxLevel);
        EXPECT_EQ(static_cast<bool>(LogicMgrStaging::ScoreZid(*rb.mLogic)), c.scoreZid) << where;
        // Only the presence of a power zid is tested here; how many there are is left to other
        // tests.
        EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP) > 0, c.powerZid) << where;
    }
}

// The result is that of the 0/0/0 row above: the goals are still drawn in full, but neither
// special zid appears.
TEST(LogicMgrZids, WithoutAProfileThePlayerCountsAsNew)
{
    RulesAppBoard rb;
    rb.mApp->SetCurProfile(nullptr);
    std::vector<Ball*> pegs = AddGrid(rb, 6);
    rb.StartLevel();
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_GOAL), 25);
    EXPECT_FALSE(LogicMgrStaging::ScoreZid(*rb.mLogic));
    EXPECT_EQ(CountKind(pegs, ZIDTYPE_POWERUP), 0);
}

// The numbers used are counted indirectly. After a shuffle the next value is noted, the same seed
// is set again, and the value at the expected place must match. A change in the number of draws
// would shift every later random choice of a seeded play.
TEST(LogicMgrZids, ShuffleDrawsTwoThousandNumbersOrNone)
{
    std::vector<PhysObj*> none;
    Ball one(true);
    std::vector<PhysObj*> single = {&one};
    // Lists of none and one have nothing to reorder and must leave the generator untouched, so the
    // next value is the first one of the seed.
    GetGameServices().Random().SRand(5);
    ShufflePegs(none);
    ShufflePegs(single);
    const int next = Rand();
    GetGameServices().Random().SRand(5);
    EXPECT_EQ(Rand(), next);

    Ball b(true), c(true), d(true);
    std::vector<PhysObj*> four = {&one, &b, &c, &d};
    GetGameServices().Random().SRand(5);
    ShufflePegs(four);
    const int after = Rand();
    GetGameServices().Random().SRand(5);
    // Two thousand values are thrown away, so the one compared next is number 2001.
    for (int i = 0; i < 2000; ++i)
        Rand();
    EXPECT_EQ(Rand(), after);
    // Still the same four pegs.
    std::set<PhysObj*> members(four.begin(), four.end());
    // A set drops repeats, so a swap that wrote one peg over another would leave three.
    EXPECT_EQ(members.size(), 4u);
}

} // namespace
