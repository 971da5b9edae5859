#pragma once

// The overlay's block of the board stream as the current version writes it,
// field by field: the tests stage values a game reaches only over many steps,
// or that no game writes, by reading such a block into an overlay.

#include <cstdint>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/InterfaceMgr.h"

namespace TandoTest {

struct OverlayBlock {
    static constexpr int VERSION = 86;

    bool ballsSettled = true;
    bool freeBallHighlight = false;
    int feverLevel = -1;
    int feverBlinkTick = 0;
    int topScore = 0;
    int freeBallShown = 0;
    int freeBallTarget = 0;
    int freeBallBlinkTick = 0;
    int loadTick = 0;
    int floorOffset = 0;
    int pendingBottomBall = 0;
    std::vector<Tando::InterfaceMgr::BallInfo> balls;
    int feverChasePos = -1;
    int feverChaseTick = 0;
    int feverBlinkLevel = -1;
    std::string topScoreName;
    int stageNum = 1;
    int levelNum = 1;
    int displayScore[2] = {0, 0};
    int scoreUpdateDelay = 0;
    int playerTextTick[2] = {0, 0};
    std::string playerText[2];
    int settledBalls = 0;
    int shownSettledBalls = 0;
    int feverTick = 0;
    int scoreBlinkTick[2] = {0, 0};
    int adventureScore = 0;
    int freeBallPeak = 0;

    // The overlay's saved fields as they are.
    static OverlayBlock Of(Tando::InterfaceMgr& overlay)
    {
        Tando::DataSync out;
        Tando::DataWriter* writer = out.StartWriteMemory(256);
        out.SetVersion(VERSION);
        overlay.SyncState(out);
        Tando::DataSync in;
        in.StartReadMemory(writer->GetDataPtr(), writer->GetDataLen(), false);
        in.SetVersion(VERSION);
        OverlayBlock block;
        block.Sync(in);
        return block;
    }

    // Reads the block into the overlay, as a saved board's loading does.
    void LoadInto(Tando::InterfaceMgr& overlay)
    {
        const std::vector<uint8_t> bytes = Bytes();
        Tando::DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        sync.SetVersion(VERSION);
        overlay.SyncState(sync);
    }

    std::vector<uint8_t> Bytes()
    {
        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(256);
        sync.SetVersion(VERSION);
        Sync(sync);
        const uint8_t* bytes = writer->GetDataPtr();
        return std::vector<uint8_t>(bytes, bytes + writer->GetDataLen());
    }

    void Sync(Tando::DataSync& sync)
    {
        sync.SyncBoolBit(ballsSettled);
        sync.SyncBoolBit(freeBallHighlight);
        sync.EndBit();
        for (int* value : {&feverLevel, &feverBlinkTick, &topScore, &freeBallShown, &freeBallTarget, &freeBallBlinkTick,
                           &loadTick, &floorOffset, &pendingBottomBall})
            sync.SyncLong(*value);
        uint32_t count = static_cast<uint32_t>(balls.size());
        sync.SyncLong(count);
        balls.resize(count);
        for (Tando::InterfaceMgr::BallInfo& ball : balls) {
            sync.SyncFloat(ball.mY);
            sync.SyncFloat(ball.mVelY);
        }
        sync.SyncLong(feverChasePos);
        sync.SyncLong(feverChaseTick);
        sync.SyncLong(feverBlinkLevel);
        sync.SyncString(topScoreName);
        sync.SyncLong(stageNum);
        sync.SyncLong(levelNum);
        sync.SyncLong(displayScore[0]);
        sync.SyncLong(displayScore[1]);
        sync.SyncLong(scoreUpdateDelay);
        for (int p = 0; p < 2; ++p) {
            sync.SyncLong(playerTextTick[p]);
            sync.SyncString(playerText[p]);
        }
        sync.SyncLong(settledBalls);
        sync.SyncLong(shownSettledBalls);
        sync.SyncLong(feverTick);
        sync.SyncShort(scoreBlinkTick[0]);
        sync.SyncShort(scoreBlinkTick[1]);
        sync.SyncLong(adventureScore);
        sync.SyncLong(freeBallPeak);
    }
};

// Changes the overlay's saved fields by the edit, through a block read back
// into it (its fever lights go out, its pods' texts are built again).
template <class Edit>
void StageOverlay(Tando::InterfaceMgr& overlay, Edit edit)
{
    OverlayBlock block = OverlayBlock::Of(overlay);
    edit(block);
    block.LoadInto(overlay);
}

} // namespace TandoTest
