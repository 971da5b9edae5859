// The direct copy of level objects against the copy through the save stream
// that it stands in for (write a copy record, read it back): both copies are
// written with one stream and must give the same bytes, and must hold the
// same classes, sort ids and what the record leaves out, object by object.
// On every level of the generated bundle at its start and after shots, and
// on hand-made objects with the values the record narrows.

#include "Galvor/Objects/ObjectCopier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/BundleLevels.h"
#include "support/RulesFixture.h"

using namespace Tando;

namespace {

using ObjList = std::list<SmartPtr<PhysObj>>;

// The search's copy record.
const int COPY_VERSION = 86;
const int COPY_SYNC_TYPE = 3;

void SetUpCopyStream(DataSync& sync)
{
    sync.SetVersion(COPY_VERSION);
    sync.SetSyncType(COPY_SYNC_TYPE);
    sync.SetFastLoad(true);
}

std::vector<unsigned char> WriteList(ObjList& objects)
{
    DataSync writer;
    writer.StartWriteMemory(64);
    SetUpCopyStream(writer);
    DataSync_SyncSTLListImplSimple(writer, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    writer.SyncPointers();
    const unsigned char* data = static_cast<const unsigned char*>(writer.GetWriter()->GetDataPtr());
    return std::vector<unsigned char>(data, data + writer.GetWriter()->GetDataLen());
}

// The copy as the search made it before: through the stream and back.
ObjList StreamCopy(ObjList& objects)
{
    std::vector<unsigned char> bytes = WriteList(objects);
    DataSync reader;
    reader.StartReadMemory(bytes.data(), bytes.size(), false);
    SetUpCopyStream(reader);
    ObjList copies;
    DataSync_SyncSTLListImplSimple(reader, copies, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    reader.SyncPointers();
    return copies;
}

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// What the record does not carry but the reader leaves or works out, by kind.
std::vector<uint32_t> LeftOut(PhysObj* obj)
{
    std::vector<uint32_t> out{static_cast<uint32_t>(obj->GetClass()),
                              static_cast<uint32_t>(obj->mSortId),
                              static_cast<uint32_t>(obj->mType),
                              Bits(obj->mLeft),
                              Bits(obj->mTop),
                              Bits(obj->mRight),
                              Bits(obj->mBottom),
                              obj->mImageShared,
                              obj->mBallUpdate,
                              obj->mImage != nullptr,
                              obj->mField != nullptr};
    if (obj->mMover)
        out.insert(out.end(), {Bits(obj->mMover->mBaseLastX), Bits(obj->mMover->mBaseLastY)});
    if (obj->mZidInfo)
        out.insert(out.end(), {Bits(obj->mZidInfo->mGlow), Bits(obj->mZidInfo->mGlowTarget)});
    if (Line* line = dynamic_cast<Line*>(obj))
        out.insert(out.end(), {Bits(line->mNormalDist)});
    if (Poly* poly = dynamic_cast<Poly*>(obj)) {
        out.insert(out.end(), {Bits(poly->mCenterX), Bits(poly->mCenterY), Bits(poly->mRotation),
                               Bits(poly->mImageAngle), Bits(poly->mScale), poly->mConvex, poly->mClosed,
                               poly->mRotatePending, poly->mMovePending, poly->mRotationStopped});
        for (const SmartPtr<Line>& line : poly->mLines) {
            const std::vector<uint32_t> edge = LeftOut(line.get());
            out.insert(out.end(), edge.begin(), edge.end());
        }
    }
    if (Brick* brick = dynamic_cast<Brick*>(obj))
        out.insert(out.end(),
                   {Bits(brick->mSweep), static_cast<uint32_t>(brick->mSubdivisions),
                    static_cast<uint32_t>(brick->mNumVerts), static_cast<uint32_t>(brick->mBaseVerts.size())});
    if (Ball* ball = dynamic_cast<Ball*>(obj))
        out.insert(out.end(), {Bits(ball->mX), Bits(ball->mY), Bits(ball->mHatX), Bits(ball->mHatY), Bits(ball->mVelX),
                               static_cast<uint32_t>(ball->mBallKey), static_cast<uint32_t>(ball->mMinYSinceFreeBall),
                               ball->mFireballSound != nullptr, ball->mLightningSound != nullptr});
    if (Hole* hole = dynamic_cast<Hole*>(obj))
        out.insert(out.end(), {Bits(hole->mX), Bits(hole->mY), Bits(hole->mVelX), Bits(hole->mVelY)});
    return out;
}

// Copies the objects both ways from one sort id and compares the copies.
// The direct copy goes first, or copies a twin of the objects: either way it
// alone must bring them up to date as writing them does. The sort ids go on
// from the copies, as after a search.
void ExpectSameCopies(ObjList& objects, ObjList& twin)
{
    ObjectCopier copier;
    ASSERT_TRUE(copier.CanCopy(objects));
    const int32_t firstId = *GetGameServices().mLastSortId;
    ObjList direct;
    copier.Copy(objects, direct);
    const int32_t directLast = *GetGameServices().mLastSortId;
    *GetGameServices().mLastSortId = firstId;
    ObjList streamed = StreamCopy(twin);
    EXPECT_EQ(directLast, *GetGameServices().mLastSortId);
    ASSERT_EQ(direct.size(), streamed.size());
    size_t i = 0;
    for (auto d = direct.begin(), s = streamed.begin(); d != direct.end(); ++d, ++s, ++i) {
        ASSERT_EQ(*d == nullptr, *s == nullptr) << "object " << i;
        if (*d) {
            EXPECT_EQ(LeftOut(d->get()), LeftOut(s->get())) << "object " << i << " (" << (*s)->mId << ")";
        }
    }
    EXPECT_EQ(WriteList(direct), WriteList(streamed));
    if (&objects == &twin)
        return;
    for (auto o = objects.begin(), t = twin.begin(); o != objects.end(); ++o, ++t)
        EXPECT_EQ(LeftOut(o->get()), LeftOut(t->get())) << "original " << (*t)->mId;
    // A record carries fields as they were before writing brought them up to
    // date: the originals' records show what each road changed.
    EXPECT_EQ(WriteList(objects), WriteList(twin));
}

TEST(ObjectCopierLevels, CopiesAsTheStreamOnEveryBundleLevelAtItsStartAndAfterShots)
{
    const std::vector<std::string> names = TandoTest::BundleLevelNames();
    ASSERT_FALSE(names.empty()) << "no bundle level in " << TandoTest::BundleFolder();
    size_t copied = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TandoTest::RulesBoard rb;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(*rb.mBoard, name));
        ObjList& objects = const_cast<ObjList&>(rb.mBoard->Objects());
        rb.RunUntil([&] { return rb.mLogic->State() == LOGICSTATE_PRESHOT; }, 2000);
        for (int shot = 0; shot < 4; ++shot) {
            SCOPED_TRACE("after shot " + std::to_string(shot));
            ExpectSameCopies(objects, objects);
            copied += objects.size();
            if (::testing::Test::HasFailure())
                return;
            // Aimed across the board from one shot to the next.
            rb.Aim(TandoTest::RulesBoard::GUN_SCREEN_X - 150 + 100 * shot, 400);
            if (!rb.Fire() || !rb.FinishTurn() || rb.mLogic->State() == LOGICSTATE_LEVELDONE)
                break;
        }
    }
    EXPECT_GT(copied, 100u * names.size());
}

// A game ball in flight that ran through a hole, the hole and its exit, a
// moving polygon on a mover riding another, a brick, and values the record
// narrows or leaves out.
ObjList HandMadeObjects()
{
    ObjList objects;
    SmartPtr<Mover> base(new Mover());
    base->mType = 1;
    base->mRadius = 70000; // wider than the record's 16 bits
    base->mAngle = 40.0f;  // brought into range on reading
    base->SetPos(300.0f, 200.0f);
    SmartPtr<Mover> rider(new Mover());
    rider->mType = 300;
    rider->mTime = 70000;
    rider->mPhase = -0.0f;
    rider->mBaseMover = base;
    rider->mX = -0.0f; // equal to the anchor: not carried
    Poly* poly = new Poly();
    poly->InitFromRect(100.0f, 100.0f, 40.0f, 20.0f);
    poly->mMover = rider;
    poly->mRotation = 0.5f;
    poly->mNormalDir = -1;
    poly->mScale = 2.0f;
    poly->mFlashCounter = 70000;
    poly->mImageDX = -0.0f;
    poly->mImageRot = 0.25f;
    poly->mSound = 300;
    poly->mId = std::string(70000, 'x');
    poly->DelayedInitRotatedFromPoints(0.5f);
    objects.push_back(SmartPtr<PhysObj>(poly));
    Hole* exit = new Hole();
    exit->SetPos(500.0f, 100.0f);
    exit->mFlashCount = 3;
    exit->mVelX = -0.0f;
    Hole* hole = new Hole();
    hole->mMover = base;
    hole->mExit = exit;
    hole->mWidth = 50;
    hole->mScore = 7;
    objects.push_back(SmartPtr<PhysObj>(hole));
    Ball* ball = new Ball(false);
    ball->SetAbsPos(200.0f, 300.0f);
    ball->SetVelocity(1.0f, -2.0f);
    ball->mHoleExit = exit;
    ball->mHoleOutDelay = 4;
    ball->mFreeBallTouchTick = 9;
    ball->mMinYSinceFreeBall = 120;
    ball->mUpdatesSinceRoll = 3;
    ball->mWearsHat = true;
    ball->mZidInfo = new ZidInfo();
    ball->mZidInfo->mZidType = static_cast<ZidType>(258);
    ball->mZidInfo->mGlow = 0.5f;
    objects.push_back(SmartPtr<PhysObj>(ball));
    objects.push_back(SmartPtr<PhysObj>(exit));
    Ball* peg = new Ball(true);
    peg->mMover = rider;
    peg->mLive = false;
    peg->mVelX = 3.0f; // a peg's record has no velocity
    peg->mX = 5.0f;    // off its mover until written
    objects.push_back(SmartPtr<PhysObj>(peg));
    Brick* brick = new Brick();
    brick->mBrickType = 5;
    brick->mSweep = 10.0f;
    brick->mSubdivisions = 2;
    brick->mWidth = 30.0f;
    brick->InitFromParams();
    brick->mCornerIndex[2] = 260;
    objects.push_back(SmartPtr<PhysObj>(brick));
    Line* line = new Line(10.0f, 20.0f, 30.0f, 400.0f);
    line->mVelY = -0.0f;
    line->mOneSided = true;
    objects.push_back(SmartPtr<PhysObj>(line));
    PhysObj* plain = new PhysObj();
    plain->mFlipperFlags = 0x1FF;
    plain->mLogic = "spin";
    plain->mAIMarked = true;
    objects.push_back(SmartPtr<PhysObj>(plain));
    return objects;
}

TEST(ObjectCopier, CopiesAsTheStreamWhatTheRecordNarrowsAndLeavesOut)
{
    GetGameServices().RestartSortIds();
    ObjList objects = HandMadeObjects();
    GetGameServices().RestartSortIds();
    ObjList twin = HandMadeObjects();
    ExpectSameCopies(objects, twin);
    // The copies hold each other and the shared movers as the originals do.
    ObjectCopier copier;
    ObjList copies;
    copier.Copy(objects, copies);
    std::vector<PhysObj*> copy(copies.size());
    size_t i = 0;
    for (const SmartPtr<PhysObj>& obj : copies)
        copy[i++] = obj.get();
    EXPECT_EQ(static_cast<Hole*>(copy[1])->mExit.get(), copy[3]);
    EXPECT_EQ(static_cast<Ball*>(copy[2])->mHoleExit.get(), copy[3]);
    EXPECT_EQ(copy[0]->mMover, copy[4]->mMover);
    EXPECT_EQ(copy[0]->mMover->mBaseMover, copy[1]->mMover);
    EXPECT_NE(copy[1]->mMover, objects.front()->mMover->mBaseMover);
}

TEST(ObjectCopier, BringsALinesFarEndUpToDateOnTheOriginalAsWritingDoes)
{
    // Ends whose far one is not exactly the near one plus the length in
    // floats: writing moves the original's far end, so copying must too.
    // The first far end is off across, the second down.
    const float ends[][4] = {{103.7f, 200.0f, 375.6f, 260.0f}, {200.0f, 100.1f, 260.0f, 229.7f}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e[0]);
        GetGameServices().RestartSortIds();
        ObjList objects{SmartPtr<PhysObj>(new Line(e[0], e[1], e[2], e[3]))};
        GetGameServices().RestartSortIds();
        ObjList twin{SmartPtr<PhysObj>(new Line(e[0], e[1], e[2], e[3]))};
        Line& line = static_cast<Line&>(*objects.front());
        ASSERT_TRUE(line.mX1 + line.mDeltaX != line.mX2 || line.mY1 + line.mDeltaY != line.mY2);
        ExpectSameCopies(objects, twin);
        EXPECT_EQ(line.mX2, line.mX1 + line.mDeltaX);
        EXPECT_EQ(line.mY2, line.mY1 + line.mDeltaY);
    }
}

TEST(ObjectCopier, LeavesToTheStreamWhatItCannotCopy)
{
    struct Case {
        const char* name;
        PhysObj* obj;
    };
    Ball* hatted = new Ball(false);
    hatted->mWearsHat = true;
    hatted->mHatBall = new Ball(false);
    Hole* toEmitter = new Hole();
    toEmitter->mExit = new Emitter();
    const Case cases[] = {{"an emitter", new Emitter()},
                          {"a launcher", new Gun()},
                          {"a ball wearing a hat", hatted},
                          {"a hole leading to an emitter", toEmitter}};
    ObjectCopier copier;
    for (const Case& c : cases) {
        ObjList objects{SmartPtr<PhysObj>(new Ball(true)), SmartPtr<PhysObj>(c.obj)};
        EXPECT_FALSE(copier.CanCopy(objects)) << c.name;
    }
    ObjList plain = HandMadeObjects();
    EXPECT_TRUE(copier.CanCopy(plain));
}

TEST(ObjectCopier, RefusesWhatTheReaderRefuses)
{
    struct Case {
        const char* name;
        void (*spoil)(ObjList&);
    };
    const Case cases[] = {
        {"a mover angle that is not a number",
         [](ObjList& o) { o.front()->mMover->mAngle = std::numeric_limits<float>::quiet_NaN(); }},
        {"a mover riding itself", [](ObjList& o) { o.front()->mMover->mBaseMover->mBaseMover = o.front()->mMover; }},
        {"a brick angle without end",
         [](ObjList& o) { static_cast<Brick*>(std::next(o.begin(), 5)->get())->mAngle = INFINITY; }},
        {"a hole leading to itself",
         [](ObjList& o) { static_cast<Hole*>(std::next(o.begin(), 3)->get())->mExit = *std::next(o.begin(), 3); }},
    };
    for (const Case& c : cases) {
        ObjList objects = HandMadeObjects();
        c.spoil(objects);
        ObjList streamed;
        EXPECT_THROW(streamed = StreamCopy(objects), DataReaderException) << c.name;
        ObjectCopier copier;
        ObjList direct{SmartPtr<PhysObj>(new PhysObj())};
        EXPECT_THROW(copier.Copy(objects, direct), DataReaderException) << c.name;
        EXPECT_TRUE(direct.empty()) << c.name;
        // Loops the spoiling made are broken so the originals can go.
        for (SmartPtr<PhysObj>& obj : objects) {
            if (obj->mMover)
                obj->mMover->mBaseMover = nullptr;
            if (Hole* hole = dynamic_cast<Hole*>(obj.get()))
                hole->mExit = nullptr;
        }
    }
}

} // namespace
