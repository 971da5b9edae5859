#pragma once

// The GL view: the window, the main OpenGL ES 1.1 context and the main frame
// buffer the renderer draws into.
//
// The renderer draws a portrait picture (the device held upright, 768 x 1024
// for the 1024 x 768 display class) and turns the landscape game into it with
// its world rotation. That picture lives in an off-screen frame buffer with a
// colour texture (the main frame buffer); presenting draws the texture into
// the landscape window, turned a quarter so that the view's top-right corner
// lands at the window's top-left, scaled to fit the window with its aspect
// kept and black bars around it. Resizing the window never resizes the
// surface; only the presentation scales.
//
// That extra pass costs as much as a frame's worth of drawing on a software
// rasteriser. Where the window is exactly the landscape picture (nothing
// scales, no bars) and the shell allows it, the renderer draws straight into
// the window's back buffer, turned a quarter in its projection, and
// presenting is the swap alone; the picture is the same. The choice is made
// between frames (UpdateDrawingTarget), never within one.
//
// Presenting leaves every GL state the renderer caches as it found it.
//
// API:
//   EAGLView view;
//   view.InitWithFrame(1024, 768);    // window + main context, current here
//   view.CreateSurface(768, 1024);    // main frame buffer, left bound
//   ... draw into view.Framebuffer() ...
//   view.SwapBuffers();               // present into the window
// Tando::GetMainGLContext / GetMainFrameBuffer answer for the last view
// initialised and not yet destroyed.

#include "TandoAppFramework/Base/TRect.h"

#include <SDL.h>

#include <thread>

class GLContext;

class EAGLView {
public:
    EAGLView();
    // Deletes the surface, gives up the pooled worker contexts that share
    // this view's objects, then deletes the context and closes the window.
    virtual ~EAGLView();

    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Opens the resizable window, windowWidth x windowHeight pixels, and
    // makes the main context, current on the calling thread, which becomes
    // the view's thread. False with a message when SDL or GL refuses; the
    // view is then unusable. Extra SDL window flags may be given (tests ask
    // for none).
    bool InitWithFrame(int windowWidth, int windowHeight, const char* title = "Zindle", Uint32 extraFlags = 0);

    // Builds the main frame buffer, width x height pixels (portrait), with an
    // RGBA colour texture and no depth buffer, cleared to transparent black.
    // The first surface stays bound with the viewport and the scissor box
    // covering it; a later one rebinds what was bound before. False when GL
    // refuses; nothing is then left behind and the old bindings stand.
    bool CreateSurface(int width, int height);
    // Sets the main frame buffer's size as CreateSurface would and leaves
    // the making of it to UpdateDrawingTarget, when a frame is first to be
    // drawn into it: while the renderer draws straight into the window it
    // never is, and a launch saves the fresh memory of its texture. The view
    // answers for that size at once (SurfaceWidth, WindowToViewPoint). False
    // for an empty size or without a context; nothing then changes.
    bool PlanSurface(int width, int height);
    // Deletes the frame buffer and its texture (or the plan of them).
    void DestroySurface();

    // Makes the main context current on the calling thread.
    bool SetCurrentContext();

    // Presents: draws the picture into the window and shows it. Call on the
    // view's thread under the graphics lock.
    void SwapBuffers();
    // Draws the picture into the window's back buffer without showing it
    // (what SwapBuffers shows; tests read it back). Nothing to do while the
    // renderer draws straight into the window.
    void ComposeWindowPicture();

    // The main context as the platform functions hand it out (a GLContext).
    void* Context() const;
    // GL name of the main frame buffer; 0 without a surface.
    unsigned int Framebuffer() const { return mFramebuffer; }
    // Where the renderer draws: the main frame buffer, or 0 (the window)
    // while it draws straight into the window.
    unsigned int RenderTarget() const { return mDrawingToWindow ? 0 : mFramebuffer; }
    // Whether the renderer draws straight into the window.
    bool DrawsToWindow() const { return mDrawingToWindow; }

    // Lets the renderer draw straight into the window whenever its drawable
    // is exactly the landscape picture (off by default), and makes the choice
    // for the next frame at once.
    void SetDrawStraightToWindow(bool allowed);
    // Chooses where the next frame is drawn from the window's present size;
    // when that changes, the renderer's main target is bound anew, and a
    // planned frame buffer is made when it is first needed. Call before a
    // frame is drawn, on the view's thread under the graphics lock.
    void UpdateDrawingTarget();
    // GL name of its colour texture; 0 without a surface.
    unsigned int SurfaceTexture() const { return mSurfaceTexture; }
    // The surface's size, made or planned; 0 without either.
    int SurfaceWidth() const { return mSurfaceWidth; }
    int SurfaceHeight() const { return mSurfaceHeight; }
    SDL_Window* Window() const { return mWindow; }

    // The window's drawable size in pixels, as the window system has it:
    // SDL's record lags behind it where a window manager did not carry out
    // what SDL asked (a full screen nobody honoured keeps the window's size).
    void GetWindowPixelSize(int* width, int* height) const;
    // The window's size in SDL window coordinates (those of mouse events),
    // from the same source.
    void GetWindowSize(int* width, int* height) const;
    // Where the landscape picture lies in the window's drawable, in pixels
    // from the top-left corner.
    Tando::TRect<int> GetPictureRect() const;
    // The largest rectangle of the picture's aspect that fits the area,
    // centred; the picture's size is pictureWidth x pictureHeight.
    static Tando::TRect<int> FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
    // Whether a swap on SDL's video driver of this name must wait for the
    // frame first: only the offscreen driver's does not.
    static bool FinishesBeforeSwap(const char* videoDriver);
    // Whether the drawable on SDL's video driver of this name shows the
    // window's true size: on all but the offscreen driver, whose buffer keeps
    // its first size while SDL's record stands for the window.
    static bool DrawableTellsTheSize(const char* videoDriver);
    // Maps a point of the window (SDL window coordinates, as mouse events
    // give them) to the view's portrait points. False, with nothing written,
    // for a point outside the picture or without a surface.
    bool WindowToViewPoint(float windowX, float windowY, float* viewX, float* viewY) const;

    // Switches between a window and the whole screen.
    void ToggleFullscreen();
    // F11 toggles the full screen; true when the event was used.
    virtual bool HandleEvent(const SDL_Event& event);

    // Stored only: the surface never follows the window's size.
    void SetAutoresizesSurface(bool autoresize) { mAutoresize = autoresize; }
    bool AutoresizesSurface() const { return mAutoresize; }

    // Whether the calling thread is the one that made the view.
    bool IsOnViewThread() const;

    // The view the platform functions use; null when none exists.
    static EAGLView* GetMainView();

    // Frees one pooled worker context (windowless: on any thread).
    static void ReleasePooledContext(void* context);

private:
    SDL_Window* mWindow;
    GLContext* mContext; // owned; its surface is mWindow
    unsigned int mFramebuffer;
    unsigned int mSurfaceTexture;
    int mSurfaceWidth;
    int mSurfaceHeight;
    int mTextureWidth;    // the texture may be larger than the surface
    int mTextureHeight;   // when the driver lacks odd-sized textures
    bool mHasBeenCurrent; // viewport and scissor set for a surface
    bool mSurfacePlanned; // the sizes stand for a frame buffer not made yet
    bool mDrawStraightAllowed;
    bool mDrawingToWindow;
    bool mAutoresize;
    bool mOwnsVideo; // SDL's video subsystem started by this view
    bool mFinishBeforeSwap;
    bool mAskDrawable; // the drawable, not SDL's record, gives the size
    std::thread::id mThread;
    // The window's place and size before the full screen (SDL's place: the
    // window's own origin, inside the window manager's frame) and that
    // frame's top and left widths then, put back when it is left. A window
    // manager that restores the window itself is left to it; one that
    // answers late or with a place of its own is checked at the next few
    // moves and resizes.
    SDL_Rect mWindowedRect{0, 0, 0, 0};
    int mWindowedFrameTop = 0;
    int mWindowedFrameLeft = 0;
    bool mWindowedRectKnown = false;
    int mRestoreChecks = 0;
    void CheckWindowedRect();
    void RestoreWindowedRect();

protected:
    // The window manager's frame around the window, top and left widths, as
    // SDL last learnt them (0 without a frame or a window manager).
    virtual void GetFrameWidths(int* top, int* left) const;
};
