// The walks' screen capture on a window that turns red and blue by turns as
// fast as it can: every capture must be one whole frame, all one colour,
// never the top of one frame over the bottom of the other.

#include "support/PreferencesFixtures.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct ColourTally {
    size_t red = 0, blue = 0, other = 0;
};

// The pure reds and blues of the picture; anything else (the pointer, its
// shadow) is other.
ColourTally CountColours(const XTest::Screenshot& shot)
{
    ColourTally tally;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
        const uint8_t r = shot.rgb[i], g = shot.rgb[i + 1], b = shot.rgb[i + 2];
        if (r == 255 && g == 0 && b == 0)
            ++tally.red;
        else if (r == 0 && g == 0 && b == 255)
            ++tally.blue;
        else
            ++tally.other;
    }
    return tally;
}

// The flash window on an X server of its own, in a scratch folder named
// `name`; its output goes to `log`.
void StartFlashWindow(XTest::XSession* x, const std::string& name, std::string* log)
{
    ASSERT_TRUE(XTest::OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
    ASSERT_TRUE(XTest::OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
    const std::string folder = PreferencesFixtures::ScratchFolder(name + "-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(x->Start(folder, &error)) << error;
    *log = folder + "/flash.txt";
    ASSERT_TRUE(x->Launch(ZINDLE_FLASH_WINDOW, {"Flash"}, {{"SDL_VIDEODRIVER", "x11"}}, *log));
    ASSERT_TRUE(x->WaitForWindow("Flash", 60s)) << XTest::ReadFile(*log);
}

} // namespace

TEST(ScreenCapture, ShowsOneWholeFrameOfAWindowThatRedrawsWithoutPause)
{
    XTest::XSession x;
    std::string log;
    ASSERT_NO_FATAL_FAILURE(StartFlashWindow(&x, "capture", &log));
    const std::string folder = log.substr(0, log.rfind('/'));
    // The window is mapped before its first frame is drawn.
    const auto due = std::chrono::steady_clock::now() + 60s;
    while (CountColours(x.Capture()).other > 2000 && std::chrono::steady_clock::now() < due && x.Running())
        std::this_thread::sleep_for(50ms);

    // A torn capture shows both colours. The window changes colour every
    // frame, so a hundred captures meet many frames being put on
    // the screen; each colour must be seen whole, or the window stood still.
    constexpr int kCaptures = 100;
    int reds = 0, blues = 0, torn = 0;
    for (int i = 0; i < kCaptures && x.Running(); ++i) {
        const XTest::Screenshot shot = x.Capture();
        ASSERT_EQ(shot.width, 1024);
        ASSERT_EQ(shot.height, 768);
        const ColourTally tally = CountColours(shot);
        // The pointer covers a few hundred pixels at most.
        ASSERT_LT(tally.other, 2000u) << "capture " << i;
        if (tally.red > 0 && tally.blue > 0) {
            if (torn == 0)
                XTest::WritePng(shot, folder + "/torn.png");
            ++torn;
        }
        reds += tally.blue == 0;
        blues += tally.red == 0;
    }
    ASSERT_TRUE(x.Running()) << XTest::ReadFile(log);
    EXPECT_EQ(torn, 0) << "of " << kCaptures << " captures (the first: " << folder << "/torn.png)";
    EXPECT_GT(reds, 0);
    EXPECT_GT(blues, 0);
}

// The walks wait in the game's frames, as the server reports them drawn: a
// count above what was drawn would cut a slide short.
TEST(ScreenCapture, CountsTheFramesAWindowDrewAndNoMore)
{
    XTest::XSession x;
    std::string log;
    ASSERT_NO_FATAL_FAILURE(StartFlashWindow(&x, "frames", &log));
    ASSERT_TRUE(x.WaitFrames(100, 60s)) << XTest::ReadFile(log);
    int status = 0;
    ASSERT_TRUE(x.Terminate(60s, &status));
    // The window prints how many frames it drew as it closes.
    const std::string printed = XTest::ReadFile(log);
    const size_t line = printed.rfind(" frames");
    ASSERT_NE(line, std::string::npos) << printed;
    const unsigned long drawn = std::strtoul(printed.c_str() + printed.rfind('\n', line) + 1, nullptr, 10);
    const uint64_t counted = x.Frames();
    EXPECT_GE(counted, 100u);
    // One more than drawn was seen: a paint of the server's own as the window
    // is shown, which the search may find first.
    EXPECT_LE(counted, drawn + 1);
}
