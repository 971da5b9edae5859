/*
 * Takes an application through construction, Init, background loading, fixed 10 ms steps, Shutdown
 * and destruction, and checks its properties, sound, dialog answers and colours. Each test builds
 * its own application, so what can leak between them is global state, such as the world rotation
 * and the content updater maker, which the tests set themselves. Tests that count steps create a
 * ManualClock before the application and advance it before UpdateApp. Loading tests put their work
 * in mLoadingWork, call Start, and read what the thread wrote only after the hand-over or a wait.
 */
#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/App/ContentUpdater.h"
#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using Tando::gTandoAppBase;
using TandoTest::ManualClock;
using TandoTest::TestApplication;
using TandoTest::TrackedDialog;
using TandoTest::TrackedWidget;

namespace {

// Steps run by one UpdateApp call.
int StepsOfOneFrame(TestApplication& app)
{
    // mSteps grows over the application's whole life, so only the difference belongs to this
    // frame.
    int before = app.mSteps;
    EXPECT_TRUE(app.UpdateApp());
    return app.mSteps - before;
}

// Polls until the condition holds, however late a busy machine runs the
// thread that makes it hold; one that never does leaves the test to the
// runner's time-out.
template <typename Condition>
void WaitUntil(Condition condition)
{
    // The condition is tried before the first sleep and runs on the calling thread, so it may do
    // work itself; the loading test steps the application from inside it.
    while (!condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TEST(TandoAppBase, ConstructionSetsDefaultsAndTheGlobalPointer)
{
    // Held by pointer so that the application can be destroyed in mid-test and the global pointer
    // checked afterwards.
    auto app = std::make_unique<TestApplication>();

    EXPECT_EQ(gTandoAppBase, app.get());
    EXPECT_FALSE(app->mUpdateAllowInputTimeStamp);
    EXPECT_EQ(app->mProductName, "Product");
    EXPECT_EQ(app->mTitle, L"TandoApp");
    EXPECT_EQ(app->mOrientation, Tando::GetStartupOrientation());
    int width = 0, height = 0;
    // The size is compared with what the start orientation gives, not with fixed numbers, so the
    // test holds on displays of other sizes.
    Tando::GetWidthHeightForOrientation(app->mOrientation, &width, &height);
    EXPECT_EQ(app->mWidth, width);
    EXPECT_EQ(app->mHeight, height);
    EXPECT_DOUBLE_EQ(app->mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app->mSfxVolume, 0.85);
    EXPECT_NE(app->mWidgetManager, nullptr);
    EXPECT_EQ(app->mWidgetManager->mApp, app.get());
    EXPECT_NE(app->mResourceManager, nullptr);
    EXPECT_EQ(app->mContentUpdater, nullptr) << "no content updater is registered";
    EXPECT_EQ(app->mSoundManager, nullptr);
    EXPECT_EQ(app->mMusicInterface, nullptr);
    EXPECT_EQ(app->mLocaleCode, "en");
    EXPECT_EQ(app->mLanguageCode, "en");
    EXPECT_DOUBLE_EQ(app->mStepRemainder, 0.0);
    EXPECT_TRUE(app->mLoadOnThread);
    EXPECT_FALSE(app->mLoadingThreadStarted);
    EXPECT_FALSE(app->mLoadingThreadDone);
    EXPECT_FALSE(app->mInitialized);
    EXPECT_FALSE(app->mSettingsRead);
    EXPECT_EQ(app->mUpdateCount, 0);
    EXPECT_EQ(app->mMuteCount, 0);
    EXPECT_TRUE(app->Is3DAccelerated());
    EXPECT_EQ(app->mCalls.size(), 0u) << "the constructor calls no hook of the game";

    app.reset();
    EXPECT_EQ(gTandoAppBase, nullptr);
}

namespace {

// Goes up and down with the updaters, so 1 while the application lives and 0 afterwards proves
// exactly one creation and one deletion.
int gUpdatersAlive = 0;

class CountingUpdater : public Tando::ContentUpdater {
public:
    CountingUpdater() { ++gUpdatersAlive; }
    ~CountingUpdater() override { --gUpdatersAlive; }
};

Tando::ContentUpdater* MakeCountingUpdater()
{
    return new CountingUpdater();
}

} // namespace

TEST(TandoAppBase, TheRegisteredContentUpdaterLivesAsLongAsTheApplication)
{
    Tando::ContentUpdater::SetMaker(&MakeCountingUpdater);
    auto app = std::make_unique<TestApplication>();
    // The maker is shared by the whole process and is consulted during construction. Clearing it
    // at once keeps later applications without an updater, which the defaults test relies on.
    Tando::ContentUpdater::SetMaker(nullptr);
    EXPECT_NE(dynamic_cast<CountingUpdater*>(app->mContentUpdater), nullptr);
    EXPECT_EQ(gUpdatersAlive, 1);
    app.reset();
    EXPECT_EQ(gUpdatersAlive, 0);
}

TEST(TandoAppBase, WidthAndHeightFollowTheOrientation)
{
    int displayWidth = Tando::GetPhysicalDisplayWidth();
    int displayHeight = Tando::GetPhysicalDisplayHeight();
    // The two portrait orientations keep the physical width and height; the others, unknown and
    // both flat ones included, swap them.
    struct Case {
        UI_ORIENTATION orientation;
        bool portrait;
    } cases[] = {
        {UI_ORIENTATION_UNKNOWN, false},
        {UI_ORIENTATION_PORTRAIT, true},
        {UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN, true},
        {UI_ORIENTATION_LANDSCAPE_LEFT, false},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, false},
        {UI_ORIENTATION_FACE_UP, false},
        {UI_ORIENTATION_FACE_DOWN, false},
    };
    for (const Case& c : cases) {
        // No display has a size of -1, so a match shows that both outputs were written.
        int width = -1, height = -1;
        Tando::GetWidthHeightForOrientation(c.orientation, &width, &height);
        EXPECT_EQ(width, c.portrait ? displayWidth : displayHeight) << c.orientation;
        EXPECT_EQ(height, c.portrait ? displayHeight : displayWidth) << c.orientation;
    }
}

TEST(TandoAppBase, DestructorDeletesRegisteredDialogsAndQueuedWidgets)
{
    std::vector<std::string> log;
    auto app = std::make_unique<TestApplication>();
    auto* first = new TrackedDialog(&log, "dialog 3");
    auto* second = new TrackedDialog(&log, "dialog 9");
    app->mDialogMap[9] = second;
    app->mDialogMap[3] = first;
    // The list order is the reverse of the id order, so deletion in the order 3, 9 can only come
    // from walking the map.
    app->mDialogList = {second, first};
    app->SafeDeleteWidget(new TrackedWidget(&log, "queued"));

    EXPECT_EQ(app->GetDialogCount(), 2);
    EXPECT_EQ(app->GetDialog(3), first);
    EXPECT_EQ(app->GetDialog(4), nullptr);

    app.reset();
    // The queued widget goes with the destructor's shutdown, then the dialogs
    // in ascending id order.
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "dialog 3", "dialog 9"}));
}

// ---------------------------------------------------------------------------
// Init and Start

TEST(TandoAppBase, InitRunsItsStepsInOrder)
{
    ManualClock clock;
    TestApplication app;
    // Portrait keeps Init from turning the world. The size below is set by hand to show that Init
    // passes on the application's current fields to the widget manager.
    app.mOrientation = UI_ORIENTATION_PORTRAIT;
    app.mWidth = 1024;
    app.mHeight = 768;
    bool servicesReadyAtInitHook = false;
    app.mCalls.clear();

    app.Init();

    // The order carries dependencies: settings are read before the volumes are applied, the music
    // volume follows the creation of the music service, and the game's InitHook comes last, when
    // both services exist.
    EXPECT_EQ(app.mCalls,
              (std::vector<std::string>{"InitPropertiesHook", "ReadFromRegistry", "PreDisplayHook", "SetSfxVolume",
                                        "CreateMusicInterface", "SetMusicVolume", "InitHook"}));
    servicesReadyAtInitHook = app.mSoundManager != nullptr && app.mMusicInterface == app.mMusic;
    EXPECT_TRUE(servicesReadyAtInitHook);
    EXPECT_NE(dynamic_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager), nullptr);
    EXPECT_TRUE(app.mInitialized);
    EXPECT_TRUE(app.mSettingsRead);
    EXPECT_EQ(app.mWidgetManager->mWidth, 1024);
    EXPECT_EQ(app.mWidgetManager->mHeight, 768);
    EXPECT_EQ(app.mLanguageCode, Tando::GetPreferredOSLang());
    EXPECT_EQ(app.mLocaleCode, Tando::GetPreferredOSLocale());
    // The volumes read before are applied to the new services.
    auto* sound = static_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager);
    EXPECT_DOUBLE_EQ(sound->mMasterVolume, 0.85);
    // The music service takes a float, and 0.85f widened back to double is not exactly 0.85, so
    // the comparison is made after narrowing.
    EXPECT_FLOAT_EQ(static_cast<float>(app.mMusic->mVolume), 0.85f);
}

TEST(TandoAppBase, InitDoesNothingWhenShutdownWasRequested)
{
    TestApplication app;
    app.mShutdownRequested = true;
    app.Init();
    EXPECT_TRUE(app.mCalls.empty());
    EXPECT_FALSE(app.mInitialized);
    EXPECT_EQ(app.mSoundManager, nullptr);
}

TEST(TandoAppBase, InitKeepsServicesTheGameMadeBeforeIt)
{
    TestApplication app;
    // Init fills only empty service slots. Replacing these would lose the game's objects, so both
    // the pointers and the absence of a CreateMusicInterface call are checked.
    auto* sound = new Tando::CoreAudioSoundManager();
    auto* music = new Tando::MusicInterface();
    app.mSoundManager = sound;
    app.mMusicInterface = music;
    app.Init();
    EXPECT_EQ(app.mSoundManager, sound);
    EXPECT_EQ(app.mMusicInterface, music);
    EXPECT_EQ(std::count(app.mCalls.begin(), app.mCalls.end(), "CreateMusicInterface"), 0);
}

TEST(TandoAppBase, InitTurnsTheWorldForTheStartOrientation)
{
    struct Case {
        UI_ORIENTATION orientation;
        const char* printed;
        float rotation; // NAN: left as it was
    } cases[] = {
        {UI_ORIENTATION_LANDSCAPE_LEFT, "*** STARTING LANDSCAPE LEFT ***\n", 90.0f},
        {UI_ORIENTATION_LANDSCAPE_RIGHT, "*** STARTING LANDSCAPE RIGHT ***\n", -90.0f},
        {UI_ORIENTATION_PORTRAIT, "", NAN},
        {UI_ORIENTATION_UNKNOWN, "", NAN},
    };
    for (const Case& c : cases) {
        // 12.5 is an angle no orientation sets, so it shows up when the rotation is left alone.
        // Both globals are set anew for each case because the case before may have changed them.
        Tando::WorldRotation = 12.5f;
        Tando::NeedToSetWorldRotation = false;
        TestApplication app;
        app.mOrientation = c.orientation;
        testing::internal::CaptureStdout();
        app.Init();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.printed) << c.orientation;
        // NAN equals nothing, itself included, so the "left as it was" mark has to be tested with
        // isnan.
        if (std::isnan(c.rotation)) {
            EXPECT_FLOAT_EQ(Tando::WorldRotation, 12.5f) << c.orientation;
            EXPECT_FALSE(Tando::NeedToSetWorldRotation) << c.orientation;
        } else {
            EXPECT_FLOAT_EQ(Tando::WorldRotation, c.rotation) << c.orientation;
            EXPECT_TRUE(Tando::NeedToSetWorldRotation) << c.orientation;
        }
    }
}

TEST(TandoAppBase, StartWithoutTheLoadingThreadStartsNothing)
{
    ManualClock clock;
    TestApplication app;
    app.mLoadOnThread = false;
    app.Init();
    app.Start();
    EXPECT_FALSE(app.mLoadingThreadStarted);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);

    // Twenty frames move the clock on by a second, which gives the completion hook many steps in
    // which to be called by mistake.
    for (int frame = 0; frame < 20; ++frame) {
        clock.Advance(0.05);
        app.UpdateApp();
    }
    EXPECT_EQ(app.mLoadingProcCalls, 0);
    EXPECT_EQ(app.mLoadingCompletedCalls, 0) << "never called when the thread never ran";
    app.WaitForLoadingThread(); // returns at once
}

TEST(TandoAppBase, StartRunsTheLoadingProcedureOnItsOwnThreadOnce)
{
    TestApplication app;
    // Holds the loading work open, so mLoadingThreadDone is sure to be false when checked below,
    // however fast the thread gets going.
    std::atomic<bool> release{false};
    std::thread::id loadingThread;
    app.mLoadingWork = [&](TestApplication&) {
        // A plain variable is enough: the main thread reads it only after WaitForLoadingThread has
        // returned.
        loadingThread = std::this_thread::get_id();
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Only the first of these three calls may start a thread; a second one would raise
    // mLoadingProcCalls to 2.
    app.Start();
    app.Start();
    app.StartLoadingThread();
    EXPECT_TRUE(app.mLoadingThreadStarted);
    EXPECT_FALSE(app.mLoadingThreadDone);

    release = true;
    app.WaitForLoadingThread();
    EXPECT_TRUE(app.mLoadingThreadDone);
    EXPECT_EQ(app.mLoadingProcCalls, 1);
    EXPECT_NE(loadingThread, std::this_thread::get_id());
}

TEST(TandoAppBase, LoadingProgress)
{
    TestApplication app;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0) << "before Start";

    app.mLoadingThreadStarted = true; // as StartLoadingThread leaves it, without a thread
    struct Case {
        int count;
        int done;
        double progress;
    } cases[] = {{0, 0, 0.0}, {0, 5, 0.0}, {40, 0, 0.0}, {40, 10, 0.25}, {40, 40, 1.0}, {40, 55, 1.0}};
    for (const Case& c : cases) {
        app.mLoadingTaskCount = c.count;
        app.mLoadingTasksDone = c.done;
        EXPECT_DOUBLE_EQ(app.GetLoadingThreadProgress(), c.progress) << c.count << " " << c.done;
    }

    app.mLoadingTaskCount = 40;
    app.mLoadingTasksDone = 1;
    // Completion overrides the counts: without it, 1 of 40 would read 0.025.
    app.mLoadingCompletedCalled = true;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    // Shutdown waits for a loading thread that was started, and here there is none, so the flag is
    // taken back before the destructor runs.
    app.mLoadingThreadStarted = false;
}

// The loading thread counts its tasks, raises the input refresh flag and ends
// while the main thread is stepping and watching the progress; the hand-over
// happens exactly once and the main thread then sees all the thread wrote.
TEST(TandoAppBase, LoadingThreadFinishesWhileTheMainThreadSteps)
{
    ManualClock clock;
    TestApplication app;
    app.Init();
    constexpr int kTasks = 5000;
    std::vector<int> loaded; // written only by the loading thread
    app.mLoadingWork = [&](TestApplication& self) {
        // Set before the first task is counted, so the progress climbs from 0 and never sees
        // finished tasks against an old total.
        self.mLoadingTaskCount = kTasks;
        for (int task = 0; task < kTasks; ++task) {
            loaded.push_back(task);
            ++self.mLoadingTasksDone;
        }
        self.mResourceManager->LoadResources("Game");
    };
    // Takes any refresh request left by Init, so that one seen later comes from the loading work.
    app.UpdateAllowInputTimeStamp();

    int loadedSeenAtCompletion = -1;
    double lastProgress = 0.0;
    bool refreshSeen = false;
    app.Start();
    WaitUntil([&] {
        // The end of loading is noticed in a step, so time has to pass on each poll; 33 ms is
        // enough for about three steps.
        clock.Advance(0.033);
        app.UpdateApp();
        // The call stands left of the || so that it is made on every pass, even after a refresh
        // has been seen.
        refreshSeen = app.UpdateAllowInputTimeStamp() || refreshSeen;
        double progress = app.GetLoadingThreadProgress();
        EXPECT_GE(progress, lastProgress);
        EXPECT_LE(progress, 1.0);
        lastProgress = progress;
        // The vector may be read only once the completion hook has been called; before that the
        // loading thread could still be growing it. The test for a negative value keeps the first
        // size seen.
        if (app.mLoadingCompletedCalls == 1 && loadedSeenAtCompletion < 0)
            loadedSeenAtCompletion = static_cast<int>(loaded.size());
        return app.mLoadingCompletedCalls > 0;
    });

    EXPECT_EQ(loadedSeenAtCompletion, kTasks);
    EXPECT_TRUE(refreshSeen);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    // Keeps stepping after the hand-over to show that the completion hook is not called a second
    // time.
    for (int frame = 0; frame < 50; ++frame) {
        clock.Advance(0.05);
        app.UpdateApp();
    }
    EXPECT_EQ(app.mLoadingCompletedCalls, 1);
}

// ---------------------------------------------------------------------------
// The fixed-step driver

TEST(TandoAppBase, FirstUpdateRunsExactlyOneStep)
{
    ManualClock clock(5000.0);
    TestApplication app;
    // The clock starts far from zero, yet the first frame only sets the time base and runs one
    // step; 5000 s are not made up for.
    EXPECT_EQ(StepsOfOneFrame(app), 1);
    EXPECT_DOUBLE_EQ(app.mStepRemainder, 0.0);
    // The same instant again runs nothing.
    EXPECT_EQ(StepsOfOneFrame(app), 0);
}

TEST(TandoAppBase, StepsPerFrameAndCarriedRemainder)
{
    // A step lasts 10 ms. With 16 ms frames: 16 runs 1 and carries 6, 22 runs 2 and carries 2, 18
    // runs 1 and carries 8. At 30 frames a second the third frame lands on the edge of 40 ms, runs
    // 3 and carries nearly a whole step, so the fourth reaches about 43.3 ms, runs 4 and carries
    // 3.3. A frame runs at most 10 steps, and a stall beyond that carries nothing on.
    struct Case {
        const char* name;
        std::vector<double> gaps; // seconds before each frame after the first
        std::vector<int> steps;   // steps each of those frames runs
        double remainder;         // carried after the last one
    } cases[] = {
        {"16 ms frames", {0.016, 0.016, 0.016}, {1, 2, 1}, 0.008},
        {"30 frames a second", {1.0 / 30, 1.0 / 30, 1.0 / 30, 1.0 / 30}, {3, 3, 3, 4}, 1.0 / 300},
        {"short frames carry until a step is due", {0.004, 0.004, 0.004}, {0, 0, 1}, 0.002},
        {"a 1 s stall runs 10 steps and drops the rest", {1.0}, {10}, 0.0},
        {"a 0.2 s stall", {0.2, 0.016}, {10, 1}, 0.006},
        {"just below the cap", {0.095, 0.005}, {9, 1}, 0.0},
        {"no time passed", {0.0, 0.0}, {0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        ManualClock clock(2000.0);
        TestApplication app;
        // The first frame sets the time base and carries nothing, so the gaps start from a
        // remainder of zero. If it failed, the counts after it would mean nothing, hence the
        // ASSERT.
        ASSERT_EQ(StepsOfOneFrame(app), 1) << c.name;
        std::vector<int> steps;
        for (double gap : c.gaps) {
            clock.Advance(gap);
            steps.push_back(StepsOfOneFrame(app));
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        // Gaps like 0.016 have no exact binary form and are added to a clock near 2000, so the
        // remainder is compared with a tolerance.
        EXPECT_NEAR(app.mStepRemainder, c.remainder, 1e-9) << c.name;
        EXPECT_EQ(app.mUpdateCount, app.mSteps) << c.name;
    }
}

TEST(TandoAppBase, ClockSteppingBackRestartsAsOnTheFirstFrame)
{
    ManualClock clock(3000.0);
    TestApplication app;
    ASSERT_EQ(StepsOfOneFrame(app), 1);
    clock.Advance(0.016);
    ASSERT_EQ(StepsOfOneFrame(app), 1); // 6 ms carried

    // Time running backwards must not step. The remainder goes negative, and the next frame then
    // starts over.
    clock.Advance(-0.5);
    EXPECT_EQ(StepsOfOneFrame(app), 0);
    EXPECT_LT(app.mStepRemainder, 0.0);

    // The clock is now 200 ms past the latest time it had reached, enough for the cap of ten
    // steps, yet the restart runs one. The 25 ms after it count normally: two steps.
    clock.Advance(0.7);
    EXPECT_EQ(StepsOfOneFrame(app), 1) << "restarts: one step, whatever the time since";
    EXPECT_DOUBLE_EQ(app.mStepRemainder, 0.0);
    clock.Advance(0.025);
    EXPECT_EQ(StepsOfOneFrame(app), 2);
}

TEST(TandoAppBase, EachStepUpdatesTheServicesInOrder)
{
    ManualClock clock;
    TestApplication app;
    app.Init();
    std::vector<std::string> deleted;
    app.SafeDeleteWidget(new TrackedWidget(&deleted, "queued"));
    // No thread runs here; the flag alone makes the next step call the completion hook.
    app.mLoadingThreadDone = true; // as the loading thread leaves it

    clock.Advance(0.05);
    app.UpdateApp(); // first frame: one step
    EXPECT_EQ(app.mLoadingCompletedCalls, 1);
    EXPECT_EQ(app.mUpdateCountAtLoadingCompleted, 0) << "the hook runs before the step is counted";
    EXPECT_EQ(app.mUpdateCount, 1);
    EXPECT_EQ(app.mWidgetManager->mUpdateCount, 1);
    EXPECT_EQ(app.mMusic->mUpdates, 1);
    EXPECT_EQ(deleted, std::vector<std::string>{"queued"});
    EXPECT_TRUE(app.mSafeDeleteList.empty());

    // 200 ms reach the cap of ten steps, and 1 + 10 = 11. Widgets and music match the step count,
    // so they are updated per step and not per frame.
    clock.Advance(0.2);
    app.UpdateApp();
    EXPECT_EQ(app.mUpdateCount, 11);
    EXPECT_EQ(app.mWidgetManager->mUpdateCount, 11);
    EXPECT_EQ(app.mMusic->mUpdates, 11);
    EXPECT_EQ(app.mLoadingCompletedCalls, 1);
}

TEST(TandoAppBase, CleanSharedImagesClearsThePendingPurge)
{
    TestApplication app;
    app.mSharedImagePurgePending = true;
    app.CleanSharedImages();
    EXPECT_FALSE(app.mSharedImagePurgePending);
}

// ---------------------------------------------------------------------------
// Shutdown

TEST(TandoAppBase, ShutdownWritesTheSettingsOnlyWhenTheyWereRead)
{
    TestApplication notRead;
    // Without Init no settings were read, so writing now would put defaults over the stored ones.
    notRead.Shutdown();
    EXPECT_EQ(notRead.mWriteToRegistryCalls, 0);

    TestApplication read;
    read.Init();
    read.Shutdown();
    EXPECT_EQ(read.mWriteToRegistryCalls, 1);
}

TEST(TandoAppBase, ShutdownDeletesTheQueuedWidgets)
{
    std::vector<std::string> deleted;
    TestApplication app;
    app.SafeDeleteWidget(new TrackedWidget(&deleted, "a"));
    app.Shutdown();
    EXPECT_EQ(deleted, std::vector<std::string>{"a"});
}

// The game's loading procedure works on the game's object, which is
// destroyed right after Shutdown; Shutdown must not return while it runs.
TEST(TandoAppBase, ShutdownWaitsForTheLoadingThread)
{
    auto app = std::make_unique<TestApplication>();
    std::atomic<bool> started{false};
    app->mLoadingWork = [&](TestApplication& self) {
        // Signals that the work has begun, so Shutdown is called while it is running and not
        // before it.
        started = true;
        // Keeps the work going well after Shutdown is entered. A Shutdown that did not wait would
        // return before "loaded" is recorded.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        self.mCalls.push_back("loaded"); // touches the derived object
    };
    app->Start();
    WaitUntil([&] { return started.load(); });

    app->Shutdown();
    EXPECT_TRUE(app->mLoadingThreadDone);
    EXPECT_EQ(app->mCalls, std::vector<std::string>{"loaded"});
    app.reset();
}

// ---------------------------------------------------------------------------
// Deferred deletion and dialog answers

TEST(TandoAppBase, SafeDeleteReachesWidgetsQueuedDuringTheWalk)
{
    // Declared before the application so that the log is still there if the destructor deletes a
    // widget.
    std::vector<std::string> deleted;
    TestApplication app;
    auto* child = new TrackedWidget(&deleted, "child");
    // Only the parent is queued here. The child joins the list while the parent is being deleted,
    // so the walk has to cope with a list that grows under it.
    app.SafeDeleteWidget(new TrackedWidget(&deleted, "parent", child));
    app.SafeDeleteWidget(nullptr);
    app.ProcessSafeDeleteList();
    EXPECT_EQ(deleted, (std::vector<std::string>{"parent", "child"}));
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST(TandoAppBase, SafeDeleteKeepsWidgetsQueuedAtAShallowerDepth)
{
    std::vector<std::string> deleted;
    TestApplication app;
    app.SafeDeleteWidget(new TrackedWidget(&deleted, "outer"));
    // Each entry remembers the depth at which it was queued. Processing at depth 1 deletes "inner"
    // and keeps "outer", queued at depth 0, because the outer update may still be using it; back
    // at depth 0 it goes too.
    app.mUpdateDepth = 1;
    app.SafeDeleteWidget(new TrackedWidget(&deleted, "inner"));
    app.ProcessSafeDeleteList();
    EXPECT_EQ(deleted, std::vector<std::string>{"inner"});
    ASSERT_EQ(app.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(app.mSafeDeleteList.front().mUpdateDepth, 0);

    app.mUpdateDepth = 0;
    app.ProcessSafeDeleteList();
    EXPECT_EQ(deleted, (std::vector<std::string>{"inner", "outer"}));
}

TEST(TandoAppBase, DialogAnswersBecomeButtonEvents)
{
    // Button 1000 becomes 2000 plus the dialog id and button 1001 becomes 3000 plus it, so dialog
    // 5 gives 2005 or 3005. Other button ids raise no event, and dialog id 0 is valid.
    struct Case {
        int dialogId;
        int buttonId;
        std::vector<int> expected;
    } cases[] = {
        {5, 1000, {2005}}, {5, 1001, {3005}}, {7, 1000, {2007}}, {7, 1002, {}}, {7, 0, {}}, {0, 1001, {3000}},
    };
    for (const Case& c : cases) {
        TestApplication app;
        // Dialogs hold the application as their listener.
        Tando::DialogListener* listener = &app;
        listener->DialogButtonPress(c.dialogId, c.buttonId);
        // Press and depress share one mapping but are recorded apart, so both lists are compared
        // with the same expectation.
        listener->DialogButtonDepress(c.dialogId, c.buttonId);
        EXPECT_EQ(app.mButtonPresses, c.expected) << c.dialogId << "/" << c.buttonId;
        EXPECT_EQ(app.mButtonDepresses, c.expected) << c.dialogId << "/" << c.buttonId;
    }
}

// ---------------------------------------------------------------------------
// Properties

TEST(TandoAppBase, PropertiesReturnStoredValuesOrTheDefault)
{
    TestApplication app;
    EXPECT_TRUE(app.GetBoolean("Missing", true));
    EXPECT_EQ(app.GetInteger("Missing", -4), -4);
    EXPECT_DOUBLE_EQ(app.GetDouble("Missing", 2.5), 2.5);
    EXPECT_EQ(app.GetString("Missing", L"fallback"), L"fallback");
    EXPECT_EQ(app.GetString("Missing"), L"");
    EXPECT_TRUE(app.GetStringList("Missing").empty());

    app.SetBoolean("Flag", false);
    app.SetInteger("Count", 12);
    app.SetDouble("Speed", 0.75);
    app.SetString("Title", L"Board");
    app.mStringListProperties["Names"] = {"a", "b"};
    // The default is the opposite of the stored value, so a false answer proves that the stored
    // one was found and that false does not count as missing.
    EXPECT_FALSE(app.GetBoolean("Flag", true));
    EXPECT_EQ(app.GetInteger("Count", 0), 12);
    EXPECT_DOUBLE_EQ(app.GetDouble("Speed", 0.0), 0.75);
    EXPECT_EQ(app.GetString("Title", L"x"), L"Board");
    EXPECT_EQ(app.GetStringList("Names"), (std::vector<std::string>{"a", "b"}));

    app.SetInteger("Count", 13);
    app.SetBoolean("Flag", true);
    EXPECT_EQ(app.GetInteger("Count", 0), 13);
    EXPECT_TRUE(app.GetBoolean("Flag", false));
    EXPECT_EQ(app.GetInteger("count", -1), -1) << "keys keep their case";
}

TEST(TandoAppBase, NumericStringKeysFeedTheLocalisationTableOnce)
{
    TestApplication app;
    // A key that reads as a number is also entered in the localisation table under that number:
    // "1234" as 1234 and "0x10" as 16. The property takes the latest text while the table keeps
    // the first, and "Title" goes to the properties alone.
    app.SetString("1234", L"first");
    app.SetString("1234", L"second");
    app.SetString("Title", L"not a text id");
    app.SetString("0x10", L"hex id");

    EXPECT_EQ(app.GetString("1234"), L"second");
    EXPECT_EQ(app.mLocTable.GetString(1234, L"none"), L"first");
    EXPECT_EQ(app.mLocTable.GetString(16, L"none"), L"hex id");
    EXPECT_EQ(app.GetString("Title"), L"not a text id");
}

TEST(TandoAppBase, ShowResourceErrorPrintsTheResourceManagersText)
{
    TestApplication app;
    app.mResourceManager->mErrorText = "Image resource not found: IMAGE_X";
    testing::internal::CaptureStdout();
    app.ShowResourceError(true);
    // The resource manager's text holds no line end; the newline is added in printing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image resource not found: IMAGE_X\n");
}

// ---------------------------------------------------------------------------
// Sound, music and focus

TEST(TandoAppBase, MutesNestAndKeepTheStoredVolumes)
{
    TestApplication app;
    app.Init();
    // Init made the platform sound manager here, and the application's effects volume arrives in
    // its mMasterVolume.
    auto* sound = static_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager);

    app.Mute();
    app.Mute();
    app.Unmute();
    EXPECT_TRUE(app.IsMuted());
    EXPECT_DOUBLE_EQ(sound->mMasterVolume, 0.0);
    EXPECT_DOUBLE_EQ(app.mMusic->mVolume, 0.0);

    app.SetMusicVolume(0.4);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(app.mMusic->mVolume, 0.0);

    app.Unmute();
    EXPECT_FALSE(app.IsMuted());
    EXPECT_FLOAT_EQ(static_cast<float>(app.mMusic->mVolume), 0.4f);
    // Effects return to the 0.85 default, which muting never overwrote.
    EXPECT_DOUBLE_EQ(sound->mMasterVolume, 0.85);

    app.Unmute();
    EXPECT_EQ(app.mMuteCount, 0) << "extra unmutes do nothing";
}

TEST(TandoAppBase, VolumesBeforeInitOnlyStore)
{
    TestApplication app;
    app.SetSfxVolume(0.3);
    app.SetMusicVolume(0.2);
    // There is no sound manager before Init, so both forms of PlaySample must return without using
    // one.
    app.PlaySample(1);
    app.PlaySample(1, 40);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.3);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.2);
    EXPECT_EQ(app.mSoundManager, nullptr);
}

TEST(TandoAppBase, MasterVolumeGoesToTheSoundManagerAndTheEffectsVolume)
{
    TestApplication app;
    app.Init();
    app.SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.5);
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.5);
    app.PlaySample(3); // no sound is loaded: nothing plays, nothing fails
}

TEST(TandoAppBase, CreateMusicInterfaceIsSilentWithoutMusic)
{
    // A plain TandoApp is used because TestApplication supplies its own music service, which would
    // hide the choice tested here.
    Tando::TandoApp app;
    app.mNoMusic = true;
    std::unique_ptr<Tando::MusicInterface> silent(app.CreateMusicInterface());
    EXPECT_EQ(dynamic_cast<Tando::CoreAudioMusicInterface*>(silent.get()), nullptr);
    app.mNoMusic = false;
    std::unique_ptr<Tando::MusicInterface> music(app.CreateMusicInterface());
    EXPECT_NE(dynamic_cast<Tando::CoreAudioMusicInterface*>(music.get()), nullptr);
}

TEST(TandoAppBase, FocusSwitchesSoundAndMusic)
{
    TestApplication app;
    // Needed before the focus calls: without Init there would be no services to switch, only
    // stored flags.
    app.Init();
    auto* sound = static_cast<Tando::CoreAudioSoundManager*>(app.mSoundManager);

    app.GotFocus();
    EXPECT_TRUE(app.mAudioSessionActive);
    EXPECT_TRUE(app.mMusicOn);
    EXPECT_TRUE(sound->mEnabled);
    EXPECT_TRUE(app.mMusic->mEnabled);

    app.LostFocus();
    EXPECT_FALSE(app.mAudioSessionActive);
    EXPECT_FALSE(sound->mEnabled);
    EXPECT_FALSE(app.mMusic->mEnabled);
}

// ---------------------------------------------------------------------------
// Colours

TEST(TandoAppBase, HSLToRGB)
{
    // The sextant is 6 * h / 256 rounded down, so hue 43 is in 1 and hue 128 begins 3. In the last
    // row v is 244 (0xF4) and m is 156 (0x9C), which add up to twice the lightness of 200; green,
    // falling from v, has come down to 157 (0x9D). The top byte is 0xFF throughout.
    struct Case {
        int h, s, l;
        uint32_t rgb;
    } cases[] = {
        {0, 0, 0, 0xFF000000u},       // black
        {0, 255, 127, 0xFFFE0000u},   // red: v = 254, m = 0, rising = 0
        {0, 0, 255, 0xFFFFFFFFu},     // white, through the upper-half formula
        {0, 0, 100, 0xFF646464u},     // grey: no saturation
        {43, 255, 127, 0xFFF8FE00u},  // sextant 1: falling = 248
        {128, 255, 127, 0xFF00FEFEu}, // sextant 3: cyan
        {85, 255, 127, 0xFF00FE00u},  // sextant 1: falling = -3 clamped to 0
        {213, 255, 127, 0xFFFF00FEu}, // sextant 4: rising = 256 clamped to 255
        {255, 255, 127, 0xFFFE0002u}, // sextant 5
        {170, 200, 200, 0xFF9C9DF4u}, // sextant 3, upper-half lightness
    };
    TestApplication app;
    for (const Case& c : cases) {
        // The member and the free function must agree on each row, so a change to one has to be
        // carried to the other.
        EXPECT_EQ(app.HSLToRGB(c.h, c.s, c.l), c.rgb) << c.h << "," << c.s << "," << c.l;
        // The same colour without an application.
        EXPECT_EQ(Tando::HSLToRGB(c.h, c.s, c.l), c.rgb) << c.h << "," << c.s << "," << c.l;
    }
}
