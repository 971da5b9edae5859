// Runs the built program in a real X window on an X server of its own,
// waits through the loading screen, answers the first launch's name dialog
// and presses the main menu's Quit button with real input events, then
// checks that the program ended by itself, cleanly, and kept the profile and
// the resume state.

#include "support/XSession.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string ProgramPath()
{
    return XTest::BuildFolder() + "/LinuxShell/zindle";
}

std::string ScratchFolder(const std::string& name)
{
    const char* tmp = std::getenv("ZINDLE_TEST_TMP");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TEST(XWindowSmoke, ReachesTheMainMenuAndItsQuitButtonEndsTheProgramCleanly)
{
    ASSERT_TRUE(XTest::OnPath("Xvfb")) << "Xvfb is missing (scripts/packages.txt)";
    ASSERT_TRUE(XTest::OnPath("xdotool")) << "xdotool is missing (scripts/packages.txt)";
    const std::string folder = ScratchFolder("xsmoke");
    XTest::XSession x;
    std::string error;
    ASSERT_TRUE(x.Start(folder, &error)) << error;

    const std::string log = folder + "/zindle.txt";
    ASSERT_TRUE(x.Launch(ProgramPath(), {"--clock", "2026-03-07T10:00", "--seed", "7"},
                         {{"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"ZINDLE_LOG_DEBUG", "1"},
                          {"XDG_DATA_HOME", folder + "/data"},
                          {"XDG_CONFIG_HOME", folder + "/config"}},
                         log));
    ASSERT_TRUE(x.WaitForWindow("Zindle", 120s)) << XTest::Tail(XTest::ReadFile(log));

    // Loading ends; the loading screen's button, then the name dialog. The
    // sanitised game's loading took up to three minutes on a busy machine.
    ASSERT_TRUE(XTest::WaitForText(log, "ELAPSED =", 300s)) << XTest::Tail(XTest::ReadFile(log));
    x.Click(512, 605);
    ASSERT_TRUE(XTest::WaitForText(log, "Shown Tando::NewUserDialog", 30s)) << XTest::Tail(XTest::ReadFile(log));
    // The name field takes the keys once the certificate has slid in, which
    // on a loaded machine takes seconds: keys typed sooner are lost. The sky
    // behind it turns all the time; the certificate stands still at rest.
    // Counted in the game's frames (30 a second at full speed).
    const XTest::Area certificate{60, 40, 900, 690};
    EXPECT_TRUE(x.WaitUntilStill(15, 900, &certificate));
    x.WaitFrames(45, 30s);
    // The name line, to see the name typed there.
    auto nameLine = [&x] { return x.Capture().Crop(250, 320, 520, 50); };
    const XTest::Screenshot blank = nameLine();
    x.Type("Ada");
    const auto typedBy = std::chrono::steady_clock::now() + 20s;
    while (nameLine().Difference(blank) == 0.0 && std::chrono::steady_clock::now() < typedBy)
        std::this_thread::sleep_for(200ms);
    const std::string typed = folder + "/typed.png";
    XTest::WritePng(x.Capture(), typed);
    ASSERT_GT(nameLine().Difference(blank), 0.0) << "the typed name never showed (" << typed << ")\n"
                                                 << XTest::Tail(XTest::ReadFile(log));
    x.Key("Return");
    ASSERT_TRUE(XTest::WaitForText(log, "Main menu shown", 60s)) << "(the name typed: " << typed << ")\n"
                                                                 << XTest::Tail(XTest::ReadFile(log));

    // The stamp, the dialog's slide; then Quit, and yes.
    std::this_thread::sleep_for(6s);
    x.Click(870, 661);
    ASSERT_TRUE(XTest::WaitForText(log, "Shown Tando::GalvorDialog", 20s)) << XTest::Tail(XTest::ReadFile(log));
    std::this_thread::sleep_for(1500ms);
    x.Click(425, 507);

    int status = 0;
    ASSERT_TRUE(x.WaitForExit(60s, &status)) << XTest::Tail(XTest::ReadFile(log));
    const std::string text = XTest::ReadFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << XTest::Tail(text, 150);
    EXPECT_EQ(WEXITSTATUS(status), 0) << XTest::Tail(text, 150);
    EXPECT_NE(text.find("Quit confirmed"), std::string::npos) << XTest::Tail(text);
    EXPECT_NE(text.find("Stopped after"), std::string::npos) << XTest::Tail(text);
    // The profile and the resume state are on disk.
    EXPECT_TRUE(std::filesystem::exists(folder + "/data/zindle/userdata/users.dat"));
    EXPECT_NE(XTest::ReadFile(folder + "/config/zindle/preferences").find("RestoreLocation"), std::string::npos);
}
