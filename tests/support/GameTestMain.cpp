// The main of every game test program: GoogleTest's, with the game's
// process-wide state reset before each test, so no test inherits what an
// earlier one left behind.

#include <gtest/gtest.h>

#include "support/GameStateReset.h"

namespace {

class GameStateResetter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TandoTest::ResetGameState(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameStateResetter);
    return RUN_ALL_TESTS();
}
