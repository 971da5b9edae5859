#pragma once

// An application for tests of the application base: it records which hooks
// the framework calls, in order, and lets a test choose what the loading
// thread does. Also a hand-moved clock for the fixed-step update.

#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TandoTest {

// While one exists, the update's clock reads the time this clock is set to.
// Make it before the application, whose first update starts from it.
class ManualClock {
public:
    explicit ManualClock(double start = 1000.0)
    {
        sNow = start;
        Tando::SetAbsoluteTimeSource(&Now);
    }
    ~ManualClock() { Tando::SetAbsoluteTimeSource(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(double seconds) { sNow += seconds; }
    void Set(double seconds) { sNow = seconds; }
    static double Now() { return sNow; }

private:
    static inline double sNow = 0.0;
};

// A music interface that counts its calls.
class CountingMusic : public Tando::CoreAudioMusicInterface {
public:
    void Update() override { ++mUpdates; }
    int mUpdates = 0;
};

// A widget that reports its deletion and may queue another widget from its
// destructor, as a container deleting its children would.
class TrackedWidget : public Tando::Widget {
public:
    TrackedWidget(std::vector<std::string>* log, std::string name, Tando::Widget* queueOnDelete = nullptr)
        : mLog(log),
          mName(std::move(name)),
          mQueueOnDelete(queueOnDelete)
    {
    }
    ~TrackedWidget() override
    {
        mLog->push_back(mName);
        if (mQueueOnDelete)
            Tando::gTandoAppBase->SafeDeleteWidget(mQueueOnDelete);
    }

private:
    std::vector<std::string>* mLog;
    std::string mName;
    Tando::Widget* mQueueOnDelete;
};

class TrackedDialog : public Tando::Dialog {
public:
    TrackedDialog(std::vector<std::string>* log, std::string name)
        : mLog(log),
          mName(std::move(name))
    {
    }
    ~TrackedDialog() override { mLog->push_back(mName); }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

class TestApplication : public Tando::TandoApp {
public:
    std::vector<std::string> mCalls; // hooks in the order they ran
    int mSteps = 0;
    int mLoadingCompletedCalls = 0;
    int mUpdateCountAtLoadingCompleted = -1;
    int mLoadingProcCalls = 0;
    int mWriteToRegistryCalls = 0;
    std::vector<int> mButtonPresses;
    std::vector<int> mButtonDepresses;
    int mDrawCalls = 0;
    CountingMusic* mMusic = nullptr;
    // Run on the loading thread in place of a game's loading procedure.
    std::function<void(TestApplication&)> mLoadingWork;

    // Each test application starts from empty settings: settings persist, so
    // volumes written by one test's shutdown would otherwise reach the next.
    TestApplication()
    {
        Tando::PreferencesStore::Application().Update([](Tando::PreferenceMap& values) {
            values.clear();
            return true;
        });
    }

    void UpdateFrames() override
    {
        ++mSteps;
        TandoApp::UpdateFrames();
    }
    void LoadingThreadCompleted() override
    {
        ++mLoadingCompletedCalls;
        mUpdateCountAtLoadingCompleted = mUpdateCount;
    }
    void LoadingThreadProc() override
    {
        ++mLoadingProcCalls;
        if (mLoadingWork)
            mLoadingWork(*this);
    }
    void InitPropertiesHook() override { mCalls.push_back("InitPropertiesHook"); }
    void ReadFromRegistry() override
    {
        mCalls.push_back("ReadFromRegistry");
        TandoApp::ReadFromRegistry();
    }
    bool WriteToRegistry() override
    {
        ++mWriteToRegistryCalls;
        return TandoApp::WriteToRegistry();
    }
    void PreDisplayHook() override { mCalls.push_back("PreDisplayHook"); }
    void SetSfxVolume(double volume) override
    {
        mCalls.push_back("SetSfxVolume");
        TandoApp::SetSfxVolume(volume);
    }
    void SetMusicVolume(double volume) override
    {
        mCalls.push_back("SetMusicVolume");
        TandoApp::SetMusicVolume(volume);
    }
    Tando::MusicInterface* CreateMusicInterface() override
    {
        mCalls.push_back("CreateMusicInterface");
        mMusic = new CountingMusic();
        return mMusic;
    }
    void InitHook() override { mCalls.push_back("InitHook"); }
    using Tando::TandoApp::ButtonPress;
    void ButtonPress(int id) override { mButtonPresses.push_back(id); }
    void ButtonDepress(int id) override { mButtonDepresses.push_back(id); }
};

} // namespace TandoTest
