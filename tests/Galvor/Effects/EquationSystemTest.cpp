// The dense solver behind the spline fit.

#include <gtest/gtest.h>

#include "Galvor/Effects/EquationSystem.h"

// Feeds small linear systems with known answers to the solver, first row by row through the
// equation cursor and then entry by entry with explicit row and column, and reads the result from
// mSolution after Solve.
TEST(EquationSystemTest, SolvesWithRowSwaps)
{
    // The first pivot is 0, so rows must be swapped.
    EquationSystem eq(3);
    const float rows[3][4] = {{0, 2, 1, 7}, {1, 1, 1, 6}, {2, 1, -1, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            eq.SetCoefficient(c, rows[r][c]);
        eq.SetConstantTerm(rows[r][3]);
        eq.NextEquation();
    }
    eq.Solve();
    EXPECT_NEAR(eq.mSolution[0], 1.0f, 1e-5);
    EXPECT_NEAR(eq.mSolution[1], 2.0f, 1e-5);
    EXPECT_NEAR(eq.mSolution[2], 3.0f, 1e-5);
}

TEST(EquationSystemTest, EntriesOutsideTheMatrixAreIgnored)
{
    EquationSystem eq(2);
    eq.SetCoefficient(0, 0, 2.0f);
    eq.SetCoefficient(1, 1, 4.0f);
    eq.SetConstantTerm(0, 6.0f);
    eq.SetConstantTerm(1, 8.0f);
    // Size 2 allows indices 0 and 1, so row 2, column 5 and row -1 all miss; a stored 9 could
    // change the answers 6 / 2 and 8 / 4.
    eq.SetCoefficient(2, 0, 9.0f);
    eq.SetCoefficient(0, 5, 9.0f);
    eq.SetConstantTerm(-1, 9.0f);
    eq.Solve();
    EXPECT_FLOAT_EQ(eq.mSolution[0], 3.0f);
    EXPECT_FLOAT_EQ(eq.mSolution[1], 2.0f);
}
