#pragma once

#include "TandoAppFramework/Base/TandoVector2.h"
#include "TandoAppFramework/Base/TandoVector3.h"

namespace Tando {

// 3x3 float matrix stored row by row, m[row][column]. Points are column
// vectors on the right: M maps (x, y) by M * (x, y, 1).
class TandoMatrix3 {
public:
    float m[3][3];

    // Leaves the values unset; callers fill them or call LoadIdentity.
    TandoMatrix3() {}

    void LoadIdentity();

    TandoMatrix3 operator*(const TandoMatrix3& n) const;
    // Affine: the bottom row is ignored and nothing is divided.
    TandoVector2 operator*(const TandoVector2& v) const;
    TandoVector3 operator*(const TandoVector3& v) const;
};

} // namespace Tando
