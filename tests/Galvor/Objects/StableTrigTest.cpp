// The board's own sine and arc tangent agree with libm to the last bit or so
// and keep atan2's quadrants, signed zeros and infinities.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Galvor/Objects/StableTrig.h"

using namespace Tando;

namespace {

// Distance in float steps, counting across zero.
int64_t UlpDiff(float a, float b)
{
    // Maps a float's bits to an integer that rises with its value. The bit patterns of negative
    // floats run backwards, so they are subtracted from INT32_MIN: -0.0f has exactly those bits
    // and gives 0, the same as 0.0f, and the next float below it gives -1.
    auto ordered = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? static_cast<int64_t>(INT32_MIN) - i : static_cast<int64_t>(i);
    };
    // The 64-bit type matters here: a large positive and a large negative float lie further apart
    // than int32_t can hold.
    return std::llabs(ordered(a) - ordered(b));
}

} // namespace

TEST(StableTrigTest, Atan2AgreesWithLibmAllRound)
{
    for (int i = 0; i < 720; ++i) {
        // Half-degree steps: 720 of them go once round the circle.
        const double t = i * 3.14159265358979323846 / 360.0;
        for (float r : {1e-3f, 0.5f, 1.0f, 37.0f, 6.0e5f}) {
            const float y = static_cast<float>(std::sin(t) * r);
            const float x = static_cast<float>(std::cos(t) * r);
            // The reference starts from y and x as already rounded to float, so rounding of the
            // inputs is not counted against StableAtan2.
            const float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            EXPECT_LE(UlpDiff(StableAtan2(y, x), want), 1) << y << " " << x;
        }
    }
}

TEST(StableTrigTest, Atan2EdgeCases)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // The last two pairs have quotients of 1e-60 and -1e60, which a float can't hold.
        float y, x;
    } cases[] = {{0.0f, 0.0f},  {-0.0f, 0.0f},  {0.0f, -0.0f}, {-0.0f, -0.0f},  {1.0f, 0.0f},    {-1.0f, 0.0f},
                 {0.0f, -1.0f}, {-0.0f, -1.0f}, {inf, 1.0f},   {1.0f, inf},     {1.0f, -inf},    {-inf, -inf},
                 {inf, inf},    {2.0f, 2.0f},   {-3.0f, 3.0f}, {1e-30f, 1e30f}, {1e30f, -1e-30f}};
    for (const Case& c : cases) {
        const float got = StableAtan2(c.y, c.x);
        const float want = std::atan2(c.y, c.x);
        EXPECT_LE(UlpDiff(got, want), 1) << c.y << " " << c.x;
        // UlpDiff gives 0 between 0.0f and -0.0f, so a lost sign shows up only here.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << " " << c.x;
    }
    EXPECT_TRUE(std::isnan(StableAtan2(std::nanf(""), 1.0f)));
    EXPECT_TRUE(std::isnan(StableAtan2(1.0f, std::nanf(""))));
}

TEST(StableTrigTest, SinCosAgreeWithLibm)
{
    // Covers about 27.4 radians either way, more than four full turns, so the reduction of the
    // angle is tested too.
    for (int i = -2000; i <= 2000; ++i) {
        const float a = static_cast<float>(i) * 0.0137f;
        float s, c;
        StableSinCos(a, s, c);
        EXPECT_LE(UlpDiff(s, static_cast<float>(std::sin(static_cast<double>(a)))), 1) << a;
        EXPECT_LE(UlpDiff(c, static_cast<float>(std::cos(static_cast<double>(a)))), 1) << a;
        // The single functions must give the very value of the pair, with no step of tolerance.
        EXPECT_EQ(StableSin(a), s);
        EXPECT_EQ(StableCos(a), c);
    }
}
