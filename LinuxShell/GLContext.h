#pragma once

// One OpenGL ES 1.1 context with the surface it is made current on. The main
// context draws into the window (SDL makes both). Every other context shares
// the main one's textures and buffers and has no window: EGL makes it
// straight on the main context's display, current without a surface where
// EGL allows that, else on a 1 x 1 off-screen buffer of its own. Such a
// context can be made, used and deleted on any thread. The platform functions
// hand contexts out as opaque `void*` GL context handles.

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

    // A new windowless context that shares textures and buffers with `main`;
    // null with a message when EGL refuses, or when `main` has not yet been
    // made current (its EGL display is learnt then). Any thread; the calling
    // thread's current context is the same afterwards.
    static GLContext* CreateShared(GLContext* main);

    // Makes this context current on the calling thread; false when refused.
    bool MakeCurrent();
    // Leaves the calling thread without a current context.
    static void ClearCurrent();
    // The context made current on the calling thread through this class; null if none.
    static GLContext* Current();
    // Gives back the calling thread's per-thread EGL records; for a thread
    // done with GL that the program did not start through SDL.
    static void ReleaseThread();

    // Whether this context has no window (made by CreateShared), and whether
    // it is current without any surface at all.
    bool IsWindowless() const { return mEglContext != nullptr; }
    bool IsSurfaceless() const { return mEglContext != nullptr && mEglSurface == nullptr; }

    // Whether the windowless contexts made from this one go without any
    // surface where EGL allows it (the default) or always take a 1 x 1
    // off-screen buffer. Set before the first is made.
    void SetSharesSurfaceless(bool surfaceless) { mSharesSurfaceless = surfaceless; }

    // The size of the window's drawable as the window system has it now,
    // which SDL's record of the window may not be (a full screen no window
    // manager carried out). False until the main context has been current,
    // and for a windowless one.
    bool DrawableSize(int* width, int* height) const;

    SDL_Window* Surface() const { return mSurface; }
    SDL_GLContext Context() const { return mContext; }

private:
    // A windowless context on an EGL display (EGLDisplay, EGLContext and
    // EGLSurface, the last null when surfaceless); takes ownership.
    GLContext(void* display, void* context, void* surface);

    SDL_Window* mSurface;
    SDL_GLContext mContext;
    bool mOwnsSurface;
    // The EGL display and context: of the main context once it has been
    // current (SDL makes it through EGL), of a windowless one from the start.
    void* mEglDisplay;
    void* mEglMainContext;
    void* mEglContext;       // owned; windowless contexts only
    void* mEglSurface;       // owned off-screen buffer; null when surfaceless
    void* mEglWindowSurface; // the main context's window surface, SDL's
    bool mSharesSurfaceless;
};
