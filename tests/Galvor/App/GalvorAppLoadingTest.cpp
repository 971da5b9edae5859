// The game's loading procedure on its own thread, on the generated bundle:
// a quit while it loads stops it at its next resource, and the settings are
// still written.

#include "Galvor/App/GalvorApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/GLTestContext.h"
#include "support/GameBundleApp.h"
#include "support/LogCapture.h"

using namespace Tando;

namespace {

// Holds the loading thread after the first resource it loads until the
// application is asked to quit, so that the quit comes while it is at work
// however fast the machine loads.
class HoldingResourceManager : public ResourceManager {
public:
    explicit HoldingResourceManager(TandoAppBase* app)
        : ResourceManager(app),
          mMainThread(std::this_thread::get_id())
    {
    }

    // The resource it holds at and its group, once it does; empty when the
    // loading thread ended without loading one.
    std::pair<std::string, std::string> WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mLock);
        while (mHeldId.empty() && !mApp->mLoadingThreadDone)
            mHeldChanged.wait_for(lock, std::chrono::milliseconds(10));
        return {mHeldId, mHeldGroup};
    }

protected:
    void ResourceLoadedHook(BaseRes* res) override
    {
        if (std::this_thread::get_id() == mMainThread)
            return;
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (!mHeldId.empty())
                return;
            mHeldId = res->mId;
            mHeldGroup = res->mGroup;
        }
        mHeldChanged.notify_all();
        while (!mApp->mShutdownRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    const std::thread::id mMainThread;
    std::mutex mLock;
    std::condition_variable mHeldChanged;
    std::string mHeldId;
    std::string mHeldGroup;
};

bool Stored(const char* key)
{
    PreferenceValue value;
    return PreferencesStore::Application().CopyValue(key, &value);
}

TEST(GalvorAppLoading, AQuitWhileTheLoadingThreadLoadsStopsItAndStillWritesTheSettings)
{
    TandoTest::GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    ASSERT_TRUE(PreferencesStore::Application().Update([](PreferenceMap& values) {
        values.clear();
        return true;
    }));
    TandoTest::GameBundleApp bundle;
    bundle.Open({});
    ASSERT_TRUE(bundle.mFailure.empty()) << bundle.mFailure;
    GalvorApp& app = *bundle.mApp;
    delete app.mResourceManager;
    auto* manager = new HoldingResourceManager(&app);
    app.mResourceManager = manager;
    manager->ReadAllMaps();

    TandoTest::LogCapture log;
    app.Start();
    const auto [held, group] = manager->WaitUntilHeld();
    ASSERT_FALSE(held.empty()) << "the loading thread loaded no resource\n" << log.Take();
    EXPECT_FALSE(app.mLoadingThreadDone);
    app.Shutdown();

    ASSERT_TRUE(app.mLoadingThreadDone);
    const std::string text = log.Take();
    EXPECT_NE(text.find("Loading stopped: the program is quitting"), std::string::npos) << text;
    EXPECT_FALSE(app.mLoadingFailed) << text;
    EXPECT_EQ(log.TakeErrors(), "");
    // Stopped right after the resource it was held at: its group is not
    // taken as loaded, and the groups after it were never started.
    EXPECT_EQ(app.mLoadingTasksDone.load(), 1) << held;
    EXPECT_GT(app.mLoadingTaskCount.load(), 1);
    EXPECT_FALSE(manager->IsGroupLoaded(group)) << group;
    EXPECT_FALSE(manager->IsGroupLoaded("Character"));
    EXPECT_TRUE(Stored("MaxStage")) << "the settings";
    EXPECT_TRUE(Stored("NextReplayId")) << "the settings";

    app.SetCurProfile(nullptr);
    bundle.Close();
}

} // namespace
