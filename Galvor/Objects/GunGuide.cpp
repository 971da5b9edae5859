// The aiming guide's operations as the launcher needs them until the guide's
// probe and drawing stand: no probe is run, so the guide has no path and no
// first impact.

#include "Galvor/Objects/Gun.h"

namespace Tando {

void Gun::UpdateBouncyGuide()
{
    mGuidePath.clear();
    mHitStep = -1;
    mTeleportStep = -1;
    mGuideClear = true;
}

PhysObj* Gun::TryFindCollisionZid()
{
    return nullptr;
}

bool Gun::NeedDrawMouseClick()
{
    return false;
}

float Gun::GetMaxGuideLength()
{
    return 0.0f;
}

} // namespace Tando
