// One effect record: its tick and slow-motion rules, the kinds' own rules
// stepped tick by tick, and its record in the saved board at the current
// version and each older gate.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Objects/Ball.h"
#include "support/DataLibBytes.h"

using namespace Tando;
using DataLibTest::B;
using DataLibTest::Bytes;
using DataLibTest::Concat;
using DataLibTest::Long;

namespace {

Bytes Float(float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return Long(bits);
}

Bytes Write(Effect& e, int version)
{
    DataWriter writer;
    writer.OpenMemory(64);
    DataSync sync(writer);
    sync.SetVersion(version);
    e.SyncState(sync);
    return DataLibTest::MemoryBytes(writer);
}

void Read(Effect& e, const Bytes& bytes, int version)
{
    DataReader reader;
    reader.OpenMemory(bytes.data(), bytes.size(), false);
    DataSync sync(reader);
    sync.SetVersion(version);
    e.SyncState(sync);
    sync.SyncPointers();
}

Effect Make(EffectType type, int endTick)
{
    Effect e;
    e.mType = type;
    e.mEndTick = endTick;
    return e;
}

TEST(EffectTest, ConstructorAndResetZeroEveryFieldButTheReferences)
{
    Effect e;
    EXPECT_EQ(static_cast<int>(e.mType), 0);
    EXPECT_EQ(e.mTick, 0);
    EXPECT_EQ(e.mEndTick, 0);
    EXPECT_EQ(e.mPriority, 0);
    EXPECT_FALSE(e.mIgnoreSlowMo);
    SmartPtr<PhysObj> ball(new Ball(false));
    e.mObjA = ball.get();
    e.mX = 5.0f;
    e.mMode = 3;
    e.Reset();
    EXPECT_EQ(e.mX, 0.0f);
    EXPECT_EQ(e.mMode, 0);
    EXPECT_EQ(e.mObjA.get(), ball.get());
}

TEST(EffectTest, LivesOnTicksZeroToItsEndTickInclusive)
{
    Effect e = Make(Explosion, 100);
    int ticks = 0;
    while (e.Update(false))
        ++ticks;
    EXPECT_EQ(ticks, 100);   // ticks 1..100 pass
    EXPECT_EQ(e.mTick, 101); // the update that makes it 101 ends it

    Effect forever = Make(Explosion, 0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(forever.Update(false));
}

TEST(EffectTest, StartDelayRunsDownOnFullTicksOnly)
{
    Effect e = Make(Explosion, 10);
    e.mTick = -3;
    e.mVX = 1.0f;
    // Sub-steps neither age nor move a waiting effect.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(e.UpdateSlowMo(0.5f));
    EXPECT_EQ(e.mTick, -3);
    EXPECT_EQ(e.mX, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(e.Update(false));
    EXPECT_EQ(e.mTick, 0);
    EXPECT_EQ(e.mX, 1.0f); // tick 0 moves: the delay is over

    // An effect that ignores slow motion waits out its delay in sub-steps.
    Effect fast = Make(Explosion, 10);
    fast.mTick = -2;
    fast.mIgnoreSlowMo = true;
    fast.UpdateSlowMo(0.1f);
    fast.UpdateSlowMo(0.1f);
    EXPECT_EQ(fast.mTick, 0);
}

TEST(EffectTest, GravityCapsTheFallAtTenAndNothingCapsWithout)
{
    struct Row {
        float gravity, vy;
        std::vector<float> ys; // after each tick
        float finalVy;
    } rows[] = {
        {0.0f, 20.0f, {20.0f, 40.0f, 60.0f}, 20.0f},
        {0.05f, 9.98f, {9.98f, 19.98f, 29.98f}, 10.0f},
        {-1.0f, 1.0f, {1.0f, 2.0f, 3.0f}, 1.0f}, // negative gravity is no gravity
    };
    for (const Row& r : rows) {
        Effect e = Make(Streak, 0);
        e.mGravity = r.gravity;
        e.mVY = r.vy;
        for (float y : r.ys) {
            ASSERT_TRUE(e.Update(false));
            EXPECT_FLOAT_EQ(e.mY, y) << r.gravity;
        }
        EXPECT_FLOAT_EQ(e.mVY, r.finalVy) << r.gravity;
    }
}

TEST(EffectTest, SlowMotionMovesByTheRateAndAgesOnFullStepsOnly)
{
    // A board at a quarter speed: four sub-steps, then one full step.
    Effect e = Make(Streak, 100);
    e.mVX = 2.0f;
    e.mGravity = 0.4f;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(e.UpdateSlowMo(0.25f));
    EXPECT_TRUE(e.Update(true));
    EXPECT_EQ(e.mTick, 1);
    EXPECT_FLOAT_EQ(e.mX, 2.0f);
    EXPECT_FLOAT_EQ(e.mVY, 0.4f);

    // One that ignores slow motion has a full tick in each sub-step and none
    // in the slowed full step.
    Effect cameo = Make(Streak, 3);
    cameo.mIgnoreSlowMo = true;
    cameo.mVX = 1.0f;
    EXPECT_TRUE(cameo.UpdateSlowMo(0.25f));
    EXPECT_TRUE(cameo.Update(true));
    EXPECT_EQ(cameo.mTick, 1);
    EXPECT_FLOAT_EQ(cameo.mX, 1.0f);
    EXPECT_TRUE(cameo.UpdateSlowMo(0.25f));
    EXPECT_TRUE(cameo.UpdateSlowMo(0.25f));
    EXPECT_FALSE(cameo.UpdateSlowMo(0.25f)); // its end comes in a sub-step
}

// The kinds' own rules, stepped tick by tick.
TEST(EffectTest, KindRulesTickByTick)
{
    struct Row {
        const char* name;
        EffectType type;
        float x, y, vx, vy;
        int endTick;
        int ticks;  // updates run
        bool alive; // after them
        float wantX, wantY;
        int wantEndTick;
    } rows[] = {
        // Rises 1 a tick from 300: below -20 after tick 321, so tick 322
        // ends it and the next update erases it.
        {"bubble", Bubble, 100.0f, 300.0f, 0.0f, -1.0f, 0, 321, true, 100.0f, -21.0f, 0},
        {"bubble ends", Bubble, 100.0f, 300.0f, 0.0f, -1.0f, 0, 323, false, 100.0f, -22.0f, 322},
        // Past the right edge it turns back.
        {"star turns", FeverStar, 660.0f, 100.0f, 2.0f, 0.0f, 500, 1, true, 658.0f, 100.0f, 500},
        {"star falls out", FeverStar, 100.0f, 631.0f, 0.0f, 0.0f, 500, 1, true, 100.0f, 631.0f, 1},
        {"hat falls out", Hat, 100.0f, 631.0f, 0.0f, 0.0f, 500, 2, false, 100.0f, 631.0f, 1},
        // Sparkles slow by 3 % a tick, before they move.
        {"flower sparkle", FlowerSparkle, 0.0f, 0.0f, 1.0f, 0.0f, 100, 2, true, 0.97f + 0.9409f, 0.0f, 100},
        // A mote's rise slows by 1 % a tick.
        {"catcher mote", CatcherMote, 0.0f, 0.0f, 0.0f, 1.0f, 100, 2, true, 0.0f, 0.99f + 0.9801f, 100},
        // A kind nothing makes only ages and moves.
        {"no kind", static_cast<EffectType>(45), 0.0f, 0.0f, 1.0f, 1.0f, 3, 3, true, 3.0f, 3.0f, 3},
        {"no kind ends", static_cast<EffectType>(99), 0.0f, 0.0f, 1.0f, 1.0f, 3, 4, false, 3.0f, 3.0f, 3},
    };
    for (const Row& r : rows) {
        Effect e = Make(r.type, r.endTick);
        e.mX = r.x;
        e.mY = r.y;
        e.mVX = r.vx;
        e.mVY = r.vy;
        bool alive = true;
        for (int i = 0; i < r.ticks && alive; ++i)
            alive = e.Update(false);
        EXPECT_EQ(alive, r.alive) << r.name;
        EXPECT_NEAR(e.mX, r.wantX, 1e-4) << r.name;
        EXPECT_NEAR(e.mY, r.wantY, 1e-4) << r.name;
        EXPECT_EQ(e.mEndTick, r.wantEndTick) << r.name;
    }
}

TEST(EffectTest, CoinSpinsPastEdgeOnAnglesAndStopsOnItsFace)
{
    for (int face : {1, 0}) {
        Effect coin = Make(CoinFlip, 250);
        coin.mSize = 100;
        coin.mColor = face;
        int stopTick = -1;
        for (int i = 0; i < 250 && stopTick < 0; ++i) {
            const int before = coin.mSize;
            ASSERT_TRUE(coin.Update(false));
            if (coin.mSize < 0) {
                stopTick = coin.mTick;
                EXPECT_EQ(coin.mSize, -coin.mTick);
                EXPECT_GE(stopTick, 101); // at most 149 ticks left
                // Stops where it would have passed 0 (heads) or 180 (tails).
                if (face == 1)
                    EXPECT_GT(before, 350);
                else
                    EXPECT_TRUE(before <= 180 && before >= 171) << before;
                break;
            }
            EXPECT_FALSE(coin.mSize >= 88 && coin.mSize <= 92) << coin.mSize;
            EXPECT_FALSE(coin.mSize >= 268 && coin.mSize <= 272) << coin.mSize;
        }
        EXPECT_GT(stopTick, 0) << face;
        // A stopped coin stays stopped.
        const int stopped = coin.mSize;
        coin.Update(false);
        EXPECT_EQ(coin.mSize, stopped);
    }
}

TEST(EffectTest, FeverSparkSlowsOnlyWithASwirlAndCountsItsTicks)
{
    Effect plain = Make(FeverSpark, 100);
    plain.mVX = 2.0f;
    Effect swirl = plain;
    swirl.mMode = 1;
    for (int i = 0; i < 2; ++i) {
        plain.Update(false);
        swirl.Update(false);
    }
    EXPECT_FLOAT_EQ(plain.mVX, 2.0f);
    EXPECT_FLOAT_EQ(swirl.mVX, 2.0f * 0.95f * 0.95f);
    EXPECT_EQ(plain.mVariant, 2);
    // In slow motion its rule runs in the sub-steps, not in the slowed full step.
    swirl.Update(true);
    EXPECT_EQ(swirl.mVariant, 2);
    swirl.UpdateSlowMo(0.5f);
    EXPECT_EQ(swirl.mVariant, 3);
}

TEST(EffectTest, BallHoleSinksTowardTheHoleAndStaysWithoutIt)
{
    SmartPtr<PhysObj> ball(new Ball(false));
    SmartPtr<PhysObj> hole(new Ball(false));
    hole->SetPos(100.0f, 0.0f);
    Effect e = Make(BallHole, 10);
    e.mObjA = ball.get();
    e.mObjB = hole.get();
    ASSERT_TRUE(e.Update(false));
    // v = (0 + 100 * 0.2) * 0.7 = 14
    EXPECT_FLOAT_EQ(e.mVX, 14.0f);
    EXPECT_FLOAT_EQ(e.mX, 14.0f);
    ASSERT_TRUE(e.Update(false));
    // v = (14 + 86 * 0.2) * 0.7
    EXPECT_FLOAT_EQ(e.mVX, 21.84f);
    EXPECT_FLOAT_EQ(e.mX, 35.84f);

    Effect lost = Make(BallHole, 10);
    lost.mVX = 3.0f;
    lost.Update(false);
    EXPECT_EQ(lost.mX, 0.0f);
}

TEST(EffectTest, RibbonOfKindTwoTurnsAcedWithoutABoard)
{
    Effect e = Make(Ribbon, 0);
    e.mVariant = 2;
    for (int i = 0; i < 80; ++i)
        e.Update(false);
    EXPECT_EQ(e.mVariant, 2);
    e.Update(false); // tick 81
    EXPECT_EQ(e.mVariant, 1);
    EXPECT_EQ(e.mMode, 20);
    EXPECT_EQ(e.mTick, 0);
}

// ---- the record ----

TEST(EffectTest, RecordIsByteExactAtTheCurrentVersion)
{
    Effect e = Make(FeverStar, 200);
    e.mTick = -5;
    e.mX = 1.5f;
    e.mY = -2.0f;
    e.mVY = 3.0f;
    e.mColor = 0x123456;
    e.mVariant = 3;
    e.mMode = -1; // kept as the byte 255
    e.mIgnoreSlowMo = true;
    e.mPriority = -1;
    const Bytes want = Concat({B({17, 0, 0, 0}), Long(static_cast<uint32_t>(-5)), Long(200), Float(1.5f), Float(-2.0f),
                               // vy, colour and variant present
                               B({0x02 | 0x10 | 0x80}),
                               // flag and mode present
                               B({0x02 | 0x08}), Float(3.0f), Long(0x123456), B({3}), B({255}), B({0xFF})});
    EXPECT_EQ(DataLibTest::Hex(Write(e, 86)), DataLibTest::Hex(want));

    Effect back;
    back.mX = 99.0f;
    Read(back, want, 86);
    EXPECT_EQ(back.mType, FeverStar);
    EXPECT_EQ(back.mTick, -5);
    EXPECT_EQ(back.mEndTick, 200);
    EXPECT_EQ(back.mX, 1.5f);
    EXPECT_EQ(back.mVX, 0.0f);
    EXPECT_EQ(back.mVY, 3.0f);
    EXPECT_EQ(back.mColor, 0x123456);
    EXPECT_EQ(back.mVariant, 3);
    EXPECT_EQ(back.mMode, 255);
    EXPECT_TRUE(back.mIgnoreSlowMo);
    EXPECT_EQ(back.mPriority, -1);
}

TEST(EffectTest, RecordKeepsEveryFieldAtTheCurrentVersion)
{
    Effect e = Make(SpookyGhost, 80);
    e.mTick = 3;
    e.mX = 4.0f;
    e.mY = 5.0f;
    e.mVX = 6.0f;
    e.mVY = 7.0f;
    e.mSize = -8;
    e.mGravity = 0.5f;
    e.mColor = 9;
    e.mAngle = 1.25f;
    e.mAngleStep = -0.5f;
    e.mVariant = 200;
    e.mMode = 7;
    e.mPriority = 3;
    Effect back;
    Read(back, Write(e, 86), 86);
    EXPECT_EQ(back.mSize, -8);
    EXPECT_EQ(back.mGravity, 0.5f);
    EXPECT_EQ(back.mAngle, 1.25f);
    EXPECT_EQ(back.mAngleStep, -0.5f);
    EXPECT_EQ(back.mVariant, 200);
    EXPECT_EQ(back.mMode, 7);
    EXPECT_EQ(back.mPriority, 3);
    EXPECT_EQ(back.mVX, 6.0f);
}

TEST(EffectTest, OlderRecordsReadAtEachGate)
{
    const Bytes head = Concat({B({6, 0, 0, 0}), Long(1), Long(50), Float(10.0f), Float(20.0f)});
    struct Row {
        int version;
        Bytes rest;
        float vx;
        int size;
        int priority;
        int mode;
    } rows[] = {
        // Up to 16: velocity and a 16-bit size; nothing more.
        {16, Concat({Float(1.0f), Float(2.0f), B({0x34, 0x12})}), 1.0f, 0x1234, 0, 0},
        // 17 to 34: one bit group and the present fields.
        {30, Concat({B({0x01}), Float(1.0f)}), 1.0f, 0, 0, 0},
        // 35 to 43: the priority byte too.
        {40, Concat({B({0x01 | 0x04}), Float(1.0f), Long(7), B({0xFE})}), 1.0f, 7, -2, 0},
        // 44 on: the second bit group.
        {44, Concat({B({0x00}), B({0x08}), B({9}), B({2})}), 0.0f, 0, 2, 9},
    };
    for (const Row& r : rows) {
        Effect e;
        const Bytes bytes = Concat({head, r.rest});
        DataReader reader;
        reader.OpenMemory(bytes.data(), bytes.size(), false);
        DataSync sync(reader);
        sync.SetVersion(r.version);
        e.SyncState(sync);
        EXPECT_FALSE(reader.CanReadBytes(1)) << r.version; // read to the end
        EXPECT_EQ(e.mType, Streak) << r.version;
        EXPECT_EQ(e.mEndTick, 50) << r.version;
        EXPECT_EQ(e.mY, 20.0f) << r.version;
        EXPECT_EQ(e.mVX, r.vx) << r.version;
        EXPECT_EQ(e.mSize, r.size) << r.version;
        EXPECT_EQ(e.mPriority, r.priority) << r.version;
        EXPECT_EQ(e.mMode, r.mode) << r.version;
        EXPECT_FALSE(e.mObjA.get()) << r.version;
    }
}

TEST(EffectTest, DamagedRecordsAreRefused)
{
    Effect good = Make(Streak, 10);
    good.mVX = 1.0f;
    const Bytes bytes = Write(good, 86);
    // Every cut short of the whole record.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Effect e;
        EXPECT_THROW(Read(e, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)), 86), DataReaderException) << n;
    }
    // Values no game makes, which would overflow the arithmetic.
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"tick", Concat({B({6, 0, 0, 0}), Long(0x7FFFFFFF), Long(10), Float(0.0f), Float(0.0f), B({0, 0, 0})})},
        {"end tick", Concat({B({6, 0, 0, 0}), Long(0), Long(0x80000000u), Float(0.0f), Float(0.0f), B({0, 0, 0})})},
        {"x", Concat({B({6, 0, 0, 0}), Long(0), Long(10), Float(1e30f), Float(0.0f), B({0, 0, 0})})},
        {"nan", Concat({B({6, 0, 0, 0}), Long(0), Long(10), Float(0.0f), Long(0x7FC00000u), B({0, 0, 0})})},
        {"size", Concat({B({6, 0, 0, 0}), Long(0), Long(10), Float(0.0f), Float(0.0f), B({0x04, 0}), Long(0x7FFFFFF0u),
                         B({0})})},
    };
    for (const Row& r : rows) {
        Effect e;
        EXPECT_THROW(Read(e, r.bytes, 86), DataReaderException) << r.name;
    }
}

} // namespace
