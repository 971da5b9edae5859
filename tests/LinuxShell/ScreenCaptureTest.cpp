// The walks' screen capture on a window that turns red and blue by turns as
// fast as it can: every capture must be one whole frame, all one colour,
// never the top of one frame over the bottom of the other.

#include "support/PreferencesFixtures.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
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

} // namespace

TEST(ScreenCapture, ShowsOneWholeFrameOfAWindowThatRedrawsWithoutPause)
{
    ASSERT_TRUE(XTest::OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
    ASSERT_TRUE(XTest::OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
    const std::string folder = PreferencesFixtures::ScratchFolder("capture-" + std::to_string(getpid()));
    XTest::XSession x;
    std::string error;
    ASSERT_TRUE(x.Start(folder, &error)) << error;
    const std::string log = folder + "/flash.txt";
    ASSERT_TRUE(x.Launch(ZINDLE_FLASH_WINDOW, {"Flash"}, {{"SDL_VIDEODRIVER", "x11"}}, log));
    ASSERT_TRUE(x.WaitForWindow("Flash", 60s)) << XTest::ReadFile(log);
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
