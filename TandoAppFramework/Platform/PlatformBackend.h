#pragma once

// What only the platform shell can do for the framework: the GL contexts of
// the drawing and loading threads, the screen saver and the native text
// field. The shell registers its back end at start; until it does, and in
// programs without a shell (the framework's tests), the null back end
// answers: no GL view, no contexts, no text field.
//
// The free functions of PlatformFunctions.h and GetSharedTextField() reach
// the registered back end; the framework calls those, never this directly.

#include <string>

namespace Tando {

class TextField;

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // The GL calls as PlatformFunctions.h describes them.
    virtual void* GetMainGLContext() = 0;
    virtual unsigned int GetMainFrameBuffer() = 0;
    // False unless the shell draws straight into a landscape window.
    virtual bool IsMainFrameBufferTurned() { return false; }
    virtual void* GetCurrentGLContext() = 0;
    virtual void SetCurrentGLContext(void* context) = 0;
    virtual void* CreateGLContext() = 0;
    virtual void DestroyGLContext(void* context) = 0;
    virtual void* GetGLProcAddress(const char* name) = 0;

    virtual void SetIdleTimerDisabled(bool disabled) = 0;

    // The one native text field; null where there is none.
    virtual TextField* GetSharedTextField() = 0;
    // Asks the shell to end the program as closing its window does; nothing
    // where there is no shell.
    virtual void RequestQuit() {}

    // Hands a link to the desktop's opener; true when it was started. Only
    // reached through OpenURL, which passes nothing but http and https
    // addresses. Where there is no desktop, nothing is opened.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }

    // Hands memory the heap keeps for reuse back to the system; nothing
    // where there is no shell.
    virtual void ReleaseFreedMemory() {}

    // The registered back end; the null one while none is.
    static PlatformBackend& Get();
    // Registers a back end, which must outlive its registration; null goes
    // back to the null back end.
    static void Set(PlatformBackend* backend);
};

} // namespace Tando
