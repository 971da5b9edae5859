// Level-object lists as a level file holds them: shared movers written once,
// owned zid records, and damaged or cut streams that must end in the data
// library's exception only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <list>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Objects/Poly.h"
#include "support/ObjectStreams.h"

using namespace Tando;
using DataLibTest::Bytes;
using DataLibTest::Hex;

namespace {

// Level-file records, read without pictures.
const ObjectTest::StreamFlags PHYSOBJSTREAM_LEVEL{1, true};

Bytes WriteLevelRecords(const std::function<void(DataSync&)>& body)
{
    return ObjectTest::WriteStream(body, ObjectTest::CURRENT_VERSION, PHYSOBJSTREAM_LEVEL);
}

void ReadLevelRecords(const Bytes& bytes, const std::function<void(DataSync&)>& body)
{
    ObjectTest::ReadStream(bytes, body, ObjectTest::CURRENT_VERSION, PHYSOBJSTREAM_LEVEL);
}

using ObjList = std::list<SmartPtr<PhysObj>>;

void SyncList(DataSync& sync, ObjList& objs)
{
    DataSync_SyncSTLListImplSimple(sync, objs, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
}

// Three objects: two sharing a riding mover, one a crumbling goal zid.
ObjList MakeLevel()
{
    SmartPtr<Mover> base = new Mover();
    base->mType = 3;
    base->mRadius = 20;
    base->SetPos(300.0f, 300.0f);
    SmartPtr<Mover> shared = new Mover();
    shared->mType = 2;
    shared->mRadius = 40;
    shared->mTime = 150;
    shared->mPause1 = 10;
    shared->mPhase1 = 50;
    shared->SetPos(100.0f, 120.0f);
    shared->mBaseMover = base;

    ObjList objs;
    for (int i = 0; i < 3; ++i) {
        SmartPtr<PhysObj> obj = new PhysObj();
        obj->mId = "obj" + std::to_string(i);
        obj->mImageName = i == 0 ? "images/pic.png" : "";
        obj->mBouncy = 0.5f * static_cast<float>(i);
        objs.push_back(obj);
    }
    auto it = objs.begin();
    (*it)->mMover = shared;
    (*it)->mMoveUpdateCnt = 77;
    ++it;
    (*it)->mMover = shared;
    ++it;
    (*it)->SetIsZid(true);
    (*it)->SetZidType(ZIDTYPE_GOAL);
    (*it)->mZidInfo->mCrumble = true;
    (*it)->mZidInfo->SetHit(true);
    return objs;
}

class PhysObjStreamTest : public ::testing::Test {};

} // namespace

TEST_F(PhysObjStreamTest, SharedMoverIsWrittenOnce)
{
    ObjList objs = MakeLevel();
    const Bytes written = WriteLevelRecords([&](DataSync& sync) { SyncList(sync, objs); });

    ObjList back;
    ReadLevelRecords(written, [&](DataSync& sync) { SyncList(sync, back); });
    ASSERT_EQ(back.size(), 3u);
    auto it = back.begin();
    PhysObj* a = it->get();
    PhysObj* b = (++it)->get();
    PhysObj* c = (++it)->get();
    ASSERT_NE(a->mMover, nullptr);
    EXPECT_EQ(a->mMover, b->mMover);
    EXPECT_EQ(a->mMoveUpdateCnt, 77);
    ASSERT_NE(a->mMover->mBaseMover, nullptr);
    EXPECT_EQ(a->mMover->mBaseMover->mRadius, 20);
    EXPECT_EQ(a->mMover->mPause1, 10);
    EXPECT_EQ(a->mImageName, "images/pic.png");
    EXPECT_EQ(b->mBouncy, 0.5f);
    ASSERT_NE(c->mZidInfo, nullptr);
    EXPECT_EQ(c->mZidInfo->mZidType, ZIDTYPE_GOAL);
    EXPECT_TRUE(c->mZidInfo->mCrumble && c->mZidInfo->mHit);
    EXPECT_EQ(c->mZidInfo->mHitAge, 1);
    EXPECT_EQ(c->mMover, nullptr);

    // The second object refers to the mover by its number: its record ends
    // with tag 4 (objects and movers share one numbering: obj 3, mover 4,
    // base mover 5, obj 6).
    EXPECT_EQ(Hex(WriteLevelRecords([&](DataSync& sync) { SyncList(sync, back); })), Hex(written));
    const std::string hex = Hex(written);
    EXPECT_NE(hex.find("04 00 00 00 01 00 00 00 01 00 00 00"), std::string::npos); // mover ref 4, then obj 3
}

TEST_F(PhysObjStreamTest, ZidRecordsAreNeverShared)
{
    ObjList objs = MakeLevel();
    SmartPtr<PhysObj> twin = new PhysObj();
    twin->mZidInfo = objs.back()->mZidInfo; // even when two objects hold one
    objs.push_back(twin);
    ObjList back;
    ReadLevelRecords(WriteLevelRecords([&](DataSync& sync) { SyncList(sync, objs); }),
                     [&](DataSync& sync) { SyncList(sync, back); });
    ASSERT_EQ(back.size(), 4u);
    EXPECT_NE(back.back()->mZidInfo, nullptr);
    EXPECT_NE(back.back()->mZidInfo, (*std::next(back.begin(), 2))->mZidInfo);
}

// Every cut of the stream, and each byte damaged in a few ways, either reads
// or throws DataReaderException; the sanitizers catch anything else.
TEST_F(PhysObjStreamTest, MalformedStreamsRaiseOnlyTheDataException)
{
    ObjList objs = MakeLevel();
    const Bytes written = WriteLevelRecords([&](DataSync& sync) { SyncList(sync, objs); });
    auto tryRead = [&](const Bytes& bytes) {
        ObjList back;
        int depth = -1;
        try {
            ReadLevelRecords(bytes, [&](DataSync& sync) {
                ObjectTest::RecordDepthAfter after{sync, depth};
                SyncList(sync, back);
            });
            for (auto& obj : back)
                for (int i = 0; obj && i < 3; ++i) // a list may hold empty references
                    obj->Update();
        } catch (const DataReaderException&) {
        }
        EXPECT_EQ(depth, 0);
    };
    for (size_t n = 0; n < written.size(); ++n) {
        Bytes cut(written.begin(), written.begin() + static_cast<long>(n));
        bool threw = false;
        try {
            ObjList back;
            ReadLevelRecords(cut, [&](DataSync& sync) { SyncList(sync, back); });
        } catch (const DataReaderException&) {
            threw = true;
        }
        EXPECT_TRUE(threw) << "cut at " << n;
    }
    for (size_t i = 0; i < written.size(); ++i)
        for (int value : {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x03, 0x04, 0x05}) {
            Bytes damaged = written;
            damaged[i] = static_cast<uint8_t>(value);
            tryRead(damaged);
            damaged[i] = static_cast<uint8_t>(written[i] ^ 0x55);
            tryRead(damaged);
        }
}

// One object of every kind the factory knows, each with a field of its own
// part changed, comes back as the same kind and writes the same bytes.
TEST_F(PhysObjStreamTest, EveryKindRoundTripsThroughTheFactory)
{
    ObjList objs;
    objs.push_back(new PhysObj());
    objs.push_back(new Line(10.0f, 20.0f, 110.0f, 60.0f));
    SmartPtr<Poly> poly = new Poly();
    poly->AddPoint(200.0f, 200.0f);
    poly->AddPoint(240.0f, 200.0f);
    poly->AddPoint(240.0f, 230.0f);
    poly->Close();
    objs.push_back(poly.get());
    SmartPtr<Ball> ball = new Ball(false);
    ball->SetPos(300.0f, 40.0f);
    objs.push_back(ball.get());
    SmartPtr<Ball> zid = new Ball(true);
    zid->SetPos(320.0f, 240.0f);
    objs.push_back(zid.get());
    SmartPtr<Brick> brick = new Brick();
    brick->mSubdivisions = 4;
    brick->InitFromParams();
    objs.push_back(brick.get());
    // A stored launcher with a loaded ball and a last shot: everything after
    // it must stay in step.
    SmartPtr<Gun> gun = new Gun();
    gun->SetAngle(-1.25f, true);
    gun->mLastShotAngle = -0.5f;
    gun->mLastShotSpeed = 6.0f;
    gun->mDoBouncyGuide = true;
    gun->Reload(new Ball(false));
    objs.push_back(gun.get());
    SmartPtr<Hole> hole = new Hole();
    hole->mCircular = true;
    hole->SetPos(400.0f, 500.0f);
    objs.push_back(hole.get());
    for (auto& obj : objs)
        obj->mId = "kind" + std::to_string(obj->GetClass());

    const Bytes written = WriteLevelRecords([&](DataSync& sync) { SyncList(sync, objs); });
    ObjList back;
    ReadLevelRecords(written, [&](DataSync& sync) { SyncList(sync, back); });
    ASSERT_EQ(back.size(), objs.size());
    const int32_t classes[] = {PHYSOBJ_CLASS_PLAIN,   PHYSOBJ_CLASS_LINE,  PHYSOBJ_CLASS_POLY, PHYSOBJ_CLASS_BALL,
                               PHYSOBJ_CLASS_ZIDBALL, PHYSOBJ_CLASS_BRICK, PHYSOBJ_CLASS_GUN,  PHYSOBJ_CLASS_HOLE};
    auto it = back.begin();
    for (int32_t cls : classes) {
        EXPECT_EQ((*it)->GetClass(), cls);
        EXPECT_EQ((*it)->mId, "kind" + std::to_string(cls));
        ++it;
    }
    EXPECT_NE(dynamic_cast<Line*>(std::next(back.begin(), 1)->get()), nullptr);
    EXPECT_EQ(dynamic_cast<Brick*>(std::next(back.begin(), 5)->get())->mSubdivisions, 4);
    const Gun* gunBack = dynamic_cast<Gun*>(std::next(back.begin(), 6)->get());
    ASSERT_NE(gunBack, nullptr);
    EXPECT_FLOAT_EQ(gunBack->mAngle, -1.25f);
    EXPECT_FLOAT_EQ(gunBack->mLastShotAngle, -0.5f);
    EXPECT_FLOAT_EQ(gunBack->mLastShotSpeed, 6.0f);
    EXPECT_TRUE(gunBack->mDoBouncyGuide);
    EXPECT_TRUE(gunBack->CanFire());
    EXPECT_TRUE(dynamic_cast<Hole*>(back.back().get())->mCircular);
    EXPECT_EQ(Hex(WriteLevelRecords([&](DataSync& sync) { SyncList(sync, back); })), Hex(written));
}

// Class ids no kind claims read the base part
// as a plain object; what follows stays in step.
TEST_F(PhysObjStreamTest, UnknownClassIdsReadAsPlainObjects)
{
    ObjList objs;
    objs.push_back(new PhysObj());
    objs.push_back(new PhysObj());
    objs.front()->mId = "first";
    objs.back()->mId = "second";
    Bytes written = WriteLevelRecords([&](DataSync& sync) { SyncList(sync, objs); });
    // The list count comes first, then tag 1 and the class id of the first object.
    const std::string hex = Hex(written);
    ASSERT_EQ(hex.substr(0, 36), "02 00 00 00 01 00 00 00 01 00 00 00 ");
    for (uint8_t cls : {0, 10, 200}) {
        Bytes changed = written;
        changed[8] = cls;
        ObjList back;
        ReadLevelRecords(changed, [&](DataSync& sync) { SyncList(sync, back); });
        ASSERT_EQ(back.size(), 2u) << int(cls);
        EXPECT_EQ(back.front()->GetClass(), PHYSOBJ_CLASS_PLAIN);
        EXPECT_EQ(back.front()->mType, 0);
        EXPECT_EQ(back.front()->mId, "first");
        EXPECT_EQ(back.back()->mId, "second");
    }
    // An emitter's record under services without the emitter's maker is
    // refused: read as a plain object it would misread the rest.
    Bytes emitter = written;
    emitter[8] = PHYSOBJ_CLASS_EMITTER;
    GameServices noMaker;
    const GameServices* saved = GameServices::Install(&noMaker);
    ObjList back;
    EXPECT_THROW(ReadLevelRecords(emitter, [&](DataSync& sync) { SyncList(sync, back); }), DataReaderException);
    GameServices::Install(saved);
}
