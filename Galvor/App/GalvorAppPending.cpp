// Operations of the application that the menus already call but whose
// screens come with other parts of the game: the level picker, the
// more-games, update and rate screens, the replay browser, the help and
// credits screens. Each call is logged and recorded; each goes when its real form
// lands.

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

void GalvorApp::ShowLevelScreen(bool, bool, bool)
{
    Pending(*this, "ShowLevelScreen");
}

void GalvorApp::ShowMoreGamesScreen()
{
    Pending(*this, "ShowMoreGamesScreen");
}

void GalvorApp::ShowUpdateAvailibleScreen()
{
    Pending(*this, "ShowUpdateAvailibleScreen");
}

void GalvorApp::ShowRateView()
{
    Pending(*this, "ShowRateView");
}

void GalvorApp::ViewReplaysWithTip()
{
    Pending(*this, "ViewReplaysWithTip");
}

void GalvorApp::ShowHelpScreen(bool, bool)
{
    Pending(*this, "ShowHelpScreen");
}

void GalvorApp::ShowCreditsScreen()
{
    Pending(*this, "ShowCreditsScreen");
}

} // namespace Tando
