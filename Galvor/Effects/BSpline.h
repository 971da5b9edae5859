#pragma once

#include <vector>

namespace Tando {

// A smooth curve through a list of points, x and y each a cubic in the
// point index with zero slope at both ends. Segment k runs from point k to
// point k + 1 and holds (a, b, c, d): a u^3 + b u^2 + c u + d for u in 0..1.
class BSpline {
public:
    BSpline() {}

    void AddPoint(float x, float y);
    // Fits both coordinate lists; with fewer than two points nothing.
    void CalculateSpline();
    // The value at the spline parameter p, 0 at the first point and n - 1 at
    // the last; outside that range the end point. Needs a fitted spline.
    float GetXPoint(float p) const { return GetPoint(mXCoeffs, p); }
    float GetYPoint(float p) const { return GetPoint(mYCoeffs, p); }
    int GetNumPoints() const { return static_cast<int>(mXPoints.size()); }

    std::vector<float> mXPoints;
    std::vector<float> mYPoints;
    std::vector<float> mXCoeffs;
    std::vector<float> mYCoeffs;

private:
    static void Fit(const std::vector<float>& values, std::vector<float>& coeffs);
    float GetPoint(const std::vector<float>& coeffs, float p) const;
};

} // namespace Tando
