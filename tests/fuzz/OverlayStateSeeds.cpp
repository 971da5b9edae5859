// Seeds of the overlay's save-state fuzz target: one mid-shot overlay of a
// duel written at the current version and at each older version that changes
// the block's layout.

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "support/FuzzSeeds.h"
#include "support/OverlayBlock.h"

namespace {

using FuzzSeeds::Bytes;

std::vector<Bytes> OverlayStateSeeds()
{
    std::vector<Bytes> seeds;
    // Each pass builds a fresh board, so nothing from one version's overlay carries over into the
    // next seed.
    for (int version : {86, 53, 41, 40, 33, 26, 8, 7, 6, 4}) {
        Tando::Board board(nullptr);
        Tando::InterfaceMgr& overlay = *board.GetInterfaceMgr();
        overlay.SetNumBalls(7);
        overlay.AddTopBalls(2);
        overlay.LoadGun();
        for (int i = 0; i < 12; ++i)
            overlay.Update();
        // Staged after the twelve updates with no update following, so the values set here are the
        // ones SyncState writes.
        TandoTest::StageOverlay(overlay, [](TandoTest::OverlayBlock& b) {
            b.feverLevel = 6;
            b.feverChasePos = 7;
            b.topScoreName = "Quill";
            b.playerText[1] = "go";
            b.playerTextTick[1] = 12;
            b.displayScore[0] = 41200;
            b.freeBallShown = 30000;
            b.freeBallPeak = 81000;
            b.scoreBlinkTick[0] = 3;
        });
        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(256);
        // The number goes into the stream ahead of the block, and SetVersion gets the same number
        // before SyncState runs. If the two differed, the header would announce a layout other
        // than the one written.
        int v = version;
        sync.SyncLong(v);
        sync.SetVersion(version);
        overlay.SyncState(sync);
        const uint8_t* bytes = writer->GetDataPtr();
        // Copies the range, so the seed does not depend on the sync object, which ends with this
        // pass.
        seeds.emplace_back(bytes, bytes + writer->GetDataLen());
    }
    return seeds;
}

FuzzSeeds::SeedRegistrar gOverlayStateSeeds("OverlayState", OverlayStateSeeds);

} // namespace
