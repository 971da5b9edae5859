#include "Galvor/Objects/PhysObj.h"

namespace Tando {

PhysObj* PhysObj::ClassFactory(int classId)
{
    switch (classId)
    {
    case PHYSOBJ_CLASS_PLAIN:
    default:
        return new PhysObj();
    }
}

} // namespace Tando
