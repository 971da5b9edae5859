// The in-game overlay's block of a saved game, read as a game is restored: a
// version, then the block. A stream may only be refused with the data
// library's exception, and the overlay it leaves must keep stepping and
// answering within its bounds.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(OverlayState)
{
    Board board(nullptr);
    InterfaceMgr& overlay = *board.GetInterfaceMgr();
    DataSync sync;
    sync.StartReadMemory(data, size, false);
    try {
        int version = 0;
        sync.SyncLong(version);
        if (version > 86)
            throw DataReaderException(L"Save game version is too new.");
        sync.SetVersion(version);
        overlay.SyncState(sync);
    } catch (const DataReaderException&) {
    }
    for (int i = 0; i < 50; ++i)
        overlay.Update();
    const bool good = overlay.SettledBalls() >= 0 && overlay.SettledBalls() <= 15 && overlay.ShownSettledBalls() >= 0 &&
                      overlay.ShownSettledBalls() <= 15 && overlay.GetNumVisibleBalls() <= 25 &&
                      overlay.GetTopBallY() >= -1000000;
    if (!good)
        std::abort();
    return 0;
}
