// Seeds of the rules' save-state fuzz target, made with the game's own
// board and rules.

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/FuzzSeeds.h"
#include "support/LogicMgrStaging.h"

namespace {

using FuzzSeeds::Bytes;

// A sync point as the board restores it: the version, the level objects, the
// rules' state, then the shot input log; one mid-level duel state written at
// the current version and at two older ones.
std::vector<Bytes> RulesStateSeeds()
{
    std::vector<Bytes> seeds;
    for (int version : {86, 40, 25}) {
        // Must come before the board and pegs are made, so that the objects of each pass are
        // numbered from the same start whatever the earlier passes created.
        Tando::GetGameServices().RestartSortIds();
        Tando::Board board(nullptr);
        Tando::LogicMgr& l = *board.GetLogicMgr();
        const float xs[] = {100.0f, 200.0f, 300.0f};
        const Tando::ZidType types[] = {Tando::ZIDTYPE_GOAL, Tando::ZIDTYPE_NORMAL, Tando::ZIDTYPE_POWERUP};
        // The same peg goes onto the board, into the rules' peg list and into exactly one of the
        // two sets of remaining pegs: the first, a goal peg, into the goal set, the other two into
        // the other set.
        for (int i = 0; i < 3; ++i) {
            Tando::Ball* peg = new Tando::Ball(true);
            peg->SetPos(xs[i], 250.0f);
            peg->SetIsZid(true);
            peg->SetZidType(types[i]);
            board.AddObj(peg);
            Tando::LogicMgrStaging::Pegs(l).push_back(peg);
            if (i == 0)
                Tando::LogicMgrStaging::LeftGoalPegs(l).insert(peg);
            else
                Tando::LogicMgrStaging::LeftOtherPegs(l).insert(peg);
        }
        // The hit list points to the goal peg and the score peg is the power-up peg, so the state
        // refers to two different board objects. The staging accessors return references, so these
        // lines change the rules directly, without playing a shot.
        Tando::LogicMgrStaging::HitPegs(l).push_back(l.Pegs().front());
        Tando::LogicMgrStaging::ScoreZid(l) = l.Pegs().back();
        l.SetState(Tando::LOGICSTATE_SHOT);
        l.SetDuel(true);
        Tando::LogicMgrStaging::CurPlayer(l) = 1;
        Tando::LogicMgrStaging::FeverTallyShown(l) = 500;
        Tando::LogicMgrStaging::AimDelta(l) = 0.25f;
        l.SetCharacterPower(1, Tando::POWERUP_SPOOKYBALL);
        Tando::LogicMgrStaging::PowerTurns(l)[Tando::POWERUP_GUIDE][0] = 3;
        Tando::LogicMgrStaging::ZidHitLog(l).push_back({4, Tando::ZIDTYPE_GOAL, 100.0f, 250.0f});
        Tando::LogicMgrStaging::StyleGoals(l)[Tando::LongShot] = 1;
        Tando::LogicMgrStaging::StyleShotCounts(l)[Tando::WallShot] = 2;
        Tando::LogicMgrStaging::ClickLog(l).push_back({7, false, false});
        // Frames 1 to 3 get two records each, six in all, in frame order. The x values run 10, 20,
        // 30 for index 0 and 30, 60, 90 for index 1, while y stays fixed.
        for (int frame = 1; frame < 4; ++frame) {
            Tando::LogicMgrStaging::BallPosLog(l).push_back({frame, 0, 10.0f * frame, 20.0f});
            Tando::LogicMgrStaging::BallPosLog(l).push_back({frame, 1, 30.0f * frame, 40.0f});
        }
        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(256);
        int v = version;
        // Written first and matched by SetVersion, so that the header names the version in force
        // for everything that follows.
        sync.SyncLong(v);
        sync.SetVersion(version);
        // The order is part of the format, since a stream is read back in the order it was
        // written. The pegs come before the rules state that refers to them, SyncPointers follows
        // both, and the input log goes last.
        board.WriteObjects(sync);
        l.SyncState(sync);
        sync.SyncPointers();
        l.SyncClickTimes(sync);
        const uint8_t* bytes = writer->GetDataPtr();
        // The seed takes its own copy before the sync object and board end with this pass.
        seeds.emplace_back(bytes, bytes + writer->GetDataLen());
    }
    return seeds;
}

FuzzSeeds::SeedRegistrar gRulesStateSeeds("RulesState", RulesStateSeeds);

} // namespace
