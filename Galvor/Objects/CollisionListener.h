#pragma once

namespace Tando {

class Ball;
class PhysObj;

// Told of each contact a ball makes while a collision pass runs. Whoever runs
// the pass sets it on the collision manager; without one nothing is told.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void BallCollided(Ball* ball, PhysObj* other) = 0;
};

} // namespace Tando
