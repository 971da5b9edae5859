#include "Galvor/Foundation/LayoutConstants.h"

#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

const int32_t RESOLUTION_SCALE_FACTOR[3] = {1, 1, 2};
const std::string PATH_RESOLUTION_PREFIX[3] = {"480x320/", "1024x768/", "960x640/"};

int32_t gPhysicalDisplayHeight = 320;

// clang-format off
#define ZINDLE_LAYOUT_INT_DEF(name, value, scaling) int32_t name = value;
#define ZINDLE_LAYOUT_INTS_DEF(name, scaling, ...) int32_t name[] = {__VA_ARGS__};
#define ZINDLE_LAYOUT_FLOAT_DEF(name, value, scaling) float name = value;
#define ZINDLE_LAYOUT_FLOATS_DEF(name, scaling, ...) float name[] = {__VA_ARGS__};
ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_DEF, ZINDLE_LAYOUT_INTS_DEF, ZINDLE_LAYOUT_FLOAT_DEF,
                        ZINDLE_LAYOUT_FLOATS_DEF)
#undef ZINDLE_LAYOUT_INT_DEF
#undef ZINDLE_LAYOUT_INTS_DEF
#undef ZINDLE_LAYOUT_FLOAT_DEF
#undef ZINDLE_LAYOUT_FLOATS_DEF
// clang-format on

namespace {

enum Scaling { SCALE, KEEP, READER };

constexpr bool Scaled(Scaling scaling)
{
    return scaling == SCALE;
}

// The factor the constants hold now (1 = as listed).
int gAppliedFactor = 1;

// The table the constants hold now.
LayoutTable gLayoutMirror = kLayout1024;

} // namespace

const LayoutTable& Layout()
{
    return gLayoutMirror;
}

int32_t PhysicalDisplayHeight()
{
    return gPhysicalDisplayHeight;
}

int DisplayClassForLongSide(int longSide)
{
    if (longSide == 1024)
        return 1;
    if (longSide == 960)
        return 2;
    return 0;
}

void SetLayoutScale(int factor)
{
    // clang-format off
#define ZINDLE_LAYOUT_INT_RESTORE(name, value, scaling) name = value;
#define ZINDLE_LAYOUT_INTS_RESTORE(name, scaling, ...) \
    { \
        const int32_t values[] = {__VA_ARGS__}; \
        for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) \
            name[i] = values[i]; \
    }
#define ZINDLE_LAYOUT_FLOAT_RESTORE(name, value, scaling) name = value;
#define ZINDLE_LAYOUT_FLOATS_RESTORE(name, scaling, ...) \
    { \
        const float values[] = {__VA_ARGS__}; \
        for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) \
            name[i] = values[i]; \
    }
    ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_RESTORE, ZINDLE_LAYOUT_INTS_RESTORE, ZINDLE_LAYOUT_FLOAT_RESTORE,
                            ZINDLE_LAYOUT_FLOATS_RESTORE)
#undef ZINDLE_LAYOUT_INT_RESTORE
#undef ZINDLE_LAYOUT_INTS_RESTORE
#undef ZINDLE_LAYOUT_FLOAT_RESTORE
#undef ZINDLE_LAYOUT_FLOATS_RESTORE
    // clang-format on
    gAppliedFactor = 1;
    gLayoutMirror = LayoutTableForFactor(factor);
    if (factor == 1)
        return;
        // clang-format off
#define ZINDLE_LAYOUT_INT_SCALE(name, value, scaling) \
    if (Scaled(scaling)) \
        name *= factor;
#define ZINDLE_LAYOUT_INTS_SCALE(name, scaling, ...) \
    if (Scaled(scaling)) \
        for (int32_t& element : name) \
            element *= factor;
#define ZINDLE_LAYOUT_FLOAT_SCALE(name, value, scaling) \
    if (Scaled(scaling)) \
        name = static_cast<float>(factor) * name;
#define ZINDLE_LAYOUT_FLOATS_SCALE(name, scaling, ...) \
    if (Scaled(scaling)) \
        for (float& element : name) \
            element = static_cast<float>(factor) * element;
    ZINDLE_LAYOUT_CONSTANTS(ZINDLE_LAYOUT_INT_SCALE, ZINDLE_LAYOUT_INTS_SCALE, ZINDLE_LAYOUT_FLOAT_SCALE,
                            ZINDLE_LAYOUT_FLOATS_SCALE)
#undef ZINDLE_LAYOUT_INT_SCALE
#undef ZINDLE_LAYOUT_INTS_SCALE
#undef ZINDLE_LAYOUT_FLOAT_SCALE
#undef ZINDLE_LAYOUT_FLOATS_SCALE
    // clang-format on
    gAppliedFactor *= factor;
}

void ChooseDisplayClass(TandoAppBase& app, int shortSide, int longSide)
{
    gPhysicalDisplayHeight = shortSide;
    app.mWidth = longSide;
    app.mHeight = shortSide;
    int displayClass = DisplayClassForLongSide(longSide);
    TandoAppBase::mResoultionType = displayClass;
    TandoAppBase::mLayoutScaleFactor = RESOLUTION_SCALE_FACTOR[displayClass];
    // A second application of the class must not scale the constants again.
    if (TandoAppBase::mLayoutScaleFactor != gAppliedFactor)
        SetLayoutScale(TandoAppBase::mLayoutScaleFactor);
    TandoAppBase::mResPathPrefix = PATH_RESOLUTION_PREFIX[displayClass];
}

void ChooseDisplayClass(TandoAppBase& app)
{
    ChooseDisplayClass(app, GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight());
}

void ChooseDisplayClass(TandoAppBase& app, GameServices& services, int shortSide, int longSide)
{
    ChooseDisplayClass(app, shortSide, longSide);
    services.mPhysicalDisplayHeight = shortSide;
    services.mLayout = LayoutTableForFactor(TandoAppBase::mLayoutScaleFactor);
}

void ChooseDisplayClass(TandoAppBase& app, GameServices& services)
{
    ChooseDisplayClass(app, services, GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight());
}

} // namespace Tando
