// The effect manager: its five layers, moving an effect between them, the
// queries the rules use, the walk that kind rules add to, and its record.

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Objects/Ball.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/DataLibBytes.h"
#include "support/EffectHostStub.h"

using namespace Tando;
using DataLibTest::Bytes;

namespace {

// A play session for the kind rules that read one.
class EffectMgrHost : public TandoTest::EffectHostStub {
public:
    // The crackle test runs once with each answer, since its trail star depends on this reply.
    bool NoZidsLeft() override { return mNoZids; }
    void SetRibbonShown(bool aced) override { mShown.push_back(aced); }
    // Called by the ribbon rule while the manager is in the middle of its walk. With mMgr set, the
    // new ribbon goes into that same manager, so the walk has to cope with an effect added under
    // it. With mMgr null the call is still counted, but no effect is made.
    Effect* AddBlueRibbonNow() override
    {
        ++mBlueRibbons;
        return mMgr ? mMgr->AddRibbon(465.0f, 280.0f, 0, 0) : nullptr;
    }
    bool IsSlowMoSkipStep() override { return mSlowSkip; }
    int GetPlayFieldTop() override { return 40; }

    bool mNoZids = false;
    bool mSlowSkip = false;
    std::vector<bool> mShown;
    int mBlueRibbons = 0;
    // Not owned. It stays null unless a test points it at its own manager, as the ribbon test
    // does.
    EffectMgr* mMgr = nullptr;
};

// The index in the result is the layer number, which is one more than the priority: index 0 counts
// priority -1 and index 4 counts priority 3.
std::vector<int> LayerSizes(const EffectMgr& mgr)
{
    std::vector<int> sizes;
    for (int layer = 0; layer < EffectMgr::NUM_LAYERS; ++layer)
        sizes.push_back(static_cast<int>(mgr.GetLayer(layer).size()));
    return sizes;
}

TEST(EffectMgrTest, AddPlacesByClampedPriorityAtFrontOrBack)
{
    // The layer is the priority clamped to -1..3, plus one. So -5 becomes -1 and lands in layer 0,
    // while 7 becomes 3 and lands in layer 4.
    struct Row {
        int priority;
        int layer;
    } rows[] = {{-5, 0}, {-1, 0}, {0, 1}, {2, 3}, {3, 4}, {7, 4}};
    for (const Row& r : rows) {
        // A fresh manager for each row, because several rows share a layer and the size check
        // below expects exactly two effects.
        EffectMgr mgr;
        Effect* back = mgr.AddEffect(Streak, 1.0f, 2.0f, r.priority, false);
        Effect* front = mgr.AddEffect(Ember, 3.0f, 4.0f, r.priority, true);
        const std::list<Effect>& layer = mgr.GetLayer(r.layer);
        ASSERT_EQ(layer.size(), 2u) << r.priority;
        EXPECT_EQ(&layer.front(), front);
        EXPECT_EQ(&layer.back(), back);
        // The effect stores the clamped priority and not the one asked for: after adding with 7 it
        // reads 3.
        EXPECT_EQ(back->mPriority, r.layer - 1);
        EXPECT_EQ(back->mEndTick, 100);
        EXPECT_EQ(back->mTick, 0);
        EXPECT_EQ(back->mX, 1.0f);
        EXPECT_EQ(back->mY, 2.0f);
        EXPECT_EQ(back->mType, Streak);
    }
}

TEST(EffectMgrTest, PointersStayGoodWhateverElseIsAddedOrErased)
{
    EffectMgr mgr;
    Effect* kept = mgr.AddEffect(Streak, 0.0f, 0.0f, 0, false);
    // All hundred share layer 1 with the kept effect. Every third goes in front of it and the rest
    // behind, so the list grows on both sides. Odd i gives 50 Embers, and erasing them takes out
    // neighbours on either side while the pointer must stay valid.
    for (int i = 0; i < 100; ++i)
        mgr.AddEffect(i % 2 ? Ember : Smoke, 0.0f, 0.0f, 0, i % 3 == 0);
    EXPECT_EQ(mgr.EraseAllOfType(Ember), 50);
    EXPECT_EQ(mgr.GetEffectByType(Streak), kept);
    kept->mX = 5.0f;
    EXPECT_EQ(mgr.GetEffectByType(Streak)->mX, 5.0f);
}

TEST(EffectMgrTest, SetPriorityMovesACopyToTheBackOfTheNewLayer)
{
    EffectMgr mgr;
    SmartPtr<PhysObj> ball(new Ball(false));
    Effect* other = mgr.AddEffect(Streak, 0.0f, 0.0f, 2, false);
    Effect* ribbon = mgr.AddEffect(Ribbon, 7.0f, 8.0f, 0, false);
    ribbon->mTick = 12;
    // The effect now holds a reference to the ball beside the test's own, so the move below has to
    // carry it across as well.
    ribbon->mObjA = ball.get();
    EXPECT_EQ(mgr.SetPriority(ribbon, 0), ribbon); // same layer: the same effect

    // A real change of layer leaves the old pointer dead: the effect now lives in another list
    // node, so everything after this goes through the returned pointer. Layer 1 being empty shows
    // that the original was taken out.
    Effect* moved = mgr.SetPriority(ribbon, 2);
    EXPECT_EQ(LayerSizes(mgr), (std::vector<int>{0, 0, 0, 2, 0}));
    EXPECT_EQ(&mgr.GetLayer(3).front(), other);
    EXPECT_EQ(&mgr.GetLayer(3).back(), moved);
    EXPECT_EQ(moved->mPriority, 2);
    EXPECT_EQ(moved->mTick, 12);
    EXPECT_EQ(moved->mX, 7.0f);
    EXPECT_EQ(moved->mObjA.get(), ball.get()); // the reference is shared

    // Out of range: clamped.
    moved = mgr.SetPriority(moved, -9);
    // -9 is clamped to -1, which is layer 0. The other effect stays alone in layer 3.
    EXPECT_EQ(LayerSizes(mgr), (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(moved->mPriority, -1);
}

TEST(EffectMgrTest, DrawOfAPriorityOutsideTheLayersDrawsNothing)
{
    EffectMgr mgr;
    // Adding clamps 7 to 3, but drawing does not clamp. Draw with 7 must therefore find no layer,
    // and must not fall back to the one holding this effect.
    mgr.AddEffect(Streak, 0.0f, 0.0f, 7, false);
    // No graphics is touched: a null context would crash if anything drew.
    mgr.Draw(nullptr, 7);
    mgr.Draw(nullptr, -2);
    // Effects still waiting are not drawn either.
    EffectMgr waiting;
    // Priority 0 is the layer this effect really sits in, so the negative tick is the one thing
    // that keeps it from being drawn.
    waiting.AddEffect(Streak, 0.0f, 0.0f, 0, false)->mTick = -1;
    waiting.Draw(nullptr, 0);
}

TEST(EffectMgrTest, QueriesSearchLayersInOrderAndEachFromItsFront)
{
    EffectMgr mgr;
    // The adding order differs from the search order on purpose. This one is in layer 4, while the
    // next two are in layer 1 with the last added at the front, so a search gives first, middle,
    // late.
    Effect* late = mgr.AddEffect(Ribbon, 0.0f, 0.0f, 3, false);
    Effect* middle = mgr.AddEffect(Ribbon, 0.0f, 0.0f, 0, false);
    Effect* first = mgr.AddEffect(Ribbon, 0.0f, 0.0f, 0, true);
    mgr.AddEffect(Hat, 0.0f, 0.0f, -1, false);
    EXPECT_EQ(mgr.GetEffectByType(Ribbon), first);
    EXPECT_EQ(mgr.GetEffectByType(MasterBadge), nullptr);
    // The null entry put in beforehand must survive: the query appends to the vector and does not
    // clear it. Callers who reuse a vector have to clear it themselves.
    std::vector<Effect*> found{nullptr};
    mgr.GetEffectsByType(found, Ribbon);
    EXPECT_EQ(found, (std::vector<Effect*>{nullptr, first, middle, late}));
    // The return value is the number erased, so a second call finds nothing and gives 0. The Hat
    // is of another type and remains.
    EXPECT_EQ(mgr.EraseAllOfType(Ribbon), 3);
    EXPECT_EQ(mgr.EraseAllOfType(Ribbon), 0);
    EXPECT_EQ(mgr.GetCount(), 1);
    mgr.Clear();
    EXPECT_EQ(mgr.GetCount(), 0);
}

TEST(EffectMgrTest, UpdateErasesEndedEffectsAndReachesWhatRulesAddBehind)
{
    EffectMgr mgr;
    EffectMgrHost host;
    mgr.SetHost(&host);
    host.mBalls.push_back(SmartPtr<Ball>(new Ball(false)));
    mgr.AddEffect(Streak, 0.0f, 0.0f, 0, false)->mEndTick = 1;
    Effect* sparkle = mgr.AddEffect(SparkleFever, 50.0f, 300.0f, 0, false);
    // Far enough off that the sparkle outlives the three updates below and its pointer stays
    // usable.
    sparkle->mEndTick = 1000;
    mgr.Update(false);
    // The sparkle left a trail at the back of its layer (its y is 150 or
    // more), which the same pass brought from tick -1 to 0.
    std::vector<Effect*> trails;
    mgr.GetEffectsByType(trails, FeverTrail);
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0]->mTick, 0);
    EXPECT_EQ(trails[0]->mPriority, 0);
    EXPECT_EQ(trails[0]->mEndTick, 25);
    EXPECT_EQ(trails[0]->mVariant, 7);
    // Integer division: 60 / 11 is 5, so the expected size is 9.
    EXPECT_EQ(trails[0]->mSize, 60 / 11 + 4);
    mgr.Update(false);
    EXPECT_EQ(mgr.GetEffectByType(Streak), nullptr); // tick 2 > end tick 1
    // High on the board the trail goes to the top layer.
    sparkle->mY = 100.0f;
    mgr.Update(false);
    // Layer 3 holds priority 2. The sparkle itself is still in layer 1, so the one effect here is
    // the new trail.
    EXPECT_EQ(mgr.GetLayer(3).size(), 1u);
}

// Two boards' managers: what a rule adds lands in the manager walking it,
// and an effect copied into the other manager's layer answers to that one.
TEST(EffectMgrTest, WhatARuleAddsLandsInTheManagerWalkingIt)
{
    EffectMgr first;
    EffectMgr second;
    EffectMgrHost firstHost;
    EffectMgrHost secondHost;
    first.SetHost(&firstHost);
    second.SetHost(&secondHost);
    for (EffectMgrHost* host : {&firstHost, &secondHost})
        host->mBalls.push_back(SmartPtr<Ball>(new Ball(false)));
    first.AddEffect(SparkleFever, 50.0f, 300.0f, 0, false)->mEndTick = 1000;
    // A copy made outside any manager has none until one walks it.
    Effect copy(*first.GetEffectByType(SparkleFever));
    // Copying an effect leaves out the link to its manager, so a copy can't add effects to the
    // manager it came from.
    EXPECT_EQ(copy.mMgr, nullptr);
    *second.AddEffect(SparkleFever, 0.0f, 0.0f, 0, false) = copy;

    // Just the first manager is walked here, so a trail in the second would mean that the rule had
    // added to the wrong one.
    first.Update(false);
    std::vector<Effect*> trails;
    first.GetEffectsByType(trails, FeverTrail);
    EXPECT_EQ(trails.size(), 1u);
    // Needed because the query appends. Without it the first manager's trail would be counted
    // again.
    trails.clear();
    second.GetEffectsByType(trails, FeverTrail);
    EXPECT_TRUE(trails.empty());

    second.Update(false);
    second.GetEffectsByType(trails, FeverTrail);
    EXPECT_EQ(trails.size(), 1u);
    // The walk set this link. The effect was assigned from a copy whose link was null.
    EXPECT_EQ(second.GetEffectByType(SparkleFever)->mMgr, &second);
    trails.clear();
    first.GetEffectsByType(trails, FeverTrail);
    EXPECT_EQ(trails.size(), 1u);
}

TEST(EffectMgrTest, SparkleChasesABallOnlyFromItsTwentiethTick)
{
    EffectMgr mgr;
    EffectMgrHost host;
    mgr.SetHost(&host);
    Ball* ball = new Ball(false);
    // The ball is 200 units to the right at the same height, so a chase must show up as a positive
    // x speed.
    ball->SetPos(300.0f, 100.0f);
    host.mBalls.push_back(SmartPtr<Ball>(ball));
    Effect* sparkle = mgr.AddEffect(SparkleFever, 100.0f, 100.0f, 0, false);
    sparkle->mEndTick = 1000;
    // Each update adds one tick, so the sparkle stands at tick 19 after this, and its x must not
    // have changed at all.
    for (int i = 0; i < 19; ++i)
        mgr.Update(false);
    EXPECT_EQ(sparkle->mX, 100.0f);
    mgr.Update(false); // tick 20
    EXPECT_GT(sparkle->mVX, 0.0f);
    // Never slower than the square root of 6 once chasing.
    EXPECT_GE(sparkle->mVX * sparkle->mVX + sparkle->mVY * sparkle->mVY, 5.99f);
}

TEST(EffectMgrTest, FeverSparkPushedAwayNearABallAndTurnedByItsMode)
{
    // Holds the y speed after one step for each mode, at index mode - 1. A negative product at the
    // end proves opposite signs without fixing which mode turns which way.
    float turned[2] = {0.0f, 0.0f};
    for (int mode : {1, 2}) {
        EffectMgr mgr;
        EffectMgrHost host;
        mgr.SetHost(&host);
        Ball* ball = new Ball(false);
        ball->SetPos(100.0f, 100.0f);
        host.mBalls.push_back(SmartPtr<Ball>(ball));
        // Ten units to the right of the ball and level with it, so the push is purely along x and
        // any y speed comes from the turn.
        Effect* spark = mgr.AddEffect(FeverSpark, 110.0f, 100.0f, 3, false);
        spark->mMode = mode;
        mgr.Update(false);
        // d = (10, 0), r2 = 100: pushed by 0.2 away, then turned.
        EXPECT_GT(spark->mVX, 0.19f);
        turned[mode - 1] = spark->mVY;
        // A slowed step leaves the swirl out: the spark only slows.
        host.mSlowSkip = true;
        // The speed is kept from before the slowed step, and the spark is put 400 units from the
        // ball so that no push mixes in. What is left is the slowing alone, a factor of 0.95.
        const float vx = spark->mVX;
        spark->mX = 500.0f;
        mgr.UpdateSlowMo(1.0f);
        EXPECT_FLOAT_EQ(spark->mVX, vx * 0.95f);
    }
    EXPECT_LT(turned[0] * turned[1], 0.0f); // opposite directions
}

TEST(EffectMgrTest, CrackleLeavesAStarOnItsTrailTickOnceNoZidIsLeft)
{
    for (bool noZids : {false, true}) {
        EffectMgr mgr;
        EffectMgrHost host;
        host.mNoZids = noZids;
        mgr.SetHost(&host);
        Effect* crackle = mgr.AddEffect(FeverCrackle, 100.0f, 300.0f, 0, false);
        // Three updates bring the crackle to tick 3, the number set here, and the star is expected
        // by then.
        crackle->mMode = 3;
        crackle->mEndTick = 40;
        crackle->mVariant = 30;
        crackle->mGravity = 0.05f;
        for (int i = 0; i < 3; ++i)
            mgr.Update(false);
        std::vector<Effect*> trails;
        mgr.GetEffectsByType(trails, FeverTrail);
        // This has to be an ASSERT, because trails[0] is read next and would not exist if the
        // count were 0.
        ASSERT_EQ(trails.size(), noZids ? 1u : 0u);
        if (noZids) {
            EXPECT_EQ(trails[0]->mVariant, 6);
            EXPECT_EQ(trails[0]->mSize, 4);
            EXPECT_EQ(trails[0]->mGravity, 0.05f);
            EXPECT_EQ(trails[0]->mEndTick, 25);
        }
        // These take the crackle to tick 13, well short of its end at 40, so it is still alive and
        // could leave more stars. The first star, with an end tick of 25, is still there to be
        // counted.
        for (int i = 0; i < 10; ++i)
            mgr.Update(false);
        trails.clear();
        mgr.GetEffectsByType(trails, FeverTrail);
        EXPECT_EQ(trails.size(), noZids ? 1u : 0u); // only on that one tick
    }
}

TEST(EffectMgrTest, SpookyEyesSparkleRoundSpookyBallsAndCloseWithoutThem)
{
    EffectMgr mgr;
    EffectMgrHost host;
    mgr.SetHost(&host);
    Ball* spooky = new Ball(false);
    // This flag is what the eyes' rule looks for. The second ball doesn't have it, so a single
    // sparkle shows that plain balls are passed over.
    spooky->mWrapPending = true;
    host.mBalls.push_back(SmartPtr<Ball>(spooky));
    host.mBalls.push_back(SmartPtr<Ball>(new Ball(false)));
    Effect* eyes = mgr.AddEffect(SpookyEyes, 0.0f, 0.0f, 2, false);
    eyes->mEndTick = 10000;
    mgr.Update(false);
    std::vector<Effect*> sparkles;
    mgr.GetEffectsByType(sparkles, SpookySparkle);
    ASSERT_EQ(sparkles.size(), 1u);
    // The eyes are in layer 3, but their sparkle goes to the front of layer 1, which is priority
    // 0.
    EXPECT_EQ(&mgr.GetLayer(1).front(), sparkles[0]);
    EXPECT_EQ(sparkles[0]->mEndTick, 50);
    spooky->mWrapPending = false;
    mgr.Update(false);
    // The eyes are at tick 2 here, so with no flagged ball left their end is one tick ahead. The
    // next update reaches tick 3, which is not yet past the end, and the one after reaches 4 and
    // erases them. That is why two more updates follow.
    EXPECT_EQ(eyes->mEndTick, 3);
    mgr.Update(false);
    mgr.Update(false);
    EXPECT_EQ(mgr.GetEffectByType(SpookyEyes), nullptr);
}

TEST(EffectMgrTest, RibbonTellsTheBoardItsShowEndedAndBringsABlueRibbon)
{
    EffectMgr mgr;
    EffectMgrHost host;
    host.mMgr = &mgr;
    mgr.SetHost(&host);
    Effect* aced = mgr.AddRibbon(325.0f, 320.0f, 2, 0);
    for (int i = 0; i < 81; ++i)
        mgr.Update(false);
    // The second ribbon arrives through the host: the rule asks it, and the host adds to this same
    // manager. Exactly one request is expected over all 81 updates.
    EXPECT_EQ(host.mBlueRibbons, 1);
    EXPECT_EQ(aced->mVariant, 1);
    EXPECT_EQ(aced->mMode, 20);
    std::vector<Effect*> ribbons;
    mgr.GetEffectsByType(ribbons, Ribbon);
    ASSERT_EQ(ribbons.size(), 2u);
    EXPECT_EQ(ribbons[1]->mMode, 254);
    // Its end: the board is told once, on the end tick.
    aced->mEndTick = aced->mTick + 2;
    mgr.Update(false);
    mgr.Update(false);
    // Two updates reach the end tick exactly. A single entry shows that the first of them, one
    // tick short, reported nothing.
    EXPECT_EQ(host.mShown, std::vector<bool>{true});
}

TEST(EffectMgrTest, FinishFeverRainbowGivesTheRainbowAndBannerTheirFadeOut)
{
    EffectMgr mgr;
    Effect* rainbow = mgr.AddFeverRainbow(100000);
    Effect* banner = mgr.AddFeverScoreText();
    rainbow->mTick = 40;
    banner->mTick = 30;
    mgr.FinishFeverRainbow();
    // With the ticks at 40 and 30, these ends leave the rainbow 100 more ticks and the banner 60.
    EXPECT_EQ(rainbow->mEndTick, 140);
    EXPECT_EQ(banner->mEndTick, 90);
}

// ---- the record ----

Bytes WriteMgr(EffectMgr& mgr, int version)
{
    // SyncState serves both directions: a DataSync built on a writer stores the layers, and one
    // built on a reader restores them. The version must be set before the call, because it decides
    // the layout.
    DataWriter writer;
    writer.OpenMemory(256);
    DataSync sync(writer);
    sync.SetVersion(version);
    mgr.SyncState(sync);
    return DataLibTest::MemoryBytes(writer);
}

// The version must be the one the bytes were written with. SyncPointers comes last, once the
// layers have been read. If SyncState throws, it is not reached and the exception goes on to the
// test.
void ReadMgr(EffectMgr& mgr, const Bytes& bytes, int version)
{
    DataReader reader;
    reader.OpenMemory(bytes.data(), bytes.size(), false);
    DataSync sync(reader);
    sync.SetVersion(version);
    mgr.SyncState(sync);
    sync.SyncPointers();
}

TEST(EffectMgrTest, RecordHoldsTheFiveLayersInOrder)
{
    EffectMgr mgr;
    // Priorities -1, 0, 0 and 3 fill layers 0, 1, 1 and 4, which leaves layers 2 and 3 empty in
    // the record.
    mgr.AddEffect(SpaceCracks, 1.0f, 0.0f, -1, false);
    mgr.AddEffect(Streak, 2.0f, 0.0f, 0, false);
    mgr.AddEffect(Ember, 3.0f, 0.0f, 0, false);
    mgr.AddEffect(ExtremeFever, 4.0f, 0.0f, 3, false);
    const Bytes bytes = WriteMgr(mgr, 86);
    // Five counts; an empty layer is its count alone.
    EXPECT_EQ(bytes.size(), 5 * 4 + 4 * 23u);

    EffectMgr back;
    back.AddEffect(Hat, 0.0f, 0.0f, 1, false); // reading replaces everything
    ReadMgr(back, bytes, 86);
    EXPECT_EQ(LayerSizes(back), (std::vector<int>{1, 2, 0, 0, 1}));
    EXPECT_EQ(back.GetLayer(1).front().mType, Streak);
    EXPECT_EQ(back.GetLayer(1).back().mX, 3.0f);
    EXPECT_EQ(back.GetLayer(4).front().mPriority, 3);
    // Writing the restored manager again must give the same bytes, which covers the fields not
    // checked one by one above.
    EXPECT_EQ(WriteMgr(back, 86), bytes);
}

TEST(EffectMgrTest, BoardsBeforeVersion53RestoreWithNoEffects)
{
    EffectMgr mgr;
    mgr.AddEffect(Streak, 2.0f, 0.0f, 0, false);
    mgr.AddEffect(Ember, 2.0f, 0.0f, 0, false);
    // One list, read into the back layer, then dropped.
    const Bytes bytes = WriteMgr(mgr, 50);
    EffectMgr back;
    // Present so that the zero count below also shows that the old contents are cleared, and not
    // just that the list read is dropped.
    back.AddEffect(Hat, 0.0f, 0.0f, 1, false);
    ReadMgr(back, bytes, 50);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(EffectMgrTest, AnEffectReadBackBelongsToTheLayerItWasReadInto)
{
    EffectMgr mgr;
    // The effect sits in layer 1 but now claims priority 3, so the record contradicts itself. On
    // reading, the layer wins: layer 1 gives priority 0.
    mgr.AddEffect(Streak, 2.0f, 0.0f, 0, false)->mPriority = 3; // a damaged record
    EffectMgr back;
    ReadMgr(back, WriteMgr(mgr, 86), 86);
    ASSERT_EQ(back.GetLayer(1).size(), 1u);
    Effect* e = back.GetEffectByType(Streak);
    EXPECT_EQ(e->mPriority, 0);
    // So moving it leaves no copy behind.
    back.SetPriority(e, 2);
    EXPECT_EQ(back.GetCount(), 1);
}

TEST(EffectMgrTest, AStreamRefusedHalfWayLeavesTheLayersAsTheyWere)
{
    EffectMgr mgr;
    mgr.AddEffect(Streak, 2.0f, 0.0f, 0, false);
    mgr.AddEffect(Ember, 3.0f, 0.0f, 3, false);
    // With one record of 23 bytes in each of two layers and five counts, this is 66 bytes. Taking
    // 10 off the end leaves 13 bytes of the last record.
    const Bytes bytes = WriteMgr(mgr, 86);
    // Cut inside the second effect's record: the first was read whole.
    const Bytes cut(bytes.begin(), bytes.end() - 10);
    EffectMgr back;
    back.AddEffect(Hat, 0.0f, 0.0f, 1, false);
    EXPECT_THROW(ReadMgr(back, cut, 86), DataReaderException);
    // The Hat is still alone in layer 2, and the Streak that was read whole has not shown up in
    // layer 1. Layers that were read must not replace the old ones until the entire record is in.
    EXPECT_EQ(LayerSizes(back), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(back.GetLayer(2).front().mType, Hat);
}

TEST(EffectMgrTest, CountsTheStreamCannotHoldAreRefused)
{
    const Bytes huge = DataLibTest::Concat({DataLibTest::Long(0x7FFFFFFF), Bytes(40, 0)});
    // All bits set is -1 when the count is taken as a signed 32-bit number.
    const Bytes negative = DataLibTest::Concat({DataLibTest::Long(0xFFFFFFFFu), Bytes(40, 0)});
    const Bytes three = DataLibTest::Concat({DataLibTest::Long(3), Bytes(40, 0)}); // 2 records' worth
    for (const Bytes* bytes : {&huge, &negative, &three}) {
        EffectMgr mgr;
        // The type matters: a count that is too big has to end as a reader error, and not as a
        // failed allocation or a long run of empty effects.
        EXPECT_THROW(ReadMgr(mgr, *bytes, 86), DataReaderException);
    }
}

} // namespace
