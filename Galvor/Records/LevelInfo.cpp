/*
 * Holds the destructor of LevelInfo, whose other members are plain data.
 */
#include "Galvor/Records/LevelInfo.h"

namespace Tando {

LevelInfo::~LevelInfo() = default;

} // namespace Tando
