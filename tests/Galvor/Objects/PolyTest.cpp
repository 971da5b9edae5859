// Polygon outlines: closing, convexity, rectangles, rotation, the push-out of
// a centre found inside, and the record.

#include "Galvor/Objects/Poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DataLib/DataSync.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"

#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// Builds a closed square around the polygon's own centre, with the corners in either order as seen
// on screen, where y grows downwards. Keep the size at 10 or more: with ends only 9 apart, Close
// moves the first corner onto the last instead of adding a closing point.
SmartPtr<Poly> Square(float size, bool clockwise)
{
    SmartPtr<Poly> poly(new Poly());
    float s = size / 2.0f;
    if (clockwise) {
        poly->AddPoint(-s, -s);
        poly->AddPoint(s, -s);
        poly->AddPoint(s, s);
        poly->AddPoint(-s, s);
    } else {
        poly->AddPoint(-s, -s);
        poly->AddPoint(-s, s);
        poly->AddPoint(s, s);
        poly->AddPoint(s, -s);
    }
    poly->Close();
    return poly;
}

struct PolySweep {
    bool hit;
    // Starts at 1, the value handed in to the sweep; a centre found inside the outline brings it
    // down to 0.
    float time = 1.0f;
    TandoVector2 pos, normal, vel, spin;
};

PolySweep Swept(Poly& poly, TandoVector2 pos, TandoVector2 vel)
{
    PolySweep s;
    bool allowKiss = false; // outside a ball's update
    // The radius is 6 for every sweep, which is where the 106 and the -6 in the push-out tests
    // come from: the edge at 100 or 0, plus 6 units outwards.
    s.hit = poly.CheckCollision(pos, vel, 6.0f, s.time, s.pos, s.normal, s.vel, s.spin, allowKiss);
    return s;
}

TEST(PolyOutline, CloseJoinsNearEndsAndAppendsOtherwise)
{
    SmartPtr<Poly> near(new Poly());
    near->AddPoint(0.0f, 0.0f);
    near->AddPoint(100.0f, 0.0f);
    near->AddPoint(100.0f, 100.0f);
    // 9 units from the first point, near enough to join: the first point is moved onto this one,
    // so there are still four points and three lines.
    near->AddPoint(9.0f, 0.0f);
    near->Close();
    EXPECT_EQ(near->mPoints.size(), 4u);
    EXPECT_EQ(near->mPoints[0], TandoVector2(9.0f, 0.0f));
    EXPECT_EQ(near->mLines.size(), 3u);

    SmartPtr<Poly> far(new Poly());
    far->AddPoint(0.0f, 0.0f);
    far->AddPoint(100.0f, 0.0f);
    far->AddPoint(100.0f, 100.0f);
    // At 10 units the ends count as apart, so a copy of the first point is added as a fifth.
    far->AddPoint(10.0f, 0.0f);
    far->Close();
    EXPECT_EQ(far->mPoints.size(), 5u);
    EXPECT_EQ(far->mPoints.back(), TandoVector2(0.0f, 0.0f));
}

TEST(PolyOutline, Convexity)
{
    EXPECT_TRUE(Square(10.0f, true)->mConvex);
    EXPECT_TRUE(Square(10.0f, false)->mConvex);

    // An L shape: at (10, 10) the outline turns the other way from its other corners, which is
    // enough to make it not convex though it is closed.
    SmartPtr<Poly> ell(new Poly());
    const float pts[][2] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    for (auto& p : pts)
        ell->AddPoint(p[0], p[1]);
    ell->Close();
    EXPECT_FALSE(ell->mConvex);
    EXPECT_TRUE(ell->mClosed);

    // Both edges turn the same way, but without a closing edge the outline counts as neither
    // closed nor convex.
    SmartPtr<Poly> open(new Poly());
    open->AddPoint(0.0f, 0.0f);
    open->AddPoint(20.0f, 0.0f);
    open->AddPoint(20.0f, 10.0f);
    open->InitFromPoints();
    EXPECT_FALSE(open->mConvex);
    EXPECT_FALSE(open->mClosed);
}

TEST(PolyOutline, RectangleAndItsStandardRect)
{
    SmartPtr<Poly> rect(new Poly());
    // The sizes count the units at both ends, so 11 by 5 spans 10 by 4: the corners lie 5 and 2
    // from the centre (5, 2), and the standard rect gives back 10 and 4. The order is top left,
    // bottom left, bottom right, top right.
    rect->InitFromRect(0.0f, 0.0f, 11.0f, 5.0f);
    ASSERT_EQ(rect->mPoints.size(), 5u);
    EXPECT_EQ(rect->mPoints[0], TandoVector2(-5.0f, -2.0f));
    EXPECT_EQ(rect->mPoints[1], TandoVector2(-5.0f, 2.0f));
    EXPECT_EQ(rect->mPoints[2], TandoVector2(5.0f, 2.0f));
    EXPECT_EQ(rect->mPoints[3], TandoVector2(5.0f, -2.0f));
    EXPECT_EQ(rect->GetCenter(), TandoVector2(5.0f, 2.0f));
    TRect<double> r;
    ASSERT_TRUE(rect->GetStandardRectF(r));
    EXPECT_EQ(r.mX, 0.0);
    EXPECT_EQ(r.mY, 0.0);
    EXPECT_EQ(r.mWidth, 10.0);
    EXPECT_EQ(r.mHeight, 4.0);
    EXPECT_EQ(rect->mLeft, 0.0f);
    EXPECT_EQ(rect->mBottom, 4.0f);
    // Even a slight turn means the outline is no longer an upright rectangle, so the call returns
    // false and its result must be checked before the rect is used.
    rect->SetRotation(0.1f);
    EXPECT_FALSE(rect->GetStandardRectF(r));
}

TEST(PolyOutline, PositiveRotationTurnsAnticlockwiseOnScreen)
{
    SmartPtr<Poly> poly(new Poly());
    poly->AddPoint(0.0f, 0.0f);
    poly->AddPoint(10.0f, 0.0f);
    poly->InitFromPoints();
    // A quarter turn takes the end at (10, 0) to (0, -10), which is up on screen because y grows
    // downwards.
    poly->SetRotation(3.14159274f / 2.0f);
    EXPECT_NEAR(poly->mLines[0]->mX2, 0.0f, 1e-5);
    EXPECT_NEAR(poly->mLines[0]->mY2, -10.0f, 1e-5);
    // A negative angle is kept within 0 to 2 pi.
    poly->SetRotation(-1.0f);
    // One whole turn is added: -1 becomes about 5.283.
    EXPECT_NEAR(poly->mRotation, 6.2831853f - 1.0f, 1e-5);
}

TEST(PolyOutline, PointInsideEvenOdd)
{
    // The sides lie at -10 and 10, so (15, 0) is 5 units past the right one.
    SmartPtr<Poly> sq = Square(20.0f, true);
    EXPECT_TRUE(sq->PointInside(0.0f, 0.0f));
    EXPECT_FALSE(sq->PointInside(15.0f, 0.0f));
}

TEST(PolyCollision, CentreInsideIsPushedOutThroughTheNearestEdge)
{
    SmartPtr<Poly> box(new Poly());
    box->InitFromRect(0.0f, 0.0f, 101.0f, 101.0f); // 0..100 both ways, outward normals
    // The right edge is 10 away, the top 40, the bottom 60 and the left 90, so the centre leaves
    // to the right and ends at x = 100 + 6. The velocity points down and plays no part in the
    // choice.
    PolySweep s = Swept(*box, TandoVector2(90.0f, 40.0f), TandoVector2(0.0f, 0.5f));
    ASSERT_TRUE(s.hit);
    EXPECT_EQ(s.time, 0.0f);
    EXPECT_EQ(s.normal, TandoVector2(1.0f, 0.0f));
    EXPECT_NEAR(s.pos.x, 106.0f, 1e-4);
    EXPECT_NEAR(s.pos.y, 40.0f, 1e-4);

    SmartPtr<Poly> inward(new Poly());
    inward->InitFromRect(0.0f, 0.0f, 101.0f, 101.0f);
    // With the normals facing in, the inside is the free side. The nearest edge is 40 away, far
    // beyond the radius of 6 and the step of 0.5, so a hit here could only come from a wrong
    // push-out.
    inward->SetNormalDir(-1);
    EXPECT_FALSE(Swept(*inward, TandoVector2(50.0f, 40.0f), TandoVector2(0.0f, 0.5f)).hit);

    SmartPtr<Poly> twoSided(new Poly());
    twoSided->InitFromRect(0.0f, 0.0f, 101.0f, 101.0f);
    // Two-sided edges have no outer side to push towards, so a centre between them is left alone.
    twoSided->SetNormalDir(0);
    EXPECT_FALSE(Swept(*twoSided, TandoVector2(50.0f, 40.0f), TandoVector2(0.0f, 0.5f)).hit);

    SmartPtr<Poly> open(new Poly());
    open->AddPoint(0.0f, 0.0f);
    open->AddPoint(0.0f, 100.0f);
    open->AddPoint(100.0f, 100.0f);
    open->AddPoint(100.0f, 0.0f);
    // Not closed, so there is no inside to be pushed out of, even though three sides surround the
    // point.
    open->InitFromPoints();
    EXPECT_FALSE(Swept(*open, TandoVector2(50.0f, 40.0f), TandoVector2(0.0f, 0.5f)).hit);
}

TEST(PolyCollision, NonConvexInsideUsesCrossings)
{
    SmartPtr<Poly> ell(new Poly());
    const float pts[][2] = {{0, 0}, {0, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 0}};
    for (auto& p : pts)
        ell->AddPoint(p[0], p[1]);
    ell->Close();
    ASSERT_FALSE(ell->mConvex);
    // The top edge is 20 away, the left one and the inner side at x = 100 are both 50 away. The
    // top edge is the one Close added, so it has to take part too. The velocity is zero: the
    // push-out needs no movement.
    PolySweep s = Swept(*ell, TandoVector2(50.0f, 20.0f), TandoVector2(0.0f, 0.0f));
    ASSERT_TRUE(s.hit);
    EXPECT_EQ(s.time, 0.0f);
    EXPECT_NEAR(s.pos.y, -6.0f, 1e-4); // out through the top edge, 20 away
}

TEST(PolyCollision, MovedPolygonIsTestedWhereItNowIs)
{
    SmartPtr<Poly> box(new Poly());
    box->InitFromRect(0.0f, 100.0f, 101.0f, 21.0f);
    // Moves the box from x 0..100 to 200..300. The bounds follow at once while mMovePending stays
    // set, so the sweep below has to work out the new place itself.
    box->SetPos(250.0f, 110.0f);
    EXPECT_EQ(box->mLeft, 200.0f);
    EXPECT_TRUE(box->mMovePending);
    // The centre starts 10 above the top edge at y = 100 and moves down 10. With a radius of 6 it
    // touches after 4 units. The same sweep at the old place, x = 50, must miss.
    PolySweep s = Swept(*box, TandoVector2(250.0f, 90.0f), TandoVector2(0.0f, 10.0f));
    EXPECT_TRUE(s.hit);
    EXPECT_FALSE(Swept(*box, TandoVector2(50.0f, 90.0f), TandoVector2(0.0f, 10.0f)).hit);
}

TEST(PolyCollision, FewerThanTwoPointsNeverCollide)
{
    SmartPtr<Poly> empty(new Poly());
    empty->InitFromPoints();
    EXPECT_FALSE(Swept(*empty, TandoVector2(0.0f, 0.0f), TandoVector2(1.0f, 1.0f)).hit);
    SmartPtr<Poly> single(new Poly());
    single->AddPoint(0.0f, 0.0f);
    single->InitFromPoints();
    // Bounds set by hand around the start of the sweep, so the miss cannot be put down to the
    // sweep lying outside them. A single point makes no edge to hit.
    single->mLeft = single->mTop = -10.0f;
    single->mRight = single->mBottom = 10.0f;
    EXPECT_FALSE(Swept(*single, TandoVector2(0.0f, 0.0f), TandoVector2(1.0f, 1.0f)).hit);
    EXPECT_FALSE(single->PointInside(0.0f, 0.0f));
}

TEST(PolyRecord, RoundTripKeepsOutlineAndFlags)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(10.0f, 20.0f, 31.0f, 11.0f);
    poly->mImageMirror = true;
    poly->mGrowType = 0x1003;
    poly->SetNormalDir(0);
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*poly);
    SmartPtr<Poly> copy(new Poly());
    // ReadRecord returns how many bytes it used. Comparing that with the whole size shows that
    // writer and reader agree on the layout, with nothing left over.
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size());
    EXPECT_TRUE(copy->mIsRect);
    EXPECT_TRUE(copy->mImageMirror);
    EXPECT_EQ(copy->mGrowType, 0x1003);
    EXPECT_EQ(copy->mNormalDir, 0);
    EXPECT_EQ(copy->mPoints.size(), 5u);
    EXPECT_EQ(copy->GetCenter(), poly->GetCenter());
    EXPECT_EQ(copy->mLeft, poly->mLeft);
    EXPECT_EQ(copy->mLines.size(), 4u);
}

TEST(PolyRecord, OldRecordsHaveNoSecondBitGroup)
{
    SmartPtr<Poly> poly(new Poly());
    // The erase at index 5 below counts on the base part being exactly four bytes. Setting a base
    // field that adds a value here would shift the polygon's bit groups.
    poly->InitFromRect(0.0f, 0.0f, 11.0f, 11.0f);
    std::vector<uint8_t> at86 = ObjectTest::WriteRecord(*poly);
    // Version 34: one byte fewer (the grow bits), read from a hand-made copy.
    std::vector<uint8_t> at34 = at86;
    // After the four bytes of the base part: the polygon's first bit group,
    // then the grow bits that a version-34 record lacks.
    at34.erase(at34.begin() + 5);
    SmartPtr<Poly> copy(new Poly());
    // The version must be passed as 34; otherwise the reader would look for the missing grow bits
    // and take the next byte for them, putting the rest out of step.
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, at34, 34), at34.size());
    EXPECT_TRUE(copy->mAllowFlash);
    EXPECT_EQ(copy->mGrowType, 0);
    EXPECT_EQ(copy->mPoints.size(), 5u);
}

// A polygon on a mover whose stored rotation is far out or not finite: the
// far one is brought into range as it is read, the other refused; neither
// may keep the polygon's update turning for ever.
TEST(PolyRecord, FarOrNonFiniteRotationOfItsMover)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The limit itself is accepted with either sign. Finite values well beyond it are refused just
    // like infinity and NaN.
    const struct {
        float rotation;
        bool ok;
    } cases[] = {{ObjectBounds::ANGLE_MAX, true},
                 {-ObjectBounds::ANGLE_MAX, true},
                 {100.0f, true},
                 {1.0e30f, false},
                 {-3.0e38f, false},
                 {1.0e7f, false},
                 {inf, false},
                 {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        SmartPtr<Poly> poly = Square(20.0f, true);
        SmartPtr<Mover> mover(new Mover());
        mover->mType = 8;
        mover->mRotation = c.rotation;
        mover->mAngle = c.rotation;
        poly->mMover = mover;
        // Writing does not check the angle, so a bad value does get into the bytes and it is the
        // reader that has to refuse it.
        std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*poly);
        SmartPtr<Poly> copy(new Poly());
        if (!c.ok) {
            EXPECT_THROW(ObjectTest::ReadRecord(*copy, bytes), DataReaderException) << c.rotation;
            continue;
        }
        EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size()) << c.rotation;
        ASSERT_NE(copy->mMover, nullptr);
        for (int step = 0; step < 3; ++step) {
            // The mover goes first, so that the polygon's update picks up the rotation of this
            // step and not of the one before.
            copy->mMover->CalcPos(step, 0.0f);
            copy->Update();
        }
        EXPECT_GE(copy->mRotation, 0.0f) << c.rotation;
        // The bound is two whole turns, not one, so the rotation may lie past 2 pi after an
        // update.
        EXPECT_LT(copy->mRotation, 2.0f * 6.2831855f) << c.rotation;
        // The turn per update is taken the short way round, so it is at most half a turn in either
        // direction.
        EXPECT_LE(std::fabs(copy->mAngularVel), 3.1415927f) << c.rotation;
    }
}

// An angle set on a running mover (not read from a file) may still be far
// out: the update takes the turn with a remainder instead of whole turns.
TEST(PolyBehaviour, FarMoverAngleTurnsOnceNotForEver)
{
    // At 1e30 neighbouring floats are about 7.6e22 apart, so taking off 2 pi changes nothing and a
    // loop doing so would not end. At 1e6 it would end, but only after some 159,000 rounds.
    const float angles[] = {1.0e30f, -1.0e30f, 3.0e38f, 1.0e6f};
    for (float angle : angles) {
        SmartPtr<Poly> poly = Square(20.0f, true);
        poly->mMover = new Mover();
        // A mover of kind 0 holds the polygon at its own rotation.
        poly->mMover->mRotation = angle;
        poly->Update();
        // The polygon takes the mover's angle as it is, unlike SetRotation, which brings it into 0
        // to 2 pi. Only the angular velocity is reduced.
        EXPECT_EQ(poly->mRotation, angle);
        EXPECT_LE(std::fabs(poly->mAngularVel), 3.1415927f) << angle;
    }
}

TEST(PolyBehaviour, ShrinkKeepsItDrawnButNotCollidableForTwentyUpdates)
{
    SmartPtr<Poly> poly = Square(20.0f, true);
    // Collisions stop at once while the drawing goes on until the counter runs out: 19 updates
    // take it from 20 to 1, and the twentieth hides the polygon.
    poly->SetActiveWithGrowAnim(false);
    EXPECT_FALSE(poly->mCollidable);
    EXPECT_TRUE(poly->mVisible);
    EXPECT_EQ(poly->mGrowCounter, 20);
    for (int i = 0; i < 19; ++i)
        poly->Update();
    EXPECT_TRUE(poly->mVisible);
    // A second call must not set the counter back to 20, or repeated calls would keep the polygon
    // on screen.
    poly->SetActiveWithGrowAnim(false); // already shrinking: nothing new
    EXPECT_EQ(poly->mGrowCounter, 1);
    poly->Update();
    EXPECT_FALSE(poly->mVisible);
}

TEST(PolyBehaviour, GrowEndsInABlinkingFlash)
{
    SmartPtr<Poly> poly = Square(20.0f, true);
    // Switched off first, so that the call to grow is a real change of state.
    poly->SetActive(false);
    poly->mGrowType = 0x1000;
    poly->SetActiveWithGrowAnim(true);
    for (int i = 0; i < 20; ++i)
        poly->Update();
    EXPECT_EQ(poly->mGrowCounter, 0);
    // The flash begins in the same update that ends the growth, and its counter already stands at
    // 99 after that update.
    EXPECT_EQ(poly->mFlashCounter, 99);
}

} // namespace
