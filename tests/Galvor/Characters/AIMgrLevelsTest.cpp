// The shot search on every level of the generated bundle, as the computer
// runs it: balls that fall below everything the search holds are retired
// early, yet every shot scores and times exactly as when each ball flies the
// whole budget, and no object of the search ever reaches below that line.

#include "Galvor/Characters/AIMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/AIMgrStaging.h"
#include "support/BundleLevelFixture.h"
#include "support/BundleLevels.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// What the choice reads of one simulated ball.
struct LevelsShot {
    // The angle is kept as raw bits, so a difference in the last place of the float counts as a
    // different shot.
    uint32_t angleBits = 0;
    // Filled in one fixed order by LevelsRunSearch. The array is plain ints with no padding
    // between them, so memcmp compares exactly the stored values.
    int values[16] = {};

    bool operator==(const LevelsShot& other) const
    {
        return angleBits == other.angleBits && std::memcmp(values, other.values, sizeof values) == 0;
    }
};

struct LevelsRun {
    // Stays false when the level fails to load or does not reach the aiming state within 2000
    // steps. The other fields then mean nothing.
    bool loaded = false;
    std::vector<LevelsShot> shots;
    uint32_t chosenBits = 0;
    int retired = 0;
    // Starts true and is cleared for good by the first object other than a ball whose bottom
    // passes the retire line.
    bool bounded = true;
};

uint32_t LevelsFloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Builds a fresh board and runs one whole search on it. Two calls for the same level use the same
// seeds and settings, so the retire flag is the one thing that can make their results differ.
LevelsRun LevelsRunSearch(const std::string& level, bool retire)
{
    LevelsRun run;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    if (!TandoTest::LoadBundleLevel(b, level))
        return run;
    LogicMgr& l = *rb.mLogic;
    for (int i = 0; i < 2000 && l.State() != LOGICSTATE_PRESHOT; ++i)
        rb.Step();
    if (l.State() != LOGICSTATE_PRESHOT)
        return run;
    run.loaded = true;
    // The computer's own settings; the search is started here, not by the
    // rules.
    l.SetComputer(0, false);
    AIMgr& ai = *b.GetAIMgr();
    // Seeded after the level has started, so the search draws the same random numbers however many
    // the steps before it used.
    GetGameServices().Random().SRand(99);
    ai.SetSkillLevel(10);
    ai.SetAimDelay(100);
    ai.SetStepsPerFrame(1);
    ai.BeginThinking(false, 0.0f, 0, -1);
    // This has to follow BeginThinking, which works out a line of its own. No ball can lie below
    // infinity, so every ball then flies the whole budget.
    if (!retire)
        AIMgrStaging::SetRetireLine(ai, std::numeric_limits<float>::infinity());
    // The loop ends when the budget is reached. The aim delay of 100 keeps the hand-over from
    // coming before the results are read.
    while (ai.IsThinking() && AIMgrStaging::Frame(ai) < AIMgrStaging::ThinkBudget(ai)) {
        ai.Update();
        for (const SmartPtr<PhysObj>& obj : AIMgrStaging::SimObjects(ai)) {
            // Y grows downwards, so a bottom edge greater than the line means the object reaches
            // below it.
            if (obj->mType != PHYSOBJ_TYPE_BALL && obj->mBottom > AIMgrStaging::RetireY(ai))
                run.bounded = false;
        }
    }
    for (const SmartPtr<Ball>& b2 : ai.Balls()) {
        const AIBall& ball = *static_cast<const AIBall*>(b2.get());
        LevelsShot shot;
        shot.angleBits = LevelsFloatBits(ball.mAngle);
        const int values[16] = {ball.mScore,
                                ball.mZidSum,
                                ball.mGoalHits,
                                ball.mGoalPegsLeft,
                                static_cast<int>(ball.mHitPegs.size()),
                                ball.mContactFrames[0],
                                ball.mContactFrames[1],
                                ball.mZidHitFrames[0],
                                ball.mZidHitFrames[1],
                                ball.mZidHitFrames[2],
                                ball.mGoalHitFrames[0],
                                ball.mGoalHitFrames[1],
                                ball.mPowerZidFrame,
                                ball.mHoleFrame,
                                ball.mBombScore,
                                ball.mNumContacts};
        std::memcpy(shot.values, values, sizeof values);
        run.shots.push_back(shot);
        // A finish of 2 is not enough, as a ball can also end above the line. Its top edge must
        // lie below the line too, which cannot happen when the line is infinite.
        if (ball.mFinish == 2 && ball.mY - ball.mRadius > AIMgrStaging::RetireY(ai))
            ++run.retired;
    }
    run.chosenBits = LevelsFloatBits(AIMgrStaging::ChosenAngle(ai));
    return run;
}

// The base is given the bundle's first level, but the test below does not search on it: each
// search builds its own RulesBoard.
class AIMgrLevelsTest : public TandoTest::BundleLevelFixture {
protected:
    AIMgrLevelsTest()
        : BundleLevelFixture(TandoTest::FirstBundleLevel())
    {
    }
};

TEST_F(AIMgrLevelsTest, RetiringFallenBallsLeavesEveryShotAsItWas)
{
    int levels = 0;
    int retired = 0;
    for (const std::string& level : TandoTest::BundleLevelNames()) {
        const LevelsRun fast = LevelsRunSearch(level, true);
        if (!fast.loaded)
            continue;
        // The level has just loaded with the same seed, so a failure here is an error and not a
        // reason to skip.
        const LevelsRun full = LevelsRunSearch(level, false);
        ASSERT_TRUE(full.loaded) << level;
        ++levels;
        retired += fast.retired;
        EXPECT_TRUE(fast.bounded) << level;
        EXPECT_EQ(full.retired, 0) << level;
        // The sizes must agree before the loop, because it indexes both lists by the same i.
        ASSERT_EQ(fast.shots.size(), full.shots.size()) << level;
        for (size_t i = 0; i < fast.shots.size(); ++i)
            EXPECT_TRUE(fast.shots[i] == full.shots[i]) << level << " ball " << i;
        EXPECT_EQ(fast.chosenBits, full.chosenBits) << level;
    }
    // Without this, a bundle from which no level loads would pass with nothing compared.
    EXPECT_GT(levels, 0);
    // The bundle's levels let many balls fall out early.
    EXPECT_GT(retired, levels);
}

} // namespace
