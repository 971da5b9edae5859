/*
 * Checks the 3 x 3 matrix against products worked out by hand. Matrices are filled row by row, and
 * vectors are columns on the right of the product. A two-component vector is treated as a point,
 * so the third column is added to it as an offset, while a three-component vector is multiplied by
 * all three rows.
 */
#include <gtest/gtest.h>

#include "TandoAppFramework/Base/TandoMatrix3.h"

using Tando::TandoMatrix3;
using Tando::TandoVector2;
using Tando::TandoVector3;

namespace {

// The list must hold at least nine values, row by row, because the iterator is not checked against
// its end.
TandoMatrix3 FromRows(std::initializer_list<float> values)
{
    TandoMatrix3 m;
    auto it = values.begin();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = *it++;
    return m;
}

} // namespace

TEST(TandoMatrix3, LoadIdentity)
{
    TandoMatrix3 m = FromRows({9, 9, 9, 9, 9, 9, 9, 9, 9});
    m.LoadIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f);
}

TEST(TandoMatrix3, ProductIsRowTimesColumn)
{
    const TandoMatrix3 a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const TandoMatrix3 b = FromRows({9, 8, 7, 6, 5, 4, 3, 2, 1});
    const float expected[3][3] = {{30, 24, 18}, {84, 69, 54}, {138, 114, 90}};
    TandoMatrix3 p = a * b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(p.m[i][j], expected[i][j]) << i << "," << j;

    // Not commutative: the order of the operands is the order of the product.
    TandoMatrix3 q = b * a;
    // Row 0 of b times column 0 of a is 9 * 1 + 8 * 4 + 7 * 7 = 90, where a * b has 30 in the same
    // place.
    EXPECT_EQ(q.m[0][0], 90.0f);
}

TEST(TandoMatrix3, PointProductIsAffineAndIgnoresTheBottomRow)
{
    const TandoMatrix3 m = FromRows({2, 0, 5, 0, 3, -1, 0, 0, 2});
    TandoVector2 p = m * TandoVector2(1.0f, 2.0f);
    // x is 2 * 1 + 0 * 2 + 5 = 7 and y is 3 * 2 - 1 = 5. The 2 in the bottom corner would halve
    // both if the result were divided by it.
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 5.0f);

    const TandoMatrix3 skew = FromRows({1, 2, 0, 3, 4, 0, 7, 7, 7});
    TandoVector2 q = skew * TandoVector2(1.0f, 1.0f);
    EXPECT_EQ(q.x, 3.0f);
    EXPECT_EQ(q.y, 7.0f);
}

TEST(TandoMatrix3, Vector3ProductUsesAllThreeRows)
{
    const TandoMatrix3 m = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    TandoVector3 v = m * TandoVector3(1.0f, 0.0f, -1.0f);
    EXPECT_EQ(v.x, -2.0f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, -2.0f);
    TandoVector3 w = m * TandoVector3(0.0f, 1.0f, 2.0f);
    EXPECT_EQ(w.x, 8.0f);
    EXPECT_EQ(w.y, 17.0f);
    EXPECT_EQ(w.z, 26.0f);
}
