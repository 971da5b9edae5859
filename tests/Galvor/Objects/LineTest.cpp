// The swept-circle test of a segment: contact times, positions and normals,
// the kiss contact, early rejection, vertex back-off and push-out, and the
// segment's record.

#include "Galvor/Objects/Line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// Collects the out-values of one sweep. The default time of 1 stands for the whole motion, so a
// contact anywhere along it counts as earlier.
struct Hit {
    bool found = false;
    float time = 1.0f;
    TandoVector2 pos, normal, vel;
};

// The kiss flag is shared by the sweeps of one test. GoogleTest builds a new fixture for each
// test, so every test starts with the kiss allowed.
class LineTest : public ::testing::Test {
protected:
    // Sweeps within one ball update: one kiss is allowed across them.
    Hit Sweep(Line& line, TandoVector2 pos, TandoVector2 vel, float radius = 6.0f, float time = 1.0f)
    {
        Hit h;
        // The time goes in as the upper bound and comes out as the contact time; without a hit it
        // keeps the bound.
        h.time = time;
        h.found = line.CheckCollision(pos, vel, radius, h.time, h.pos, h.normal, h.vel, true, mAllowKiss);
        return h;
    }

    bool mAllowKiss = true;
};

TEST_F(LineTest, NormalIsTheDirectionTurnedAQuarterAndBoxIsSorted)
{
    // The direction (-1, 0) becomes the normal (0, -1), that is (-dy, dx). The distance is the
    // negated dot product of the normal with a point on the line: -(50 * -1) = 50. The ends are
    // given right to left to show that the box is sorted while the direction is kept.
    Line line(200.0f, 50.0f, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ(line.mNormal.x, 0.0f);
    EXPECT_FLOAT_EQ(line.mNormal.y, -1.0f);
    EXPECT_FLOAT_EQ(line.mNormalDist, 50.0f);
    EXPECT_EQ(line.mLeft, 100.0f);
    EXPECT_EQ(line.mRight, 200.0f);
    EXPECT_FALSE(line.mMostlyVertical);
    EXPECT_EQ(line.GetClass(), 2);
    EXPECT_EQ(line.mType, 4);

    // SetPos puts the first end at the given point and carries the second along, so x2 goes from
    // 100 to -100. Box and normal distance have to follow.
    line.SetPos(0.0f, 0.0f);
    EXPECT_EQ(line.mX2, -100.0f);
    EXPECT_EQ(line.mLeft, -100.0f);
    EXPECT_FLOAT_EQ(line.mNormalDist, 0.0f);
}

TEST_F(LineTest, BallFallingOntoAFaceStopsAtItsRadius)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    Hit h = Sweep(line, TandoVector2(50.0f, 80.0f), TandoVector2(0.0f, 20.0f));
    ASSERT_TRUE(h.found);
    // The centre reaches 5.99 above the face, then steps back 0.01.
    EXPECT_NEAR(h.time, (100.0f - 5.99f - 80.0f) / 20.0f, 1e-6);
    EXPECT_NEAR(h.pos.y, 94.0f, 1e-4);
    // The segment's own normal here is (0, 1). The reported one is turned towards the side the
    // ball came from.
    EXPECT_EQ(h.normal, TandoVector2(0.0f, -1.0f));
    EXPECT_EQ(h.vel, TandoVector2(0.0f, 0.0f));
}

TEST_F(LineTest, MovingSegmentReportsItsSpeedAlongTheNormal)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    line.SetVelocity(3.0f, -2.0f);
    Hit h = Sweep(line, TandoVector2(50.0f, 80.0f), TandoVector2(0.0f, 20.0f));
    ASSERT_TRUE(h.found);
    // Only the part of (3, -2) along the normal is reported; the sliding part of 3 along the face
    // is dropped.
    EXPECT_FLOAT_EQ(h.vel.x, 0.0f);
    EXPECT_FLOAT_EQ(h.vel.y, -2.0f);
}

TEST_F(LineTest, OnlyEarlierImpactsThanTheBoundAreReported)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    // The contact would come at 14.01 / 20 = 0.7005, later than the bound of 0.5, so there is no
    // hit and the bound stays as it was.
    Hit late = Sweep(line, TandoVector2(50.0f, 80.0f), TandoVector2(0.0f, 20.0f), 6.0f, 0.5f);
    EXPECT_FALSE(late.found);
    EXPECT_EQ(late.time, 0.5f);
}

TEST_F(LineTest, KissContactAlongAVerticalSegmentOncePerUpdate)
{
    Line line(100.0f, 0.0f, 100.0f, 200.0f);
    // The centre is exactly one radius from the face at x 100 and moves parallel to it. This touch
    // without approach is the kiss contact: time zero, position unchanged.
    TandoVector2 pos(94.0f, 100.0f);
    Hit first = Sweep(line, pos, TandoVector2(0.0f, 3.0f));
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.time, 0.0f);
    EXPECT_EQ(first.pos, pos);
    EXPECT_EQ(first.vel, TandoVector2(0.0f, 0.0f));
    EXPECT_EQ(first.normal, TandoVector2(-1.0f, 0.0f));
    EXPECT_FALSE(mAllowKiss);

    // The first kiss cleared the shared flag, so the same touch is not reported a second time.
    EXPECT_FALSE(Sweep(line, pos, TandoVector2(0.0f, 3.0f)).found);
}

TEST_F(LineTest, NoKissAlongAHorizontalSegment)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    // The same touch at exactly one radius, but on a horizontal face, is no contact and must not
    // use up the kiss.
    EXPECT_FALSE(Sweep(line, TandoVector2(50.0f, 94.0f), TandoVector2(3.0f, 0.0f)).found);
    EXPECT_TRUE(mAllowKiss);
}

TEST_F(LineTest, EarlyRejectionUsesTwentyUnitsWhateverTheMotion)
{
    // With radius 6 the margin beside the box is 26 units. It does not grow with the speed, so a
    // ball that covers more than this in one sweep can be rejected before its path is looked at.
    Line line(100.0f, 0.0f, 100.0f, 200.0f);
    // 26 units left of the box: tested, and the fast ball reaches the face.
    EXPECT_TRUE(Sweep(line, TandoVector2(74.0f, 100.0f), TandoVector2(30.0f, 0.0f)).found);
    // 27 units left: rejected although the same motion would reach it.
    EXPECT_FALSE(Sweep(line, TandoVector2(73.0f, 100.0f), TandoVector2(30.0f, 0.0f)).found);
}

TEST_F(LineTest, VertexHitBacksOffAlongThePath)
{
    Line line(0.0f, 100.0f, 100.0f, 100.0f);
    // Heading straight for the end point P2 from the right, along the segment.
    Hit h = Sweep(line, TandoVector2(120.0f, 100.0f), TandoVector2(-20.0f, 0.0f));
    ASSERT_TRUE(h.found);
    // At an end point the step back of 0.01 is taken off the travelled distance and so off the
    // time too: 14 / 20 = 0.7, x = 120 - 14 = 106. At a face the time stays at the contact and
    // only the position steps back.
    EXPECT_NEAR(h.time, (20.0f - 5.99f - 0.01f) / 20.0f, 1e-6);
    EXPECT_NEAR(h.pos.x, 106.0f, 1e-4);
    EXPECT_NEAR(h.normal.x, 1.0f, 1e-6);
}

TEST_F(LineTest, VertexHitWithNegativeBackedOffTimeReportsZero)
{
    Line line(0.0f, 0.0f, 100.0f, 0.0f);
    // The gap to the end is 5.995, so contact at 5.99 comes after 0.005. Stepping back 0.01 gives
    // a negative time, which is reported as zero, while the position keeps the full step back and
    // lies slightly behind the start.
    TandoVector2 start(-5.995f, 0.0f);
    Hit h = Sweep(line, start, TandoVector2(1.0f, 0.0f));
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.time, 0.0f);
    EXPECT_LT(h.pos.x, start.x);
    EXPECT_GT(h.pos.x, start.x - 0.0101f);
}

TEST_F(LineTest, OverlapPushesOutAtTimeZero)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    // The centre is 3 above the face, so the ball overlaps it by 3. It is pushed out although it
    // is already moving away, and time zero is below the bound of 0.3.
    Hit h = Sweep(line, TandoVector2(50.0f, 97.0f), TandoVector2(0.0f, -1.0f), 6.0f, 0.3f);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.time, 0.0f);
    EXPECT_FLOAT_EQ(h.pos.y, 94.0f);
    EXPECT_EQ(h.normal, TandoVector2(0.0f, -1.0f));

    // From the other face a two-sided segment pushes the other way.
    Hit below = Sweep(line, TandoVector2(50.0f, 103.0f), TandoVector2(0.0f, 0.0f));
    ASSERT_TRUE(below.found);
    EXPECT_FLOAT_EQ(below.pos.y, 106.0f);
    EXPECT_EQ(below.normal, TandoVector2(0.0f, 1.0f));
}

TEST_F(LineTest, OverlappingAnEndPushesOffThatEnd)
{
    Line line(0.0f, 100.0f, 200.0f, 100.0f);
    // The centre is past the end at an offset of (3, -2), about 3.6 from it. The push follows that
    // offset until the distance is one radius, so the normal is neither that of the face nor along
    // the segment.
    Hit h = Sweep(line, TandoVector2(203.0f, 98.0f), TandoVector2(0.0f, 0.0f));
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.time, 0.0f);
    float d = (h.pos - TandoVector2(200.0f, 100.0f)).Magnitude();
    EXPECT_NEAR(d, 6.0f, 1e-3);
    EXPECT_NEAR(h.normal.Magnitude(), 1.0f, 1e-6);
}

TEST_F(LineTest, OneSidedLineIgnoresTheBackFaceButPushesOutToTheFront)
{
    Line line(200.0f, 100.0f, 0.0f, 100.0f); // normal (0, -1): the front is above
    line.mOneSided = true;
    // Behind (below), rising towards it fast: the face is not met; the ends
    // are far away.
    EXPECT_FALSE(Sweep(line, TandoVector2(50.0f, 120.0f), TandoVector2(0.0f, -5.0f)).found);

    // The centre is 3 behind the face, yet the push goes through the line to the front at 94. The
    // two-sided segment in OverlapPushesOutAtTimeZero sends the same position to 106.
    Hit h = Sweep(line, TandoVector2(50.0f, 103.0f), TandoVector2(0.0f, -1.0f));
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.normal, TandoVector2(0.0f, -1.0f));
    EXPECT_FLOAT_EQ(h.pos.y, 94.0f);
}

TEST_F(LineTest, EqualTimesKeepTheSegmentTestedFirst)
{
    Line a(0.0f, 100.0f, 100.0f, 100.0f);
    Line b(0.0f, 100.0f, 100.0f, 100.0f);
    // Both segments have the same geometry; only the speed differs, so the reported velocity tells
    // which of them wrote the out-values.
    b.SetVelocity(0.0f, -1.0f);
    Hit h;
    TandoVector2 pos(50.0f, 80.0f), vel(0.0f, 20.0f);
    // Called directly because Sweep starts with a fresh Hit, while here the time found by the
    // first segment must be the bound of the second. An equal time does not count as earlier, so
    // the order of testing decides ties.
    EXPECT_TRUE(a.CheckCollision(pos, vel, 6.0f, h.time, h.pos, h.normal, h.vel, true, mAllowKiss));
    EXPECT_FALSE(b.CheckCollision(pos, vel, 6.0f, h.time, h.pos, h.normal, h.vel, true, mAllowKiss));
    // The out-values are still a's: b moves, a does not.
    EXPECT_EQ(h.vel, TandoVector2(0.0f, 0.0f));
}

TEST_F(LineTest, ZeroLengthSegmentHasOnlyItsPoint)
{
    // A segment of no length has no direction to build a normal from, so the contact normal has to
    // come from the ball's offset to the point. The NaN check below guards against a division by
    // the zero length.
    Line point(100.0f, 100.0f, 100.0f, 100.0f);
    ASSERT_TRUE(point.IsDegenerate());
    // Grazing past at exactly one radius: no face exists to kiss.
    EXPECT_FALSE(Sweep(point, TandoVector2(100.0f, 94.0f), TandoVector2(3.0f, 0.0f)).found);
    EXPECT_TRUE(mAllowKiss);

    Hit h = Sweep(point, TandoVector2(100.0f, 80.0f), TandoVector2(0.0f, 20.0f));
    ASSERT_TRUE(h.found);
    EXPECT_NEAR(h.pos.y, 94.0f, 1e-3);
    EXPECT_FALSE(std::isnan(h.normal.x) || std::isnan(h.normal.y));
    EXPECT_NEAR(h.normal.y, -1.0f, 1e-6);
    EXPECT_FLOAT_EQ(point.GetDistanceFromPoint(103.0f, 104.0f), 5.0f);
}

TEST_F(LineTest, CircleIntersectCountsCrossingsWithinTheSegment)
{
    Line line(0.0f, 0.0f, 100.0f, 0.0f);
    TandoVector2 a, b;
    // The crossings are at 50 + 10 and 50 - 10; the first out-value gets the one further along the
    // segment.
    EXPECT_EQ(line.CircleIntersect(50.0f, 0.0f, 10.0f, &a, &b), 2);
    EXPECT_FLOAT_EQ(a.x, 60.0f);
    EXPECT_FLOAT_EQ(b.x, 40.0f);
    // The crossing at 110 lies past the end and is not counted. The remaining one at 90 goes to
    // the first out-value, so the second pointer may be null here.
    EXPECT_EQ(line.CircleIntersect(100.0f, 0.0f, 10.0f, &a, nullptr), 1);
    EXPECT_FLOAT_EQ(a.x, 90.0f);
    EXPECT_EQ(line.CircleIntersect(50.0f, 20.0f, 10.0f, &a, &b), 0);
}

TEST_F(LineTest, PartlyInsideRect)
{
    TRect<int> rect(10, 10, 20, 20);
    // Both ends are outside the rectangle, so checking the end points alone would miss this case.
    Line crossing(0.0f, 20.0f, 40.0f, 20.0f);
    EXPECT_TRUE(crossing.IsPartlyInsideRect(rect));
    Line inside(15.0f, 15.0f, 100.0f, 100.0f);
    EXPECT_TRUE(inside.IsPartlyInsideRect(rect));
    // Passes the top-right corner diagonally without touching it.
    Line diagonal(25.0f, 0.0f, 40.0f, 15.0f);
    EXPECT_FALSE(diagonal.IsPartlyInsideRect(rect));
    Line beside(0.0f, 0.0f, 0.0f, 100.0f);
    EXPECT_FALSE(beside.IsPartlyInsideRect(rect));
}

TEST_F(LineTest, DistanceFromPoint)
{
    Line line(0.0f, 0.0f, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(line.GetDistanceFromPoint(50.0f, -7.0f), 7.0f);
    // Past the end the distance is taken to the end point: the offset (3, 4) gives 5, not the 4 to
    // the endless line.
    EXPECT_FLOAT_EQ(line.GetDistanceFromPoint(103.0f, 4.0f), 5.0f);
}

TEST_F(LineTest, RecordRoundTripAndLayout)
{
    Line line(1.0f, 2.0f, 3.0f, 4.0f);
    line.mOneSided = true;
    line.SetVelocity(0.0f, 2.5f);
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(line);
    // Base part (4 bytes of bits), one byte of line bits, four ends, one speed.
    ASSERT_EQ(bytes.size(), 4u + 1u + 16u + 4u);
    // The horizontal speed is zero and is therefore left out of the record: its bit stays clear
    // and only one speed follows the ends.
    EXPECT_EQ(bytes[4], 0x02 | 0x04);

    Line copy;
    EXPECT_EQ(ObjectTest::ReadRecord(copy, bytes), bytes.size());
    EXPECT_EQ(copy.mX1, 1.0f);
    EXPECT_EQ(copy.mY2, 4.0f);
    EXPECT_EQ(copy.mVelX, 0.0f);
    EXPECT_EQ(copy.mVelY, 2.5f);
    EXPECT_TRUE(copy.mOneSided);
    // The normal and the box have no room in the 25 bytes, so reading must work them out again
    // from the four ends.
    EXPECT_EQ(copy.mNormal, line.mNormal);
    EXPECT_EQ(copy.mRight, 3.0f);
}

TEST_F(LineTest, CloneRecordCarriesTheDerivedGeometry)
{
    Line line(10.0f, 20.0f, 30.0f, 80.0f);
    // Passing 3 here adds 17 bytes to the plain layout, which hold derived geometry. The reader
    // has to be given the same value, or it would expect the shorter record.
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(line, 3);
    ASSERT_EQ(bytes.size(), 4u + 1u + 16u + 16u + 1u);
    Line copy;
    ObjectTest::ReadRecord(copy, bytes, 86, 3);
    // The deltas are 20 and 60; the larger vertical one makes the segment mostly vertical.
    EXPECT_EQ(copy.mDeltaY, 60.0f);
    EXPECT_TRUE(copy.mMostlyVertical);
    EXPECT_EQ(copy.mNormal, line.mNormal);
    EXPECT_EQ(copy.mBottom, 80.0f);
}

} // namespace
