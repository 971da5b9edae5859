// Seeds of the replay file and input log fuzz targets: replays of a shot
// with a flipper tap, saved by the game's own board in every file layout the
// list reads, one with an emitter on the board, and the shot's input log
// alone.

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/FuzzSeeds.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/ReplayFixtures.h"
#include "support/RulesFixture.h"

namespace {

using FuzzSeeds::Bytes;

// The sync point of a shot with a tap in flight, its input log appended.
Bytes RecordedShot(bool duel, bool emitter = false)
{
    TandoTest::AimedShot shot(duel);
    TandoTest::RulesBoard& rb = shot.rb;
    if (emitter) {
        Tando::Emitter* e = new Tando::Emitter();
        e->mRateCurve = 2.0;
        rb.mBoard->AddObj(e);
        rb.mBoard->RefreshEmitters();
    }
    Bytes point;
    if (rb.Fire()) {
        rb.Step(10);
        rb.mLogic->MouseDown(0, 0, 1, false, false);
        rb.Step(2);
        rb.mLogic->MouseUp(0, 0, 1, false);
        rb.Step(30);
        rb.mLogic->WriteClickTimes();
        const Tando::DataWriter& held = *rb.mBoard->SyncPoints().front();
        point.assign(held.GetDataPtr(), held.GetDataPtr() + held.GetDataLen());
    }
    return point;
}

Bytes FileOf(uint32_t version, const std::vector<Bytes>& blocks)
{
    return TandoTest::ReplayFileBytes(version, L"Seed shot", 1700000000u, blocks);
}

std::vector<Bytes> ReplayFileSeeds()
{
    std::vector<Bytes> seeds;
    for (bool duel : {false, true}) {
        const Bytes point = RecordedShot(duel);
        seeds.push_back(FileOf(86, {point}));
        seeds.push_back(FileOf(70, {point}));
        seeds.push_back(FileOf(86, {point, point}));
    }
    seeds.push_back(FileOf(86, {RecordedShot(false, true)}));
    // A file below the block layout is one bare board stream.
    Bytes bare = RecordedShot(false);
    bare[0] = 40;
    seeds.push_back(bare);
    return seeds;
}

std::vector<Bytes> ReplayInputLogSeeds()
{
    std::vector<Bytes> seeds;
    Tando::CharacterMgr characters;
    TandoTest::RulesBoard rb;
    Tando::PlayFieldStaging::SetCharacterMgr(*rb.mBoard, &characters);
    rb.BuildLevel();
    rb.StartLevel();
    rb.Aim(200, 300);
    if (rb.Fire()) {
        rb.Step(10);
        rb.mLogic->MouseDown(0, 0, 1, false, false);
        rb.Step(2);
        rb.mLogic->MouseUp(0, 0, 1, false);
        rb.Step(30);
        for (int version : {86, 40, 25}) {
            // The log is written once per shot: mark it unwritten again.
            std::vector<Tando::LogicMgr::BallPosInfo> log = Tando::LogicMgrStaging::BallPosLog(*rb.mLogic);
            for (auto& rec : log)
                rec.mWritten = false;
            Tando::LogicMgrStaging::BallPosLog(*rb.mLogic) = log;
            Tando::DataSync sync;
            Tando::DataWriter* writer = sync.StartWriteMemory(32);
            writer->WriteLong(static_cast<uint32_t>(version));
            sync.SetVersion(86);
            rb.mLogic->SyncClickTimes(sync);
            seeds.emplace_back(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
        }
    }
    Tando::PlayFieldStaging::SetCharacterMgr(*rb.mBoard, nullptr);
    return seeds;
}

FuzzSeeds::SeedRegistrar gReplayFileSeeds("ReplayFile", ReplayFileSeeds);
FuzzSeeds::SeedRegistrar gReplayInputLogSeeds("ReplayInputLog", ReplayInputLogSeeds);

} // namespace
