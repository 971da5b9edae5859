#pragma once

// The core's road to the launch tracker, game service and device helpers, for
// the rating prompt and the achievements (TrackerFunctions.cpp).

#include <string>

namespace Tando {

// Launches of this version since the last reset, as the last counting of this
// run left them; 0 until the first counting has finished.
int GetAppLaunchCount();
// Neither "rate" nor "decline" has been answered for this version.
bool IsAppReadyToRate();
// Records the answer and asks for the application's store page.
void AppDidRate();
void AppDidDeclineToRate();
void ResetAppLaunchCount();
// Achievements were loaded from the game service and not yet synchronised.
bool IsGameCenterAchievementsLoaded();
void AppDidSyncWithGameCenterAchievements();
bool IsConnectedToNetwork();

bool GameCenter_IsGameCenterAvailable();
// Nothing happens while the service is unavailable.
void GameCenter_AuthenticateLocalPlayer();
// The identifier is ASCII; the achievement is reported complete.
void GameCenter_ReportAchievementIdentifier(const std::string& identifier);

} // namespace Tando
