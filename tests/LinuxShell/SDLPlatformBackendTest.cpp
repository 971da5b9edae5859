#include "LinuxShell/SDLPlatformBackend.h"

#include "LinuxShell/NativeTextField.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/TextField.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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
