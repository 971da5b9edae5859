// A shot's input log as a replay reads it after the board stream: a 4-byte
// stream version, then the taps, the Lucky Spin results and the ball tracks.
// A log may only be refused; what it leaves is in replay order and writes
// itself out again.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Rules/LogicMgr.h"
#include "tests/support/LogicMgrStaging.h"

using namespace Tando;

ZINDLE_FUZZ_TARGET(ReplayInputLog)
{
    GetGameServices().RestartSortIds();
    {
        Board board(nullptr);
        LogicMgr& rules = *board.GetLogicMgr();
        try {
            DataSync sync;
            sync.StartReadMemory(data, size, false);
            int version = 0;
            sync.SyncLong(version);
            sync.SetVersion(version);
            rules.SyncClickTimes(sync);
        } catch (const DataReaderException&) {
        }
        // Every tap and track point took bytes of the log.
        if (LogicMgrStaging::ClickLog(rules).size() > size || LogicMgrStaging::BallPosLog(rules).size() > size)
            std::abort();
        // The shot takes the tracks from the back, earliest last.
        for (size_t i = 1; i < LogicMgrStaging::BallPosLog(rules).size(); ++i) {
            if (LogicMgrStaging::BallPosLog(rules)[i].mUpdateCount >
                LogicMgrStaging::BallPosLog(rules)[i - 1].mUpdateCount)
                std::abort();
        }
        DataSync out;
        out.StartWriteMemory(32);
        out.SetVersion(86);
        rules.SyncClickTimes(out);
    }
    return 0;
}
