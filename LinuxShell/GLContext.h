#pragma once

// One OpenGL ES 1.1 context with the surface it is made current on. The main
// context draws into the window; every other context gets a hidden 1 x 1
// window of its own, because a context can only be current with a surface and
// SDL makes surfaces only as windows. The platform functions hand these out
// as opaque `void*` GL context handles.
//
// Windows and shared contexts are made on the GL view's thread (the main
// thread): SDL shares objects only with the context current on the calling
// thread, and windows belong to the thread that runs the event loop.

#include <SDL.h>

class GLContext {
public:
    // Takes ownership of both (the window only when ownsSurface is set).
    GLContext(SDL_Window* surface, SDL_GLContext context, bool ownsSurface);
    // Deletes the context and an owned surface; clears the calling thread's
    // current context first when it is this one.
    ~GLContext();

    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Sets the attributes every context of the program is made with:
    // OpenGL ES 1.1, 8-bit red, green and blue, double buffered, no depth.
    static void SetContextAttributes(bool shareWithCurrent);

    // A new context that shares textures and buffers with `main`, on a hidden
    // window of its own; null with a message when SDL refuses. Call on the
    // thread where `main` may be made current. The calling thread's current
    // context is the same afterwards.
    static GLContext* CreateShared(GLContext* main);

    // Makes this context current on the calling thread; false when SDL refuses.
    bool MakeCurrent();
    // Leaves the calling thread without a current context.
    static void ClearCurrent();
    // The context made current on the calling thread through this class; null if none.
    static GLContext* Current();

    SDL_Window* Surface() const { return mSurface; }
    SDL_GLContext Context() const { return mContext; }

private:
    SDL_Window* mSurface;
    SDL_GLContext mContext;
    bool mOwnsSurface;
};
