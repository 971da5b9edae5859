#include "TandoAppFramework/Platform/TandoGameCenter.h"

#include "TandoAppFramework/Platform/TandoDevice.h"

#include <cctype>

namespace Tando {

namespace {

// The game service's local-player support; Linux has none.
constexpr bool kHasLocalPlayer = false;

// Reads the number at text[*pos] and moves past it and the dot after it.
unsigned long NextComponent(const std::string& text, size_t* pos)
{
    unsigned long value = 0;
    while (*pos < text.size() && std::isdigit(static_cast<unsigned char>(text[*pos]))) {
        if (value < 100000000ul)
            value = value * 10 + static_cast<unsigned long>(text[*pos] - '0');
        ++*pos;
    }
    while (*pos < text.size() && !std::isdigit(static_cast<unsigned char>(text[*pos])))
        ++*pos;
    return value;
}

} // namespace

TandoGameCenter& TandoGameCenter::SharedInstance()
{
    static TandoGameCenter instance;
    return instance;
}

int TandoGameCenter::CompareVersions(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i >= a.size())
            return -1;
        if (j >= b.size())
            return 1;
        unsigned long x = NextComponent(a, &i);
        unsigned long y = NextComponent(b, &j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool TandoGameCenter::ServiceAvailable(bool hasLocalPlayer, const std::string& systemVersion, int deviceModel)
{
    return hasLocalPlayer && CompareVersions(systemVersion, "4.1") >= 0 && deviceModel > 2;
}

bool TandoGameCenter::IsGameCenterAvailable()
{
    return ServiceAvailable(kHasLocalPlayer, TandoDevice::SystemVersionString(), TandoDevice::GetDeviceModel());
}

void TandoGameCenter::AuthenticateLocalPlayer()
{
    // No service to sign in to, so the load that follows a sign-in never runs.
}

void TandoGameCenter::LoadAchievements()
{
    // No service answers, so the loaded flag is never set by this run.
}

void TandoGameCenter::ReportAchievementWithIdentifier(const std::string&)
{
    // Nobody is ever signed in: the report is dropped.
}

} // namespace Tando
