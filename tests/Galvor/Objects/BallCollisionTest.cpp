// One update of a moving ball against shapes: bounce and roll values, the
// zid and ball-ball responses, fireball pass-through and the sub-step limit.

#include "Galvor/Objects/Ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Base/SmartPtr.h"

using namespace Tando;

namespace {

// Runs a ball through one collision step at a time against Lines, Polys and stationary Balls, then
// checks its speed, place and contacts. Most tests build a shape vector and call DoCollideUpdate,
// which moves the ball and reports each contact to gBallCollisionRecorder; a few call
// CheckCollision, DoBallZidCollision or CheckBallCollision directly to look at one part of that
// work. The recorder appends to the file-wide gContacts, which SetUp empties before each test, so
// a test that checks contacts of several updates has to clear it in between. Shape vectors hold
// raw pointers, so the SmartPtrs beside them must stay alive.
std::vector<std::pair<PhysObj*, PhysObj*>> gContacts;

class BallCollisionRecorder : public CollisionListener {
public:
    // The ball whose update found the contact goes first, the thing it met second; the checks on
    // first and second rely on that order.
    void BallCollided(Ball* ball, PhysObj* other) override { gContacts.push_back({ball, other}); }
};
BallCollisionRecorder gBallCollisionRecorder;

class BallCollision : public ::testing::Test {
protected:
    // The vector outlives the fixture, so without this it would carry counts and dangling pointers
    // over from the test before.
    void SetUp() override { gContacts.clear(); }

    // Builds a game ball of the default radius 6. Unlike Ball::Update, setting the velocity here
    // applies no gravity, so the given speeds are exactly those that reach the collision code.
    SmartPtr<Ball> MovingBall(float x, float y, float vx, float vy)
    {
        SmartPtr<Ball> ball(new Ball(false));
        ball->SetPos(x, y);
        ball->SetVelocity(vx, vy);
        return ball;
    }
    // Builds a stationary ball, also of radius 6. It carries no zid mark until a test calls
    // SetIsZid on it.
    SmartPtr<Ball> Peg(float x, float y)
    {
        SmartPtr<Ball> peg(new Ball(true));
        peg->SetPos(x, y);
        return peg;
    }
};

// A floor from x 0 to 200 at y 100 and a wall from y 0 to 200 at x 100.
struct CollisionCase {
    const char* name;
    // Picks the line and also which velocity component is the normal one: x for the wall, y for
    // the floor.
    bool wall;
    float speed;
    // 0 leaves the line on the default restitution of 0.82; another value replaces it.
    float bouncy;
    // The ball moves towards larger x or y to reach the surface, so a negative value means it has
    // turned back.
    float expectNormalSpeed; // along the surface normal after the update
    bool rolls;
};

TEST_F(BallCollision, BounceAndRollOffLines)
{
    // The expected speeds are the incoming speed times the restitution: 5 * 0.82 = 4.1, 0.5 * 0.82
    // = 0.41 and 5 * 0.5 = 2.5. The floor case at speed 1 loses its whole normal speed and rolls,
    // while the even slower wall case still bounces, so the slope of the surface matters as well
    // as the speed.
    const CollisionCase cases[] = {
        {"fast onto a floor bounces at 0.82", false, 5.0f, 0.0f, -4.1f, false},
        {"slow onto a floor rolls", false, 1.0f, 0.0f, 0.0f, true},
        {"slow into a wall still bounces", true, 0.5f, 0.0f, -0.41f, false},
        {"own restitution", false, 5.0f, 0.5f, -2.5f, false},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<Line> line(c.wall ? new Line(100.0f, 0.0f, 100.0f, 200.0f) : new Line(0.0f, 100.0f, 200.0f, 100.0f));
        line->mBouncy = c.bouncy;
        // Touching the surface, moving into it.
        SmartPtr<Ball> ball =
            c.wall ? MovingBall(94.0f, 50.0f, c.speed, 0.0f) : MovingBall(50.0f, 94.0f, 0.7f, c.speed);
        std::vector<PhysObj*> shapes{line.get()};
        EXPECT_TRUE(ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder));
        float normalSpeed = c.wall ? ball->mVelX : ball->mVelY;
        EXPECT_NEAR(normalSpeed, c.expectNormalSpeed, 1e-5);
        // A roll sets the counter to 0. A new ball starts it at 1000000, so a plain bounce can't
        // be mistaken for a roll.
        EXPECT_EQ(ball->mUpdatesSinceRoll == 0, c.rolls);
        if (!c.wall) {
            // A bounce scales the speed along the floor too: 0.7 * 0.82 = 0.574, or 0.7 * 0.5 =
            // 0.35 with the line's own restitution. A roll leaves it at 0.7.
            EXPECT_FLOAT_EQ(ball->mVelX, c.rolls ? 0.7f : 0.7f * (c.bouncy != 0.0f ? c.bouncy : 0.82f));
        }
        EXPECT_TRUE(ball->mCollided);
        EXPECT_TRUE(ball->mMoved);
        ASSERT_EQ(gContacts.size(), 1u);
        EXPECT_EQ(gContacts[0].second, line.get());
        // SetUp does not run between loop passes, so the next case would otherwise count two
        // contacts.
        gContacts.clear();
    }
}

TEST_F(BallCollision, BounceSpeedCapAndStopReset)
{
    SmartPtr<Line> line(new Line(0.0f, 100.0f, 200.0f, 100.0f));
    // The uncapped bounce would be 5 * 0.82 = 4.1, well above this limit, so the result shows the
    // cap and not the restitution.
    line->mMaxBounceVel = 2.0f;
    line->mBallStopReset = true;
    SmartPtr<Ball> ball = MovingBall(50.0f, 94.0f, 0.0f, 5.0f);
    // Starts above 0 so that the reset by the line can be seen.
    ball->mBallStopCount = 30;
    std::vector<PhysObj*> shapes{line.get()};
    ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder);
    EXPECT_NEAR(ball->mVelY, -2.0f, 1e-6);
    EXPECT_EQ(ball->mBallStopCount, 0);

    // A roll zeroes it too.
    SmartPtr<Ball> slow = MovingBall(50.0f, 94.0f, 0.0f, 1.0f);
    slow->mBallStopCount = 30;
    slow->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder);
    EXPECT_EQ(slow->mUpdatesSinceRoll, 0);
    EXPECT_EQ(slow->mBallStopCount, 0);
}

TEST_F(BallCollision, RestOfTheUpdateIsSpentOnTheNewVelocity)
{
    SmartPtr<Line> line(new Line(0.0f, 100.0f, 200.0f, 100.0f));
    // The ball's lower edge starts at 84 + 6 = 90, 10 units above the floor, so a step of 12 meets
    // it part way through.
    SmartPtr<Ball> ball = MovingBall(50.0f, 84.0f, 0.0f, 12.0f);
    std::vector<PhysObj*> shapes{line.get()};
    TandoVector2 firstHit;
    ball->DoCollideUpdate(shapes, &firstHit, &gBallCollisionRecorder);
    // The reported point is the ball's centre at contact, 100 - 6 = 94, not the point on the
    // floor.
    EXPECT_NEAR(firstHit.y, 94.0f, 1e-4);
    // Hit after 10.01 of 12 units, then the rest of the update at -9.84.
    EXPECT_NEAR(ball->mY, 94.0f - 9.84f * (1.99f / 12.0f), 1e-4);
    // The drawn position stays at the impact, while the ball itself has already gone back up to
    // about 92.37.
    EXPECT_NEAR(ball->mDrawY, 94.0f, 1e-4);
}

TEST_F(BallCollision, NoShapesMovesByVelocityWithoutTouchingTheBox)
{
    SmartPtr<Ball> ball = MovingBall(10.0f, 10.0f, 1.0f, 2.0f);
    std::vector<PhysObj*> none;
    EXPECT_FALSE(ball->DoCollideUpdate(none, nullptr, &gBallCollisionRecorder));
    EXPECT_EQ(ball->mX, 11.0f);
    EXPECT_EQ(ball->mY, 12.0f);
    // The box still belongs to the place before the move, 10 - 6 = 4; the next Update rebuilds it.
    EXPECT_EQ(ball->mLeft, 4.0f);
    EXPECT_TRUE(ball->mMoved);
}

TEST_F(BallCollision, StationaryAndInactiveBallsDoNotMove)
{
    SmartPtr<Ball> peg = Peg(10.0f, 10.0f);
    // Gives the peg a velocity to show that being stationary wins over it.
    peg->SetVelocity(1.0f, 1.0f);
    std::vector<PhysObj*> none;
    EXPECT_FALSE(peg->DoCollideUpdate(none, nullptr, &gBallCollisionRecorder));
    EXPECT_FALSE(peg->mMoved);
    SmartPtr<Ball> off = MovingBall(10.0f, 10.0f, 1.0f, 1.0f);
    off->mCollidable = false;
    EXPECT_FALSE(off->DoCollideUpdate(none, nullptr, &gBallCollisionRecorder));
    EXPECT_EQ(off->mX, 10.0f);
}

TEST_F(BallCollision, HeadOnIntoARoundZid)
{
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    SmartPtr<Ball> ball = MovingBall(80.0f, 100.0f, 3.0f, 0.0f);
    ball->SetPos(100.0f - 11.99f, 100.0f); // at contact distance
    std::vector<PhysObj*> shapes{peg.get()};
    EXPECT_TRUE(ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder));
    // A peg returns 0.8 of the speed, 3 * 0.8 = 2.4, against 0.82 for a line.
    EXPECT_NEAR(ball->mVelX, -2.4f, 1e-5);
    // The normal points from the peg towards the ball.
    EXPECT_EQ(ball->mLastNormal, TandoVector2(-1.0f, 0.0f));
    EXPECT_EQ(peg->mX, 100.0f);
    ASSERT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].second, peg.get());
}

TEST_F(BallCollision, SlowContactWithAZidRollsRoundIt)
{
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    // 88.01 is 11.99 from the peg's centre, the contact distance for two radii of 6.
    SmartPtr<Ball> ball = MovingBall(88.01f, 100.0f, 0.5f, 0.0f);
    ball->DoBallZidCollision(peg.get(), &gBallCollisionRecorder);
    EXPECT_EQ(ball->mUpdatesSinceRoll, 0);
    EXPECT_NEAR(ball->mVelX, 0.5f - 0.45f, 1e-6);
}

TEST_F(BallCollision, OverlappingAZidWhileMovingAwayStillMakesAContact)
{
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    SmartPtr<Ball> ball = MovingBall(92.0f, 100.0f, -2.0f, 0.0f);
    // The time is read as well as written: it holds the earliest impact so far. An overlap
    // replaces 0.7 with 0, even though the ball is leaving.
    float t = 0.7f;
    TandoVector2 hit;
    EXPECT_TRUE(peg->CheckCollision(TandoVector2(ball->mX, ball->mY), TandoVector2(-2.0f, 0.0f), 6.0f, t, hit));
    EXPECT_EQ(t, 0.0f);
    std::vector<PhysObj*> shapes{peg.get()};
    EXPECT_TRUE(ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder));
    ASSERT_GE(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].second, peg.get());
    // Pushed out to touching.
    EXPECT_GE(100.0f - ball->mX, 11.99f);
}

TEST_F(BallCollision, ZidAtRestIsNeverMetWithoutOverlap)
{
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    float t = 1.0f;
    TandoVector2 hit;
    // The centres are 20 apart and the radii add up to 12, so with no movement there is no impact
    // and t keeps its value.
    EXPECT_FALSE(peg->CheckCollision(TandoVector2(80.0f, 100.0f), TandoVector2(0.0f, 0.0f), 6.0f, t, hit));
    EXPECT_EQ(t, 1.0f);
}

TEST_F(BallCollision, TwoMovingBallsHeadOn)
{
    SmartPtr<Ball> a = MovingBall(100.0f, 100.0f, 2.0f, 0.0f);
    // The centres are 11 apart where 12 is touching. Each ball gives way by half of the missing
    // unit, to 99.5 and 111.5, and both turn back with 0.9 of their speed, 2 * 0.9 = 1.8.
    SmartPtr<Ball> b = MovingBall(111.0f, 100.0f, -2.0f, 0.0f);
    EXPECT_TRUE(a->CheckBallCollision(b.get(), &gBallCollisionRecorder));
    EXPECT_NEAR(a->mVelX, -1.8f, 1e-5);
    EXPECT_NEAR(b->mVelX, 1.8f, 1e-5);
    EXPECT_FLOAT_EQ(a->mX, 99.5f);
    EXPECT_FLOAT_EQ(b->mX, 111.5f);
    ASSERT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].first, a.get());
    EXPECT_FALSE(a->CheckBallCollision(MovingBall(200.0f, 100.0f, 0.0f, 0.0f).get(), &gBallCollisionRecorder));
}

TEST_F(BallCollision, FireballPassesTheFirstZidAndFindsOnlyEarlierImpactsAfter)
{
    SmartPtr<Ball> first = Peg(100.0f, 100.0f);
    SmartPtr<Ball> second = Peg(100.0f, 108.0f);
    first->SetIsZid(true);
    second->SetIsZid(true);
    // With the fireball radius of 10, contact comes at about 16 from a peg's centre: near y 84 for
    // the first peg and y 92 for the second. Both lie within the step from 80 to 95, yet after
    // passing the first the search accepts only earlier times, so the second goes unreported.
    SmartPtr<Ball> ball = MovingBall(100.0f, 80.0f, 0.0f, 15.0f);
    ball->SetFireball(true);
    EXPECT_EQ(ball->mRadius, 10.0f);
    std::vector<PhysObj*> shapes{first.get(), second.get()};
    // A zid that is passed through counts as a contact for the listener but not as a collision in
    // the result.
    EXPECT_FALSE(ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder));
    ASSERT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].second, first.get());
    // The update shortens the caller's own vector, so a list can't be reused as if it were
    // unchanged.
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(ball->mVelY, 15.0f);
    EXPECT_EQ(ball->mY, 95.0f);

    // Next update the ball overlaps the second peg: a contact at time 0.
    gContacts.clear();
    std::vector<PhysObj*> next{second.get()};
    ball->DoCollideUpdate(next, nullptr, &gBallCollisionRecorder);
    EXPECT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(ball->mVelY, 15.0f); // a fireball keeps its speed through zids
}

TEST_F(BallCollision, SubStepsAreLimitedToTwenty)
{
    // Walls closer than the ball is wide: each push-out lands in the other.
    SmartPtr<Line> left(new Line(0.0f, 0.0f, 0.0f, 200.0f));
    SmartPtr<Line> right(new Line(10.0f, 0.0f, 10.0f, 200.0f));
    // The ball is 12 wide in a gap of 10, so it overlaps both walls by 1 from the start and no
    // push-out can free it. The contact count shows where the loop gives up.
    SmartPtr<Ball> ball = MovingBall(5.0f, 100.0f, 0.0f, 0.0f);
    std::vector<PhysObj*> shapes{left.get(), right.get()};
    ball->DoCollideUpdate(shapes, nullptr, &gBallCollisionRecorder);
    EXPECT_EQ(gContacts.size(), 20u);
    EXPECT_FALSE(std::isnan(ball->mX));
}

TEST_F(BallCollision, SpinningPolygonAddsItsSpin)
{
    SmartPtr<Poly> poly(new Poly());
    // The rectangle's centre is at 100, 110: a width of 201 from x 0 spans 0 to 200, and a height
    // of 21 from y 100 spans 100 to 120.
    poly->InitFromRect(0.0f, 100.0f, 201.0f, 21.0f);
    poly->mAngularVel = 0.01f;
    float t = 1.0f;
    TandoVector2 hitPos, normal, hitVel, spin;
    bool allowKiss = false;
    ASSERT_TRUE(poly->CheckCollision(TandoVector2(150.0f, 92.0f), TandoVector2(0.0f, 3.0f), 6.0f, t, hitPos, normal,
                                     hitVel, spin, allowKiss));
    // Contact 50 right of the centre and about 16 above it.
    EXPECT_NEAR(spin.x, 0.01f * (hitPos.y - 110.0f), 1e-6);
    // The spin at an offset (dx, dy) from the centre is (dy, -dx) times the angular speed, and it
    // comes back apart from hitVel.
    EXPECT_NEAR(spin.y, -0.01f * 50.0f, 1e-6);
}

TEST_F(BallCollision, LookAheadTestsPolygonsAndZidsOnly)
{
    SmartPtr<Ball> ball = MovingBall(100.0f, 80.0f, 0.0f, 2.0f);
    SmartPtr<Ball> peg = Peg(100.0f, 100.0f);
    // The gap to the peg is 20 - 12 = 8 and the ball covers 2 in one update, so it falls short;
    // the larger last argument below makes up the difference.
    EXPECT_FALSE(ball->CheckCollision(peg.get(), 1.0f, 0.0f));
    EXPECT_TRUE(ball->CheckCollision(peg.get(), 1.0f, 10.0f));
    SmartPtr<Line> line(new Line(0.0f, 85.0f, 200.0f, 85.0f));
    // The ball's lower edge at 86 is already past this line, so the false result comes from the
    // kind of shape and not from distance.
    EXPECT_FALSE(ball->CheckCollision(line.get(), 1.0f, 0.0f));
    // Looking ahead leaves the ball where it was.
    EXPECT_EQ(ball->mY, 80.0f);
}

} // namespace
