#include "Galvor/Objects/PhysObjFactory.h"

#include "Galvor/Objects/PhysObj.h"

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Poly.h"

namespace Tando {

namespace {
PhysObjMaker gEmitterMaker = nullptr;
} // namespace

void SetEmitterMaker(PhysObjMaker maker)
{
    gEmitterMaker = maker;
}

PhysObj* PhysObj::ClassFactory(int classId)
{
    switch (classId) {
    case PHYSOBJ_CLASS_LINE: return new Line();
    case PHYSOBJ_CLASS_POLY: return new Poly();
    case PHYSOBJ_CLASS_BALL: return new Ball(false);
    case PHYSOBJ_CLASS_ZIDBALL: return new Ball(true);
    case PHYSOBJ_CLASS_BRICK: return new Brick();
    case PHYSOBJ_CLASS_HOLE: return new Hole();
    case PHYSOBJ_CLASS_EMITTER: return gEmitterMaker ? gEmitterMaker() : new PhysObj();
    // The launcher and the particle emitter are built by the board and the
    // effects; until they exist here their records read as plain objects.
    case PHYSOBJ_CLASS_PLAIN:
    default: return new PhysObj();
    }
}

} // namespace Tando
