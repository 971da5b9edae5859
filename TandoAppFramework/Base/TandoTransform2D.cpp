/*
 * Builds up a 2-D transform: each step fills an identity matrix with its few values and multiplies
 * it on the left of the current one. A transform constructed with false therefore needs its values
 * set before the first step.
 */
#include "TandoAppFramework/Base/TandoTransform2D.h"

#include <cmath>

namespace Tando {

TandoTransform2D::TandoTransform2D()
{
    LoadIdentity();
}

TandoTransform2D::TandoTransform2D(bool loadIdentity)
{
    if (loadIdentity)
        LoadIdentity();
}

TandoTransform2D::TandoTransform2D(const TandoMatrix3& other)
    : TandoMatrix3(other)
{
}

TandoTransform2D& TandoTransform2D::operator=(const TandoMatrix3& other)
{
    TandoMatrix3::operator=(other);
    return *this;
}

// Order matters: Scale(2, 2) then Translate(10, 0) sends (1, 0) to (12, 0), the reverse order to
// (22, 0).
void TandoTransform2D::Translate(float tx, float ty)
{
    TandoMatrix3 t;
    t.LoadIdentity();
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void TandoTransform2D::Scale(float sx, float sy)
{
    TandoMatrix3 s;
    s.LoadIdentity();
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

void TandoTransform2D::RotateRad(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    TandoMatrix3 r;
    r.LoadIdentity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

} // namespace Tando
