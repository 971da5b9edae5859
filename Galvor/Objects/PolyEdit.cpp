// The polygon's editing operations: choosing and dragging its handles or
// points, adding and removing points, reflecting it, hit tests and the
// outline and points drawn while a level is edited.

#include "Galvor/Objects/Poly.h"

#include <algorithm>
#include <cmath>

#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

namespace {

// Handles of an upright rectangle, in the order they are tried.
enum { HANDLE_CENTRE = 0, HANDLE_COUNT = 9 };

// Compared with squared distances, so the reach is 10 units: an offset of (6, 8) gives 36 + 64 =
// 100 and is still accepted.
const float HANDLE_REACH_SQ = 100.0f;

float DistSq(float ax, float ay, float bx, float by)
{
    const float dx = ax - bx;
    const float dy = ay - by;
    return dx * dx + dy * dy;
}

// The 10-unit square centred on a point.
bool InSquare(float x, float y, float cx, float cy)
{
    return std::fabs(x - cx) <= 5.0f && std::fabs(y - cy) <= 5.0f;
}

} // namespace

// Leaves its choice in mEditDragPoint for EditDoPointDrag: 0 for nothing, -1 for the centre, 1 to
// 8 for a rectangle's handles, or a point's index plus one on any other outline.
void Poly::EditGetDragMode(float x, float y)
{
    EnsureLines();
    mEditDragPoint = 0;
    TRect<double> r;
    if (GetStandardRectF(r)) {
        const float l = static_cast<float>(r.mX);
        const float t = static_cast<float>(r.mY);
        const float rt = static_cast<float>(r.mX + r.mWidth);
        const float b = static_cast<float>(r.mY + r.mHeight);
        // The handles run centre, then top row, middle pair and bottom row, each left to right.
        // EditDoPointDrag tests these same numbers, so the order must change in both places.
        const float hx[HANDLE_COUNT] = {mCenterX, l, mCenterX, rt, l, rt, l, mCenterX, rt};
        const float hy[HANDLE_COUNT] = {mCenterY, t, t, t, mCenterY, mCenterY, b, b, b};
        int best = -1;
        float bestDist = 0.0f;
        for (int i = 0; i < HANDLE_COUNT; ++i) {
            const float d = DistSq(x, y, hx[i], hy[i]);
            // The sides take a drag from any distance; the centre and the
            // corners only close by.
            const bool side = i == 2 || i == 4 || i == 5 || i == 7;
            if (!side && d > HANDLE_REACH_SQ)
                continue;
            // The strict comparison keeps the earlier handle on a tie.
            if (best < 0 || d < bestDist) {
                best = i;
                bestDist = d;
            }
        }
        // With a normal direction of -1 the centre handle yields 0, so choosing it starts no drag.
        if (best == HANDLE_CENTRE)
            mEditDragPoint = mNormalDir == -1 ? 0 : -1;
        else if (best > 0)
            mEditDragPoint = best;
        return;
    }

    // Here too 0 means nothing is in reach. The first candidate may lie exactly at the reach,
    // later ones must be strictly nearer, so the centre wins a tie with a point.
    int mode = 0;
    float bestDist = HANDLE_REACH_SQ;
    auto consider = [&](float px, float py, int candidate) {
        const float d = DistSq(x, y, px, py);
        if (d <= bestDist && (mode == 0 || d < bestDist)) {
            mode = candidate;
            bestDist = d;
        }
    };
    consider(mCenterX, mCenterY, -1);
    for (size_t i = 0; i < mLines.size(); ++i)
        consider(mLines[i]->mX1, mLines[i]->mY1, static_cast<int>(i) + 1);
    // An open outline has one edge fewer than points, so its last point is found only as the end
    // of the last edge. On a closed one that point repeats the first and is not offered.
    if (!mClosed && !mLines.empty())
        consider(mLines.back()->mX2, mLines.back()->mY2, static_cast<int>(mPoints.size()));

    // An insert or delete is finished here, and mEditDragPoint stays 0 so that no drag follows it.
    // Choosing the centre changes nothing.
    if (mEditDragPointMod == 1 || mEditDragPointMod == 2) {
        if (mode >= 1 && mode <= static_cast<int>(mPoints.size())) {
            const size_t index = static_cast<size_t>(mode - 1);
            if (mEditDragPointMod == 2) {
                // Deleting the first point of a closed A B C A leaves B C A, so the last entry
                // must become B to close the outline again.
                mPoints.erase(mPoints.begin() + static_cast<std::ptrdiff_t>(index));
                // A closed outline ends where it starts.
                if (mClosed && index == 0 && mPoints.size() > 1)
                    mPoints.back() = mPoints.front();
            } else {
                // The remainder keeps the index in range at the last point. Between (0, 0) and
                // (10, 4) the new point is (5, 2), placed right after the chosen one.
                const size_t next = (index + 1) % mPoints.size();
                const TandoVector2 half = (mPoints[index] + mPoints[next]) * 0.5f;
                mPoints.insert(mPoints.begin() + static_cast<std::ptrdiff_t>(index) + 1, half);
            }
            mIsRect = false;
            InitFromPoints();
        }
        return;
    }
    mEditDragPoint = mode;
}

// Takes the pointer's absolute position, not a movement, and needs the choice made earlier by
// EditGetDragMode.
void Poly::EditDoPointDrag(float x, float y)
{
    const int mode = mEditDragPoint;
    if (mode == 0)
        return;
    if (mode == -1) {
        MoveCenterTo(x, y);
        return;
    }
    TRect<double> r;
    // The rectangle is read afresh at each step. A corner handle passes two of the tests below and
    // moves two edges, a side handle passes one.
    if (GetStandardRectF(r) && mode >= 1 && mode <= 8) {
        float l = static_cast<float>(r.mX);
        float t = static_cast<float>(r.mY);
        float rt = static_cast<float>(r.mX + r.mWidth);
        float b = static_cast<float>(r.mY + r.mHeight);
        if (mode == 1 || mode == 4 || mode == 6)
            l = x;
        if (mode == 3 || mode == 5 || mode == 8)
            rt = x;
        if (mode == 1 || mode == 2 || mode == 3)
            t = y;
        if (mode == 6 || mode == 7 || mode == 8)
            b = y;
        // An edge may be dragged past its opposite: with left 10 and right 50, pulling the left
        // edge to 70 gives 50 to 70 after the swap.
        if (l > rt)
            std::swap(l, rt);
        if (t > b)
            std::swap(t, b);
        InitFromRect(l, t, std::max(rt - l + 1.0f, 1.0f), std::max(b - t + 1.0f, 1.0f));
        return;
    }
    const size_t index = static_cast<size_t>(mode - 1);
    // The point list may have changed since the choice, so the index is checked before use.
    if (mode < 1 || index >= mPoints.size())
        return;
    // Points are stored relative to the centre and unturned, so the pointer's position has to be
    // brought into that frame first.
    TandoVector2 p(x - mCenterX, y - mCenterY);
    if (mRotation != 0.0f) {
        float s, c;
        StableSinCos(mRotation, s, c);
        // Negating the sine inverts Rotate. At a quarter turn (c = 0, s = 1), Rotate takes (10, 0)
        // to (0, -10), and this call takes (0, -10) back to (10, 0).
        p = Rotate(p, c, -s);
    }
    const bool closed = mClosed && mPoints.size() > 1;
    mPoints[index] = p;
    // The last point of a closed outline is a copy of the first, so both must move or the outline
    // would open.
    if (closed && index == 0)
        mPoints.back() = p;
    mIsRect = false;
    InitFromPoints();
}

// EditDoPointDrag applies every step at once, so nothing is left to commit at the end.
void Poly::EditFinishDrag() {}

void Poly::EditReflect(float x, float y, bool horizontal, bool reshape)
{
    PhysObj::EditReflect(x, y, horizontal, reshape);
    if (!reshape)
        return;
    // The points are relative to the centre, so a change of sign mirrors them about it: (10, 4)
    // becomes (-10, 4) horizontally.
    for (TandoVector2& p : mPoints) {
        if (horizontal)
            p.x = -p.x;
        else
            p.y = -p.y;
    }
    // Reversing keeps the edges' normals on the same side of the shape.
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

bool Poly::EditContains(float x, float y, bool generous)
{
    EnsureLines();
    const float tolerance = generous ? 20.0f : 5.0f;
    TRect<double> r;
    // An upright rectangle with this normal direction is picked only by the square at its top left
    // corner, not by its inside, unless the test is generous.
    if (mNormalDir == -1 && !generous && GetStandardRectF(r))
        return InSquare(x, y, static_cast<float>(r.mX), static_cast<float>(r.mY));
    if (InSquare(x, y, mCenterX, mCenterY))
        return true;
    // The box, widened by the tolerance, rules out distant points before each edge is measured.
    if (x < mLeft - tolerance || x > mRight + tolerance || y < mTop - tolerance || y > mBottom + tolerance)
        return false;
    for (SmartPtr<Line>& line : mLines) {
        if (line->GetDistanceFromPoint(x, y) < tolerance)
            return true;
    }
    // An open outline has no inside, so only its edges and centre can be hit.
    return mClosed && PointInside(x, y);
}

bool Poly::EditIntersects(const TRect<int>& rect)
{
    EnsureLines();
    TRect<double> r;
    if (mNormalDir == -1 && GetStandardRectF(r)) {
        // The same 10-unit corner square that EditContains uses, so both ways of selecting agree.
        const TRect<int> corner(static_cast<int>(r.mX) - 5, static_cast<int>(r.mY) - 5, 10, 10);
        return corner.Intersects(rect);
    }
    const TRect<int> box(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mRight - mLeft),
                         static_cast<int>(mBottom - mTop));
    // Overlapping the box is necessary but not enough; an edge must reach into the rectangle as
    // well.
    if (!box.Intersects(rect))
        return false;
    for (SmartPtr<Line>& line : mLines) {
        if (line->IsPartlyInsideRect(rect))
            return true;
    }
    return false;
}

void Poly::EditDrawPoints(Graphics* g)
{
    EnsureLines();
    g->FillRect(static_cast<int>(mCenterX) - 1, static_cast<int>(mCenterY) - 1, 3, 3);
    for (SmartPtr<Line>& line : mLines)
        g->FillRect(static_cast<int>(line->mX1) - 1, static_cast<int>(line->mY1) - 1, 3, 3);
    // A centre far from the shape is joined to it by a dotted line.
    const float mx = (mLeft + mRight) / 2.0f;
    const float my = (mTop + mBottom) / 2.0f;
    if ((std::fabs(mCenterX - mx) > 10.0f || std::fabs(mCenterY - my) > 10.0f) && !PointInside(mCenterX, mCenterY)) {
        for (int i = 0; i < 5; ++i) {
            // The dots sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of the way, clear of both ends.
            const float f = (static_cast<float>(i) + 0.5f) / 5.0f;
            g->FillRect(static_cast<int>(mCenterX + (mx - mCenterX) * f),
                        static_cast<int>(mCenterY + (my - mCenterY) * f), 1, 1);
        }
        g->FillRect(static_cast<int>(mx), static_cast<int>(my), 1, 1);
    }
}

void Poly::EditDrawOutline(Graphics* g)
{
    EnsureLines();
    TRect<int> r;
    if (GetStandardRect(r)) {
        g->DrawRect(r.mX - 3, r.mY - 3, r.mWidth + 6, r.mHeight + 6);
        return;
    }
    for (SmartPtr<Line>& line : mLines) {
        const TandoVector2 p1(line->mX1, line->mY1);
        const TandoVector2 p2(line->mX2, line->mY2);
        const TandoVector2 d = p2 - p1;
        // An edge of no length has no direction to normalise.
        if (d.MagnitudeSquared() == 0.0f)
            continue;
        const TandoVector2 t = d.Normalize() * 3.0f;
        // The edge's direction turned a quarter and 3 units long. An edge from (0, 0) to (10, 0)
        // gives (0, -3) and is drawn from (0, 3) to (10, 3), so the side depends on the order of
        // the points.
        const TandoVector2 p(t.y, -t.x);
        const TandoVector2 a = p1 - p;
        const TandoVector2 b = p2 - p;
        g->DrawLine(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
    }
}

} // namespace Tando
