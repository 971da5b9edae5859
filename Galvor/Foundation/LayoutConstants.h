#pragma once

// The display classes: the game runs on a 480-, 1024- or 960-wide landscape
// display, and the class picks the layout scale factor and the folder prefix
// of the class's resources (for example the resource maps under "data_res/").

#include <cstdint>
#include <string>

namespace Tando {

// Indexed by display class 0, 1, 2.
extern const int32_t RESOLUTION_SCALE_FACTOR[3];        // 1, 1, 2
extern const std::string PATH_RESOLUTION_PREFIX[3];     // "480x320/", "1024x768/", "960x640/"

// The physical display's short side in pixels (the landscape height); 320
// until the application sets it at start-up.
extern int32_t gPhysicalDisplayHeight;

// The display class of a display by its long side in pixels: 1024 gives 1,
// 960 gives 2, every other length 0.
int DisplayClassForLongSide(int longSide);

} // namespace Tando
