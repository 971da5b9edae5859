#pragma once

// The device model and system version as small codes, and whether a network
// can be reached. On Linux the machine and the kernel release stand in for the
// hardware identifier and the system version, and match no entry of the tables.

#include <string>

struct ifaddrs;

namespace Tando {

class TandoDevice {
public:
    // Model code of this machine: worked out on the first call and kept.
    static int GetDeviceModel();
    // Version code of the running system, looked up on every call.
    static int GetSystemVersion();
    // True when a network interface other than loopback is up and has an
    // address. Asks nobody over the network.
    static bool ConnectedToNetwork();

    // 0 "iPod1,1" .. 11 "i386"; 12 for any other identifier.
    static int ModelCodeForIdentifier(const std::string& identifier);
    // 0 "3.1.3" .. 10 "5.0", by exact match; 11 for any other version.
    static int VersionCodeForString(const std::string& version);
    // The machine's hardware identifier ("x86_64", ...) and system version
    // (the kernel release); "" when the system does not say.
    static std::string HardwareIdentifier();
    static std::string SystemVersionString();
    // Whether the interface list holds one that ConnectedToNetwork accepts.
    static bool AnyInterfaceConnected(const struct ifaddrs* interfaces);
};

} // namespace Tando
