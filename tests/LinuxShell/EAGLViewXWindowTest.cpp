// The GL view in a real X window on a server of its own, with no window
// manager: the picture fits the window the server really has, whatever SDL
// believes of it (a full screen nobody carried out leaves the window as it
// was), entering and leaving the full screen and after the server resizes it.

#include "LinuxShell/EAGLView.h"

#include "support/XSession.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char* const kTitle = "EAGLViewXWindowTest";

// Sets an environment variable for the test's length and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value)
        : mName(name)
    {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        if (mHad)
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

// The window's place and size as the X server has them (the input tool asks it).
Geometry ServerGeometry(const XTest::XSession& x)
{
    std::istringstream out(x.Tool(std::string("search --name '^") + kTitle + "$' getwindowgeometry --shell"));
    Geometry g;
    std::string line;
    while (std::getline(out, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

// Lets SDL read what the server sent for a while.
void Settle(std::chrono::milliseconds time = 400ms)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(20ms);
    }
}

void PressF11(EAGLView& view)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    ASSERT_TRUE(view.HandleEvent(key));
}

bool IsRed(const XTest::Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

// The red picture's bounds in the shown window, screen pixels; false when
// none of it shows.
bool FindRed(const XTest::Screenshot& shot, const Geometry& window, Geometry* red)
{
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = window.y; y < window.y + window.height && y < shot.height; ++y)
        for (int x = window.x; x < window.x + window.width && x < shot.width; ++x)
            if (IsRed(shot, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return false;
    *red = Geometry{left, top, right - left + 1, bottom - top + 1};
    return true;
}

// Presents the red surface and checks that the shown picture is the one
// fitted to the window the server has: nothing cut, bars only beside it.
// The screen goes to the build folder under the step's name, for a person.
void ExpectPictureFitsTheServersWindow(XTest::XSession& x, EAGLView& view, const std::string& when,
                                       const std::string& picture)
{
    SCOPED_TRACE(when);
    const Geometry window = ServerGeometry(x);
    ASSERT_GT(window.width, 0);
    int width = 0, height = 0;
    view.GetWindowPixelSize(&width, &height);
    EXPECT_EQ(width, window.width);
    EXPECT_EQ(height, window.height);
    view.GetWindowSize(&width, &height);
    EXPECT_EQ(width, window.width);
    EXPECT_EQ(height, window.height);

    view.SwapBuffers();
    view.SwapBuffers(); // both buffers hold the frame
    glFinish();
    std::this_thread::sleep_for(200ms);
    const XTest::Screenshot shot = x.Capture();
    ASSERT_FALSE(shot.Empty());
    EXPECT_TRUE(XTest::WritePng(shot, XTest::BuildFolder() + "/LinuxShell/x-window-" + picture + ".png"));
    const Tando::TRect<int> expected = EAGLView::FitPicture(1024, 768, window.width, window.height);
    Geometry red;
    ASSERT_TRUE(FindRed(shot, window, &red));
    EXPECT_EQ(red.x, window.x + expected.mX);
    EXPECT_EQ(red.y, window.y + expected.mY);
    EXPECT_EQ(red.width, expected.mWidth);
    EXPECT_EQ(red.height, expected.mHeight);

    // A click on the picture's top-left corner is the view's top-right one.
    float viewX = -1, viewY = -1;
    ASSERT_TRUE(
        view.WindowToViewPoint(static_cast<float>(expected.mX), static_cast<float>(expected.mY), &viewX, &viewY));
    EXPECT_NEAR(viewX, 768, 1.5);
    EXPECT_NEAR(viewY, 0, 1.5);
}

} // namespace

TEST(EAGLViewXWindow, PictureFitsTheWindowTheServerHasThroughFullScreenAndResize)
{
    ASSERT_TRUE(XTest::OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
    ASSERT_TRUE(XTest::OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
    const char* tmp = std::getenv("ZINDLE_TEST_TMP");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/eaglview-x-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    XTest::XSession x;
    std::string error;
    ASSERT_TRUE(x.Start(folder, &error, 1280, 800)) << error;
    ScopedEnv display("DISPLAY", x.Display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    EAGLView view;
    ASSERT_TRUE(view.InitWithFrame(1024, 768, kTitle));
    ASSERT_TRUE(view.CreateSurface(768, 1024));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Settle();
    const Geometry start = ServerGeometry(x);
    ASSERT_EQ(start.width, 1024) << "the window did not show";
    ASSERT_EQ(start.height, 768);
    ExpectPictureFitsTheServersWindow(x, view, "at the start", "1-start");

    // No window manager carries the full screen out: the window keeps its
    // place and size, and the picture stays fitted to it.
    PressF11(view);
    Settle();
    ASSERT_NE(SDL_GetWindowFlags(view.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    const Geometry full = ServerGeometry(x);
    EXPECT_EQ(full.width, 1024);
    EXPECT_EQ(full.height, 768);
    ExpectPictureFitsTheServersWindow(x, view, "in the full screen", "2-full-screen-without-manager");

    // Back: where it was, and SDL's own record of the size agrees again.
    PressF11(view);
    Settle();
    const Geometry back = ServerGeometry(x);
    EXPECT_EQ(back.x, start.x);
    EXPECT_EQ(back.y, start.y);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    int recordWidth = 0, recordHeight = 0;
    SDL_GetWindowSize(view.Window(), &recordWidth, &recordHeight);
    EXPECT_EQ(recordWidth, 1024);
    EXPECT_EQ(recordHeight, 768);
    ExpectPictureFitsTheServersWindow(x, view, "back from the full screen", "3-back");

    // A resize from outside (the server's event): letterboxed in the new size.
    x.Tool(std::string("search --name '^") + kTitle + "$' windowsize --sync 800 500");
    Settle();
    const Geometry resized = ServerGeometry(x);
    EXPECT_EQ(resized.width, 800);
    EXPECT_EQ(resized.height, 500);
    ExpectPictureFitsTheServersWindow(x, view, "resized by the server", "4-resized");

    // And a full screen entered at that size keeps it.
    PressF11(view);
    Settle();
    ExpectPictureFitsTheServersWindow(x, view, "in the full screen at 800 x 500", "5-full-screen-at-800x500");
    PressF11(view);
    Settle();
}
