// The launch tracker over the preferences store.

#include "TandoAppFramework/Platform/TandoTracker.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <exception>
#include <utility>

namespace Tando {

namespace {

// These strings are the keys of the saved values. Renaming one makes a value saved under the old
// key read as missing, so a count starts from 0 again and an answer to the rating prompt is
// forgotten.
const char kCurrentVersion[] = "kTandoAppCurrentVersion";
const char kFirstLaunchDate[] = "kTandoAppFirstLaunchDate";
const char kLaunchCount[] = "kTandoAppLaunchCount";
const char kExecutionsNoReset[] = "kTandoAppExecutionsNoReset";
const char kEventCount[] = "kTandoAppEventCount";
const char kRated[] = "kTandoAppRated";
const char kDeclinedToRate[] = "kTandoAppDeclinedToRate";
const char kAchievementsLoaded[] = "kGameCenterAchievementsLoaded";

// Seconds since 1970.
double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A missing value, or one of another kind, reads as 0 (false, empty).
int32_t IntegerIn(const PreferenceMap& values, const char* key)
{
    auto it = values.find(key);
    return it != values.end() && it->second.mKind == PreferenceValue::INTEGER ? it->second.mInteger : 0;
}

// The 0.0 for a missing value doubles as "no date yet": IncreaseLaunchCount stores the current
// time when it reads that.
double RealIn(const PreferenceMap& values, const char* key)
{
    auto it = values.find(key);
    return it != values.end() && it->second.mKind == PreferenceValue::REAL ? it->second.mReal : 0.0;
}

// One more, stopping at the largest count rather than wrapping round.
int32_t OneMore(int32_t count)
{
    // A count of 2147483647 stays as it is, because adding one would overflow a signed integer,
    // which is undefined behaviour.
    return count < INT32_MAX ? count + 1 : count;
}

// The bundle version the counts belong to.
std::string ApplicationVersion()
{
    return std::to_string(GetBundleVersionInteger());
}

} // namespace

// Nothing is read from the store here, so the counters show 0 until IncreaseLaunchCount has run,
// whatever earlier runs saved.
TandoTracker::TandoTracker(PreferencesStore* store, std::string version)
    : mStore(store),
      mVersion(std::move(version)),
      mLaunchCount(0),
      mEventCount(0),
      mExecutionCount(0)
{
}

TandoTracker::~TandoTracker()
{
    // The counting threads use this object, so they must end before its members go. Destroying a
    // std::thread that is still joinable would also terminate the program.
    WaitForCountingThreads();
}

TandoTracker& TandoTracker::SharedInstance()
{
    // The store is made first, so it outlives the tracker and its threads.
    static TandoTracker tracker(&PreferencesStore::Application(), ApplicationVersion());
    return tracker;
}

void TandoTracker::AppLaunched()
{
    std::lock_guard<std::mutex> guard(mThreadsLock);
    // Forget the threads that have finished.
    for (auto it = mThreads.begin(); it != mThreads.end();) {
        // The flag is the last thing a counting thread sets, so this join returns almost at once
        // and the caller does not wait for a count in progress.
        if (*it->mDone) {
            it->mThread.join();
            it = mThreads.erase(it);
        } else {
            ++it;
        }
    }
    // std::thread throws when the system cannot start another thread. That launch then goes
    // uncounted and is logged, and the caller carries on.
    try {
        // The flag is shared between the thread and its list entry, so it stays valid for
        // whichever of the two lets go of it last.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([this, done] {
            IncreaseLaunchCount();
            *done = true;
        });
        mThreads.push_back(CountingThread{std::move(thread), std::move(done)});
    } catch (const std::exception& e) {
        Tando::Log(Tando::LogLevel::Error, "Tracker", "%s", e.what());
    }
}

void TandoTracker::WaitForCountingThreads()
{
    std::list<CountingThread> threads;
    {
        // The lock covers the swap but not the joins, so AppLaunched can run while this waits. A
        // thread it starts after the swap is not waited for here.
        std::lock_guard<std::mutex> guard(mThreadsLock);
        threads.swap(mThreads);
    }
    for (CountingThread& counting : threads)
        counting.mThread.join();
}

void TandoTracker::IncreaseLaunchCount()
{
    // Held until both counters are set at the end. Otherwise ResetLaunchCount could store 0 in
    // between, and the older count would then overwrite its 0 in memory.
    std::lock_guard<std::mutex> guard(mCountLock);
    int32_t launchCount = 0;
    int32_t executionCount = 0;
    // One read-modify-write of the store, so another process counting at the
    // same moment cannot lose this count either.
    mStore->Update([&](PreferenceMap& values) {
        // With no readable version stored, this one is recorded first. The comparison below then
        // matches, so counts already in the store go on instead of being reset.
        auto current = values.find(kCurrentVersion);
        if (current == values.end() || current->second.mKind != PreferenceValue::TEXT) {
            values[kCurrentVersion] = PreferenceValue::Text(mVersion);
            current = values.find(kCurrentVersion);
        }
        if (!values.count(kRated))
            values[kRated] = PreferenceValue::Boolean(false);
        if (!values.count(kDeclinedToRate))
            values[kDeclinedToRate] = PreferenceValue::Boolean(false);

        // The test is for equal text, not for a newer version, so going back to an older version
        // starts the counts again too.
        if (current->second.mBytes == mVersion) {
            if (RealIn(values, kFirstLaunchDate) == 0.0)
                values[kFirstLaunchDate] = PreferenceValue::Real(Now());
            // A missing count reads as 0, so the first launch gives 1. ResetLaunchCount clears
            // this count but not the executions: after five launches and a reset, the next launch
            // stores 1 here and 6 there.
            launchCount = OneMore(IntegerIn(values, kLaunchCount));
            values[kLaunchCount] = PreferenceValue::Integer(launchCount);
            executionCount = OneMore(IntegerIn(values, kExecutionsNoReset));
            values[kExecutionsNoReset] = PreferenceValue::Integer(executionCount);
        } else {
            // A new version: every count and both answers start again.
            launchCount = 1;
            executionCount = 1;
            values[kCurrentVersion] = PreferenceValue::Text(mVersion);
            values[kFirstLaunchDate] = PreferenceValue::Real(Now());
            values[kLaunchCount] = PreferenceValue::Integer(1);
            values[kEventCount] = PreferenceValue::Integer(0);
            values[kRated] = PreferenceValue::Boolean(false);
            values[kDeclinedToRate] = PreferenceValue::Boolean(false);
            values[kExecutionsNoReset] = PreferenceValue::Integer(1);
        }
        return true;
    });
    mLaunchCount = launchCount;
    mExecutionCount = executionCount;
}

void TandoTracker::ResetLaunchCount()
{
    std::lock_guard<std::mutex> guard(mCountLock);
    // Store and memory change under the lock that counting holds, so they agree afterwards. The
    // first launch date, the executions and the rating answers are left alone.
    mStore->SetValue(kLaunchCount, PreferenceValue::Integer(0));
    mLaunchCount = 0;
}

bool TandoTracker::ReadBool(const char* key)
{
    PreferenceValue value;
    // The value is looked at only after the copy succeeded. A missing key and a value of another
    // kind both give false.
    return mStore->CopyValue(key, &value) && value.mKind == PreferenceValue::BOOLEAN && value.mBoolean;
}

void TandoTracker::WriteBool(const char* key, bool value)
{
    mStore->SetValue(key, PreferenceValue::Boolean(value));
}

bool TandoTracker::IsAppReadyToRate()
{
    // Missing answers read as false, so this is true even before the first launch has been
    // counted.
    return !ReadBool(kRated) && !ReadBool(kDeclinedToRate);
}

void TandoTracker::AppDidRate()
{
    // The answer stays until IncreaseLaunchCount meets a different version and sets it back to
    // false.
    WriteBool(kRated, true);
    // There is no store application here to show the page in.
    Tando::Log(Tando::LogLevel::Info, "Tracker", "Rate this game: the store page cannot be opened on this system");
}

void TandoTracker::AppDidDeclineToRate()
{
    WriteBool(kDeclinedToRate, true);
}

bool TandoTracker::IsGameCenterAchievementsLoaded()
{
    // Watched often from the main menu: a plain read unless the flag is missing.
    PreferenceValue value;
    if (mStore->CopyValue(kAchievementsLoaded, &value))
        return value.mKind == PreferenceValue::BOOLEAN && value.mBoolean;
    bool loaded = false;
    mStore->Update([&](PreferenceMap& values) {
        // Looked up again inside the update, because the flag may have been stored since the plain
        // read failed. If so, that value is returned and not overwritten.
        auto it = values.find(kAchievementsLoaded);
        if (it == values.end()) {
            values[kAchievementsLoaded] = PreferenceValue::Boolean(false);
            return true;
        }
        loaded = it->second.mKind == PreferenceValue::BOOLEAN && it->second.mBoolean;
        return false;
    });
    return loaded;
}

void TandoTracker::AppDidLoadGameCenterAchievements()
{
    // Counting a launch never touches this flag, so unlike the rating answers it survives a change
    // of version.
    WriteBool(kAchievementsLoaded, true);
}

void TandoTracker::AppDidSyncWithGameCenterAchievements()
{
    WriteBool(kAchievementsLoaded, false);
}

} // namespace Tando
