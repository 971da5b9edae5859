// Until the game's application class exists, the shell runs the framework's plain application.

#include "TandoAppFramework/AppEntry.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/TandoApp.h"

namespace {

Tando::TandoApp* gApp = nullptr;

} // namespace

void AppMain()
{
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
