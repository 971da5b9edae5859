/*
 * Keeps a straight wall's ends, normal and bounding box in step, finds when and where a moving
 * ball meets it, and handles its drawing, saving, copying and editing. Init derives the geometry
 * from two ends, while SetPos slides it and relies on the deltas and normal already stored.
 * CheckCollision drives the ball tests in order: overlap, swept face, then ends, with the caller's
 * time shrinking as earlier hits are found. A hit reports a ball centre, a normal and a wall
 * velocity for the bounce.
 */
#include "Galvor/Objects/Line.h"

#include <cmath>
#include <cstdlib>

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

namespace {

// Tests use a circle this much smaller than the ball, so a ball resting on a
// surface is not found overlapping it again.
const float CONTACT_SLOP = 0.01f;
// Boxes this far apart are rejected before any test.
const float REJECT_MARGIN = 20.0f;

// Both x and y scale by the display height over 600, which keeps proportions: at a height of 1200,
// 100 becomes 200.
int LineToScreen(float v)
{
    return TruncClamped(static_cast<double>(v * static_cast<float>(Tando::PhysicalDisplayHeight())) / 600.0);
}

} // namespace

Line::Line()
    : mDeltaX(0.0f),
      mDeltaY(0.0f),
      mX1(0.0f),
      mX2(0.0f),
      mY1(0.0f),
      mY2(0.0f),
      mVelX(0.0f),
      mVelY(0.0f),
      mNormalDist(0.0f),
      mMostlyVertical(false),
      mOneSided(false)
{
    mType = 4;
}

Line::Line(float x1, float y1, float x2, float y2)
    : Line()
{
    Init(x1, y1, x2, y2);
}

Line::~Line() {}

void Line::SetBoxFromEnds()
{
    mLeft = std::fmin(mX1, mX2);
    mRight = std::fmax(mX1, mX2);
    mTop = std::fmin(mY1, mY2);
    mBottom = std::fmax(mY1, mY2);
}

void Line::Init(float x1, float y1, float x2, float y2)
{
    mX1 = x1;
    mY1 = y1;
    mX2 = x2;
    mY2 = y2;
    mDeltaX = x2 - x1;
    mDeltaY = y2 - y1;
    SetBoxFromEnds();
    mMostlyVertical = std::fabs(y1 - y2) > std::fabs(x1 - x2);
    // The direction turned by a quarter, so swapping the ends flips it, which matters for a
    // one-sided wall. From (0,5) to (10,5) it is (0,10), normalized to (0,1).
    mNormal = TandoVector2(y1 - y2, x2 - x1).Normalize();
    // Makes p.Dot(mNormal) + mNormalDist the signed distance of p from the line: for the wall from
    // (0,5) to (10,5) this is -5, and the point (3,8) gives 8 - 5 = 3.
    mNormalDist = -TandoVector2(x1, y1).Dot(mNormal);
}

int Line::GetClass()
{
    return 2;
}

float Line::GetXPos()
{
    return mX1;
}

float Line::GetYPos()
{
    return mY1;
}

// Puts the first end at (x, y) and rebuilds the second from the stored deltas, which must be
// current. A shift keeps the direction, so mNormal and mMostlyVertical stay valid and only the
// distance term and box are redone.
void Line::SetPos(float x, float y)
{
    mX1 = x;
    mY1 = y;
    mX2 = x + mDeltaX;
    mY2 = y + mDeltaY;
    mNormalDist = -TandoVector2(mX1, mY1).Dot(mNormal);
    SetBoxFromEnds();
}

void Line::Translate(float dx, float dy)
{
    SetPos(mX1 + dx, mY1 + dy);
}

void Line::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

// Keeps only the wall's velocity along the normal, as sliding along its own face does not push the
// ball: (3,4) with normal (0,1) gives (0,4).
void Line::CalcEdgeHitVelocity(const TandoVector2& normal, TandoVector2& out)
{
    out = normal * TandoVector2(mVelX, mVelY).Dot(normal);
}

void Line::CalcVertexHitVelocity(const TandoVector2& normal, TandoVector2& out)
{
    out = normal * TandoVector2(mVelX, mVelY).Dot(normal);
}

// The caller must seed time with the latest time of interest. Swept hits, apart from a kiss, have
// to beat it, so one value can be carried across several lines. On false the outputs are left as
// they were.
bool Line::CheckCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                          TandoVector2& hitPos, TandoVector2& normal, TandoVector2& hitVel, bool checkBothEnds,
                          bool& allowKiss)
{
    if (pos.x + radius < mLeft - REJECT_MARGIN || pos.x - radius > mRight + REJECT_MARGIN ||
        pos.y + radius < mTop - REJECT_MARGIN || pos.y - radius > mBottom + REJECT_MARGIN)
        return false;

    // A zero-length segment has no face and no normal: only its point can be
    // met, and the face tests would give NaN positions.
    bool degenerate = IsDegenerate();
    if (!degenerate && CheckPenetration(pos, radius, hitPos, normal, hitVel)) {
        time = 0.0f;
        return true;
    }
    bool hit = false;
    if (!degenerate && CheckEdgeTimeCollision(pos, vel, radius, hitPos, normal, hitVel, time, allowKiss))
        hit = true;
    // The ends are tested even after a face hit, and overwrite its outputs only when they are met
    // sooner.
    if (CheckVertexTimeCollision(pos, vel, radius, time, hitPos, mX1, mY1, normal, hitVel))
        hit = true;
    if (checkBothEnds && !degenerate &&
        CheckVertexTimeCollision(pos, vel, radius, time, hitPos, mX2, mY2, normal, hitVel))
        hit = true;
    return hit;
}

bool Line::CheckEdgeTimeCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, TandoVector2& hitPos,
                                  TandoVector2& normal, TandoVector2& hitVel, float& time, bool& allowKiss)
{
    TandoVector2 n = mNormal;
    float k = mNormalDist;
    // A two-sided wall turns its normal to the side the ball's centre is on, and the distance term
    // must flip with it; a one-sided wall keeps its own.
    if (!mOneSided && (pos - TandoVector2(mX1, mY1)).Dot(n) < 0.0f) {
        n = -n;
        k = -k;
    }
    float vn = vel.Dot(n);
    // A slow drift away is still tested, so a ball easing off a wall keeps it.
    if (vn > 0.2f)
        return false;
    if (vn == 0.0f) {
        if (!(allowKiss && n.y == 0.0f))
            return false;
        TandoVector2 foot = pos - n * radius;
        float dist = std::fabs(pos.Dot(n) + k);
        if (InSpan(foot) && dist <= radius) {
            time = 0.0f;
            hitPos = pos;
            normal = n;
            hitVel = TandoVector2(0.0f, 0.0f);
            allowKiss = false;
            return true;
        }
        // Moving parallel to the face never reaches it.
        return false;
    }
    float rr = radius - CONTACT_SLOP;
    // Solves for the moment the centre is rr from the face. For a wall from (0,100) to (200,100)
    // and a ball of radius 10 at (50,60) moving (0,5), n is (0,-1) and k is 100, so t = (9.99 -
    // 100 + 60) / -5 = 6.002.
    float t = (rr - k - pos.Dot(n)) / vn;
    if (!(t >= 0.0f && time > t))
        return false;
    TandoVector2 c = pos + vel * t;
    TandoVector2 foot = c - n * radius;
    if (!InSpan(foot))
        return false;
    time = t;
    // Giving the slop back leaves the ball a full radius from the face: y = 90.01 becomes 90.
    hitPos = c + n * CONTACT_SLOP;
    normal = n;
    CalcEdgeHitVelocity(n, hitVel);
    return true;
}

bool Line::CheckVertexTimeCollision(const TandoVector2& pos, const TandoVector2& vel, float radius, float& time,
                                    TandoVector2& hitPos, float vx, float vy, TandoVector2& normal,
                                    TandoVector2& hitVel)
{
    float rr = radius - CONTACT_SLOP;
    TandoVector2 v(vx, vy);
    TandoVector2 w = pos - v;
    float a = vel.Dot(vel);
    float b = 2.0f * w.Dot(vel);
    float c = w.Dot(w) - rr * rr;
    float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return false;
    // A ball at rest (a = 0) gives no number here and is never reported.
    float t = (-b - std::sqrt(d)) / (2.0f * a);
    if (!(t >= 0.0f && time > t))
        return false;
    // Stop a hair short of the point along the path.
    float tBack = t - CONTACT_SLOP / vel.Magnitude();
    // tBack may be slightly negative, which moves the ball back along its path, while the reported
    // time is held at 0.
    hitPos = pos + vel * tBack;
    time = tBack <= 0.0f ? 0.0f : tBack;
    normal = (hitPos - v).Normalize();
    CalcVertexHitVelocity(normal, hitVel);
    return true;
}

bool Line::CheckPenetration(const TandoVector2& pos, float radius, TandoVector2& hitPos, TandoVector2& normal,
                            TandoVector2& hitVel)
{
    float rr = radius - CONTACT_SLOP;
    float s = pos.Dot(mNormal) + mNormalDist;
    if (std::fabs(s) > rr)
        return false;
    if (mMostlyVertical) {
        if (pos.y + radius < mTop || pos.y - radius > mBottom)
            return false;
    } else if (pos.x + radius < mLeft || pos.x - radius > mRight)
        return false;

    TandoVector2 crossing;
    int count = CircleIntersect(pos.x, pos.y, rr, &crossing, nullptr);
    if (count == 0)
        return false;
    if (count == 1) {
        // One end lies inside the circle: push the ball off that end.
        TandoVector2 p1(mX1, mY1);
        TandoVector2 p2(mX2, mY2);
        bool firstNearer = (p1 - pos).MagnitudeSquared() < (p2 - pos).MagnitudeSquared();
        TandoVector2 e = firstNearer ? p1 : p2;
        TandoVector2 f = firstNearer ? p2 : p1;
        // Shifting the centre by this brings the crossing onto the end. For a segment from (0,0)
        // to (100,0) and a ball of radius 10 at (-5,0), the crossing is x = 4.99, so the ball
        // moves to -9.99, and the slop added below makes it -10.
        TandoVector2 off = e - crossing;
        if (off.x == 0.0f && off.y == 0.0f)
            off = (e - f).Normalize() * CONTACT_SLOP;
        hitPos = pos + off;
        normal = (hitPos - e).Normalize();
        hitPos = hitPos + normal * CONTACT_SLOP;
        CalcVertexHitVelocity(normal, hitVel);
        return true;
    }
    // With two crossings the ball is pushed straight off the face. For radius 10 and s = -4, a
    // two-sided wall flips the normal and pushes by 6; a one-sided wall keeps it and pushes by 14,
    // out to its front.
    normal = mNormal;
    if (!mOneSided && s < 0.0f) {
        normal = -mNormal;
        s = -s;
    }
    hitPos = pos + normal * (radius - s);
    CalcEdgeHitVelocity(normal, hitVel);
    return true;
}

// Puts the segment's points into the circle equation and counts the roots with t from 0 to 1. The
// larger t is tried first, so with two crossings out1 gets the one nearer the second end. Either
// pointer may be null.
int Line::CircleIntersect(float cx, float cy, float r, TandoVector2* out1, TandoVector2* out2)
{
    TandoVector2 d(mX2 - mX1, mY2 - mY1);
    TandoVector2 f(mX1 - cx, mY1 - cy);
    float a = d.Dot(d);
    float b = 2.0f * f.Dot(d);
    float c = f.Dot(f) - r * r;
    float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return 0;
    float root = std::sqrt(disc);
    float ts[2] = {(root - b) / (2.0f * a), (-b - root) / (2.0f * a)};
    int count = 0;
    for (float t : ts) {
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        TandoVector2 p = TandoVector2(mX1, mY1) + d * t;
        TandoVector2* out = count == 0 ? out1 : out2;
        if (out)
            *out = p;
        ++count;
    }
    return count;
}

float Line::GetDistanceFromPoint(float x, float y)
{
    TandoVector2 p(x, y);
    if (!IsDegenerate() && InSpan(p))
        return std::fabs(p.Dot(mNormal) + mNormalDist);
    float d1 = (p - TandoVector2(mX1, mY1)).Magnitude();
    float d2 = (p - TandoVector2(mX2, mY2)).Magnitude();
    return d1 < d2 ? d1 : d2;
}

// Sets one bit for each side the point lies beyond; a point on the border gives 0. For a rectangle
// at (0,0), 100 by 50, the point (120,-5) gives 4 | 2 = 6.
int CalcClipCode(float x, float y, const TRect<int>& rect)
{
    int code = 0;
    if (x < static_cast<float>(rect.mX))
        code |= 1;
    if (y < static_cast<float>(rect.mY))
        code |= 2;
    if (x > static_cast<float>(rect.mX + rect.mWidth))
        code |= 4;
    if (y > static_cast<float>(rect.mY + rect.mHeight))
        code |= 8;
    return code;
}

void CalcMinMax(const TandoVector2* points, int count, const TandoVector2& axis, float& min, float& max)
{
    min = 1e10f;
    max = -1e10f;
    for (int i = 0; i < count; ++i) {
        float v = points[i].Dot(axis);
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
}

bool Line::IsPartlyInsideRect(const TRect<int>& rect)
{
    int c1 = CalcClipCode(mX1, mY1, rect);
    int c2 = CalcClipCode(mX2, mY2, rect);
    if (c1 == 0 || c2 == 0)
        return true;
    if ((c1 & c2) != 0)
        return false;
    float x = static_cast<float>(rect.mX);
    float y = static_cast<float>(rect.mY);
    float x2 = static_cast<float>(rect.mX + rect.mWidth);
    float y2 = static_cast<float>(rect.mY + rect.mHeight);
    TandoVector2 corners[4] = {TandoVector2(x, y), TandoVector2(x2, y), TandoVector2(x, y2), TandoVector2(x2, y2)};
    TandoVector2 ends[2] = {TandoVector2(mX1, mY1), TandoVector2(mX2, mY2)};
    TandoVector2 axes[3] = {TandoVector2(1.0f, 0.0f), TandoVector2(0.0f, 1.0f), TandoVector2(mY1 - mY2, mX2 - mX1)};
    // A gap on one axis proves the two apart; touching counts as meeting. The segment from
    // (-30,20) to (20,-30) shares no clip bit against a square from (0,0) to (100,100), but on the
    // axis (50,50) both its ends give -500 while the corners start at 0.
    for (const TandoVector2& axis : axes) {
        float rMin, rMax, sMin, sMax;
        CalcMinMax(corners, 4, axis, rMin, rMax);
        CalcMinMax(ends, 2, axis, sMin, sMax);
        if (rMin > sMax || rMax < sMin)
            return false;
    }
    return true;
}

void Line::Draw(Graphics* g)
{
    g->SetColor(Color(static_cast<int>(mOutlineColor)));
    const int x1 = LineToScreen(mX1);
    const int y1 = LineToScreen(mY1);
    const int x2 = LineToScreen(mX2);
    const int y2 = LineToScreen(mY2);
    if (Graphics::GetTransformStack().empty()) {
        g->DrawLine(x1, y1, x2, y2);
        return;
    }
    // A line is drawn past the transform (the board's zoom): a strip one
    // pixel wide is filled through it instead, so the wall stays where the
    // magnified field has it.
    const bool upright = std::abs(y2 - y1) > std::abs(x2 - x1);
    const int dx = upright ? 1 : 0;
    const int dy = upright ? 0 : 1;
    const TPoint<int> strip[4] = {TPoint<int>(x1, y1), TPoint<int>(x2, y2), TPoint<int>(x2 + dx, y2 + dy),
                                  TPoint<int>(x1 + dx, y1 + dy)};
    g->PolyFill(strip, 4);
}

// Reading and writing run the same calls, so their order is the record's format. The velocity
// flags come from the object when writing and are replaced from the record when reading.
void Line::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    bool reading = sync.GetReader() != nullptr;
    bool hasVelX = mVelX != 0.0f;
    bool hasVelY = mVelY != 0.0f;
    sync.SyncBoolBit(hasVelX);
    sync.SyncBoolBit(hasVelY);
    sync.SyncBoolBit(mOneSided);
    sync.EndBit();
    sync.SyncFloat(mX1);
    sync.SyncFloat(mY1);
    sync.SyncFloat(mX2);
    sync.SyncFloat(mY2);
    if (hasVelX)
        sync.SyncFloat(mVelX);
    else if (reading)
        mVelX = 0.0f;
    if (hasVelY)
        sync.SyncFloat(mVelY);
    else if (reading)
        mVelY = 0.0f;
    // This record carries deltas and a normal, so SetPos is enough to finish the geometry; the
    // others hold only the ends and need the full Init.
    if (sync.GetSyncType() == 3) {
        sync.SyncFloat(mDeltaX);
        sync.SyncFloat(mDeltaY);
        sync.SyncFloat(mNormal.x);
        sync.SyncFloat(mNormal.y);
        sync.SyncBoolBit(mMostlyVertical);
        sync.EndBit();
        if (reading)
            JudgeFloats();
        SetPos(mX1, mY1);
    } else if (reading) {
        JudgeFloats();
        Init(mX1, mY1, mX2, mY2);
    }
}

// The ends, and the speed of a moving wall. A copy record also carries the
// length, from one end to the other, and the normal, of length 1 or 0; the
// other records make them from the ends.
void Line::JudgeFloats() const
{
    // The length first: a copy's far end is its near end plus its length.
    const float span = 2.0f * ObjectBounds::PLACE_MAX;
    ObjectBounds::Judge(mDeltaX, -span, span, "line's length x");
    ObjectBounds::Judge(mDeltaY, -span, span, "line's length y");
    ObjectBounds::JudgeSize(mNormal.x, "line's normal x");
    ObjectBounds::JudgeSize(mNormal.y, "line's normal y");
    ObjectBounds::JudgePlace(mX1, "line's first x");
    ObjectBounds::JudgePlace(mY1, "line's first y");
    ObjectBounds::JudgePlace(mX2, "line's second x");
    ObjectBounds::JudgePlace(mY2, "line's second y");
    ObjectBounds::JudgeSpeed(mVelX, "line's speed x");
    ObjectBounds::JudgeSpeed(mVelY, "line's speed y");
}

void Line::CopyRecordOf(Line& from, ObjectCopier& copier)
{
    PhysObj::CopyRecordOf(from, copier);
    // Writing the record brings the original's far end up to date (its near
    // end plus its length), as reading brings the copy's.
    from.SetPos(from.mX1, from.mY1);
    mOneSided = from.mOneSided;
    mX1 = from.mX1;
    mY1 = from.mY1;
    mX2 = from.mX2;
    mY2 = from.mY2;
    // Turns -0 into +0, which is how a velocity left out of the record reads back.
    mVelX = from.mVelX != 0.0f ? from.mVelX : 0.0f;
    mVelY = from.mVelY != 0.0f ? from.mVelY : 0.0f;
    mDeltaX = from.mDeltaX;
    mDeltaY = from.mDeltaY;
    mNormal = from.mNormal;
    mMostlyVertical = from.mMostlyVertical;
    JudgeFloats();
    SetPos(mX1, mY1);
}

// ---- editing ----------------------------------------------------------------

void Line::EditDrawOutline(Graphics* g)
{
    if (mEditDragPoint != 0)
        return;
    TandoVector2 p1(mX1, mY1);
    TandoVector2 p2(mX2, mY2);
    // t is the direction at length 3 and p is t turned by a quarter, so the outline is a box 6
    // wide; the fifth corner repeats the first to close it.
    TandoVector2 t = (p2 - p1).Normalize() * 3.0f;
    TandoVector2 p(t.y, -t.x);
    TandoVector2 corners[5] = {p1 + p, p2 + p, p2 - p, p1 - p, p1 + p};
    for (int i = 0; i < 4; ++i)
        g->DrawLine(static_cast<int>(corners[i].x), static_cast<int>(corners[i].y), static_cast<int>(corners[i + 1].x),
                    static_cast<int>(corners[i + 1].y));
}

void Line::EditDrawPoints(Graphics* g)
{
    g->FillRect(static_cast<int>(mX1 - 1.0f), static_cast<int>(mY1 - 1.0f), 3, 3);
    g->FillRect(static_cast<int>(mX2 - 1.0f), static_cast<int>(mY2 - 1.0f), 3, 3);
}

bool Line::EditContains(float x, float y, bool generous)
{
    return GetDistanceFromPoint(x, y) < (generous ? 20.0f : 5.0f);
}

bool Line::EditIntersects(const TRect<int>& rect)
{
    return IsPartlyInsideRect(rect);
}

void Line::EditGetDragMode(float x, float y)
{
    float d1 = distsqr(x, y, mX1, mY1);
    float d2 = distsqr(x, y, mX2, mY2);
    mEditDragPoint = d1 < d2 ? 1 : 2;
}

// Uses Init, not SetPos, because moving one end changes the length and normal. A drag value other
// than 1 moves the second end.
void Line::EditDoPointDrag(float x, float y)
{
    if (mEditDragPoint == 1)
        Init(x, y, mX2, mY2);
    else
        Init(mX1, mY1, x, y);
}

// Reshaping swaps one coordinate between the ends, mirroring the wall within its own box:
// horizontally, (0,0) to (10,20) becomes (10,0) to (0,20).
void Line::EditReflect(float cx, float cy, bool horizontal, bool reshape)
{
    PhysObj::EditReflect(cx, cy, horizontal, reshape);
    if (!reshape)
        return;
    if (horizontal)
        Init(mX2, mY1, mX1, mY2);
    else
        Init(mX1, mY2, mX2, mY1);
}

} // namespace Tando
