/*
 * Turns the machine and release strings from uname into small codes by their position in two
 * tables, and scans the interface list for a usable network. The lookups and the scan work only on
 * what they are passed, while the other methods fetch live system data and hand it to them.
 */
#include "TandoAppFramework/Platform/TandoDevice.h"
#include "TandoAppFramework/Base/Log.h"

#include <cstdio>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>

namespace Tando {

namespace {

// Position is the code, so an insertion shifts later codes; TandoGameCenter's test for a model
// above 2 starts at "iPod2,1", index 3.
const char* const kModels[] = {"iPod1,1", "iPhone1,1", "iPhone1,2", "iPod2,1",   "iPod3,1", "iPhone2,1",
                               "iPad1,1", "iPhone3,1", "iPod4,1",   "iPhone4,1", "iPad2,1", "i386"};
const char* const kVersions[] = {"3.1.3", "3.2", "3.2.1", "3.2.2", "4.0", "4.0.1", "4.0.2", "4.1", "4.2", "4.3", "5.0"};

// N comes from the array, so the no-match result moves when a table grows.
template <size_t N>
int IndexIn(const char* const (&table)[N], const std::string& text)
{
    for (size_t i = 0; i < N; ++i) {
        // The whole string must match: "4.1.0" does not find "4.1".
        if (text == table[i])
            return static_cast<int>(i);
    }
    return static_cast<int>(N);
}

} // namespace

int TandoDevice::ModelCodeForIdentifier(const std::string& identifier)
{
    return IndexIn(kModels, identifier);
}

int TandoDevice::VersionCodeForString(const std::string& version)
{
    return IndexIn(kVersions, version);
}

std::string TandoDevice::HardwareIdentifier()
{
    struct utsname name;
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
}

std::string TandoDevice::SystemVersionString()
{
    struct utsname name;
    return uname(&name) == 0 ? std::string(name.release) : std::string();
}

int TandoDevice::GetDeviceModel()
{
    static const int model = ModelCodeForIdentifier(HardwareIdentifier());
    return model;
}

int TandoDevice::GetSystemVersion()
{
    return VersionCodeForString(SystemVersionString());
}

bool TandoDevice::AnyInterfaceConnected(const struct ifaddrs* interfaces)
{
    for (const struct ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An entry may carry no address, so the null test must precede the sa_family read below.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
            !(entry->ifa_flags & IFF_RUNNING))
            continue;
        int family = entry->ifa_addr->sa_family;
        // An interface has one entry per address, so other families are passed over and the scan
        // goes on.
        if (family == AF_INET || family == AF_INET6)
            return true;
    }
    return false;
}

bool TandoDevice::ConnectedToNetwork()
{
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        Tando::Log(Tando::LogLevel::Warning, "Device", "Error. Could not recover network reachability flags");
        return false;
    }
    bool connected = AnyInterfaceConnected(interfaces);
    freeifaddrs(interfaces);
    return connected;
}

} // namespace Tando
