#pragma once

// Builds the objects of one level with the game's own object classes, so a
// level file holds exactly what the game reads: round pegs, bricks on arcs
// and straight blocks, walls, polygons, holes, and movers that objects ride
// (a mover may itself ride another mover).
//
// Board units: the board is 650 wide and 560 high, the launcher sits at
// (325, 30) and the bucket sweeps along the bottom.

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/Poly.h"
#include "TandoAppFramework/Base/SmartPtr.h"

#include <list>
#include <vector>

namespace ZindleBundle {

using ObjectList = std::list<Tando::SmartPtr<Tando::PhysObj>>;

const float BOARD_WIDTH = 650.0f;
const float BOARD_HEIGHT = 560.0f;
const float LAUNCHER_X = 325.0f;
const float LAUNCHER_Y = 30.0f;
const float PEG_RADIUS = 10.0f;

struct MoverPlan {
    int mType = 3;
    int mRadius = 40;
    int mRadius2 = 0;
    int mTime = 400;
    float mPhase = 0.0f;
    float mMaxAngle = 0.0f;
    int mPause1 = 0, mPhase1 = 0, mPause2 = 0, mPhase2 = 0;
};

class LevelKit {
public:
    // A new mover anchored at (x, y); with a base it rides that mover, which
    // an earlier object of the level must carry so it moves.
    Tando::SmartPtr<Tando::Mover> MakeMover(const MoverPlan& plan, float x, float y, Tando::Mover* base = nullptr);

    // A round peg (a zid the rules may colour).
    Tando::Ball* Peg(float x, float y, float radius = PEG_RADIUS);
    // A round peg riding a mover; the mover sets where it is.
    Tando::Ball* MovingPeg(Tando::Mover* mover, int startStep = 0, float radius = PEG_RADIUS);
    // A curved brick on the circle round (cx, cy): angle in degrees (0 right,
    // 90 up), sweep in degrees, width across.
    Tando::Brick* ArcBrick(float cx, float cy, float radius, float angle, float sweep, float width = 18.0f);
    // A straight brick centred on (x, y), length along the angle (degrees).
    Tando::Brick* BlockBrick(float x, float y, float length, float angle, float width = 16.0f);
    // A brick riding a mover; the brick's shape is built about the mover.
    Tando::Brick* MovingArcBrick(Tando::Mover* mover, float radius, float angle, float sweep, float width = 18.0f);
    // A straight brick riding a mover.
    Tando::Brick* MovingBlockBrick(Tando::Mover* mover, float length, float angle, float width = 16.0f);
    // A solid polygon of absolute points (closed automatically).
    Tando::Poly* Polygon(const std::vector<Tando::TandoVector2>& points, bool zid = false);
    // A polygon riding a mover, points relative to the mover.
    Tando::Poly* MovingPolygon(Tando::Mover* mover, const std::vector<Tando::TandoVector2>& points);
    // A two-sided line that is not a zid.
    Tando::Line* Wall(float x1, float y1, float x2, float y2);
    // A catch hole; with an exit, caught balls come out there.
    Tando::Hole* CatchHole(float x, float y, int w, int h, bool circular, Tando::PhysObj* exit = nullptr);
    // An invisible object that only carries a mover (a hub others ride).
    Tando::PhysObj* Hub(Tando::Mover* mover);

    ObjectList& Objects() { return mObjects; }

private:
    void Add(Tando::PhysObj* obj) { mObjects.push_back(Tando::SmartPtr<Tando::PhysObj>(obj)); }
    ObjectList mObjects;
};

} // namespace ZindleBundle
