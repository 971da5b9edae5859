#pragma once

// The game keeps some state for the whole process: class-wide object
// settings, the rules' turn memory, the level pack, the shared generator.
// Every game test program starts each test from the values the program
// starts with: its main (GameTestMain.cpp) calls this before each test, and
// a fixture may call it again to start over.

namespace TandoTest {

void ResetGameState();

} // namespace TandoTest
