#include "Galvor/Records/LevelPack.h"

namespace Tando {

int gLevelPack = 0;

} // namespace Tando
