#pragma once

// The display classes and the layout constants. The game runs on a 480-,
// 1024- or 960-wide landscape display; the class picks the layout scale
// factor and the folder prefix of the class's resources (for example the
// resource maps under "data_res/"). The layout constants hold the 1024x768
// layout; one pass at start-up multiplies them by the factor when it is not 1,
// before any other game thread exists, and they are only read afterwards.

#include "Galvor/Foundation/LayoutConstantList.h"
#include "Galvor/Foundation/LayoutTable.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Tando {

class GameServices;
class TandoAppBase;

// Indexed by display class 0, 1, 2.
extern const int32_t RESOLUTION_SCALE_FACTOR[3];    // 1, 1, 2
extern const std::string PATH_RESOLUTION_PREFIX[3]; // "480x320/", "1024x768/", "960x640/"

// The physical display's short side in pixels (the landscape height); 320
// until the application sets it at start-up. Play-field units convert to
// pixels as units * gPhysicalDisplayHeight / 600.
extern int32_t gPhysicalDisplayHeight;

// clang-format off
#define ZINDLE_LAYOUT_INT_DECL(name, value, scaling) extern int32_t name;
#define ZINDLE_LAYOUT_INTS_DECL(name, scaling, ...) \
    extern int32_t name[std::initializer_list<int32_t>{__VA_ARGS__}.size()];
#define ZINDLE_LAYOUT_FLOAT_DECL(name, value, scaling) extern float name;
#define ZINDLE_LAYOUT_FLOATS_DECL(name, scaling, ...) \
    extern float name[std::initializer_list<float>{__VA_ARGS__}.size()];
ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_DECL, ZINDLE_LAYOUT_INTS_DECL, ZINDLE_LAYOUT_FLOAT_DECL,
                        ZINDLE_LAYOUT_FLOATS_DECL)
#undef ZINDLE_LAYOUT_INT_DECL
#undef ZINDLE_LAYOUT_INTS_DECL
#undef ZINDLE_LAYOUT_FLOAT_DECL
#undef ZINDLE_LAYOUT_FLOATS_DECL
// clang-format on

// The layout table of the game's services.
const LayoutTable& Layout();
// The physical display's short side in pixels, as the game's services hold it.
int32_t PhysicalDisplayHeight();

// The display class of a display by its long side in pixels: 1024 gives 1,
// 960 gives 2, every other length 0.
int DisplayClassForLongSide(int longSide);

// Sets every constant marked SCALE to the factor times its listed value
// (integers exactly, floats as (float)factor * value) and every other one to
// its listed value.
void SetLayoutScale(int factor);

// The application constructor's choice of display class from the physical
// display (short and long side in pixels): sets gPhysicalDisplayHeight, the
// application's width and height, TandoAppBase::mResoultionType,
// mLayoutScaleFactor and mResPathPrefix, and scales the layout constants.
// The constants are scaled once for the class, however many applications
// are made.
void ChooseDisplayClass(TandoAppBase& app, int shortSide, int longSide);
// The same for the device's display.
void ChooseDisplayClass(TandoAppBase& app);
// The same, and the services take the display height and the class's layout
// table.
void ChooseDisplayClass(TandoAppBase& app, GameServices& services, int shortSide, int longSide);
void ChooseDisplayClass(TandoAppBase& app, GameServices& services);

} // namespace Tando
