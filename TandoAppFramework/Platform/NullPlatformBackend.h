#pragma once

// The back end of a program without a platform shell: there is no GL view,
// so no context is ever handed out, and no text field. Tests derive from it
// to record the one call they check.

#include "TandoAppFramework/Platform/PlatformBackend.h"

namespace Tando {

class NullPlatformBackend : public PlatformBackend {
public:
    static NullPlatformBackend& Instance();

    void* GetMainGLContext() override { return nullptr; }
    unsigned int GetMainFrameBuffer() override { return 0; }
    void* GetCurrentGLContext() override { return nullptr; }
    void SetCurrentGLContext(void*) override {}
    void* CreateGLContext() override { return nullptr; }
    void DestroyGLContext(void*) override {}
    void* GetGLProcAddress(const char*) override { return nullptr; }
    void SetIdleTimerDisabled(bool) override {}
    TextField* GetSharedTextField() override { return nullptr; }
};

} // namespace Tando
