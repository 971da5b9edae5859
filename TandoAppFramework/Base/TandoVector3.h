#pragma once

namespace Tando {

// 3-D vector in single precision, for the few places that need a third row.
class TandoVector3 {
public:
    float x;
    float y;
    float z;

    TandoVector3()
        : x(0.0f),
          y(0.0f),
          z(0.0f)
    {
    }
    TandoVector3(float inX, float inY, float inZ)
        : x(inX),
          y(inY),
          z(inZ)
    {
    }
};

} // namespace Tando
