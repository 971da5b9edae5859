// Editing a polygon: the nine handles of an upright rectangle, dragging the
// centre and the points of any outline (also turned), inserting and deleting
// points, reflecting, and the hit tests used to pick and box-select.

#include "Galvor/Objects/Poly.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tando;

namespace {

// A rectangle from (100, 100) to (200, 150), centre (150, 125).
SmartPtr<Poly> Rect(int normalDir = 1)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(100.0f, 100.0f, 101.0f, 51.0f);
    if (normalDir != 1)
        poly->SetNormalDir(normalDir);
    return poly;
}

// A closed triangle about the centre (300, 300).
SmartPtr<Poly> Triangle()
{
    SmartPtr<Poly> poly(new Poly());
    poly->mCenterX = 300.0f;
    poly->mCenterY = 300.0f;
    poly->AddPoint(0.0f, -40.0f);
    poly->AddPoint(40.0f, 40.0f);
    poly->AddPoint(-40.0f, 40.0f);
    poly->Close();
    return poly;
}

TEST(PolyEdit, RectangleOffersNineHandlesNearestFirst)
{
    struct Case {
        float x, y;
        int normalDir;
        int mode;
    };
    const Case cases[] = {
        {151.0f, 126.0f, 1, -1}, // the centre moves the whole shape
        {151.0f, 126.0f, -1, 0}, // not for a background picture's frame
        {98.0f, 99.0f, 1, 1},    // top-left corner
        {150.0f, 92.0f, 1, 2},   // top side
        {205.0f, 95.0f, 1, 3},   // top-right corner
        {60.0f, 125.0f, 1, 4},   // left side from afar
        {260.0f, 125.0f, 1, 5},  // right side from afar
        {100.0f, 152.0f, 1, 6},  // bottom-left corner
        {150.0f, 190.0f, 1, 7},  // bottom side from afar
        {199.0f, 149.0f, 1, 8},  // bottom-right corner
        {215.0f, 165.0f, 1, 5},  // a corner out of reach: the nearest side
    };
    for (const Case& c : cases) {
        SmartPtr<Poly> poly = Rect(c.normalDir);
        poly->EditGetDragMode(c.x, c.y);
        EXPECT_EQ(poly->mEditDragPoint, c.mode) << c.x << "," << c.y;
    }
}

TEST(PolyEdit, DraggingARectangleHandleMovesItsSidesAndSwapsCrossedOnes)
{
    struct Case {
        int handle;
        float x, y;
        double left, top, width, height;
    };
    const Case cases[] = {
        {8, 250.0f, 180.0f, 100, 100, 150, 80}, // bottom-right corner outward
        {2, 0.0f, 120.0f, 100, 120, 100, 30},   // top side down; x is not used
        {4, 300.0f, 0.0f, 200, 100, 100, 50},   // left side past the right one
        {7, 0.0f, 100.0f, 100, 100, 100, 0},    // bottom onto the top: one unit high
    };
    for (const Case& c : cases) {
        SmartPtr<Poly> poly = Rect();
        poly->mEditDragPoint = c.handle;
        poly->EditDoPointDrag(c.x, c.y);
        TRect<double> r;
        ASSERT_TRUE(poly->GetStandardRectF(r)) << c.handle;
        EXPECT_DOUBLE_EQ(r.mX, c.left) << c.handle;
        EXPECT_DOUBLE_EQ(r.mY, c.top) << c.handle;
        EXPECT_DOUBLE_EQ(r.mWidth, c.width) << c.handle;
        EXPECT_DOUBLE_EQ(r.mHeight, c.height) << c.handle;
    }
    // The centre handle moves the centre the shape turns about; the outline
    // stays where it is.
    SmartPtr<Poly> poly = Rect();
    poly->EditGetDragMode(150.0f, 125.0f);
    poly->EditDoPointDrag(400.0f, 300.0f);
    EXPECT_FLOAT_EQ(poly->mCenterX, 400.0f);
    EXPECT_FLOAT_EQ(poly->mCenterY, 300.0f);
    TRect<double> r;
    ASSERT_TRUE(poly->GetStandardRectF(r));
    EXPECT_DOUBLE_EQ(r.mX, 100.0);
    EXPECT_DOUBLE_EQ(r.mY, 100.0);
    EXPECT_DOUBLE_EQ(r.mWidth, 100.0);
}

TEST(PolyEdit, OutlinePointsAreChosenWithinReachAndDragged)
{
    SmartPtr<Poly> poly = Triangle();
    // Point 1 (340, 340) within reach; nothing near the middle of an edge.
    poly->EditGetDragMode(343.0f, 337.0f);
    EXPECT_EQ(poly->mEditDragPoint, 2);
    poly->EditDoPointDrag(360.0f, 350.0f);
    EXPECT_FLOAT_EQ(poly->mLines[1]->mX1, 360.0f);
    EXPECT_FLOAT_EQ(poly->mLines[1]->mY1, 350.0f);
    EXPECT_FLOAT_EQ(poly->mLines[0]->mX2, 360.0f);
    poly->EditGetDragMode(320.0f, 300.0f);
    EXPECT_EQ(poly->mEditDragPoint, 0);
    poly->EditGetDragMode(302.0f, 301.0f);
    EXPECT_EQ(poly->mEditDragPoint, -1);

    // Moving the first point of a closed outline keeps it closed.
    poly->EditGetDragMode(300.0f, 262.0f);
    ASSERT_EQ(poly->mEditDragPoint, 1);
    poly->EditDoPointDrag(310.0f, 250.0f);
    EXPECT_FLOAT_EQ(poly->mLines.front()->mX1, 310.0f);
    EXPECT_FLOAT_EQ(poly->mLines.back()->mX2, 310.0f);
    EXPECT_FLOAT_EQ(poly->mLines.back()->mY2, 250.0f);

    // An open outline offers its last point too.
    SmartPtr<Poly> open(new Poly());
    open->AddPoint(0.0f, 0.0f);
    open->AddPoint(50.0f, 0.0f);
    open->AddPoint(50.0f, 50.0f);
    open->InitFromPoints();
    open->EditGetDragMode(51.0f, 49.0f);
    EXPECT_EQ(open->mEditDragPoint, 3);
}

TEST(PolyEdit, TurnedOutlineTakesTheDragWhereTheFingerIs)
{
    SmartPtr<Poly> poly = Triangle();
    poly->SetRotation(0.7f);
    poly->EditGetDragMode(poly->mLines[2]->mX1, poly->mLines[2]->mY1);
    ASSERT_EQ(poly->mEditDragPoint, 3);
    poly->EditDoPointDrag(250.0f, 330.0f);
    EXPECT_NEAR(poly->mLines[2]->mX1, 250.0f, 1e-3f);
    EXPECT_NEAR(poly->mLines[2]->mY1, 330.0f, 1e-3f);
}

TEST(PolyEdit, PointModifierInsertsOrDeletesTheChosenPoint)
{
    struct Case {
        int modifier;
        float x, y; // where the point is chosen
        size_t points;
        float newX, newY; // the point after the chosen one, relative
    };
    const Case cases[] = {
        {1, 340.0f, 340.0f, 5, 0.0f, 40.0f},   // halfway from point 1 to point 2
        {1, 260.0f, 340.0f, 5, -20.0f, 0.0f},  // from point 2 to the closing point
        {2, 340.0f, 340.0f, 3, -40.0f, 40.0f}, // point 1 goes
        {2, 300.0f, 300.0f, 4, 40.0f, 40.0f},  // the centre is no point: nothing
    };
    for (const Case& c : cases) {
        SmartPtr<Poly> poly = Triangle();
        poly->mEditDragPointMod = c.modifier;
        poly->EditGetDragMode(c.x, c.y);
        EXPECT_EQ(poly->mEditDragPoint, 0) << c.modifier;
        ASSERT_EQ(poly->mPoints.size(), c.points) << c.modifier << " " << c.x;
        EXPECT_EQ(poly->mLines.size(), c.points - 1);
        EXPECT_FLOAT_EQ(poly->mPoints[c.modifier == 2 ? 1 : (c.x > 300.0f ? 2 : 3)].x, c.newX) << c.x;
        EXPECT_FLOAT_EQ(poly->mPoints[c.modifier == 2 ? 1 : (c.x > 300.0f ? 2 : 3)].y, c.newY) << c.x;
    }
    // Deleting the first point keeps the outline closed.
    SmartPtr<Poly> poly = Triangle();
    poly->mEditDragPointMod = 2;
    poly->EditGetDragMode(300.0f, 261.0f);
    ASSERT_EQ(poly->mPoints.size(), 3u);
    EXPECT_EQ(poly->mPoints.front().x, poly->mPoints.back().x);
    EXPECT_EQ(poly->mPoints.front().y, poly->mPoints.back().y);
}

TEST(PolyEdit, ReflectMirrorsThePlaceAndOnlyOnAskTheShape)
{
    for (bool reshape : {false, true}) {
        SmartPtr<Poly> poly(new Poly());
        poly->mCenterX = 100.0f;
        poly->mCenterY = 100.0f;
        poly->AddPoint(0.0f, 0.0f);
        poly->AddPoint(30.0f, 0.0f);
        poly->AddPoint(0.0f, 10.0f);
        poly->Close();
        poly->EditReflect(200.0f, 0.0f, true, reshape);
        EXPECT_FLOAT_EQ(poly->mCenterX, 300.0f);
        EXPECT_FLOAT_EQ(poly->mCenterY, 100.0f);
        // The long edge points left once the shape is mirrored.
        poly->EnsureLines();
        float minX = 1e9f;
        for (const SmartPtr<Line>& line : poly->mLines)
            minX = std::min(minX, line->mX1);
        EXPECT_FLOAT_EQ(minX, reshape ? 270.0f : 300.0f);
        if (reshape) {
            // The order is reversed so the edges keep facing out.
            EXPECT_FLOAT_EQ(poly->mPoints[1].x, 0.0f);
            EXPECT_FLOAT_EQ(poly->mPoints[1].y, 10.0f);
        }
    }
}

TEST(PolyEdit, ContainsAndIntersectsPickTheShape)
{
    struct Case {
        const char* what;
        int normalDir;
        float x, y;
        bool generous;
        bool hit;
    };
    const Case cases[] = {
        {"inside", 1, 120.0f, 140.0f, false, true},
        {"near an edge", 1, 203.0f, 130.0f, false, true},
        {"past the tolerance", 1, 208.0f, 130.0f, false, false},
        {"within the generous tolerance", 1, 215.0f, 130.0f, true, true},
        {"background frame: its corner", -1, 103.0f, 97.0f, false, true},
        {"background frame: its inside", -1, 150.0f, 130.0f, false, false},
        {"background frame, generous: its inside", -1, 120.0f, 140.0f, true, true},
    };
    for (const Case& c : cases) {
        SmartPtr<Poly> poly = Rect(c.normalDir);
        EXPECT_EQ(poly->EditContains(c.x, c.y, c.generous), c.hit) << c.what;
    }
    // An open outline holds nothing but its edges and centre.
    SmartPtr<Poly> open(new Poly());
    open->AddPoint(0.0f, 0.0f);
    open->AddPoint(100.0f, 0.0f);
    open->AddPoint(100.0f, 100.0f);
    open->InitFromPoints();
    EXPECT_FALSE(open->EditContains(70.0f, 30.0f, false));
    EXPECT_TRUE(open->EditContains(70.0f, 2.0f, false));

    struct EditBox {
        const char* what;
        int normalDir;
        TRect<int> rect;
        bool hit;
    };
    const EditBox boxes[] = {
        {"over an edge", 1, TRect<int>(190, 110, 20, 20), true},
        {"inside, clear of the edges", 1, TRect<int>(130, 115, 10, 10), false},
        {"outside", 1, TRect<int>(300, 300, 10, 10), false},
        {"background frame's corner", -1, TRect<int>(90, 90, 12, 12), true},
        {"background frame's far edge", -1, TRect<int>(190, 110, 20, 20), false},
    };
    for (const EditBox& b : boxes) {
        SmartPtr<Poly> poly = Rect(b.normalDir);
        EXPECT_EQ(poly->EditIntersects(b.rect), b.hit) << b.what;
    }
}

} // namespace
