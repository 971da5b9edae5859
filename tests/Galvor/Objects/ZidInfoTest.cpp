// Zid record: hit age, crumbling, flash, blink, glow and sparks over
// updates; keys; record layout; kinds without pictures.

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/FieldHost.h"
#include "Galvor/Objects/LightningSparkEffect.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "support/ObjectStreams.h"

using namespace Tando;
using DataLibTest::B;
using DataLibTest::Bytes;
using DataLibTest::Concat;
using DataLibTest::Hex;
using DataLibTest::Long;
using ObjectTest::ReadStream;
using ObjectTest::WriteStream;

namespace {

// Runs the updates one by one. The object is what a crumbled zid hides at the end, so tests that
// look only at the record pass null.
void Step(ZidInfo& zid, PhysObj* obj, int updates)
{
    for (int i = 0; i < updates; ++i)
        zid.Update(obj);
}

} // namespace

TEST(ZidInfoTest, Defaults)
{
    ZidInfo zid;
    EXPECT_EQ(zid.mZidType, ZIDTYPE_NORMAL);
    EXPECT_TRUE(zid.mVariable);
    EXPECT_FALSE(zid.mHit || zid.mCrumble || zid.mShowFlower);
    EXPECT_EQ(zid.mSparkEffect, nullptr);
}

TEST(ZidInfoTest, HitAgeCounts)
{
    ZidInfo zid;
    zid.SetHit(true);
    Step(zid, nullptr, 10);
    // SetHit itself starts the age at 1, so ten updates make it 11.
    EXPECT_EQ(zid.mHitAge, 11);
    zid.SetHit(false);
    EXPECT_EQ(zid.mHitAge, 0);
    Step(zid, nullptr, 3);
    // An age of 0 means not hit, and updates leave it there.
    EXPECT_EQ(zid.mHitAge, 0);
}

TEST(ZidInfoTest, CrumbleDisappears97UpdatesAfterTheThirdHit)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->SetIsZid(true);
    // The record under test is the object's own, so the object given to Update is the one that it
    // belongs to.
    ZidInfo& zid = *obj->mZidInfo;
    zid.mCrumble = true;
    zid.mCrumbleStage = 2;
    zid.SetHit(true);
    zid.IncCrumble();
    EXPECT_EQ(zid.mCrumbleStage, 3);
    // Stage 3 is as far as hits can take it. A further hit must not push the stage on towards 100,
    // which marks a zid that is gone.
    zid.IncCrumble();
    EXPECT_EQ(zid.mCrumbleStage, 3);
    // Nothing shows for 96 updates; the 97th makes the object both invisible and unable to
    // collide.
    Step(zid, obj.get(), 96);
    EXPECT_TRUE(obj->mCollidable && obj->mVisible);
    Step(zid, obj.get(), 1);
    EXPECT_FALSE(obj->mCollidable || obj->mVisible);
    EXPECT_EQ(zid.mCrumbleStage, 100);
    Step(zid, obj.get(), 5);
    // Stage 100 is final: later updates neither count it up nor start the crumbling again.
    EXPECT_EQ(zid.mCrumbleStage, 100);
}

TEST(ZidInfoTest, UnhitCrumblingZidWaits)
{
    ZidInfo zid;
    zid.mCrumble = true;
    zid.mCrumbleStage = 3;
    // 200 updates are more than twice the 97 that a hit zid needs, so the missing hit is what
    // holds the stage at 3.
    Step(zid, nullptr, 200);
    EXPECT_EQ(zid.mCrumbleStage, 3);
}

TEST(ZidInfoTest, FlashRunsToOneHundred)
{
    ZidInfo zid;
    zid.DoFlash(1);
    // The flash begins at 1 and counts up, so 98 updates bring it to 99. The value 100 is still
    // reached and lasts one update before the counter drops to 0.
    Step(zid, nullptr, 98);
    EXPECT_EQ(zid.mFlashCounter, 99);
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mFlashCounter, 100);
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mFlashCounter, 0);
    EXPECT_EQ(zid.mFlashKind, 1); // the kind stays; only blinks clear it
}

TEST(ZidInfoTest, BlinkCountsDown)
{
    ZidInfo zid;
    zid.DoFlashBlink(2);
    EXPECT_EQ(zid.mFlashCounter, 99);
    // Kind 10 marks a blink. It turns the direction of the counter round: 99 down to 0, where a
    // flash goes from 1 up to 100.
    EXPECT_EQ(zid.mFlashKind, 10);
    Step(zid, nullptr, 98);
    EXPECT_EQ(zid.mFlashCounter, 1);
    EXPECT_EQ(zid.mFlashKind, 10);
    // The kind is cleared in the same update that brings the counter to 0, so no later update
    // finds kind 10 with nothing left to count.
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mFlashCounter, 0);
    EXPECT_EQ(zid.mFlashKind, 0);
}

TEST(ZidInfoTest, CountersFromFilesNeverOverflow)
{
    ZidInfo zid;
    // These fields are read from a record and can hold any value. Adding 1 to INT32_MAX is
    // undefined for a signed integer, so the age must stop at the top.
    zid.mHitAge = INT32_MAX;
    zid.mFlashCounter = INT32_MAX;
    zid.mFlashKind = 1;
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mHitAge, INT32_MAX);
    EXPECT_EQ(zid.mFlashCounter, 0); // past 100: the flash ends

    // The same at the other end: a blink counts down, and taking 1 from INT32_MIN would overflow.
    // A counter already below zero ends the blink at once.
    zid.mFlashCounter = INT32_MIN;
    zid.mFlashKind = 10;
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mFlashCounter, 0);
    EXPECT_EQ(zid.mFlashKind, 0);
}

TEST(ZidInfoTest, GlowEasesAndStopsAtOne)
{
    ZidInfo zid;
    zid.mGlowTarget = 1.0f;
    Step(zid, nullptr, 1);
    // Each update adds 0.04, so 1.0 takes 25 updates: the 1 + 1 + 23 made here.
    EXPECT_EQ(zid.mGlow, 0.04f);
    Step(zid, nullptr, 1);
    EXPECT_EQ(zid.mGlow, 0.08f);
    Step(zid, nullptr, 23);
    // The comparison is exact. Sums of 0.04f need not meet 1.0 by themselves, so the glow has to
    // be set to its target when it gets there.
    EXPECT_EQ(zid.mGlow, 1.0f);
    Step(zid, nullptr, 5);
    EXPECT_EQ(zid.mGlow, 1.0f);
    EXPECT_EQ(zid.mSparkEffect, nullptr);

    // Going down must also land exactly on the target, and 20 updates are enough for each of the
    // two halves.
    zid.mGlowTarget = 0.5f;
    Step(zid, nullptr, 20);
    EXPECT_EQ(zid.mGlow, 0.5f);
    zid.mGlowTarget = 0.0f;
    Step(zid, nullptr, 20);
    EXPECT_EQ(zid.mGlow, 0.0f);
}

TEST(ZidInfoTest, GlowTargetTwoKeepsSparksThenLetsThemDie)
{
    ZidInfo zid;
    zid.mGlowTarget = 2.0f;
    Step(zid, nullptr, 30);
    // A target above 1 does not make the glow brighter, which still stops at 1.0. It asks for the
    // sparks as well.
    EXPECT_EQ(zid.mGlow, 1.0f);
    ASSERT_NE(zid.mSparkEffect, nullptr);
    EXPECT_EQ(zid.mSparkEffect->GetScale(), 0.5f);
    // Sparks start now and then, not every update.
    for (int i = 0; i < 500 && zid.mSparkEffect->GetSparkCount() == 0; ++i)
        zid.Update(nullptr);
    EXPECT_GT(zid.mSparkEffect->GetSparkCount(), 0);

    zid.mGlowTarget = 0.0f;
    int updates = 0;
    // Update may delete the effect, so the pointer is looked at again before each pass. The limit
    // of 1000 keeps a fault from hanging the test.
    while (zid.mSparkEffect && updates < 1000) {
        zid.Update(nullptr);
        ++updates;
    }
    EXPECT_EQ(zid.mSparkEffect, nullptr);
    // No new sparks: the last one runs out within its life, and the update
    // after that deletes the effect.
    EXPECT_GT(updates, 1);
    // The life is taken from a newly made effect, so the limit follows if that default changes.
    EXPECT_LE(updates, LightningSparkEffect().mSparkLife + 1);
}

TEST(ZidInfoTest, ResetKeepsHitAndSparks)
{
    ZidInfo zid;
    zid.SetHit(true);
    zid.mCrumbleStage = 3;
    zid.DoFlash(2);
    zid.mGlowTarget = 2.0f;
    // The sparks are made by an update and not by setting the target, so one has to run before
    // Reset for there to be an effect to keep.
    zid.Update(nullptr);
    zid.Reset();
    EXPECT_TRUE(zid.mHit);
    EXPECT_NE(zid.mSparkEffect, nullptr);
    // The age goes back to 0 although the hit flag stays set, so after a Reset the two no longer
    // agree.
    EXPECT_EQ(zid.mHitAge, 0);
    EXPECT_EQ(zid.mCrumbleStage, 0);
    EXPECT_EQ(zid.mFlashCounter, 0);
    EXPECT_EQ(zid.mFlashKind, 0);
    EXPECT_EQ(zid.mGlow, 0.0f);
    EXPECT_EQ(zid.mGlowTarget, 0.0f);
}

TEST(ZidInfoTest, Keys)
{
    ZidInfo zid;
    // Numbers are cut, not rounded: 2.9 becomes 2, which is ZIDTYPE_GOAL, and reading the key back
    // gives 2.0.
    EditVal v(2.9);
    EXPECT_TRUE(zid.EditGetSetVal("zid_type", v, true, true));
    EXPECT_EQ(zid.mZidType, ZIDTYPE_GOAL);
    // With the third argument false the call goes the other way and fills the value from the
    // record.
    EditVal out(0.0);
    EXPECT_TRUE(zid.EditGetSetVal("zid_type", out, false, true));
    EXPECT_EQ(out.ToNum(), 2.0);
    EditVal no(0.0);
    EXPECT_TRUE(zid.EditGetSetVal("zid_variable", no, true, true));
    EXPECT_FALSE(zid.mVariable);
    // A flag can be set from text as well as from a number.
    EditVal yes(std::string("1"));
    EXPECT_TRUE(zid.EditGetSetVal("zid_crumble", yes, true, true));
    EXPECT_TRUE(zid.mCrumble);
    // An unknown key is refused by returning false, even with a value that another key accepts.
    EXPECT_FALSE(zid.EditGetSetVal("zid_other", yes, true, true));
}

TEST(ZidInfoTest, QuietRecordIsTwoBytes)
{
    ZidInfo zid;
    zid.mZidType = ZIDTYPE_SCORE;
    // The type byte 3, then a flag byte in which only 0x02 is set, for mVariable, which is true by
    // default. Counters that are 0 take up no bytes.
    EXPECT_EQ(Hex(WriteStream([&](DataSync& sync) { zid.SyncState(sync); })), "03 02");
}

TEST(ZidInfoTest, RecordRoundTripDropsGlow)
{
    ZidInfo zid;
    zid.mZidType = static_cast<ZidType>(200); // any byte is kept as read
    zid.mHit = true;
    zid.mVariable = false;
    zid.mCrumble = true;
    zid.mShowFlower = true;
    zid.mHitAge = 70000;
    zid.mFlashCounter = 33;
    zid.mFlashKind = 10;
    zid.mCrumbleStage = 3;
    zid.mGlow = 0.5f;
    zid.mGlowTarget = 2.0f;
    const Bytes written = WriteStream([&](DataSync& sync) { zid.SyncState(sync); });
    // 0xFD is every bit but 0x02, since mVariable is false: three bits for the other flags and
    // four that say which of the counters follow. The glow and its target are set above but are
    // not in the bytes.
    EXPECT_EQ(Hex(written), Hex(Concat({B({200, 0xFD}), Long(70000), Long(33), B({10, 3})})));

    ZidInfo back;
    back.mGlow = 0.7f;
    ReadStream(written, [&](DataSync& sync) { back.SyncState(sync); });
    EXPECT_EQ(back.mZidType, 200);
    EXPECT_TRUE(back.mHit && back.mCrumble && back.mShowFlower);
    EXPECT_FALSE(back.mVariable);
    EXPECT_EQ(back.mHitAge, 70000);
    EXPECT_EQ(back.mFlashCounter, 33);
    EXPECT_EQ(back.mFlashKind, 10);
    EXPECT_EQ(back.mCrumbleStage, 3);
    EXPECT_EQ(back.mSparkEffect, nullptr);

    // Absent fields read as 0 whatever the record held before.
    ZidInfo quiet;
    quiet.mHitAge = 5;
    quiet.mFlashKind = 2;
    // A record of type 1 with just the mVariable flag, so none of the counters follows it.
    ReadStream(B({1, 0x02}), [&](DataSync& sync) { quiet.SyncState(sync); });
    EXPECT_EQ(quiet.mHitAge, 0);
    EXPECT_EQ(quiet.mFlashKind, 0);
}

TEST(ZidInfoTest, OnlyKindsOneToFourHavePictures)
{
    ZidInfo zid;
    struct Case {
        int type;
        bool hit;
        int index;
    };
    // Unhit pictures come first, at type - 1, and the hit ones four places later: type 4 gives 3
    // unhit and 4 - 1 + 4 = 7 hit. Any other type gives -1, also when hit.
    const Case cases[] = {{1, false, 0}, {4, false, 3},  {1, true, 4},    {4, true, 7},
                          {0, true, -1}, {5, false, -1}, {255, true, -1}, {-1, false, -1}};
    for (const Case& c : cases) {
        zid.mZidType = static_cast<ZidType>(c.type);
        zid.mHit = c.hit;
        EXPECT_EQ(zid.GetImageIndex(), c.index) << c.type;
        EXPECT_EQ(zid.HasDrawableType(), c.index >= 0);
    }
    // -1 and 8 lie just outside the eight pictures, on either side, and must give null instead of
    // an entry beyond them.
    EXPECT_EQ(ZidInfo::GetZidImage(-1, false), nullptr);
    EXPECT_EQ(ZidInfo::GetZidImage(8, true), nullptr);
}

namespace {

// Records the pictures a brick is asked to draw.
struct BrickDouble {
    // ZidInfo::DrawBrick takes this type although it has no base class, so it depends only on the
    // names and arguments of these members. They must change together with the calls it makes.
    void DrawBrick(Graphics*, int index) { mDrawn.push_back(index); }
    void DrawPoly(Graphics*, int, int) { ++mOutlines; }
    TandoVector2 GetCenter() { return TandoVector2(10.0f, 20.0f); }
    std::vector<int> mDrawn;
    int mOutlines = 0;
};

// A round zid at rest whose pictures are not bound: drawing draws nothing
// but runs the overlay passes.
struct BallDouble {
    float mX = 50.0f;
    float mY = 60.0f;
    float mVelX = 0.0f;
    float mVelY = 0.0f;
    // With no field set, drawing has to manage without one.
    FieldHost* mField = nullptr;
};

} // namespace

TEST(ZidInfoTest, BrickDrawingPicksPicturesAndOverlays)
{
    Graphics g;
    ZidInfo zid;
    zid.mZidType = ZIDTYPE_SCORE;
    BrickDouble plain;
    zid.DrawBrick(&plain, &g, false);
    EXPECT_EQ(plain.mDrawn, std::vector<int>{2});

    // A blink draws the lit picture over the unlit one and leaves the hit flag.
    zid.DoFlashBlink(1);
    zid.Update(nullptr);
    BrickDouble blink;
    zid.DrawBrick(&blink, &g, false);
    // Type 3 is picture 2 unhit and 2 + 4 = 6 hit. The order counts, as the lit picture must come
    // last to lie on top.
    EXPECT_EQ(blink.mDrawn, (std::vector<int>{2, 6}));
    EXPECT_FALSE(zid.mHit);
    // The overlay changes the draw mode and colorizing for its own pass. If it left them set,
    // whatever is drawn next would be affected.
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());

    // Glow: one more pass of the same picture.
    zid.Reset();
    zid.mGlow = 0.5f;
    BrickDouble glow;
    zid.DrawBrick(&glow, &g, false);
    EXPECT_EQ(glow.mDrawn, (std::vector<int>{2, 2}));

    // Outline modes: 1 adds the outline; 2 leaves the zid part out (the
    // editor draws outlines itself then).
    zid.mGlow = 0.0f;
    for (int mode : {1, 2}) {
        GameServices services;
        services.mOutlineMode = mode;
        const GameServices* before = GameServices::Install(&services);
        BrickDouble b;
        zid.DrawBrick(&b, &g, false);
        EXPECT_EQ(b.mDrawn.size(), mode == 1 ? 1u : 0u);
        EXPECT_EQ(b.mOutlines, mode == 1 ? 1 : 0);
        // The services object lives on the stack of this pass, so the earlier one must be put back
        // before it goes, or the installed pointer would dangle.
        GameServices::Install(before);
    }

    // Kinds without pictures draw nothing at all.
    for (int type : {0, 5, 200}) {
        zid.mZidType = static_cast<ZidType>(type);
        BrickDouble none;
        zid.DrawBrick(&none, &g, false);
        EXPECT_TRUE(none.mDrawn.empty());
        EXPECT_EQ(none.mOutlines, 0);
    }
}

TEST(ZidInfoTest, RoundZidDrawingRestoresTheState)
{
    Graphics g;
    ZidInfo zid;
    BallDouble ball;
    zid.DoFlashBlink(2);
    // The blink needs its lit pass here too, so the checks below show that the hit flag, draw mode
    // and colorizing are put back after it.
    zid.Update(nullptr);
    zid.DrawBall(&ball, &g, false);
    EXPECT_FALSE(zid.mHit);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    zid.mZidType = static_cast<ZidType>(9);
    zid.DrawBall(&ball, &g, false); // no picture, no pulse: nothing happens
    SmartPtr<PhysObj> holder = new PhysObj();
    zid.DoFlash(0);
    // No expectation follows: the light pass only has to run to its end for an object with this
    // little set up.
    zid.DrawLight(holder.get(), &g);
}
