#include "Galvor/Objects/ObjectCounters.h"

#include "DataLib/DataReaderException.h"

namespace Tando {

void ObjectCounters::Judge(int32_t count, int32_t low, int32_t high)
{
    if (count < low || count > high)
        throw DataReaderException(std::wstring());
}

} // namespace Tando
