/*
 * Checks how hardware and system version strings turn into small integer codes, and how a list of
 * network interfaces is judged as connected or not. The code lookups run over fixed strings first
 * and then over the running machine's own values. For the network rule, FakeInterfaces builds
 * linked lists by hand, so each case is independent of the real hardware. The last test compares
 * the live answer with the same rule applied to a list from getifaddrs.
 */
#include "TandoAppFramework/Platform/TandoDevice.h"

#include "TandoAppFramework/Platform/TrackerFunctions.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

using namespace Tando;

TEST(TandoDevice, ModelCodes)
{
    // The position in the array is the expected code, so the order matters: "iPad1,1" sits at
    // index 6 and must give 6.
    const char* const models[] = {"iPod1,1", "iPhone1,1", "iPhone1,2", "iPod2,1",   "iPod3,1", "iPhone2,1",
                                  "iPad1,1", "iPhone3,1", "iPod4,1",   "iPhone4,1", "iPad2,1", "i386"};
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(TandoDevice::ModelCodeForIdentifier(models[code]), code) << models[code];
    // Matching is exact: a different case or a trailing space already falls through to 12, the
    // code for anything not listed.
    for (const char* other : {"x86_64", "aarch64", "iPad3,1", "ipad1,1", "iPad1,1 ", ""})
        EXPECT_EQ(TandoDevice::ModelCodeForIdentifier(other), 12) << other;
}

TEST(TandoDevice, SystemVersionCodes)
{
    const char* const versions[] = {"3.1.3", "3.2", "3.2.1", "3.2.2", "4.0", "4.0.1",
                                    "4.0.2", "4.1", "4.2",   "4.3",   "5.0"};
    for (int code = 0; code < 11; ++code)
        EXPECT_EQ(TandoDevice::VersionCodeForString(versions[code]), code) << versions[code];
    // Neither a longer nor a shorter form matches: "5.0.0" is not "5.0", and "4" is not "4.0", so
    // both give 11.
    for (const char* other : {"4.2.1", "5.0.0", "6.1.0-13-amd64", "4", ""})
        EXPECT_EQ(TandoDevice::VersionCodeForString(other), 11) << other;
}

TEST(TandoDevice, ThisMachinesCodes)
{
    EXPECT_FALSE(TandoDevice::HardwareIdentifier().empty());
    EXPECT_EQ(TandoDevice::GetDeviceModel(), TandoDevice::ModelCodeForIdentifier(TandoDevice::HardwareIdentifier()));
    EXPECT_EQ(TandoDevice::GetDeviceModel(), TandoDevice::GetDeviceModel());
    EXPECT_EQ(TandoDevice::GetSystemVersion(), TandoDevice::VersionCodeForString(TandoDevice::SystemVersionString()));
}

namespace {

// A hand-made interface list, linked in order.
struct FakeInterfaces {
    struct Entry {
        const char* name;
        unsigned flags;
        int family; // AF_UNSPEC: no address at all
    };
    // Both vectors get their full size before any pointer into them is taken; growing them later
    // would leave ifa_addr and ifa_next dangling. A copied object would still link into its
    // source.
    explicit FakeInterfaces(const std::vector<Entry>& entries)
        : mList(entries.size()),
          mAddresses(entries.size())
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            // Zeroing leaves the fields that are not set below as null or 0.
            std::memset(&mList[i], 0, sizeof mList[i]);
            std::memset(&mAddresses[i], 0, sizeof mAddresses[i]);
            mAddresses[i].ss_family = static_cast<sa_family_t>(entries[i].family);
            mList[i].ifa_name = const_cast<char*>(entries[i].name);
            mList[i].ifa_flags = entries[i].flags;
            mList[i].ifa_addr = entries[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&mAddresses[i]);
            mList[i].ifa_next = i + 1 < entries.size() ? &mList[i + 1] : nullptr;
        }
    }
    const ifaddrs* Head() const { return mList.empty() ? nullptr : &mList[0]; }

    std::vector<ifaddrs> mList;
    std::vector<sockaddr_storage> mAddresses;
};

} // namespace

TEST(TandoDevice, NetworkNeedsAnInterfaceOtherThanLoopbackThatIsUp)
{
    // Both flags are required: the cases below with only one of them expect false.
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<FakeInterfaces::Entry> entries;
        bool connected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", up | IFF_LOOPBACK, AF_INET}, {"lo", up | IFF_LOOPBACK, AF_INET6}}, false},
        {"cable in", {{"lo", up | IFF_LOOPBACK, AF_INET}, {"eth0", up, AF_INET}}, true},
        {"IPv6 only", {{"wlan0", up, AF_INET6}}, true},
        {"switched off", {{"eth0", IFF_RUNNING, AF_INET}}, false},
        {"no carrier", {{"eth0", IFF_UP, AF_INET}}, false},
        {"link without address", {{"eth0", up, AF_PACKET}}, false},
        {"no address record", {{"eth0", up, AF_UNSPEC}}, false},
        {"second one up", {{"eth0", IFF_UP, AF_INET}, {"wlan0", up, AF_INET}}, true},
    };
    for (const Case& c : cases) {
        // Owns the nodes that Head() points to, so it has to outlive the call.
        FakeInterfaces interfaces(c.entries);
        EXPECT_EQ(TandoDevice::AnyInterfaceConnected(interfaces.Head()), c.connected) << c.name;
    }
}

TEST(TandoDevice, ConnectedToNetworkReadsThisMachinesInterfaces)
{
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    bool expected = TandoDevice::AnyInterfaceConnected(list);
    // The answer is taken before this call, since the list is gone afterwards.
    freeifaddrs(list);
    EXPECT_EQ(TandoDevice::ConnectedToNetwork(), expected);
    EXPECT_EQ(IsConnectedToNetwork(), expected);
}
