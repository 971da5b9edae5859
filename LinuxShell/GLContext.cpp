/*
 * Keeps two kinds of OpenGL ES context behind one class: the window's, driven through SDL, and
 * windowless ones, driven through EGL directly. mEglContext tells them apart, and MakeCurrent,
 * ClearCurrent and the destructor branch on it. The window's context must be made current once
 * before CreateShared is called, because that first MakeCurrent records the EGL display and
 * context the windowless ones share with. A thread-local pointer holds what each thread last made
 * current here, and it has to agree with what SDL and EGL hold for that thread.
 */
#include "LinuxShell/GLContext.h"
#include "TandoAppFramework/Base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>

namespace {

// Written only by MakeCurrent and ClearCurrent. The constructors leave it alone, so a context
// counts as current here only after its own MakeCurrent.
thread_local GLContext* tCurrent = nullptr;

// Whether the space-separated list names the extension exactly.
bool ListHas(const char* list, const char* name)
{
    if (!list)
        return false;
    size_t length = std::strlen(name);
    // A hit inside a longer name must not count: looking for "EGL_KHR_image" in
    // "EGL_KHR_image_base EGL_KHR_image" first meets a '_' after the match, goes on past it and
    // accepts the second.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        bool starts = p == list || p[-1] == ' ';
        bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// SDL remembers which of its contexts it made current on each thread and
// skips a make-current that changes nothing by its record. Before EGL is
// called directly, SDL's record is cleared, so it never goes stale.
void ForgetSDLCurrent()
{
    // The current context is asked for per thread, so a worker that holds none of SDL's contexts
    // skips the release.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(nullptr, nullptr);
}

// A config for a 1 x 1 off-screen buffer: the main context's own when it
// allows one, else any 8-bit RGB one for OpenGL ES 1.
EGLConfig PbufferConfig(EGLDisplay display, EGLConfig mainConfig)
{
    // Stays 0, which allows no surface kind, unless the query fills it in.
    EGLint surfaces = 0;
    if (mainConfig && eglGetConfigAttrib(display, mainConfig, EGL_SURFACE_TYPE, &surfaces) &&
        (surfaces & EGL_PBUFFER_BIT))
        return mainConfig;
    // EGL treats the colour sizes as minimums and the two type entries as bits a config must
    // include, so a config that also allows windows can match.
    const EGLint wanted[] = {EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES_BIT,
                             EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success with a count of 0 when nothing matches, so both results are tested.
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}

} // namespace

// The EGL fields stay null until the first MakeCurrent, and DrawableSize and CreateShared refuse
// until then.
GLContext::GLContext(SDL_Window* surface, SDL_GLContext context, bool ownsSurface)
    : mSurface(surface),
      mContext(context),
      mOwnsSurface(ownsSurface),
      mEglDisplay(nullptr),
      mEglMainContext(nullptr),
      mEglContext(nullptr),
      mEglSurface(nullptr),
      mEglWindowSurface(nullptr),
      mSharesSurfaceless(true)
{
}

// mEglMainContext stays null, so a windowless context cannot itself serve as the main one in
// CreateShared.
GLContext::GLContext(void* display, void* context, void* surface)
    : mSurface(nullptr),
      mContext(nullptr),
      mOwnsSurface(false),
      mEglDisplay(display),
      mEglMainContext(nullptr),
      mEglContext(context),
      mEglSurface(surface),
      mEglWindowSurface(nullptr),
      mSharesSurfaceless(true)
{
}

GLContext::~GLContext()
{
    // Only the calling thread's pointer can be cleared, so the context must not be current on
    // another thread when it is deleted.
    if (tCurrent == this)
        ClearCurrent();
    if (mEglContext) {
        if (mEglSurface)
            eglDestroySurface(mEglDisplay, mEglSurface);
        // The display is the one the main context uses, so it is not terminated here.
        eglDestroyContext(mEglDisplay, mEglContext);
        return;
    }
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mOwnsSurface && mSurface)
        SDL_DestroyWindow(mSurface);
}

void GLContext::SetContextAttributes(bool shareWithCurrent)
{
    // SDL reads these attributes when it creates a window and a context, so they must be set
    // before either is made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    // SDL otherwise picks the config nearest its 3-3-2 default, a 16-bit one.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL keeps attributes from one creation to the next. The flag is therefore written both ways,
    // or an earlier 1 would make a later context share as well.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWithCurrent ? 1 : 0);
}

GLContext* GLContext::CreateShared(GLContext* main)
{
    if (!main)
        return nullptr;
    EGLDisplay display = main->mEglDisplay;
    EGLContext shared = main->mEglMainContext;
    if (!display || !shared) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a shared GL context: the main one is not an EGL context");
        return nullptr;
    }
    EGLConfig mainConfig = nullptr;
    EGLint configId = 0;
    EGLint count = 0;
    // A lookup by config id ignores other attributes and so finds that one config. If it fails,
    // mainConfig is null: the surfaceless path then gives up, while the off-screen path can still
    // choose a config itself.
    if (eglQueryContext(display, shared, EGL_CONFIG_ID, &configId)) {
        const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        if (!eglChooseConfig(display, byId, &mainConfig, 1, &count) || count < 1)
            mainConfig = nullptr;
    }

    const bool surfaceless =
        main->mSharesSurfaceless && ListHas(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    EGLConfig config = surfaceless ? mainConfig : PbufferConfig(display, mainConfig);
    if (!config) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a shared GL context: no EGL config fits");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on the calling thread, so the binding is
    // set here, whichever thread this is.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, shared, version);
    if (context == EGL_NO_CONTEXT) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a shared GL context: EGL error 0x%x", eglGetError());
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE) {
            Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a surface for a GL context: EGL error 0x%x",
                       eglGetError());
            // Nothing owns the context yet, so it is destroyed before returning.
            eglDestroyContext(display, context);
            return nullptr;
        }
    }
    return new GLContext(display, context, surface);
}

bool GLContext::MakeCurrent()
{
    if (mEglContext) {
        // Must come before eglMakeCurrent: releasing through SDL afterwards would take away the
        // context just made current.
        ForgetSDLCurrent();
        eglBindAPI(EGL_OPENGL_ES_API);
        if (!eglMakeCurrent(mEglDisplay, mEglSurface, mEglSurface, mEglContext)) {
            Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a GL context current: EGL error 0x%x", eglGetError());
            tCurrent = nullptr;
            return false;
        }
        tCurrent = this;
        return true;
    }
    // SDL did not make the windowless context current, so it is released through EGL before SDL
    // takes over the thread.
    if (tCurrent && tCurrent->mEglContext)
        ClearCurrent();
    if (SDL_GL_MakeCurrent(mSurface, mContext) != 0) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a GL context current: %s", SDL_GetError());
        return false;
    }
    // SDL makes its contexts through EGL for OpenGL ES 1: the display and
    // context that windowless contexts share with.
    if (!mEglDisplay) {
        mEglDisplay = eglGetCurrentDisplay();
        mEglMainContext = eglGetCurrentContext();
        mEglWindowSurface = eglGetCurrentSurface(EGL_DRAW);
        // All three are dropped together, so that no half-filled set is used and the next
        // MakeCurrent tries again.
        if (mEglDisplay == EGL_NO_DISPLAY || mEglMainContext == EGL_NO_CONTEXT)
            mEglDisplay = mEglMainContext = mEglWindowSurface = nullptr;
    }
    tCurrent = this;
    return true;
}

bool GLContext::DrawableSize(int* width, int* height) const
{
    if (!mEglDisplay || !mEglWindowSurface || mEglWindowSurface == EGL_NO_SURFACE)
        return false;
    EGLint w = 0;
    EGLint h = 0;
    // Both queries must succeed with sizes above zero before anything is written, so on false the
    // caller's values are unchanged.
    if (!eglQuerySurface(mEglDisplay, mEglWindowSurface, EGL_WIDTH, &w) ||
        !eglQuerySurface(mEglDisplay, mEglWindowSurface, EGL_HEIGHT, &h) || w <= 0 || h <= 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

void GLContext::ClearCurrent()
{
    // A windowless context is released on its own display; anything else goes through SDL, which
    // keeps its record right.
    if (tCurrent && tCurrent->mEglContext) {
        eglMakeCurrent(tCurrent->mEglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        tCurrent = nullptr;
        return;
    }
    // Without SDL's video there is no context to clear, and asking would
    // leave an error record behind on this thread.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GL_MakeCurrent(nullptr, nullptr);
    tCurrent = nullptr;
}

GLContext* GLContext::Current()
{
    return tCurrent;
}

void GLContext::ReleaseThread()
{
    // This leaves tCurrent as it is, so call ClearCurrent first on a thread that still has a
    // context.
    eglReleaseThread();
}
