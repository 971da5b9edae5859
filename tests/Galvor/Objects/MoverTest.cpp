// Mover paths: every kind at a few steps, pauses, phases, riding a base
// mover, time until a phase, property keys, record and path drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "DataLib/DataCommon.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/SyncNestingGuard.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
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

// SetPos moves both anchor and position, so the position starts off away from the anchor only when
// a test writes mX or mY itself. The second radius is left alone, which gives paths with one
// radius for both axes.
SmartPtr<Mover> MakeMover(int type, int radius, int time, float cx = 100.0f, float cy = 200.0f)
{
    SmartPtr<Mover> m = new Mover();
    m->mType = type;
    m->mRadius = radius;
    m->mTime = time;
    m->SetPos(cx, cy);
    return m;
}

// Returns whether the mover knows the key; the value it kept may differ from v, because the
// setters clamp or wrap.
bool Set(EditValObj& obj, const std::string& key, double v)
{
    EditVal val(v);
    return obj.EditGetSetVal(key, val, true, true);
}

double Get(EditValObj& obj, const std::string& key)
{
    // The odd starting value makes a key that is accepted but never fills in its value show up as
    // a wrong number.
    EditVal val(-12345.0);
    EXPECT_TRUE(obj.EditGetSetVal(key, val, false, true)) << key;
    return val.ToNum();
}

Bytes F(float f)
{
    // The bits are copied with memcpy, since reading a float through an integer pointer is
    // undefined in C++. The result is the four-byte form in which records hold floats.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(f));
    return Long(bits);
}

} // namespace

TEST(MoverTest, MyMod)
{
    EXPECT_EQ(MyMod(25, 10), 5);
    // For a negative value the result is m - (-v % m), which runs from 1 to m and never gives 0:
    // -10 gives 10 and -11 gives 9. The phase property and the time until a phase show the same
    // behaviour.
    EXPECT_EQ(MyMod(-10, 10), 10);
    EXPECT_EQ(MyMod(-11, 10), 9);
    EXPECT_EQ(MyMod(0, 10), 0);
    // Negating INT32_MIN does not fit in 32 bits, so the expected value is worked out in 64:
    // 2147483648 % 7 is 2, giving 5.
    EXPECT_EQ(MyMod(INT32_MIN, 7), 7 - static_cast<int>((-static_cast<int64_t>(INT32_MIN)) % 7));
    // A zero modulus must return 0, because dividing by it would be undefined.
    EXPECT_EQ(MyMod(5, 0), 0);
}

TEST(MoverTest, KindZeroOrNoCycleSitsOnTheAnchor)
{
    for (int time : {200, 0, -5}) {
        // The first round has a cycle but kind 0; the others have a real kind but a zero or
        // negative cycle time, by which the step cannot be divided.
        SmartPtr<Mover> m = MakeMover(time == 200 ? 0 : 3, 40, time);
        m->mRotation = 0.3f;
        m->mMoveRotation = 1.0f;
        // A position off the anchor shows that CalcPos really writes the anchor back and does not
        // just leave the mover where it was.
        m->mX = 7.0f;
        m->CalcPos(17, 0.0f);
        EXPECT_EQ(m->mX, 100.0f);
        EXPECT_EQ(m->mY, 200.0f);
        EXPECT_EQ(m->mAngle, 0.3f);
    }
}

TEST(MoverTest, CircleStartsRightAndTurnsWithTheSign)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100);
    m->CalcPos(0, 0.0f);
    // The path starts one radius to the right of the anchor, 100 + 40. As y grows downwards, a
    // smaller y a few steps later means the mover went up.
    EXPECT_EQ(m->mX, 140.0f);
    EXPECT_EQ(m->mY, 200.0f);
    m->CalcPos(5, 0.0f);
    EXPECT_LT(m->mY, 200.0f); // up first
    m->mType = -3;
    m->CalcPos(5, 0.0f);
    EXPECT_GT(m->mY, 200.0f); // down first
}

// Each kind at a few steps against the formulas written out in floats.
TEST(MoverTest, EveryKindAtSteps)
{
    const float cx = 100.0f, cy = 200.0f, rx = 40.0f, ry = 20.0f, rot = 0.25f;
    for (int kind = 1; kind <= 16; ++kind) {
        for (int step : {0, 13, 37, 50, 88}) {
            SmartPtr<Mover> m = MakeMover(kind, 40, 100, cx, cy);
            // Two different radii keep a formula that mixes up the axes from passing.
            m->mRadius2 = 20;
            m->mRotation = rot;
            m->mX = 1.0f; // what the kinds that compute nothing keep
            m->mY = 2.0f;
            m->mAngle = 3.0f;
            m->CalcPos(step, 0.0f);
            // The part of the cycle that has passed, from 0 up to but not including 1; the steps
            // used all lie within the first cycle of 100.
            const float p = static_cast<float>(step % 100) / 100.0f;
            const float a = p * TWO_PI_F;
            // The swing limit expected while mMaxAngle is left unset: half a turn to each side.
            const float mm = PI_F;
            float x = 1.0f, y = 2.0f, ang = 3.0f;
            // An eased angle that goes from 0 to the limit and back within one cycle. At step 0
            // the sine is -1 and b is 0; at step 50 it is 1 and b is PI.
            const float b = (std::sin(p * TWO_PI_F - HALF_PI_F) + 1.0f) * mm / 2.0f;
            const float f = p - std::trunc(p);
            // The heading along the ellipse: the direction a quarter turn ahead, with each axis
            // scaled by its radius, plus the mover's own rotation. For e = 0 this gives rot +
            // PI/2.
            auto tangent = [&](float e) {
                return rot + std::atan2(std::sin(e + 1.5707964f) * ry, std::cos(e + 1.5707964f) * rx);
            };
            switch (kind) {
            case 1:
                x = cx;
                // The sine is subtracted because y grows downwards, so a positive sine moves the
                // mover up.
                y = cy - std::sin(a) * ry;
                ang = rot;
                break;
            case 2:
                x = cx + std::cos(a) * rx;
                y = cy;
                ang = rot;
                break;
            case 3:
                x = cx + std::cos(a) * rx;
                y = cy - std::sin(a) * ry;
                ang = rot;
                break;
            case 4:
                x = cx + std::cos(a) * rx;
                // The vertical part runs twice per cycle at half height while the horizontal part
                // runs once, which draws a figure of eight.
                y = cy - std::sin(2.0f * a) * ry / 2.0f;
                ang = rot;
                break;
            case 5:
                // Here the horizontal part runs twice per cycle, at its full radius.
                x = cx + std::sin(2.0f * a) * rx;
                y = cy - std::sin(a) * ry;
                ang = rot;
                break;
            case 6:
                // With b between 0 and PI this covers only the upper half of the ellipse: x goes
                // from 140 to 60 by step 50 and then back the same way.
                x = cx + std::cos(b) * rx;
                y = cy - std::sin(b) * ry;
                ang = rot;
                break;
            case 7:
                // The same swing over the right half: from the top at y 180 to the bottom at y 220
                // by step 50, and back.
                x = cx + std::sin(b) * rx;
                y = cy - std::cos(b) * ry;
                ang = rot;
                break;
            case 8:
                x = cx;
                y = cy;
                // The position stays on the anchor and only the angle turns, once around per
                // cycle.
                ang = rot + a;
                break;
            case 9:
                x = cx;
                y = cy;
                // Swings to both sides of the rotation, unlike b, which stays on one side of zero.
                ang = rot + std::sin(p * TWO_PI_F) * mm;
                break;
            case 11:
                x = cx;
                // Rises evenly and jumps back when the cycle restarts: at step 88, y is 200 - 17.6
                // = 182.4.
                y = cy - ry * f;
                ang = rot;
                break;
            case 12:
                x = cx + rx * f;
                y = cy;
                ang = rot;
                break;
            case 13:
                x = cx + std::cos(a) * rx;
                y = cy - std::sin(a) * ry;
                // The path of kind 3, but the angle follows the direction of travel.
                ang = tangent(a);
                break;
            case 14: {
                // The same ellipse, but the place on it swings up to PI either way instead of
                // running round.
                const float c = std::sin(p * TWO_PI_F) * mm;
                x = cx + std::cos(c) * rx;
                y = cy - std::sin(c) * ry;
                ang = tangent(c);
                break;
            }
            case 15:
                // This kind writes the position only, so the angle keeps the 3 set before the
                // call.
                x = cx + 0.8f * rx * std::cos(4.0f * a) + 0.2f * rx * std::cos(3.0f * a);
                y = cy - 0.8f * ry * std::sin(3.0f * a) - 0.17725f * ry * std::sin(4.0f * a);
                break;
            default: break; // 10 and above 15 keep everything
            }
            // The mover uses its own machine-independent sine, so libm's may
            // differ from it in the last bit.
            EXPECT_NEAR(m->mX, x, 1e-4f) << "kind " << kind << " step " << step;
            EXPECT_NEAR(m->mY, y, 1e-4f) << "kind " << kind << " step " << step;
            EXPECT_NEAR(m->mAngle, ang, 1e-5f) << "kind " << kind << " step " << step;
        }
    }
}

TEST(MoverTest, SwingsIgnoreTheSignOfTheKind)
{
    for (int kind : {6, 7}) {
        SmartPtr<Mover> plus = MakeMover(kind, 40, 100);
        SmartPtr<Mover> minus = MakeMover(-kind, 40, 100);
        for (int step : {10, 30, 70}) {
            plus->CalcPos(step, 0.0f);
            minus->CalcPos(step, 0.0f);
            // A negative kind reverses the circle, but these swings take the same path either way.
            EXPECT_EQ(plus->mX, minus->mX);
            EXPECT_EQ(plus->mY, minus->mY);
        }
    }
}

TEST(MoverTest, CircleByOneRadiusOrTwo)
{
    SmartPtr<Mover> one = MakeMover(13, 40, 100);
    SmartPtr<Mover> two = MakeMover(13, 40, 100);
    // Setting the second radius to the same length leaves the path alone but changes the angle.
    // With one radius the angle is the circle angle itself; with two it is the tangent, a quarter
    // turn further.
    two->mRadius2 = 40;
    one->CalcPos(10, 0.0f);
    two->CalcPos(10, 0.0f);
    EXPECT_EQ(one->mX, two->mX);
    EXPECT_EQ(one->mY, two->mY);
    const float a = 0.1f * TWO_PI_F;
    EXPECT_EQ(one->mAngle, a);
    EXPECT_NEAR(two->mAngle, a + 1.5707964f, 1e-5f);
}

TEST(MoverTest, FixedTurnOfKindEight)
{
    SmartPtr<Mover> m = MakeMover(8, 0, 100);
    // With a maximum angle set, kind 8 no longer turns with the step but holds that angle away
    // from the rotation; a negative kind holds it to the other side.
    m->mMaxAngle = DegToRad(30.0f);
    m->mRotation = 1.0f;
    for (int step : {0, 40}) {
        m->CalcPos(step, 0.0f);
        EXPECT_EQ(m->mAngle, 1.0f + DegToRad(30.0f));
    }
    m->mType = -8;
    m->CalcPos(3, 0.0f);
    EXPECT_EQ(m->mAngle, 1.0f - DegToRad(30.0f));
}

TEST(MoverTest, FractionPlacesBetweenSteps)
{
    SmartPtr<Mover> m = MakeMover(2, 40, 100);
    m->CalcPos(10, 0.5f);
    // The fraction counts in updates, not cycles: half an update of 100 adds 0.005, so the place
    // is 0.105.
    const float p = 0.1f + 0.5f / 100.0f;
    EXPECT_NEAR(m->mX, 100.0f + std::cos(p * TWO_PI_F) * 40.0f, 1e-4f);
}

TEST(MoverTest, KindTenTurnsItsKeptPointEachTime)
{
    SmartPtr<Mover> m = MakeMover(10, 0, 100);
    // This kind has no formula for its place: each call turns the current position about the
    // anchor. The offset (10, 0) becomes (0, -10) and then (-10, 0), so the number of calls
    // matters and an extra one would move it further.
    m->mMoveRotation = DegToRad(90.0f);
    m->mX = 110.0f;
    m->mY = 200.0f;
    m->CalcPos(1, 0.0f);
    EXPECT_NEAR(m->mX, 100.0f, 1e-4f);
    EXPECT_NEAR(m->mY, 190.0f, 1e-4f);
    m->CalcPos(2, 0.0f);
    EXPECT_NEAR(m->mX, 90.0f, 1e-4f);
    EXPECT_NEAR(m->mY, 200.0f, 1e-4f);
}

TEST(MoverTest, MoveRotationTurnsThePathAboutTheAnchor)
{
    SmartPtr<Mover> m = MakeMover(2, 40, 100);
    // Kind 2 works out its position afresh on every call, so this turn does not add up as it does
    // for kind 10.
    m->mMoveRotation = DegToRad(90.0f);
    m->CalcPos(0, 0.0f); // (140, 200) turned a quarter: straight up
    EXPECT_NEAR(m->mX, 100.0f, 1e-4f);
    EXPECT_NEAR(m->mY, 160.0f, 1e-4f);
}

TEST(MoverTest, PhaseAndOffsetShiftTheCycle)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100);
    m->mPhase = 0.25f;
    EXPECT_EQ(m->GetMovePos(0), 0.25f);
    m->mOffset = 10;
    // Step, offset and phase are added and wrapped to one cycle: 0.05 + 0.10 + 0.25 = 0.4. At step
    // 80 the sum is 1.15, which wraps to 0.15.
    EXPECT_EQ(m->GetMovePos(5), 0.4f);
    EXPECT_EQ(m->GetMovePos(80), 0.15f);
}

TEST(MoverTest, PausesHoldTheCycle)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100);
    // The pause is counted in updates and its place in percent of the cycle. Holding 50 updates at
    // 50 percent makes the full cycle 150: step 120 has 50 paused updates behind it and stands at
    // 0.7, and step 150 starts again at 0.
    m->mPause1 = 50;
    m->mPhase1 = 50;
    struct Case {
        int step;
        float pos;
    };
    const Case cases[] = {{0, 0.0f},    {30, 0.3f},  {50, 0.5f},   {75, 0.5f}, {100, 0.5f},
                          {101, 0.51f}, {120, 0.7f}, {149, 0.99f}, {150, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(m->GetMovePos(c.step), c.pos) << c.step;

    // A second pause without a first is no pause at all.
    SmartPtr<Mover> only2 = MakeMover(3, 40, 100);
    only2->mPause2 = 50;
    only2->mPhase2 = 50;
    // The cycle is still the plain 100 updates, so step 120 is 20 updates into the next one.
    EXPECT_EQ(only2->GetMovePos(120), 0.2f);
}

TEST(MoverTest, TwoPausesAndPostDelay)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100);
    m->mPause1 = 20;
    m->mPhase1 = 25;
    m->mPause2 = 10;
    m->mPhase2 = 75;
    // Full cycle 130: active to 25, hold to 45, active to 95, hold to 105.
    EXPECT_EQ(m->GetMovePos(25), 0.25f);
    EXPECT_EQ(m->GetMovePos(40), 0.25f);
    // Updates already spent in pauses are taken off: 60 - 20 = 40 here, and 110 - 30 = 80 after
    // both pauses.
    EXPECT_EQ(m->GetMovePos(60), 0.4f);
    EXPECT_EQ(m->GetMovePos(100), 0.75f);
    EXPECT_EQ(m->GetMovePos(110), 0.8f);
    m->mPostDelayPhase = 0.5f; // 65 updates later in the paused cycle
    // Update 65 lies after the first pause, so 65 - 20 = 45 active updates have passed.
    EXPECT_EQ(m->GetMovePos(0), 0.45f);
}

TEST(MoverTest, TimeTillPhase)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100);
    EXPECT_EQ(m->GetTimeTillPhase(0, 0.0f), 0);
    // At step 0 phase zero counts as reached, but at a whole number of cycles after it a full
    // cycle is returned. This agrees with MyMod, which gives 0 for 0 and 100 for -100.
    EXPECT_EQ(m->GetTimeTillPhase(100, 0.0f), 100);
    EXPECT_EQ(m->GetTimeTillPhase(200, 0.0f), 100);
    // Phase 0.5 lies at update 50, which is 30 after step 20.
    EXPECT_EQ(m->GetTimeTillPhase(20, 0.5f), 30);
    m->mPhase = 0.3f; // phases do not enter the count
    EXPECT_EQ(m->GetTimeTillPhase(20, 0.5f), 30);

    m->mPhase = 0.0f;
    m->mPause1 = 50;
    m->mPhase1 = 50;
    EXPECT_EQ(m->GetTimeTillPhase(0, 0.5f), 50);   // reaches the pause point
    // The target lies behind the pause, so its 50 updates are added to the 75 active ones.
    // GetMovePos at update 125 confirms it.
    EXPECT_EQ(m->GetTimeTillPhase(0, 0.75f), 125); // after the pause
    EXPECT_EQ(m->GetMovePos(125), 0.75f);
    EXPECT_EQ(m->GetTimeTillPhase(0, 1.0f), 0); // a whole cycle is phase 0
    m->mPhase1 = 75;
    EXPECT_EQ(m->GetTimeTillPhase(0, 0.5f), 50); // the pause lies beyond
    m->mTime = 0;
    // Without a cycle there is nothing to wait for, and the answer is 0 instead of a division by
    // zero.
    EXPECT_EQ(m->GetTimeTillPhase(0, 0.5f), 0);
}

TEST(MoverTest, RidingABaseMover)
{
    SmartPtr<Mover> base = MakeMover(2, 50, 100, 300.0f, 300.0f);
    SmartPtr<Mover> rider = MakeMover(1, 10, 100, 100.0f, 100.0f);
    rider->mBaseMover = base;
    base->CalcPos(0, 0.0f);
    // The rider moves its anchor by how far the base has gone since these values. They must start
    // at the base's current place, or the first update would take the distance from some older
    // value as movement.
    rider->mBaseLastX = base->mX;
    rider->mBaseLastY = base->mY;
    for (int step : {25, 50}) {
        // The base goes first so that the rider sees its place for the same step; the other way
        // round, the rider would be one call behind.
        base->CalcPos(step, 0.0f);
        rider->CalcPos(step, 0.0f);
    }
    // The base went from x 350 to 250: the rider's anchor moved with it.
    EXPECT_NEAR(rider->mAnchorX, 0.0f, 1e-4f);
    EXPECT_EQ(rider->mAnchorY, 100.0f);
    EXPECT_EQ(rider->mBaseLastX, base->mX);
    // The base moved 50 to the left in each of the two rounds, so the anchor goes from 100 to 0.
    // Kind 1 moves only vertically and adds nothing to x.
    EXPECT_NEAR(rider->mX, 0.0f, 1e-4f);
}

TEST(MoverTest, TranslateAndSetPosMoveAnchorAndPosition)
{
    SmartPtr<Mover> m = MakeMover(3, 40, 100, 0.0f, 0.0f);
    m->mX = 5.0f;
    m->SetPos(10.0f, 20.0f);
    EXPECT_EQ(m->mAnchorX, 10.0f);
    EXPECT_EQ(m->mAnchorY, 20.0f);
    // SetPos shifts the position by the same amount as the anchor, so the mover keeps its 5 units
    // of distance from it.
    EXPECT_EQ(m->mX, 15.0f);
    EXPECT_EQ(m->mY, 20.0f);
}

TEST(MoverTest, PropertyKeys)
{
    SmartPtr<Mover> m = new Mover();
    struct Case {
        const char* key;
        double set;
        double get;
    };
    // The value set need not be the value read back: the time is held between 20 and 65000, the
    // phase is wrapped in percent, and the post-delay phase is cut off at 100 but may be negative.
    // A phase of -100 gives 100 and not 0, as MyMod does.
    const Case cases[] = {
        {"mover_type", -3, -3},
        {"mover_radius", 40, 40},
        {"mover_time", 5, 20},
        {"mover_time", 70000, 65000},
        {"mover_radius2", 7, 7},
        {"mover_offset", -4, -4},
        {"mover_pause1", 30, 30},
        {"mover_phase1", 40, 40},
        {"mover_pause2", 9, 9},
        {"mover_phase2", 80, 80},
        {"mover_phase", -25, 75},
        {"mover_phase", -100, 100},
        {"mover_phase", 250, 50},
        {"mover_postdelayphase", 150, 100},
        {"mover_postdelayphase", -30, -30},
    };
    // All rows use the same mover, so repeated keys also show that a new value replaces the old
    // one.
    for (const Case& c : cases) {
        EXPECT_TRUE(Set(*m, c.key, c.set)) << c.key;
        EXPECT_NEAR(Get(*m, c.key), c.get, 1e-4) << c.key << " " << c.set;
    }
    // The property is in percent and the field is a fraction, so -30 is kept as -0.3.
    EXPECT_EQ(m->mPostDelayPhase, -0.3f);
    Set(*m, "mover_phase", -100);
    EXPECT_EQ(m->mPhase, 1.0f);
    // These keys speak degrees while the fields hold radians, so both directions of the conversion
    // are covered.
    for (const char* key : {"mover_moverotation", "mover_maxangle", "mover_rotation"}) {
        EXPECT_TRUE(Set(*m, key, 90));
        EXPECT_NEAR(Get(*m, key), 90.0, 1e-4) << key;
    }
    EXPECT_EQ(m->mRotation, DegToRad(90.0f));
    EditVal v(1.0);
    // An unknown key has to be reported as false, so that a caller can tell it from one that was
    // handled.
    EXPECT_FALSE(m->EditGetSetVal("mover_bogus", v, true, true));
}

TEST(MoverTest, PlainRecordBytes)
{
    SmartPtr<Mover> m = MakeMover(-3, 0, 300, 1.0f, 2.0f);
    const Bytes written = WriteStream([&](DataSync& sync) { m->SyncState(sync); });
    // 0xFD is -3 as a signed byte, then come the two anchor floats and the time 300 as 0x012C with
    // the low byte first. The last two bytes are zero because no optional field is present; the
    // base-mover bit of the later tests sits in the last one.
    EXPECT_EQ(Hex(written), Hex(Concat({B({0xFD}), F(1.0f), F(2.0f), B({0x2C, 0x01, 0x00, 0x00})})));

    SmartPtr<Mover> back = new Mover();
    // A leftover position shows that reading a record without one really puts the mover on its
    // anchor.
    back->mX = 99.0f;
    ReadStream(written, [&](DataSync& sync) { back->SyncState(sync); });
    EXPECT_EQ(back->mType, -3);
    EXPECT_EQ(back->mTime, 300);
    EXPECT_EQ(back->mX, 1.0f); // no position stored: on the anchor
    EXPECT_EQ(back->mY, 2.0f);
}

TEST(MoverTest, FullRecordRoundTrip)
{
    SmartPtr<Mover> base = MakeMover(2, 30, 400, 5.0f, 6.0f);
    // Many of the values here and below sit at the ends of 8-bit and 16-bit ranges, such as 65535,
    // 32767, -128 and 127, so a field stored too narrow or with the wrong sign would not come back
    // the same.
    SmartPtr<Mover> m = MakeMover(14, -12, 65535, 10.0f, 20.0f);
    m->mOffset = -300;
    m->mPhase = 0.25f;
    m->mMoveRotation = 0.5f;
    m->mRadius2 = 32767;
    m->mPause1 = 65535;
    m->mPause2 = 7;
    m->mPhase1 = -128;
    m->mPhase2 = 127;
    m->mPostDelayPhase = -0.5f;
    m->mMaxAngle = 1.25f;
    m->mAngle = 2.5f;
    m->mRotation = 0.75f;
    m->mBaseMover = base;
    m->mBaseLastX = 3.0f;
    m->mBaseLastY = 4.0f;
    // Moves the position off the anchor, so the record has to carry it; y stays on the anchor at
    // 20.
    m->mX = 11.0f;
    const Bytes written = WriteStream([&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, m); });
    // Starts out null, so the read has to create the mover as well as its base mover.
    SmartPtr<Mover> back;
    ReadStream(written, [&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, back); });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mType, 14);
    EXPECT_EQ(back->mRadius, -12);
    EXPECT_EQ(back->mTime, 65535);
    EXPECT_EQ(back->mOffset, -300);
    EXPECT_EQ(back->mPhase, 0.25f);
    EXPECT_EQ(back->mMoveRotation, 0.5f);
    EXPECT_EQ(back->mRadius2, 32767);
    EXPECT_EQ(back->mPause1, 65535);
    EXPECT_EQ(back->mPause2, 7);
    EXPECT_EQ(back->mPhase1, -128);
    EXPECT_EQ(back->mPhase2, 127);
    EXPECT_EQ(back->mPostDelayPhase, -0.5f);
    EXPECT_EQ(back->mMaxAngle, 1.25f);
    EXPECT_EQ(back->mAngle, 2.5f);
    EXPECT_EQ(back->mRotation, 0.75f);
    EXPECT_EQ(back->mBaseLastX, 3.0f);
    EXPECT_EQ(back->mBaseLastY, 4.0f);
    EXPECT_EQ(back->mX, 11.0f);
    EXPECT_EQ(back->mY, 20.0f);
    ASSERT_NE(back->mBaseMover, nullptr);
    EXPECT_EQ(back->mBaseMover->mType, 2);
    EXPECT_EQ(back->mBaseMover->mRadius, 30);
    EXPECT_EQ(back->mBaseMover->mAnchorX, 5.0f);
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(Hex(WriteStream([&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, back); })), Hex(written));
}

TEST(MoverTest, AnglesFromAFileAreRefusedWhenNotFiniteOrOffScaleAndWrappedWhenFar)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float stored;
        bool ok;
        float read; // when ok
    } cases[] = {
        {0.75f, true, 0.75f},
        {-3.0f * TWO_PI_F / 2.0f, true, -3.0f * TWO_PI_F / 2.0f}, // near: kept bit for bit
        {2.0f * TWO_PI_F, true, 2.0f * TWO_PI_F},
        {100.0f, true, GetCanonicalAngleRad(100.0f)},
        {ObjectBounds::ANGLE_MAX, true, GetCanonicalAngleRad(ObjectBounds::ANGLE_MAX)},
        {-ObjectBounds::ANGLE_MAX, true, GetCanonicalAngleRad(-ObjectBounds::ANGLE_MAX)},
        {1.0e8f, false, 0.0f},
        {1.0e30f, false, 0.0f},
        {-1.0e30f, false, 0.0f},
        {inf, false, 0.0f},
        {-inf, false, 0.0f},
        {nan, false, 0.0f},
    };
    // Pointers to members let the same cases run over all four angle fields, so that no field is
    // left without the range check.
    float Mover::*const fields[] = {&Mover::mRotation, &Mover::mMoveRotation, &Mover::mMaxAngle, &Mover::mAngle};
    for (float Mover::*field : fields) {
        for (const auto& c : cases) {
            SmartPtr<Mover> m = MakeMover(8, 0, 200);
            (*m).*field = c.stored;
            // The writer stores the field unchecked, even NaN, which is how the test gets a bad
            // record. The check belongs to the reading side.
            const Bytes written = WriteStream([&](DataSync& sync) { m->SyncState(sync); });
            SmartPtr<Mover> back = new Mover();
            if (!c.ok) {
                EXPECT_THROW(ReadStream(written, [&](DataSync& sync) { back->SyncState(sync); }), DataReaderException)
                    << c.stored;
                continue;
            }
            ReadStream(written, [&](DataSync& sync) { back->SyncState(sync); });
            // Compared exactly: angles up to two full turns keep their bits, and larger ones must
            // equal the wrapped value.
            EXPECT_EQ((*back).*field, c.read) << c.stored;
            EXPECT_LE(std::fabs((*back).*field), 2.0f * TWO_PI_F) << c.stored;
            // The loaded angle must also survive the path calculation and leave a finite result.
            back->CalcPos(17, 0.0f);
            EXPECT_TRUE(std::isfinite(back->mAngle)) << c.stored;
        }
    }
}

TEST(MoverTest, RefusesAMoverThatRidesItself)
{
    // Tag 1, a mover whose base-mover bit is set, then a reference to itself (3).
    const Bytes selfRide =
        Concat({Long(1), B({0x03}), F(0.0f), F(0.0f), B({0xC8, 0x00, 0x00, 0x10}), F(0.0f), F(0.0f), Long(3)});
    SmartPtr<Mover> m;
    EXPECT_THROW(ReadStream(selfRide, [&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, m); }),
                 DataReaderException);

    // A riding B riding A.
    const Bytes loop =
        Concat({Long(1), B({0x03}), F(0.0f), F(0.0f), B({0xC8, 0x00, 0x00, 0x10}), F(0.0f), F(0.0f), Long(1), B({0x03}),
                F(0.0f), F(0.0f), B({0xC8, 0x00, 0x00, 0x10}), F(0.0f), F(0.0f), Long(3)});
    // The inner mover refers back to the outer one, which is still being read, so the loop must be
    // noticed across two levels and not only when a mover names itself.
    EXPECT_THROW(ReadStream(loop, [&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, m); }), DataReaderException);
}

TEST(MoverTest, RefusesChainsDeeperThanTheLimit)
{
    // Builds the nested record of a chain: each mover sets its base-mover bit, then come the two
    // floats of the base's last position and directly the base itself. The last mover leaves the
    // bit clear and ends the chain.
    auto chain = [](int length) {
        Bytes out;
        const Bytes zero = F(0.0f);
        for (int i = 0; i < length; ++i) {
            const bool last = i == length - 1;
            for (const Bytes& part : {Long(1), B({0x03}), zero, zero, B({0xC8, 0x00, 0x00, last ? 0x00 : 0x10})})
                out.insert(out.end(), part.begin(), part.end());
            if (!last)
                for (int k = 0; k < 2; ++k)
                    out.insert(out.end(), zero.begin(), zero.end());
        }
        return out;
    };
    SmartPtr<Mover> m;
    // Starts at -1, a value no finished read leaves, so that the zero expected later proves it was
    // really written.
    int depth = -1;
    auto readCounted = [&](DataSync& sync) {
        ObjectTest::RecordDepthAfter after{sync, depth};
        DataSync_SyncSmartPtr<Mover>(sync, m);
    };
    // The limit itself is still allowed, and one mover more is refused; both sides of the edge are
    // tested.
    EXPECT_NO_THROW(ReadStream(chain(SyncNestingGuard::MAX_DEPTH), readCounted));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(depth, 0);
    depth = -1;
    EXPECT_THROW(ReadStream(chain(SyncNestingGuard::MAX_DEPTH + 1), readCounted), DataReaderException);
    // The nesting count must be back at zero after the exception too, or a refused record would
    // use up depth for later reads on the same stream.
    EXPECT_EQ(depth, 0);
    // A chain of 100000 would overflow the stack without the limit.
    EXPECT_THROW(ReadStream(chain(100000), [&](DataSync& sync) { DataSync_SyncSmartPtr<Mover>(sync, m); }),
                 DataReaderException);
}
