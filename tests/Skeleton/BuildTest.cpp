/*
 * Passes once the test program compiles, links GoogleTest and runs.
 */
#include <gtest/gtest.h>
TEST(Build, Runs) { EXPECT_EQ(1 + 1, 2); }
