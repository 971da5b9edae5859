// Until the game's application class exists, the shell runs the framework's plain application.

#include "TandoAppFramework/App/AppEntry.h"

#include "TandoAppFramework/App/TandoApp.h"

namespace {

Tando::TandoApp* gApp = nullptr;

} // namespace

void AppMain()
{
    gApp = new Tando::TandoApp();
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
