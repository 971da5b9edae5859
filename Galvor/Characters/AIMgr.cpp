#include "Galvor/Characters/AIMgr.h"

namespace Tando {

int AIMgr::mSkillLevel = 0;

} // namespace Tando
