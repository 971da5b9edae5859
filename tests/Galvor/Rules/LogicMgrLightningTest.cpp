// Chain lightning: which pegs the bolt from a struck zid to the rod hits, in
// what order and with what delays, and the aiming hint of the same band.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Effects/LightningOrb.h"
#include "support/BoardPowersFixture.h"
#include "support/LogicMgrStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

// A shot whose electrified ball is about to strike `struck`, with the rod
// at (ox, oy) over a bucket there (or no bucket).
class Bolt : public PowerShot {
public:
    Bolt(float ox, float oy, bool bucket = true)
    {
        if (bucket)
            rb.mBucket = rb.AddBucket(ox, oy + 5.0f);
        orbX = ox;
        orbY = oy;
    }

    void Begin()
    {
        Start();
        l.Lightning()->mX = static_cast<int>(orbX);
        l.Lightning()->mY = orbY;
    }

    // The electrified ball's hit on the zid, as the ball makes it.
    void Strike(PhysObj* zid)
    {
        ball->mElectrified = true;
        l.ZidHit(ball, zid, false);
    }

    std::vector<Effect*> Bolts()
    {
        std::vector<Effect*> bolts;
        rb.mBoard->GetEffectMgr()->GetEffectsByType(bolts, LightningBolt);
        return bolts;
    }

    float orbX;
    float orbY;
};

TEST(LogicMgrLightning, StruckZidAloneShakesAndPlaysButSendsNoBolt)
{
    Bolt b(325.0f, 540.0f);
    Ball* struck = b.Peg(325.0f, 200.0f);
    Ball* behind = b.Peg(325.0f, 150.0f); // above the struck zid, away from the rod
    b.Begin();
    b.Strike(struck);
    EXPECT_FALSE(b.ball->mElectrified);
    EXPECT_EQ(b.rb.CountSound(Res().SOUND_POWERUP_LIGHTNING_HIT), 1);
    EXPECT_EQ(b.rb.mBoard->ShakeTime(), 40);
    EXPECT_TRUE(b.Bolts().empty());
    EXPECT_FALSE(behind->mZidInfo->mHit);
    // The rod still moves over the bucket and zaps.
    EXPECT_EQ(b.l.Lightning()->mState, 4);
    EXPECT_EQ(b.l.Lightning()->mX, 325);
}

TEST(LogicMgrLightning, HitsChainByDistanceWithDelaysOverThirtyUpdates)
{
    Bolt b(325.0f, 540.0f);
    Ball* struck = b.Peg(325.0f, 200.0f);
    // Listed far first: the chain follows the distance, not the list.
    Ball* far = b.Peg(325.0f, 400.0f);
    Ball* mid = b.Peg(326.0f, 300.0f);
    Ball* nearest = b.Peg(324.0f, 250.0f);
    // A goal peg out of reach: the level is not cleared, so no fever blast
    // shakes the board.
    b.Peg(20.0f, 20.0f, ZIDTYPE_GOAL);
    b.Begin();
    b.rb.mBoard->ShakeFor(70); // a stronger shake is kept
    b.Strike(struck);

    EXPECT_TRUE(far->mZidInfo->mHit);
    EXPECT_TRUE(mid->mZidInfo->mHit);
    EXPECT_TRUE(nearest->mZidInfo->mHit);
    EXPECT_EQ(b.rb.mBoard->ShakeTime(), 70);

    const std::vector<Effect*> bolts = b.Bolts();
    ASSERT_EQ(bolts.size(), 4u);
    const PhysObj* from[] = {struck, nearest, mid, far};
    const PhysObj* to[] = {nearest, mid, far, nullptr};
    for (size_t i = 0; i < 4; ++i) {
        // Effects of one layer are kept in the order they were made.
        // The bolt joins its target (A) to its source (B, the rod when
        // empty: mode 1).
        EXPECT_EQ(bolts[i]->mObjA.get(), from[i]) << i;
        EXPECT_EQ(bolts[i]->mObjB.get(), to[i]) << i;
        EXPECT_EQ(bolts[i]->mMode, to[i] ? 0 : 1) << i;
    }

    b.FlushSounds();
    std::vector<int> sparkUpdates;
    std::vector<int> sparkPitches;
    for (const SoundMgr::Played& p : b.rb.mBoard->GetSoundMgr()->GetPlayed()) {
        if (p.mId == Res().SOUND_PEGSPARK) {
            sparkUpdates.push_back(p.mUpdate);
            sparkPitches.push_back(p.mPitch);
        }
    }
    EXPECT_EQ(sparkUpdates, (std::vector<int>{0, 10, 20}));
    // The struck zid counts as the shot's first hit.
    EXPECT_EQ(sparkPitches, (std::vector<int>{-11, -10, -9}));
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(b.l), 4);
}

TEST(LogicMgrLightning, WidensOnlyWhileTheBoltFindsFewPegs)
{
    struct Row {
        int column;   // pegs straight between the struck zid and the rod
        bool sideHit; // a peg 30 units beside the bolt
        int shock;    // ShockItToMe awarded
    };
    const Row rows[] = {{2, true, 0}, {20, false, 1}};
    for (const Row& r : rows) {
        Bolt b(325.0f, 540.0f);
        Ball* struck = b.Peg(325.0f, 200.0f);
        std::vector<Ball*> column;
        for (int i = 0; i < r.column; ++i)
            column.push_back(b.Peg(325.0f, 215.0f + 15.0f * static_cast<float>(i)));
        Ball* side = b.Peg(355.0f, 400.0f);
        b.Begin();
        b.Strike(struck);
        int hit = 0;
        for (Ball* peg : column)
            hit += peg->mZidInfo->mHit;
        // Everything on the bolt's own line is hit, even past the limits.
        EXPECT_EQ(hit, r.column) << r.column;
        EXPECT_EQ(side->mZidInfo->mHit, r.sideHit) << r.column;
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(b.l)[ShockItToMe], r.shock) << r.column;
    }
}

TEST(LogicMgrLightning, ReachOfTheWidestBandIsRadiusPlusFifty)
{
    // The rod 7 right of the struck zid makes the left edge line the
    // vertical through the zid; distances from it are plain x differences.
    struct Row {
        float x;
        bool hit;
    };
    const Row rows[] = {{140.0f, true}, {139.0f, false}};
    for (const Row& r : rows) {
        Bolt b(207.0f, 456.0f);
        Ball* struck = b.Peg(200.0f, 200.0f);
        Ball* peg = b.Peg(r.x, 300.0f);
        b.Begin();
        b.Strike(struck);
        EXPECT_EQ(peg->mZidInfo->mHit, r.hit) << r.x;
    }
}

TEST(LogicMgrLightning, ZidLevelWithTheRodStrikesAlongTheRow)
{
    Bolt b(325.0f, 540.0f);
    Ball* struck = b.Peg(200.0f, 540.0f);
    Ball* a = b.Peg(250.0f, 540.0f);
    Ball* c = b.Peg(300.0f, 540.0f);
    Ball* behind = b.Peg(150.0f, 540.0f);
    Ball* past = b.Peg(500.0f, 300.0f);
    b.Begin();
    b.Strike(struck);
    EXPECT_TRUE(a->mZidInfo->mHit);
    EXPECT_TRUE(c->mZidInfo->mHit);
    EXPECT_FALSE(behind->mZidInfo->mHit);
    EXPECT_FALSE(past->mZidInfo->mHit);
    const std::vector<Effect*> bolts = b.Bolts();
    ASSERT_EQ(bolts.size(), 3u);
    EXPECT_EQ(bolts[0]->mObjB.get(), a);
    EXPECT_EQ(bolts[1]->mObjB.get(), c);
}

TEST(LogicMgrLightning, HintStrengthFallsToZeroAtRadiusPlusFifteen)
{
    Bolt b(207.0f, 456.0f);
    Ball* aimed = b.Peg(200.0f, 200.0f);
    Ball* onLine = b.Peg(200.0f, 300.0f);
    Ball* edge = b.Peg(175.0f, 300.0f);
    Ball* outside = b.Peg(174.0f, 300.0f);
    Ball* goal = b.Peg(175.0f, 350.0f, ZIDTYPE_GOAL); // radius 12: reach 27
    Ball* hit = b.Peg(200.0f, 320.0f);
    b.Begin();
    hit->mZidInfo->mHit = true;

    std::vector<PhysObj*> pegs;
    std::vector<float> strengths;
    b.l.getLightningHintPegs(*aimed, pegs, strengths);
    ASSERT_EQ(pegs.size(), strengths.size());
    const std::vector<PhysObj*> expected = {aimed, onLine, edge, goal};
    EXPECT_EQ(pegs, expected);
    ASSERT_EQ(strengths.size(), 4u);
    EXPECT_FLOAT_EQ(strengths[0], 1.0f);
    EXPECT_FLOAT_EQ(strengths[1], 1.0f);
    EXPECT_FLOAT_EQ(strengths[2], 0.0f);
    EXPECT_FLOAT_EQ(strengths[3], 1.0f - 25.0f / 27.0f);
    EXPECT_EQ(outside->mZidInfo->mGlowTarget, 0.0f);
}

TEST(LogicMgrLightning, NoBucketMeansNoHint)
{
    Bolt b(325.0f, 540.0f, false);
    Ball* aimed = b.Peg(325.0f, 200.0f);
    b.Peg(325.0f, 300.0f);
    b.Begin();
    std::vector<PhysObj*> pegs;
    std::vector<float> strengths;
    b.l.getLightningHintPegs(*aimed, pegs, strengths);
    EXPECT_TRUE(pegs.empty());
    EXPECT_TRUE(strengths.empty());
}

TEST(LogicMgrLightning, StrikeSetsTheRodZappingOverTheBucket)
{
    Bolt b(200.0f, 540.0f);
    Ball* struck = b.Peg(200.0f, 300.0f);
    b.Peg(600.0f, 20.0f, ZIDTYPE_GOAL); // out of reach: no fever, which would fade the rod
    b.Begin();
    LightningOrb& orb = *b.l.Lightning();
    b.rb.mBucket->SetPos(300.0f, 545.0f);
    b.Strike(struck);
    EXPECT_EQ(orb.mState, LightningOrb::STATE_ZAP);
    EXPECT_EQ(orb.mX, 300);
    EXPECT_EQ(orb.mStateTicks, 0);
    // The zap lasts until its clock passes 50, then the rod waits.
    for (int i = 0; i <= 50; ++i)
        orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_ZAP);
    orb.Update();
    EXPECT_EQ(orb.mState, LightningOrb::STATE_WAIT);
}

} // namespace
