// Operations of the application that the menus already call but whose
// screens and dialogs come with other parts of the game: the game-select
// and options dialogs, the profile list, the level picker, the more-games,
// update and rate screens, and starting or resuming a
// game. Each call is logged and recorded; each goes when its real form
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

void GalvorApp::ShowGameSelectDialog(int type)
{
    Pending(*this, ("ShowGameSelectDialog " + std::to_string(type)).c_str());
}

void GalvorApp::DoOptionsDialog()
{
    Pending(*this, "DoOptionsDialog");
}

void GalvorApp::DoUserDialog()
{
    Pending(*this, "DoUserDialog");
}

void GalvorApp::DoConfirmRestartAdventureDialog()
{
    Pending(*this, "DoConfirmRestartAdventureDialog");
}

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

} // namespace Tando
