#include "tools/bundle/LevelDesigns.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/MathConstants.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace ZindleBundle {

using Tando::PI_F;

using namespace Tando;

namespace {

const float MID_X = BOARD_WIDTH / 2.0f;

float Rad(float degrees)
{
    return degrees * PI_F / 180.0f;
}

// ---- shared figures -----------------------------------------------------------

// n pegs on a straight line from (x1, y1) to (x2, y2), ends included.
void PegLine(LevelKit* k, float x1, float y1, float x2, float y2, int n)
{
    for (int i = 0; i < n; ++i) {
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        k->Peg(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
}

// n pegs on the arc of the circle round (cx, cy) from angle a1 to a2
// (degrees, 0 right, 90 up), ends included.
void PegArc(LevelKit* k, float cx, float cy, float r, float a1, float a2, int n)
{
    for (int i = 0; i < n; ++i) {
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        float a = Rad(a1 + (a2 - a1) * t);
        k->Peg(cx + r * std::cos(a), cy - r * std::sin(a));
    }
}

// n pegs round a whole circle, starting at angle a0.
void PegRing(LevelKit* k, float cx, float cy, float r, int n, float a0 = 90.0f)
{
    for (int i = 0; i < n; ++i) {
        float a = Rad(a0 + 360.0f * static_cast<float>(i) / static_cast<float>(n));
        k->Peg(cx + r * std::cos(a), cy - r * std::sin(a));
    }
}

// Curved bricks round (cx, cy) from angle a1, n of them, each step degrees
// apart with a small gap between neighbours.
void BrickArc(LevelKit* k, float cx, float cy, float r, float a1, float step, int n, float width = 16.0f)
{
    for (int i = 0; i < n; ++i)
        k->ArcBrick(cx, cy, r, a1 + step * static_cast<float>(i), std::fabs(step) - 4.0f, width);
}

// Staggered rows of pegs filling a box.
void PegGrid(LevelKit* k, float left, float top, float right, float bottom, float dx, float dy)
{
    int row = 0;
    for (float y = top; y <= bottom + 0.1f; y += dy, ++row) {
        float shift = (row % 2) ? dx / 2.0f : 0.0f;
        for (float x = left + shift; x <= right + 0.1f; x += dx)
            k->Peg(x, y);
    }
}

// Staggered rows of pegs filling a box as PegGrid does, leaving out the
// places the launcher's start needs clear and those where a zid already
// stands, so a field can be laid over a figure.
void PegFill(LevelKit* k, float left, float top, float right, float bottom, float dx, float dy)
{
    const float launcherClear = 116.0f, apart = 2.0f * PEG_RADIUS + 16.0f;
    std::vector<PhysObj*> earlier;
    for (SmartPtr<PhysObj>& obj : k->Objects())
        if (obj->mZidInfo)
            earlier.push_back(obj.get());
    int row = 0;
    for (float y = top; y <= bottom + 0.1f; y += dy, ++row) {
        float shift = (row % 2) ? dx / 2.0f : 0.0f;
        for (float x = left + shift; x <= right + 0.1f; x += dx) {
            bool free = std::hypot(x - LAUNCHER_X, y - LAUNCHER_Y) >= launcherClear;
            for (PhysObj* obj : earlier)
                free = free && (x < obj->mLeft - apart + PEG_RADIUS || x > obj->mRight + apart - PEG_RADIUS ||
                                y < obj->mTop - apart + PEG_RADIUS || y > obj->mBottom + apart - PEG_RADIUS);
            if (free)
                k->Peg(x, y);
        }
    }
}

// A ring of n pegs riding circular movers round (cx, cy); with a base the
// ring's movers ride it. Negative time turns the ring the other way.
void SpinningRing(LevelKit* k, float cx, float cy, int r, int n, int time, Mover* base = nullptr)
{
    for (int i = 0; i < n; ++i) {
        MoverPlan plan;
        plan.mType = time < 0 ? -3 : 3;
        plan.mRadius = r;
        plan.mTime = std::abs(time);
        plan.mPhase = static_cast<float>(i) / static_cast<float>(n);
        SmartPtr<Mover> m = k->MakeMover(plan, cx, cy, base);
        k->MovingPeg(m.get());
    }
}

// A mover carried by an invisible hub, for rings that ride it.
Mover* HubMover(LevelKit* k, int type, int radius, int time, float x, float y, int radius2 = 0)
{
    MoverPlan plan;
    plan.mType = type;
    plan.mRadius = radius;
    plan.mRadius2 = radius2;
    plan.mTime = time;
    SmartPtr<Mover> m = k->MakeMover(plan, x, y);
    k->Hub(m.get());
    return m.get();
}

std::vector<TandoVector2> RegularShape(float cx, float cy, float r, int n, float a0)
{
    std::vector<TandoVector2> points;
    for (int i = 0; i < n; ++i) {
        float a = Rad(a0 + 360.0f * static_cast<float>(i) / static_cast<float>(n));
        points.push_back(TandoVector2(cx + r * std::cos(a), cy - r * std::sin(a)));
    }
    return points;
}

// Makes count of the candidates fixed goal pegs, taken in turn nearest to
// each centre.
void FixGoalsNearest(std::vector<PhysObj*> pegs, const std::vector<TandoVector2>& centres, int count)
{
    for (int n = 0; n < count && !pegs.empty(); ++n) {
        const TandoVector2& c = centres[static_cast<size_t>(n) % centres.size()];
        size_t best = 0;
        float bestDistance = 1e9f;
        for (size_t i = 0; i < pegs.size(); ++i) {
            const TandoVector2 p = pegs[i]->GetCenter();
            const float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        pegs[best]->SetZidType(ZIDTYPE_GOAL);
        pegs[best]->mZidInfo->mVariable = false;
        pegs.erase(pegs.begin() + static_cast<long>(best));
    }
}

// Makes the level's goal pegs fixed: count pegs, taken in turn nearest to
// each centre, so the goal pegs lie in clusters a good shot runs through
// instead of scattered where the rules would draw them.
void ClusterGoals(LevelKit* k, const std::vector<TandoVector2>& centres, int count)
{
    std::vector<PhysObj*> pegs;
    for (SmartPtr<PhysObj>& obj : k->Objects())
        if (obj->mZidInfo && obj->mType == PHYSOBJ_TYPE_ZIDBALL && !obj->mMover)
            pegs.push_back(obj.get());
    FixGoalsNearest(std::move(pegs), centres, count);
}

// Makes count of the level's zids goal pegs in clusters round the places
// where they stand thickest (moving ones and bricks too, where they stand
// when the level starts), so a good shot clears several; each further
// cluster's centre keeps apart from the earlier ones. Balls arrive from the
// top: of equally thick places the higher one wins. With pegsOnly the goal
// pegs are pegs alone, never the bricks, which a shot meets far more easily.
void DenseGoals(LevelKit* k, int count, int clusters = 1, bool pegsOnly = false)
{
    const float reach = 70.0f, apart = 200.0f;
    std::vector<TandoVector2> places;
    for (SmartPtr<PhysObj>& obj : k->Objects())
        if (obj->mZidInfo)
            places.push_back(obj->GetCenter());
    auto distance2 = [](const TandoVector2& a, const TandoVector2& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    std::vector<TandoVector2> centres;
    while (static_cast<int>(centres.size()) < clusters) {
        int bestCount = -1;
        TandoVector2 best;
        for (const TandoVector2& p : places) {
            bool far = true;
            for (const TandoVector2& c : centres)
                far = far && distance2(p, c) >= apart * apart;
            if (!far)
                continue;
            int near = 0;
            for (const TandoVector2& q : places)
                near += distance2(p, q) < reach * reach ? 1 : 0;
            if (near > bestCount || (near == bestCount && p.y < best.y)) {
                bestCount = near;
                best = p;
            }
        }
        if (bestCount < 0)
            break;
        centres.push_back(best);
    }
    std::vector<PhysObj*> zids;
    for (SmartPtr<PhysObj>& obj : k->Objects())
        if (obj->mZidInfo && (!pegsOnly || obj->mType == PHYSOBJ_TYPE_ZIDBALL))
            zids.push_back(obj.get());
    if (!centres.empty())
        FixGoalsNearest(std::move(zids), centres, count);
}

// Fixes count goal pegs nearest the centres, moving pegs among them (by
// where they stand as the level starts): levels whose pegs ride movers
// cluster their goal pegs too.
void ClusterAllGoals(LevelKit* k, const std::vector<TandoVector2>& centres, int count)
{
    std::vector<PhysObj*> pegs;
    for (SmartPtr<PhysObj>& obj : k->Objects())
        if (obj->mZidInfo && obj->mType == PHYSOBJ_TYPE_ZIDBALL && obj->mZidInfo->mVariable)
            pegs.push_back(obj.get());
    FixGoalsNearest(std::move(pegs), centres, count);
}

// Walls reaching in from both sides send a ball that runs wide back into
// the field; static pegs they would cover go.
void SideWalls(LevelKit* k, float reach, float top = 190.0f, float bottom = 480.0f)
{
    k->Objects().remove_if([&](const SmartPtr<PhysObj>& obj) {
        const TandoVector2 p = obj->GetCenter();
        const bool covered =
            p.y > top - 25.0f && p.y < bottom + 25.0f && (p.x < reach + 25.0f || p.x > BOARD_WIDTH - reach - 25.0f);
        return obj->mZidInfo && !obj->mMover && covered;
    });
    const float slope = (bottom - top) / 6.0f;
    k->Polygon({{20, top}, {reach, top + slope}, {reach, bottom - slope}, {20, bottom}});
    k->Polygon({{BOARD_WIDTH - 20, top},
                {BOARD_WIDTH - 20, bottom},
                {BOARD_WIDTH - reach, bottom - slope},
                {BOARD_WIDTH - reach, top + slope}});
}

// ---- base pack ------------------------------------------------------------------

// Meadow: fields of pegs packed so tight that a falling ball meets every
// row, the goal pegs together near the top where a shot starts its fall.
void Meadow(LevelKit* k, int d)
{
    switch (d) {
    case 0:
        PegGrid(k, 150, 180, 500, 460, 40, 32);
        ClusterGoals(k, {{MID_X, 250}}, 25);
        break;
    case 1: // wide rows, one peg fewer every other row
        for (int i = 0; i < 9; ++i)
            PegLine(k, 90.0f + 20.0f * (i % 2), 185.0f + 32.0f * i, 560.0f - 20.0f * (i % 2), 185.0f + 32.0f * i,
                    12 - (i % 2));
        ClusterGoals(k, {{MID_X, 240}}, 25);
        break;
    case 2: // a wide V and its echo over a full field
        PegLine(k, 50, 180, 300, 440, 8);
        PegLine(k, 600, 180, 350, 440, 8);
        PegFill(k, 125, 190, 525, 350, 40, 32);
        PegLine(k, 40, 480, 280, 480, 7);
        PegLine(k, 370, 480, 610, 480, 7);
        ClusterGoals(k, {{MID_X, 250}}, 25);
        break;
    case 3: // a diamond of rows between two crescents
        for (int i = 0; i < 11; ++i) {
            int n = 5 + (i < 6 ? i : 10 - i) * 2;
            float y = 165.0f + 32.0f * i;
            float w = (n - 1) * 34.0f;
            PegLine(k, MID_X - w / 2, y, MID_X + w / 2, y, n);
        }
        PegArc(k, 80, 330, 55, 100, 260, 6);
        PegArc(k, 570, 330, 55, 80, -80, 6);
        ClusterGoals(k, {{MID_X, 270}}, 25);
        break;
    default: // a smiling field
        PegGrid(k, 110, 190, 230, 290, 40, 32);
        PegGrid(k, 420, 190, 540, 290, 40, 32);
        PegGrid(k, 265, 180, 385, 340, 40, 32);
        PegArc(k, MID_X, 260, 180, 200, 340, 16);
        PegArc(k, MID_X, 260, 228, 205, 335, 20);
        ClusterGoals(k, {{MID_X, 250}}, 25);
        break;
    }
}

// Arches: rainbows of curved bricks with pegs under them.
void ArchesLayout(LevelKit* k, int d)
{
    struct Plan {
        int mCount;
        float mFirstX, mSpacing, mRadius;
        int mBricks;
    };
    static const Plan PLANS[4] = {
        {1, MID_X, 0, 200, 9}, {2, 170, 310, 90, 6}, {3, 115, 210, 60, 5}, {1, MID_X, 0, 180, 9}};
    // The double bow is a lower, narrower rainbow than the first one.
    const Plan& plan = PLANS[d == 1 ? 3 : std::min(2, d / 2 + (d == 3 ? 1 : 0))];
    for (int i = 0; i < plan.mCount; ++i) {
        float cx = plan.mFirstX + plan.mSpacing * i;
        // The last level's middle arch stands higher than its neighbours.
        float cy = d == 4 ? (i == 1 ? 410.0f : 455.0f) : 440.0f;
        float step = 180.0f / plan.mBricks;
        BrickArc(k, cx, cy, plan.mRadius, step / 2.0f, step, plan.mBricks);
        // A second bow over the big arch; small arches would hide their inner bow.
        if (d >= 1 && plan.mCount == 1)
            BrickArc(k, cx, cy, plan.mRadius + 40.0f, step / 2.0f, step, plan.mBricks);
        float inner = plan.mRadius - 32.0f;
        int pegs = std::max(3, static_cast<int>(inner * 2.6f / 38.0f) + 1);
        PegArc(k, cx, cy, inner, 15, 165, pegs);
    }
    if (plan.mCount == 1) {
        float sideTop = d == 1 ? 225.0f : 200.0f;
        PegLine(k, 60, sideTop, 60, sideTop + 240.0f, 6);
        PegLine(k, 590, sideTop, 590, sideTop + 240.0f, 6);
    }
    PegLine(k, 70, 490, 580, 490, 12);
    // A thick band over the arches, where the goal pegs gather.
    PegFill(k, 120, 128, 530, 192, 40, 32);
    if (d == 4)
        PegArc(k, MID_X, 190, 120, 200, 340, 8);
}

void Arches(LevelKit* k, int d)
{
    ArchesLayout(k, d);
    DenseGoals(k, 25);
}

// Spiral: pegs winding out from the middle.
void SpiralLayout(LevelKit* k, int d)
{
    int arms = 1 + d % 3;
    float turns = 1.2f + 0.15f * d;
    float cy = 330.0f;
    for (int arm = 0; arm < arms; ++arm) {
        float a0 = 360.0f * arm / arms;
        float len = 0.0f;
        float lastX = 1e9f, lastY = 1e9f;
        for (float t = 0.0f; t <= turns * 360.0f; t += 2.0f) {
            float r = 25.0f + t * (150.0f / (turns * 360.0f));
            float a = Rad(a0 + t);
            float x = MID_X + r * 1.35f * std::cos(a), y = cy - r * std::sin(a);
            len = std::hypot(x - lastX, y - lastY);
            if (len >= 32.0f) {
                k->Peg(x, y);
                lastX = x;
                lastY = y;
            }
        }
    }
    if (d >= 3) {
        BrickArc(k, 70, 520, 70, 20, 25, 3);
        BrickArc(k, 580, 520, 70, 110, 25, 3);
    }
    PegLine(k, 40, 180, 40, 470, 7);
    PegLine(k, 610, 180, 610, 470, 7);
    // A thick band over the spiral, where the goal pegs gather; four rows
    // deep over the sparser spirals.
    PegFill(k, 145, 110, 505, d == 0 || d == 1 || d == 3 ? 206.0f : 142.0f, 40, 32);
}

void Spiral(LevelKit* k, int d)
{
    SpiralLayout(k, d);
    DenseGoals(k, 25);
}

// Orbit: rings of pegs turning round fixed centres.
void OrbitLayout(LevelKit* k, int d)
{
    // Each level's rings turn at a pace of their own: the first slowest.
    static const int TIMES[5] = {1200, 700, 700, 1000, 700};
    const int time = TIMES[d];
    // The middle rings turn low enough to leave a deep band over them.
    const float cy = 356.0f;
    if (d == 2) {
        // Counterturn: four rings, each turning against its neighbours.
        SpinningRing(k, MID_X, cy, 120, 16, time);
        SpinningRing(k, MID_X, cy, 62, 8, -time);
        SpinningRing(k, 115, 250, 50, 6, -time);
        SpinningRing(k, 535, 250, 50, 6, time);
        PegArc(k, MID_X, 320, 180, 225, 315, 6);
        PegLine(k, 60, 470, 180, 470, 4);
        PegLine(k, 470, 470, 590, 470, 4);
        return;
    }
    if (d == 4) {
        // An orrery: a small sun, two planets' rings round it, two moons
        // low; the outer ring keeps below the band of fixed pegs.
        SpinningRing(k, MID_X, cy, 35, 5, -time);
        SpinningRing(k, MID_X, cy, 90, 12, time);
        SpinningRing(k, MID_X, cy, 124, 18, -time);
        SpinningRing(k, 95, 230, 45, 6, time);
        SpinningRing(k, 555, 230, 45, 6, -time);
        SpinningRing(k, 95, 440, 45, 6, -time);
        SpinningRing(k, 555, 440, 45, 6, time);
        return;
    }
    SpinningRing(k, MID_X, cy, 110, 14, time);
    SpinningRing(k, MID_X, cy, 55, 7, -time);
    if (d >= 1) {
        SpinningRing(k, 110, 230, 55, 7, -time);
        SpinningRing(k, 540, 230, 55, 7, time);
    }
    if (d >= 3) {
        SpinningRing(k, 110, 430, 55, 7, time);
        SpinningRing(k, 540, 430, 55, 7, -time);
    }
    PegArc(k, MID_X, 320, 175, 225, 315, 6);
    if (d < 3)
        PegLine(k, 60, 470, 180, 470, 4);
    if (d < 3)
        PegLine(k, 470, 470, 590, 470, 4);
    if (d == 0)
        PegGrid(k, 60, 190, 180, 260, 40, 35);
}

void Orbit(LevelKit* k, int d)
{
    OrbitLayout(k, d);
    // A thick band of fixed pegs over the rings, clear of where they turn;
    // the five wheels' set half a step to the left.
    const float bandLeft = d == 3 ? 165.0f : 185.0f;
    PegFill(k, bandLeft, 110, bandLeft + 280.0f, 206, 40, 32);
    // The goal pegs gather in the band, round its middle (the counterturn's
    // in two clusters, either side of it).
    if (d == 2)
        ClusterGoals(k, {{MID_X - 100.0f, 160.0f}, {MID_X + 100.0f, 160.0f}}, 25);
    else
        ClusterGoals(k, {{MID_X, 160.0f}}, 25);
}

// Pendulum: strings of pegs swinging together below fixed pivots.
void PendulumLayout(LevelKit* k, int d)
{
    int pendulums = 3 + d / 2;
    const float swing = Rad(40.0f + 5.0f * d);
    // The second level's three swing against each other (they stand far
    // enough apart); the fourth's hang lower on shorter strings. The first
    // and third swing slower. The first, third and last raise their field to
    // just clear of the strings' lowest pegs. The swings hang low enough to
    // leave a band over them.
    const float pivotY = d == 0 ? 200.0f : d == 3 ? 210.0f : 230.0f;
    static const int TIMES[5] = {420, 300, 420, 260, 240};
    const float fieldTop = d == 0 ? 366.0f : d == 3 ? 390.0f : d % 2 == 0 ? 396.0f : 420.0f;
    for (int i = 0; i < pendulums; ++i) {
        float x = 100.0f + (450.0f * i) / (pendulums - 1);
        for (int j = 0; j < 4; ++j) {
            MoverPlan plan;
            plan.mType = 6;
            plan.mRadius = d == 3 ? 38 + 30 * j : 40 + 34 * j;
            // Elsewhere all swing in step, so neighbours never meet.
            plan.mTime = TIMES[d];
            plan.mMaxAngle = swing;
            if (d == 1 && i % 2 == 1)
                plan.mPhase = 0.5f;
            SmartPtr<Mover> m = k->MakeMover(plan, x, pivotY);
            // The swing runs from 0 to its angle; turn it to hang about
            // straight down.
            m->mMoveRotation = 1.5f * PI_F - swing / 2.0f;
            m->CalcPos(0, 0.0f);
            k->MovingPeg(m.get());
        }
        k->Peg(x, pivotY);
    }
    if (d == 1) {
        // A bowl under the swings.
        PegGrid(k, 170, 414, 480, 446, 40, 32);
        PegArc(k, MID_X, 130, 370, 238, 302, 15);
    } else if (d == 3) {
        PegGrid(k, 70, fieldTop, 580, 468, 42, 32);
    } else {
        PegGrid(k, 90, fieldTop, 560, 468, 40, 32);
    }
    if (d >= 2)
        for (int i = 0; i < pendulums - 1; ++i) {
            float x = 100.0f + (450.0f * (i + 0.5f)) / (pendulums - 1);
            k->BlockBrick(x, pivotY + 15.0f, 40, 0);
        }
    if (d >= 3) {
        // Ramps in the lower corners, under the swings.
        k->Wall(14, 380, 50, 410);
        k->Wall(636, 380, 600, 410);
    }
    // A thick band over the swings, where the goal pegs gather.
    PegFill(k, 145, 110, 505, d == 0 || d == 3 ? 174.0f : 206.0f, 40, 32);
}

void Pendulum(LevelKit* k, int d)
{
    PendulumLayout(k, d);
    // The goal pegs gather in the band, round its middle (the last level's
    // in two clusters, either side of it).
    if (d == 4)
        ClusterGoals(k, {{MID_X - 112.0f, 158.0f}, {MID_X + 112.0f, 158.0f}}, 25);
    else
        ClusterGoals(k, {{MID_X, 158.0f}}, 25);
}

// A bunch of three flowers whose stems meet low in the middle, tied there.
void Bouquet(LevelKit* k)
{
    struct Flower {
        float x, y;
    };
    const Flower flowers[3] = {{140, 265}, {MID_X, 250}, {510, 265}};
    const float r = 44.0f;
    for (const Flower& f : flowers) {
        for (int i = 0; i < 6; ++i)
            k->ArcBrick(f.x, f.y, r, 90.0f + 60.0f * i, 30.0f, 16.0f);
        PegRing(k, f.x, f.y, r * 0.45f, 4);
        PegRing(k, f.x, f.y, r + 38.0f, 10, 15.0f);
    }
    PegLine(k, 190, 370, 285, 455, 3);
    PegLine(k, MID_X, 355, MID_X, 445, 3);
    PegLine(k, 460, 370, 365, 455, 3);
    k->BlockBrick(MID_X, 478, 90, 0, 14);
    PegLine(k, 40, 400, 120, 480, 3);
    PegLine(k, 610, 400, 530, 480, 3);
}

// Garden: flowers of petal bricks round peg centres.
void GardenLayout(LevelKit* k, int d)
{
    struct Flower {
        float x, y, r;
    };
    std::vector<Flower> flowers = {{MID_X, 300, 60}};
    if (d >= 1)
        flowers = {{180, 260, 50}, {470, 260, 50}};
    if (d >= 2)
        flowers.push_back({MID_X, 410, 50});
    if (d == 3) {
        Bouquet(k);
        return;
    }
    if (d >= 4)
        flowers = {{130, 230, 42}, {MID_X, 230, 42}, {520, 230, 42}, {230, 400, 42}, {420, 400, 42}};
    for (const Flower& f : flowers) {
        // Petals with gaps between them wide enough for the ball.
        const int petals = 6;
        for (int i = 0; i < petals; ++i)
            k->ArcBrick(f.x, f.y, f.r, 90.0f + 60.0f * i, 30.0f, 16.0f);
        PegRing(k, f.x, f.y, f.r * 0.45f, d >= 4 ? 3 : 5);
        PegRing(k, f.x, f.y, f.r + 38.0f, d >= 4 ? 9 : 12, 15.0f);
    }
    // Stems and leaves.
    for (const Flower& f : flowers)
        if (flowers.size() < 5 && f.y + f.r + 80.0f < 510.0f)
            PegLine(k, f.x, f.y + f.r + 60.0f, f.x, 500.0f,
                    std::max(2, static_cast<int>((440.0f - f.y - f.r) / 38.0f)));
    if (d == 0) {
        PegGrid(k, 50, 180, 170, 480, 40, 42);
        PegGrid(k, 480, 180, 600, 480, 40, 42);
    }
}

void Garden(LevelKit* k, int d)
{
    GardenLayout(k, d);
    DenseGoals(k, 25, 2);
}

// Tide: waves of bricks; later waves roll sideways. Each level has its own
// swell (height) and the waves' own place along their cycle; past the first,
// the peg rows ride the waves too.
void TideLayout(LevelKit* k, int d)
{
    static const float SWELL[5] = {18.0f, 24.0f, 28.0f, 21.0f, 26.0f};
    static const float CYCLE[5] = {0.0f, 120.0f, 240.0f, 60.0f, 180.0f};
    int waves = 3;
    for (int w = 0; w < waves; ++w) {
        float y = d == 0 ? 220.0f + 110.0f * w : 222.0f + 104.0f * w;
        bool rolling = d >= 2 && w == 1 + (d % 2);
        Mover* base = rolling ? HubMover(k, 2, 50, 500 - 40 * d, MID_X, y) : nullptr;
        for (int i = 0; i < 7; ++i) {
            float x = 90.0f + 78.0f * i;
            float wy = y + SWELL[d] * std::sin(Rad(60.0f * i + 40.0f * w + CYCLE[d]));
            float angle = 30.0f * std::cos(Rad(60.0f * i + 40.0f * w + CYCLE[d]));
            if (rolling) {
                MoverPlan still;
                still.mType = 0;
                SmartPtr<Mover> m = k->MakeMover(still, x, wy, base);
                k->MovingBlockBrick(m.get(), 44, angle, 14);
            } else {
                k->BlockBrick(x, wy, 44, angle, 14);
            }
        }
        if (d == 0) {
            PegLine(k, 90 + 39, y + 55, 90 + 39 + 78 * 5, y + 55, 6);
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            float x = 129.0f + 78.0f * i;
            k->Peg(x, y + 46.0f + SWELL[d] * std::sin(Rad(60.0f * i + 30.0f + 40.0f * w + CYCLE[d])));
        }
    }
    PegLine(k, 40, 160, 610, 160, 12);
}

void Tide(LevelKit* k, int d)
{
    TideLayout(k, d);
    DenseGoals(k, 25, d == 2 || d == 4 ? 3 : 4, true);
}

// Gates: solid stones that are not pegs, with pegs in the gaps, and holes
// that pass the ball on.
void GatesLayout(LevelKit* k, int d)
{
    int stones = 3 + d / 2;
    // Where each stone stands: zigzag, or (level 2) the middle one raised
    // into a keyhole, or (level 4) stepping down across the board.
    auto stoneY = [d](int i) {
        if (d == 1)
            return i == 1 ? 250.0f : 340.0f;
        if (d == 3)
            return 230.0f + 65.0f * static_cast<float>(i);
        return 300.0f + ((i % 2) ? 60.0f : 0.0f);
    };
    for (int i = 0; i < stones; ++i) {
        float x = 80.0f + 490.0f * i / (stones - 1);
        float y = stoneY(i);
        k->Polygon(RegularShape(x, y, 26, 5 + (i % 2), 90));
        if (d == 1 && i == 1)
            k->Polygon({{x - 8, y + 28}, {x + 8, y + 28}, {x + 14, y + 44}, {x - 14, y + 44}});
        PegRing(k, x, y, 58, d == 1 && i == 1 ? 10 : 8);
    }
    for (int i = 0; i < stones - 1; ++i) {
        float x = 80.0f + 490.0f * (i + 0.5f) / (stones - 1);
        if (d == 3) {
            float y = (stoneY(i) + stoneY(i + 1)) / 2.0f;
            PegLine(k, x, y - 78, x, y - 48, 2);
            PegLine(k, x, y + 60, x, y + 100, 2);
            continue;
        }
        PegLine(k, x, 200, x, 250, 2);
        PegLine(k, x, 430, x, 490, 2);
    }
    if (d >= 1) {
        // A pair of holes: the left one sends the ball out over the right side.
        PhysObj* exitMark = nullptr;
        {
            MoverPlan still;
            still.mType = 0;
            SmartPtr<Mover> m = k->MakeMover(still, 560, 160);
            exitMark = k->Hub(m.get());
        }
        Hole* hole = k->CatchHole(70, 495, 40, 30, true, exitMark);
        (void)hole;
    }
    if (d >= 2) {
        // Deflectors in the lower corners turn wide shots back in.
        k->Wall(14, 400, 52, 440);
        k->Wall(636, 400, 598, 440);
    }
    // A thick band over the stones, where the goal pegs gather.
    PegFill(k, 110, 120, 540, 152, 40, 32);
}

void Gates(LevelKit* k, int d)
{
    GatesLayout(k, d);
    DenseGoals(k, 25, d == 0 || d == 3 ? 1 : 2);
}

// Clockwork: bars turning in place, and rings riding wheels.
void ClockworkLayout(LevelKit* k, int d)
{
    // The corners' peg rings: count, radius and where the first peg sits.
    static const int CORNER_PEGS[5] = {8, 10, 6, 6, 8};
    static const float CORNER_RADIUS[5] = {62, 66, 58, 60, 62};
    static const float CORNER_START[5] = {22.5f, 0.0f, 0.0f, 30.0f, 0.0f};
    if (d == 2) {
        // A gear train: two wheels side by side turning against each other.
        for (int g = 0; g < 2; ++g) {
            Mover* wheel = HubMover(k, g == 0 ? 3 : -3, 12, 700, 255.0f + 140.0f * g, 330);
            SpinningRing(k, 255.0f + 140.0f * g, 330, 40, 6, g == 0 ? -400 : 400, wheel);
        }
    } else if (d == 3) {
        // A balance wheel: a wide ring and a small one turning inside it.
        Mover* wheel = HubMover(k, 3, 20, 650, MID_X, 330);
        SpinningRing(k, MID_X, 330, 95, 12, -500, wheel);
        SpinningRing(k, MID_X, 330, 45, 6, 400, wheel);
    } else if (d == 4) {
        // A clock face: hour marks round a small turning ring.
        PegRing(k, MID_X, 330, 150, 12);
        Mover* wheel = HubMover(k, 3, 20, 600, MID_X, 330);
        SpinningRing(k, MID_X, 330, 60, 8, -400, wheel);
    } else {
        Mover* wheel = HubMover(k, 3, 30 + 5 * d, 800 - 50 * d, MID_X, 330);
        SpinningRing(k, MID_X, 330, d == 0 ? 45 : 55, d == 0 ? 6 : 8, -400, wheel);
    }
    for (int i = 0; i < 4; ++i) {
        float x = 110.0f + 430.0f * (i % 2);
        float y = 200.0f + 250.0f * (i / 2);
        MoverPlan turn;
        turn.mType = 8;
        turn.mTime = 500 - 40 * d;
        SmartPtr<Mover> m = k->MakeMover(turn, x, y);
        Poly* bar = k->MovingPolygon(m.get(), {{-40, -7}, {40, -7}, {40, 7}, {-40, 7}});
        bar->SetIsZid(true);
        PegRing(k, x, y, CORNER_RADIUS[d], CORNER_PEGS[d], CORNER_START[d]);
    }
    if (d <= 1) {
        float x = d == 0 ? 200.0f : 205.0f;
        PegLine(k, x, 240, x, 430, 5 + d);
        PegLine(k, BOARD_WIDTH - x, 240, BOARD_WIDTH - x, 430, 5 + d);
    }
    if (d >= 2)
        PegLine(k, 230, 505, 420, 505, 5);
    // A thick band over the works, where the goal pegs gather.
    PegFill(k, 150, 90, 500, 186, 40, 32);
}

void Clockwork(LevelKit* k, int d)
{
    ClockworkLayout(k, d);
    // The goal pegs gather in the middle of the band over the works; the
    // escapement's and the balance wheel's where the works stand thickest.
    if (d == 1 || d == 3)
        DenseGoals(k, 25);
    else
        ClusterGoals(k, {{MID_X, 170}}, 25);
}

// Fortress: walls of blocks with gates in them.
void FortressLayout(LevelKit* k, int d)
{
    float top = 200.0f;
    if (d == 0) {
        // Outer walls and towers.
        for (int i = 0; i < 5; ++i)
            k->BlockBrick(145.0f + 90.0f * i, top, 70, 0);
        k->BlockBrick(100, 330, 150, 90);
        k->BlockBrick(550, 330, 150, 90);
        for (int i = 0; i < 3; ++i)
            k->BlockBrick(190.0f + 135.0f * i, 420, 80, 0);
        PegGrid(k, 160, 260, 490, 370, 46, 40);
    } else if (d == 1) {
        // An outer wall, and an inner one round the courtyard.
        for (int i = 0; i < 5; ++i)
            k->BlockBrick(145.0f + 90.0f * i, 185, 70, 0);
        for (int i = 0; i < 3; ++i)
            k->BlockBrick(235.0f + 90.0f * i, 255, 70, 0);
        k->BlockBrick(100, 330, 150, 90);
        k->BlockBrick(550, 330, 150, 90);
        for (int i = 0; i < 3; ++i)
            k->BlockBrick(190.0f + 135.0f * i, 420, 80, 0);
        PegGrid(k, 170, 300, 480, 380, 52, 40);
        PegLine(k, 145, 225, 145, 265, 2);
        PegLine(k, 505, 225, 505, 265, 2);
    } else if (d == 2) {
        // The gate stands open: a road runs through it between two yards.
        for (int i = 0; i < 5; ++i)
            if (i != 2)
                k->BlockBrick(145.0f + 90.0f * i, top, 70, 0);
        k->BlockBrick(100, 330, 150, 90);
        k->BlockBrick(550, 330, 150, 90);
        k->BlockBrick(190, 420, 80, 0);
        k->BlockBrick(460, 420, 80, 0);
        PegLine(k, MID_X, 180, MID_X, 460, 8);
        PegGrid(k, 160, 255, 255, 375, 46, 40);
        PegGrid(k, 395, 255, 490, 375, 46, 40);
    } else if (d == 3) {
        // Two watchtowers rise inside the walls, a guard walks the top.
        for (int i = 0; i < 5; ++i)
            if (i != 2)
                k->BlockBrick(145.0f + 90.0f * i, top, 70, 0);
        k->BlockBrick(100, 330, 150, 90);
        k->BlockBrick(550, 330, 150, 90);
        for (int t = 0; t < 2; ++t) {
            float x = t == 0 ? 235.0f : 415.0f;
            k->BlockBrick(x, 350, 110, 90);
            PegArc(k, x, 290, 34, 10, 170, 4);
            PegLine(k, x - 34, 330, x - 34, 410, 3);
            PegLine(k, x + 34, 330, x + 34, 410, 3);
        }
        PegGrid(k, 160, 250, 180, 410, 46, 40);
        PegGrid(k, 470, 250, 490, 410, 46, 40);
        PegLine(k, MID_X, 260, MID_X, 420, 5);
    } else {
        // Under siege: the walls broken into rubble, pegs pressing in.
        static const float RUBBLE[6][2] = {{150, 205}, {235, 190}, {320, 215}, {410, 190}, {500, 205}, {590, 230}};
        for (int i = 0; i < 6; ++i)
            k->BlockBrick(RUBBLE[i][0] - 15.0f, RUBBLE[i][1], 56, (i % 2) ? 14.0f : -14.0f);
        k->BlockBrick(100, 300, 80, 80);
        k->BlockBrick(105, 400, 70, 100);
        k->BlockBrick(550, 300, 80, 100);
        k->BlockBrick(545, 400, 70, 80);
        PegRing(k, MID_X, 340, 90, 16);
        PegRing(k, MID_X, 340, 42, 6);
        for (int i = 0; i < 2; ++i) {
            PegLine(k, 175.0f + 300.0f * i, 270, 175.0f + 300.0f * i, 430, 5);
        }
    }
    PegLine(k, 40, 200, 40, 480, 7);
    PegLine(k, 610, 200, 610, 480, 7);
    PegLine(k, 140, 480, 510, 480, 9);
    if (d >= 3) {
        Mover* guard = HubMover(k, 2, 140, 600, MID_X, 160);
        (void)guard;
        MoverPlan ride;
        ride.mType = 0;
        for (int i = -1; i <= 1; ++i) {
            SmartPtr<Mover> m = k->MakeMover(ride, MID_X + 32.0f * i, 160, guard);
            k->MovingPeg(m.get());
        }
    }
}

void Fortress(LevelKit* k, int d)
{
    FortressLayout(k, d);
    if (d == 2 || d == 3) {
        // The open gate and the watchtowers gather their goal pegs under
        // the broken top wall, its blocks among them.
        std::vector<PhysObj*> still;
        for (SmartPtr<PhysObj>& obj : k->Objects())
            if (obj->mZidInfo && !obj->mMover)
                still.push_back(obj.get());
        FixGoalsNearest(std::move(still), {{MID_X, 240}}, 25);
        return;
    }
    DenseGoals(k, 25, d == 0 ? 2 : 1);
}

// Finale: a clock face of rings, spokes and walls; each level its own face.
void FinaleLayout(LevelKit* k, int d)
{
    struct FinaleFace {
        float mCy, mArcRadius, mArcStart, mArcStep;
        int mArcBricks, mRingRadius, mRingPegs;
        float mLowRadius;
        int mLowPegs;
    };
    static const FinaleFace FACES[5] = {
        {320, 170, 10, 20, 9, 95, 10, 185, 8}, {320, 160, 0, 24, 8, 100, 12, 190, 9},
        {328, 168, 20, 18, 8, 90, 9, 175, 9},  {330, 165, 0, 20, 10, 105, 14, 172, 10},
        {335, 150, 15, 25, 7, 85, 10, 165, 8},
    };
    const FinaleFace& f = FACES[d];
    BrickArc(k, MID_X, f.mCy, f.mArcRadius, f.mArcStart, f.mArcStep, f.mArcBricks);
    SpinningRing(k, MID_X, f.mCy, f.mRingRadius, f.mRingPegs, 700 - 60 * d);
    Mover* hub = HubMover(k, 5, 50, 1200, MID_X, f.mCy, 30);
    SpinningRing(k, MID_X, f.mCy, 40, 5, -350, hub);
    PegArc(k, MID_X, f.mCy, f.mLowRadius, 215, 325, f.mLowPegs);
    // Thick fields down both sides, where the goal pegs gather.
    PegGrid(k, 35, 180, 115, 440, 40, 32);
    PegGrid(k, 535, 180, 615, 440, 40, 32);
    if (d >= 2) {
        k->Polygon(RegularShape(100, 480, 22, 3, 90));
        k->Polygon(RegularShape(550, 480, 22, 3, 90));
    }
}

void Finale(LevelKit* k, int d)
{
    FinaleLayout(k, d);
    DenseGoals(k, 25, d == 2 ? 1 : 2);
}

// ---- Quorls pack ------------------------------------------------------------------

// Lattice: a honeycomb of pegs, growing denser.
void Lattice(LevelKit* k, int d)
{
    float dx = 44.0f + 2.0f * d;
    float dy = dx * 0.866f;
    int row = 0;
    for (float y = 170.0f; y <= 480.0f; y += dy, ++row)
        for (float x = 50.0f + ((row % 2) ? dx / 2 : 0.0f); x <= 600.0f; x += dx) {

            // Every third cell of the honeycomb stays empty.
            int col = static_cast<int>((x - 50.0f) / (dx / 2.0f));
            if ((col + row * 2) % 6 == 4 && d >= 1)
                continue;
            k->Peg(x, y);
        }
}

// Comets: short trails of pegs that ride hubs round flat ellipses,
// between two fields of pegs.
void Comets(LevelKit* k, int d)
{
    int comets = d >= 3 ? 4 : 3;
    // Apart from the second level the comets fly closer together, leaving
    // room below for a bed of pegs the falling ball meets after them.
    const bool bed = d != 1;
    float spacing = comets == 3 ? (bed ? 100.0f : 120.0f) : (bed ? 75.0f : 90.0f);
    // Past the first level of each count the comets set out from their own
    // places along their paths; the third level flies figures of eight.
    bool spread = d == 1 || d == 2 || d == 4;
    for (int i = 0; i < comets; ++i) {
        float y = (bed ? 200.0f : 210.0f) + spacing * i;
        MoverPlan path;
        path.mType = d == 2 ? (i % 2 ? -5 : 5) : (i % 3 == 2) ? 4 : (i % 2 ? -3 : 3);
        path.mRadius = 100;
        path.mRadius2 = comets == 3 ? 45 : 34;
        path.mTime = 800 - 60 * d + 70 * i;
        path.mPhase = spread ? static_cast<float>(i) / static_cast<float>(comets) + 0.125f * (d - 1) : 0.0f;
        SmartPtr<Mover> headMover = k->MakeMover(path, MID_X, y);
        k->Hub(headMover.get());
        Mover* head = headMover.get();
        MoverPlan ride;
        ride.mType = 0;
        const int tail = 5;
        for (int j = 0; j < tail; ++j) {
            SmartPtr<Mover> m = k->MakeMover(ride, head->mX - 24.0f * j, head->mY, head);
            k->MovingPeg(m.get());
        }
    }
    if (d == 0)
        PegGrid(k, 190, 478, 460, 510, 36, 32);
    else if (bed)
        PegGrid(k, 205, 478, 445, 510, 40, 32);
    if (d == 1 || d == 4) {
        // Meteors streaking down the sides; the second level's fly inside
        // its walls.
        for (int side = -1; side <= 1; side += 2) {
            float x = MID_X + (d == 1 ? 230.0f : 265.0f) * side;
            PegLine(k, x, 180, x - 35.0f * side, 260, 3);
            PegLine(k, x, 290, x - 35.0f * side, 370, 3);
            PegLine(k, x, 400, x - 35.0f * side, 480, 3);
        }
        PegLine(k, 60, 150, 590, 150, 12);
        return;
    }
    if (d == 2) {
        PegGrid(k, 40, 170, 110, 490, 40, 40);
        PegGrid(k, 540, 170, 610, 490, 40, 40);
        return;
    }
    PegGrid(k, 40, 190, 110, 470, 45, 45);
    PegGrid(k, 540, 190, 610, 470, 45, 45);
}

// Stairs: flights of steps running down across the board, one way and back.
void Stairs(LevelKit* k, int d)
{
    // One flight: steps of a block with a peg over and under each.
    auto flight = [k](float x0, float y0, float dx, float dy, int steps) {
        for (int s = 0; s < steps; ++s) {
            float x = x0 + dx * s;
            float y = y0 + dy * s;
            k->BlockBrick(x, y, 60, 0, 12);
            k->Peg(x, y - 30);
            k->Peg(x, y + 30);
        }
    };
    if (d == 0 || d == 2) {
        int flights = d >= 2 ? 3 : 2;
        for (int f = 0; f < flights; ++f) {
            bool right = (f % 2) == 0;
            float y0 = 175.0f + 300.0f * f / flights;
            flight(right ? 90.0f : 560.0f, y0, right ? 100.0f : -100.0f, 18.0f, 5);
        }
    } else if (d == 1) {
        // Two stairs come down from both sides to a landing in the middle.
        for (int f = 0; f < 2; ++f) {
            float y0 = 185.0f + 160.0f * f;
            flight(80, y0, 80, 24, 3);
            flight(570, y0, -80, 24, 3);
            k->BlockBrick(MID_X, y0 + 72.0f, 70, 0, 12);
            PegLine(k, MID_X - 30.0f, y0 + 102.0f, MID_X + 30.0f, y0 + 102.0f, 3);
        }
    } else if (d == 3) {
        // Steep flights; the middle one runs to and fro like a moving stair.
        for (int f = 0; f < 3; ++f) {
            bool right = (f % 2) == 0;
            float y0 = 165.0f + 105.0f * f;
            if (f != 1) {
                flight(right ? 110.0f : 540.0f, y0, right ? 107.0f : -107.0f, 26.0f, 4);
                continue;
            }
            Mover* belt = HubMover(k, 2, 45, 900, MID_X, y0);
            MoverPlan ride;
            ride.mType = 0;
            for (int s = 0; s < 4; ++s) {
                SmartPtr<Mover> m = k->MakeMover(ride, 485.0f - 107.0f * s, y0 + 26.0f * s, belt);
                k->MovingBlockBrick(m.get(), 60, 0, 12);
                k->Peg(485.0f - 107.0f * s, y0 + 26.0f * s - 34.0f);
            }
        }
    } else {
        // One long stair that turns back on itself twice.
        flight(70, 165, 90, 12, 6);
        flight(580, 275, -90, 12, 6);
        flight(70, 385, 90, 12, 6);
    }
    PegLine(k, 60, 505, 590, 505, 11);
}

// Bubbles: circles of pegs of many sizes.
void Bubbles(LevelKit* k, int d)
{
    struct B {
        float x, y, r;
    };
    // The first level's bubbles keep clear of its walls.
    std::vector<B> bubbles = {{200, 250, 60}, {440, 245, 70}, {320, 400, 70}, {465, 420, 45}, {175, 420, 40}};
    if (d == 1) // froth: many small bubbles packed together
        bubbles = {{95, 215, 40},  {235, 205, 45}, {390, 215, 40}, {540, 205, 45}, {160, 330, 45}, {315, 330, 45},
                   {470, 330, 40}, {585, 320, 30}, {90, 440, 35},  {240, 445, 40}, {400, 445, 35}, {540, 440, 40}};
    if (d >= 2)
        bubbles = {{120, 220, 55}, {300, 230, 60}, {490, 220, 65}, {200, 390, 60}, {420, 400, 70}, {580, 380, 35}};
    if (d == 4) // soda: columns of bubbles that grow as they rise
        bubbles = {{115, 465, 25}, {115, 380, 35}, {115, 265, 48}, {325, 462, 28}, {325, 368, 40}, {325, 245, 55},
                   {535, 465, 25}, {535, 380, 35}, {535, 265, 48}, {220, 190, 22}, {430, 190, 22}};
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const B& b = bubbles[i];
        int n = static_cast<int>(2.0f * PI_F * b.r / 40.0f);
        if (d >= 3 && i % 2 == 1)
            SpinningRing(k, b.x, b.y, static_cast<int>(b.r), n, 900);
        else
            PegRing(k, b.x, b.y, b.r, n);
        if (b.r >= 55)
            k->Peg(b.x, b.y);
        else if (d == 4 && b.r >= 35)
            k->Polygon(RegularShape(b.x, b.y, b.r - 24.0f, 8, 0));
    }
}

// Three small mills in a storm, each turning its own way.
void Tempest(LevelKit* k)
{
    static const float MILLS[3][2] = {{150, 255}, {500, 255}, {MID_X, 398}};
    for (int m = 0; m < 3; ++m) {
        const int spokes = 6;
        for (int s = 0; s < spokes; ++s)
            for (int j = 0; j < 2; ++j) {
                MoverPlan plan;
                plan.mType = m == 1 ? -3 : 3;
                plan.mRadius = 42 + 36 * j;
                plan.mTime = 560 + 90 * m;
                plan.mPhase = static_cast<float>(s) / spokes;
                SmartPtr<Mover> mv = k->MakeMover(plan, MILLS[m][0], MILLS[m][1]);
                k->MovingPeg(mv.get());
            }
        k->Polygon(RegularShape(MILLS[m][0], MILLS[m][1], 14, 6, 0));
    }
    PegLine(k, 40, 180, 40, 480, 7);
    PegLine(k, 610, 180, 610, 480, 7);
    PegLine(k, 100, 500, 550, 500, 10);
}

// Windmill: spokes of pegs turning round one or two hubs.
void Windmill(LevelKit* k, int d)
{
    if (d == 4) {
        Tempest(k);
        return;
    }
    int mills = d >= 2 ? 2 : 1;
    for (int m = 0; m < mills; ++m) {
        float cx = mills == 1 ? MID_X : 180.0f + 290.0f * m;
        float cy = 330.0f;
        int spokes = 4 + (d % 2);
        int len = mills == 1 ? 4 : 3;
        for (int s = 0; s < spokes; ++s)
            for (int j = 0; j < len; ++j) {
                MoverPlan plan;
                plan.mType = m == 1 ? -3 : 3;
                plan.mRadius = 40 + 38 * j;
                plan.mTime = 900 - 60 * d;
                plan.mPhase = static_cast<float>(s) / spokes;
                SmartPtr<Mover> mv = k->MakeMover(plan, cx, cy);
                k->MovingPeg(mv.get());
            }
        k->Polygon(RegularShape(cx, cy, 14, 6, 0));
    }
    // The walled first two levels stand their side rows inside the walls,
    // the first's a peg longer.
    const float sideX = d == 0 ? 100.0f : d == 1 ? 120.0f : 40.0f;
    const int sidePegs = d == 0 ? 8 : 7;
    PegLine(k, sideX, 180, sideX, 480, sidePegs);
    PegLine(k, BOARD_WIDTH - sideX, 180, BOARD_WIDTH - sideX, 480, sidePegs);
    PegLine(k, 100, 500, 550, 500, 10);
}

// Canyon: rock walls close in from the sides; pegs fill the gorge.
void Canyon(LevelKit* k, int d)
{
    float narrow = 78.0f - 12.0f * d;
    std::vector<TandoVector2> left = {{20, 200}, {70 + narrow, 260}, {40 + narrow, 360}, {90 + narrow, 450}, {20, 470}};
    std::vector<TandoVector2> right = {
        {630, 200}, {630, 470}, {560 - narrow, 450}, {610 - narrow, 360}, {580 - narrow, 260}};
    k->Polygon(left);
    k->Polygon(right);
    float l = 150.0f + narrow, r = 500.0f - narrow;
    PegGrid(k, l, 190, r, 470, 42, 40);
    PegLine(k, 150, 505, 500, 505, 9);
}

// Chevron: arrow heads of blocks pointing the way down.
void Chevron(LevelKit* k, int d)
{
    // One arrow head of two blocks, a peg at its tip and one under each barb;
    // size 1 is the full arrow.
    auto arrow = [k](float x, float y, float size) {
        k->BlockBrick(x - 34 * size, y, 56 * size, -35, 14);
        k->BlockBrick(x + 34 * size, y, 56 * size, 35, 14);
        k->Peg(x, y - 40 * size);
        k->Peg(x - 60 * size, y + 30 * size);
        k->Peg(x + 60 * size, y + 30 * size);
    };
    if (d == 0 || d == 3) {
        for (int r = 0; r < 2 + (d == 3 ? 1 : 0); ++r) {
            float y = 210.0f + 110.0f * r;
            int n = 3 - (r % 2);
            for (int i = 0; i < n; ++i)
                arrow(n == 3 ? 110.0f + 215.0f * i : 215.0f + 215.0f * i, y, 1.0f);
        }
    } else if (d == 1) {
        // A flight of arrows in a V, the leader in front.
        static const float FLIGHT[5][2] = {{MID_X, 405}, {205, 315}, {445, 315}, {95, 215}, {555, 215}};
        for (const auto& at : FLIGHT)
            arrow(at[0], at[1], 1.0f);
        PegLine(k, MID_X, 205, MID_X, 325, 4);
    } else if (d == 2) {
        // A volley: rows of small arrows, staggered.
        for (int r = 0; r < 3; ++r) {
            int n = 4 - (r % 2);
            for (int i = 0; i < n; ++i)
                arrow((n == 4 ? 95.0f : 172.0f) + 153.0f * i, 215.0f + 100.0f * r, 0.7f);
        }
    } else {
        // Arrows from every side aimed at a target in the middle.
        PegRing(k, MID_X, 320, 85, 14);
        PegRing(k, MID_X, 320, 45, 7);
        k->Peg(MID_X, 320);
        static const float AROUND[4][2] = {{105, 215}, {545, 215}, {105, 400}, {545, 400}};
        for (const auto& at : AROUND)
            arrow(at[0], at[1], 0.85f);
    }
    PegLine(k, 50, 150, 600, 150, 12);
    if (d < 3) {
        PegLine(k, 70, 490, 580, 490, 11);
    } else {
        // A sliding row takes the place of the bottom row.
        Mover* slide = HubMover(k, 2, 200, 700, MID_X, 490);
        MoverPlan ride;
        ride.mType = 0;
        for (int i = -2; i <= 2; ++i) {
            SmartPtr<Mover> m = k->MakeMover(ride, MID_X + 34.0f * i, 490, slide);
            k->MovingPeg(m.get());
        }
    }
}

// Carousel: rings that ride a wheel that itself travels.
void Carousel(LevelKit* k, int d)
{
    struct Ride {
        float mCy;
        int mTrack, mCars, mArm, mCarRadius, mCarPegs;
        bool mTopRow;
    };
    // A Ferris wheel that stays put with six small cars; a roundabout on
    // long arms; a big wheel of four cars swinging wide.
    static const Ride RIDES[5] = {{300, 40, 2, 80, 28, 5, true},
                                  {310, 0, 6, 110, 18, 3, false},
                                  {300, 50, 3, 80, 28, 5, true},
                                  {300, 55, 3, 95, 24, 4, true},
                                  {300, 45, 4, 100, 30, 6, false}};
    const Ride& r = RIDES[d];
    Mover* track = HubMover(k, r.mTrack == 0 ? 0 : 2, d == 0 || d == 2 ? 40 + 5 * d : r.mTrack, 1100, MID_X, r.mCy);
    int cars = r.mCars;
    for (int c = 0; c < cars; ++c) {
        MoverPlan plan;
        plan.mType = 3;
        plan.mRadius = r.mArm;
        plan.mTime = 600;
        plan.mPhase = static_cast<float>(c) / cars;
        SmartPtr<Mover> car = k->MakeMover(plan, MID_X, r.mCy, track);
        k->Hub(car.get());
        SpinningRing(k, car->mX, car->mY, r.mCarRadius, r.mCarPegs, -300, car.get());
    }
    PegArc(k, MID_X, 300, 200, 215, 325, 9);
    // The walled rides' side rows stand just inside their walls.
    static const float SIDE_X[5] = {145, 120, 122, 122, 40};
    PegLine(k, SIDE_X[d], 180, SIDE_X[d], 480, 7);
    PegLine(k, BOARD_WIDTH - SIDE_X[d], 180, BOARD_WIDTH - SIDE_X[d], 480, 7);
    if (r.mTopRow) {
        PegLine(k, 110, 150, 540, 150, 9);
    } else {
        PegLine(k, 80, 150, 200, 150, 4);
        PegLine(k, 450, 150, 570, 150, 4);
    }
}

// Portal: pockets of pegs with holes that carry the ball across.
void Portal(LevelKit* k, int d)
{
    int pockets = 2 + d / 2;
    // Levels 2 and 4 turn the pockets' heights about; 2 has a wormhole
    // in the middle, 4 warp lines running between the pockets.
    bool flipped = d == 1 || d == 3;
    for (int p = 0; p < pockets; ++p) {
        float x = 130.0f + 390.0f * p / (pockets - 1);
        float y = 260.0f + ((p + (flipped ? 1 : 0)) % 2) * 100.0f;
        BrickArc(k, x, y, 55, 200, 30, 5);
        PegRing(k, x, y, 28, 4, 45);
        PegArc(k, x, y, 80, 30, 150, 5);
    }
    if (d == 1) {
        PegRing(k, MID_X, 300, 70, 12);
        PegRing(k, MID_X, 300, 34, 5, 0.0f);
    } else if (d == 3) {
        for (int side = -1; side <= 1; side += 2)
            PegLine(k, MID_X + 55.0f * side, 365, MID_X + 85.0f * side, 450, 3);
        PegLine(k, MID_X, 385, MID_X, 455, 3);
    }
    MoverPlan still;
    still.mType = 0;
    SmartPtr<Mover> out1 = k->MakeMover(still, 540, 150);
    SmartPtr<Mover> out2 = k->MakeMover(still, 110, 150);
    PhysObj* e1 = k->Hub(out1.get());
    PhysObj* e2 = k->Hub(out2.get());
    k->CatchHole(200, 470, 44, 30, true, e1);
    k->CatchHole(450, 470, 44, 30, true, e2);
    PegLine(k, 100, 500, 140, 500, 2);
    PegLine(k, 510, 500, 550, 500, 2);
    PegLine(k, 120, 160, 530, 160, 9);
}

// Lanterns: strings of pegs hanging from swinging points.
void Lanterns(LevelKit* k, int d)
{
    int strings = 5 + d / 2;
    for (int s = 0; s < strings; ++s) {
        float x = 140.0f + 370.0f * s / (strings - 1);
        // The second level hangs its lamps from a sagging line, closer
        // together; the fourth hangs every other string short and low.
        float first = 175.0f, gap = 44.0f;
        int lamps = 6;
        if (d == 1) {
            first = 175.0f + 20.0f * static_cast<float>(std::min(s, strings - 1 - s));
            gap = 40.0f;
        } else if (d == 4) {
            lamps = 7; // the parade's strings hang longer
        } else if (d == 3 && s % 2 == 1) {
            first = 215.0f;
            gap = 50.0f;
            lamps = 5;
        }
        MoverPlan swing;
        swing.mType = 2;
        // The parade's long strings swing no wider than the festival's.
        swing.mRadius = 18 + 4 * std::min(d, 2);
        swing.mTime = 400 + 37 * s;
        Mover* top = HubMover(k, 2, swing.mRadius, swing.mTime, x, 160);
        MoverPlan ride;
        ride.mType = 0;
        for (int j = 0; j < lamps; ++j) {
            SmartPtr<Mover> m = k->MakeMover(ride, x, first + gap * j, top);
            k->MovingPeg(m.get());
        }
        (void)swing;
    }
    PegLine(k, 60, 490, 590, 490, 12);
}

// Maze: walls of blocks laid on a grid, pegs in the corridors.
void Maze(LevelKit* k, int d)
{
    static const char* const LAYOUT[5] = {"h.v.h", "v.h.v", "hvh.h", ".hvhv", "vhvhh"};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            char c = LAYOUT[(d + row) % 5][col];
            float x = 95.0f + 115.0f * col;
            float y = 210.0f + 110.0f * row;
            if (c == 'h')
                k->BlockBrick(x, y, 70, 0, 12);
            else if (c == 'v')
                k->BlockBrick(x, y, 70, 90, 12);
            if (d == 0) {
                k->Peg(x + 57, y - 25);
                k->Peg(x + 57, y + 25);
                k->Peg(x, y + 55);
                continue;
            }
            // Past the first maze the pegs line each wall's sides, so every
            // maze's pegs follow its own walls; an open cell holds one peg.
            if (c == 'h') {
                k->Peg(x - 20, y - 28);
                k->Peg(x + 20, y + 28);
            } else if (c == 'v') {
                k->Peg(x - 28, y + 20);
                k->Peg(x + 28, y - 20);
            } else {
                k->Peg(x, y);
            }
            k->Peg(x + 57, y + 55);
        }
    float topRow = d == 0 ? 165.0f : 150.0f;
    PegLine(k, 50, topRow, 600, topRow, 12);
}

// Grand finale: a great wheel of bricks round a carousel, with lanterns;
// each level its own wheel.
void GrandFinale(LevelKit* k, int d)
{
    struct Wheel {
        float mCy, mArcRadius, mArcStart, mArcStep;
        int mArcBricks, mRingRadius, mRingPegs, mInnerRadius, mInnerPegs;
        float mTopRadius, mTopFrom, mTopTo;
        int mTopPegs;
        float mLanternX;
        int mLanternPegs;
        float mLanternGap;
    };
    static const Wheel WHEELS[5] = {
        {330, 150, 200, 20, 8, 80, 9, 35, 4, 185, 20, 160, 11, 45, 6, 48},
        {330, 140, 190, 20, 9, 75, 10, 30, 4, 180, 20, 160, 13, 50, 7, 42},
        {330, 160, 205, 25, 6, 85, 10, 40, 5, 188, 25, 155, 9, 45, 6, 50},
        {335, 135, 195, 30, 6, 70, 8, 30, 4, 175, 15, 165, 10, 55, 6, 45},
        {330, 165, 210, 15, 8, 90, 14, 45, 8, 185, 20, 160, 14, 40, 7, 42},
    };
    const Wheel& w = WHEELS[d];
    // How long the carousel's ring takes to turn, level by level.
    static const int RING_TIMES[5] = {600, 700, 400, 480, 440};
    BrickArc(k, MID_X, w.mCy, w.mArcRadius, w.mArcStart, w.mArcStep, w.mArcBricks);
    Mover* track = HubMover(k, 3, 25, 900, MID_X, w.mCy);
    SpinningRing(k, MID_X, w.mCy, w.mRingRadius, w.mRingPegs, RING_TIMES[d], track);
    SpinningRing(k, MID_X, w.mCy, w.mInnerRadius, w.mInnerPegs, -300, track);
    PegArc(k, MID_X, w.mCy, w.mTopRadius, w.mTopFrom, w.mTopTo, w.mTopPegs);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? w.mLanternX + 60.0f : BOARD_WIDTH - w.mLanternX - 60.0f;
        Mover* top = HubMover(k, 1, 15, 500, x, 180);
        MoverPlan ride;
        ride.mType = 0;
        for (int j = 0; j < w.mLanternPegs; ++j) {
            SmartPtr<Mover> m = k->MakeMover(ride, x, 190.0f + w.mLanternGap * j, top);
            k->MovingPeg(m.get());
        }
    }
    if (d >= 2) {
        PegLine(k, 90, 505, 190, 505, 3);
        PegLine(k, 460, 505, 560, 505, 3);
    }
}

// ---- hidden levels ---------------------------------------------------------------

void HiddenCity(LevelKit* k, int)
{
    // Towers of a skyline.
    for (int t = 0; t < 7; ++t) {
        float x = 70.0f + 85.0f * t;
        int h = 3 + (t * 5) % 4;
        PegLine(k, x, 490, x, 490.0f - 42.0f * h, h + 1);
    }
    PegLine(k, 60, 150, 590, 150, 12);
}

void HiddenComet(LevelKit* k, int)
{
    SpinningRing(k, MID_X, 320, 150, 22, 1200);
    SpinningRing(k, MID_X, 320, 100, 15, -900);
    SpinningRing(k, MID_X, 320, 50, 7, 600);
}

void HiddenLantern(LevelKit* k, int)
{
    Lanterns(k, 4);
    PegLine(k, 60, 145, 590, 145, 12);
}

void HiddenGarden(LevelKit* k, int)
{
    Garden(k, 4);
    PegLine(k, 60, 505, 590, 505, 11);
}

using Design = void (*)(LevelKit*, int);

const Design STAGE_DESIGNS[STAGE_COUNT] = {
    Meadow, Arches, Spiral,  Orbit,    Pendulum, Garden,  Tide,     Gates,  Clockwork, Fortress, Finale,     Lattice,
    Comets, Stairs, Bubbles, Windmill, Canyon,   Chevron, Carousel, Portal, Lanterns,  Maze,     GrandFinale};

const char* const STAGE_NAMES[STAGE_COUNT] = {"Meadow",   "Arches", "Spiral",    "Orbit",    "Pendulum",    "Garden",
                                              "Tide",     "Gates",  "Clockwork", "Fortress", "Finale",      "Lattice",
                                              "Comets",   "Stairs", "Bubbles",   "Windmill", "Canyon",      "Chevron",
                                              "Carousel", "Portal", "Lanterns",  "Maze",     "Grand Finale"};

// Five display names a stage.
const char* const LEVEL_TITLES[STAGE_COUNT][LEVELS_PER_STAGE] = {
    {"First Light", "Long Rows", "Twin Valleys", "Diamond Field", "Sunny Smile"},
    {"Rainbow", "Double Bow", "Two Bridges", "Twin Gates", "Three Arches"},
    {"Unwinding", "Coil", "Triple Twist", "Whirlpool", "Galaxy"},
    {"Little Moon", "Three Moons", "Counterturn", "Five Wheels", "Orrery"},
    {"Tick", "Tock", "Clock Tower", "Swing Time", "Metronome"},
    {"Bloom", "Two Buds", "Posy", "Bouquet", "Flower Bed"},
    {"Calm Sea", "Swell", "Rolling Wave", "Breakers", "Spring Tide"},
    {"Stepping Stones", "Keyhole", "Cairn", "Long Walk", "Stone Circle"},
    {"Mainspring", "Escapement", "Gear Train", "Balance Wheel", "Grand Clock"},
    {"Keep", "Bailey", "Open Gate", "Watchtower", "Siege"},
    {"Crown", "Jubilee", "Coronation", "High Noon", "Last Light"},
    {"Honeycomb", "Hive", "Cells", "Wax", "Queen Bee"},
    {"Tail", "Perihelion", "Figure Eight", "Meteor Shower", "Comet Storm"},
    {"First Step", "Landing", "Spiral Stair", "Escalator", "Long Climb"},
    {"Fizz", "Froth", "Suds", "Bubble Bath", "Soda Pop"},
    {"Breeze", "Gust", "Twin Mills", "Gale", "Tempest"},
    {"Gorge", "Ravine", "Pass", "Narrows", "Needle"},
    {"Arrowhead", "Flight", "Volley", "Quiver", "Bullseye"},
    {"Merry-Go-Round", "Ferris", "Fairground", "Roundabout", "Big Wheel"},
    {"Doorway", "Wormhole", "Shortcut", "Warp", "Rift"},
    {"Glow", "Lamplight", "Festival", "Night Market", "Lantern Parade"},
    {"Corridor", "Crossroads", "Dead End", "Labyrinth", "Minotaur"},
    {"Overture", "Crescendo", "Encore", "Ovation", "Curtain Call"},
};

std::string FileName(int stage, int level)
{
    std::string name = STAGE_NAMES[stage];
    std::string file;
    for (char c : name)
        if (c != ' ')
            file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return file + "_" + std::to_string(level + 1);
}

const std::map<std::string, Design>& HiddenDesigns()
{
    static const std::map<std::string, Design> designs = {
        {"toronto", HiddenCity},
        {"comet", HiddenComet},
        {"lantern", HiddenLantern},
        {"marblegarden", HiddenGarden},
    };
    return designs;
}

} // namespace

const std::vector<LevelEntry>& LevelEntries()
{
    static const std::vector<LevelEntry> entries = [] {
        std::vector<LevelEntry> list;
        for (int stage = 0; stage < STAGE_COUNT; ++stage)
            for (int level = 0; level < LEVELS_PER_STAGE; ++level) {
                LevelEntry e;
                e.mStage = stage;
                e.mIndex = level;
                e.mFile = FileName(stage, level);
                e.mTitle = LEVEL_TITLES[stage][level];
                int packStage = stage < FIRST_QUORLS_STAGE ? stage : stage - FIRST_QUORLS_STAGE;
                e.mAce = 60000 + 8000 * packStage + 3000 * level;
                list.push_back(e);
            }
        return list;
    }();
    return entries;
}

const char* StageName(int stage)
{
    return stage >= 0 && stage < STAGE_COUNT ? STAGE_NAMES[stage] : "";
}

const std::vector<std::string>& HiddenLevels()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : HiddenDesigns())
            list.push_back(entry.first);
        return list;
    }();
    return names;
}

namespace {

// How far the side walls of the stages from Lattice on reach in, level by
// level (0: none), and how high they start: the first levels of a stage
// keep the ball closer to its goal pegs than the last.
const float WALL_REACH[STAGE_COUNT - FIRST_QUORLS_STAGE][LEVELS_PER_STAGE] = {
    {100, 80, 110, 100, 60}, {70, 60, 70, 80, 120}, {0, 0, 0, 0, 0},       {40, 60, 80, 0, 70},
    {70, 90, 0, 45, 60},     {0, 0, 0, 0, 0},       {0, 0, 100, 100, 130}, {110, 90, 95, 80, 90},
    {0, 0, 0, 60, 0},        {45, 45, 85, 80, 85},  {85, 0, 0, 80, 45},    {65, 75, 70, 40, 90}};
const float WALL_TOP[STAGE_COUNT - FIRST_QUORLS_STAGE] = {190, 260, 190, 190, 190, 190, 380, 190, 190, 190, 190, 190};
// Where the goal pegs gather, level by level (0: round the middle). The
// gorges gather them low, past their narrows, and the middle stairs below
// their first flight; two comet levels, the last bubbles and the last mills
// high, over what moves.
const float GOAL_HEIGHT[STAGE_COUNT - FIRST_QUORLS_STAGE][LEVELS_PER_STAGE] = {{},
                                                                               {0, 180, 0, 180, 180},
                                                                               {0, 380, 380, 380, 0},
                                                                               {0, 0, 0, 220, 265},
                                                                               {0, 0, 0, 200, 200},
                                                                               {450, 450, 460, 450, 450},
                                                                               {},
                                                                               {},
                                                                               {},
                                                                               {},
                                                                               {},
                                                                               {}};
// How far apart the goal pegs' two clusters stand, left and right of the
// middle (0: one cluster): the gorges' on both banks, some portals' by the
// side pockets.
const float GOAL_SPREAD[STAGE_COUNT - FIRST_QUORLS_STAGE][LEVELS_PER_STAGE] = {
    {}, {}, {}, {}, {}, {90, 90, 90, 120, 120}, {}, {}, {0, 0, 150, 0, 90}, {}, {}, {}};

// The stages from Lattice on fix their goal pegs round the middle, where
// the ball falls (or at their own height and spread), and wall the field in.

void FinishLevel(LevelKit* k, const LevelEntry& e)
{
    const int stage = e.mStage - FIRST_QUORLS_STAGE;
    if (stage < 0)
        return;
    const float reach = WALL_REACH[stage][e.mIndex];
    if (reach > 0.0f)
        SideWalls(k, reach, WALL_TOP[stage]);
    const float goalY = GOAL_HEIGHT[stage][e.mIndex];
    const float y = goalY > 0.0f ? goalY : 330.0f;
    const float spread = GOAL_SPREAD[stage][e.mIndex];
    if (spread > 0.0f)
        ClusterAllGoals(k, {{MID_X - spread, y}, {MID_X + spread, y}}, 25);
    else
        ClusterAllGoals(k, {{MID_X, y}}, 25);
}

} // namespace

bool BuildLevel(const std::string& file, LevelKit* kit)
{
    for (const LevelEntry& e : LevelEntries())
        if (e.mFile == file) {
            STAGE_DESIGNS[e.mStage](kit, e.mIndex);
            FinishLevel(kit, e);
            return true;
        }
    auto hidden = HiddenDesigns().find(file);
    if (hidden == HiddenDesigns().end())
        return false;
    hidden->second(kit, 0);
    return true;
}

void BuildBaseLevel(LevelKit* kit)
{
    Line* left = kit->Wall(0.0f, -100.0f, 0.0f, BOARD_HEIGHT + 40.0f);
    left->mId = "wall";
    Line* right = kit->Wall(BOARD_WIDTH, BOARD_HEIGHT + 40.0f, BOARD_WIDTH, -100.0f);
    right->mId = "wall";

    // The bucket sweeps the bottom; its parts share the path's shape, each on
    // its own mover so the rules can widen or narrow every sweep alike.
    const float bucketY = 548.0f;
    MoverPlan sweep;
    sweep.mType = 2;
    sweep.mRadius = 260;
    sweep.mTime = 700;
    SmartPtr<Mover> holeMover = kit->MakeMover(sweep, MID_X, bucketY);
    Hole* bucket = new Hole();
    bucket->SetSize(76, 16);
    bucket->mMover = holeMover;
    bucket->SetPos(holeMover->mX, holeMover->mY);
    bucket->mId = "freeball";
    // The picture spans the rims' height, a little above the catching area.
    bucket->mImageName = "catchera";
    bucket->mImageDY = -4.0f;
    kit->Objects().push_back(SmartPtr<PhysObj>(bucket));
    for (int side = -1; side <= 1; side += 2) {
        SmartPtr<Mover> rimMover = kit->MakeMover(sweep, MID_X + 45.0f * side, bucketY - 4.0f);
        Poly* rim = kit->MovingPolygon(rimMover.get(), {{-5, -12}, {5, -12}, {5, 12}, {-5, 12}});
        rim->mId = "freeball";
    }
    SmartPtr<Mover> lidMover = kit->MakeMover(sweep, MID_X, bucketY - 18.0f);
    Poly* lid = kit->MovingPolygon(lidMover.get(), {{-50, -4}, {50, -4}, {50, 4}, {-50, 4}});
    lid->mId = "freeballcover";
    lid->mImageName = "catchercover";
    lid->SetActive(false);
    // The pyramid bumpers flank the bucket above its rims, their inner
    // slopes running down onto the rims. Each is a picture (sub id 1, never
    // touched) over an invisible wall of the same outline; the rules switch
    // both. The left picture keeps the place in the object order the single
    // bumper object had, and the rest come last, so the base level's other
    // objects keep their sort ids.
    const float bumperDX = 73.0f;
    const float bumperY = bucketY - 30.0f;
    const std::vector<TandoVector2> bumperOutline = {{-28, 14}, {0, -14}, {28, 14}};
    auto bumper = [&](float side, int subId) {
        SmartPtr<Mover> m = kit->MakeMover(sweep, MID_X + bumperDX * side, bumperY);
        Poly* part = kit->MovingPolygon(m.get(), bumperOutline);
        part->mId = "bumperhole";
        part->mSubId = subId;
        if (subId == 1)
            part->mImageName = side < 0 ? "leftbumper" : "rightbumper";
        part->SetActive(false);
    };
    bumper(-1.0f, 1);

    for (int side = -1; side <= 1; side += 2) {
        MoverPlan flap;
        flap.mType = 9;
        flap.mTime = 40;
        flap.mMaxAngle = 0.6f;
        SmartPtr<Mover> m = kit->MakeMover(flap, MID_X + 170.0f * side, 470.0f);
        Poly* flipper = kit->MovingPolygon(m.get(), {{-45, -5}, {45, -5}, {45, 5}, {-45, 5}});
        flipper->mId = "flipper";
        flipper->mMoving = false;
        flipper->SetActive(false);
    }

    static const int FEVER_SCORES[5] = {10000, 25000, 50000, 25000, 10000};
    for (int i = 0; i < 5; ++i) {
        Hole* fever = kit->CatchHole(65.0f + 130.0f * i, 545.0f, 120, 24, false);
        fever->mId = "fever";
        fever->mSubId = i + 1;
        fever->mScore = FEVER_SCORES[i];
        fever->mImageName = "catcherb";
        fever->SetActive(false);
    }

    bumper(-1.0f, 0);
    bumper(1.0f, 1);
    bumper(1.0f, 0);
}

} // namespace ZindleBundle
