/*
 * Builds triangle corners; both constructors set color to 0, so tinting one takes a later
 * assignment.
 */
#include "TandoAppFramework/Graphics/TriVertex.h"

namespace Tando {

TriVertex::TriVertex()
    : color(0)
{
}

TriVertex::TriVertex(float inX, float inY, float inU, float inV)
    : x(inX),
      y(inY),
      u(inU),
      v(inV),
      color(0)
{
}

TriVertex::~TriVertex() {}

} // namespace Tando
