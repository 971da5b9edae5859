/*
 * Picks one of three display classes from the display's long side and stores its scale factor,
 * resource prefix and layout table. ChooseDisplayClass writes them to the application and to the
 * services it is given. The small readers return what GetGameServices holds at the time of the
 * call.
 */
#include "Galvor/Foundation/LayoutConstants.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

// The order of both arrays must match DisplayClassForLongSide: 960 gives class 2, hence factor 2
// and "960x640/".
const int32_t RESOLUTION_SCALE_FACTOR[3] = {1, 1, 2};
const std::string PATH_RESOLUTION_PREFIX[3] = {"480x320/", "1024x768/", "960x640/"};

const LayoutTable& Layout()
{
    return GetGameServices().mLayout;
}

int32_t PhysicalDisplayHeight()
{
    return GetGameServices().mPhysicalDisplayHeight;
}

int LayoutScaleFactor()
{
    return GetGameServices().mLayoutScaleFactor;
}

const std::string& ResPathPrefix()
{
    return GetGameServices().mResPathPrefix;
}

int DisplayClassForLongSide(int longSide)
{
    if (longSide == 1024)
        return 1;
    if (longSide == 960)
        return 2;
    return 0;
}

void SetLayoutScale(GameServices& services, int factor)
{
    // The table is rebuilt from the 1024x768 values each time, so repeated calls do not compound
    // the factor.
    services.mLayout = LayoutTableForFactor(factor);
}

void ChooseDisplayClass(TandoAppBase& app, GameServices& services, int shortSide, int longSide)
{
    services.mPhysicalDisplayHeight = shortSide;
    app.mWidth = longSide;
    app.mHeight = shortSide;
    int displayClass = DisplayClassForLongSide(longSide);
    app.mResoultionType = displayClass;
    app.mLayoutScaleFactor = RESOLUTION_SCALE_FACTOR[displayClass];
    app.mResPathPrefix = PATH_RESOLUTION_PREFIX[displayClass];
    SetLayoutScale(services, app.mLayoutScaleFactor);
    services.mLayoutScaleFactor = app.mLayoutScaleFactor;
    services.mResPathPrefix = app.mResPathPrefix;
}

void ChooseDisplayClass(TandoAppBase& app, GameServices& services)
{
    // The physical width goes in as the short side and so becomes the application's mHeight.
    ChooseDisplayClass(app, services, GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight());
}

} // namespace Tando
