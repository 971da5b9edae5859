/*
 * Puts free functions in front of the launch tracker, the device helper and the game service, so
 * that callers need not know those classes. The functions keep no state of their own and forward
 * to the shared object or static helper. Signing in and reporting an achievement first ask whether
 * the game service is available, and otherwise drop the call silently.
 */
#include "TandoAppFramework/Platform/TrackerFunctions.h"

#include "TandoAppFramework/Platform/TandoDevice.h"
#include "TandoAppFramework/Platform/TandoGameCenter.h"
#include "TandoAppFramework/Platform/TandoTracker.h"

namespace Tando {

// Reads the count held in memory and does not count a launch itself; TandoTracker::AppLaunched
// does that.
int GetAppLaunchCount()
{
    return TandoTracker::SharedInstance().LaunchCount();
}

bool IsAppReadyToRate()
{
    return TandoTracker::SharedInstance().IsAppReadyToRate();
}

void AppDidRate()
{
    TandoTracker::SharedInstance().AppDidRate();
}

void AppDidDeclineToRate()
{
    TandoTracker::SharedInstance().AppDidDeclineToRate();
}

void ResetAppLaunchCount()
{
    TandoTracker::SharedInstance().ResetLaunchCount();
}

bool IsGameCenterAchievementsLoaded()
{
    return TandoTracker::SharedInstance().IsGameCenterAchievementsLoaded();
}

void AppDidSyncWithGameCenterAchievements()
{
    TandoTracker::SharedInstance().AppDidSyncWithGameCenterAchievements();
}

bool IsConnectedToNetwork()
{
    return TandoDevice::ConnectedToNetwork();
}

bool GameCenter_IsGameCenterAvailable()
{
    return TandoGameCenter::SharedInstance().IsGameCenterAvailable();
}

void GameCenter_AuthenticateLocalPlayer()
{
    TandoGameCenter& service = TandoGameCenter::SharedInstance();
    if (service.IsGameCenterAvailable())
        service.AuthenticateLocalPlayer();
}

void GameCenter_ReportAchievementIdentifier(const std::string& identifier)
{
    TandoGameCenter& service = TandoGameCenter::SharedInstance();
    if (service.IsGameCenterAvailable())
        service.ReportAchievementWithIdentifier(identifier);
}

} // namespace Tando
