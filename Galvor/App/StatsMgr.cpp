/*
 * Records a save request as a count and its path.
 */
#include "Galvor/App/StatsMgr.h"

namespace Tando {

void StatsMgr::Save(const char* path)
{
    ++mSaveCount;
    mLastSavePath = path ? path : "";
}

} // namespace Tando
