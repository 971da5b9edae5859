// The playability check on small hand-made levels: what it accepts, each
// placement rule it enforces, and a peg no shot can reach.

#include "tools/bundle/LevelCheck.h"

#include "tools/bundle/LevelDesigns.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZindleBundle;
using Tando::TandoVector2;

namespace {

// How many shots CheckLevel fires at a level in most tests here. The edge test passes 720, because
// pegs at the far sides need a finer fan: over the 189 degrees it spans, 120 shots average about
// 1.6 degrees apart and 720 about 0.26.
const int SHOTS = 120;

// Puts each problem on its own line, giving an empty string for an empty list. The result is used
// both as a failure message and as text to search, so an expected phrase is found whichever
// problem holds it.
std::string Joined(const std::vector<std::string>& problems)
{
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    return all;
}

class LevelCheckTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture. The base objects are handed to the checks as a
    // second list, apart from the level under test.
    void SetUp() override { BuildBaseLevel(&mBase); }
    LevelKit mBase;
};

TEST_F(LevelCheckTest, OpenRowOfPegsPassesAndCountsTouches)
{
    LevelKit level;
    // Eight pegs in a row, from x = 100 to x = 548.
    for (int i = 0; i < 8; ++i)
        level.Peg(100.0f + 64.0f * i, 300.0f);
    LevelCheckResult result = CheckLevel("row", level.Objects(), mBase.Objects(), SHOTS);
    EXPECT_TRUE(result.Passed()) << Joined(result.mProblems);
    EXPECT_EQ(result.mZids, 8);
    EXPECT_EQ(result.mUntouched, 0);
    EXPECT_GT(result.mLeastTouches, 0);
    EXPECT_GE(result.mMeanTouches, result.mLeastTouches);
}

TEST_F(LevelCheckTest, PegSealedInABoxIsReported)
{
    LevelKit level;
    level.Peg(200.0f, 300.0f);
    // This peg stands 50 units from each side of the box, so it is sealed in without touching the
    // walls.
    level.Peg(450.0f, 420.0f);
    // A closed box round the second peg: no shot can get in.
    level.Polygon({{400, 370}, {500, 370}, {500, 470}, {400, 470}});
    LevelCheckResult result = CheckLevel("sealed", level.Objects(), mBase.Objects(), SHOTS);
    EXPECT_FALSE(result.Passed());
    // The peg at (200, 300) stays in the open, so exactly one peg goes untouched.
    EXPECT_EQ(result.mUntouched, 1);
    EXPECT_EQ(result.mLeastTouches, 0);
    // The least-touched peg is reported with its position, here the sealed one.
    EXPECT_FLOAT_EQ(result.mLeastX, 450.0f);
    EXPECT_NE(Joined(result.mProblems).find("peg at (450, 420) is touched by no shot"), std::string::npos)
        << Joined(result.mProblems);
}

TEST_F(LevelCheckTest, PlacementRules)
{
    struct Case {
        const char* mName;
        std::function<void(LevelKit*)> mBuild;
        const char* mProblem; // null: no problem
    };
    const Case cases[] = {
        {"apart",
         [](LevelKit* k) {
             k->Peg(200, 300);
             // Centres 22 apart are accepted and the 15 of the next case are not, so the smallest
             // allowed gap lies between them.
             k->Peg(222, 300);
         },
         nullptr},
        {"overlap",
         [](LevelKit* k) {
             k->Peg(200, 300);
             k->Peg(215, 300);
         },
         "overlaps peg at (200, 300)"},
        {"peg in brick",
         [](LevelKit* k) {
             k->BlockBrick(300, 300, 80, 0);
             k->Peg(300, 305);
         },
         "overlaps shape"},
        {"bricks crossing",
         [](LevelKit* k) {
             k->BlockBrick(300, 300, 80, 0);
             k->BlockBrick(300, 300, 80, 90);
         },
         "overlaps shape"},
        {"on the left wall", [](LevelKit* k) { k->Peg(5, 300); }, "outside the play area"},
        {"past the right wall", [](LevelKit* k) { k->Peg(660, 300); }, "outside the play area"},
        {"in the bucket's lane", [](LevelKit* k) { k->Peg(300, 530); }, "outside the play area"},
        {"at the launcher", [](LevelKit* k) { k->Peg(325, 110); }, "blocks the launcher's start area"},
        {"stone by the launcher",
         [](LevelKit* k) {
             k->Polygon({{300, 90}, {350, 90}, {325, 120}});
         },
         "blocks the launcher's start area"},
        {"wall through a peg",
         [](LevelKit* k) {
             k->Peg(200, 300);
             // The wall runs level through the peg's centre.
             k->Wall(150, 300, 250, 300);
         },
         "overlaps"},
    };
    for (const Case& c : cases) {
        // A new kit for each case keeps one case's objects from overlapping the next one's.
        LevelKit level;
        c.mBuild(&level);
        std::vector<std::string> problems = CheckPlacement(level.Objects(), mBase.Objects());
        if (!c.mProblem) {
            EXPECT_TRUE(problems.empty()) << c.mName << ": " << Joined(problems);
        } else {
            // Only the expected phrase has to appear; further problems in the same case do not
            // fail it.
            EXPECT_NE(Joined(problems).find(c.mProblem), std::string::npos) << c.mName << ": " << Joined(problems);
        }
    }
}

TEST_F(LevelCheckTest, FanCoversTheLaunchersWholeRange)
{
    // 9 degrees either side of straight up are out of reach; everything
    // else is fired at, straight down in the middle of the fan.
    const float pi = 3.14159265f;
    // Angles are in radians. The fan runs from 4.5 degrees above level on one side to 4.5 above
    // level on the other, with 270 degrees, straight down, halfway.
    EXPECT_NEAR(FirstShotAngle(), pi * 175.5f / 180.0f, 1e-5);
    EXPECT_NEAR(LastShotAngle(), pi * 364.5f / 180.0f, 1e-5);
    EXPECT_NEAR((FirstShotAngle() + LastShotAngle()) / 2.0f, pi * 1.5f, 1e-5);
    // A peg high at each side is reached only by the flattest shots.
    LevelKit level;
    level.Peg(30.0f, 140.0f);
    level.Peg(620.0f, 140.0f);
    LevelCheckResult result = CheckLevel("edges", level.Objects(), mBase.Objects(), 720);
    EXPECT_TRUE(result.Passed()) << Joined(result.mProblems);
}

TEST_F(LevelCheckTest, MovingPegIsMetWhereverItGoes)
{
    LevelKit level;
    MoverPlan plan;
    plan.mType = 3;
    plan.mRadius = 80;
    plan.mTime = 300;
    // The smart pointer stays in scope until the check is done, so the raw pointer given to
    // MovingPeg remains valid.
    Tando::SmartPtr<Tando::Mover> mover = level.MakeMover(plan, 325, 320);
    level.MovingPeg(mover.get());
    LevelCheckResult result = CheckLevel("moving", level.Objects(), mBase.Objects(), SHOTS);
    EXPECT_TRUE(result.Passed()) << Joined(result.mProblems);
}

} // namespace
