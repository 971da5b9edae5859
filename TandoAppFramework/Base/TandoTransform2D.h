#pragma once

#include "TandoAppFramework/Base/TandoMatrix3.h"

namespace Tando {

// A 2-D transform built step by step. Every step is multiplied on the left, so
// it acts after the steps already in the transform.
class TandoTransform2D : public TandoMatrix3 {
public:
    TandoTransform2D();
    // With false the values stay unset, for owners that set them themselves.
    explicit TandoTransform2D(bool loadIdentity);
    TandoTransform2D(const TandoMatrix3& other);
    TandoTransform2D& operator=(const TandoMatrix3& other);

    void Translate(float tx, float ty);
    void Scale(float sx, float sy);
    // Radians; with y pointing down a positive angle turns counter-clockwise on
    // the screen: a quarter turn sends (1, 0) to (0, -1).
    void RotateRad(float angle);
};

} // namespace Tando
