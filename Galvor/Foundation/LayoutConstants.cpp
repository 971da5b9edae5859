#include "Galvor/Foundation/LayoutConstants.h"

namespace Tando {

const int32_t RESOLUTION_SCALE_FACTOR[3] = {1, 1, 2};
const std::string PATH_RESOLUTION_PREFIX[3] = {"480x320/", "1024x768/", "960x640/"};

int32_t gPhysicalDisplayHeight = 320;

int DisplayClassForLongSide(int longSide)
{
    if (longSide == 1024)
        return 1;
    if (longSide == 960)
        return 2;
    return 0;
}

} // namespace Tando
