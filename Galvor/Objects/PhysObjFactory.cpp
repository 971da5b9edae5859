/*
 * Turns the class number stored in front of a record into a new object of the matching kind, in
 * its constructor's default state, ready to have the fields behind the number read into it.
 */
#include "Galvor/Objects/PhysObj.h"

#include "DataLib/DataReaderException.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Brick.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Poly.h"

namespace Tando {

PhysObj* PhysObj::ClassFactory(int classId)
{
    switch (classId) {
    case PHYSOBJ_CLASS_LINE: return new Line();
    case PHYSOBJ_CLASS_POLY: return new Poly();
    case PHYSOBJ_CLASS_BALL: return new Ball(false);
    // Ids 4 and 5 build the same class and differ just in the constructor flag.
    case PHYSOBJ_CLASS_ZIDBALL: return new Ball(true);
    case PHYSOBJ_CLASS_BRICK: return new Brick();
    case PHYSOBJ_CLASS_HOLE: return new Hole();
    case PHYSOBJ_CLASS_EMITTER: {
        PhysObj* (*maker)() = GetGameServices().mEmitterMaker;
        if (!maker)
            throw DataReaderException(L"No maker for emitter objects.");
        return maker();
    }
    case PHYSOBJ_CLASS_GUN: return new Gun();
    case PHYSOBJ_CLASS_PLAIN:
    default: return new PhysObj();
    }
}

} // namespace Tando
