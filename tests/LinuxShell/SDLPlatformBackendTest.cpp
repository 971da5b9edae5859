#include "LinuxShell/SDLPlatformBackend.h"

#include "LinuxShell/NativeTextField.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/TextField.h"
#include "support/TestScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

TEST(SDLPlatformBackend, InstalledItAnswersTheFrameworksPlatformCalls)
{
    SDLPlatformBackend::Install();
    EXPECT_EQ(&Tando::PlatformBackend::Get(), &SDLPlatformBackend::Instance());
    EXPECT_EQ(Tando::GetSharedTextField(), NativeTextField::Get());
    // No GL view is open: no context is handed out.
    EXPECT_EQ(Tando::GetMainGLContext(), nullptr);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), 0u);
    EXPECT_EQ(Tando::CreateGLContext(), nullptr);
    Tando::PlatformBackend::Set(nullptr);
}

TEST(SDLPlatformBackend, IdleTimerIsTheScreenSaver)
{
    SDLPlatformBackend::Install();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Tando::SetIdleTimerDisabled(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Tando::SetIdleTimerDisabled(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Tando::PlatformBackend::Set(nullptr);
}

namespace {

std::string ReadWhenWritten(const std::filesystem::path& path)
{
    // The opener runs on its own, as late as a busy machine starts it; one
    // that never runs leaves the test to the runner's time-out.
    while (!std::filesystem::exists(path.string() + ".done"))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SDLPlatformBackend, LinksReachTheOpenerAsOneArgumentWithoutAShell)
{
    const std::filesystem::path dir = TandoTest::TestScratchDir("/tmp/zindle-shell-test");
    const std::filesystem::path record = dir / "argv.txt";
    const std::filesystem::path opener = dir / "opener";
    {
        // A stand-in opener that records how many arguments it got and each.
        std::ofstream script(opener);
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$#\" > '" << record.string() << "'\n"
               << "for a in \"$@\"; do printf '[%s]' \"$a\" >> '" << record.string() << "'; done\n"
               << "touch '" << record.string() << ".done'\n";
    }
    chmod(opener.c_str(), 0755);
    SDLPlatformBackend::Install();
    SDLPlatformBackend::SetUrlOpener(opener.string());
    // Characters a shell would act on stay in the one argument.
    const std::string link = "https://example.com/a?b=1&c=$(touch%20x);d='e'|f";
    EXPECT_TRUE(Tando::OpenURL(link.c_str()));
    EXPECT_EQ(ReadWhenWritten(record), "1\n[" + link + "]");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));

    // Other schemes never start the opener.
    std::filesystem::remove(record);
    std::filesystem::remove(record.string() + ".done");
    EXPECT_FALSE(Tando::OpenURL("file:///etc/passwd"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record));

    SDLPlatformBackend::SetUrlOpener("/nonexistent/zindle-opener");
    EXPECT_FALSE(Tando::OpenURL("https://example.com/"));
    SDLPlatformBackend::SetUrlOpener("xdg-open");
    Tando::PlatformBackend::Set(nullptr);
}
