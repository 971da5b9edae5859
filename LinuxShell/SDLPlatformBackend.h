#pragma once

#include <string>

// The platform back end of the Linux shell: GL contexts of the GL view
// (EAGLView.h) and its pool of shared contexts, SDL's screen saver switch and
// the shell's native text field. The GL view registers it when it is made;
// the program and tests need do nothing else.

#include "TandoAppFramework/Platform/PlatformBackend.h"

class SDLPlatformBackend final : public Tando::PlatformBackend {
public:
    static SDLPlatformBackend& Instance();
    // Registers the shell's back end with the framework.
    static void Install();

    void* GetMainGLContext() override;
    unsigned int GetMainFrameBuffer() override;
    bool IsMainFrameBufferTurned() override;
    void* GetCurrentGLContext() override;
    void SetCurrentGLContext(void* context) override;
    void* CreateGLContext() override;
    void DestroyGLContext(void* context) override;
    void* GetGLProcAddress(const char* name) override;
    void SetIdleTimerDisabled(bool disabled) override;
    Tando::TextField* GetSharedTextField() override;
    // A quit event, handled by the main loop as closing the window.
    void RequestQuit() override;
    // Starts the desktop's opener (xdg-open) on the link, as its one
    // argument and without a shell; the child is reaped in the background.
    bool OpenURL(const std::string& url) override;
    // The program started for links; tests put a recorder in its place.
    static void SetUrlOpener(const std::string& program);
    // Trims the heap (HeapSettings.h).
    void ReleaseFreedMemory() override;

private:
    SDLPlatformBackend() = default;
};
