/*
 * Checks a level in two passes: first where its objects stand, then what a fan of simulated shots
 * can touch. The placement pass turns objects into plain circles or segment lists and tests them
 * against the launcher, the walls and each other. The shot pass fires single balls through the
 * game's own collision manager, counts for each collidable zid how many shots touched it, and
 * reports those that none reached. Placement has to come first, because the shots move the level's
 * moving objects and leave them moved.
 */
#include "tools/bundle/LevelCheck.h"

#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "TandoAppFramework/Base/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace ZindleBundle {

using Tando::PI_F;

using namespace Tando;

namespace {

const float ANGLE_LIMIT_DEG = 85.5f; // the rules' aim constraint either side of up
const float START_AREA = 100.0f;     // nothing solid this close to the launcher's pivot
const float EDGE = 8.0f;             // zids keep this far inside the side walls
const float LOWEST_ZID = 515.0f;     // below this the bucket sweeps
const int MAX_SHOT_UPDATES = 2000;   // a ball still in play then is stuck
const int STUCK_UPDATES = 100;       // a ball that moves less than this far in so
const float STUCK_DISTANCE = 3.0f;   //   many updates rests on something

struct Segment {
    TandoVector2 a, b;
};

// Either a circle, using centre and radius, or a list of segments. mClosed marks segments that
// enclose an area, so a single line has no inside. The bounds are filled in for both kinds and let
// Overlap reject distant pairs cheaply.
struct Shape {
    PhysObj* mObj = nullptr;
    bool mCircle = false;
    TandoVector2 mCentre;
    float mRadius = 0.0f;
    std::vector<Segment> mSegments;
    bool mClosed = false;
    float mMinX = 0, mMinY = 0, mMaxX = 0, mMaxY = 0;
};

std::string Describe(PhysObj* obj)
{
    char text[96];
    const char* kind = obj->mType == PHYSOBJ_TYPE_BALL || obj->mType == PHYSOBJ_TYPE_ZIDBALL ? "peg"
                       : obj->mType == PHYSOBJ_TYPE_LINE                                     ? "line"
                       : obj->mType == PHYSOBJ_TYPE_HOLE                                     ? "hole"
                                                                                             : "shape";
    TandoVector2 c = obj->GetCenter();
    std::snprintf(text, sizeof text, "%s at (%.0f, %.0f)", kind, static_cast<double>(c.x), static_cast<double>(c.y));
    return text;
}

// Expects a fresh Shape, since segments are appended and never cleared. Returns false for types
// other than balls, lines and polygons and for a polygon without lines, so a shape that is not a
// circle has at least one segment.
bool MakeShape(PhysObj* obj, Shape* shape)
{
    shape->mObj = obj;
    if (obj->mType == PHYSOBJ_TYPE_ZIDBALL || obj->mType == PHYSOBJ_TYPE_BALL) {
        Ball* ball = static_cast<Ball*>(obj);
        shape->mCircle = true;
        shape->mCentre = TandoVector2(ball->mX, ball->mY);
        shape->mRadius = ball->mRadius;
        shape->mMinX = ball->mX - ball->mRadius;
        shape->mMaxX = ball->mX + ball->mRadius;
        shape->mMinY = ball->mY - ball->mRadius;
        shape->mMaxY = ball->mY + ball->mRadius;
        return true;
    }
    if (obj->mType == PHYSOBJ_TYPE_LINE) {
        Line* line = static_cast<Line*>(obj);
        shape->mSegments.push_back({TandoVector2(line->mX1, line->mY1), TandoVector2(line->mX2, line->mY2)});
    } else if (obj->mType == PHYSOBJ_TYPE_POLY) {
        Poly* poly = static_cast<Poly*>(obj);
        poly->EnsureLines();
        for (SmartPtr<Line>& line : poly->mLines)
            shape->mSegments.push_back({TandoVector2(line->mX1, line->mY1), TandoVector2(line->mX2, line->mY2)});
        shape->mClosed = true;
    } else {
        return false;
    }
    if (shape->mSegments.empty())
        return false;
    // The bounds start inside out, so the first point replaces all four.
    shape->mMinX = shape->mMinY = 1e9f;
    shape->mMaxX = shape->mMaxY = -1e9f;
    for (const Segment& s : shape->mSegments)
        for (const TandoVector2& p : {s.a, s.b}) {
            shape->mMinX = std::min(shape->mMinX, p.x);
            shape->mMaxX = std::max(shape->mMaxX, p.x);
            shape->mMinY = std::min(shape->mMinY, p.y);
            shape->mMaxY = std::max(shape->mMaxY, p.y);
        }
    return true;
}

// Projects the point onto the segment and clamps to its ends. For (0,0) to (10,0), the point
// (13,4) gives t = 1.3, clamped to 1, and a distance of 5 from the end. A segment of no length
// uses t = 0, which avoids dividing by zero.
float SegmentDistance(const TandoVector2& p, const Segment& s)
{
    TandoVector2 d = s.b - s.a;
    float len2 = d.x * d.x + d.y * d.y;
    float t = len2 > 0.0f ? ((p.x - s.a.x) * d.x + (p.y - s.a.y) * d.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    TandoVector2 q = s.a + d * t;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. In a
// square from 0 to 10, the point (4,5) crosses only the right edge.
bool Inside(const TandoVector2& p, const Shape& shape)
{
    if (!shape.mClosed)
        return false;
    bool in = false;
    for (const Segment& s : shape.mSegments) {
        // Comparing both ends with the same strict test counts a shared corner once and skips
        // level edges, so the division below never meets zero.
        if ((s.a.y > p.y) != (s.b.y > p.y)) {
            float x = s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
            if (p.x < x)
                in = !in;
        }
    }
    return in;
}

// The sign tells on which side of the line from o to a the point b lies; zero means all three are
// in line.
float Cross(const TandoVector2& o, const TandoVector2& a, const TandoVector2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True only when each segment's ends lie strictly on opposite sides of the other. Segments that
// merely touch or share an end give a zero and do not count, so pieces may be laid corner to
// corner.
bool SegmentsCross(const Segment& p, const Segment& q)
{
    float d1 = Cross(q.a, q.b, p.a), d2 = Cross(q.a, q.b, p.b);
    float d3 = Cross(p.a, p.b, q.a), d4 = Cross(p.a, p.b, q.b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool Overlap(const Shape& a, const Shape& b)
{
    if (a.mMaxX < b.mMinX || b.mMaxX < a.mMinX || a.mMaxY < b.mMinY || b.mMaxY < a.mMinY)
        return false;
    if (a.mCircle && b.mCircle) {
        TandoVector2 d = a.mCentre - b.mCentre;
        float reach = a.mRadius + b.mRadius;
        // The slack lets touching pegs pass: two of radius 10 are reported below the root of
        // 399.5, about 19.99 apart, rather than at 20.
        return d.x * d.x + d.y * d.y < reach * reach - 0.5f;
    }
    if (a.mCircle != b.mCircle) {
        const Shape& c = a.mCircle ? a : b;
        const Shape& s = a.mCircle ? b : a;
        if (Inside(c.mCentre, s))
            return true;
        for (const Segment& seg : s.mSegments)
            if (SegmentDistance(c.mCentre, seg) < c.mRadius - 0.25f)
                return true;
        return false;
    }
    for (const Segment& p : a.mSegments)
        for (const Segment& q : b.mSegments)
            if (SegmentsCross(p, q))
                return true;
    // With no edges crossing, one shape can still lie wholly within the other, and a single point
    // of each is enough to tell.
    return Inside(a.mSegments.front().a, b) || Inside(b.mSegments.front().a, a);
}

bool Solid(PhysObj* obj)
{
    return obj->mCollidable && obj->mType != PHYSOBJ_TYPE_HOLE && obj->mType != PHYSOBJ_TYPE_PLAIN;
}

// An object on a mover far from the ball is brought up to date only every
// few updates: in that time neither it nor the ball can cover the distance
// at which it is updated every time. Where it stands is a matter of its
// update count alone, so it stands where it would have.
const int FAR_UPDATE_EVERY = 4;
const float NEAR_DISTANCE = 64.0f;

struct MovingObject {
    PhysObj* mObj;
    // The object's update count when the check began; adding the clock gives the count it should
    // have reached.
    int32_t mStartCount;
    // Hubs are updated on every step, however far from the ball, because other objects take their
    // place from them.
    bool mHub;
};

// Tests the ball's centre against the object's box widened by 64 on each side. The box may be up
// to three steps old for an object that was far away.
bool Near(PhysObj* obj, Ball* ball)
{
    return obj->mLeft - NEAR_DISTANCE < ball->mX && ball->mX < obj->mRight + NEAR_DISTANCE &&
           obj->mTop - NEAR_DISTANCE < ball->mY && ball->mY < obj->mBottom + NEAR_DISTANCE;
}

// Updates the object to the clock's step; after a gap, the last step is a
// real update so the object's velocity is one step's movement.
void CatchUp(MovingObject& m, int32_t clock)
{
    // Relies on Update() raising the count by one. With a count of 16 and a target of 20, the
    // count jumps to 18 and two updates bring it to 19 and 20; with a gap of one, only the last
    // update runs.
    const int32_t target = m.mStartCount + clock;
    if (m.mObj->mMoveUpdateCnt == target)
        return;
    if (target - m.mObj->mMoveUpdateCnt > 1)
        m.mObj->mMoveUpdateCnt = target - 2;
    if (m.mObj->mMoveUpdateCnt == target - 2)
        m.mObj->Update();
    m.mObj->Update();
}

// The shot being run collects what its ball touches here.
// Keeps what a shot's ball touched.
class LevelCheckTouches : public CollisionListener {
public:
    // A set keeps repeated bounces off one object within a shot down to a single touch.
    void BallCollided(Ball*, PhysObj* other) override { mTouched.insert(other); }

    std::set<PhysObj*> mTouched;
};

// Measures to the surface, not the centre: a peg of radius 10 centred 105 away is at 95 and so
// falls inside the start area. The result is negative when the pivot lies within the circle.
float DistanceToLauncher(const Shape& s)
{
    TandoVector2 pivot(LAUNCHER_X, LAUNCHER_Y);
    if (s.mCircle) {
        TandoVector2 d = s.mCentre - pivot;
        return std::sqrt(d.x * d.x + d.y * d.y) - s.mRadius;
    }
    float best = 1e9f;
    for (const Segment& seg : s.mSegments)
        best = std::min(best, SegmentDistance(pivot, seg));
    return best;
}

} // namespace

// The fan opens at 175.5 degrees, left and slightly upward, passes straight down at 270 and closes
// at 364.5, right and slightly upward, 189 degrees in all.
float FirstShotAngle()
{
    return (90.0f + ANGLE_LIMIT_DEG) * PI_F / 180.0f;
}

float LastShotAngle()
{
    return (450.0f - ANGLE_LIMIT_DEG) * PI_F / 180.0f;
}

std::vector<std::string> CheckPlacement(ObjectList& level, ObjectList& base)
{
    std::vector<std::string> problems;
    std::vector<Shape> shapes;
    std::vector<Shape> walls;
    for (SmartPtr<PhysObj>& obj : base) {
        Shape shape;
        if (obj->mId == "wall" && MakeShape(obj.get(), &shape))
            walls.push_back(shape);
    }
    for (SmartPtr<PhysObj>& obj : level) {
        // The bounds apply to every zid, even one that is not solid; the tests further down apply
        // to solid objects, zid or not.
        if (obj->mZidInfo) {
            TandoVector2 c = obj->GetCenter();
            if (obj->mLeft < EDGE || obj->mRight > BOARD_WIDTH - EDGE || obj->mTop < 0.0f || c.y > LOWEST_ZID)
                problems.push_back(Describe(obj.get()) + " lies outside the play area");
        }
        Shape shape;
        if (!Solid(obj.get()) || !MakeShape(obj.get(), &shape))
            continue;
        if (DistanceToLauncher(shape) < START_AREA)
            problems.push_back(Describe(obj.get()) + " blocks the launcher's start area");
        // Moving objects sweep their paths; only where they start is checked.
        for (const Shape& other : shapes)
            if (Overlap(shape, other))
                problems.push_back(Describe(obj.get()) + " overlaps " + Describe(other.mObj));
        for (const Shape& wall : walls)
            if (Overlap(shape, wall))
                problems.push_back(Describe(obj.get()) + " overlaps a wall");
        // Added only after its own comparisons, so each pair is tested once and no object meets
        // itself.
        shapes.push_back(shape);
    }
    return problems;
}

LevelCheckResult CheckLevel(const std::string& name, ObjectList& level, ObjectList& base, int shots)
{
    LevelCheckResult result;
    result.mName = name;
    result.mShots = shots;
    result.mProblems = CheckPlacement(level, base);

    std::vector<PhysObj*> world;
    for (SmartPtr<PhysObj>& obj : base)
        world.push_back(obj.get());
    for (SmartPtr<PhysObj>& obj : level)
        world.push_back(obj.get());
    // Only objects on movers change from update to update: the ones that
    // can meet the ball, and the invisible hubs others ride.
    std::vector<MovingObject> moving;
    for (PhysObj* obj : world)
        if (obj->mMover && obj->mMoving && (obj->mCollidable || obj->mType == PHYSOBJ_TYPE_PLAIN))
            moving.push_back({obj, obj->mMoveUpdateCnt, obj->mType == PHYSOBJ_TYPE_PLAIN});
    std::map<PhysObj*, int> touches;
    std::vector<PhysObj*> zids;
    for (SmartPtr<PhysObj>& obj : level)
        if (obj->mZidInfo && obj->mCollidable) {
            // Only the level's collidable zids get an entry. The tally after each shot looks
            // objects up here, so walls and other scenery are ignored.
            touches[obj.get()] = 0;
            zids.push_back(obj.get());
        }
    result.mZids = static_cast<int>(zids.size());

    {
        // Each shot runs as the launcher's guide runs its probe: one ball
        // through the collision manager's one-ball update, so shots never
        // meet each other. Moving objects go on moving between shots.
        CollisionMgr cm;
        for (PhysObj* obj : world) {
            cm.AddObj(obj);
            obj->AddedToGame();
        }
        std::vector<Hole*> catchers;
        for (PhysObj* obj : world)
            if (obj->mType == PHYSOBJ_TYPE_HOLE && obj->mCollidable && !static_cast<Hole*>(obj)->mExit)
                catchers.push_back(static_cast<Hole*>(obj));
        SmartPtr<Gun> gun(new Gun());
        gun->SetPos(LAUNCHER_X, LAUNCHER_Y);
        const float first = FirstShotAngle();
        const float last = LastShotAngle();
        // The clock runs on through all shots. Starting it again for each one would set targets in
        // CatchUp below the counts the objects have already reached.
        int32_t clock = 0;
        for (int shot = 0; shot < shots; ++shot) {
            // Shots are spread evenly with both ends included, so 190 shots stand one degree
            // apart. A lone shot takes the first angle, which avoids dividing by zero.
            const float angle =
                shots > 1 ? first + (last - first) * static_cast<float>(shot) / static_cast<float>(shots - 1) : first;
            gun->mAngle = angle;
            gun->CalcPoints();
            SmartPtr<Ball> ball(new Ball(false));
            ball->SetPos(gun->mLaunchX, gun->mLaunchY);
            ball->mStationary = false;
            ball->mLive = false;
            float s, c;
            StableSinCos(angle, s, c);
            // The sine is negated because y grows downwards: at 270 degrees it is -1, and the ball
            // sets off straight down.
            ball->SetVelocity(gun->mSpeed * c, -gun->mSpeed * s);
            ball->AddedToGame();
            LevelCheckTouches touched;
            cm.SetListener(&touched);
            cm.SetIgnorePegs(false);
            cm.BeginUpdateOneBall(ball.get());
            TandoVector2 restPoint(ball->mX, ball->mY);
            for (int step = 0; step < MAX_SHOT_UPDATES; ++step) {
                ++clock;
                // Moving objects take their step before the ball does, so the collision update
                // compares positions of the same moment.
                for (MovingObject& m : moving)
                    if (m.mHub || clock % FAR_UPDATE_EVERY == 0 || Near(m.mObj, ball.get()))
                        CatchUp(m, clock);
                ball->Update();
                // Objects that move may have come near since the last look.
                if (!moving.empty())
                    cm.BeginUpdateOneBall(ball.get());
                cm.UpdateOneBall(ball.get(), nullptr);
                bool caught = false;
                for (Hole* hole : catchers)
                    caught = caught || hole->CheckCollision(ball.get(), &touched);
                // Looks at steps 99, 199 and so on, comparing only the positions at those moments.
                // A ball less than 3 from its last sampled place ends the shot, and the touches it
                // made still count.
                if (step % STUCK_UPDATES == STUCK_UPDATES - 1) {
                    const float dx = ball->mX - restPoint.x, dy = ball->mY - restPoint.y;
                    if (dx * dx + dy * dy < STUCK_DISTANCE * STUCK_DISTANCE)
                        break;
                    restPoint = TandoVector2(ball->mX, ball->mY);
                }
                if (caught || ball->mX < -10.0f || ball->mX > BOARD_WIDTH + 10.0f || ball->mY < -10.0f ||
                    ball->mY > BOARD_HEIGHT + 10.0f)
                    break;
            }
            // The listener is a local of this pass through the loop, so the manager must let go of
            // it before it is destroyed.
            cm.SetListener(nullptr);
            for (PhysObj* obj : touched.mTouched) {
                auto it = touches.find(obj);
                if (it != touches.end())
                    it->second += 1;
            }
        }
        cm.Clear();
    }

    long total = 0;
    // One more than any zid can score, so the first zid always replaces it; on a tie the earlier
    // zid keeps its place. Touches of 4, 0 and 5 give a least of 0, one untouched and a mean of 3.
    result.mLeastTouches = shots + 1;
    for (PhysObj* zid : zids) {
        int n = touches[zid];
        total += n;
        if (n == 0) {
            ++result.mUntouched;
            result.mProblems.push_back(Describe(zid) + " is touched by no shot");
        }
        if (n < result.mLeastTouches) {
            result.mLeastTouches = n;
            TandoVector2 c = zid->GetCenter();
            result.mLeastX = c.x;
            result.mLeastY = c.y;
        }
    }
    if (zids.empty()) {
        result.mLeastTouches = 0;
        result.mProblems.push_back("the level has no zids");
    } else {
        result.mMeanTouches = static_cast<double>(total) / static_cast<double>(zids.size());
    }
    return result;
}

} // namespace ZindleBundle
