// The rules' part of a saved game and the shot input log after it, read as a
// sync point is restored: a version, the level objects, the rules' state and,
// when data remains, the input log. A stream may only be refused with the data
// library's exception, and what it leaves must keep the rules' indexes in
// range.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ObjectLinks.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Rules/LogicMgr.h"
#include "tests/support/LogicMgrStaging.h"

using namespace Tando;

namespace {

void CheckRules(const LogicMgr& l)
{
    bool good = (l.CurPlayer() == 0 || l.CurPlayer() == 1) && l.State() >= LOGICSTATE_NONE &&
                l.State() <= LOGICSTATE_ZENSHOT &&
                LogicMgrStaging::StyleShotCounts(l).size() == static_cast<size_t>(NUM_STYLESHOTS);
    for (int p = 0; p < 2; ++p) {
        good = good && l.CharacterPower(p) >= 0 && l.CharacterPower(p) < NUM_POWERUPS;
        good = good && l.GrantedPower(p) >= 0 && l.GrantedPower(p) < NUM_POWERUPS;
    }
    for (const SmartPtr<PhysObj>& peg : l.Pegs())
        good = good && peg.get() != nullptr;
    for (const SmartPtr<PhysObj>& peg : LogicMgrStaging::HitPegs(l))
        good = good && peg.get() != nullptr;
    if (!good)
        std::abort();
}

} // namespace

ZINDLE_FUZZ_TARGET(RulesState)
{
    GetGameServices().RestartSortIds();
    Board board(nullptr);
    LogicMgr& rules = *board.GetLogicMgr();
    {
        std::list<SmartPtr<PhysObj>> objects;
        DataSync sync;
        DataReader* reader = sync.StartReadMemory(data, size, false);
        try {
            int version = 0;
            sync.SyncLong(version);
            // The board refuses newer streams before reading anything else.
            if (version > 86)
                throw DataReaderException(L"Save game version is too new.");
            sync.SetVersion(version);
            DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
            rules.SyncState(sync);
            sync.SyncPointers();
            if (version > 5 && reader->CanReadBytes(1))
                rules.SyncClickTimes(sync);
        } catch (const DataReaderException&) {
        }
        CheckRules(rules);
        std::vector<PhysObj*> roots;
        for (const SmartPtr<PhysObj>& obj : objects)
            roots.push_back(obj.get());
        for (const LogicMgr::PegList* pegs : {&rules.Pegs(), &LogicMgrStaging::HitPegs(std::as_const(rules))}) {
            for (const SmartPtr<PhysObj>& obj : *pegs)
                roots.push_back(obj.get());
        }
        for (const LogicMgr::PegSet* pegs : {&rules.LeftGoalPegs(), &rules.LeftOtherPegs()}) {
            for (const SmartPtr<PhysObj>& obj : *pegs)
                roots.push_back(obj.get());
        }
        roots.push_back(LogicMgrStaging::ScoreZid(rules).get());
        ObjectLinks::CutReachable(roots);
    }
    return 0;
}
