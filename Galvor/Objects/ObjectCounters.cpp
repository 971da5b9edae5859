/*
 * Refuses a count outside low to high, both ends allowed, through ObjectBounds::Refuse.
 */
#include "Galvor/Objects/ObjectCounters.h"

#include "Galvor/Objects/ObjectBounds.h"

namespace Tando {

void ObjectCounters::Judge(int32_t count, int32_t low, int32_t high, const char* what)
{
    if (count < low || count > high)
        ObjectBounds::Refuse(what);
}

} // namespace Tando
