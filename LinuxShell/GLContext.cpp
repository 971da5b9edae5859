#include "LinuxShell/GLContext.h"
#include "TandoAppFramework/Base/Log.h"

#include <cstdio>

namespace {

thread_local GLContext* tCurrent = nullptr;

} // namespace

GLContext::GLContext(SDL_Window* surface, SDL_GLContext context, bool ownsSurface)
    : mSurface(surface),
      mContext(context),
      mOwnsSurface(ownsSurface)
{
}

GLContext::~GLContext()
{
    if (tCurrent == this)
        ClearCurrent();
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mOwnsSurface && mSurface)
        SDL_DestroyWindow(mSurface);
}

void GLContext::SetContextAttributes(bool shareWithCurrent)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    // SDL otherwise picks the config nearest its 3-3-2 default, a 16-bit one.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWithCurrent ? 1 : 0);
}

GLContext* GLContext::CreateShared(GLContext* main)
{
    if (!main)
        return nullptr;
    GLContext* previous = tCurrent;
    if (!main->MakeCurrent())
        return nullptr;

    GLContext* made = nullptr;
    SetContextAttributes(true);
    SDL_Window* surface = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!surface) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a surface for a GL context: %s", SDL_GetError());
    } else if (SDL_GLContext context = SDL_GL_CreateContext(surface)) {
        made = new GLContext(surface, context, true);
    } else {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a shared GL context: %s", SDL_GetError());
        SDL_DestroyWindow(surface);
    }
    SetContextAttributes(false);

    // SDL made the new context current; put back what the caller had.
    tCurrent = nullptr;
    if (previous)
        previous->MakeCurrent();
    else
        ClearCurrent();
    return made;
}

bool GLContext::MakeCurrent()
{
    if (SDL_GL_MakeCurrent(mSurface, mContext) != 0) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make a GL context current: %s", SDL_GetError());
        return false;
    }
    tCurrent = this;
    return true;
}

void GLContext::ClearCurrent()
{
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
