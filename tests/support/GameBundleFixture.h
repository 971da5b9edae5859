#pragma once

// Widgets drawn with the game's own pictures and fonts: the content bundle the
// build generates (<build>/LinuxShell/data, or the folder named by the
// environment variable ZINDLE_BUNDLE) loaded through the real resource
// manager on the headless GL view, its "LoadingThread" group (fonts and
// sounds) and "Dialog" group (dialog pictures, atlases unpacked) bound to the
// game's handles.
//
// One application, GL view and bundle serve every test of a program. Each
// test starts with an empty widget tree, a 1024 x 768 logical screen held
// upright (view points are logical points), the renderer set up as a frame
// finds it and the graphics lock held. Samples the application is asked to
// play are recorded, not played. The game's services read this application.

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "support/AppServices.h"
#include "support/GLTestContext.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TandoTest {

class BundleApp : public TestApplication {
public:
    using TestApplication::PlaySample;
    void PlaySample(int soundId) override { mPlayed.push_back(soundId); }

    std::vector<int> mPlayed;
};

class GameBundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Draws the widget tree as a frame does, on a clear of the colour, then
    // what `after` draws on the screen's context, and reads the logical
    // screen back.
    PixelImage DrawScreen(Pixel background = Pixel{0, 0, 0, 255},
                          const std::function<void(Tando::Graphics&)>& after = {});
    // Pixels of the w x h block at (ax, ay) whose channels differ by more than
    // the tolerance from the block at (bx, by).
    static int CountDifferences(const PixelImage& image, int ax, int ay, int bx, int by, int w, int h, int tolerance);
    // The widget stays the fixture's and is deleted after the test, after the
    // widget tree is emptied.
    template <typename T>
    T* Own(T* widget)
    {
        mOwned.emplace_back(widget);
        return widget;
    }
    // One fixed update step of the application (the test clock).
    void Step(int count = 1);

    // Touches through the bridge, as the shell sends them.
    void TouchBegan(float x, float y);
    void TouchMoved(float x, float y);
    void TouchEnded(float x, float y);

    // Writes the picture as an RGBA PNG; false when the file cannot be written.
    static bool WritePNG(const std::string& path, const PixelImage& image);

    static BundleApp* App() { return sApp; }

    static inline GLTestContext* sGL = nullptr;
    static inline BundleApp* sApp = nullptr;
    // The game's parts read the application through these.
    static inline AppServices* sServices = nullptr;
    static inline Tando::ResourceManager* sManager = nullptr;
    static inline std::string sFailure;
    std::vector<std::unique_ptr<Tando::Widget>> mOwned;
    bool mLocked = false;
    float mLastX = 0;
    float mLastY = 0;
};

} // namespace TandoTest
