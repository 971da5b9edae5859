// The particle emitter: emission counts by rate and shape, the owed
// fast-forward, trigger and sleep, particle fades and deaths, the image
// name, the pool, the record at both versions and its refusals, and the
// object factory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Effects/GameParticle.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

// Runs emitters without the application, on a private image cache and a private set of game
// services that SetUp installs and TearDown takes down again. A typical test sets fields on an
// emitter, calls Update a number of times and counts or inspects the live particles. The record
// tests write an emitter to memory and read the bytes into another at the same sync version, 86.
// Particle totals are kept by the installed services, so each test starts its count afresh.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = TandoTest::TestScratchDir("/tmp/emitter").string() + "/";
        SetResourceDirOption(root);
        SetResourceDirOption(std::string());
        SetResourceDirOption(root);
        mServices.mPictures = &mCache;
        mServices.mEmitterMaker = &Emitter::Make;
        // Install hands back the services it replaces. TearDown needs them, because mServices dies
        // with the fixture.
        mSavedServices = GameServices::Install(&mServices);
        // No file is read: a path containing "missing" fails with null and any other gives an
        // empty image. The paths asked for are kept in order, so a test can check how a name was
        // turned into a path.
        mCache.SetLoader([this](const std::string& path) -> MemoryImage* {
            mAsked.push_back(path);
            return path.find("missing") == std::string::npos ? new MemoryImage() : nullptr;
        });
        // Start places and spreads are random, so a fixed seed makes each run the same.
        srandom(1);
    }
    // The emitters are locals of the test bodies, so they are destroyed before this runs and still
    // find their services in place. The loader refers to the fixture and is removed along with the
    // services.
    void TearDown() override
    {
        mCache.Clear();
        mCache.SetLoader(nullptr);
        GameServices::Install(mSavedServices);
        SetResourceDirOption(std::string());
    }

    // An emitter that owes no fast-forward and whose particles outlive the
    // test.
    static SmartPtr<Emitter> Quiet()
    {
        SmartPtr<Emitter> e(new Emitter());
        e->mPendingFastForward = 0;
        // Durations are in seconds at 100 steps a second, so this is a life of 10000 steps.
        e->mDuration = 100.0f;
        // The default pool of 100 would cut short the rate test, which expects up to 133 live
        // particles.
        e->SetMaxParticles(1000);
        return e;
    }

    static void Steps(Emitter& e, int n)
    {
        for (int i = 0; i < n; ++i)
            e.Update();
    }

    // The bytes are copied out while the sync that made the writer is still alive. The version set
    // here must match the one in Read.
    static std::vector<uint8_t> Write(Emitter& e)
    {
        DataSync sync;
        DataWriter* writer = sync.StartWriteMemory(256);
        sync.SetVersion(86);
        e.SyncState(sync);
        return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }

    static void Read(Emitter& e, const std::vector<uint8_t>& bytes)
    {
        DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        sync.SetVersion(86);
        e.SyncState(sync);
    }

    ImageMgr mCache;
    GameServices mServices;
    const GameServices* mSavedServices = nullptr;
    std::vector<std::string> mAsked;
};

} // namespace

TEST_F(EmitterTest, DefaultsAndPlacement)
{
    SmartPtr<Emitter> e(new Emitter());
    EXPECT_EQ(e->GetClass(), PHYSOBJ_CLASS_EMITTER);
    EXPECT_EQ(e->mType, PHYSOBJ_TYPE_EMITTER);
    EXPECT_FLOAT_EQ(e->GetXPos(), 300.0f);
    EXPECT_FLOAT_EQ(e->GetYPos(), 200.0f);
    // The default area is 150 on a side around the centre: 300 - 75 = 225 and 200 + 75 = 275.
    EXPECT_FLOAT_EQ(e->mLeft, 225.0f);
    EXPECT_FLOAT_EQ(e->mBottom, 275.0f);
    // A pool of 100, none allocated before a particle is emitted.
    EXPECT_EQ(e->mMaxParticles, 100);
    EXPECT_TRUE(e->mParticles.empty());
    EXPECT_FALSE(e->mSleeping);
    EXPECT_EQ(e->mRateCurve.mMode, CurvedVal::MODE_WRAP);
    e->SetPos(10.0f, 20.0f);
    e->SetSize(40, 10);
    // The edges follow the centre and the new size: 10 - 40 / 2 = -10, and the top is 20 - 10 / 2
    // = 15. After the move by 5 the right edge is 10 + 20 + 5 = 35.
    EXPECT_FLOAT_EQ(e->mLeft, -10.0f);
    EXPECT_FLOAT_EQ(e->mTop, 15.0f);
    e->Translate(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(e->mRight, 35.0f);
    EXPECT_FLOAT_EQ(e->GetYPos(), 25.0f);
}

TEST_F(EmitterTest, RateGivesParticlesPerStep)
{
    // A circular area emits a third more at the same rate: 0.1 * 1000 * 4 / 3 is 133.
    struct Row {
        bool circular;
        float rate;
        int steps;
        int expected;
    } rows[] = {{false, 0.1f, 1000, 100}, {true, 0.1f, 1000, 133}, {false, 0.5f, 20, 10}, {false, 0.0f, 100, 0}};
    for (const Row& r : rows) {
        SmartPtr<Emitter> e = Quiet();
        e->mCircular = r.circular;
        e->mRateCurve = r.rate;
        Steps(*e, r.steps);
        // The owed fraction is summed in floating point, so a whole particle may come out a step
        // early or late. One either way is allowed.
        EXPECT_NEAR(e->GetLiveCount(), r.expected, 1) << r.circular << " " << r.rate;
        if (e->GetLiveCount() > 0) {
            // This holds the highest index in use, not a count, so 100 live particles give 99.
            EXPECT_EQ(e->mPeakParticles, e->GetLiveCount() - 1);
        }
    }
    // One every ten steps.
    SmartPtr<Emitter> e = Quiet();
    // Checked at 9 and 11 steps and not at 10, where ten additions of 0.1 may fall just short of
    // 1.
    Steps(*e, 9);
    EXPECT_EQ(e->GetLiveCount(), 0);
    Steps(*e, 2);
    EXPECT_EQ(e->GetLiveCount(), 1);
}

TEST_F(EmitterTest, StartsInsideTheArea)
{
    struct Row {
        bool circular;
        bool attached;
        bool randomStart;
    } rows[] = {
        {false, false, true}, {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const Row& r : rows) {
        SmartPtr<Emitter> e = Quiet();
        e->mCircular = r.circular;
        e->mAttached = r.attached;
        e->mRandomStart = r.randomStart;
        e->mRateCurve = 1.0;
        Steps(*e, 1);
        // The second step runs the particles on without adding new ones.
        e->mRateCurve = 0.0;
        Steps(*e, 1);
        ASSERT_GE(e->GetLiveCount(), 1);
        // An attached emitter's particles keep places relative to it, so their centre is the
        // origin and not 300, 200.
        const float cx = r.attached ? 0.0f : 300.0f;
        const float cy = r.attached ? 0.0f : 200.0f;
        for (int i = 0; i < e->GetLiveCount(); ++i) {
            const GameParticle* p = e->GetParticle(i);
            if (!r.randomStart) {
                EXPECT_FLOAT_EQ(p->mX, cx);
                EXPECT_FLOAT_EQ(p->mY, cy);
            }
            // 75 is half of the default side of 150.
            EXPECT_LE(std::fabs(p->mX - cx), 75.0f);
            EXPECT_LE(std::fabs(p->mY - cy), 75.0f);
        }
    }
}

TEST_F(EmitterTest, TriggerWakesASleeperWithItsFastForward)
{
    SmartPtr<Emitter> e = Quiet();
    // Trigger sets the sleeping flag to this value, so false makes a trigger wake the emitter, and
    // the default, true, makes it stop one.
    e->mTriggerSleep = false;
    e->mSleeping = true;
    // Fast-forward that a sleeper owes must wait for the trigger: the 50 steps below neither spend
    // it nor emit.
    e->mPendingFastForward = 100;
    Steps(*e, 50);
    EXPECT_EQ(e->GetLiveCount(), 0);
    e->Trigger();
    EXPECT_FALSE(e->mSleeping);
    Steps(*e, 1);
    // 101 steps at once: ten particles of different ages.
    EXPECT_EQ(e->GetLiveCount(), 10);
    EXPECT_EQ(e->mPendingFastForward, 0);
    // The owed steps are run one after another, so the particles differ in age as if the emitter
    // had been running all along.
    EXPECT_NE(e->GetParticle(0)->mAge, e->GetParticle(9)->mAge);
    // Later triggers repeat the same assignment.
    e->Trigger();
    EXPECT_FALSE(e->mSleeping);
}

TEST_F(EmitterTest, TriggerPutsARunnerToSleepAndItsParticlesFinish)
{
    SmartPtr<Emitter> e = Quiet();
    e->mDuration = 0.75f;
    Steps(*e, 100);
    const int live = e->GetLiveCount();
    EXPECT_GT(live, 0);
    e->Trigger();
    EXPECT_TRUE(e->mSleeping);
    // Sleep stops new particles but lets the live ones run on. Five steps and then 80 are more
    // than the 75-step life, so even the youngest is gone by the end.
    Steps(*e, 5);
    EXPECT_LE(e->GetLiveCount(), live);
    Steps(*e, 80);
    EXPECT_EQ(e->GetLiveCount(), 0);
}

TEST_F(EmitterTest, ParticleFadesInAndOut)
{
    SmartPtr<Emitter> e = Quiet();
    e->mDuration = 0.75f;
    e->mRateCurve = 1.0;
    Steps(*e, 1);
    GameParticle* p = e->GetParticle(0);
    EXPECT_EQ(p->mLife, 75);
    EXPECT_EQ(p->mFadeInTicks, 10);
    EXPECT_EQ(p->mFadeOutAt, 50);
    // Alpha rises over the first 10 ticks and falls from tick 50 to the end at 75: age 5 gives 5 /
    // 10 = 0.5, and age 60 gives (75 - 60) / (75 - 50) = 0.6.
    struct Row {
        int age;
        float alpha;
    } rows[] = {{0, 0.0f}, {5, 0.5f}, {10, 1.0f}, {30, 1.0f}, {50, 1.0f}, {60, 0.6f}, {75, 0.0f}};
    for (const Row& r : rows) {
        // Setting the age directly tests the fade alone, without the particle dying on the way.
        p->mAge = r.age;
        EXPECT_NEAR(p->GetAlpha(), r.alpha, 1e-5) << r.age;
    }
}

TEST_F(EmitterTest, ParticleDiesWhenItsScaleRunsOut)
{
    SmartPtr<Emitter> e = Quiet();
    e->mScaleVelCurve = -0.5;
    // Without a random spread the particles all start at one scale, so none outlasts the step.
    e->mScaleRand = 0.0f;
    e->mRateCurve = 1.0;
    Steps(*e, 1);
    EXPECT_EQ(e->GetLiveCount(), 0);
    e->mScaleRand = 100.0f;
    // Seeded again so that the draws below don't depend on how many the step above used.
    srandom(3);
    Steps(*e, 3);
    EXPECT_GT(e->GetLiveCount(), 0);
}

TEST_F(EmitterTest, ParticlesMoveByVelocityAndAcceleration)
{
    SmartPtr<Emitter> e = Quiet();
    // Starting at the exact centre, 300, 200, makes the place after one step predictable.
    e->mRandomStart = false;
    e->mRateCurve = 1.0;
    e->mGravity = 0.5f;
    e->mPolarVel = 2.0f;
    // Angle 0 points along x, so the speed of 2 moves the particle to 302 and leaves y alone.
    e->mVelRot = 0.0f;
    Steps(*e, 1);
    e->mRateCurve = 0.0;
    GameParticle* p = e->GetParticle(0);
    // One step: moved by its start speed, then accelerated.
    EXPECT_FLOAT_EQ(p->mX, 302.0f);
    EXPECT_FLOAT_EQ(p->mY, 200.0f);
    EXPECT_FLOAT_EQ(p->mVY, 0.5f);
}

TEST_F(EmitterTest, ImageNameKeepsItsLastPartAndAMissingImageStopsEmission)
{
    SmartPtr<Emitter> e = Quiet();
    // Both kinds of slash count as separators, and the emitter's own field is cut down to the last
    // part.
    e->mImageName = "images\\game/sparkle";
    Steps(*e, 20);
    EXPECT_EQ(e->mImageName, "sparkle");
    ASSERT_FALSE(mAsked.empty());
    const std::string& asked = mAsked.back();
    // Only the end is compared, because the path begins with the scratch folder.
    EXPECT_EQ(asked.substr(asked.size() - std::string("images/" + ResPathPrefix() + "emitters/sparkle").size()),
              "images/" + ResPathPrefix() + "emitters/sparkle");
    EXPECT_EQ(e->GetLiveCount(), 2);

    SmartPtr<Emitter> missing = Quiet();
    missing->mImageName = "missing";
    Steps(*missing, 50);
    EXPECT_EQ(missing->GetLiveCount(), 0);
    SmartPtr<Emitter> climbing = Quiet();
    // The loader would give this path an image, so the count of zero shows that the name itself is
    // turned down.
    climbing->mImageName = "images/..";
    Steps(*climbing, 50);
    EXPECT_EQ(climbing->GetLiveCount(), 0);
}

TEST_F(EmitterTest, FullPoolDropsTheStepsParticles)
{
    SmartPtr<Emitter> e = Quiet();
    e->SetMaxParticles(5);
    // Three a step into a pool of five: 3 after the first step, then 2 of the next 3 fit, and the
    // third step adds none.
    e->mRateCurve = 3.0;
    Steps(*e, 1);
    EXPECT_EQ(e->GetLiveCount(), 3);
    // Storage grows with the particles emitted, not to the maximum at once.
    EXPECT_EQ(e->mParticles.size(), 3u);
    Steps(*e, 2);
    EXPECT_EQ(e->GetLiveCount(), 5);
    EXPECT_EQ(e->mParticles.size(), 5u);
    // Lowering the limit cuts storage and live particles at once, without waiting for a step.
    e->SetMaxParticles(2);
    EXPECT_EQ(e->mParticles.size(), 2u);
    EXPECT_EQ(e->GetLiveCount(), 2);
    // An empty pool is allowed and simply emits nothing.
    e->SetMaxParticles(0);
    Steps(*e, 3);
    EXPECT_EQ(e->GetLiveCount(), 0);
}

TEST_F(EmitterTest, RecordRoundTrip)
{
    SmartPtr<Emitter> a(new Emitter());
    a->mCircular = true;
    a->mAdditive = false;
    a->mImageName = "spark";
    a->SetSize(80, 40);
    a->SetPos(120.0f, 140.0f);
    a->mFastForward = 30;
    a->mHardwareRate = 0.5f;
    a->mTriggerObjName = "lamp";
    // An emitter that its trigger wakes must come out of the record asleep, which is checked
    // below.
    a->mTriggerSleep = false;
    // This flag is seen again as the rate curve's mode: clamp when not looping, wrap when looping.
    a->mRateIsLooping = false;
    a->mPosXCurve.SetCurve("a0,5,0,#~");
    a->mRandRate = 0.25f;
    a->mSpiralCount = 2.0f;
    a->SetMaxParticles(40);
    a->mDuration = 1.5f;
    a->mRateCurve.SetCurve("b#0,1,0.01,1,#~#");
    a->mRotationRand = 45.0f;
    a->mScaleCurve = 2.0;
    a->mColorGCurve = 0.5;
    a->mAlphaCurve.SetCurve("a0,1,0,~#");
    a->mGravity = 0.02f;
    a->mPolarVel = 1.0f;
    a->mVelRotRand = 360.0f;
    a->SetVelocity(0.5f, -0.5f);
    const std::vector<uint8_t> bytes = Write(*a);

    SmartPtr<Emitter> b(new Emitter());
    Read(*b, bytes);
    EXPECT_TRUE(b->mCircular);
    EXPECT_FALSE(b->mAdditive);
    EXPECT_EQ(b->mImageName, "spark");
    EXPECT_EQ(b->mWidth, 80);
    EXPECT_FLOAT_EQ(b->mLeft, 80.0f);
    EXPECT_FLOAT_EQ(b->GetXPos(), 120.0f);
    EXPECT_EQ(b->mFastForward, 30);
    // Reading also loads the owed steps from the stored fast-forward, so the emitter catches up on
    // its first step awake.
    EXPECT_EQ(b->mPendingFastForward, 30);
    EXPECT_FLOAT_EQ(b->mHardwareRate, 0.5f);
    EXPECT_EQ(b->mTriggerObjName, "lamp");
    EXPECT_FALSE(b->mTriggerSleep);
    EXPECT_TRUE(b->mSleeping);
    EXPECT_EQ(b->mRateCurve.mMode, CurvedVal::MODE_CLAMP);
    EXPECT_EQ(b->mPosXCurve.mCurveText, "a0,5,0,#~");
    EXPECT_FALSE(b->mPosXCurve.IsLinear());
    EXPECT_EQ(b->mMaxParticles, 40);
    EXPECT_TRUE(b->mParticles.empty());
    EXPECT_EQ(b->mRateCurve.mCurveText, "b#0,1,0.01,1,#~#");
    EXPECT_FLOAT_EQ(b->mRotationRand, 45.0f);
    EXPECT_DOUBLE_EQ(b->mScaleCurve.GetOutVal(), 2.0);
    EXPECT_DOUBLE_EQ(b->mColorGCurve.GetOutVal(), 0.5);
    EXPECT_DOUBLE_EQ(b->mColorRCurve.GetOutVal(), 1.0);
    EXPECT_EQ(b->mAlphaCurve.mCurveText, "a0,1,0,~#");
    EXPECT_FLOAT_EQ(b->mGravity, 0.02f);
    EXPECT_FLOAT_EQ(b->mPolarVel, 1.0f);
    EXPECT_FLOAT_EQ(b->mVelRotRand, 360.0f);
    EXPECT_FLOAT_EQ(b->mVelX, 0.5f);
    // Writing the copy again and comparing bytes also covers the stored fields that have no check
    // of their own above.
    EXPECT_EQ(Write(*b), bytes);

    // Plain values leave their groups out and read back as defaults.
    SmartPtr<Emitter> plain(new Emitter());
    SmartPtr<Emitter> dirty(new Emitter());
    // These start out non-zero because the plain record leaves them out: the reader must reset
    // what is absent, not keep what the object held.
    dirty->mGravity = 3.0f;
    dirty->mScaleRand = 2.0f;
    Read(*dirty, Write(*plain));
    EXPECT_EQ(dirty->mGravity, 0.0f);
    EXPECT_EQ(dirty->mScaleRand, 0.0f);
    EXPECT_FALSE(dirty->mSleeping);
}

namespace {

// A record of the first version: no fast-forward, rate, trigger name,
// looping flag or position curves.
std::vector<uint8_t> VersionOne(int width)
{
    SmartPtr<Emitter> e(new Emitter());
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(256);
    sync.SetVersion(86);
    // The qualified call writes just the base object's part. The emitter's part is then written by
    // hand below, in the order the reader expects.
    e->PhysObj::SyncState(sync);
    // The emitter's own record version, separate from the sync version of 86 set above.
    int version = 1;
    sync.SyncLong(version);
    bool bits[15] = {false, false, true,  false, true,  true,  false, false,
                     false, false, false, false, false, false, false};
    for (bool& b : bits)
        sync.SyncBoolBit(b);
    // Closes the group of bits, so that the string after it starts on a whole byte.
    sync.EndBit();
    std::string name = "glow";
    sync.SyncString(name);
    int h = 60;
    sync.SyncLong(width);
    sync.SyncLong(h);
    float x = 50.0f, y = 70.0f;
    sync.SyncFloat(x);
    sync.SyncFloat(y);
    sync.SyncString(name);
    float zero = 0.0f;
    sync.SyncFloat(zero);
    sync.SyncFloat(zero);
    sync.SyncFloat(zero);
    int max = 20;
    sync.SyncLong(max);
    float fades[3] = {0.5f, 0.1f, 0.75f};
    for (float& f : fades)
        sync.SyncFloat(f);
    // A constant curve is stored as a flag and one float. The first of the two is the rate, which
    // the test below reads back as 0.2.
    for (int i = 0; i < 2; ++i) {
        bool constant = true;
        float value = i == 0 ? 0.2f : 1.0f;
        sync.SyncBool(constant);
        sync.SyncFloat(value);
    }
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

} // namespace

TEST_F(EmitterTest, VersionOneRecordTriggerSleepsWithDefaults)
{
    SmartPtr<Emitter> e(new Emitter());
    // Set to the opposite of what the read must leave, so a reader that skipped the field would
    // fail.
    e->mTriggerSleep = false;
    e->mTriggerObjName = "";
    Read(*e, VersionOne(40));
    EXPECT_TRUE(e->mTriggerSleep);
    EXPECT_FALSE(e->mSleeping);
    EXPECT_TRUE(e->mTriggerObjName.empty());
    EXPECT_EQ(e->mRateCurve.mMode, CurvedVal::MODE_WRAP);
    EXPECT_DOUBLE_EQ(e->mPosXCurve.GetOutVal(), 0.0);
    EXPECT_EQ(e->mFastForward, 100);
    EXPECT_EQ(e->mWidth, 40);
    EXPECT_FLOAT_EQ(e->GetXPos(), 50.0f);
    // The record holds a float, so the expected value is 0.2f widened. The double 0.2 is a
    // slightly different number.
    EXPECT_DOUBLE_EQ(e->mRateCurve.GetOutVal(), static_cast<double>(0.2f));
}

TEST_F(EmitterTest, DamagedRecordsAreRefused)
{
    SmartPtr<Emitter> good(new Emitter());
    const std::vector<uint8_t> bytes = Write(*good);
    // The version long follows the base record: find it by writing a
    // record of another version.
    SmartPtr<PhysObj> base(new PhysObj());
    DataSync baseSync;
    DataWriter* baseWriter = baseSync.StartWriteMemory(64);
    baseSync.SetVersion(86);
    good->PhysObj::SyncState(baseSync);
    // The length of the base part alone is the offset of the emitter's version.
    const size_t at = baseWriter->GetDataLen();

    for (int version : {0, 3, -1}) {
        std::vector<uint8_t> bad = bytes;
        // The long is stored low byte first: 3 becomes 3, 0, 0, 0, and -1 is 0xFF in all four
        // bytes.
        bad[at] = static_cast<uint8_t>(version);
        bad[at + 1] = bad[at + 2] = bad[at + 3] = version < 0 ? 0xFF : 0;
        SmartPtr<Emitter> e(new Emitter());
        EXPECT_THROW(Read(*e, bad), DataReaderException) << version;
    }
    // Zero, negative and too large. The same record with a width of 40 reads well in the test
    // above, so the width alone causes the refusal.
    for (int width : {0, -5, 200000}) {
        SmartPtr<Emitter> e(new Emitter());
        EXPECT_THROW(Read(*e, VersionOne(width)), DataReaderException) << width;
    }
    // Cut short anywhere.
    for (size_t n = at; n < bytes.size(); n += 3) {
        // The cuts start where the emitter's own part begins, so they test its reads and not the
        // base object's.
        SmartPtr<Emitter> e(new Emitter());
        EXPECT_THROW(Read(*e, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n))),
                     DataReaderException)
            << n;
    }
}

TEST_F(EmitterTest, AFastForwardOutOfRangeIsClampedNotRefused)
{
    // The record reads, so the level, save or replay holding it still loads.
    const struct {
        // Values above the limit come down to it, negative ones go up to 0, and the limit itself
        // passes unchanged. The lowest int is written as a subtraction because 2147483648 does not
        // fit in an int.
        int stored;
        int read;
    } cases[] = {{Emitter::MAX_FAST_FORWARD + 1, Emitter::MAX_FAST_FORWARD},
                 {2147483647, Emitter::MAX_FAST_FORWARD},
                 {-1, 0},
                 {-2147483647 - 1, 0},
                 {Emitter::MAX_FAST_FORWARD, Emitter::MAX_FAST_FORWARD}};
    for (const auto& c : cases) {
        SmartPtr<Emitter> written(new Emitter());
        // Written straight into the field, so the record really holds the value out of range.
        written->mFastForward = c.stored;
        SmartPtr<Emitter> e(new Emitter());
        ASSERT_NO_THROW(Read(*e, Write(*written))) << c.stored;
        EXPECT_EQ(e->mFastForward, c.read) << c.stored;
        EXPECT_EQ(e->mPendingFastForward, c.read) << c.stored;
    }
}

TEST_F(EmitterTest, PropertyKeys)
{
    SmartPtr<Emitter> e(new Emitter());
    EditVal v(std::string("a0,3,0,#~"));
    // The third argument chooses the direction: true stores the value, false fetches it. Text in
    // curve form makes a curve, while the plain number below makes a constant.
    EXPECT_TRUE(e->EditGetSetVal("emitter_scale", v, true, true));
    EXPECT_FALSE(e->mScaleCurve.IsLinear());
    EditVal c(std::string("0.25"));
    e->EditGetSetVal("emitter_alpha", c, true, true);
    EXPECT_DOUBLE_EQ(e->mAlphaCurve.GetOutVal(), 0.25);
    EditVal out(0.0);
    e->EditGetSetVal("emitter_alpha", out, false, true);
    // A constant comes back as text with five decimals, and a curve as the text it was set from.
    EXPECT_EQ(out.ToString(), "0.25000");
    e->EditGetSetVal("emitter_scale", out, false, true);
    EXPECT_EQ(out.ToString(), "a0,3,0,#~");
    EditVal sleep(0.0);
    e->EditGetSetVal("emitter_triggersleep", sleep, true, true);
    EXPECT_FALSE(e->mTriggerSleep);
    // Storing 0 also puts the emitter to sleep at once, as a trigger could not wake it otherwise.
    EXPECT_TRUE(e->mSleeping);
    EditVal width(50.0);
    e->EditGetSetVal("poly_width", width, true, true);
    // The width key must move the edges too, not just store a number.
    EXPECT_FLOAT_EQ(e->mRight - e->mLeft, 50.0f);
    EditVal max(7.0);
    e->EditGetSetVal("emitter_max", max, true, true);
    EXPECT_EQ(e->mMaxParticles, 7);
    EditVal gravity(0.3);
    e->EditGetSetVal("emitter_gravity", gravity, true, true);
    EXPECT_FLOAT_EQ(e->mGravity, 0.3f);
    EditVal loop(0.0);
    e->EditGetSetVal("emitter_rateislooping", loop, true, true);
    EXPECT_EQ(e->mRateCurve.mMode, CurvedVal::MODE_CLAMP);
    EditVal none(1.0);
    // An unknown key is reported by the return value and does not throw.
    EXPECT_FALSE(e->EditGetSetVal("emitter_nonsense", none, true, true));
}

TEST_F(EmitterTest, TheFactoryMakesEmittersWithoutTheApplication)
{
    // A program without the application (the content tool, a benchmark)
    // reads the plain services, which make emitters.
    GameServices::Install(nullptr);
    ASSERT_EQ(GameServices::Application(), nullptr);
    SmartPtr<PhysObj> obj(PhysObj::ClassFactory(PHYSOBJ_CLASS_EMITTER));
    EXPECT_NE(dynamic_cast<Emitter*>(obj.get()), nullptr);
}

TEST_F(EmitterTest, WithoutAMakerAnEmitterRecordIsRefused)
{
    // The installed services are this very object, so the change takes effect at once. The same
    // call works again after the maker is put back, which shows that the missing maker is the
    // cause.
    mServices.mEmitterMaker = nullptr;
    EXPECT_THROW(PhysObj::ClassFactory(PHYSOBJ_CLASS_EMITTER), DataReaderException);
    mServices.mEmitterMaker = &Emitter::Make;
    SmartPtr<PhysObj> obj(PhysObj::ClassFactory(PHYSOBJ_CLASS_EMITTER));
    EXPECT_NE(dynamic_cast<Emitter*>(obj.get()), nullptr);
}

TEST_F(EmitterTest, EmissionStaysEvenOverLongPlay)
{
    // 7.3 a step for 300000 steps: a counter that kept every particle would
    // reach two million, where a float step of 7.3 rounds to 7.25.
    SmartPtr<Emitter> e = Quiet();
    e->mRateCurve = 7.3;
    // Particles live two steps: those alive after a step are its own.
    e->mDuration = 0.02f;
    Steps(*e, 300000);
    // Only the fraction still owed may be carried from step to step. That keeps the sum small
    // enough for a float to add 7.3 accurately.
    EXPECT_LT(std::fabs(e->mEmitAccum), 1.0f);
    int emitted = 0;
    for (int i = 0; i < 1000; ++i) {
        Steps(*e, 1);
        // Each particle is alive after one step only, so the sum counts it once: 1000 * 7.3 =
        // 7300.
        emitted += e->GetLiveCount();
    }
    EXPECT_NEAR(emitted, 7300, 1);

    // One every ten steps stays one every ten.
    SmartPtr<Emitter> slow = Quiet();
    slow->mDuration = 0.02f;
    // Rounding errors from 100000 additions of 0.1 must not pile up into a lost or extra particle
    // in the 50 steps counted below.
    Steps(*slow, 100000);
    emitted = 0;
    for (int i = 0; i < 50; ++i) {
        Steps(*slow, 1);
        emitted += slow->GetLiveCount();
    }
    EXPECT_EQ(emitted, 5);
}

TEST_F(EmitterTest, PoolsAreAllocatedAsParticlesAreEmittedAndBoundedInAll)
{
    const int before = Emitter::GetParticlesInAll();
    // Read with the largest pool a record may ask for: nothing allocated.
    SmartPtr<Emitter> big(new Emitter());
    big->SetMaxParticles(Emitter::MAX_POOL);
    SmartPtr<Emitter> read(new Emitter());
    Read(*read, Write(*big));
    EXPECT_EQ(read->mMaxParticles, Emitter::MAX_POOL);
    EXPECT_TRUE(read->mParticles.empty());
    // Reading a record takes nothing from the shared total, however large a pool it asks for.
    EXPECT_EQ(Emitter::GetParticlesInAll(), before);

    // Many emitters each asking for the most: together they stop at the
    // bound, each still emitting within it.
    std::vector<SmartPtr<Emitter>> many;
    for (int i = 0; i < 5; ++i) {
        SmartPtr<Emitter> e = Quiet();
        e->SetMaxParticles(Emitter::MAX_POOL);
        // At 2000 a step a pool of 10,000 is full after five steps, so ten steps are enough for
        // the shared bound to be what stops them.
        e->mRateCurve = 2000.0;
        many.push_back(e);
    }
    // The emitters take turns step by step, so the first cannot fill its pool before the others
    // start.
    for (int step = 0; step < 10; ++step) {
        for (SmartPtr<Emitter>& e : many)
            Steps(*e, 1);
    }
    EXPECT_EQ(Emitter::GetParticlesInAll(), Emitter::MAX_PARTICLES_IN_ALL);
    for (SmartPtr<Emitter>& e : many) {
        EXPECT_LE(static_cast<int>(e->mParticles.size()), Emitter::MAX_POOL);
        // None has died, since these particles live 10000 steps, so storage and live count must
        // agree.
        EXPECT_EQ(e->GetLiveCount(), static_cast<int>(e->mParticles.size()));
    }
    // A pool given back frees its share for the others.
    const int freed = static_cast<int>(many.back()->mParticles.size());
    many.pop_back();
    EXPECT_EQ(Emitter::GetParticlesInAll(), Emitter::MAX_PARTICLES_IN_ALL - freed);
    // Just enough steps to use up the freed share: 4000 freed particles, for example, take two
    // steps of 2000.
    Steps(*many.front(), freed / 2000);
    EXPECT_EQ(Emitter::GetParticlesInAll(), Emitter::MAX_PARTICLES_IN_ALL);
    many.clear();
    EXPECT_EQ(Emitter::GetParticlesInAll(), before);
}

// The bound belongs to the services an emitter is made under: another
// game's emitters neither take from it nor count in it, and an emitter keeps
// answering to its own after those are taken down.
TEST_F(EmitterTest, EachGamesServicesKeepTheirOwnParticleCount)
{
    // Made while the fixture's services are installed, so it belongs to them for good.
    SmartPtr<Emitter> mine = Quiet();
    mine->SetMaxParticles(Emitter::MAX_POOL);
    mine->mRateCurve = 2000.0;
    Steps(*mine, 1);
    const int minePool = static_cast<int>(mine->mParticles.size());
    ASSERT_GT(minePool, 0);
    EXPECT_EQ(Emitter::GetParticlesInAll(), minePool);
    EXPECT_EQ(Emitter::GetEmittersAlive(), 1);

    GameServices other;
    other.mPictures = &mCache;
    const GameServices* saved = GameServices::Install(&other);
    // The static counts answer for the services installed at the moment, so they start from 0 here
    // although the first emitter still holds its pool.
    EXPECT_EQ(Emitter::GetParticlesInAll(), 0);
    SmartPtr<Emitter> theirs = Quiet();
    theirs->mRateCurve = 2000.0;
    Steps(*theirs, 2);
    const int theirPool = static_cast<int>(theirs->mParticles.size());
    ASSERT_GT(theirPool, 0);
    EXPECT_EQ(Emitter::GetParticlesInAll(), theirPool);
    EXPECT_EQ(Emitter::GetEmittersAlive(), 1);
    // Mine, stepped while the other game's services are installed, still
    // counts in its own.
    Steps(*mine, 1);
    const int grown = static_cast<int>(mine->mParticles.size());
    ASSERT_GT(grown, minePool);
    EXPECT_EQ(Emitter::GetParticlesInAll(), theirPool);
    GameServices::Install(saved);
    // Growth that happened while the other services were installed shows up here, once its own are
    // back.
    EXPECT_EQ(Emitter::GetParticlesInAll(), grown);
    // Destroyed after its services were taken down, it must give its particles back to them and
    // leave the installed count alone. The two checks on `other` confirm it, so `other` has to
    // outlive this emitter.
    theirs = nullptr;
    EXPECT_EQ(Emitter::GetParticlesInAll(), grown);
    EXPECT_EQ(other.mParticles->mParticles.load(), 0);
    EXPECT_EQ(other.mParticles->mEmitters.load(), 0);
    mine = nullptr;
    EXPECT_EQ(Emitter::GetParticlesInAll(), 0);
    EXPECT_EQ(Emitter::GetEmittersAlive(), 0);
}

TEST_F(EmitterTest, TheWorstFastForwardARecordAsksForIsBoundedInWork)
{
    // The largest pool, the longest fast-forward, a rate that fills the pool
    // in ten steps and particles that never die: unbounded, 10,000 steps of
    // 10,000 particles each.
    SmartPtr<Emitter> worst(new Emitter());
    worst->SetMaxParticles(Emitter::MAX_POOL);
    worst->mFastForward = Emitter::MAX_FAST_FORWARD;
    worst->mRateCurve = 1000.0;
    // The longest life a record may give: 10,000 s, past any fast-forward.
    worst->mDuration = ObjectBounds::FACTOR_MAX;
    SmartPtr<Emitter> e(new Emitter());
    // Passed through a record because reading is what turns the stored fast-forward into owed
    // steps.
    Read(*e, Write(*worst));
    ASSERT_EQ(e->mPendingFastForward, Emitter::MAX_FAST_FORWARD);
    ASSERT_FALSE(e->mSleeping);
    Steps(*e, 1);

    // No particle died, so their ages add up to every particle update done.
    long long updates = 0;
    int oldest = 0;
    for (int i = 0; i < e->GetLiveCount(); ++i) {
        // A particle ages by one in each update, so a particle of age 30 stands for 30 updates.
        updates += e->GetParticle(i)->mAge;
        oldest = std::max(oldest, e->GetParticle(i)->mAge);
    }
    // The slack, two passes over a full pool, leaves room for the ordinary step and for the last
    // owed step to go over the bound.
    EXPECT_LE(updates, Emitter::MAX_FAST_FORWARD_WORK + 2 * Emitter::MAX_POOL);
    // Still shown already running: thousands of particles of many ages.
    EXPECT_GT(e->GetLiveCount(), 1000);
    EXPECT_GT(oldest, 2);
    // What the bound cuts off is dropped, not carried over into later steps.
    EXPECT_EQ(e->mPendingFastForward, 0);
}

TEST_F(EmitterTest, ALongFastForwardShowsWhatRunningEveryStepWouldShow)
{
    // Particles live 50 steps: of 10,000 steps owed only the last ones leave
    // particles on screen, the same as stepping through all of them.
    auto make = [](int fastForward) {
        SmartPtr<Emitter> e(new Emitter());
        e->mRateCurve = 1.0;
        e->mDuration = 0.5f;
        // Set directly, as no record is read here. The default pool of 100 is enough for one
        // particle a step that lives 50.
        e->mPendingFastForward = fastForward;
        return e;
    };
    SmartPtr<Emitter> forwarded = make(Emitter::MAX_FAST_FORWARD);
    Steps(*forwarded, 1);
    SmartPtr<Emitter> stepped = make(0);
    // One more than the owed steps, because the forwarded emitter also runs its own ordinary step.
    Steps(*stepped, Emitter::MAX_FAST_FORWARD + 1);
    auto ages = [](Emitter& e) {
        std::vector<int> list;
        for (int i = 0; i < e.GetLiveCount(); ++i)
            list.push_back(e.GetParticle(i)->mAge);
        // Sorted, because the order of particles in the pool is not what is being compared.
        std::sort(list.begin(), list.end());
        return list;
    };
    // The ages run from 1 to 49, as the particle that reaches 50 is removed in that step.
    EXPECT_EQ(forwarded->GetLiveCount(), 49);
    EXPECT_EQ(ages(*forwarded), ages(*stepped));

    // The steps left out still move the rate curve on.
    SmartPtr<Emitter> curved = make(Emitter::MAX_FAST_FORWARD);
    curved->mRateCurve.SetCurve("b#0,1,0.01,1,#~#");
    Steps(*curved, 1);
    SmartPtr<Emitter> reference = make(0);
    reference->mRateCurve.SetCurve("b#0,1,0.01,1,#~#");
    Steps(*reference, Emitter::MAX_FAST_FORWARD + 1);
    // Without this, two curves that both stood still at 0 would pass the comparison below.
    EXPECT_NE(curved->mRateCurve.GetInVal(), 0.0);
    // Many small additions and one larger move may round differently, so the inputs need only be
    // close.
    EXPECT_NEAR(curved->mRateCurve.GetInVal(), reference->mRateCurve.GetInVal(), 1e-6);
}

TEST_F(EmitterTest, ManyEmittersWakingAtOnceShareTheFastForwardBound)
{
    // A board of the worst records, all awake from the start: together they
    // do no more than the bound plus one step each.
    SmartPtr<Emitter> worst(new Emitter());
    worst->SetMaxParticles(Emitter::MAX_POOL);
    worst->mFastForward = Emitter::MAX_FAST_FORWARD;
    worst->mRateCurve = 50.0;
    worst->mDuration = ObjectBounds::FACTOR_MAX;
    const std::vector<uint8_t> record = Write(*worst);
    // Only the board's own emitters should be left when the work is measured.
    worst = nullptr;
    std::vector<SmartPtr<Emitter>> board;
    for (int i = 0; i < 400; ++i) {
        board.push_back(SmartPtr<Emitter>(new Emitter()));
        Read(*board.back(), record);
    }
    // One step each, in order: the first ones may use up the shared allowance, and the later ones
    // must still finish with nothing owed.
    for (SmartPtr<Emitter>& e : board)
        Steps(*e, 1);
    long long updates = 0;
    int oldest = 0;
    for (SmartPtr<Emitter>& e : board) {
        for (int i = 0; i < e->GetLiveCount(); ++i) {
            updates += e->GetParticle(i)->mAge;
            oldest = std::max(oldest, e->GetParticle(i)->mAge);
        }
        EXPECT_EQ(e->mPendingFastForward, 0);
    }
    const int steps = static_cast<int>(board.size());
    // Beyond the bound there is room for the ordinary steps: one for each emitter and one update
    // for each live particle, doubled as slack.
    EXPECT_LE(updates, Emitter::MAX_FAST_FORWARD_WORK + 2 * (steps + Emitter::GetParticlesInAll()));
    // An age above 1 shows that some owed steps were run, so the bound does not simply switch the
    // fast-forward off.
    EXPECT_GT(oldest, 1);
}
