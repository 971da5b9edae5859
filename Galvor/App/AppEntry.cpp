#include "Galvor/App/AppEntry.h"

#include "Galvor/App/GalvorApp.h"
#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/App/ContentUpdater.h"

namespace {

Tando::GalvorApp* gApp = nullptr;

Tando::ContentUpdater* MakeContentUpdater()
{
    return new DynamicContent::ContentUpdateDriver();
}

} // namespace

void AppMain()
{
    // The framework sits below the content library: it is handed the maker.
    Tando::ContentUpdater::SetMaker(&MakeContentUpdater);
    gApp = new Tando::GalvorApp();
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
