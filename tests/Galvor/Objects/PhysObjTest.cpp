// Level-object base: construction, record layout and version gates, update
// steps and summary flags.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/PhysObj.h"
#include "support/ObjectStreams.h"

using namespace Tando;
using DataLibTest::B;
using DataLibTest::Bytes;
using DataLibTest::Concat;
using DataLibTest::Hex;
using DataLibTest::Long;

namespace {

// Records of the variant, read without pictures.
Bytes WriteObjectStream(const std::function<void(DataSync&)>& body, int version = ObjectTest::CURRENT_VERSION,
                        int syncType = 0)
{
    return ObjectTest::WriteStream(body, version, {syncType, true});
}

void ReadObjectStream(const Bytes& bytes, const std::function<void(DataSync&)>& body,
                      int version = ObjectTest::CURRENT_VERSION, int syncType = 0)
{
    // The bytes carry neither the version nor the sync type (a default record is just four bytes),
    // so a reader must be given the same pair the writer used.
    ObjectTest::ReadStream(bytes, body, version, {syncType, true});
}

// Records where the base object is placed, as a kind would place itself.
class PlacedObj : public PhysObj {
public:
    void SetPos(float x, float y) override
    {
        // Puts a 10 by 10 box around the point. The mover test reads the point back through
        // GetXPos and GetYPos.
        mLeft = x - 5.0f;
        mRight = x + 5.0f;
        mTop = y - 5.0f;
        mBottom = y + 5.0f;
        ++mSetPosCalls;
    }
    void SetVelocity(float vx, float vy) override
    {
        mVelX = vx;
        mVelY = vy;
    }
    int mSetPosCalls = 0;
    // Starts at -1 so that a velocity of 0 set by an update can be told from SetVelocity not
    // having been called.
    float mVelX = -1.0f;
    float mVelY = -1.0f;
};

class PhysObjTest : public ::testing::Test {};

Bytes WriteBase(PhysObj& obj, int version = ObjectTest::CURRENT_VERSION)
{
    // Calls SyncState directly, so no reference tag or class id comes before the record, unlike an
    // object that goes through the smart-pointer factory.
    return WriteObjectStream([&](DataSync& sync) { obj.SyncState(sync); }, version);
}

Bytes PhysF(float f)
{
    // Takes over the float's bits unchanged: 1.5f becomes Long(0x3FC00000).
    uint32_t bits;
    static_assert(sizeof(bits) == sizeof(f));
    std::memcpy(&bits, &f, sizeof(f));
    return Long(bits);
}

Bytes Str(const std::string& s)
{
    // A two-byte length, low byte first, then the characters without a terminator: "a/b" gives 03
    // 00 61 2F 62.
    Bytes out = B({int(s.size() & 0xFF), int(s.size() >> 8)});
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

} // namespace

TEST_F(PhysObjTest, ConstructionDefaults)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    EXPECT_EQ(obj->mType, 0);
    EXPECT_TRUE(obj->mCollidable && obj->mVisible && obj->mMoving && obj->mDrawShadow);
    EXPECT_FALSE(obj->mBackground || obj->mBaseObj || obj->mForeground || obj->mAIMarked);
    EXPECT_EQ(obj->mOutlineColor, 0x00FFFFFFu);
    EXPECT_EQ(obj->mImage, nullptr);
    EXPECT_EQ(obj->GetClass(), 1);
    EXPECT_EQ(obj->GetTypeFlags(), 0x3F000);
    EXPECT_FLOAT_EQ(PhysObj::mDefaultGravity, 0.05f);
}

TEST_F(PhysObjTest, SortIdsCountFromTheReset)
{
    // The counter belongs to the shared game services, so without the restart the numbers would
    // depend on the objects made earlier. An object from the factory takes exactly one number too.
    GetGameServices().RestartSortIds();
    SmartPtr<PhysObj> a = new PhysObj();
    SmartPtr<PhysObj> b = PhysObj::ClassFactory(3);
    SmartPtr<PhysObj> c = new PhysObj();
    EXPECT_EQ(a->mSortId, 1);
    EXPECT_EQ(b->mSortId, 2);
    EXPECT_EQ(c->mSortId, 3);
}

TEST_F(PhysObjTest, FactoryGivesPlainObjectsForUnknownIds)
{
    // 1 is the plain class itself. The id asked for is not kept in the object: GetClass answers 1
    // for -5 as well.
    for (int id : {0, 1, 10, -5}) {
        SmartPtr<PhysObj> obj = PhysObj::ClassFactory(id);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->mType, 0) << id;
        EXPECT_EQ(obj->GetClass(), 1) << id;
    }
}

TEST_F(PhysObjTest, DefaultRecordIsFourBitBytes)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    // E0 holds the three flags that start on, mCollidable, mVisible and mMoving; the 40 in the
    // last byte is mDrawShadow. Fields at their defaults add no bytes of their own.
    EXPECT_EQ(Hex(WriteBase(*obj)), "E0 00 00 40");
}

TEST_F(PhysObjTest, EveryFieldInItsOrder)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mRolly = 1.5f;
    obj->mBouncy = 0.25f;
    obj->mMoveUpdateCnt = -7;
    obj->mSolidColor = 0x11223344;
    // Zero is not the default here (that is 0x00FFFFFF), so the field is written out as Long(0)
    // instead of being left out.
    obj->mOutlineColor = 0;
    obj->mImageName = "a/b";
    obj->mImageDX = 2.0f;
    obj->mImageDY = -3.0f;
    obj->mImageRot = 0.5f;
    obj->mDeactivateCnt = 4;
    obj->mId = "id";
    obj->mStopMovingCnt = 9;
    // Too large for the single byte the record gives it: 300 - 256 = 44 is written, and 44 is what
    // comes back.
    obj->mSound = 300;
    obj->mLogic = "lg";
    obj->mMaxBounceVel = 8.0f;
    obj->mSubId = 12;
    obj->mFlipperFlags = 2;
    obj->mCollidable = false;
    obj->mBackground = true;
    obj->mBaseObj = true;
    obj->mBallStopReset = true;
    obj->mForeground = true;
    obj->mDrawSort = true;
    obj->mForeground2 = true;
    obj->mDrawFloat = true;
    obj->mAIMarked = true;
    obj->mDrawShadow = false;
    // The four bit bytes come first, then the values in a fixed order. The first byte lacks 0x20
    // because mCollidable is off, and 0x3F lacks 0x40 because mDrawShadow is off. Plain flags such
    // as mBackground live in the bit bytes alone.
    const Bytes expected =
        Concat({B({0x1 | 0x2 | 0x10 | 0x40 | 0x80, 0xFF, 0xFF, 0x3F}), PhysF(1.5f), PhysF(0.25f), Long(uint32_t(-7)),
                Long(0x11223344), Long(0), Str("a/b"), PhysF(2.0f), PhysF(-3.0f), PhysF(0.5f), Long(4), Str("id"),
                Long(9), B({44}), Str("lg"), PhysF(8.0f), Long(12), B({2})});
    const Bytes written = WriteBase(*obj);
    EXPECT_EQ(Hex(written), Hex(expected));

    SmartPtr<PhysObj> back = new PhysObj();
    ReadObjectStream(written, [&](DataSync& sync) { back->SyncState(sync); });
    EXPECT_EQ(back->mRolly, 1.5f);
    EXPECT_EQ(back->mBouncy, 0.25f);
    EXPECT_EQ(back->mMoveUpdateCnt, -7);
    EXPECT_EQ(back->mSolidColor, 0x11223344u);
    EXPECT_EQ(back->mOutlineColor, 0u);
    EXPECT_EQ(back->mImageName, "a/b");
    EXPECT_EQ(back->mImageDX, 2.0f);
    EXPECT_EQ(back->mImageDY, -3.0f);
    EXPECT_EQ(back->mImageRot, 0.5f);
    EXPECT_EQ(back->mDeactivateCnt, 4);
    EXPECT_EQ(back->mId, "id");
    EXPECT_EQ(back->mStopMovingCnt, 9);
    EXPECT_EQ(back->mSound, 44);
    EXPECT_EQ(back->mLogic, "lg");
    EXPECT_EQ(back->mMaxBounceVel, 8.0f);
    EXPECT_EQ(back->mSubId, 12);
    EXPECT_EQ(back->mFlipperFlags, 2);
    EXPECT_FALSE(back->mCollidable);
    EXPECT_TRUE(back->mVisible && back->mMoving);
    EXPECT_TRUE(back->mBackground && back->mBaseObj && back->mBallStopReset && back->mForeground);
    EXPECT_TRUE(back->mDrawSort && back->mForeground2 && back->mDrawFloat && back->mAIMarked);
    EXPECT_FALSE(back->mDrawShadow);
}

TEST_F(PhysObjTest, OldRecordsHaveThreeBitBytes)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mSubId = 5;
    obj->mDrawShadow = false;
    // At version 14 the sub id and the shadow flag set above leave no trace: there is no fourth
    // bit byte and no value after the third.
    EXPECT_EQ(Hex(WriteBase(*obj, 14)), "E0 00 00");

    SmartPtr<PhysObj> back = new PhysObj();
    back->mSubId = 3; // not part of an old record: kept as the object had it
    // Turned off beforehand to show that reading an old record switches the shadow back on; a
    // reader that merely skipped the flag would leave it off.
    back->mDrawShadow = false;
    ReadObjectStream(
        B({0xE0, 0x00, 0x00}), [&](DataSync& sync) { back->SyncState(sync); }, 14);
    EXPECT_TRUE(back->mDrawShadow);
    EXPECT_EQ(back->mFlipperFlags, 0);
    EXPECT_FALSE(back->mDrawSort);
}

TEST_F(PhysObjTest, DrawShadowBitGate)
{
    struct Case {
        int version;
        int syncType;
        bool carried;
    };
    // The pairs pin down where the bit begins: sync type 1 has it at version 80 but not at 79,
    // while sync type 0 lacks it at 80 and has it at 85 and 86.
    const Case cases[] = {
        {80, 1, true}, {80, 0, false}, {84, 3, false}, {85, 0, true}, {79, 1, false}, {86, 0, true},
    };
    for (const Case& c : cases) {
        // The group-4 byte with only the shadow bit: when it is not carried the
        // bit is ignored and the shadow stays on.
        SmartPtr<PhysObj> back = new PhysObj();
        ReadObjectStream(
            B({0xE0, 0x00, 0x00, 0x00}), [&](DataSync& sync) { back->SyncState(sync); }, c.version, c.syncType);
        // The fourth byte has 0x40 clear, so a reader that takes the bit turns the shadow off.
        // That is why the expectation is the opposite of carried.
        EXPECT_EQ(back->mDrawShadow, !c.carried) << c.version << "/" << c.syncType;
    }
}

TEST_F(PhysObjTest, UnknownClassReadsOnlyTheBasePart)
{
    // Tag 1 announces a new object, 42 is a class id of no kind, and the last four bytes are a
    // default base record with nothing of a kind's own behind it.
    const Bytes bytes = Concat({Long(1), Long(42), B({0xE0, 0x00, 0x00, 0x40})});
    SmartPtr<PhysObj> obj;
    ReadObjectStream(bytes, [&](DataSync& sync) { DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj); });
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetClass(), 1);
}

TEST_F(PhysObjTest, DeactivationCountdown)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    // The count goes 2, 1, 0, and the update that reaches 0 switches off both flags.
    obj->mDeactivateCnt = 2;
    obj->Update();
    EXPECT_TRUE(obj->mCollidable && obj->mVisible);
    obj->Update();
    EXPECT_FALSE(obj->mCollidable || obj->mVisible);
    EXPECT_EQ(obj->mDeactivateCnt, 0);

    // A count that is 0 from the start means no countdown, so the object must not be switched off
    // by its first update.
    SmartPtr<PhysObj> idle = new PhysObj();
    for (int i = 0; i < 5; ++i)
        idle->Update();
    EXPECT_TRUE(idle->mCollidable && idle->mVisible);
}

TEST_F(PhysObjTest, StopMovingCountdown)
{
    SmartPtr<PlacedObj> obj = new PlacedObj();
    obj->mMover = new Mover();
    obj->mMover->mType = 3;
    obj->mMover->mRadius = 10;
    obj->mMover->mTime = 100;
    // The third update still takes its mover step before mMoving goes off, so mMoveUpdateCnt ends
    // at 3 and the fourth update leaves it there.
    obj->mStopMovingCnt = 3;
    for (int i = 0; i < 3; ++i)
        obj->Update();
    EXPECT_FALSE(obj->mMoving);
    EXPECT_EQ(obj->mMoveUpdateCnt, 3);
    obj->Update();
    EXPECT_EQ(obj->mMoveUpdateCnt, 3);
}

TEST_F(PhysObjTest, UpdatePlacesTheObjectOnItsMover)
{
    SmartPtr<PlacedObj> obj = new PlacedObj();
    Mover* mover = new Mover();
    obj->mMover = mover;
    mover->mType = 2; // side to side
    mover->mRadius = 40;
    mover->mTime = 4;
    // The anchor of the swing: x is 100 + 40 * cos(2 pi * step / 4), so step 1 gives 100 and step
    // 2 gives 60. The velocity is the change between steps, 60 - 100 = -40, and y stays at 50.
    mover->SetPos(100.0f, 50.0f);
    obj->Update(); // step 1: a quarter turn, cos = 0
    EXPECT_NEAR(obj->GetXPos(), 100.0f, 1e-4f);
    EXPECT_EQ(obj->GetYPos(), 50.0f);
    EXPECT_NEAR(obj->mVelX, 0.0f, 1e-4f); // mover started on its anchor
    obj->Update();                        // step 2: half a turn
    EXPECT_NEAR(obj->GetXPos(), 60.0f, 1e-4f);
    EXPECT_NEAR(obj->mVelX, -40.0f, 1e-4f);
    EXPECT_EQ(obj->mMoveUpdateCnt, 2);

    // Not moving: the step stays and nothing moves.
    obj->mMoving = false;
    // An object at rest still has its velocity set: the -40 of the last step must become 0, or it
    // would seem to be moving while it stands still.
    obj->Update();
    EXPECT_EQ(obj->mMoveUpdateCnt, 2);
    EXPECT_EQ(obj->mVelX, 0.0f);
    EXPECT_EQ(obj->mVelY, 0.0f);
}
