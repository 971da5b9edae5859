// Cost of the ball flight: one board update of balls among pegs, lines,
// polygons, bricks and movers, beside a general-purpose 2-D engine (Box2D)
// doing the same work in the same run; and the collision manager's update and
// insertion at growing object counts.
//
// The Box2D world is built from our objects' own geometry, those our
// collision manager holds that a ball can touch (collidable objects only),
// as a Box2D user builds a level: every shape that does not move on one
// static body (pegs as circles, lines as edges, polygon and brick outlines
// cut into convex polygons, holes as sensors), the shapes on movers that
// move together one kinematic body following their path, sleeping off, 10
// units a metre (our fastest ball moves 0.7 m an update, well inside its
// limit of 2 m a step), one 10 ms step per update, the ball a bullet. On
// both sides a ball that leaves the board or stalls is dropped again from
// the top, and each side's drops and contacts per 1000 updates, its moving
// objects (Box2D: awake bodies) and its objects (ours: held and collidable;
// Box2D: bodies and shapes by type) are printed, so anyone can see that the
// two did the same work. Scenes: one ball among 100 pegs, a made-up dense
// level, and the bundle's level with the most zids. Box2D is built with the
// benchmark's own flags, as a game ships it, when the build is given its
// source (bench/fetch-box2d-source.sh); how it was built is printed.

#include "BenchSupport.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef ZINDLE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

using namespace Tando;

namespace {

const float DROP_Y = 20.0f;
const float DROP_VX = 0.3f;
// A ball that moved less than this in the last STALL_UPDATES is dropped again.
const int STALL_UPDATES = 100;
const float STALL_DISTANCE = 5.0f;

float DropX(int drops)
{
    return 100.0f + static_cast<float>((drops * 97) % 450);
}

bool OffBoard(float x, float y)
{
    return y > 600.0f || x < -20.0f || x > 670.0f;
}

// Per ball: where it was at the last stall check.
struct StallWatch {
    float x = 0.0f;
    float y = 0.0f;
    bool Stalled(float nx, float ny)
    {
        const float dx = nx - x;
        const float dy = ny - y;
        x = nx;
        y = ny;
        return dx * dx + dy * dy < STALL_DISTANCE * STALL_DISTANCE;
    }
};

// A board driven in the play field's order: objects, manager, plain moves.
class BenchBoard {
public:
    CollisionMgr mMgr;
    std::vector<SmartPtr<PhysObj>> mObjects;
    std::vector<Ball*> mBalls;
    std::vector<StallWatch> mWatch;
    int mUpdates = 0;
    int mDrops = 0;
    long mContacts = 0;

    ~BenchBoard() { mMgr.Clear(); }

    // A level's objects have joined their own board already.
    void Add(PhysObj* obj, bool added = false)
    {
        mObjects.push_back(SmartPtr<PhysObj>(obj));
        mMgr.AddObj(obj);
        if (obj->mType == 2) {
            mBalls.push_back(static_cast<Ball*>(obj));
            mWatch.push_back(StallWatch());
        }
        if (!added)
            obj->AddedToGame();
    }

    // The objects the manager holds (all the board's, as the play field
    // adds them) and those of them it sorts each update; those a ball can
    // touch, and of these the balls and the objects on movers: what Box2D is
    // given and keeps awake.
    int HeldObjects() const { return static_cast<int>(mMgr.EndPoints(CollisionMgr::Axis::X).size() / 2); }
    int HeldMoving() const { return static_cast<int>(mMgr.EndPoints(CollisionMgr::Axis::X).mMoving.size() / 2); }
    static bool Touchable(const PhysObj* obj) { return obj->mType == 2 || obj->mCollidable; }
    int CollidableObjects() const
    {
        int collidable = 0;
        for (const SmartPtr<PhysObj>& obj : mObjects)
            collidable += Touchable(obj.get());
        return collidable;
    }
    int MovingObjects() const
    {
        int moving = 0;
        for (const SmartPtr<PhysObj>& obj : mObjects)
            moving += Touchable(obj.get()) && CollisionMgr::IsMovingObj(obj.get());
        return moving;
    }

    void AddPegs(int count, float top)
    {
        int perRow = 15;
        for (int i = 0; i < count; ++i) {
            int row = i / perRow;
            int col = i % perRow;
            Ball* peg = new Ball(true);
            peg->SetPos(40.0f + static_cast<float>(row % 2) * 20.0f + 40.0f * static_cast<float>(col),
                        top + 30.0f * static_cast<float>(row));
            Add(peg);
        }
    }

    void AddWalls()
    {
        Add(new Line(0.0f, 0.0f, 0.0f, 600.0f));
        Add(new Line(650.0f, 600.0f, 650.0f, 0.0f));
    }

    void AddBall(float x)
    {
        Ball* ball = new Ball(false);
        ball->SetAbsPos(x, DROP_Y);
        ball->SetVelocity(DROP_VX, 0.0f);
        Add(ball);
    }

    void Step()
    {
        // As the board steps its objects.
        for (SmartPtr<PhysObj>& obj : mObjects) {
            if (!Ball::StepIdlePeg(obj.get()))
                obj->Update();
        }
        mMgr.Update(true);
        mContacts += static_cast<long>(mMgr.Collisions().size());
        ++mUpdates;
        const bool check = mUpdates % STALL_UPDATES == 0;
        for (size_t i = 0; i < mBalls.size(); ++i) {
            Ball* ball = mBalls[i];
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (OffBoard(ball->mX, ball->mY) || (check && mWatch[i].Stalled(ball->mX, ball->mY))) {
                ++mDrops;
                ball->SetAbsPos(DropX(mDrops), DROP_Y);
                ball->SetVelocity(DROP_VX, 0.0f);
                mWatch[i] = StallWatch{ball->mX, ball->mY};
            }
        }
    }
};

void BuildHundredPegs(BenchBoard& board)
{
    board.AddWalls();
    board.AddPegs(100, 100.0f);
    board.AddBall(200.0f);
}

void BuildDense(BenchBoard& board, int balls)
{
    board.AddWalls();
    board.AddPegs(300, 80.0f);
    for (int i = 0; i < 20; ++i) {
        Poly* poly = new Poly();
        poly->InitFromRect(30.0f + 30.0f * static_cast<float>(i), 60.0f + 25.0f * static_cast<float>(i % 20), 21.0f,
                           9.0f);
        poly->SetRotation(0.2f * static_cast<float>(i % 5));
        board.Add(poly);
    }
    for (int i = 0; i < 10; ++i) {
        Brick* brick = new Brick();
        brick->mCenterX = 60.0f + 60.0f * static_cast<float>(i);
        brick->mCenterY = 560.0f;
        brick->mAngle = static_cast<float>(36 * i);
        brick->InitFromParams();
        board.Add(brick);
    }
    for (int i = 0; i < 4; ++i) {
        Poly* slider = new Poly();
        slider->InitFromRect(100.0f + 130.0f * static_cast<float>(i), 500.0f, 51.0f, 9.0f);
        slider->mMover = new Mover();
        slider->mMover->mType = 2;
        slider->mMover->mRadius = 40;
        slider->mMover->mTime = 300 + 50 * i;
        slider->mMover->SetPos(slider->GetXPos(), slider->GetYPos());
        board.Add(slider);
    }
    for (int i = 0; i < balls; ++i)
        board.AddBall(150.0f + 150.0f * static_cast<float>(i));
}

// The bundle level with the most zids, loaded once onto a board of its own
// (pictures left out); null without a generated bundle.
Board* DenseBundleLevel(std::string* name)
{
    static ImageMgr cache;
    static GameServices services;
    static std::unique_ptr<Board> board;
    static std::string level;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (std::filesystem::is_directory(BenchSupport::BundleFolder() + "levels")) {
            services.mPictures = &cache;
            services.mResPathPrefix = "1024x768/";
            GameServices::Install(&services);
            cache.SetLoader([](const std::string&) -> MemoryImage* { return nullptr; });
            services.mPhysicalDisplayHeight = 600;
            level = BenchSupport::DensestLevel();
            board = BenchSupport::LoadBundleLevel(level, false);
        }
    }
    *name = level;
    return board.get();
}

// The level's own objects (its held ball left out) with balls dropped in.
void BuildBundleLevel(BenchBoard& bench, Board& level, int balls)
{
    for (const SmartPtr<PhysObj>& obj : level.Objects()) {
        if (obj->mType != 2)
            bench.Add(obj.get(), true);
    }
    for (int i = 0; i < balls; ++i)
        bench.AddBall(150.0f + 150.0f * static_cast<float>(i));
}

#ifdef ZINDLE_HAVE_BOX2D
const float UNITS_PER_METRE = 10.0f;
const float STEP_SECONDS = 0.01f;

b2Vec2 Metres(float x, float y)
{
    return b2Vec2(x / UNITS_PER_METRE, y / UNITS_PER_METRE);
}

// Counts the touching contacts of every step, as our manager records each
// collision of an update (a ball resting on a shape counts in each).
class ContactCounter : public b2ContactListener {
public:
    long mTouching = 0;
    void PreSolve(b2Contact*, const b2Manifold*) override { ++mTouching; }
};

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    return b2Cross(a - o, b - o);
}

// An anticlockwise outline cut into convex pieces Box2D's polygons take: a
// convex outline in fans of at most its vertex limit, any other by cutting
// off ears.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> points)
{
    std::vector<std::vector<b2Vec2>> pieces;
    const size_t n = points.size();
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i)
        convex = Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) >= 0.0f;
    if (convex) {
        for (size_t start = 1; start + 1 < n; start += b2_maxPolygonVertices - 2) {
            std::vector<b2Vec2> piece{points[0]};
            for (size_t i = start; i < n && piece.size() < static_cast<size_t>(b2_maxPolygonVertices); ++i)
                piece.push_back(points[i]);
            if (piece.size() >= 3)
                pieces.push_back(piece);
        }
        return pieces;
    }
    while (points.size() > 3) {
        const size_t m = points.size();
        size_t ear = m;
        for (size_t i = 0; i < m && ear == m; ++i) {
            const b2Vec2& a = points[(i + m - 1) % m];
            const b2Vec2& b = points[i];
            const b2Vec2& c = points[(i + 1) % m];
            if (Cross(a, b, c) <= 0.0f)
                continue;
            bool inside = false;
            for (size_t k = 0; k < m && !inside; ++k) {
                if (k == i || k == (i + 1) % m || k == (i + m - 1) % m)
                    continue;
                const b2Vec2& p = points[k];
                inside = Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
            }
            if (!inside)
                ear = i;
        }
        if (ear == m)
            break;
        pieces.push_back({points[(ear + m - 1) % m], points[ear], points[(ear + 1) % m]});
        points.erase(points.begin() + static_cast<long>(ear));
    }
    if (points.size() == 3 && Cross(points[0], points[1], points[2]) > 0.0f)
        pieces.push_back(points);
    return pieces;
}

// Box2D's copy of a board, built as its own users build a level: every shape
// that does not move on one static body, convex polygons for solid shapes,
// edges for lines; a shape on a mover is a kinematic body of its own that
// follows the mover's path.
class Box2DBoard {
public:
    // Gravity: ours is in units per update per update.
    b2World mWorld{Metres(0.0f, PhysObj::mDefaultGravity / (STEP_SECONDS * STEP_SECONDS))};
    ContactCounter mCounter;
    b2Body* mGround = nullptr;
    std::vector<b2Body*> mBalls;
    std::vector<StallWatch> mWatch;
    // A slider's body and its path over one period of its mover.
    struct Slider {
        b2Body* body;
        std::vector<b2Vec2> path;
        // The path less its start.
        std::vector<b2Vec2> moves;
    };
    std::vector<Slider> mSliders;
    int mUpdates = 0;
    int mDrops = 0;

    explicit Box2DBoard(const BenchBoard& source)
    {
        mWorld.SetAllowSleeping(false);
        mWorld.SetContactListener(&mCounter);
        b2BodyDef ground;
        mGround = mWorld.CreateBody(&ground);
        // What no ball can touch stays out, as it does out of our contacts.
        for (const SmartPtr<PhysObj>& obj : source.mObjects) {
            if (BenchBoard::Touchable(obj.get()))
                AddFrom(obj.get());
        }
    }

    long Contacts() const { return mCounter.mTouching; }

    int AwakeBodies() const
    {
        int awake = 0;
        for (const b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext())
            awake += body->IsAwake();
        return awake;
    }

    // The bodies of one type, and the shapes on them.
    int Bodies(b2BodyType type) const
    {
        int bodies = 0;
        for (const b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext())
            bodies += body->GetType() == type;
        return bodies;
    }
    int Shapes(b2BodyType type) const
    {
        int shapes = 0;
        for (const b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() != type)
                continue;
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                ++shapes;
        }
        return shapes;
    }

    // The body a shape centred at (cx, cy) goes on: the ground, or a
    // kinematic body of its own that follows its mover.
    b2Body* BodyFor(PhysObj* obj, float cx, float cy, b2Vec2* offset)
    {
        if (!obj->mMover) {
            *offset = Metres(0.0f, 0.0f);
            return mGround;
        }
        // Its path over one period, from where it starts.
        Mover mover = *obj->mMover;
        const b2Vec2 start = Metres(cx, cy);
        std::vector<b2Vec2> moves;
        for (int step = 0; step < std::max(mover.mTime, 1); ++step) {
            mover.CalcPos(step + 1, 0.0f);
            moves.push_back(Metres(mover.mX, mover.mY) - start);
        }
        // Shapes that move together (the bucket's walls and its catch, each
        // on a mover of its own) are one body, as a Box2D user makes them.
        for (const Slider& slider : mSliders) {
            if (slider.moves.size() != moves.size())
                continue;
            bool same = true;
            for (size_t i = 0; i < moves.size() && same; ++i)
                same = b2DistanceSquared(slider.moves[i], moves[i]) < 1e-8f;
            if (same) {
                *offset = slider.body->GetPosition();
                return slider.body;
            }
        }
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position = start;
        b2Body* body = mWorld.CreateBody(&def);
        Slider slider{body, {}, moves};
        for (const b2Vec2& move : moves)
            slider.path.push_back(start + move);
        mSliders.push_back(slider);
        *offset = start;
        return body;
    }

    void AddFrom(PhysObj* obj)
    {
        if (Ball* ball = dynamic_cast<Ball*>(obj)) {
            if (ball->mType == 2)
                AddBall(ball->mX, ball->mY, ball->mRadius);
            else
                AddPeg(ball);
        } else if (Poly* poly = dynamic_cast<Poly*>(obj)) {
            AddOutline(poly);
        } else if (Hole* hole = dynamic_cast<Hole*>(obj)) {
            AddHole(hole);
        } else if (Line* line = dynamic_cast<Line*>(obj)) {
            b2Vec2 offset;
            b2Body* body = BodyFor(line, line->GetXPos(), line->GetYPos(), &offset);
            b2EdgeShape edge;
            edge.SetTwoSided(Metres(line->mX1, line->mY1) - offset, Metres(line->mX2, line->mY2) - offset);
            body->CreateFixture(&edge, 0.0f)->SetRestitution(0.82f);
        }
    }

    void AddPeg(Ball* peg)
    {
        b2Vec2 offset;
        b2Body* body = BodyFor(peg, peg->mX, peg->mY, &offset);
        b2CircleShape shape;
        shape.m_p = Metres(peg->mX, peg->mY) - offset;
        shape.m_radius = peg->mRadius / UNITS_PER_METRE;
        body->CreateFixture(&shape, 0.0f)->SetRestitution(0.9f);
    }

    // The polygon's outline through its edge lines, cut into convex pieces.
    void AddOutline(Poly* poly)
    {
        poly->EnsureLines();
        const float cx = poly->mCenterX;
        const float cy = poly->mCenterY;
        b2Vec2 offset;
        std::vector<b2Vec2> points;
        for (const SmartPtr<Line>& line : poly->mLines) {
            const b2Vec2 p = Metres(line->mX1, line->mY1);
            if (points.empty() || b2DistanceSquared(points.back(), p) > b2_linearSlop * b2_linearSlop)
                points.push_back(p);
        }
        while (points.size() > 2 && b2DistanceSquared(points.front(), points.back()) <= b2_linearSlop * b2_linearSlop)
            points.pop_back();
        if (points.size() < 3)
            return;
        float area = 0.0f;
        for (size_t i = 0; i < points.size(); ++i)
            area += b2Cross(points[i], points[(i + 1) % points.size()]);
        if (area < 0.0f)
            std::reverse(points.begin(), points.end());
        b2Body* body = BodyFor(poly, cx, cy, &offset);
        for (b2Vec2& p : points)
            p -= offset;
        for (const std::vector<b2Vec2>& piece : ConvexPieces(points)) {
            // Slivers would make Box2D fall back to a box of its own.
            float pieceArea = 0.0f;
            for (size_t i = 0; i < piece.size(); ++i)
                pieceArea += b2Cross(piece[i], piece[(i + 1) % piece.size()]);
            if (pieceArea < 1e-4f)
                continue;
            b2PolygonShape shape;
            shape.Set(piece.data(), static_cast<int32>(piece.size()));
            body->CreateFixture(&shape, 0.0f)->SetRestitution(0.82f);
        }
    }

    // A hole catches a ball without turning it: a sensor, its box or the
    // ellipse inscribed in it (as an octagon).
    void AddHole(Hole* hole)
    {
        b2Vec2 offset;
        b2Body* body = BodyFor(hole, hole->mX, hole->mY, &offset);
        const float hw = static_cast<float>(hole->mWidth) / 2.0f;
        const float hh = static_cast<float>(hole->mHeight) / 2.0f;
        std::vector<b2Vec2> points;
        const int corners = hole->mCircular ? 8 : 4;
        for (int i = 0; i < corners; ++i) {
            const float turn =
                (static_cast<float>(i) + (hole->mCircular ? 0.0f : 0.5f)) * 2.0f * b2_pi / static_cast<float>(corners);
            const float scale = hole->mCircular ? 1.0f : std::sqrt(2.0f);
            points.push_back(Metres(hole->mX + hw * scale * std::cos(turn), hole->mY + hh * scale * std::sin(turn)) -
                             offset);
        }
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int32>(points.size()));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
    }

    void AddBall(float x, float y, float radius)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.position = Metres(x, y);
        def.linearVelocity = Metres(DROP_VX / STEP_SECONDS, 0.0f);
        b2Body* body = mWorld.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius / UNITS_PER_METRE;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        body->CreateFixture(&fixture);
        mBalls.push_back(body);
        mWatch.push_back(StallWatch{x, y});
    }

    void Step()
    {
        // Sliders reach their mover's next place at the end of the step.
        for (Slider& slider : mSliders) {
            const b2Vec2 next = slider.path[static_cast<size_t>(mUpdates) % slider.path.size()];
            b2Vec2 v = next - slider.body->GetPosition();
            v *= 1.0f / STEP_SECONDS;
            slider.body->SetLinearVelocity(v);
        }
        mWorld.Step(STEP_SECONDS, 8, 3);
        ++mUpdates;
        const bool check = mUpdates % STALL_UPDATES == 0;
        for (size_t i = 0; i < mBalls.size(); ++i) {
            b2Body* ball = mBalls[i];
            const b2Vec2 p = ball->GetPosition();
            const float x = p.x * UNITS_PER_METRE;
            const float y = p.y * UNITS_PER_METRE;
            if (OffBoard(x, y) || (check && mWatch[i].Stalled(x, y))) {
                ++mDrops;
                ball->SetTransform(Metres(DropX(mDrops), DROP_Y), 0.0f);
                ball->SetLinearVelocity(Metres(DROP_VX / STEP_SECONDS, 0.0f));
                ball->SetAngularVelocity(0.0f);
                mWatch[i] = StallWatch{DropX(mDrops), DROP_Y};
            }
        }
    }
};
#endif

double ThreadMicros()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The thread's own processor time: on a shared machine the wall clock also
// counts the time other programs ran.
template <class Board>
double MicrosPerStep(Board& board, int steps)
{
    const double start = ThreadMicros();
    for (int i = 0; i < steps; ++i)
        board.Step();
    return (ThreadMicros() - start) / steps;
}

// Times both sides on the same scene in alternating rounds (the best round
// of each counts) and reports our time, Box2D's, the ratio (ours over
// Box2D's) and each side's drops and contacts per 1000 updates.
struct Comparison {
    double oursMicros = 0.0;
    double oursDrops = 0.0;
    double oursContacts = 0.0;
    double theirMicros = 0.0;
    double theirDrops = 0.0;
    double theirContacts = 0.0;
    int oursHeld = 0;
    int oursHeldMoving = 0;
    int oursCollidable = 0;
    int oursMoving = 0;
    int theirStatic = 0;
    int theirStaticShapes = 0;
    int theirKinematic = 0;
    int theirKinematicShapes = 0;
    int theirDynamic = 0;
    int theirAwake = 0;
};

template <class Build>
Comparison Compare(const char* scene, Build build)
{
    const int WARM = 300;
    const int ROUND = 4000;
    // Enough rounds that each side's best one falls in a quiet moment on a
    // busy machine.
    const int ROUNDS = 8;
    BenchBoard ours;
    build(ours);
#ifdef ZINDLE_HAVE_BOX2D
    Box2DBoard theirs(ours);
#endif
    for (int i = 0; i < WARM; ++i) {
        ours.Step();
#ifdef ZINDLE_HAVE_BOX2D
        theirs.Step();
#endif
    }
    const int oursDrops0 = ours.mDrops;
    const long oursContacts0 = ours.mContacts;
    double oursBest = 1e30;
#ifdef ZINDLE_HAVE_BOX2D
    const int theirDrops0 = theirs.mDrops;
    const long theirContacts0 = theirs.Contacts();
    double theirBest = 1e30;
#endif
    for (int round = 0; round < ROUNDS; ++round) {
        oursBest = std::min(oursBest, MicrosPerStep(ours, ROUND));
#ifdef ZINDLE_HAVE_BOX2D
        theirBest = std::min(theirBest, MicrosPerStep(theirs, ROUND));
#endif
    }
    const double per1000 = 1000.0 / (ROUND * ROUNDS);
    Comparison c;
    c.oursMicros = oursBest;
    c.oursHeld = ours.HeldObjects();
    c.oursHeldMoving = ours.HeldMoving();
    c.oursCollidable = ours.CollidableObjects();
    c.oursMoving = ours.MovingObjects();
    c.oursDrops = (ours.mDrops - oursDrops0) * per1000;
    c.oursContacts = static_cast<double>(ours.mContacts - oursContacts0) * per1000;
#ifdef ZINDLE_HAVE_BOX2D
    c.theirMicros = theirBest;
    c.theirDrops = (theirs.mDrops - theirDrops0) * per1000;
    c.theirContacts = static_cast<double>(theirs.Contacts() - theirContacts0) * per1000;
    c.theirStatic = theirs.Bodies(b2_staticBody);
    c.theirStaticShapes = theirs.Shapes(b2_staticBody);
    c.theirKinematic = theirs.Bodies(b2_kinematicBody);
    c.theirKinematicShapes = theirs.Shapes(b2_kinematicBody);
    c.theirDynamic = theirs.Bodies(b2_dynamicBody);
    c.theirAwake = theirs.AwakeBodies();
    std::printf("%s: ours %.2f us, Box2D %.2f us, ratio %.2fx; per 1000 updates: drops %.1f / %.1f, "
                "contacts %.0f / %.0f; moving objects / awake bodies %d / %d (ours / Box2D)\n"
                "  objects: ours %d held (%d moving), %d collidable (%d moving); Box2D %d static body with %d shapes, "
                "%d kinematic bodies with %d shapes, %d dynamic bodies\n"
                "  Box2D: %s\n",
                scene, c.oursMicros, c.theirMicros, c.oursMicros / c.theirMicros, c.oursDrops, c.theirDrops,
                c.oursContacts, c.theirContacts, c.oursMoving, c.theirAwake, c.oursHeld, c.oursHeldMoving,
                c.oursCollidable, c.oursMoving, c.theirStatic, c.theirStaticShapes, c.theirKinematic,
                c.theirKinematicShapes, c.theirDynamic, ZINDLE_BOX2D_BUILD);
#else
    std::printf("%s: ours %.2f us (Box2D not installed)\n", scene, c.oursMicros);
#endif
    return c;
}

// The comparison runs once per scene, however often the benchmark library
// calls the benchmark; its figures become the benchmark's counters.
template <class Build>
void CompareWithBox2D(benchmark::State& state, const char* scene, Build build)
{
    static std::map<std::string, Comparison> done;
    auto it = done.find(scene);
    if (it == done.end())
        it = done.emplace(scene, Compare(scene, build)).first;
    const Comparison& c = it->second;
    state.counters["ours_us"] = c.oursMicros;
    state.counters["ours_drops_1k"] = c.oursDrops;
    state.counters["ours_contacts_1k"] = c.oursContacts;
    state.counters["ours_held"] = c.oursHeld;
    state.counters["ours_collidable"] = c.oursCollidable;
#ifdef ZINDLE_HAVE_BOX2D
    state.counters["box2d_us"] = c.theirMicros;
    state.counters["ours_over_box2d"] = c.oursMicros / c.theirMicros;
    state.counters["box2d_drops_1k"] = c.theirDrops;
    state.counters["box2d_contacts_1k"] = c.theirContacts;
    state.counters["ours_moving"] = c.oursMoving;
    state.counters["box2d_awake"] = c.theirAwake;
    state.counters["box2d_static_shapes"] = c.theirStaticShapes;
    state.counters["box2d_kinematic"] = c.theirKinematic;
    state.counters["box2d_dynamic"] = c.theirDynamic;
#endif
}

void BM_OneBallAmong100Pegs(benchmark::State& state)
{
    BenchBoard board;
    BuildHundredPegs(board);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state)
        board.Step();
    CompareWithBox2D(state, "1 ball among 100 pegs", BuildHundredPegs);
}
BENCHMARK(BM_OneBallAmong100Pegs)->Unit(benchmark::kMicrosecond);

void BM_DenseBoardUpdate(benchmark::State& state)
{
    int balls = static_cast<int>(state.range(0));
    BenchBoard board;
    BuildDense(board, balls);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state)
        board.Step();
    char scene[64];
    std::snprintf(scene, sizeof scene, "dense level, %d ball%s", balls, balls == 1 ? "" : "s");
    CompareWithBox2D(state, scene, [balls](BenchBoard& other) { BuildDense(other, balls); });
}
BENCHMARK(BM_DenseBoardUpdate)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DenseBundleLevelUpdate(benchmark::State& state)
{
    const int balls = static_cast<int>(state.range(0));
    std::string name;
    Board* level = DenseBundleLevel(&name);
    if (!level) {
        state.SkipWithError("no generated bundle level");
        return;
    }
    BenchBoard board;
    BuildBundleLevel(board, *level, balls);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state)
        board.Step();
    char scene[128];
    std::snprintf(scene, sizeof scene, "bundle level %s, %d balls", name.c_str(), balls);
    CompareWithBox2D(state, scene, [level, balls](BenchBoard& other) { BuildBundleLevel(other, *level, balls); });
    state.SetLabel(name + ": " + std::to_string(board.mObjects.size()) + " objects");
}
BENCHMARK(BM_DenseBundleLevelUpdate)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_CollisionMgrUpdate(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    BenchBoard board;
    board.AddWalls();
    board.AddPegs(count, 60.0f);
    board.AddBall(200.0f);
    for (int i = 0; i < 200; ++i)
        board.Step();
    for (auto _ : state) {
        // The ball's own update keeps its swept box current; the manager's
        // update is what is measured around it.
        for (Ball* ball : board.mBalls)
            ball->Update();
        board.mMgr.Update(true);
        for (Ball* ball : board.mBalls) {
            if (!ball->mMoved)
                ball->DoNonCollideUpdate();
            if (OffBoard(ball->mX, ball->mY))
                ball->SetAbsPos(200.0f, DROP_Y);
        }
    }
}
BENCHMARK(BM_CollisionMgrUpdate)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CollisionMgrInsertion(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<SmartPtr<Ball>> pegs;
    for (int i = 0; i < count; ++i) {
        Ball* peg = new Ball(true);
        peg->SetPos(40.0f + 40.0f * static_cast<float>(i % 15) + (i / 15 % 2) * 20.0f,
                    60.0f + 30.0f * static_cast<float>(i / 15));
        pegs.push_back(SmartPtr<Ball>(peg));
    }
    for (auto _ : state) {
        CollisionMgr mgr;
        for (SmartPtr<Ball>& peg : pegs)
            mgr.AddObj(peg.get());
        benchmark::DoNotOptimize(mgr.EndPoints(CollisionMgr::Axis::X).mStatics.data());
        mgr.Clear();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CollisionMgrInsertion)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
