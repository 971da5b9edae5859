#pragma once

// A test application with a 1024 x 768 logical screen held upright (so view
// points are logical points), its widget manager, and probes that log into
// one shared log. Touches go in through the bridge, as the shell sends them.

#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/TestApplication.h"
#include "support/WidgetProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TandoTest {

class WidgetTreeFixture : public ::testing::Test {
protected:
    WidgetTreeFixture()
    {
        mApp.mWidth = 1024;
        mApp.mHeight = 768;
        mApp.mOrientation = UI_ORIENTATION_PORTRAIT;
        mManager = mApp.mWidgetManager;
        mManager->Resize(1024, 768);
    }

    // A probe the fixture deletes at the end of the test.
    WidgetProbe* Make(const std::string& name, int x = 0, int y = 0, int width = 0, int height = 0)
    {
        mOwned.push_back(std::make_unique<WidgetProbe>(&mLog, name, x, y, width, height));
        return mOwned.back().get();
    }
    // A probe the test hands to the application's deferred deletion; the
    // fixture deletes it only if the test did not.
    WidgetProbe* MakeLoose(const std::string& name, int x = 0, int y = 0, int width = 0, int height = 0)
    {
        WidgetProbe* probe = new WidgetProbe(&mLog, name, x, y, width, height);
        mLoose.push_back(probe);
        probe->mOnDelete = [this, probe] { std::erase(mLoose, probe); };
        return probe;
    }

    ~WidgetTreeFixture() override
    {
        // Widgets a test queued for deletion go first, as the next step would.
        mApp.ProcessSafeDeleteList();
        std::vector<WidgetProbe*> loose = mLoose;
        for (WidgetProbe* probe : loose)
            delete probe;
    }

    static _Touch MakeTouch(float x, float y, float prevX, float prevY, int phase)
    {
        _Touch touch{};
        touch.location = Tando::TPoint<float>(x, y);
        touch.previousLocation = Tando::TPoint<float>(prevX, prevY);
        touch.tapCount = 1;
        touch.timestamp = 1.0;
        touch.phase = phase;
        return touch;
    }
    // One touch event through the bridge; returns the record as the core left it.
    _Touch Began(float x, float y)
    {
        _Touch touch = MakeTouch(x, y, x, y, 0);
        TandoAppBridge_TouchBegan(&touch);
        mLastX = x;
        mLastY = y;
        return touch;
    }
    _Touch Moved(float x, float y)
    {
        _Touch touch = MakeTouch(x, y, mLastX, mLastY, 1);
        TandoAppBridge_TouchMoved(&touch);
        mLastX = x;
        mLastY = y;
        return touch;
    }
    _Touch Ended(float x, float y)
    {
        _Touch touch = MakeTouch(x, y, mLastX, mLastY, 3);
        TandoAppBridge_TouchEnded(&touch);
        return touch;
    }
    void Tap(float x, float y)
    {
        Began(x, y);
        Ended(x, y);
    }

    // The log since the last call.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(mLog);
        return log;
    }

    // Names of a container's children, bottom-most first.
    static std::vector<std::string> Order(Tando::WidgetContainer* container)
    {
        std::vector<std::string> names;
        for (Tando::Widget* child : container->mChildren)
            names.push_back(static_cast<WidgetProbe*>(child)->Name());
        return names;
    }

    TestApplication mApp;
    Tando::WidgetManager* mManager = nullptr;
    WidgetProbe::Log mLog;
    std::vector<std::unique_ptr<WidgetProbe>> mOwned;
    std::vector<WidgetProbe*> mLoose;
    float mLastX = 0;
    float mLastY = 0;
};

} // namespace TandoTest
