/*
 * Builds a smooth curve through points by solving one linear system per coordinate. AddPoint
 * collects the points, CalculateSpline turns them into cubic coefficients and GetPoint evaluates
 * those, so a point added after a fit has no effect until the next one.
 */
#include "Galvor/Effects/BSpline.h"

#include <cmath>

#include "Galvor/Effects/EquationSystem.h"

namespace Tando {

void BSpline::AddPoint(float x, float y)
{
    mXPoints.push_back(x);
    mYPoints.push_back(y);
}

void BSpline::CalculateSpline()
{
    Fit(mXPoints, mXCoeffs);
    Fit(mYPoints, mYCoeffs);
}

// Each segment gives three rows (start value, rise, end slope) and each inner joint one for
// curvature. With the zero slope at the start, three points give 1 + 6 + 1 = 8 rows for 8
// unknowns.
void BSpline::Fit(const std::vector<float>& values, std::vector<float>& coeffs)
{
    coeffs.clear();
    const int n = static_cast<int>(values.size());
    if (n < 2)
        return;
    const int segments = n - 1;
    EquationSystem eq(4 * segments);
    // Unknowns a, b, c, d of segment k sit at 4k .. 4k + 3.
    eq.SetCoefficient(2, 1.0f); // zero slope at the first point
    eq.NextEquation();
    for (int k = 0; k < segments; ++k) {
        const int a = 4 * k;
        eq.SetCoefficient(a + 3, 1.0f);
        eq.SetConstantTerm(values[k]);
        eq.NextEquation();
        eq.SetCoefficient(a, 1.0f);
        eq.SetCoefficient(a + 1, 1.0f);
        eq.SetCoefficient(a + 2, 1.0f);
        eq.SetConstantTerm(values[k + 1] - values[k]);
        eq.NextEquation();
        eq.SetCoefficient(a, 3.0f);
        eq.SetCoefficient(a + 1, 2.0f);
        eq.SetCoefficient(a + 2, 1.0f);
        // The last segment has no neighbour, so its row stays 3a + 2b + c = 0, a zero slope at the
        // end.
        if (k < segments - 1)
            eq.SetCoefficient(a + 6, -1.0f); // slope meets the next segment's
        eq.NextEquation();
        if (k < segments - 1) {
            eq.SetCoefficient(a, 6.0f);
            eq.SetCoefficient(a + 1, 2.0f);
            eq.SetCoefficient(a + 5, -2.0f); // and so does the curvature
            eq.NextEquation();
        }
    }
    eq.Solve();
    coeffs = eq.GetSolution();
}

float BSpline::GetPoint(const std::vector<float>& coeffs, float p) const
{
    const int n = static_cast<int>(coeffs.size() / 4) + 1;
    if (n < 2)
        return 0.0f;
    // With four points, p = 1.25 reads segment 1 at u = 0.25, and p = 3 reads segment 2 at u = 1.
    int seg = static_cast<int>(std::floor(p));
    if (seg < 0) {
        seg = 0;
        p = 0.0f;
    } else if (seg >= n - 1) {
        seg = n - 2;
        p = static_cast<float>(n - 1);
    }
    const float u = p - static_cast<float>(seg);
    const float* c = &coeffs[static_cast<size_t>(seg) * 4];
    return c[0] * u * u * u + c[1] * u * u + c[2] * u + c[3];
}

} // namespace Tando
