// Seeds of the saved-board fuzz target: saves of a mid-level single game and
// of a duel, made with the game's own board and rules.

#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/FuzzSeeds.h"
#include "support/ReplayFixtures.h"
#include "support/RulesFixture.h"

namespace {

using FuzzSeeds::Bytes;

std::vector<Bytes> SavedBoardSeeds()
{
    std::vector<Bytes> seeds;
    for (bool duel : {false, true}) {
        for (int version : {86, 60, 20}) {
            TandoTest::AimedShot shot(duel);
            TandoTest::RulesBoard& rb = shot.rb;
            if (rb.Fire())
                rb.FinishTurn();
            Tando::DataSync sync;
            Tando::DataWriter* writer = sync.StartWriteMemory(32);
            sync.SetVersion(version);
            rb.mBoard->SyncState(sync);
            const uint8_t* bytes = writer->GetDataPtr();
            seeds.emplace_back(bytes, bytes + writer->GetDataLen());
        }
    }
    return seeds;
}

FuzzSeeds::SeedRegistrar gSavedBoardSeeds("SavedBoard", SavedBoardSeeds);

} // namespace
