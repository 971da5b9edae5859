#include "LinuxShell/SDLPlatformBackend.h"

#include "LinuxShell/ContextList.h"
#include "LinuxShell/EAGLView.h"
#include "LinuxShell/GLContext.h"
#include "LinuxShell/HeapSettings.h"
#include "LinuxShell/NativeTextField.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Tando {

ContextList gFreeContexts(&EAGLView::ReleasePooledContext);

} // namespace Tando

namespace {

// A pool this large is emptied, releasing every context.
constexpr int kMaxPooledContexts = 99;

std::mutex gOpenerMutex;
std::string gUrlOpener = "xdg-open";

} // namespace

SDLPlatformBackend& SDLPlatformBackend::Instance()
{
    static SDLPlatformBackend backend;
    return backend;
}

void SDLPlatformBackend::Install()
{
    Tando::PlatformBackend::Set(&Instance());
}

void* SDLPlatformBackend::GetMainGLContext()
{
    // Asked each time: a GL view may be closed and another opened (tests do).
    EAGLView* view = EAGLView::GetMainView();
    return view ? view->Context() : nullptr;
}

unsigned int SDLPlatformBackend::GetMainFrameBuffer()
{
    EAGLView* view = EAGLView::GetMainView();
    return view ? view->RenderTarget() : 0;
}

bool SDLPlatformBackend::IsMainFrameBufferTurned()
{
    EAGLView* view = EAGLView::GetMainView();
    return view != nullptr && view->DrawsToWindow();
}

void* SDLPlatformBackend::GetCurrentGLContext()
{
    return GLContext::Current();
}

void SDLPlatformBackend::SetCurrentGLContext(void* context)
{
    if (context)
        static_cast<GLContext*>(context)->MakeCurrent();
    else
        GLContext::ClearCurrent();
}

void* SDLPlatformBackend::CreateGLContext()
{
    EAGLView* view = nullptr;
    {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        if (void* pooled = Tando::gFreeContexts.take_front())
            return pooled;
        view = EAGLView::GetMainView();
    }
    if (!view)
        return nullptr;
    // Windowless: made on the asking thread, the loading thread included,
    // and outside the graphics lock: the driver takes tens of milliseconds
    // to make a context, which the frame would wait for.
    return GLContext::CreateShared(static_cast<GLContext*>(view->Context()));
}

void SDLPlatformBackend::DestroyGLContext(void* context)
{
    if (!context || context == GetMainGLContext())
        return;
    GLContext* glContext = static_cast<GLContext*>(context);
    if (GLContext::Current() == glContext) {
        // Another context may draw what this one made as soon as it is back
        // in the pool: its commands must have run, not only been queued.
        glFinish();
        GLContext::ClearCurrent();
        // SDL and EGL free their per-thread records only for threads they
        // know end; a worker done with GL gives them back, or they leak
        // when it ends.
        EAGLView* view = EAGLView::GetMainView();
        if (!view || !view->IsOnViewThread()) {
            GLContext::ReleaseThread();
            SDL_TLSCleanup();
        }
    }
    Tando::gFreeContexts.push_back(glContext);
    if (Tando::gFreeContexts.size() > kMaxPooledContexts)
        Tando::gFreeContexts.purge();
}

void* SDLPlatformBackend::GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void SDLPlatformBackend::SetIdleTimerDisabled(bool disabled)
{
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

Tando::TextField* SDLPlatformBackend::GetSharedTextField()
{
    return NativeTextField::Get();
}

void SDLPlatformBackend::RequestQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0)
        Tando::Log(Tando::LogLevel::Error, "Shell", "Cannot ask the main loop to quit: %s", SDL_GetError());
}

void SDLPlatformBackend::SetUrlOpener(const std::string& program)
{
    std::lock_guard<std::mutex> lock(gOpenerMutex);
    gUrlOpener = program;
}

bool SDLPlatformBackend::OpenURL(const std::string& url)
{
    std::string program;
    {
        std::lock_guard<std::mutex> lock(gOpenerMutex);
        program = gUrlOpener;
    }
    // The link is one argument of the opener: no shell ever reads it.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        Tando::Log(Tando::LogLevel::Warning, "Shell", "cannot start %s (error %d)", program.c_str(), status);
        return false;
    }
    std::thread([pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    }).detach();
    return true;
}

void SDLPlatformBackend::ReleaseFreedMemory()
{
    Tando::ReturnFreedHeap();
}
