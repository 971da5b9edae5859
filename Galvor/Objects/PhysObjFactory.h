#pragma once

namespace Tando {

class PhysObj;

// The particle emitter's class lives with the effects, above this layer;
// it registers its maker here for the class factory when the program
// loads. Without one an emitter record is refused: read as a plain object
// it would misread everything after it.
using PhysObjMaker = PhysObj* (*)();
void SetEmitterMaker(PhysObjMaker maker);

} // namespace Tando
