/*
 * Builds one GL view, application, services object and resource manager for a suite, then hands
 * them to each test with the renderer and widget tree put back to a known state. The suite set-up
 * stops at its first failure and leaves the reason in sFailure, which SetUp asserts on, so a
 * missing bundle fails the test with a message before its body runs. SetUp takes the graphics lock
 * and TearDown gives it back, so everything a test draws, steps or touches happens while it is
 * held. Touches enter through the bridge, and results come back as pixels or as the ids the
 * application recorded.
 */
#include "support/GameBundleFixture.h"

#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace TandoTest {

namespace {

// Falls back to the built-in folder when the variable is unset; one set to an empty text is used
// as it is and then fails the directory check.
std::string BundleDir()
{
    const char* folder = std::getenv("ZINDLE_BUNDLE");
    return folder != nullptr ? folder : ZINDLE_BUNDLE_DIR;
}

// Callers pass phase 0 for a touch that began, 1 for one that moved and 3 for one that ended. Tap
// count and timestamp are the same for each touch, so tests cannot express a double tap or a delay
// here.
_Touch MakeTouch(float x, float y, float prevX, float prevY, int phase)
{
    _Touch touch{};
    touch.location = Tando::TPoint<float>(x, y);
    touch.previousLocation = Tando::TPoint<float>(prevX, prevY);
    touch.tapCount = 1;
    touch.timestamp = 1.0;
    touch.phase = phase;
    return touch;
}

} // namespace

void GameBundleTest::SetUpTestSuite()
{
    // Keeps a view that already exists, so a second call does not build the application again over
    // the first.
    if (sGL != nullptr)
        return;
    sGL = new GLTestContext();
    if (!sGL->IsReady()) {
        sFailure = sGL->Failure();
        return;
    }
    const std::string bundle = BundleDir();
    if (!std::filesystem::is_directory(bundle)) {
        sFailure = "no content bundle at " + bundle;
        return;
    }
    sGL->MakeMainFrameBufferCurrent();
    Tando::SetResourceDirOption(bundle + "/");
    sApp = new BundleApp();
    sApp->mResPathPrefix = "1024x768/";
    if (sApp->mSoundManager == nullptr)
        sApp->mSoundManager = new Tando::CoreAudioSoundManager();
    sApp->mWidth = 1024;
    sApp->mHeight = 768;
    sApp->mOrientation = UI_ORIENTATION_PORTRAIT;
    sApp->mWidgetManager->Resize(1024, 768);
    sServices = new AppServices(*sApp);
    // The bundle's display: 768 drawing units are 600 game units.
    sServices->Services().mPhysicalDisplayHeight = sApp->mHeight;
    sServices->Services().mResPathPrefix = sApp->mResPathPrefix;
    sManager = new Tando::ResourceManager(sApp);
    sManager->ReadAllMaps();
    // Loading comes before extraction, which binds the loaded resources to the game's handles. A
    // failure returns with the manager still set, so the suite's tear-down deletes the groups and
    // objects as usual.
    for (const char* group : {"LoadingThread", "Dialog"}) {
        if (!sManager->LoadResources(group) || !Tando::ExtractResourcesByName(sManager, group, true)) {
            sFailure = std::string("loading ") + group + " failed: " + sManager->GetErrorText();
            return;
        }
    }
}

// Undoes the set-up backwards: the manager and the services were made on the application, so they
// go before it, and the GL view outlives them all. Pointers are null after a set-up that stopped
// early, which delete accepts.
void GameBundleTest::TearDownTestSuite()
{
    if (sManager != nullptr) {
        for (const char* group : {"Dialog", "LoadingThread"})
            sManager->DeleteResources(group);
    }
    delete sManager;
    sManager = nullptr;
    delete sServices;
    sServices = nullptr;
    delete sApp;
    sApp = nullptr;
    delete sGL;
    sGL = nullptr;
    Tando::SetResourceDirOption(std::string());
}

void GameBundleTest::SetUp()
{
    // A failed assertion returns from here before the lock is taken. GoogleTest still runs
    // TearDown, which sees mLocked false and leaves the lock alone.
    ASSERT_TRUE(sFailure.empty()) << sFailure;
    sApp->mPlayed.clear();
    sApp->mButtonPresses.clear();
    sApp->mButtonDepresses.clear();
    Tando::GraphicsCritSect.Lock();
    mLocked = true;
    sGL->MakeMainFrameBufferCurrent();
    // Forgets vertices an earlier test may have left queued; otherwise the next flush would draw
    // them into this test's picture.
    Tando::VertexCount = 0;
    Tando::ColorsCount = 0;
    Tando::CurrentPrimitive = -1;
    Tando::LastDrawTarget = 0;
    Tando::gTransformStack.clear();
    Tando::SetWorldRotation(90.0f);
    Tando::InitGraphics();
}

void GameBundleTest::TearDown()
{
    // Null when the suite's set-up stopped before the application was made. The tree is emptied
    // first so that it holds no pointer to a widget that mOwned deletes below.
    if (sApp != nullptr) {
        // Whatever a test left on the screen or queued goes before the next.
        sApp->mWidgetManager->RemoveAllWidgets(false, false);
        sApp->ProcessSafeDeleteList();
    }
    mOwned.clear();
    if (!mLocked)
        return;
    // Queued drawing is finished while the lock is still held; the unlock comes last.
    Tando::FlushGraphics();
    Tando::SwitchToMainContext();
    Tando::gTransformStack.clear();
    Tando::GraphicsCritSect.Unlock();
}

PixelImage GameBundleTest::DrawScreen(Pixel background, const std::function<void(Tando::Graphics&)>& after)
{
    sGL->MakeMainFrameBufferCurrent();
    Tando::BeginFrame();
    Tando::Graphics clear;
    clear.SetColor(Tando::Color(background.r, background.g, background.b, background.a));
    clear.FillRect(0, 0, 1024, 768);
    sApp->mWidgetManager->DrawScreen();
    if (after) {
        Tando::Graphics screen;
        after(screen);
    }
    // Drawing is batched, so without this flush the picture read back could lack the last quads.
    Tando::FlushGraphics();
    return sGL->ReadLogicalImage();
}

// A pixel counts once however many channels differ, and the tolerance itself still passes: with
// tolerance 2, a difference of 2 is ignored and 3 is counted. Both blocks must lie inside the
// image.
int GameBundleTest::CountDifferences(const PixelImage& image, int ax, int ay, int bx, int by, int w, int h,
                                     int tolerance)
{
    int count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Pixel a = image.At(ax + x, ay + y);
            Pixel b = image.At(bx + x, by + y);
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance ||
                std::abs(a.a - b.a) > tolerance)
                ++count;
        }
    }
    return count;
}

void GameBundleTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        sApp->UpdateFrames();
}

void GameBundleTest::TouchBegan(float x, float y)
{
    _Touch touch = MakeTouch(x, y, x, y, 0);
    TandoAppBridge_TouchBegan(&touch);
    mLastX = x;
    mLastY = y;
}

// Sends the last point as the previous one, then remembers the new one: began at (10, 10) and
// moved to (30, 10) reports a step of 20 to the right.
void GameBundleTest::TouchMoved(float x, float y)
{
    _Touch touch = MakeTouch(x, y, mLastX, mLastY, 1);
    TandoAppBridge_TouchMoved(&touch);
    mLastX = x;
    mLastY = y;
}

void GameBundleTest::TouchEnded(float x, float y)
{
    _Touch touch = MakeTouch(x, y, mLastX, mLastY, 3);
    TandoAppBridge_TouchEnded(&touch);
}

bool GameBundleTest::WritePNG(const std::string& path, const PixelImage& image)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // With no error handler given, libpng jumps back to this setjmp when a write fails; the branch
    // is then skipped and ok stays false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            const Pixel* row = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
            png_write_row(png, reinterpret_cast<png_const_bytep>(row));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // The file is closed whether or not the writing succeeded, and a failing close also counts as
    // failure, since buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && ok;
}

} // namespace TandoTest
