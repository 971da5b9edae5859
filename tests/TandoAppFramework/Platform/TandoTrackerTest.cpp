/*
 * Exercises the launch counter and rating state that a tracker keeps in a preferences store. Each
 * activation is counted on a thread, so a test calls AppLaunched, then WaitForCountingThreads, and
 * only then reads the counts or the stored keys. The fixture gives every test its own preferences
 * file, and several trackers over that file stand for successive runs or for two processes at
 * once. The final test takes the same path through the free functions, the shared tracker and the
 * application's store.
 */
#include "TandoAppFramework/Platform/TandoTracker.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Platform/TrackerFunctions.h"
#include "support/LogCapture.h"
#include "support/PreferencesFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Tando;
using namespace PreferencesFixtures;

// The settings of this program live in a test folder, never the user's.
[[maybe_unused]] static const bool sConfigRedirected =
    PreferencesFixtures::RedirectConfigHome("TandoAppFramework_Platform_TandoTrackerTest");

namespace {

// Seconds since the system clock's epoch as a double, to be compared with the stored launch date.
double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A run of the program: a tracker of its own for the version, over the store.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name goes into the folder name, so tests do not share a preferences file.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mPath = ScratchFolder("TandoTracker_" + test) + "/preferences";
        mStore = std::make_unique<PreferencesStore>(mPath);
    }

    // Runs the program once: one activation, counted on its thread.
    int Run(const std::string& version)
    {
        TandoTracker tracker(mStore.get(), version);
        // Holds even when the store already has counts from earlier runs: a new tracker does not
        // show the stored number until it has counted itself.
        EXPECT_EQ(tracker.LaunchCount(), 0) << "nothing counted before the thread ends";
        tracker.AppLaunched();
        // Without this wait the count below could be read before the thread has updated it.
        tracker.WaitForCountingThreads();
        return tracker.LaunchCount();
    }

    // Tells whether a key is stored, without failing the test when it is missing.
    bool Has(const std::string& key)
    {
        PreferenceValue value;
        return mStore->CopyValue(key, &value);
    }
    // Fails the test when the key is missing, but still returns a default value so that the
    // remaining checks run.
    PreferenceValue Get(const std::string& key)
    {
        PreferenceValue value;
        EXPECT_TRUE(mStore->CopyValue(key, &value)) << key;
        return value;
    }

    // Kept so that a test can open a second store on the same file.
    std::string mPath;
    std::unique_ptr<PreferencesStore> mStore;
};

} // namespace

TEST_F(TrackerTest, FirstRunCountsAsTheCurrentVersion)
{
    // The two clock readings bracket the run, so the stored first launch date has to fall between
    // them, give or take a second.
    double before = Now();
    EXPECT_EQ(Run("10000"), 1);
    double after = Now();
    EXPECT_EQ(Get("kTandoAppCurrentVersion"), PreferenceValue::Text("10000"));
    EXPECT_EQ(Get("kTandoAppLaunchCount"), PreferenceValue::Integer(1));
    EXPECT_EQ(Get("kTandoAppExecutionsNoReset"), PreferenceValue::Integer(1));
    EXPECT_EQ(Get("kTandoAppRated"), PreferenceValue::Boolean(false));
    EXPECT_EQ(Get("kTandoAppDeclinedToRate"), PreferenceValue::Boolean(false));
    double firstLaunch = Get("kTandoAppFirstLaunchDate").mReal;
    EXPECT_GE(firstLaunch, before - 1.0);
    EXPECT_LE(firstLaunch, after + 1.0);
    EXPECT_FALSE(Has("kTandoAppEventCount")) << "only a version change writes it";
}

TEST_F(TrackerTest, LaterRunsOfTheSameVersionCount)
{
    Run("10000");
    double firstLaunch = Get("kTandoAppFirstLaunchDate").mReal;
    EXPECT_EQ(Run("10000"), 2);
    EXPECT_EQ(Run("10000"), 3);
    EXPECT_EQ(Get("kTandoAppExecutionsNoReset"), PreferenceValue::Integer(3));
    EXPECT_EQ(Get("kTandoAppFirstLaunchDate").mReal, firstLaunch) << "the first launch date stays";

    // One run with several activations counts each.
    TandoTracker tracker(mStore.get(), "10000");
    // Three runs are already stored, so two more activations bring both counts to 3 + 2 = 5.
    tracker.AppLaunched();
    tracker.AppLaunched();
    tracker.WaitForCountingThreads();
    EXPECT_EQ(tracker.LaunchCount(), 5);
    EXPECT_EQ(tracker.ExecutionCount(), 5);
}

TEST_F(TrackerTest, AVersionChangeStartsEveryCountAgain)
{
    Run("10000");
    Run("10000");
    {
        // Gives the old version both rating answers and a further count, so that the version
        // change has something to clear.
        TandoTracker old(mStore.get(), "10000");
        old.AppDidRate();
        old.AppDidDeclineToRate();
        old.IncreaseLaunchCount();
        EXPECT_FALSE(old.IsAppReadyToRate());
    }
    double firstLaunch = Get("kTandoAppFirstLaunchDate").mReal;
    // Moves the stored date back one day (86400 seconds). The test runs so quickly that a
    // rewritten date could otherwise not be told from one left alone.
    ASSERT_TRUE(mStore->SetValue("kTandoAppFirstLaunchDate", PreferenceValue::Real(firstLaunch - 86400.0)));

    TandoTracker tracker(mStore.get(), "10100");
    tracker.AppLaunched();
    tracker.WaitForCountingThreads();
    EXPECT_EQ(tracker.LaunchCount(), 1);
    EXPECT_EQ(tracker.ExecutionCount(), 1);
    EXPECT_EQ(Get("kTandoAppCurrentVersion"), PreferenceValue::Text("10100"));
    EXPECT_EQ(Get("kTandoAppLaunchCount"), PreferenceValue::Integer(1));
    EXPECT_EQ(Get("kTandoAppExecutionsNoReset"), PreferenceValue::Integer(1)) << "the reset-proof count too";
    EXPECT_EQ(Get("kTandoAppEventCount"), PreferenceValue::Integer(0));
    EXPECT_EQ(Get("kTandoAppRated"), PreferenceValue::Boolean(false));
    EXPECT_EQ(Get("kTandoAppDeclinedToRate"), PreferenceValue::Boolean(false));
    // A date that was not rewritten would be firstLaunch - 86400 and fail this check; ten seconds
    // of slack allow for small clock changes.
    EXPECT_GT(Get("kTandoAppFirstLaunchDate").mReal, firstLaunch - 10.0) << "the date is now again";
    // The old version was both rated and declined, so this is true only because the change cleared
    // both answers.
    EXPECT_TRUE(tracker.IsAppReadyToRate());

    // And a return to the old version is just another change.
    EXPECT_EQ(Run("10000"), 1);
}

// The launch count and the execution count part ways here: after two counts, a reset and one more
// count, they stand at 1 and 3.
TEST_F(TrackerTest, ResetClearsOnlyTheLaunchCount)
{
    TandoTracker tracker(mStore.get(), "10000");
    // Counts directly in the caller's thread, so no wait is needed before reading.
    tracker.IncreaseLaunchCount();
    tracker.IncreaseLaunchCount();
    tracker.AppDidDeclineToRate();
    double firstLaunch = Get("kTandoAppFirstLaunchDate").mReal;

    tracker.ResetLaunchCount();
    EXPECT_EQ(tracker.LaunchCount(), 0);
    EXPECT_EQ(Get("kTandoAppLaunchCount"), PreferenceValue::Integer(0));
    EXPECT_EQ(Get("kTandoAppExecutionsNoReset"), PreferenceValue::Integer(2));
    EXPECT_EQ(Get("kTandoAppDeclinedToRate"), PreferenceValue::Boolean(true));
    EXPECT_EQ(Get("kTandoAppFirstLaunchDate").mReal, firstLaunch);

    tracker.IncreaseLaunchCount();
    EXPECT_EQ(tracker.LaunchCount(), 1);
    EXPECT_EQ(tracker.ExecutionCount(), 3);
}

TEST_F(TrackerTest, RatingAnswers)
{
    TandoTracker tracker(mStore.get(), "10000");
    EXPECT_TRUE(tracker.IsAppReadyToRate()) << "nothing stored yet";
    // Captures the log, because the message about the store page is the visible effect of
    // AppDidRate here.
    TandoTest::CaptureLog();
    tracker.AppDidRate();
    std::string printed = TandoTest::GetCapturedLog();
    EXPECT_NE(printed.find("store page"), std::string::npos) << printed;
    EXPECT_FALSE(tracker.IsAppReadyToRate());

    // A second tracker over the same store shows that the answer comes from the preferences and
    // not from the first object's memory.
    TandoTracker other(mStore.get(), "10000");
    EXPECT_FALSE(other.IsAppReadyToRate()) << "the answer is kept";
    // Takes back the rated answer so that the refusal alone has to make the next check false.
    ASSERT_TRUE(mStore->SetValue("kTandoAppRated", PreferenceValue::Boolean(false)));
    other.AppDidDeclineToRate();
    EXPECT_FALSE(other.IsAppReadyToRate());
}

TEST_F(TrackerTest, AchievementsLoadedFlag)
{
    TandoTracker tracker(mStore.get(), "10000");
    // This query has to come before the next check, since asking is what writes the missing flag
    // as false.
    EXPECT_FALSE(tracker.IsGameCenterAchievementsLoaded());
    EXPECT_EQ(Get("kGameCenterAchievementsLoaded"), PreferenceValue::Boolean(false)) << "a missing flag is stored";
    tracker.AppDidLoadGameCenterAchievements();
    EXPECT_TRUE(tracker.IsGameCenterAchievementsLoaded());
    // Syncing uses up the loaded flag, so a new load is needed before it is true again.
    tracker.AppDidSyncWithGameCenterAchievements();
    EXPECT_FALSE(tracker.IsGameCenterAchievementsLoaded());
}

TEST_F(TrackerTest, OverlappingCountsAreNeverLost)
{
    TandoTracker tracker(mStore.get(), "10000");
    // A second process counting in the same file at the same time.
    PreferencesStore otherStore(mPath);
    // Has its own store object, so the two trackers share nothing but the file, and each update
    // has to read and write it as one step.
    TandoTracker otherProcess(&otherStore, "10000");
    for (int i = 0; i < 20; ++i) {
        tracker.AppLaunched();
        otherProcess.AppLaunched();
    }
    tracker.WaitForCountingThreads();
    otherProcess.WaitForCountingThreads();
    // Two trackers with 20 activations each make 40; a single overwritten update would leave
    // fewer.
    EXPECT_EQ(Get("kTandoAppLaunchCount"), PreferenceValue::Integer(40));
    EXPECT_EQ(Get("kTandoAppExecutionsNoReset"), PreferenceValue::Integer(40));
    // A tracker's own number includes at least its 20 activations, plus however many of the
    // other's were stored by then, so only a range can be checked.
    EXPECT_GE(tracker.LaunchCount(), 20);
    EXPECT_LE(tracker.LaunchCount(), 40);
}

TEST_F(TrackerTest, DestroyingTheTrackerWaitsForItsThreads)
{
    {
        // The inner scope ends without an explicit wait, so the destructor has to finish all five
        // counts before the store is read.
        TandoTracker tracker(mStore.get(), "10000");
        for (int i = 0; i < 5; ++i)
            tracker.AppLaunched();
    }
    EXPECT_EQ(Get("kTandoAppLaunchCount"), PreferenceValue::Integer(5));
}

TEST_F(TrackerTest, CountsNeverWrapRound)
{
    ASSERT_TRUE(mStore->Update([](PreferenceMap& values) {
        // The version has to match the one that Run uses; otherwise the run would count as a
        // version change and start again at 1.
        values["kTandoAppCurrentVersion"] = PreferenceValue::Text("10000");
        values["kTandoAppLaunchCount"] = PreferenceValue::Integer(INT32_MAX);
        values["kTandoAppExecutionsNoReset"] = PreferenceValue::Integer(INT32_MAX);
        return true;
    }));
    // One more count at INT32_MAX stays there instead of overflowing to a negative number.
    EXPECT_EQ(Run("10000"), INT32_MAX);
}

// The core's functions reach the application's tracker, over the
// application's store and the program's version.
TEST(TrackerFunctions, ReachTheSharedTracker)
{
    // The application's store is shared by the whole program, so it is emptied before the counts
    // and flags are checked.
    ASSERT_TRUE(PreferencesStore::Application().Update([](PreferenceMap& values) {
        values.clear();
        return true;
    }));
    EXPECT_EQ(GetAppLaunchCount(), 0);
    TandoTracker::SharedInstance().AppLaunched();
    TandoTracker::SharedInstance().WaitForCountingThreads();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    PreferenceValue version;
    ASSERT_TRUE(PreferencesStore::Application().CopyValue("kTandoAppCurrentVersion", &version));
    // The version is stored as the decimal text of the bundle version number.
    EXPECT_EQ(version.mBytes, std::to_string(GetBundleVersionInteger()));

    EXPECT_TRUE(IsAppReadyToRate());
    TandoTest::CaptureLog();
    AppDidRate();
    // Ends the capture; the text itself is not needed here.
    TandoTest::GetCapturedLog();
    EXPECT_FALSE(IsAppReadyToRate());
    ResetAppLaunchCount();
    EXPECT_EQ(GetAppLaunchCount(), 0);

    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
    // The free functions offer the query and the sync, while the load is reported to the shared
    // tracker directly; both have to act on the same flag.
    TandoTracker::SharedInstance().AppDidLoadGameCenterAchievements();
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());
    AppDidSyncWithGameCenterAchievements();
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
}
