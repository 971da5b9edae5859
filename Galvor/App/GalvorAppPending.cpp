// Operations of the application that the menus already call but whose
// screens come with other parts of the game: the rate prompt. Each call is
// logged and recorded; each goes when its real form lands.

#include "Galvor/App/GalvorApp.h"

#include "TandoAppFramework/Base/Log.h"

namespace Tando {

namespace {

void Pending(GalvorApp& app, const char* name)
{
    Log(LogLevel::Info, "App", "%s is not available in this build", name);
    app.mPendingRequests.push_back(name);
}

} // namespace

void GalvorApp::ShowRateView()
{
    Pending(*this, "ShowRateView");
}

} // namespace Tando
