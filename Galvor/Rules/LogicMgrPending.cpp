// The least form of the rules' operations that the computer opponent will
// fill in: the zen shot fires along the current aim, and no helper shot is
// taken. Replace them with the whole operations.

#include <cmath>

#include "DataLib/DataCommon.h"
#include "Galvor/App/TrophyInfo.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/SoundMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

// ---- the computer opponent's shots ----

void LogicMgr::UpdateZenShot()
{
    // Without the search the zen shot fires along the current aim.
    Gun* gun = mBoard->mGun.get();
    if (!gun || !gun->CanFire())
        return;
    SmartPtr<Ball> ball = gun->Fire(true);
    mBoard->AddObj(ball.get());
    mFirePending = false;
    BeginShot(true);
}

bool LogicMgr::CheckDoStealthHelperShot()
{
    return false;
}

} // namespace Tando
