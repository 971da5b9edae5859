// The spooky ball: the wrap from the bottom of the board to the top, its
// count, sounds and speed cap, and the probe search for the re-entry speed.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/BoardPowersFixture.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

// The bottom of the fixture's play rectangle.
const float BOTTOM = 560.0f;

// A shot whose ball is marked to wrap, with wraps left.
class Spooky : public PowerShot {
public:
    explicit Spooky(int wraps = 1, uint32_t seed = 4357)
        : PowerShot(seed),
          mWraps(wraps)
    {
    }

    void Begin(float x, float y, float vx, float vy)
    {
        Start(x, y);
        ball->SetVelocity(vx, vy);
        ball->mWrapPending = true;
        LogicMgrStaging::PowerTurns(l)[POWERUP_SPOOKYBALL][0] = mWraps;
    }

    int Wraps() const { return l.PowerTurns(POWERUP_SPOOKYBALL, 0); }

    int mWraps;
};

TEST(LogicMgrSpooky, BallWrapsOnceItsTopIsBelowTheBoard)
{
    struct Row {
        float y;
        bool marked;
        bool wraps;
    };
    const Row rows[] = {{BOTTOM + 6.0f, true, false}, {BOTTOM + 6.5f, true, true}, {BOTTOM + 8.0f, false, false}};
    for (const Row& r : rows) {
        Spooky s;
        s.Begin(123.0f, r.y, 0.0f, 2.0f);
        s.ball->mWrapPending = r.marked;
        s.ball->mFreeBallTouchTick = 7;
        s.ball->mFreeBallTouches = 2;
        PlayFieldStaging::SetZoomAmount(*s.rb.mBoard, 0.5f);
        s.l.UpdateWrapAroundBall();
        EXPECT_EQ(s.ball->mHasWrapped, r.wraps) << r.y;
        if (!r.wraps)
            continue;
        // Same column, at the top, the bucket touches forgotten.
        EXPECT_EQ(s.ball->mX, 123.0f);
        EXPECT_EQ(s.ball->mY, 10.0f);
        EXPECT_EQ(s.ball->mFreeBallTouchTick, 0);
        EXPECT_EQ(s.ball->mFreeBallTouches, 0);
        EXPECT_EQ(s.rb.mBoard->ZoomAmount(), 0.0f);
        std::vector<Effect*> ghosts;
        s.rb.mBoard->GetEffectMgr()->GetEffectsByType(ghosts, SpookyGhost);
        ASSERT_EQ(ghosts.size(), 1u);
        EXPECT_EQ(ghosts[0]->mX, 123.0f);
        EXPECT_EQ(ghosts[0]->mY, 10.0f);
    }
}

TEST(LogicMgrSpooky, EachWrapUsesOneCountAndTheLastClearsTheMark)
{
    struct Row {
        int wraps;
        std::vector<int> sounds;
    };
    const std::vector<Row> rows = {{1, {0}}, {2, {1, 2}}, {3, {0, 2, 2}}};
    for (const Row& r : rows) {
        Spooky s(r.wraps);
        s.Begin(300.0f, BOTTOM + 7.0f, 0.0f, 2.0f);
        std::vector<int> heard;
        int n = 0;
        while (s.ball->mWrapPending && n < 10) {
            s.ball->SetPos(300.0f, BOTTOM + 7.0f);
            s.rb.mBoard->GetSoundMgr()->Update(); // clear of the repeat gap
            s.l.DoWrapAround(s.ball);
            const int id = s.rb.mBoard->GetSoundMgr()->GetPlayed().back().mId;
            heard.push_back(id == Res().SOUND_SPOOKYBALL2 ? 0 : id == Res().SOUND_SPOOKYBALL3 ? 1 : 2);
            ++n;
        }
        EXPECT_EQ(n, r.wraps);
        EXPECT_EQ(heard, r.sounds) << r.wraps << " wraps";
        EXPECT_EQ(s.Wraps(), 0);
        EXPECT_TRUE(s.ball->mHasWrapped);
    }
}

TEST(LogicMgrSpooky, ReentrySpeedIsCappedAtThree)
{
    struct Row {
        float vx, vy;
        float outVx, outVy;
    };
    const Row rows[] = {{0.0f, 12.0f, 0.0f, 3.0f}, {6.0f, 8.0f, 1.8f, 2.4f}, {0.5f, 2.0f, 0.5f, 2.0f}};
    for (const Row& r : rows) {
        Spooky s;
        s.Begin(300.0f, BOTTOM + 7.0f, r.vx, r.vy);
        s.l.DoWrapAround(s.ball);
        // No pegs: no probe does better than the ball's own speed.
        EXPECT_NEAR(s.ball->mVelX, r.outVx, 1e-6f) << r.vx << "," << r.vy;
        EXPECT_NEAR(s.ball->mVelY, r.outVy, 1e-6f) << r.vx << "," << r.vy;
    }
}

TEST(LogicMgrSpooky, ProbeSearchTurnsTheBallTowardUnhitPegs)
{
    // A row of pegs to the right of the ball's column: the ball's own
    // straight fall misses them all.
    Spooky s;
    for (int i = 0; i < 6; ++i)
        s.Peg(320.0f + 12.0f * static_cast<float>(i), 300.0f);
    s.Begin(300.0f, BOTTOM + 7.0f, 0.0f, 3.0f);
    s.l.DoWrapAround(s.ball);
    EXPECT_GT(s.ball->mVelX, 0.2f);
    EXPECT_EQ(s.ball->mVelY, 3.0f);
    // The probes left the pegs as they were.
    for (Ball* peg : s.pegs)
        EXPECT_FALSE(peg->mZidInfo->mHit);
}

TEST(LogicMgrSpooky, OwnSpeedStandsWhenNoProbeDoesBetter)
{
    // A peg straight below: the first probe (the ball's own speed) reaches it
    // and later ties do not replace it. Hit pegs and a fireball's probes
    // count nothing, so the ball keeps its speed there too.
    struct Row {
        const char* name;
        bool hit;
        bool fireball;
    };
    const Row rows[] = {{"peg below", false, false}, {"hit pegs", true, false}, {"fireball", false, true}};
    for (const Row& r : rows) {
        Spooky s;
        s.Peg(300.0f, 200.0f);
        if (r.hit) {
            for (int i = 0; i < 6; ++i)
                s.Peg(320.0f + 12.0f * static_cast<float>(i), 300.0f);
        }
        s.Begin(300.0f, BOTTOM + 7.0f, 0.0f, 3.0f);
        if (r.hit) {
            for (Ball* peg : s.pegs)
                peg->mZidInfo->mHit = true;
        }
        s.ball->mFireball = r.fireball;
        s.l.DoWrapAround(s.ball);
        EXPECT_EQ(s.ball->mVelX, 0.0f) << r.name;
        EXPECT_EQ(s.ball->mVelY, 3.0f) << r.name;
    }
}

TEST(LogicMgrSpooky, SearchDrawsEightNumbersFromTheSharedGenerator)
{
    Spooky s(1, 99);
    s.Begin(300.0f, BOTTOM + 7.0f, 0.0f, 3.0f);
    GetGameServices().Random().SRand(777);
    s.l.DoWrapAround(s.ball);
    const int next = Rand();
    GetGameServices().Random().SRand(777);
    for (int i = 0; i < 8; ++i)
        Rand();
    EXPECT_EQ(Rand(), next);
}

TEST(LogicMgrSpooky, FastBallMarkedToWrapComesBackInsteadOfLeaving)
{
    Spooky s;
    s.Begin(300.0f, BOTTOM - 2.0f, 0.0f, 14.0f);
    s.rb.Step(); // falls to more than 10 below the board in one move
    ASSERT_EQ(s.rb.mBoard->Balls().size(), 1u);
    EXPECT_FALSE(s.ball->mHasWrapped);
    s.rb.Step();
    ASSERT_EQ(s.rb.mBoard->Balls().size(), 1u);
    EXPECT_TRUE(s.ball->mHasWrapped);
    EXPECT_LT(s.ball->mY, 20.0f);
    // Unmarked now: its next fall ends it, once the whole ball is more than
    // 10 below the board.
    s.ball->SetPos(300.0f, BOTTOM - 2.0f);
    s.ball->SetVelocity(0.0f, 14.0f);
    s.rb.Step();
    ASSERT_EQ(s.rb.mBoard->Balls().size(), 1u);
    EXPECT_LT(s.ball->mY - s.ball->mRadius, BOTTOM + 10.0f);
    s.rb.Step();
    EXPECT_TRUE(s.rb.mBoard->Balls().empty());
}

} // namespace
