// Until the game's application class exists, the game runs the framework's plain application.

#include "Galvor/App/AppEntry.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/App/ContentUpdater.h"
#include "TandoAppFramework/App/TandoApp.h"

namespace {

Tando::TandoApp* gApp = nullptr;

Tando::ContentUpdater* MakeContentUpdater()
{
    return new DynamicContent::ContentUpdateDriver();
}

} // namespace

void AppMain()
{
    // The framework sits below the content library: it is handed the maker.
    Tando::ContentUpdater::SetMaker(&MakeContentUpdater);
    gApp = new Tando::TandoApp();
    // The choice the game's application constructor makes; the resource
    // maps are looked for under the class's folder.
    Tando::ChooseDisplayClass(*gApp);
    gApp->Init();
    gApp->Start();
}

void AppExit()
{
    if (!gApp)
        return;
    gApp->Shutdown();
    delete gApp;
    gApp = nullptr;
}
