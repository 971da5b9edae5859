// The composite effect builders: what each adds (kinds, layers, counts,
// fields) under a fixed seed, the order in which they draw from the shared
// generator, what they ask of the board, and that those needing the board
// add nothing without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "Galvor/Effects/EffectHost.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "support/EffectHostStub.h"

using namespace Tando;

namespace {

// Stands in for the board. Its members are public so that a test can set up objects, rod and
// gravity before calling a builder; the base stub supplies the rest, including the recorded shake
// and sounds that tests read back.
class FakeHost : public TandoTest::EffectHostStub {
public:
    // Hands out the live list, not a snapshot, so objects that a test adds after SetHost are still
    // found by the next builder call.
    const std::list<SmartPtr<PhysObj>>* GetObjects() override { return &mObjects; }
    TRect<int> GetPlayFieldRect() override { return TRect<int>(12, 40, 650, 600); }
    bool GetRodPosition(float* x, float* y) override
    {
        // With no rod the outputs stay untouched, so a caller must look at the result before using
        // x and y.
        if (!mRod)
            return false;
        *x = 300.0f;
        *y = 512.0f;
        return true;
    }

    float GetGravity() override { return mGravity; }

    // The smart pointers keep the objects alive, which is why tests can go on using the raw
    // pointers that Named returns.
    std::list<SmartPtr<PhysObj>> mObjects;
    bool mRod = true;
    float mGravity = PhysObj::mDefaultGravity;
};

// The manager keeps a pointer to the host, so the host is declared first: members are destroyed in
// reverse order, and the manager is gone before the host it points to.
struct Fixture {
    Fixture() { mgr.SetHost(&host); }
    FakeHost host;
    EffectMgr mgr;
};

// Effects per kind and layer index.
std::map<std::pair<int, int>, int> Census(EffectMgr& mgr)
{
    // The key is (kind, layer). A kind that was not added gets no entry at all, so comparing whole
    // maps also catches an unexpected kind or one placed in the wrong layer.
    std::map<std::pair<int, int>, int> counts;
    for (int layer = 0; layer < EffectMgr::NUM_LAYERS; ++layer) {
        for (const Effect& e : mgr.GetLayer(layer))
            ++counts[{static_cast<int>(e.mType), layer}];
    }
    return counts;
}

// The pointers refer to effects inside the manager, so they must not outlive it. Tests rely on the
// order of the result, taking element 0 as the earliest of its kind or walking letters in
// sequence.
std::vector<Effect*> All(EffectMgr& mgr, EffectType type)
{
    std::vector<Effect*> out;
    mgr.GetEffectsByType(out, type);
    return out;
}

// Appends an object to the host's list, which owns it; the returned pointer is for setting up and
// comparing. List order matters, because several tests add two objects with the same id to see
// which one a builder picks.
PhysObj* Named(FakeHost& host, const char* id, int subId, int type = PHYSOBJ_TYPE_PLAIN)
{
    // A hole gets the real Hole class as well as the type value, so code that goes by either one
    // sees the same thing.
    PhysObj* obj = type == PHYSOBJ_TYPE_HOLE ? new Hole() : new PhysObj();
    obj->mId = id;
    obj->mSubId = subId;
    obj->mType = type;
    host.mObjects.push_back(SmartPtr<PhysObj>(obj));
    return obj;
}

} // namespace

TEST(EffectMgrBuildersTest, BuildersThatNeedTheBoardAddNothingWithoutIt)
{
    // This ball can sit on the stack, unlike those in the lightning test, because the builder is
    // expected to return null and leave no effect holding it.
    Ball bumper(true);
    // std::function is needed because the first entry captures the bumper, which a plain function
    // pointer could not carry.
    const std::function<Effect*(EffectMgr&)> builders[] = {
        [&](EffectMgr& m) { return m.AddLevelBumper(&bumper); },
        [](EffectMgr& m) { return m.AddDunro(true, 3, 0); },
        [](EffectMgr& m) { return m.AddCatcherGlow(0, false); },
        [](EffectMgr& m) { return m.AddPyramid(1.0f, 2.0f, false); },
        [](EffectMgr& m) { return m.AddZenPowerup(1.0f, 2.0f); },
        [](EffectMgr& m) { return m.AddCannonBlast(1.0f, 2.0f, 0.0f); },
        [](EffectMgr& m) { return m.AddFeverBlast(1.0f, 2.0f); },
        [](EffectMgr& m) { return m.AddFeverPointsBlast(1.0f, 2.0f); },
        [](EffectMgr& m) { return m.AddExtremeFever(325.0f, 150.0f, true, 0); },
    };
    for (const auto& build : builders) {
        // A new manager per builder, with no SetHost call, ties a nonzero count to the builder
        // that caused it.
        EffectMgr mgr;
        EXPECT_EQ(build(mgr), nullptr);
        // The null result alone would not reveal a builder that added some of its parts before
        // giving up.
        EXPECT_EQ(mgr.GetCount(), 0);
    }
    // Nor without the objects they look for.
    Fixture f;
    // The host is set here but its list is empty, so the search itself has to fail: no free ball
    // hole for the glow, no "bumperc" for the pyramid.
    EXPECT_EQ(f.mgr.AddCatcherGlow(0, false), nullptr);
    EXPECT_EQ(f.mgr.AddPyramid(1.0f, 2.0f, false), nullptr);
    EXPECT_EQ(f.mgr.GetCount(), 0);
}

TEST(EffectMgrBuildersTest, SingleEffectsDrawInOrder)
{
    Fixture f;
    // Peeks at the first four numbers of the sequence, then seeds again so that the builders draw
    // the same four. The ray takes two, the coin one and the bubble one; an extra, missing or
    // swapped draw in a builder shifts what follows and breaks the later expectations.
    GetGameServices().Random().SRand(11);
    const int r1 = Rand();
    const int r2 = Rand();
    const int r3 = Rand();
    const int r4 = Rand();
    GetGameServices().Random().SRand(11);
    Effect* ray = f.mgr.AddRay(10.0f, 20.0f);
    // Gives a size from 362 to 461.
    EXPECT_EQ(ray->mSize, r1 % 100 + 362);
    // Gives a whole number of degrees from -10 to 10; a draw of 47, for example, leaves 5 and so
    // -5 degrees.
    EXPECT_FLOAT_EQ(ray->mAngle, DegToRad(static_cast<float>(r2 % 21 - 10)));
    EXPECT_FLOAT_EQ(ray->mAngleStep, ray->mAngle * 0.01f);
    EXPECT_EQ(ray->mPriority, 1);
    EXPECT_EQ(ray->mEndTick, 200);
    Effect* coin = f.mgr.AddCoinFlip(5.0f, 6.0f, true);
    EXPECT_EQ(coin->mSize, r3 % 360);
    EXPECT_EQ(coin->mColor, 1);
    EXPECT_EQ(coin->mEndTick, 250);
    // Checked before the next builder runs, since a later effect in the same layer could take the
    // last place.
    EXPECT_EQ(&f.mgr.GetLayer(1).back(), coin);
    Effect* bubble = f.mgr.AddBubble(1.0f, 2.0f);
    static const float RISE[6] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
    // Negative is upward. A draw of 8 picks entry 2, so the bubble would move at -1.0.
    EXPECT_FLOAT_EQ(bubble->mVY, -RISE[r4 % 6]);
    EXPECT_EQ(bubble->mEndTick, 0);

    // The expectations from here on are constants, so they don't depend on where the random
    // sequence stands.
    Effect* rainbow = f.mgr.AddFeverRainbow(777);
    EXPECT_EQ(rainbow->mPriority, 0);
    EXPECT_EQ(rainbow->mEndTick, 777);
    EXPECT_FLOAT_EQ(rainbow->mX, 325.0f);
    EXPECT_FLOAT_EQ(rainbow->mY, 500.0f);
    Effect* banner = f.mgr.AddFeverScoreText();
    EXPECT_EQ(banner->mEndTick, 100000);
    EXPECT_EQ(banner->mVariant, 3);
    Effect* wrap = f.mgr.AddSpookyBallWrap(300.0f, 0.0f, 9.0f, 9.0f);
    EXPECT_EQ(wrap->mVariant, 1);
    EXPECT_EQ(f.mgr.AddSpookyBallWrap(325.0f, 0.0f, 0.0f, 0.0f)->mVariant, 0);
}

TEST(EffectMgrBuildersTest, BuildsAreTheSameUnderTheSameSeed)
{
    // Copies the effects out by value, because the fixture and its manager are destroyed when the
    // lambda returns and pointers into them would dangle.
    auto build = [](std::vector<Effect>& out) {
        Fixture f;
        GetGameServices().Random().SRand(4242);
        // Three builders share one random sequence, so an unstable number of draws in an early one
        // also shows up in the effects of the later ones.
        f.mgr.AddFeverHoleEffect(300.0f, 500.0f, 1);
        f.mgr.AddCannonBlast(325.0f, 20.0f, 0.3f);
        f.mgr.AddFeverBlast(100.0f, 100.0f);
        for (int layer = 0; layer < EffectMgr::NUM_LAYERS; ++layer)
            for (const Effect& e : f.mgr.GetLayer(layer))
                out.push_back(e);
    };
    std::vector<Effect> a;
    std::vector<Effect> b;
    build(a);
    build(b);
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the size of the
    // first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].mType, b[i].mType);
        EXPECT_EQ(a[i].mTick, b[i].mTick);
        EXPECT_EQ(a[i].mEndTick, b[i].mEndTick);
        // Exact comparison is right for these floats: the same draws through the same arithmetic
        // have to give identical values, not just close ones.
        EXPECT_EQ(a[i].mX, b[i].mX);
        EXPECT_EQ(a[i].mVY, b[i].mVY);
        EXPECT_EQ(a[i].mColor, b[i].mColor);
    }
}

TEST(EffectMgrBuildersTest, BlastCounts)
{
    struct Row {
        const char* name;
        std::function<void(EffectMgr&)> build;
        std::map<std::pair<int, int>, int> census;
        // The shake value the host stub holds after the build. Here 0 and -1 are different
        // results: fever points expects 0, while the builders listed with -1 must not leave 0
        // behind.
        int shake;
    } rows[] = {
        {"space blast",
         [](EffectMgr& m) { m.AddSpaceBlast(100, 100, 7); },
         {{{SpaceCracks, 0}, 1},
          {{SpaceBurst, 1}, 1},
          {{SpaceBubble, 1}, 1},
          {{SpaceHalo, 1}, 1},
          {{SpaceStar, 1}, 25}},
         -1},
        {"cannon",
         [](EffectMgr& m) { m.AddCannonBlast(325, 20, 0.0f); },
         {{{Streak, 3}, 20}, {{Smoke, 3}, 17}, {{Fleck, 4}, 17}},
         -1},
        {"fever blast",
         [](EffectMgr& m) { m.AddFeverBlast(325, 300); },
         {{{Streak, 1}, 80}, {{FeverCrackle, 1}, 150}},
         20},
        {"fever points",
         [](EffectMgr& m) { m.AddFeverPointsBlast(325, 300); },
         {{{Streak, 1}, 12}, {{FeverCrackle, 1}, 12}},
         0},
        {"flowers", [](EffectMgr& m) { m.AddFlowerSparkles(325, 300); }, {{{FlowerSparkle, 2}, 50}}, -1},
        {"zen", [](EffectMgr& m) { m.AddZenPowerup(325, 300); }, {{{FeverSpark, 4}, 50}}, -1},
        {"spooky",
         [](EffectMgr& m) { m.AddSpookyBall(325, 300, true); },
         {{{SpookyPoof, 1}, 4}, {{SpookyGhost, 3}, 3}, {{SpookyEyes, 3}, 1}},
         -1},
        {"spooky, no eyes",
         [](EffectMgr& m) { m.AddSpookyBall(325, 300, false); },
         {{{SpookyPoof, 1}, 4}, {{SpookyGhost, 3}, 3}},
         -1},
    };
    for (const Row& r : rows) {
        // A new fixture and the same seed for each row keep a row's counts independent of the rows
        // before it.
        Fixture f;
        GetGameServices().Random().SRand(99);
        r.build(f.mgr);
        EXPECT_EQ(Census(f.mgr), r.census) << r.name;
        EXPECT_EQ(f.host.mShake, r.shake) << r.name;
    }
}

TEST(EffectMgrBuildersTest, SpaceBlastDelaysAndStars)
{
    Fixture f;
    // The stars fall by the field's pull.
    f.host.mGravity = 0.08f;
    GetGameServices().Random().SRand(3);
    // The first blast is delayed by 7 and the second by 0, with an ember between them in the
    // calls. The front of layer 0 must then have tick 0, which shows that the second blast's
    // cracks went ahead of the first's.
    Effect* cracks = f.mgr.AddSpaceBlast(200.0f, 300.0f, 7);
    f.mgr.AddEffect(Ember, 0, 0, -1, false);
    f.mgr.AddSpaceBlast(200.0f, 300.0f, 0);
    // Cracks go to the front of the bottom layer.
    EXPECT_EQ(f.mgr.GetLayer(0).front().mTick, 0);
    // This pointer was taken before two further additions, one of them at the front of the same
    // layer, so the manager's storage must not move existing effects when it grows.
    EXPECT_EQ(cracks->mEndTick, 40);
    // A negative tick is a delay still to run. The burst waits the 7 ticks asked for; bubble and
    // halo come 5 ticks later, hence -12.
    EXPECT_EQ(All(f.mgr, SpaceBubble)[0]->mTick, -12);
    EXPECT_EQ(All(f.mgr, SpaceHalo)[0]->mTick, -12);
    EXPECT_EQ(All(f.mgr, SpaceBurst)[0]->mTick, -7);
    // Covers the stars of both blasts, which share one centre, so a single distance check fits
    // them all.
    for (Effect* star : All(f.mgr, SpaceStar)) {
        const float dx = star->mX - 200.0f;
        const float dy = star->mY - 300.0f;
        // Compares squared distances against a radius of 60; the added 1 absorbs float rounding.
        EXPECT_LT(dx * dx + dy * dy, 60.0f * 60.0f + 1.0f);
        EXPECT_FLOAT_EQ(star->mGravity, 0.15f * 0.08f);
        EXPECT_EQ(star->mEndTick, 60);
    }
}

TEST(EffectMgrBuildersTest, FeverHoleByStrength)
{
    // Strength picks one of three table rows, and anything above 2 uses the last: 7 must behave
    // just like 2. The star and streak numbers are upper limits, not exact counts, because they
    // vary with the draws.
    struct Row {
        int strength;
        int rays;
        int life;
        int maxEach;
        int lifeCap;
        int tableRow;
    } rows[] = {{0, 4, 100, 50, 50, 0}, {1, 8, 120, 96, 60, 1}, {2, 12, 140, 154, 70, 2}, {7, 12, 140, 154, 70, 2}};
    for (const Row& r : rows) {
        Fixture f;
        GetGameServices().Random().SRand(2024);
        f.mgr.AddFeverHoleEffect(325.0f, 560.0f, r.strength);
        const std::vector<Effect*> rays = All(f.mgr, FeverRay);
        ASSERT_EQ(static_cast<int>(rays.size()), r.rays) << r.strength;
        for (Effect* ray : rays) {
            EXPECT_EQ(ray->mEndTick, r.life);
            // Allows start ticks from -4 to 0, so the rays don't all have to appear at once.
            EXPECT_GT(ray->mTick, -5);
            EXPECT_LE(ray->mTick, 0);
            // The rays start 20 units below the hole position passed in: 560 + 20.
            EXPECT_FLOAT_EQ(ray->mY, 580.0f);
            EXPECT_EQ(ray->mVariant, r.tableRow);
            EXPECT_LE(std::fabs(ray->mAngleStep), 0.001f * 1.0001f + 0.0008f);
        }
        const std::vector<Effect*> stars = All(f.mgr, FeverStar);
        const std::vector<Effect*> streaks = All(f.mgr, Streak);
        // Without at least one star the loop below would pass while checking nothing.
        EXPECT_GT(stars.size(), 0u);
        EXPECT_LE(static_cast<int>(stars.size()), r.maxEach);
        EXPECT_LE(static_cast<int>(streaks.size()), r.maxEach);
        for (Effect* s : stars) {
            EXPECT_GT(s->mEndTick, 10);
            // Stars may live half as long again as the cap: 75, 90 or 105 ticks for caps of 50, 60
            // and 70.
            EXPECT_LE(s->mEndTick, static_cast<int>(1.5f * static_cast<float>(r.lifeCap)));
            EXPECT_LT(s->mVY, 0.0f); // upward
            // The second kind of star is tied to strength, variant 3, 2 or 1 for table rows 0, 1
            // and 2, and must be white. Variant 0 may have any colour.
            EXPECT_TRUE(s->mVariant == 0 || (s->mVariant == 3 - r.tableRow && s->mColor == 0xFFFFFF));
            EXPECT_EQ(s->mPriority, 1);
        }
        for (Effect* s : streaks) {
            EXPECT_GT(s->mEndTick, 10);
            EXPECT_LE(s->mEndTick, r.lifeCap);
            EXPECT_EQ(s->mVariant, 3);
            // A start at least 30 ticks late, and the star ends with the rays.
            EXPECT_LE(s->mTick, -30);
            // At strength 0, for example, a streak delayed by 60 ticks can live for 40 at most,
            // since the rays end at 100.
            EXPECT_LE(-s->mTick + s->mEndTick, r.life);
        }
    }
}

TEST(EffectMgrBuildersTest, CatcherGlowFollowsTheFreeBallHole)
{
    Fixture f;
    // Placed ahead of the real catcher with the same id and sub id, so a search that ignored the
    // type would stop here.
    Named(f.host, "freeball", 0, PHYSOBJ_TYPE_PLAIN); // not a hole
    PhysObj* catcher = Named(f.host, "freeball", 0, PHYSOBJ_TYPE_HOLE);
    // The position has to be set before the call, because the glow takes its x from the hole while
    // being built.
    catcher->SetPos(325.0f, 560.0f);
    GetGameServices().Random().SRand(8);
    Effect* glow = f.mgr.AddCatcherGlow(12, true);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->mObjA.get(), catcher);
    EXPECT_EQ(glow->mTick, -12);
    EXPECT_EQ(glow->mVariant, 1);
    EXPECT_FLOAT_EQ(glow->mX, catcher->GetXPos());
    const std::vector<Effect*> motes = All(f.mgr, CatcherMote);
    ASSERT_EQ(motes.size(), 20u);
    for (Effect* m : motes) {
        // Mote positions are offsets from the catcher they hold, not board coordinates: the hole
        // is at x 325, yet these stay within 30 of zero.
        EXPECT_GE(m->mX, -30.0f);
        EXPECT_LE(m->mX, 30.0f);
        EXPECT_GT(m->mY, -20.0f);
        EXPECT_LE(m->mY, 20.0f);
        // Sideways speed grows with the offset and keeps its sign, so motes drift outward; one at
        // 30 moves at 0.3.
        EXPECT_FLOAT_EQ(m->mVX, m->mX * 0.01f);
        EXPECT_GE(m->mVY, 0.5f);
        EXPECT_GE(m->mEndTick, 70);
        EXPECT_LT(m->mEndTick, 120);
        EXPECT_GE(m->mVariant, 1);
        EXPECT_LE(m->mVariant, 3);
        EXPECT_EQ(m->mObjA.get(), catcher);
        EXPECT_EQ(m->mTick, -12);
    }
}

TEST(EffectMgrBuildersTest, LevelBumperGlowRestartsWithoutASecondSound)
{
    Fixture f;
    // Shares id and sub id with the next object. The glow must hold the later one, so the search
    // keeps the last match and not the first.
    Named(f.host, "lbump", 0);
    PhysObj* plain = Named(f.host, "lbump", 0);
    PhysObj* lit = Named(f.host, "lbump", 2);
    PhysObj* bumper = Named(f.host, "bumper", 4);
    Effect* glow = f.mgr.AddLevelBumper(bumper);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->mObjA.get(), bumper);
    EXPECT_EQ(glow->mObjB.get(), plain);
    EXPECT_EQ(glow->mObjC.get(), lit);
    // The variant carries the bumper's own sub id.
    EXPECT_EQ(glow->mVariant, 4);
    EXPECT_EQ(glow->mEndTick, 40);
    EXPECT_EQ(f.host.mSounds.size(), 1u);
    EXPECT_EQ(f.host.mSounds[0].second, 1);

    // The sound threshold lies between these two values. Hit again at tick 35 of 40, the glow
    // restarts silently; at 36 it restarts and the sound plays again.
    glow->mTick = 35;
    EXPECT_EQ(f.mgr.AddLevelBumper(bumper), glow);
    EXPECT_EQ(glow->mTick, 0);
    EXPECT_EQ(f.host.mSounds.size(), 1u);
    glow->mTick = 36;
    f.mgr.AddLevelBumper(bumper);
    EXPECT_EQ(f.host.mSounds.size(), 2u);
    // Three hits have left a single glow: a repeat resets the existing effect and does not stack
    // another on top.
    EXPECT_EQ(f.mgr.GetCount(), 1);
}

TEST(EffectMgrBuildersTest, PyramidRaysAtTheBumper)
{
    Fixture f;
    PhysObj* top = Named(f.host, "bumperc", 0);
    // A second object with the same id, listed later, so the builder must match sub id 0 and can't
    // just take the last "bumperc".
    Named(f.host, "bumperc", 1);
    Effect* ray = f.mgr.AddPyramid(40.0f, 50.0f, true);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->mObjA.get(), top);
    EXPECT_EQ(ray->mPriority, 2);
    EXPECT_EQ(ray->mEndTick, 120);
}

TEST(EffectMgrBuildersTest, CameoInTheCornerOfThePlayField)
{
    struct Row {
        bool right;
        // 300 lies beyond the modulus to show the wrap: 300 % 255 gives colour 45, while 7 stays
        // 7.
        int variant;
    } rows[] = {{true, 300}, {false, 7}};
    for (const Row& r : rows) {
        Fixture f;
        f.mgr.AddDunro(r.right, r.variant, 30);
        const std::vector<Effect*> cameos = All(f.mgr, DunroCameo);
        ASSERT_EQ(cameos.size(), 2u);
        // The cameo has two parts that differ in priority, and the one with -1 has to be found
        // first.
        EXPECT_EQ(cameos[0]->mPriority, -1);
        EXPECT_EQ(cameos[1]->mPriority, 2);
        for (Effect* e : cameos) {
            EXPECT_EQ(e->mVariant, r.right ? 1 : 0);
            EXPECT_EQ(e->mColor, r.variant % 255);
            EXPECT_EQ(e->mTick, -30);
            EXPECT_EQ(e->mEndTick, 150);
            EXPECT_TRUE(e->mIgnoreSlowMo);
            EXPECT_FLOAT_EQ(e->mY, 597.0f);
            if (r.right) {
                EXPECT_FLOAT_EQ(e->mX, 610.0f);
            }
        }
    }
    // A negative variant draws one.
    Fixture f;
    // Peeks at the first draw and seeds again, so the builder must use its very first random
    // number for the variant.
    GetGameServices().Random().SRand(5);
    const int expected = Rand() % 255;
    GetGameServices().Random().SRand(5);
    f.mgr.AddDunro(false, -1, 0);
    EXPECT_EQ(All(f.mgr, DunroCameo)[0]->mColor, expected);
}

TEST(EffectMgrBuildersTest, LightningBoltFromAZidOrTheRod)
{
    // Effects hold their objects, so these live on the heap.
    SmartPtr<Ball> targetRef(new Ball(true));
    SmartPtr<Ball> sourceRef(new Ball(true));
    SmartPtr<Ball> ballRef(new Ball(false));
    Ball& target = *targetRef;
    Ball& source = *sourceRef;
    Ball& ball = *ballRef;
    target.SetPos(100.0f, 200.0f);
    source.SetPos(160.0f, 120.0f);

    // A null source means that the bolt starts at the rod, so that row expects the fake host's rod
    // position and mode 1. The delay argument is 30 throughout, yet the end tick is 45 normally
    // and 30 when on fire.
    struct Row {
        PhysObj* source;
        bool onFire;
        bool crackles;
        float sx, sy;
        int crackleCount, embers, endTick, mode;
    } rows[] = {
        {&source, false, true, 160.0f, 120.0f, 10, 0, 45, 0},
        {nullptr, false, true, 300.0f, 512.0f, 10, 0, 45, 1},
        {&source, true, false, 160.0f, 120.0f, 0, 20, 30, 0},
    };
    for (const Row& r : rows) {
        Fixture f;
        GetGameServices().Random().SRand(77);
        Effect* bolt = f.mgr.AddLightningBolt(&ball, &target, r.source, 30, r.onFire, r.crackles);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->mObjA.get(), &target);
        EXPECT_EQ(bolt->mObjB.get(), r.source);
        EXPECT_EQ(bolt->mObjC.get(), &ball);
        EXPECT_EQ(bolt->mEndTick, r.endTick);
        EXPECT_EQ(bolt->mMode, r.mode);
        // 0xFF6666FF is too large for an int, so the cast turns it into the matching negative
        // value and gives both branches the same type.
        EXPECT_EQ(bolt->mColor, r.onFire ? 0xFF6622 : static_cast<int>(0xFF6666FFu));
        const std::vector<Effect*> crackles = All(f.mgr, LightningCrackle);
        ASSERT_EQ(static_cast<int>(crackles.size()), r.crackleCount);
        for (Effect* c : crackles) {
            EXPECT_EQ(c->mTick, r.onFire ? 0 : -30);
            // Within 20 units of a point between the two ends.
            const float minX = std::min(100.0f, r.sx) - 20.5f;
            // Min and max are used because the source may lie on either side of the target. For
            // the first row, with ends at 100 and 160, x may run from 79.5 to 180.5; the extra
            // half unit is slack.
            const float maxX = std::max(100.0f, r.sx) + 20.5f;
            EXPECT_GE(c->mX, minX);
            EXPECT_LE(c->mX, maxX);
        }
        const std::vector<Effect*> embers = All(f.mgr, Ember);
        ASSERT_EQ(static_cast<int>(embers.size()), r.embers);
        for (Effect* e : embers) {
            // Embers gather around the source end, not along the whole bolt as crackles do.
            EXPECT_LE(std::fabs(e->mX - r.sx), 10.0f);
            EXPECT_GT(e->mTick, -35);
        }
    }
}

TEST(EffectMgrBuildersTest, FeverBannerLetterSchedule)
{
    struct Letter {
        int tick;
        int end;
        int size;
        float angle;
        int mode;
    };
    // Line lengths are letter counts: 7 and 5, with a word of 5 put in front for ultra. That
    // word's letters take 5 * 20 = 100 ticks, so the other two lines move from 0 and 15 to 115 and
    // 130, keeping their gap of 15.
    struct Row {
        bool ultra;
        int delay;
        std::vector<int> lineLengths;
        std::vector<int> lineStarts;
    } rows[] = {{false, 0, {7, 5}, {0, 15}}, {true, 10, {5, 7, 5}, {0, 115, 130}}};
    for (const Row& r : rows) {
        Fixture f;
        f.mgr.AddExtremeFever(325.0f, 150.0f, r.ultra, r.delay);
        const std::vector<Effect*> letters = All(f.mgr, ExtremeFever);
        int total = 0;
        for (int n : r.lineLengths)
            total += n;
        ASSERT_EQ(static_cast<int>(letters.size()), total);
        // Runs on across the lines, which relies on the letters coming back line by line and from
        // left to right.
        size_t i = 0;
        for (size_t line = 0; line < r.lineLengths.size(); ++line) {
            const bool top = r.ultra && line == 0;
            const bool middle = (r.ultra ? 1u : 0u) == line;
            for (int j = 0; j < r.lineLengths[line]; ++j, ++i) {
                Effect* e = letters[i];
                // Only the top line is staggered, one letter every 20 ticks; letters of the other
                // lines start together. With a delay of 10, top letter 3 starts at 60, so its tick
                // is -70 and its end tick 240.
                const int start = r.lineStarts[line] + (top ? 20 * j : 0);
                EXPECT_EQ(e->mTick, -start - r.delay) << line << " " << j;
                // Every letter ends 300 + delay ticks after the call.
                EXPECT_EQ(e->mEndTick - e->mTick, 300 + r.delay);
                EXPECT_TRUE(e->mIgnoreSlowMo);
                EXPECT_EQ(e->mPriority, 3);
                if (top) {
                    EXPECT_EQ(e->mMode, 1);
                    EXPECT_EQ(e->mSize, 0);
                } else {
                    EXPECT_EQ(e->mSize, middle ? -500 : 500);
                    EXPECT_FLOAT_EQ(e->mAngle, middle ? 20.0f : 10.0f);
                    // One letter per line is singled out, the first of the middle line with 2 and
                    // the last of the bottom line with 3; the rest keep 0.
                    int mode = 0;
                    if (middle && j == 0)
                        mode = 2;
                    if (!middle && j == r.lineLengths[line] - 1)
                        mode = 3;
                    EXPECT_EQ(e->mMode, mode);
                }
            }
        }
    }
}

TEST(EffectMgrBuildersTest, FeverBannerCellsAndKerning)
{
    Fixture f;
    f.mgr.AddExtremeFever(325.0f, 150.0f, false, 0);
    const std::vector<Effect*> letters = All(f.mgr, ExtremeFever);
    ASSERT_EQ(letters.size(), 12u);
    // "extreme" then "fever" in the alphabet "ultraexmfv".
    const int cells[12] = {5, 6, 2, 3, 5, 7, 5, 8, 5, 9, 5, 3};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(letters[i]->mVariant, cells[i]) << i;
    // Without a localised kerning text the key text reads as one piece
    // without digits: entry 0 becomes 0, the rest are built in.
    const int kern[12] = {0, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
    // Centres seven cells of 78 on 325 and steps half a cell in to reach the middle of the first
    // letter: 325 - 273 + 39 = 91.
    int x0 = static_cast<int>(325.0f - 7 * 78 / 2.0f + 39.0f);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(letters[i]->mX, static_cast<float>(x0 + kern[i])) << i;
        // Kerning counts twice: it moves the letter itself and also the starting point of those
        // after it. Letter 1 sits at 169 - 4 = 165, then x0 becomes 169 + 78 - 4 = 243, which puts
        // letter 2 at 245.
        x0 += 78 + kern[i];
    }
    // The same centring for five letters, moved 22 to the left: 325 - 195 + 39 - 22 = 147.
    x0 = static_cast<int>(325.0f - 5 * 78 / 2.0f + 39.0f - 22.0f);
    for (int i = 7; i < 12; ++i) {
        EXPECT_FLOAT_EQ(letters[i]->mX, static_cast<float>(x0 + kern[i])) << i;
        // This line adds 3 units between letters. The first is at 147 + 4 = 151, x0 goes on to
        // 232, and the next lands at 230.
        x0 += 3 + 78 + kern[i];
    }
    // The lines stand one line height apart, in screen-scaled units.
    EXPECT_GT(letters[7]->mY, letters[0]->mY);
}
