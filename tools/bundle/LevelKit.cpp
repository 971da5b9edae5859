/*
 * Creates pegs, bricks, polygons, walls, holes and hubs and appends them to one object list in
 * call order. Fixed objects take board coordinates, while riding objects take their place from a
 * mover made beforehand with MakeMover. Each shape's fields are filled in before its init call,
 * which builds the outline from them.
 */
#include "tools/bundle/LevelKit.h"

#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Base/MathConstants.h"

#include <algorithm>

namespace ZindleBundle {

using Tando::PI_F;

using namespace Tando;

namespace {

// Arcs are written with their subdivision count, never the record's
// unwritten default.
const int ARC_SUBDIVISIONS = 3;

// Polygon sides face outward only when the outline runs counter-clockwise
// on the board (y down), as a rectangle's does; other outlines are turned.
void FaceOutward(std::vector<TandoVector2>* points)
{
    // Sums the cross products of neighbouring corners, giving twice the signed area. The corners
    // (0,0), (0,10), (10,10), (10,0) give -200 and keep their order; the same square listed the
    // other way gives +200 and is reversed.
    float twiceArea = 0.0f;
    for (size_t i = 0; i < points->size(); ++i) {
        const TandoVector2& a = (*points)[i];
        // The modulo pairs the last corner with the first, so the outline needs no repeated
        // closing point.
        const TandoVector2& b = (*points)[(i + 1) % points->size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea > 0.0f)
        std::reverse(points->begin(), points->end());
}

} // namespace

SmartPtr<Mover> LevelKit::MakeMover(const MoverPlan& plan, float x, float y, Mover* base)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = plan.mType;
    mover->mRadius = plan.mRadius;
    mover->mRadius2 = plan.mRadius2;
    mover->mTime = plan.mTime;
    mover->mPhase = plan.mPhase;
    mover->mMaxAngle = plan.mMaxAngle;
    mover->mPause1 = plan.mPause1;
    mover->mPhase1 = plan.mPhase1;
    mover->mPause2 = plan.mPause2;
    mover->mPhase2 = plan.mPhase2;
    mover->SetPos(x, y);
    if (base) {
        // The rider follows the base from where the base stands now.
        mover->mBaseMover = base;
        mover->mBaseLastX = base->mX;
        mover->mBaseLastY = base->mY;
    }
    // Works out the position for step 0 now, because the riding objects and Hub read mX and mY as
    // soon as they are built.
    mover->CalcPos(0, 0.0f);
    return mover;
}

// Add puts the new object into a SmartPtr in the list, so the returned pointer is for further
// settings and the caller must not delete it. The same holds for the other methods that add an
// object.
Ball* LevelKit::Peg(float x, float y, float radius)
{
    Ball* peg = new Ball(true);
    peg->SetRadius(radius);
    peg->SetPos(x, y);
    peg->SetIsZid(true);
    Add(peg);
    return peg;
}

Ball* LevelKit::MovingPeg(Mover* mover, int startStep, float radius)
{
    Ball* peg = new Ball(true);
    peg->SetRadius(radius);
    peg->mMover = mover;
    // Gives this peg its own step count, so pegs sharing one mover can start at different steps.
    // The position set next is the mover's current one, whatever startStep is.
    peg->mMoveUpdateCnt = startStep;
    peg->SetPos(mover->mX, mover->mY);
    peg->SetIsZid(true);
    Add(peg);
    return peg;
}

// The radius is the inner edge, so the brick covers radius to radius + width.
Brick* LevelKit::ArcBrick(float cx, float cy, float radius, float angle, float sweep, float width)
{
    Brick* brick = new Brick();
    brick->mBrickType = 0;
    brick->mInnerRadius = radius;
    brick->mSweep = sweep;
    brick->mWidth = width;
    brick->mAngle = angle;
    brick->mSubdivisions = ARC_SUBDIVISIONS;
    // Mid of the ring segment: the builder centres the outline there.
    float s, c;
    StableSinCos(angle * PI_F / 180.0f, s, c);
    // With centre (325, 300), radius 100, width 18 and angle 90, mid is 109 and the brick's centre
    // lands at (325, 191). The sine is subtracted because y grows downwards.
    const float mid = radius + width / 2.0f;
    brick->mCenterX = cx + mid * c;
    brick->mCenterY = cy - mid * s;
    brick->SetIsZid(true);
    // Must follow the field assignments, since it builds the shape from them.
    brick->InitFromParams();
    Add(brick);
    return brick;
}

Brick* LevelKit::BlockBrick(float x, float y, float length, float angle, float width)
{
    Brick* brick = new Brick();
    brick->mBrickType = 5;
    // For this brick type the inner-radius field carries the block's length. A level block, angle
    // 0, is stored with mAngle -90.
    brick->mInnerRadius = length;
    brick->mWidth = width;
    // The block's length runs across its facing direction.
    brick->mAngle = angle - 90.0f;
    brick->mCenterX = x;
    brick->mCenterY = y;
    brick->SetIsZid(true);
    brick->InitFromParams();
    Add(brick);
    return brick;
}

Brick* LevelKit::MovingArcBrick(Mover* mover, float radius, float angle, float sweep, float width)
{
    Brick* brick = new Brick();
    brick->mBrickType = 0;
    brick->mInnerRadius = radius;
    brick->mSweep = sweep;
    brick->mWidth = width;
    brick->mAngle = angle;
    brick->mSubdivisions = ARC_SUBDIVISIONS;
    brick->mMover = mover;
    // The centre goes straight onto the mover, without ArcBrick's shift by radius + width / 2. The
    // radius therefore shapes the curve but does not move the brick away from the mover.
    brick->mCenterX = mover->mX;
    brick->mCenterY = mover->mY;
    brick->SetIsZid(true);
    brick->InitFromParams();
    Add(brick);
    return brick;
}

Brick* LevelKit::MovingBlockBrick(Mover* mover, float length, float angle, float width)
{
    Brick* brick = new Brick();
    brick->mBrickType = 5;
    brick->mInnerRadius = length;
    brick->mWidth = width;
    // The same quarter turn as in BlockBrick, so an angle means the same for fixed and riding
    // blocks.
    brick->mAngle = angle - 90.0f;
    brick->mMover = mover;
    brick->mCenterX = mover->mX;
    brick->mCenterY = mover->mY;
    brick->SetIsZid(true);
    brick->InitFromParams();
    Add(brick);
    return brick;
}

// The outline must not be empty, since the mean divides by its size and the closing step reads its
// first point.
Poly* LevelKit::Polygon(const std::vector<TandoVector2>& outline, bool zid)
{
    std::vector<TandoVector2> points = outline;
    FaceOutward(&points);
    Poly* poly = new Poly();
    TandoVector2 centre(0.0f, 0.0f);
    for (const TandoVector2& p : points)
        centre += p;
    // The centre is the mean of the corners, and the points are stored relative to it. Corners
    // (100,100), (100,200), (200,200), (200,100) give centre (150,150) and a first offset of
    // (-50,-50).
    centre = centre / static_cast<float>(points.size());
    poly->mCenterX = centre.x;
    poly->mCenterY = centre.y;
    for (const TandoVector2& p : points)
        poly->AddPoint(p.x - centre.x, p.y - centre.y);
    // Repeats the first corner to close the outline. It comes from the turned copy, because the
    // first point of the caller's outline may now be the last.
    poly->AddPoint(points.front().x - centre.x, points.front().y - centre.y);
    poly->InitFromPoints();
    poly->CheckConvex();
    if (zid)
        poly->SetIsZid(true);
    Add(poly);
    return poly;
}

Poly* LevelKit::MovingPolygon(Mover* mover, const std::vector<TandoVector2>& outline)
{
    std::vector<TandoVector2> points = outline;
    FaceOutward(&points);
    Poly* poly = new Poly();
    poly->mMover = mover;
    poly->mCenterX = mover->mX;
    poly->mCenterY = mover->mY;
    // The points are already offsets from the mover, so no mean is subtracted and the mover need
    // not lie in the middle of the shape.
    for (const TandoVector2& p : points)
        poly->AddPoint(p.x, p.y);
    poly->AddPoint(points.front().x, points.front().y);
    poly->InitFromPoints();
    poly->CheckConvex();
    Add(poly);
    return poly;
}

Line* LevelKit::Wall(float x1, float y1, float x2, float y2)
{
    Line* line = new Line(x1, y1, x2, y2);
    Add(line);
    return line;
}

Hole* LevelKit::CatchHole(float x, float y, int w, int h, bool circular, PhysObj* exit)
{
    Hole* hole = new Hole();
    hole->SetSize(w, h);
    hole->SetPos(x, y);
    hole->mCircular = circular;
    hole->mExit = exit;
    // The delay applies when there is an exit for the ball to come out of; without one it is 0.
    hole->mOutDelay = exit ? 20 : 0;
    Add(hole);
    return hole;
}

PhysObj* LevelKit::Hub(Mover* mover)
{
    PhysObj* hub = new PhysObj();
    hub->mMover = mover;
    // The hub takes no part in collisions or drawing. Add it before the objects whose movers ride
    // this one.
    hub->mCollidable = false;
    hub->mVisible = false;
    // The bounds shrink to a single point at the mover's position.
    hub->mLeft = hub->mRight = mover->mX;
    hub->mTop = hub->mBottom = mover->mY;
    Add(hub);
    return hub;
}

} // namespace ZindleBundle
