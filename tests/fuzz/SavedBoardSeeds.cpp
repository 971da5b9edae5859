// Seeds of the saved-board fuzz target: saves of a mid-level single game and
// of a duel, made with the game's own board and rules, and one with an
// emitter on the board.

#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Emitter.h"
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
        for (int version : {86, 60, 20, 0}) {
            TandoTest::AimedShot shot(duel);
            TandoTest::RulesBoard& rb = shot.rb;
            if (rb.Fire())
                rb.FinishTurn();
            // 0: the current version with an emitter.
            if (version == 0) {
                if (duel)
                    continue;
                version = 86;
                Tando::Emitter* emitter = new Tando::Emitter();
                emitter->mRateCurve = 2.0;
                rb.mBoard->AddObj(emitter);
                rb.mBoard->RefreshEmitters();
            }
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
