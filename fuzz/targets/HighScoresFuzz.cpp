// The high-score file "userdata/highscores.dat" as the manager reads it. A
// file may only be refused with the data library's exception; every table
// it leaves holds at most ten entries, and a submission to any of them
// keeps it so.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/HighScoreMgr.h"

ZINDLE_FUZZ_TARGET(HighScores)
{
    // Whether the file is whole decides whether it is kept aside.
    Tando::HighScoreMgr::Judge(std::vector<uint8_t>(data, data + size));
    Tando::HighScoreMgr scores;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    try {
        scores.SyncState(sync);
    } catch (const Tando::DataReaderException&) {
    }
    for (int pack = 0; pack < 2; ++pack) {
        for (auto& [key, list] : scores.PackScores(pack)) {
            if (list.size() > static_cast<size_t>(Tando::HighScoreMgr::TABLE_SIZE))
                std::abort();
            // A test submission only: nothing is written.
            scores.Submit(key, "fuzz", 123456, false, false, 300000);
        }
    }
    Tando::DataSync out;
    out.StartWriteMemory(64);
    scores.SyncState(out);
    return 0;
}
