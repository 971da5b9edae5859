#pragma once

// The display classes and the layout constants. The game runs on a 480-,
// 1024- or 960-wide landscape display; the class picks the layout scale
// factor and the folder prefix of the class's resources (for example the
// resource maps under "data_res/"). The layout constants are read from the
// game's services' table: the application's holds its class's values, plain
// services the 1024x768 ones.

#include "Galvor/Foundation/LayoutTable.h"

#include <cstdint>
#include <string>

namespace Tando {

class GameServices;
class TandoAppBase;

// Indexed by display class 0, 1, 2.
extern const int32_t RESOLUTION_SCALE_FACTOR[3];    // 1, 1, 2
extern const std::string PATH_RESOLUTION_PREFIX[3]; // "480x320/", "1024x768/", "960x640/"

// The layout table of the game's services.
const LayoutTable& Layout();
// The physical display's short side in pixels (the landscape height), as the
// game's services carry it: 320 until the application chooses its display.
// Play-field units convert to pixels as units * height / 600.
int32_t PhysicalDisplayHeight();
// The current services' layout scale factor and resource folder prefix.
int LayoutScaleFactor();
const std::string& ResPathPrefix();

// The display class of a display by its long side in pixels: 1024 gives 1,
// 960 gives 2, every other length 0.
int DisplayClassForLongSide(int longSide);

// Gives the services the table of the factor.
void SetLayoutScale(GameServices& services, int factor);

// The application constructor's choice of display class from the physical
// display (short and long side in pixels): sets the application's width and
// height, display class, layout scale factor and resource folder prefix, and
// gives the services the display height, the class's layout table, scale
// factor and prefix.
void ChooseDisplayClass(TandoAppBase& app, GameServices& services, int shortSide, int longSide);
// The same for the device's display.
void ChooseDisplayClass(TandoAppBase& app, GameServices& services);

} // namespace Tando
