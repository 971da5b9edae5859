/*
 * Keeps an outline as points relative to a centre and turns it into Line edges on the board, which
 * balls are tested against and which are drawn when there is no picture. The points stay unturned;
 * centre and rotation are applied when edges are built. Moves and mover-driven turns update the
 * bounding box at once but only mark the edges as stale, so code that reads edge positions must
 * call EnsureLines first. Update follows the mover's angle and runs the grow and flash counters
 * that Draw shows. The record functions store the outline either as points alone or, for copies,
 * with the finished edges.
 */
#include "Galvor/Objects/Poly.h"

#include <algorithm>
#include <cmath>

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/FieldHost.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

namespace {

// Board units added on each side of the box in the quick reject of CheckCollision, which looks at
// the ball's place and radius but not at its velocity.
const float POLY_REJECT_MARGIN = 20.0f;
// Larger than any board position, so the first edge or point replaces it. With none, the box stays
// inside out (left 1e12, right -1e12) and the quick reject in CheckCollision turns every ball
// away.
const float BOX_START = 1e12f;
// Updates a grow or shrink takes, and the length of the flash after a grow.
const int GROW_TICKS = 20;
const int FLASH_TICKS = 100;
// Bits of mGrowType above its low byte. The low byte is the reveal type that PhysObj::DrawImage
// switches on, and 0x100 is the bit it tests for the direction, so the two places must agree.
const int GROW_SHRINKING = 0x100;
const int GROW_FLASH = 0x1000;

// An edge of a clone's outline, stored as a shared level-object reference.
class DataSyncFunc_SyncLineRef {
public:
    void operator()(DataSync& sync, SmartPtr<Line>& line) const
    {
        // The reference is stored under the base type, so any kind of object could come back. The
        // cast refuses everything but a Line, and the caller's pointer is replaced only after that
        // check.
        SmartPtr<PhysObj> obj(line.get());
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
        if (!sync.GetReader())
            return;
        Line* read = dynamic_cast<Line*>(obj.get());
        if (!read)
            throw DataReaderException(std::wstring());
        line = read;
    }
};

int PolyToScreen(float v)
{
    return TruncClamped(static_cast<double>(v * static_cast<float>(Tando::PhysicalDisplayHeight())) / 600.0);
}

float CanonicalAngleRad(float a)
{
    if (a >= 0.0f && a < TWO_PI_F)
        return a;
    // fmod gives a result with the sign of its first argument, so negative angles are turned
    // positive first and taken from a full turn: -0.5 becomes about 5.78, and 7.0 becomes about
    // 0.72.
    if (a >= TWO_PI_F)
        return std::fmod(a, TWO_PI_F);
    return TWO_PI_F - std::fmod(-a, TWO_PI_F);
}

// A flashing poly goes light and dark every this many updates.
constexpr int POLY_FLASH_PHASE = 20;

} // namespace

Poly::Poly()
{
    InitDefaults();
    mType = 5;
    mCenterX = 0.0f;
    mCenterY = 0.0f;
    mIsRect = false;
    mConvex = true;
    mClosed = true;
}

Poly::~Poly() {}

// Hides the base function of the same name and touches only Poly's own fields, so SyncCommon can
// call it after the base part has been read without undoing that part. A field the record may
// leave out needs its default here: a missing direction means 1, a missing scale means 1, and
// records before version 35 rely on mAllowFlash being true.
void Poly::InitDefaults()
{
    mNormalDir = 1;
    mRotation = 0.0f;
    mAngularVel = 0.0f;
    mImageAngle = 0.0f;
    mGrowCounter = 0;
    mGrowType = 0;
    mFlashCounter = 0;
    mImageTile = false;
    mImageMirror = false;
    mAllowFlash = true;
    mRotatePending = false;
    mMovePending = false;
    mRotationStopped = false;
    mScale = 1.0f;
}

int Poly::GetClass()
{
    // Must stay equal to PHYSOBJ_CLASS_POLY, the id from which ClassFactory builds a Poly.
    return 3;
}

TandoVector2 Poly::GetCenter()
{
    return TandoVector2(mCenterX, mCenterY);
}

float Poly::GetXPos()
{
    return mCenterX;
}

float Poly::GetYPos()
{
    return mCenterY;
}

// ---- outline ----------------------------------------------------------------

void Poly::AddPoint(float x, float y)
{
    // Points are offsets from the centre. No edge exists for a new point until Close or
    // InitFromPoints runs.
    mPoints.push_back(TandoVector2(x, y));
}

void Poly::Close()
{
    if (mPoints.size() < 2)
        return;
    TandoVector2 first = mPoints.front();
    TandoVector2 last = mPoints.back();
    // Ends nearer than 10 units are joined by moving the first point onto the last, which avoids a
    // tiny closing edge: a gap of (6, 7) gives 85 and snaps, a gap of (6, 8) gives 100 and gets
    // its own edge. Either way first and last end up exactly equal, which CheckConvex needs to see
    // the outline as closed.
    if ((first - last).MagnitudeSquared() < 100.0f)
        mPoints.front() = last;
    else
        mPoints.push_back(first);
    InitFromPoints();
}

void Poly::InitFromRect(float x, float y, float w, float h)
{
    // Width and height count both border units, so the corners lie w - 1 apart. For x 10 and w
    // 101, a is 50, the centre is 60 and the sides are at 10 and 110.
    float a = (w - 1.0f) / 2.0f;
    float b = (h - 1.0f) / 2.0f;
    mPoints.clear();
    // The corner order matters: GetStandardRectF and the width and height keys take the first and
    // third points as opposite corners, and the fifth repeats the first to close the outline.
    mPoints.push_back(TandoVector2(-a, -b));
    mPoints.push_back(TandoVector2(-a, b));
    mPoints.push_back(TandoVector2(a, b));
    mPoints.push_back(TandoVector2(a, -b));
    mPoints.push_back(TandoVector2(-a, -b));
    mCenterX = x + a;
    mCenterY = y + b;
    mIsRect = true;
    InitFromPoints();
}

void Poly::InitFromPoints()
{
    size_t pointCount = mPoints.size();
    // A closed or open outline of n points has n - 1 edges. When that count still fits, the Line
    // objects are kept and only placed anew, so references to them and their one-sided setting
    // survive.
    if (pointCount != mLines.size() + 1) {
        mLines.clear();
        mLineOffsets.clear();
        for (size_t i = 0; i + 1 < pointCount; ++i) {
            Line* line = new Line();
            line->mOneSided = mNormalDir != 0;
            mLines.push_back(SmartPtr<Line>(line));
            mLineOffsets.push_back(TandoVector2());
        }
    }
    if (mRotation == 0.0f) {
        TandoVector2 centre(mCenterX, mCenterY);
        for (size_t i = 0; i < mLines.size(); ++i) {
            TandoVector2 p1 = centre + mPoints[i];
            TandoVector2 p2 = centre + mPoints[i + 1];
            mLines[i]->Init(p1.x, p1.y, p2.x, p2.y);
            // Taken from the placed line, not from the point, so that ActualSetPos later puts the
            // edge back relative to the centre exactly where Init left it.
            mLineOffsets[i] = TandoVector2(mLines[i]->mX1, mLines[i]->mY1) - centre;
        }
        CalcBoundingBox();
    } else
        InitRotatedFromPoints(mRotation);
    // Works on the unturned points, since turning an outline does not change whether it is convex.
    CheckConvex();
}

void Poly::ReverseLines()
{
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

void Poly::SetNormalDir(int dir)
{
    // Going from 1 to -1 or back reverses the point order, so every edge runs the other way. The
    // old direction is still needed for this comparison, hence mNormalDir is set last.
    if (dir == -mNormalDir)
        ReverseLines();
    else if (dir == 0) {
        for (SmartPtr<Line>& line : mLines)
            line->mOneSided = false;
    }
    mNormalDir = dir;
}

void Poly::SetScale(float scale)
{
    // Zero is refused because the next call divides by mScale.
    if (scale <= 0.0f)
        return;
    // The points already carry the old scale, so only the ratio is applied: going from 2 to 3
    // multiplies them by 1.5.
    for (TandoVector2& p : mPoints)
        p *= scale / mScale;
    mScale = scale;
    InitFromPoints();
}

void Poly::CheckConvex()
{
    size_t count = mPoints.size();
    if (count <= 2)
        return;
    mClosed = mPoints.back() == mPoints.front();
    if (!mClosed) {
        mConvex = false;
        return;
    }
    mConvex = true;
    float sign = 0.0f;
    TandoVector2 prev = mPoints[0];
    // The last point repeats the first, so the edge leading into the first point starts at count -
    // 2. Beginning with it makes the loop test the corner at the first point too.
    TandoVector2 prevEdge = mPoints[0] - mPoints[count - 2];
    for (size_t i = 1; i < count; ++i) {
        TandoVector2 edge = mPoints[i] - prev;
        // The cross product of two edges in a row, whose sign tells which way the corner turns; a
        // convex outline turns one way throughout. The rectangle from InitFromRect gives -4ab at
        // each corner. Straight corners give 0 and are passed over, also when choosing the sign to
        // compare with.
        float c = prevEdge.x * edge.y - prevEdge.y * edge.x;
        if ((sign < 0.0f && c > 0.0f) || (sign > 0.0f && c < 0.0f)) {
            mConvex = false;
            return;
        }
        if (sign == 0.0f && c != 0.0f)
            sign = c;
        prev = mPoints[i];
        prevEdge = edge;
    }
}

// ---- placement --------------------------------------------------------------

void Poly::SetPos(float x, float y)
{
    // Shifts the box at once, because CheckCollision reads it before it brings the edges up to
    // date. The edges wait for EnsureLines, so several moves in a row cost one update of them.
    float dx = x - mCenterX;
    float dy = y - mCenterY;
    mCenterX = x;
    mCenterY = y;
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
    mMovePending = true;
}

// EnsureLines passes the current centre, so dx and dy are 0 there and the box that SetPos has
// already shifted is not shifted twice. Each edge is placed from centre plus offset, not moved by
// a step, so rounding does not build up.
void Poly::ActualSetPos(float x, float y)
{
    mMovePending = false;
    float dx = x - mCenterX;
    float dy = y - mCenterY;
    mCenterX = x;
    mCenterY = y;
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
    for (size_t i = 0; i < mLines.size(); ++i)
        mLines[i]->SetPos(mCenterX + mLineOffsets[i].x, mCenterY + mLineOffsets[i].y);
}

void Poly::Translate(float dx, float dy)
{
    SetPos(mCenterX + dx, mCenterY + dy);
}

void Poly::SetVelocity(float vx, float vy)
{
    for (SmartPtr<Line>& line : mLines)
        line->SetVelocity(vx, vy);
}

void Poly::InitRotatedFromPoints(float angle)
{
    if (mPoints.size() < 2)
        return;
    // The edges are about to be built from both the centre and the angle, which settles a waiting
    // move as well as a waiting turn.
    mRotatePending = false;
    mMovePending = false;
    float s, c;
    StableSinCos(angle, s, c);
    TandoVector2 centre(mCenterX, mCenterY);
    // Guards the index when a record brought in a number of lines that does not match the points.
    // The subtraction cannot wrap, as fewer than two points have already returned.
    size_t edges = std::min(mLines.size(), mPoints.size() - 1);
    for (size_t i = 0; i < edges; ++i) {
        TandoVector2 p1 = centre + Rotate(mPoints[i], c, s);
        TandoVector2 p2 = centre + Rotate(mPoints[i + 1], c, s);
        mLines[i]->Init(p1.x, p1.y, p2.x, p2.y);
        mLineOffsets[i] = TandoVector2(mLines[i]->mX1, mLines[i]->mY1) - centre;
    }
    CalcBoundingBox();
}

// Computes only the box of the turned outline and leaves the edges for EnsureLines. That call
// turns by mRotation and not by this argument, so the caller must have stored the same angle
// there, as Update does.
void Poly::DelayedInitRotatedFromPoints(float angle)
{
    float s, c;
    StableSinCos(angle, s, c);
    TandoVector2 centre(mCenterX, mCenterY);
    mLeft = mTop = BOX_START;
    mRight = mBottom = -BOX_START;
    for (const TandoVector2& point : mPoints) {
        TandoVector2 p = centre + Rotate(point, c, s);
        mLeft = std::min(mLeft, p.x);
        mRight = std::max(mRight, p.x);
        mTop = std::min(mTop, p.y);
        mBottom = std::max(mBottom, p.y);
    }
    mRotatePending = true;
}

void Poly::EnsureLines()
{
    // The turn goes first because it also places the edges at the current centre and clears both
    // marks; a move alone would leave them at the old angle.
    if (mRotatePending)
        InitRotatedFromPoints(mRotation);
    else if (mMovePending)
        ActualSetPos(mCenterX, mCenterY);
}

void Poly::CalcBoundingBox()
{
    mLeft = mTop = BOX_START;
    mRight = mBottom = -BOX_START;
    for (SmartPtr<Line>& line : mLines) {
        mLeft = std::min(mLeft, line->mLeft);
        mRight = std::max(mRight, line->mRight);
        mTop = std::min(mTop, line->mTop);
        mBottom = std::max(mBottom, line->mBottom);
    }
}

// ---- queries ----------------------------------------------------------------

namespace {

// Whether the horizontal ray to the right of p crosses the edge.
bool RayCrosses(const Line& line, const TandoVector2& p)
{
    float x1 = line.mX1, y1 = line.mY1, x2 = line.mX2, y2 = line.mY2;
    // Each edge includes its upper end and excludes its lower one, so a ray through a corner
    // shared by an edge from y 0 to 10 and one from 10 to 20 counts once. Horizontal edges fail
    // both halves, which also keeps the division below from dividing by zero.
    if (!((y1 <= p.y && p.y < y2) || (y2 <= p.y && p.y < y1)))
        return false;
    float xi = (p.y - y1) * (x2 - x1) / (y2 - y1) + x1;
    return p.x < xi;
}

} // namespace

bool Poly::PointInside(float x, float y)
{
    if (mPoints.size() < 2)
        return false;
    EnsureLines();
    TandoVector2 p(x, y);
    int crossings = 0;
    for (SmartPtr<Line>& line : mLines) {
        if (RayCrosses(*line, p))
            ++crossings;
    }
    // An odd number of crossings means inside; this holds for concave outlines too.
    return (crossings & 1) != 0;
}

bool Poly::GetStandardRectF(TRect<double>& rect)
{
    if (!mIsRect || mLines.size() != 4 || mRotation != 0.0f)
        return false;
    EnsureLines();
    // The first edge starts at the first point and the third edge at the third point, the opposite
    // corner. ReverseLines keeps this true, since reversing five points leaves the middle one in
    // place and swaps two equal ends.
    const Line& a = *mLines[0];
    const Line& b = *mLines[2];
    rect = TRect<double>(a.mX1, a.mY1, b.mX1 - a.mX1, b.mY1 - a.mY1);
    return true;
}

bool Poly::GetStandardRect(TRect<int>& rect)
{
    TRect<double> r;
    if (!GetStandardRectF(r))
        return false;
    double h = static_cast<double>(Tando::PhysicalDisplayHeight());
    auto px = [h](double v) {
        // Goes through float as PolyToScreen does, so a filled rectangle's corner lands on the
        // same pixel as its outline.
        return TruncClamped(static_cast<double>(static_cast<float>(v) * static_cast<float>(h)) / 600.0);
    };
    rect = TRect<int>(px(r.mX), px(r.mY), px(r.mWidth), px(r.mHeight));
    return true;
}

bool Poly::CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                          TandoVector2& hitPos, TandoVector2& normal, TandoVector2& hitVel, TandoVector2& spinVel,
                          bool& allowKiss)
{
    // Without two points there is no edge to meet.
    if (mPoints.size() < 2)
        return false;
    // With mLeft 100 and radius 6, a ball at x 73 reaches 79, short of 80, and is rejected; one at
    // 75 goes on to the edges.
    if (pos.x + radius < mLeft - POLY_REJECT_MARGIN || pos.x - radius > mRight + POLY_REJECT_MARGIN ||
        pos.y + radius < mTop - POLY_REJECT_MARGIN || pos.y - radius > mBottom + POLY_REJECT_MARGIN)
        return false;
    EnsureLines();

    // Only a closed outline with direction 1 is solid. For the others the edges alone count and a
    // ball may be inside.
    bool insideTest = mNormalDir == 1 && mClosed;
    float best = 1e7f;
    Line* bestLine = nullptr;
    Line* hitLine = nullptr;
    int crossings = 0;
    for (SmartPtr<Line>& ptr : mLines) {
        Line* line = ptr.get();
        // The outputs are passed by reference from edge to edge, so each edge sees the time and
        // hit left by the ones before it.
        if (line->CheckCollision(pos, vel, radius, time, hitPos, normal, hitVel, false, allowKiss))
            hitLine = line;
        if (!insideTest)
            continue;
        // The distance from the ball's centre to the edge's line along the normal, positive when
        // the centre is behind the edge. With normal (0, -1), the edge at y 100 and the ball at y
        // 103, it is 3.
        float depth = line->mNormal.Dot(TandoVector2(line->mX1, line->mY1) - pos);
        if (mConvex) {
            if (depth < best) {
                best = depth;
                bestLine = line;
            }
        } else {
            if (RayCrosses(*line, pos))
                ++crossings;
            // In a concave outline an inside point can lie in front of some edges, so those are
            // skipped for the nearest edge and the ray count decides about inside.
            if (depth > 0.0f && depth < best) {
                best = depth;
                bestLine = line;
            }
        }
    }
    // The smallest depth being positive means the centre is behind every edge, which for a convex
    // outline is enough to be inside, without a ray count.
    if (mConvex && insideTest && best > 0.0f)
        crossings = 1;
    // A contact already found at time 0 is kept in place of this push, and bestLine is null when
    // no edge was measured.
    if ((crossings & 1) != 0 && bestLine && time != 0.0f) {
        // The centre is inside: push it out through the nearest edge.
        time = 0.0f;
        // Moves past the edge by the radius so the ball just touches it: with depth 3, radius 6
        // and normal (0, -1), y goes from 103 to 94, 6 units from the edge at 100.
        hitPos = pos + bestLine->mNormal * (best + radius);
        bestLine->CalcEdgeHitVelocity(bestLine->mNormal, hitVel);
        normal = bestLine->mNormal;
        hitLine = bestLine;
    }
    if (!hitLine)
        return false;
    if (mAngularVel != 0.0f) {
        // Adds the surface's speed at the contact from the turning, at right angles to the arm
        // from the centre: turning speed 0.1 and arm (0, -10) give (-1, 0). Uses the final hitPos,
        // so it must follow the push above.
        TandoVector2 r = hitPos - TandoVector2(mCenterX, mCenterY);
        spinVel += TandoVector2(mAngularVel * r.y, -mAngularVel * r.x);
    }
    return true;
}

void Poly::SetRotation(float angle)
{
    if (mRotation == angle)
        return;
    mRotation = CanonicalAngleRad(angle);
    mImageAngle = mRotation;
    if (mMover)
        mMover->mRotation = mRotation;
    InitRotatedFromPoints(mRotation);
}

void Poly::MoveCenterTo(float x, float y)
{
    float dx = x - mCenterX;
    float dy = y - mCenterY;
    // Shifts the points and the picture offset against the centre's move so that, without
    // rotation, both stay where they are on the board: with the centre going from 100 to 110, an
    // offset of 30 becomes 20 and the point remains at 130.
    for (TandoVector2& p : mPoints)
        p -= TandoVector2(dx, dy);
    mCenterX += dx;
    mCenterY += dy;
    mImageDX -= dx;
    mImageDY -= dy;
    if (mMover)
        mMover->Translate(dx, dy);
    InitFromPoints();
}

// ---- behaviour over time -----------------------------------------------------

void Poly::Update()
{
    // Runs first, so the mover and counters read below are those of the current update.
    PhysObj::Update();
    if (mMover) {
        float a = mMover->mAngle;
        if (a != mRotation) {
            float turn = a - mRotation;
            // Whole turns one at a time would never end for a far angle.
            if (!(std::fabs(turn) <= 64.0f * TWO_PI_F))
                turn = std::isfinite(turn) ? std::remainder(turn, TWO_PI_F) : 0.0f;
            // Brings the turn to the short way round, since the angle may jump across a full turn:
            // from 6.2 to 0.1 the difference is -6.1, which becomes about 0.18.
            while (turn > PI_F)
                turn -= TWO_PI_F;
            while (turn < -PI_F)
                turn += TWO_PI_F;
            mAngularVel = turn;
            // mRotation has to be stored before the edges are next needed, because EnsureLines
            // builds them from it.
            mImageAngle = mRotation = a;
            DelayedInitRotatedFromPoints(a);
        } else {
            if (mAngularVel != 0.0f)
                mRotationStopped = true;
            mAngularVel = 0.0f;
        }
    }
    // The count first: comparing the tag is dearer and rarely needed.
    if (mStopMovingCnt == 40 && mLogic == "movetoggle") {
        // The mirror flag and the offset change together, so the picture flips about the centre
        // and not about itself.
        mImageMirror = !mImageMirror;
        mImageDX = -mImageDX;
        AddBubbles(Res().SOUND_FLIP);
    }
    if (mGrowCounter > 0) {
        mGrowCounter -= 1;
        // A shrinking poly stays visible until its counter reaches 0 and is hidden on that update.
        // While growing, the flash counter is set back to full on each update, so the flash runs
        // its length after the grow ends.
        if ((mGrowType & GROW_SHRINKING) != 0)
            mVisible = mGrowCounter != 0;
        else if ((mGrowType & GROW_FLASH) != 0 && mAllowFlash)
            mFlashCounter = FLASH_TICKS;
    }
    if (mFlashCounter > 0)
        mFlashCounter -= 1;
}

void Poly::UpdateSlowMo(float fraction)
{
    if (!mMover)
        return;
    // The mover's angle is put back after the partial step, and mRotation is left alone, so the
    // next Update still measures its turn from the last full update. Only the picture angle and
    // the edges take the in-between angle.
    float savedAngle = mMover->mAngle;
    PhysObj::UpdateSlowMo(fraction);
    float a = mMover->mAngle;
    mMover->mAngle = savedAngle;
    mImageAngle = a;
    if (a != mRotation)
        InitRotatedFromPoints(a);
}

void Poly::NotifyCollision(PhysObj*)
{
    // A hit while moving is ignored. The check of mTime also keeps the remainder below from
    // dividing by zero.
    if (mLogic != "movetoggle" || mMoving || !mMover || mMover->mTime <= 0)
        return;
    // The place in the mover's cycle tells which end the poly rests at: phases 0 to 9 send it on
    // to the half-way point, later ones back to the start.
    int phase = MyMod(mMoveUpdateCnt, mMover->mTime);
    if (phase <= 9) {
        if (mImageMirror) {
            mImageMirror = false;
            // Negated only when the flag really changes; doing it on each hit would put the offset
            // on the wrong side.
            mImageDX = -mImageDX;
        }
        SetMovingPercent(0.5f, false);
    } else {
        if (!mImageMirror) {
            mImageMirror = true;
            mImageDX = -mImageDX;
        }
        SetMovingPercent(0.0f, false);
    }
    AddBubbles(Res().SOUND_BUBBLES);
}

void Poly::SetActiveWithGrowAnim(bool active)
{
    // A poly that is shrinking is still visible but counts as hidden, so activating it in the
    // middle of a shrink starts a grow.
    bool shown = mVisible && !(mGrowCounter != 0 && (mGrowType & GROW_SHRINKING) != 0);
    SetActive(active);
    if (shown == mVisible)
        return;
    // Only the direction bit changes; the reveal type and the flash bit stay for the next time.
    if (active)
        mGrowType &= ~GROW_SHRINKING;
    else {
        mGrowType |= GROW_SHRINKING;
        // Stay on screen while shrinking; the object no longer collides.
        mVisible = true;
    }
    mGrowCounter = GROW_TICKS;
}

void Poly::AddBubbles(int soundId)
{
    // The shot search's copies make no bubbles; nor does a polygon outside
    // a field.
    if (mAIMarked || !mField)
        return;
    const float x = mImageMirror ? mRight : mLeft;
    mField->AddPolyBubbles(soundId, static_cast<int>(x), static_cast<int>(mCenterY));
}

// ---- drawing -----------------------------------------------------------------

void Poly::Draw(Graphics* g)
{
    if (!mImage || GetGameServices().mOutlineMode == 2) {
        DrawPoly(g, mSolidColor, mOutlineColor);
        return;
    }
    bool smooth = !mBackground;
    // The counter runs down from 20, so the amount falls from 1 to 0 in both directions; the
    // shrink bit in mGrowType decides whether that uncovers or covers the picture.
    if (mGrowCounter != 0 && mGrowType != 0)
        DrawImage(g, mCenterX, mCenterY, mImageAngle, smooth, mGrowType,
                  static_cast<float>(mGrowCounter) / static_cast<float>(GROW_TICKS));
    else {
        DrawImage(g, mCenterX, mCenterY, mImageAngle, smooth, mImageMirror);
        // Light and dark alternate in blocks of 20 counts: 99 to 80 gives 4 and is light, 79 to 60
        // gives 3 and is dark, and the last block is light.
        if (mFlashCounter > 0 && (mFlashCounter / POLY_FLASH_PHASE) % 2 == 0) {
            g->SetColorizeImages(true);
            g->SetColor(Color(0x808080));
            g->SetDrawMode(1);
            DrawImage(g, mCenterX, mCenterY, mImageAngle, smooth, mImageMirror);
            // Colouring and draw mode stay set on the Graphics object, so both must be put back or
            // later pictures would be drawn with them.
            g->SetColorizeImages(false);
            g->SetDrawMode(0);
        }
    }
    // Mode 1 puts the outline over the picture; fill colour 0 keeps it from covering the picture.
    // Mode 2 has already returned above with the shape alone.
    if (GetGameServices().mOutlineMode == 1)
        DrawPoly(g, 0, 0xFFFFFF);
}

void Poly::DrawShadow(Graphics* g)
{
    if (!mDrawShadow || !mZidInfo || !mImage || GetGameServices().mOutlineMode == 2)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 255));
    DrawImage(g, mCenterX - 3.0f, mCenterY + 3.0f, mImageAngle, true, mImageMirror);
    g->SetColorizeImages(false);
}

void Poly::DrawLight(Graphics* g)
{
    PhysObj::DrawLight(g);
}

void Poly::DrawPoly(Graphics* g, uint32_t fillColor, uint32_t lineColor)
{
    EnsureLines();
    if (fillColor != 0) {
        g->SetColor(Color(static_cast<int>(fillColor)));
        TRect<int> rect;
        if (GetStandardRect(rect))
            g->FillRect(rect);
        else if (mLines.size() >= 2) {
            const size_t MAX_FILL_POINTS = 100;
            TPoint<int> points[MAX_FILL_POINTS];
            // The buffer has a fixed size, so an outline with more edges is filled from its first
            // 100 corners.
            size_t count = std::min(MAX_FILL_POINTS, mLines.size());
            // The start of each edge is enough, as it is also the end of the edge before.
            for (size_t i = 0; i < count; ++i)
                points[i] = TPoint<int>(PolyToScreen(mLines[i]->mX1), PolyToScreen(mLines[i]->mY1));
            g->PolyFill(points, static_cast<int>(count));
        }
    }
    if (lineColor != 0) {
        g->SetColor(Color(static_cast<int>(lineColor)));
        for (SmartPtr<Line>& line : mLines)
            g->DrawLine(PolyToScreen(line->mX1), PolyToScreen(line->mY1), PolyToScreen(line->mX2),
                        PolyToScreen(line->mY2));
    }
}

// ---- record and properties ------------------------------------------------------

void Poly::SyncState(DataSync& sync)
{
    // Must come first: SyncCommon decides by mMover what the record holds and takes angle and
    // centre from it when reading.
    PhysObj::SyncState(sync);
    SyncCommon(sync, true);
}

void Poly::SyncCommon(DataSync& sync, bool withPoints)
{
    bool reading = sync.GetReader() != nullptr;
    if (reading)
        InitDefaults();
    bool hasMover = mMover.get() != nullptr;
    bool hasNormalDir = mNormalDir != 1;
    bool hasRotation = mRotation != 0.0f && hasMover;
    bool hasAngularVel = mAngularVel != 0.0f;
    // With a mover the centre is not stored, since the reader takes it from the mover.
    bool hasCenter = !hasMover;
    bool hasScale = mScale != 1.0f && sync.GetSyncType() == 1;
    sync.SyncBoolBit(mIsRect);
    sync.SyncBoolBit(hasNormalDir);
    sync.SyncBoolBit(hasRotation);
    sync.SyncBoolBit(hasAngularVel);
    sync.SyncBoolBit(hasCenter);
    sync.SyncBoolBit(hasScale);
    sync.SyncBoolBit(mImageTile);
    sync.SyncBoolBit(mImageMirror);
    sync.EndBit();
    bool hasGrowCounter = mGrowCounter != 0;
    bool hasGrowType = mGrowType != 0;
    bool hasFlashCounter = mFlashCounter != 0;
    // The order and widths here are the record format. Older records lack this group, so the flags
    // are cleared and the three counters keep their defaults.
    if (sync.GetVersion() >= 35) {
        sync.SyncBoolBit(hasGrowCounter);
        sync.SyncBoolBit(hasGrowType);
        sync.SyncBoolBit(hasFlashCounter);
        sync.SyncBoolBit(mAllowFlash);
        sync.EndBit();
    } else
        hasGrowCounter = hasGrowType = hasFlashCounter = false;
    if (hasRotation)
        sync.SyncFloat(mRotation);
    if (hasAngularVel)
        sync.SyncFloat(mAngularVel);
    if (hasScale)
        sync.SyncFloat(mScale);
    if (hasNormalDir)
        sync.SyncSByte(mNormalDir);
    if (hasCenter) {
        sync.SyncFloat(mCenterX);
        sync.SyncFloat(mCenterY);
    }
    if (reading) {
        JudgeShape();
        TakeAngleFromFile(mRotation);
    }
    if (reading && mMover) {
        mRotation = mMover->mAngle;
        mCenterX = mMover->mX;
        mCenterY = mMover->mY;
    }
    // The picture angle is not stored, so it is set from the final rotation, after the mover has
    // had its say.
    if (reading)
        mImageAngle = mRotation;
    if (withPoints) {
        DataSync_SyncSTLVectorImplSimple(sync, mPoints, DataSyncFunc_SyncTandoVector2(), true);
        if (sync.GetSyncType() == 3) {
            // A copy record carries finished edges but not the pending marks, so waiting moves and
            // turns must be settled before writing.
            if (!reading)
                EnsureLines();
            sync.SyncFloat(mLeft);
            sync.SyncFloat(mRight);
            sync.SyncFloat(mTop);
            sync.SyncFloat(mBottom);
            DataSync_SyncSTLVectorImplSimple(sync, mLineOffsets, DataSyncFunc_SyncTandoVector2(), true);
            DataSync_SyncSTLVectorImplSimple(sync, mLines, DataSyncFunc_SyncLineRef(), true);
            if (reading)
                JudgeOutline(true);
        } else if (reading) {
            // The points are judged before any edge is built from them. Box, offsets and edges are
            // not in this kind of record and are worked out here.
            JudgeOutline(false);
            InitFromPoints();
        }
    }
    if (hasGrowCounter)
        sync.SyncByte(mGrowCounter);
    if (hasGrowType)
        sync.SyncLong(mGrowType);
    if (hasFlashCounter)
        sync.SyncShort(mFlashCounter);
}

void Poly::CopyRecordOf(Poly& from, ObjectCopier& copier)
{
    PhysObj::CopyRecordOf(from, copier);
    CopyCommonOf(from, copier);
}

void Poly::CopyCommonOf(Poly& from, ObjectCopier& copier)
{
    // The record takes the edges as they are once brought up to date.
    from.EnsureLines();
    // Also leaves mScale at 1, since a copy record does not carry the scale; the points already
    // include it.
    InitDefaults();
    const bool hasMover = from.mMover.get() != nullptr;
    mIsRect = from.mIsRect;
    mImageTile = from.mImageTile;
    mImageMirror = from.mImageMirror;
    mAllowFlash = from.mAllowFlash;
    if (from.mRotation != 0.0f && hasMover)
        mRotation = from.mRotation;
    if (from.mAngularVel != 0.0f)
        mAngularVel = from.mAngularVel;
    if (from.mNormalDir != 1)
        mNormalDir = static_cast<int8_t>(from.mNormalDir);
    if (!hasMover) {
        mCenterX = from.mCenterX;
        mCenterY = from.mCenterY;
    }
    JudgeShape();
    TakeAngleFromFile(mRotation);
    if (mMover) {
        mRotation = mMover->mAngle;
        mCenterX = mMover->mX;
        mCenterY = mMover->mY;
    }
    mImageAngle = mRotation;
    // Reading refuses longer lists, so the copy refuses them too, before anything is copied from
    // them.
    if (from.mPoints.size() > static_cast<size_t>(DATASYNC_MAX_VECTOR_COUNT) ||
        from.mLineOffsets.size() > static_cast<size_t>(DATASYNC_MAX_VECTOR_COUNT) ||
        from.mLines.size() > static_cast<size_t>(DATASYNC_MAX_VECTOR_COUNT))
        throw DataReaderException(std::wstring());
    mPoints = from.mPoints;
    mLeft = from.mLeft;
    mRight = from.mRight;
    mTop = from.mTop;
    mBottom = from.mBottom;
    mLineOffsets = from.mLineOffsets;
    mLines.clear();
    mLines.reserve(from.mLines.size());
    for (const SmartPtr<Line>& line : from.mLines) {
        PhysObj* copy = copier.CopyOf(line.get());
        Line* edge = dynamic_cast<Line*>(copy);
        if (!edge)
            throw DataReaderException(std::wstring());
        mLines.push_back(SmartPtr<Line>(edge));
    }
    JudgeOutline(true);
    // Cut to the widths the record uses, one byte and two bytes, so a counter of 300 becomes 44
    // here as it would there.
    mGrowCounter = from.mGrowCounter & 0xFF;
    mGrowType = from.mGrowType;
    mFlashCounter = from.mFlashCounter & 0xFFFF;
}

// A level scales its outline when it is made: the scale read is only kept.
// The points are offsets from the centre.
void Poly::JudgeShape() const
{
    ObjectBounds::JudgeAngle(mRotation, "shape's turn");
    ObjectBounds::JudgeAngle(mAngularVel, "shape's turning speed");
    ObjectBounds::JudgeSize(mScale, "shape's scale");
    ObjectBounds::JudgePlace(mCenterX, "shape's centre x");
    ObjectBounds::JudgePlace(mCenterY, "shape's centre y");
}

void Poly::JudgeOutline(bool copyRecord) const
{
    for (const TandoVector2& p : mPoints) {
        ObjectBounds::JudgePlace(p.x, "shape's point x");
        ObjectBounds::JudgePlace(p.y, "shape's point y");
    }
    // Only a copy record brings the box and offsets from outside; otherwise they are worked out
    // from points already judged.
    if (!copyRecord)
        return;
    ObjectBounds::JudgePlace(mLeft, "shape's left");
    ObjectBounds::JudgePlace(mRight, "shape's right");
    ObjectBounds::JudgePlace(mTop, "shape's top");
    ObjectBounds::JudgePlace(mBottom, "shape's bottom");
    for (const TandoVector2& p : mLineOffsets) {
        ObjectBounds::JudgePlace(p.x, "shape's edge offset x");
        ObjectBounds::JudgePlace(p.y, "shape's edge offset y");
    }
}

bool Poly::EditGetSetValHook(const std::string& key, bool set)
{
    bool hadMover = mMover.get() != nullptr;
    if (PhysObj::EditGetSetValHook(key, set)) {
        // A mover that this key has just created is given the shape's present turn.
        if (!hadMover && mMover && EditKeyPrefix(key, "mover_"))
            mMover->mRotation = mRotation;
        return true;
    }
    if (key == "poly_convex")
        return EditValSyncBool(mConvex);
    if (key == "poly_imagetile")
        return EditValSyncBool(mImageTile);
    if (key == "poly_imagemirror")
        return EditValSyncBool(mImageMirror);
    if (key == "poly_growtype")
        return EditValSyncNum(mGrowType);
    if (key == "poly_width" || key == "poly_height") {
        if (!mIsRect || mPoints.size() != 5)
            return false;
        bool width = key == "poly_width";
        // Undoes the w - 1 of InitFromRect: corners at -50 and 50 give 100 + 1 = 101. The size not
        // being edited is passed back unchanged, and the centre stays in place.
        float w = std::fabs(mPoints[2].x - mPoints[0].x) + 1.0f;
        float h = std::fabs(mPoints[2].y - mPoints[0].y) + 1.0f;
        float& member = width ? w : h;
        EditValSyncNum(member, 1.0f, 100000.0f);
        if (set)
            InitFromRect(mCenterX - (w - 1.0f) / 2.0f, mCenterY - (h - 1.0f) / 2.0f, w, h);
        return true;
    }
    if (key == "poly_normaldir") {
        // Edits a copy because SetNormalDir compares the new value with the old one in mNormalDir;
        // poly_scale does so for the same reason, as SetScale divides by the old scale.
        int dir = mNormalDir;
        EditValSyncNum(dir, -1, 1);
        if (set)
            SetNormalDir(dir);
        return true;
    }
    if (key == "poly_rotation") {
        float degrees = mRotation * 180.0f / PI_F;
        EditValSyncNum(degrees);
        if (set)
            SetRotation(DegToRad(degrees));
        return true;
    }
    if (key == "poly_scale") {
        float scale = mScale;
        EditValSyncNum(scale);
        if (set)
            SetScale(scale);
        return true;
    }
    return false;
}

} // namespace Tando
