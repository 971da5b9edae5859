#pragma once

// The platform's game service: signs the local player in and reports
// achievements. Linux has no such service, so it answers unavailable, signs
// nobody in and drops every report.

#include <string>

namespace Tando {

class TandoGameCenter {
public:
    // Made on first use.
    static TandoGameCenter& SharedInstance();

    // Needs the service's local-player support, a system version at or above
    // "4.1" and a device model code above 2.
    static bool ServiceAvailable(bool hasLocalPlayer, const std::string& systemVersion, int deviceModel);
    // Compares dotted version texts number by number ("4.10" is above "4.9");
    // negative, 0 or positive.
    static int CompareVersions(const std::string& a, const std::string& b);

    bool IsGameCenterAvailable();
    // Signs the local player in; once signed in, loads the achievements.
    void AuthenticateLocalPlayer();
    // When the service answers, with or without an error, the launch tracker's
    // loaded flag is set.
    void LoadAchievements();
    // Reports the achievement complete; dropped while nobody is signed in.
    void ReportAchievementWithIdentifier(const std::string& identifier);

private:
    TandoGameCenter() = default;
};

} // namespace Tando
