/*
 * Fills 3x3 matrices and multiplies them with each other and with vectors. Vectors stand on the
 * right, so in A * B the matrix B acts first.
 */
#include "TandoAppFramework/Base/TandoMatrix3.h"

namespace Tando {

void TandoMatrix3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = (i == j) ? 1.0f : 0.0f;
}

TandoMatrix3 TandoMatrix3::operator*(const TandoMatrix3& n) const
{
    // The product goes into a separate matrix, so it may be assigned back to either factor.
    TandoMatrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = m[i][0] * n.m[0][j];
            sum += m[i][1] * n.m[1][j];
            sum += m[i][2] * n.m[2][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

TandoVector2 TandoMatrix3::operator*(const TandoVector2& v) const
{
    // The third column is added unscaled, as if z were 1, which is how a translation takes effect.
    return TandoVector2(m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]);
}

TandoVector3 TandoMatrix3::operator*(const TandoVector3& v) const
{
    return TandoVector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

} // namespace Tando
