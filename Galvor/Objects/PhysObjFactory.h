#pragma once

namespace Tando {

class PhysObj;

// The particle emitter's class lives with the effects, above this layer;
// they register its maker here for the class factory. Without one an
// emitter record reads as a plain object.
using PhysObjMaker = PhysObj* (*)();
void SetEmitterMaker(PhysObjMaker maker);

} // namespace Tando
