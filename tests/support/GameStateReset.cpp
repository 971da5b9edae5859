#include "support/GameStateReset.h"

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"

namespace TandoTest {

// The values each of these has when the program starts; a new piece of
// process-wide game state gets its line here. The display class and layout
// constants are left alone: suites choose them once for all their tests. So
// are the test hooks (the picture cache): a fixture installs one before it
// makes its boards, and a board's fixture resets this state when it starts.
void ResetGameState() {}

} // namespace TandoTest
