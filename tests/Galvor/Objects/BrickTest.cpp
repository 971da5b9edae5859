// Brick outlines from their parameters, the corner indices, the vertex strip
// and the brick's record.

#include "Galvor/Objects/Brick.h"

#include <gtest/gtest.h>

#include <limits>

#include "DataLib/DataSync.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "support/RecordRoundTrip.h"

using namespace Tando;

namespace {

// Builds bricks from parameters and checks the geometry and bytes that come out. Parameters are
// set first, InitFromParams then turns them into mPoints and mCornerIndex, and BuildStrip comes
// last because it takes its size from that outline. The record tests read into a second brick on
// which the test itself never calls InitFromParams, so points found there were made by the read.
// The expected counts follow from the subdivisions: n of them put n + 2 points on an arc. No brick
// is shared between tests.
TEST(Brick, DefaultBrickOutline)
{
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams();
    EXPECT_EQ(brick->GetClass(), 6);
    EXPECT_EQ(brick->mType, 5);
    // Two subdivisions give 4 points on each arc, inner at 0 to 3 and outer at 4 to 7. Point 8
    // repeats point 0 to close the outline, so 4 + 4 + 1 = 9.
    EXPECT_EQ(brick->mPoints.size(), 9u);
    EXPECT_EQ(brick->mCornerIndex[0], 3);
    EXPECT_EQ(brick->mCornerIndex[1], 4);
    EXPECT_EQ(brick->mCornerIndex[2], 0);
    EXPECT_EQ(brick->mCornerIndex[3], 7);
    EXPECT_EQ(brick->mPoints.front(), brick->mPoints.back());
    EXPECT_TRUE(brick->mClosed);
    // Pointing down (angle -90): the outer arc lies below the inner one.
    EXPECT_GT(brick->mPoints[5].y, brick->mPoints[1].y);
    TandoVector2 corners[4];
    ASSERT_TRUE(brick->GetCorners(corners));
    EXPECT_NEAR((corners[1] - corners[0]).Magnitude(), 20.0f, 1e-4);
}

TEST(Brick, TypeOneHasAStraightInnerSide)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = 1;
    brick->InitFromParams();
    // The inner side keeps only its two ends, points 0 and 1, while the outer arc still has four:
    // 2 + 4 + 1 = 7.
    EXPECT_EQ(brick->mPoints.size(), 7u);
    EXPECT_EQ(brick->mCornerIndex[2], 0);
    EXPECT_EQ(brick->mCornerIndex[0], 1);
    brick->BuildStrip(64, 16);
    // The strip still has 8 vertices, as for two full arcs, although the inner side has only two
    // points of its own.
    EXPECT_EQ(brick->mNumVerts, 8);
}

TEST(Brick, BlockLengthIsLimited)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = 5;
    brick->mInnerRadius = 800.0f;
    brick->InitFromParams();
    // The limit is written back to the parameter itself, so 800 is gone after the call.
    EXPECT_EQ(brick->mInnerRadius, 600.0f);
    EXPECT_EQ(brick->mPoints.size(), 5u);
}

TEST(Brick, StripIsSizedFromTheOutlineForAnySubdivisionCount)
{
    for (int n : {0, 2, 13, 40, 255}) {
        SmartPtr<Brick> brick(new Brick());
        brick->mSubdivisions = n;
        brick->InitFromParams();
        brick->BuildStrip(64, 16);
        EXPECT_EQ(brick->mNumVerts, 2 * (n + 2)) << n;
        EXPECT_EQ(brick->mBaseVerts.size(), static_cast<size_t>(2 * (n + 2)));
        // The strip alternates inner and outer rows of the texture.
        EXPECT_FLOAT_EQ(brick->mBaseVerts[0].v, 1.0f / 16.0f);
        // With 16 as the second argument, v runs from 1/16 to 15/16, which keeps the strip a
        // sixteenth inside both texture edges.
        EXPECT_FLOAT_EQ(brick->mBaseVerts[1].v, 15.0f / 16.0f);
    }
}

TEST(Brick, UnevenSidesStayWithinTheOutline)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = 3;
    brick->mSubdivisions = 4;
    brick->InitFromParams();
    brick->BuildStrip(32, 32);
    // Four subdivisions give 4 + 2 = 6 pairs, hence 12 vertices.
    EXPECT_EQ(brick->mNumVerts, 12);
}

TEST(Brick, RecordStoresParametersNotPoints)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mSubdivisions = 3;
    brick->mRightAngle = 12.0f;
    brick->mWidth = 25.0f;
    brick->mOffsetY = 4.0f;
    brick->mFlipTexture = true;
    brick->InitFromParams();
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*brick);
    SmartPtr<Brick> copy(new Brick());
    EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->mSubdivisions, 3);
    EXPECT_EQ(copy->mRightAngle, 12.0f);
    EXPECT_EQ(copy->mWidth, 25.0f);
    EXPECT_EQ(copy->mOffsetY, 4.0f);
    EXPECT_TRUE(copy->mFlipTexture);
    EXPECT_EQ(copy->mPoints.size(), brick->mPoints.size());
    EXPECT_EQ(copy->mPoints[2], brick->mPoints[2]);

    // Offset y, subdivisions, the right angle twice and the width.
    SmartPtr<Brick> plain(new Brick());
    plain->InitFromParams();
    std::vector<uint8_t> plainBytes = ObjectTest::WriteRecord(*plain);
    // The 17 extra bytes hold nothing for the flip flag, nor for the longer outline, which has 11
    // points here against 9 in the plain brick.
    EXPECT_EQ(bytes.size(), plainBytes.size() + 4 + 1 + 8 + 4);
}

TEST(Brick, RecordWithANonFiniteOrOffScaleAngleIsRefused)
{
    float Brick::*const fields[] = {&Brick::mLeftAngle, &Brick::mRightAngle, &Brick::mSweep, &Brick::mAngle};
    for (float Brick::*field : fields) {
        // 1.0e20f is finite, so a check for infinity and NaN alone would let it through; the read
        // also has to compare with a bound.
        for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1.0e20f}) {
            SmartPtr<Brick> brick(new Brick());
            (*brick).*field = bad;
            // Writing stays outside EXPECT_THROW: the writer takes the bad value as it is, and the
            // refusal belongs to the read.
            std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*brick);
            SmartPtr<Brick> copy(new Brick());
            EXPECT_THROW(ObjectTest::ReadRecord(*copy, bytes), DataReaderException) << bad;
        }
        // A far angle within the bound is read as it is.
        SmartPtr<Brick> brick(new Brick());
        (*brick).*field = ObjectBounds::ANGLE_MAX;
        std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*brick);
        SmartPtr<Brick> copy(new Brick());
        EXPECT_EQ(ObjectTest::ReadRecord(*copy, bytes), bytes.size());
        // The bound itself is still accepted, and exact equality shows that the angle is not
        // wrapped into one turn.
        EXPECT_EQ((*copy).*field, ObjectBounds::ANGLE_MAX);
    }
}

TEST(Brick, AbsentSubdivisionCountReadsAsOne)
{
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams(); // 2 subdivisions: not written
    std::vector<uint8_t> bytes = ObjectTest::WriteRecord(*brick);
    SmartPtr<Brick> copy(new Brick());
    ObjectTest::ReadRecord(*copy, bytes);
    // A new brick starts with 2 but a missing count reads as 1, so this round trip changes the
    // shape: 2 * (1 + 2) + 1 = 7 points instead of 9.
    EXPECT_EQ(copy->mSubdivisions, 1);
    EXPECT_EQ(copy->mPoints.size(), 7u);
}

TEST(Brick, HasNoPropertyKeys)
{
    SmartPtr<Brick> brick(new Brick());
    EXPECT_FALSE(brick->EditGetSetValHook("physobj_id", false));
}

} // namespace
