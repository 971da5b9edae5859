#include "Galvor/Objects/StableTrig.h"

#include <cmath>
#include <cstdint>

namespace Tando {

namespace {

const double TWO_OVER_PI = 0.63661977236758134308;
// pi/2 split so that k * PIO2_HI is exact for the k met in play.
const double PIO2_HI = 1.57079632673412561417;
const double PIO2_LO = 6.07710050650619224932e-11;
const double TWO_PI = 6.28318530717958647692;

// Taylor series on |r| <= pi/4, evaluated by Horner's rule in double; the
// truncation error is far below a float's last bit.
double SinPoly(double r)
{
    double r2 = r * r;
    double p = 1.0 / 355687428096000.0;
    p = p * r2 - 1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double CosPoly(double r)
{
    double r2 = r * r;
    double p = 1.0 / 6402373705728000.0;
    p = p * r2 - 1.0 / 20922789888000.0;
    p = p * r2 + 1.0 / 87178291200.0;
    p = p * r2 - 1.0 / 479001600.0;
    p = p * r2 + 1.0 / 3628800.0;
    p = p * r2 - 1.0 / 40320.0;
    p = p * r2 + 1.0 / 720.0;
    p = p * r2 - 1.0 / 24.0;
    p = p * r2 + 0.5;
    return 1.0 - r2 * p;
}

void SinCosDouble(double x, double& s, double& c)
{
    if (std::isnan(x) || std::isinf(x))
    {
        s = c = std::nan("");
        return;
    }
    // fmod is exact, so far-out angles from damaged data stay deterministic.
    if (std::fabs(x) > 1.0e6)
        x = std::fmod(x, TWO_PI);
    double k = std::floor(x * TWO_OVER_PI + 0.5);
    double r = (x - k * PIO2_HI) - k * PIO2_LO;
    int quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    double sr = SinPoly(r);
    double cr = CosPoly(r);
    switch (quadrant)
    {
    case 0:
        s = sr;
        c = cr;
        break;
    case 1:
        s = cr;
        c = -sr;
        break;
    case 2:
        s = -sr;
        c = -cr;
        break;
    default:
        s = -cr;
        c = sr;
        break;
    }
}

} // namespace

void StableSinCos(float angle, float& sinOut, float& cosOut)
{
    double s, c;
    SinCosDouble(angle, s, c);
    sinOut = static_cast<float>(s);
    cosOut = static_cast<float>(c);
}

float StableSin(float angle)
{
    float s, c;
    StableSinCos(angle, s, c);
    return s;
}

float StableCos(float angle)
{
    float s, c;
    StableSinCos(angle, s, c);
    return c;
}

} // namespace Tando
