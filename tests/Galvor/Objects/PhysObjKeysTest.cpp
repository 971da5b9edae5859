// Level-object property keys, zid and mover forwarding, alignment, summary
// flags and mover control.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/TandoMath.h"

using namespace Tando;

namespace {

// A box of 20 by 10 whose reference point is 10 units right of its left
// edge; records the zid hook's calls.
class BoxObj : public PhysObj {
public:
    BoxObj(float x = 100.0f, float y = 100.0f) { BoxObj::SetPos(x, y); }
    // At (100, 100) the box spans 90 to 110 across and 95 to 105 down; the geometry and alignment
    // tests below rely on these half sizes of 10 and 5.
    void SetPos(float x, float y) override
    {
        mLeft = x - 10.0f;
        mRight = x + 10.0f;
        mTop = y - 5.0f;
        mBottom = y + 5.0f;
    }
    void ZidChangedHook(bool hasZid) override { mHookCalls.push_back(hasZid); }
    std::vector<bool> mHookCalls;
};

// Takes the value by copy, because EditGetSetVal wants a variable it can write to and the tests
// pass temporaries. The result tells whether the key was accepted.
bool Set(PhysObj& obj, const std::string& key, EditVal v, bool keepEmpty = false)
{
    return obj.EditGetSetVal(key, v, true, keepEmpty);
}

bool Get(PhysObj& obj, const std::string& key, EditVal& out)
{
    return obj.EditGetSetVal(key, out, false, false);
}

double GetNum(PhysObj& obj, const std::string& key)
{
    // A start value no test expects, so a key that leaves it untouched also fails the caller's
    // comparison.
    EditVal v(-999.0);
    EXPECT_TRUE(Get(obj, key, v)) << key;
    return v.ToNum();
}

} // namespace

TEST(PhysObjKeysTest, MemberKeysRoundTrip)
{
    SmartPtr<BoxObj> obj = new BoxObj();
    struct Case {
        const char* key;
        double set;
        double get;
    };
    // The two numbers differ where the field cannot hold what was set: a flag given 3 reads as 1,
    // the outline colour turns -1 into 0, and the sub id drops the fraction toward zero, from -7.9
    // to -7.
    const Case cases[] = {
        {"physobj_collidable", 0, 0},    {"physobj_visible", 0.0, 0},
        {"physobj_drawshadow", 0, 0},    {"physobj_moving", 0, 0},
        {"physobj_background", 3, 1},    {"physobj_ballstopreset", 1, 1},
        {"physobj_bouncy", 0.75, 0.75},  {"physobj_maxbouncevel", -4, -4},
        {"physobj_rolly", 100, 100},     {"physobj_solidcolor", 0xFF00FF00, 0xFF00FF00},
        {"physobj_outlinecolor", -1, 0}, {"physobj_sound", 300, 300},
        {"physobj_subid", -7.9, -7},     {"physobj_flipperflags", 2, 2},
        {"physobj_imagedx", 1.5, 1.5},   {"physobj_imagedy", -2, -2},
        {"physobj_foreground", 1, 1},    {"physobj_foreground2", 1, 1},
        {"physobj_drawsort", 1, 1},      {"physobj_drawfloat", 1, 1},
        {"physobj_baseobj", 1, 1},       {"physobj_imagerot", 90, 90},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(*obj, c.key, EditVal(c.set))) << c.key;
        // Compared with a tolerance because the rotation is set in degrees but kept in radians, so
        // 90 is stored as about 1.5708 and converted back.
        EXPECT_NEAR(GetNum(*obj, c.key), c.get, 1e-4) << c.key;
    }
    EXPECT_NEAR(obj->mImageRot, 1.5708f, 1e-4f);
    EXPECT_FALSE(obj->mCollidable || obj->mVisible || obj->mDrawShadow || obj->mMoving);
    EXPECT_EQ(obj->mSound, 300); // keys do not clamp; the record keeps the low byte

    for (const char* key : {"physobj_id", "physobj_logic", "physobj_image"}) {
        EXPECT_TRUE(Set(*obj, key, EditVal(std::string("catchera"))));
        // Starts as a number, so the read has to replace the kind of value along with its content.
        EditVal v(0.0);
        EXPECT_TRUE(Get(*obj, key, v));
        EXPECT_EQ(v.ToString(), "catchera");
    }
    EXPECT_EQ(obj->mImageName, "catchera");

    EditVal v(1.0);
    EXPECT_FALSE(Set(*obj, "physobj_unknown", v));
    // Keys of other object kinds are refused by the base class just like unknown ones of its own
    // prefix.
    EXPECT_FALSE(Set(*obj, "ball_radius", v));
}

TEST(PhysObjKeysTest, PositionKeysMoveObjectAndMover)
{
    SmartPtr<BoxObj> obj = new BoxObj(100.0f, 100.0f);
    EXPECT_EQ(GetNum(*obj, "physobj_xpos"), 100.0);
    EXPECT_TRUE(Set(*obj, "physobj_xpos", EditVal(150.0)));
    EXPECT_EQ(obj->GetXPos(), 150.0f);
    EXPECT_EQ(obj->GetYPos(), 100.0f);

    // With a mover the anchor is the position shown and moved.
    obj->mMover = new Mover();
    // A mover made by hand knows nothing of the object's place, so its anchor is first put where
    // the object already is.
    obj->mMover->SetPos(150.0f, 100.0f);
    EXPECT_TRUE(Set(*obj, "physobj_ypos", EditVal(40.0)));
    EXPECT_EQ(obj->mMover->mAnchorY, 40.0f);
    EXPECT_EQ(obj->GetYPos(), 40.0f);
    EXPECT_EQ(GetNum(*obj, "physobj_ypos"), 40.0);
}

TEST(PhysObjKeysTest, Align)
{
    SmartPtr<BoxObj> obj = new BoxObj(100.0f, 100.0f);
    // The low digit places the box across and the high one down, with 1, 2 and 3 for near edge,
    // middle and far edge of a 640 by 480 board. 0x21 gives x 10, where the left edge touches 0,
    // and y 240, the middle.
    EXPECT_TRUE(Set(*obj, "physobj_align", EditVal(double(0x21))));
    EXPECT_EQ(obj->GetXPos(), 10.0f);
    EXPECT_EQ(obj->GetYPos(), 240.0f);
    EXPECT_EQ(GetNum(*obj, "physobj_align"), double(0x21));

    // Edges, not the reference point, are lined up: x 630 puts the right edge at 640 and y 475
    // puts the bottom at 480.
    EXPECT_TRUE(Set(*obj, "physobj_align", EditVal(double(0x33))));
    EXPECT_EQ(obj->GetXPos(), 630.0f);
    EXPECT_EQ(obj->GetYPos(), 475.0f);
    EXPECT_EQ(GetNum(*obj, "physobj_align"), double(0x33));

    EXPECT_TRUE(Set(*obj, "physobj_align", EditVal(double(0x12))));
    EXPECT_EQ(obj->GetXPos(), 320.0f);
    EXPECT_EQ(obj->GetYPos(), 5.0f);
    // Reading works the alignment out from the present position, so one unit off in both
    // directions gives 0.
    obj->SetPos(321.0f, 6.0f);
    EXPECT_EQ(GetNum(*obj, "physobj_align"), 0.0);
}

TEST(PhysObjKeysTest, ZidKeysCreateRetypeAndDropTheRecord)
{
    SmartPtr<BoxObj> obj = new BoxObj();
    EditVal out(0.0);
    EXPECT_FALSE(Get(*obj, "zid_type", out)); // no record: nothing made
    EXPECT_EQ(obj->mZidInfo, nullptr);

    // The fraction is dropped, so 2.9 selects kind 2. Setting the key also creates the missing
    // record, which reading it did not.
    EXPECT_TRUE(Set(*obj, "zid_type", EditVal(2.9)));
    ASSERT_NE(obj->mZidInfo, nullptr);
    EXPECT_EQ(obj->mZidInfo->mZidType, ZIDTYPE_GOAL);
    EXPECT_EQ(obj->mHookCalls, (std::vector<bool>{true, true})); // attached, then retyped
    EXPECT_EQ(GetNum(*obj, "zid_type"), 2.0);

    obj->mHookCalls.clear();
    // Kind 0 removes the record, and the hook again runs twice, this time with false both times.
    EXPECT_TRUE(Set(*obj, "zid_type", EditVal(0.0)));
    EXPECT_EQ(obj->mZidInfo, nullptr);
    EXPECT_EQ(obj->mHookCalls, (std::vector<bool>{false, false}));

    // Keep-empty keeps a record of kind 0.
    EXPECT_TRUE(Set(*obj, "zid_type", EditVal(0.0), true));
    ASSERT_NE(obj->mZidInfo, nullptr);
    EXPECT_EQ(obj->mZidInfo->mZidType, ZIDTYPE_NONE);
    // A kept record of kind 0 shows up as bit 0x1000, while bit 0x1 stays clear.
    EXPECT_EQ(obj->GetTypeFlags() & 0x1001, 0x1000);
}

TEST(PhysObjKeysTest, MoverKeysCreateAndDropTheMover)
{
    SmartPtr<BoxObj> obj = new BoxObj(30.0f, 40.0f);
    EditVal out(0.0);
    EXPECT_FALSE(Get(*obj, "mover_time", out));
    EXPECT_EQ(obj->mMover, nullptr);

    // Creating the mover through a key anchors it at the object's current position, so the object
    // does not jump.
    EXPECT_TRUE(Set(*obj, "mover_type", EditVal(3.0)));
    ASSERT_NE(obj->mMover, nullptr);
    EXPECT_EQ(obj->mMover->mAnchorX, 30.0f);
    EXPECT_EQ(obj->mMover->mAnchorY, 40.0f);
    EXPECT_TRUE(Set(*obj, "mover_time", EditVal(5.0)));
    // The time set was 5 but 20 is stored, so this key does not always read back what was written.
    EXPECT_EQ(obj->mMover->mTime, 20);

    EXPECT_TRUE(Set(*obj, "mover_type", EditVal(0.0)));
    EXPECT_EQ(obj->mMover, nullptr);

    // A fresh mover of kind 0 only stays while keep-empty is asked for.
    EXPECT_TRUE(Set(*obj, "mover_radius", EditVal(9.0), true));
    ASSERT_NE(obj->mMover, nullptr);
    // Setting a radius does not give the mover a kind, so without keep-empty the mover is dropped
    // by the very call that set it, which still reports success.
    EXPECT_TRUE(Set(*obj, "mover_radius", EditVal(9.0)));
    EXPECT_EQ(obj->mMover, nullptr);
}

TEST(PhysObjKeysTest, TypeFlags)
{
    class RoundZid : public PhysObj {
    public:
        RoundZid() { mType = PHYSOBJ_TYPE_ZIDBALL; }
        int GetClass() override { return PHYSOBJ_CLASS_ZIDBALL; }
    };
    SmartPtr<RoundZid> zid = new RoundZid();
    // Must come before the lines that touch mZidInfo, since an object has no record until one is
    // attached.
    zid->SetIsZid(true);
    zid->SetZidType(ZIDTYPE_GOAL);
    zid->mZidInfo->mVariable = false;
    // The whole value is compared, so a bit too many fails the test just as a missing one does.
    EXPECT_EQ(zid->GetTypeFlags(), 0x1 | 0x2 | 0x20 | 0x4000 | 0x8000 | 0x10000 | 0x20000);

    class Emitter : public PhysObj {
    public:
        int GetClass() override { return PHYSOBJ_CLASS_EMITTER; }
    };
    SmartPtr<Emitter> e = new Emitter();
    e->mCollidable = false;
    e->mBaseObj = true;
    e->mSound = 3;
    e->SetIsZid(true);
    e->mZidInfo->mCrumble = true;
    EXPECT_EQ(e->GetTypeFlags(), 0x1 | 0x2000 | 0x4000 | 0x8 | 0x10 | 0x40 | 0x80 | 0x20000 | 0x40000);
}

TEST(PhysObjKeysTest, CollidableWithAsksTheOther)
{
    SmartPtr<PhysObj> a = new PhysObj();
    SmartPtr<PhysObj> b = new PhysObj();
    a->mCollidable = false;
    // Only the other object's flag counts: a is not collidable itself, yet the answer is true
    // because b is.
    EXPECT_TRUE(a->IsCollidableWith(b));
    EXPECT_FALSE(b->IsCollidableWith(a));
}

TEST(PhysObjKeysTest, EditGeometry)
{
    SmartPtr<BoxObj> obj = new BoxObj(100.0f, 100.0f);
    // A point exactly on the left and top edges counts as inside.
    EXPECT_TRUE(obj->EditContains(90.0f, 95.0f, false));
    EXPECT_FALSE(obj->EditContains(89.9f, 100.0f, false));
    // This rectangle starts one unit inside the right and bottom edges; the next one starts
    // exactly on the right edge at 110, and mere touching is no overlap.
    EXPECT_TRUE(obj->EditIntersects(TRect<int>(109, 104, 5, 5)));
    EXPECT_FALSE(obj->EditIntersects(TRect<int>(110, 100, 5, 5)));
    // Mirrored across x 150, the position 100 becomes 2 * 150 - 100 = 200. The third argument
    // picks the axis, and the 0 given for y is not used here.
    obj->EditReflect(150.0f, 0.0f, true, false);
    EXPECT_EQ(obj->GetXPos(), 200.0f);
    obj->EditReflect(0.0f, 150.0f, false, false);
    EXPECT_EQ(obj->GetYPos(), 200.0f);
}

namespace {

// A box whose mover swings along x around 100 with radius 50, one cycle taking 100 updates. Count
// 0 is x 150, count 25 is x 100 and count 50 is x 50; the tests below use these points.
SmartPtr<BoxObj> MovingBox()
{
    SmartPtr<BoxObj> obj = new BoxObj();
    Mover* m = new Mover();
    m->mType = 2;
    m->mRadius = 50;
    m->mTime = 100;
    m->SetPos(100.0f, 100.0f);
    obj->mMover = m;
    return obj;
}

} // namespace

TEST(PhysObjKeysTest, MovingPercent)
{
    SmartPtr<BoxObj> obj = MovingBox();
    obj->SetMoveUpdateCnt(50); // exactly at phase 0.5
    obj->mMoving = false;
    // The object already stands at the phase asked for, so there is nothing to travel and it stays
    // stopped.
    obj->SetMovingPercent(0.5f, false);
    EXPECT_FALSE(obj->mMoving);
    EXPECT_EQ(obj->mStopMovingCnt, 0);
    // The minus sign keeps the target at phase 0.5 but asks for movement anyway, here a whole
    // cycle of 100 updates back to the same point.
    obj->SetMovingPercent(-0.5f, false);
    EXPECT_TRUE(obj->mMoving);
    EXPECT_EQ(obj->mStopMovingCnt, 100);

    SmartPtr<BoxObj> jumper = MovingBox();
    jumper->mMoving = false;
    // With the last argument true the object is put at the phase at once: a quarter of 100 is
    // count 25, where the swing passes its anchor at x 100.
    jumper->SetMovingPercent(0.25f, true);
    EXPECT_FALSE(jumper->mMoving);
    EXPECT_EQ(jumper->mMoveUpdateCnt, 25);
    EXPECT_NEAR(jumper->GetXPos(), 100.0f, 1e-4f);

    // Travelling there takes the counted updates and stops on the point.
    SmartPtr<BoxObj> traveller = MovingBox();
    traveller->mMoving = false;
    traveller->SetMovingPercent(0.5f, false);
    // Ten updates more than the 50 needed, so that running past the stopping point would show.
    for (int i = 0; i < 60; ++i)
        traveller->Update();
    EXPECT_FALSE(traveller->mMoving);
    EXPECT_EQ(traveller->mMoveUpdateCnt, 50);
    EXPECT_NEAR(traveller->GetXPos(), 50.0f, 1e-4f);

    SmartPtr<BoxObj> still = new BoxObj();
    still->SetMovingPercent(0.5f, true); // no mover: nothing
    EXPECT_EQ(still->mMoveUpdateCnt, 0);
}

TEST(PhysObjKeysTest, FutureXLeavesEverythingInPlace)
{
    SmartPtr<BoxObj> obj = MovingBox();
    obj->SetMoveUpdateCnt(0);
    const float x = obj->GetXPos();
    // Half a cycle ahead of count 0 lies the far end of the swing, 100 - 50 = 50. The checks that
    // follow make sure neither object nor mover was left there.
    EXPECT_NEAR(obj->GetFutureX(50), 50.0f, 1e-4f);
    EXPECT_EQ(obj->GetXPos(), x);
    EXPECT_EQ(obj->mMover->mX, 150.0f);
    // A stopped object is going nowhere, so its future position is its present one.
    obj->mMoving = false;
    EXPECT_EQ(obj->GetFutureX(50), x);
    SmartPtr<BoxObj> still = new BoxObj(7.0f, 8.0f);
    EXPECT_EQ(still->GetFutureX(30), 7.0f);
}

TEST(PhysObjKeysTest, SlowMotionPlacesBetweenSteps)
{
    SmartPtr<BoxObj> obj = MovingBox();
    obj->SetMoveUpdateCnt(26);
    const float moverX = obj->mMover->mX;
    obj->UpdateSlowMo(0.5f);
    // Half a step between counts 25 and 26 is 25.5 of 100, a phase of 0.255. The blend therefore
    // runs from the previous count to the current one, not on to the next.
    const float p = 0.25f + 0.5f / 100.0f;
    EXPECT_EQ(obj->GetXPos(), 100.0f + std::cos(p * 6.2831855f) * 50.0f);
    // Only the object's position changes; the mover and the count stay as they were, so the next
    // normal update is not disturbed.
    EXPECT_EQ(obj->mMover->mX, moverX);
    EXPECT_EQ(obj->mMoveUpdateCnt, 26);
}

TEST(PhysObjKeysTest, StillObjectFollowsARidingMover)
{
    SmartPtr<BoxObj> carrier = MovingBox();
    SmartPtr<BoxObj> rider = new BoxObj(100.0f, 300.0f);
    Mover* m = new Mover(); // kind 0: sits on its anchor
    m->SetPos(100.0f, 300.0f);
    m->mBaseMover = carrier->mMover;
    // The rider is moved by how far the base went from this last known position. It must start at
    // the carrier's present place, or the first update would add a false jump.
    m->mBaseLastX = carrier->mMover->mX;
    m->mBaseLastY = carrier->mMover->mY;
    rider->mMover = m;
    rider->mMoving = false;
    for (int i = 0; i < 50; ++i) {
        // The carrier goes first so that the rider follows the same step. In the other order the
        // rider would end one step behind, at about 50.1, outside the tolerance below.
        carrier->Update();
        rider->Update();
    }
    // The carrier's mover went from x 100 (its anchor) to 50 at half a
    // cycle; the rider moved the same way.
    EXPECT_NEAR(rider->GetXPos(), 50.0f, 1e-3f);
    // Being carried does not count as moving: the rider's own count stays at 0 although its
    // position changed.
    EXPECT_EQ(rider->mMoveUpdateCnt, 0);
}
