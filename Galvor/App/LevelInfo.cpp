#include "Galvor/App/LevelInfo.h"

namespace Tando {

LevelInfo::~LevelInfo() = default;

} // namespace Tando
