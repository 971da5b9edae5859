/*
 * Covers the version comparison, the rule that decides whether the game service is available, and
 * the behaviour on Linux, where there is no service. The first two are tested as plain functions
 * over tables. The last goes through the shared instance and the free functions, and relies on the
 * application's preferences being emptied first.
 */
#include "TandoAppFramework/Platform/TandoGameCenter.h"

#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"

#include "support/PreferencesFixtures.h"

#include <gtest/gtest.h>

using namespace Tando;

// The settings of this program live in a test folder, never the user's.
[[maybe_unused]] static const bool sConfigRedirected =
    PreferencesFixtures::RedirectConfigHome("TandoAppFramework_Platform_TandoGameCenterTest");

TEST(TandoGameCenter, VersionsCompareNumberByNumber)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "4.10" against "4.9" is the case that a plain text comparison would get wrong, as 10 is
    // greater than 9 but '1' sorts before '9'. An empty version ranks below "4.1", and extra parts
    // rank higher, as in "4.1.1".
    const Case cases[] = {
        {"4.1", "4.1", 0},    {"4.2", "4.1", 1},
        {"4.0.2", "4.1", -1}, {"4.10", "4.9", 1},
        {"5.0", "4.1", 1},    {"3.2.2", "4.1", -1},
        {"4.1.1", "4.1", 1},  {"10.0", "4.1", 1},
        {"", "4.1", -1},      {"6.1.0-13-amd64", "4.1", 1},
    };
    for (const Case& c : cases) {
        int result = TandoGameCenter::CompareVersions(c.a, c.b);
        // Reduces the result to its sign, because only the sign is checked: 5 would give 1 - 0 =
        // 1, and -3 would give 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        int reverse = TandoGameCenter::CompareVersions(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(TandoGameCenter, AvailabilityNeedsTheServiceANewSystemAndALaterDevice)
{
    struct Case {
        bool hasLocalPlayer;
        const char* version;
        int model;
        bool available;
    };
    // The rows pin the limits: version 4.1 passes and 4.0.2 does not, model 3 passes and 2 does
    // not. Model 12, the code for an unlisted device, counts as late enough.
    const Case cases[] = {
        {true, "4.1", 3, true},  {true, "5.0", 12, true}, {true, "4.0.2", 6, false},
        {true, "4.1", 2, false}, {true, "4.2", 0, false}, {false, "5.0", 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TandoGameCenter::ServiceAvailable(c.hasLocalPlayer, c.version, c.model), c.available)
            << c.hasLocalPlayer << " " << c.version << " " << c.model;
}

TEST(TandoGameCenter, LinuxHasNoServiceAndReportsNothing)
{
    // The achievements flag is kept in the preferences, so a value left by an earlier run could
    // upset the last check.
    ASSERT_TRUE(PreferencesStore::Application().Update([](PreferenceMap& values) {
        values.clear();
        return true;
    }));
    EXPECT_EQ(&TandoGameCenter::SharedInstance(), &TandoGameCenter::SharedInstance());
    EXPECT_FALSE(TandoGameCenter::SharedInstance().IsGameCenterAvailable());
    EXPECT_FALSE(GameCenter_IsGameCenterAvailable());

    testing::internal::CaptureStdout();
    GameCenter_AuthenticateLocalPlayer();
    GameCenter_ReportAchievementIdentifier("ZindleAce");
    TandoGameCenter::SharedInstance().LoadAchievements();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(IsGameCenterAchievementsLoaded()) << "no load ever answers";
}
