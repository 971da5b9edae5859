/*
 * Checks the tick, angle, path and text-shadow helpers against values that can be worked out by
 * hand. Where a helper has many cases, a table of inputs and expected results is run through one
 * loop, and SCOPED_TRACE adds the row's input to any failure message. No state passes from one
 * test to another. The shadow test hands the helper a small recorder in place of a real graphics
 * context, then inspects the calls it collected.
 */
#include "DataLib/DataCommon.h"

#include "TandoAppFramework/Base/Color.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace Tando;

// A triangle wave with a period of 2n ticks: up to 1 over n, then down to 0. For t 25 and n 10 the
// position is 25 - 20 = 5, giving 0.5. A negative t is not wrapped into the wave but yields t / n,
// so -15 gives -1.5 here. A zero or negative n gives 0.
TEST(DataCommon, PulseVal)
{
    struct Case {
        int t, n;
        float value;
    };
    const Case cases[] = {
        {0, 10, 0.0f},  {5, 10, 0.5f},   {10, 10, 1.0f},   {15, 10, 0.5f}, {20, 10, 0.0f},
        {25, 10, 0.5f}, {-5, 10, -0.5f}, {-15, 10, -1.5f}, {0, 0, 0.0f},   {7, -3, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " n " << c.n);
        EXPECT_FLOAT_EQ(PulseVal(c.t, c.n), c.value);
    }
}

// Each period starts with p ticks at 0, followed by the rise and the fall, so it lasts p + 2n.
// With n 10 and p 5, t 40 wraps to 15, which is 10 ticks into the rise and so the peak. Unlike the
// form without a pause, negative ticks give 0.
TEST(DataCommon, PulseValWithPause)
{
    struct Case {
        int t, n, p;
        float value;
    };
    const Case cases[] = {
        {3, 10, 5, 0.0f},  {5, 10, 5, 0.0f},   {10, 10, 5, 0.5f}, {15, 10, 5, 1.0f},  {20, 10, 5, 0.5f},
        {25, 10, 5, 0.0f}, {27, 10, 5, 0.0f},  {-3, 10, 5, 0.0f}, {-30, 10, 5, 0.0f}, {40, 10, 5, 1.0f},
        {9, 20, 10, 0.0f}, {30, 20, 10, 1.0f}, {5, 0, 5, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " n " << c.n << " p " << c.p);
        EXPECT_FLOAT_EQ(PulseVal(c.t, c.n, c.p), c.value);
    }
}

TEST(DataCommon, InterpValF)
{
    EXPECT_FLOAT_EQ(InterpValF(5, 10, 0.0f, 100.0f), 50.0f);
    EXPECT_FLOAT_EQ(InterpValF(10, 10, 0.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(InterpValF(99, 10, 0.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(InterpValF(-5, 10, 0.0f, 100.0f), -50.0f); // no clamping below
    EXPECT_FLOAT_EQ(InterpValF(0, 10, 3.0f, 100.0f), 3.0f);

    // The second form joins two ramps, 0 to 100 and 100 to 200. Tick 15 is 5 of 10 ticks into the
    // second one: 100 + 0.5 * 100 = 150.
    EXPECT_FLOAT_EQ(InterpValF(5, 10, 10, 0.0f, 100.0f, 200.0f), 50.0f);
    EXPECT_FLOAT_EQ(InterpValF(10, 10, 10, 0.0f, 100.0f, 200.0f), 100.0f);
    EXPECT_FLOAT_EQ(InterpValF(15, 10, 10, 0.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(InterpValF(20, 10, 10, 0.0f, 100.0f, 200.0f), 200.0f);
    EXPECT_FLOAT_EQ(InterpValF(500, 10, 10, 0.0f, 100.0f, 200.0f), 200.0f);
    // The loading screen's bump: up over 5 ticks, down over 25.
    EXPECT_FLOAT_EQ(InterpValF(5, 5, 25, 0.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(InterpValF(30, 5, 25, 0.0f, 1.0f, 0.0f), 0.0f);
}

TEST(DataCommon, LinearCombineF)
{
    // The first argument weights the second, and the third gets the rest: 0.25 * 8 + 0.75 * 4 = 5.
    EXPECT_FLOAT_EQ(LinearCombineF(0.25f, 8.0f, 4.0f), 5.0f);
    EXPECT_FLOAT_EQ(LinearCombineF(1.0f, 8.0f, 4.0f), 8.0f);
    EXPECT_FLOAT_EQ(LinearCombineF(0.0f, 8.0f, 4.0f), 4.0f);
}

TEST(DataCommon, CanonicalAngles)
{
    struct Case {
        float in, out;
    };
    // A negative angle gets one turn added after whole turns are taken off: -450 leaves -90, then
    // 270. That is why -360 gives 360 while 360 gives 0, so callers must accept both ends of the
    // range.
    const Case degrees[] = {
        {-90.0f, 270.0f}, {-360.0f, 360.0f}, {720.0f, 0.0f},  {359.5f, 359.5f},
        {0.0f, 0.0f},     {360.0f, 0.0f},    {450.0f, 90.0f}, {-450.0f, 270.0f},
    };
    for (const Case& c : degrees) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(GetCanonicalAngleDeg(c.in), c.out);
    }
    const float pi = 3.14159265f;
    EXPECT_NEAR(GetCanonicalAngleRad(-pi / 2), 3 * pi / 2, 1e-5f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(1.0f), 1.0f);
    EXPECT_NEAR(GetCanonicalAngleRad(7.0f), 7.0f - 6.2831855f, 1e-6f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(-6.2831855f), 6.2831855f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(6.2831855f), 0.0f);
}

TEST(DataCommon, RotateXY)
{
    const float pi = 3.14159265f;
    float x = 1.0f, y = 0.0f;
    // The point is changed in place. The new y depends on the old x, so a rotation that stored x
    // first would give 0 here instead of -1.
    RotateXY(x, y, 0.0f, 0.0f, pi / 2); // right of the centre goes above it
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, -1.0f, 1e-6f);

    x = 15.0f;
    y = 20.0f;
    RotateXY(x, y, 10.0f, 20.0f, pi);
    EXPECT_NEAR(x, 5.0f, 1e-5f);
    EXPECT_NEAR(y, 20.0f, 1e-5f);

    x = 3.0f;
    y = 4.0f;
    RotateXY(x, y, 1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
}

TEST(DataCommon, WrapMod)
{
    struct Case {
        int a, b, r;
    };
    // Results lie from 0 to b - 1 even for negative a: -6 leaves -1, and adding 5 gives 4. Exact
    // multiples must stay 0 and not become b. A zero b gives 0 instead of dividing.
    const Case cases[] = {
        {7, 5, 2}, {-1, 5, 4},      {-5, 5, 0},      {-6, 5, 4},      {-10, 5, 0}, {0, 5, 0},
        {4, 5, 4}, {INT_MIN, 5, 2}, {INT_MAX, 5, 2}, {INT_MIN, 1, 0}, {3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " mod " << c.b);
        EXPECT_EQ(WrapMod(c.a, c.b), c.r);
    }
}

TEST(DataCommon, MaxAndMinPreferTheFirstOnTies)
{
    EXPECT_EQ(MaxVal(3, 7), 7);
    EXPECT_EQ(MaxVal(7, 3), 7);
    EXPECT_EQ(MinVal(3, 7), 3);
    EXPECT_EQ(MinVal(7, 3), 3);
    // With equal values both return the first argument.
    const float nz = -0.0f;
    // The two zeros compare equal, so only the sign bit shows which argument came back.
    EXPECT_TRUE(std::signbit(MaxVal(nz, 0.0f)));
    EXPECT_TRUE(std::signbit(MinVal(nz, 0.0f)));
    EXPECT_FALSE(std::signbit(MinVal(0.0f, nz)));
}

TEST(DataCommon, RemovePathDots)
{
    struct Case {
        const char* in;
        const char* out;
        bool ok;
    };
    // A folder is dropped with the ".." after it only if a slash stands before the folder, so
    // "b/../c" fails unchanged. A leading ".." and a single "." are left alone.
    const Case cases[] = {
        {"levels/sub/../", "levels/", true},
        {"a/b/c/../../d", "a/d", true},
        {"b/../c", "b/../c", false},
        {"../x/", "../x/", true},
        {"a/b/../../c/", "a/../c/", false}, // the second step has no folder left; the first stays removed
        {"a/b/x/../../../c/", "a/../c/", false},
        {"x/a/b/../../c/", "x/c/", true},
        {"/../x", "/../x", false},
        {"a/./b/", "a/./b/", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string path = c.in;
        EXPECT_EQ(RemovePathDots(path), c.ok);
        EXPECT_EQ(path, c.out);
    }
}

namespace {

// Records what DrawStringWithShadow asks of a graphics context.
struct FakeGraphics {
    Color mColor = Color(10, 20, 30, 40);
    struct Call {
        std::wstring text;
        int x, y;
        Color color;
    };
    std::vector<Call> calls;

    Color GetColor() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    // Stores the colour in force at the time of the call, which ties each string to the SetColor
    // before it.
    void DrawString(const std::wstring& text, int x, int y) { calls.push_back({text, x, y, mColor}); }
};

} // namespace

TEST(DataCommon, DrawStringWithShadow)
{
    FakeGraphics g;
    DrawStringWithShadow(&g, L"12", 100, 50, 0, 2, 2);
    // The shadow must be drawn first, or it would cover the text.
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].text, L"12");
    EXPECT_EQ(g.calls[0].x, 102);
    EXPECT_EQ(g.calls[0].y, 52);
    EXPECT_EQ(g.calls[0].color, Color(0, 0, 0, 255)); // packed 0: opaque black
    EXPECT_EQ(g.calls[1].x, 100);
    EXPECT_EQ(g.calls[1].y, 50);
    EXPECT_EQ(g.calls[1].color, Color(10, 20, 30, 40));
    EXPECT_EQ(g.mColor, Color(10, 20, 30, 40)); // the context's colour is kept

    FakeGraphics h;
    // The packed colour holds alpha in its top byte: 0x80 is 128, then red 0xFF, green 0 and blue
    // 0.
    DrawStringWithShadow(&h, L"x", 0, 0, static_cast<int>(0x80FF0000u), -3, 999);
    ASSERT_EQ(h.calls.size(), 2u);
    EXPECT_EQ(h.calls[0].x, -3);
    EXPECT_EQ(h.calls[0].y, -3);
    EXPECT_EQ(h.calls[0].color, Color(255, 0, 0, 128));
}
