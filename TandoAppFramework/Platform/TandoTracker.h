#pragma once

// Counts launches of the current application version and keeps the answers
// of the rating prompt and the game service's loaded flag, all in the
// preferences store, so they survive restarts. The counts start again when
// the version changes.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Tando {

class PreferencesStore;

class TandoTracker {
public:
    // Counts in the store for the given version (the bundle version text).
    // The store is not owned and must outlive the tracker.
    TandoTracker(PreferencesStore* store, std::string version);
    // Waits for the counting threads still running.
    ~TandoTracker();

    TandoTracker(const TandoTracker&) = delete;
    TandoTracker& operator=(const TandoTracker&) = delete;

    // The application's tracker, over the application's store; made on first use.
    static TandoTracker& SharedInstance();

    // Counts one launch on a thread of its own.
    void AppLaunched();
    // What that thread runs. Counting runs one at a time, so launches that
    // follow each other quickly are all counted.
    void IncreaseLaunchCount();
    // Blocks until every counting thread started so far has finished.
    void WaitForCountingThreads();

    void ResetLaunchCount();
    // Neither answer of the rating prompt has been given for this version.
    bool IsAppReadyToRate();
    void AppDidRate();
    void AppDidDeclineToRate();
    // A missing flag is first stored as false.
    bool IsGameCenterAchievementsLoaded();
    void AppDidLoadGameCenterAchievements();
    void AppDidSyncWithGameCenterAchievements();

    // Launches of this version since the last reset, as the last counting
    // thread of this run left them; 0 before one has finished.
    int LaunchCount() const { return mLaunchCount; }
    int EventCount() const { return mEventCount; }
    int ExecutionCount() const { return mExecutionCount; }

private:
    bool ReadBool(const char* key);
    void WriteBool(const char* key, bool value);

    PreferencesStore* mStore;
    std::string mVersion;
    std::atomic<int> mLaunchCount;
    std::atomic<int> mEventCount;
    std::atomic<int> mExecutionCount;

    // One count at a time, and the count and the reset never interleave.
    std::mutex mCountLock;

    struct CountingThread {
        std::thread mThread;
        std::shared_ptr<std::atomic<bool>> mDone;
    };
    std::mutex mThreadsLock;
    std::list<CountingThread> mThreads;
};

} // namespace Tando
