#include "Galvor/Objects/StableTrig.h"

#include <cmath>
#include <cstdint>

#include "DataLib/DataCommon.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

const double TWO_OVER_PI = 0.63661977236758134308;
// pi/2 split so that k * PIO2_HI is exact for the k met in play.
const double PIO2_HI = 1.57079632673412561417;
const double PIO2_LO = 6.07710050650619224932e-11;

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
    if (std::isnan(x) || std::isinf(x)) {
        s = c = std::nan("");
        return;
    }
    // fmod is exact, so far-out angles from damaged data stay deterministic.
    if (std::fabs(x) > 1.0e6)
        x = std::fmod(x, TWO_PI_D);
    double k = std::floor(x * TWO_OVER_PI + 0.5);
    double r = (x - k * PIO2_HI) - k * PIO2_LO;
    int quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    double sr = SinPoly(r);
    double cr = CosPoly(r);
    switch (quadrant) {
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

const double TAN_EIGHTH_PI = 0.41421356237309504880;

// atan on [0, 1]: shift by pi/4 to |u| <= tan(pi/8), halve the angle once
// (sqrt is exact in IEEE) to |v| < 0.2, then 14 terms of the series leave an
// error far below a float's last bit.
double AtanUnit(double t)
{
    double base = 0.0;
    if (t > TAN_EIGHTH_PI) {
        base = QUARTER_PI_D;
        t = (t - 1.0) / (t + 1.0);
    }
    double v = t / (1.0 + std::sqrt(1.0 + t * t));
    double v2 = v * v;
    double p = 1.0 / 27.0;
    for (int n = 25; n >= 1; n -= 2)
        p = p * -v2 + 1.0 / n;
    return base + 2.0 * v * p;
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

float StableAtan2(float y, float x)
{
    if (std::isnan(x) || std::isnan(y))
        return std::nanf("");
    double ax = std::fabs(static_cast<double>(x));
    double ay = std::fabs(static_cast<double>(y));
    double r;
    if (ax == ay)
        r = ax == 0.0 ? 0.0 : QUARTER_PI_D; // also both infinite
    else if (ay < ax)
        r = AtanUnit(ay / ax);
    else
        r = PI_D / 2.0 - AtanUnit(ax / ay);
    if (std::signbit(x))
        r = PI_D - r;
    return static_cast<float>(std::signbit(y) ? -r : r);
}

bool TakeAngleFromFile(float& angle)
{
    if (!std::isfinite(angle))
        return false;
    const float far = 2.0f * TWO_PI_F;
    if (angle > far || angle < -far)
        angle = GetCanonicalAngleRad(angle);
    return true;
}

} // namespace Tando
