/*
 * Opens an SDL window with an OpenGL ES 1.1 context, gives the renderer an off-screen texture to
 * draw into, and shows that texture turned a quarter and letterboxed in the window. InitWithFrame
 * has to succeed first, because surfaces need its context and the frame-buffer functions it loads.
 * CreateSurface then makes the texture at once, while PlanSurface only records a size and leaves
 * UpdateDrawingTarget to choose between making it and drawing straight into the window. For a
 * frame, SwapBuffers composes the picture if the texture holds it, then swaps. The fit that places
 * the picture also turns window points back into view points, and HandleEvent drives the
 * full-screen switch and the return to the old window place.
 */
#include "LinuxShell/EAGLView.h"

#include "LinuxShell/ContextList.h"
#include "LinuxShell/GLContext.h"
#include "LinuxShell/SDLPlatformBackend.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// The view whose InitWithFrame succeeded last. The pointer does not own it; a view's destructor
// clears it only when it still names that view.
EAGLView* sMainView = nullptr;

// The GL library does not export the frame-buffer functions of the OES
// extension; they come from the driver once a context is current.
PFNGLGENFRAMEBUFFERSOESPROC pGenFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC pDeleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC pBindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC pFramebufferTexture2D = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC pCheckFramebufferStatus = nullptr;

// Needs a current context. True means all five pointers are set, so the surface code calls them
// without testing each one.
bool LoadFramebufferFunctions()
{
    pGenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(Tando::GetGLProcAddress("glGenFramebuffersOES"));
    pDeleteFramebuffers =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(Tando::GetGLProcAddress("glDeleteFramebuffersOES"));
    pBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(Tando::GetGLProcAddress("glBindFramebufferOES"));
    pFramebufferTexture2D =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(Tando::GetGLProcAddress("glFramebufferTexture2DOES"));
    pCheckFramebufferStatus =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(Tando::GetGLProcAddress("glCheckFramebufferStatusOES"));
    return pGenFramebuffers && pDeleteFramebuffers && pBindFramebuffer && pFramebufferTexture2D &&
           pCheckFramebufferStatus;
}

// Keeps Mesa's driver loaded until the program ends. SDL unloads it with
// the last window; views that come and go (tests) would reload it each time,
// and leaks inside it could no longer be told apart from ours.
void PinGLDriver()
{
    // The walk visits the libraries loaded at this moment, so it finds the driver only after a
    // context has brought it in.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            // RTLD_NOLOAD loads nothing new: it reopens the library already in memory so that
            // RTLD_NODELETE sticks to it. The handle is not needed afterwards.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Clears errors left by earlier calls, so that the next glGetError speaks only for the calls made
// after this. The bound of 16 keeps a context that reports an error on every call from looping
// forever.
void DrainGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
}

// The GL state presenting changes, saved before and put back after, so the
// renderer's cached view of GL stays true.
struct SavedGLState {
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    GLint matrixMode = GL_MODELVIEW;
    GLfloat projection[16] = {};
    GLfloat modelview[16] = {};
    GLfloat textureMatrix[16] = {};
    GLint activeTexture = GL_TEXTURE0;
    GLint clientActiveTexture = GL_TEXTURE0;
    GLint texture = 0;
    GLint textureEnvMode = GL_MODULATE;
    GLint arrayBuffer = 0;
    GLfloat color[4] = {1, 1, 1, 1};
    GLfloat clearColor[4] = {};
    static constexpr GLenum kCaps[] = {GL_TEXTURE_2D, GL_BLEND,      GL_SCISSOR_TEST, GL_ALPHA_TEST,
                                       GL_CULL_FACE,  GL_DEPTH_TEST, GL_LIGHTING,     GL_FOG};
    GLboolean caps[sizeof kCaps / sizeof kCaps[0]] = {};
    static constexpr GLenum kArrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY};
    GLboolean arrays[4] = {};
    // One client array as GL holds it. With buffer 0, data is an address in client memory;
    // otherwise it is an offset into that buffer, so the two have to be saved and restored
    // together.
    struct Pointer {
        GLint size = 4, type = GL_FLOAT, stride = 0, buffer = 0;
        void* data = nullptr;
    } vertexPointer, texCoordPointer;

    void Save()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
        // The picture is drawn with unit 0, so the binding, environment mode, texture enable and
        // coordinate array below are read for that unit, whichever one was active.
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &textureEnvMode);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetFloatv(GL_CURRENT_COLOR, color);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        for (size_t i = 0; i < sizeof kCaps / sizeof kCaps[0]; ++i)
            caps[i] = glIsEnabled(kCaps[i]);
        for (size_t i = 0; i < 4; ++i)
            arrays[i] = glIsEnabled(kArrays[i]);
        SavePointer(GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING,
                    GL_VERTEX_ARRAY_POINTER, &vertexPointer);
        SavePointer(GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY_STRIDE,
                    GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, GL_TEXTURE_COORD_ARRAY_POINTER, &texCoordPointer);
    }

    void Restore()
    {
        // GL ties an array to the buffer bound when its pointer is set. Each array's own buffer is
        // therefore bound before its pointer call, and the general array-buffer binding goes back
        // only after both.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(vertexPointer.buffer));
        glVertexPointer(vertexPointer.size, static_cast<GLenum>(vertexPointer.type), vertexPointer.stride,
                        vertexPointer.data);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(texCoordPointer.buffer));
        glTexCoordPointer(texCoordPointer.size, static_cast<GLenum>(texCoordPointer.type), texCoordPointer.stride,
                          texCoordPointer.data);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        for (size_t i = 0; i < 4; ++i) {
            if (arrays[i])
                glEnableClientState(kArrays[i]);
            else
                glDisableClientState(kArrays[i]);
        }
        for (size_t i = 0; i < sizeof kCaps / sizeof kCaps[0]; ++i) {
            if (caps[i])
                glEnable(kCaps[i]);
            else
                glDisable(kCaps[i]);
        }
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glColor4f(color[0], color[1], color[2], color[3]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, textureEnvMode);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        // The units switch back only now, because the enables, environment mode, binding and
        // coordinate array restored above belong to unit 0.
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glClientActiveTexture(static_cast<GLenum>(clientActiveTexture));
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(textureMatrix);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelview);
        // Loading the matrices changed the mode, so the saved mode comes after them.
        glMatrixMode(static_cast<GLenum>(matrixMode));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        pBindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    }

private:
    static void SavePointer(GLenum size, GLenum type, GLenum stride, GLenum buffer, GLenum pointer, Pointer* out)
    {
        glGetIntegerv(size, &out->size);
        glGetIntegerv(type, &out->type);
        glGetIntegerv(stride, &out->stride);
        glGetIntegerv(buffer, &out->buffer);
        glGetPointerv(pointer, &out->data);
    }
};

// Keeps another thread's (or no) context current on this thread for a call.
class MainContextScope {
public:
    // Switches only when another context, or none, is current. If the switch fails Ok() is false,
    // and the caller must make no GL calls meant for the main context.
    explicit MainContextScope(GLContext* main)
        : mPrevious(GLContext::Current()),
          mMain(main)
    {
        if (mPrevious != mMain)
            mOk = mMain->MakeCurrent();
    }
    ~MainContextScope()
    {
        // Nothing was switched, so nothing is put back. This makes nested scopes cheap, as when
        // SwapBuffers calls ComposeWindowPicture.
        if (mPrevious == mMain)
            return;
        if (mPrevious)
            mPrevious->MakeCurrent();
        else
            GLContext::ClearCurrent();
    }
    bool Ok() const { return mOk; }

private:
    // Null when the thread had no context; the destructor then clears the current context instead
    // of making one current.
    GLContext* mPrevious;
    GLContext* mMain;
    bool mOk = true;
};

} // namespace

EAGLView::EAGLView()
    : mWindow(nullptr),
      mContext(nullptr),
      mFramebuffer(0),
      mSurfaceTexture(0),
      mSurfaceWidth(0),
      mSurfaceHeight(0),
      mTextureWidth(0),
      mTextureHeight(0),
      mHasBeenCurrent(false),
      mSurfacePlanned(false),
      mDrawStraightAllowed(false),
      mDrawingToWindow(false),
      mAutoresize(false),
      mOwnsVideo(false),
      mFinishBeforeSwap(false),
      mAskDrawable(false)
{
    // The framework reaches this view's contexts through the shell's back end.
    SDLPlatformBackend::Install();
}

// Takes things down in the reverse order of their making: the surface needs the context, the
// context needs the window, and the window needs SDL's video.
EAGLView::~EAGLView()
{
    if (mContext) {
        DestroySurface();
        // Pooled contexts share this view's objects: they go with it.
        {
            // The pool has no lock of its own, so the purge holds the graphics lock.
            Tando::AutoCrit lock(Tando::GraphicsCritSect);
            if (sMainView == this)
                Tando::gFreeContexts.purge();
        }
        delete mContext;
        mContext = nullptr;
    }
    if (sMainView == this)
        sMainView = nullptr;
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    // SDL counts the starts of a subsystem. This gives back the one taken in InitWithFrame, and
    // only if it was taken.
    if (mOwnsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Works once per view: a second call is refused while a window exists. After a failure, the window
// and the video start already obtained stay in the members, and the destructor releases them.
bool EAGLView::InitWithFrame(int windowWidth, int windowHeight, const char* title, Uint32 extraFlags)
{
    if (mWindow) {
        Tando::Log(Tando::LogLevel::Warning, "GL", "The GL view already has a window.");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot start SDL's video: %s", SDL_GetError());
        return false;
    }
    mOwnsVideo = true;
    mThread = std::this_thread::get_id();
    mFinishBeforeSwap = FinishesBeforeSwap(SDL_GetCurrentVideoDriver());
    mAskDrawable = DrawableTellsTheSize(SDL_GetCurrentVideoDriver());

    // SDL reads the GL attributes when it creates the window, so they have to be set before it.
    GLContext::SetContextAttributes(false);
    mWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | extraFlags);
    if (!mWindow) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot open the window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(mWindow, 64, 48);
    SDL_GLContext context = SDL_GL_CreateContext(mWindow);
    if (!context) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot create an OpenGL ES 1.1 context: %s", SDL_GetError());
        return false;
    }
    mContext = new GLContext(mWindow, context, false);
    // The functions can be looked up only with the context current. Without them no surface could
    // be made, so the view fails here and not at its first surface.
    if (!mContext->MakeCurrent() || !LoadFramebufferFunctions()) {
        Tando::Log(Tando::LogLevel::Error, "GL", "The GL driver lacks frame-buffer objects.");
        delete mContext;
        mContext = nullptr;
        return false;
    }
    PinGLDriver();
    sMainView = this;
    return true;
}

// Replaces any earlier surface and leaves the main context current on the calling thread. On
// failure the renderer's frame buffer and texture bindings are put back, but the earlier surface
// is already gone.
bool EAGLView::CreateSurface(int width, int height)
{
    if (!mContext || width <= 0 || height <= 0)
        return false;
    if (!mContext->MakeCurrent())
        return false;
    // Comes before the bindings are read, so that oldFramebuffer cannot name the frame buffer
    // being deleted.
    if (mFramebuffer)
        DestroySurface();

    GLint oldFramebuffer = 0;
    GLint oldTexture = 0;
    GLfloat oldClear[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
    DrainGLErrors();

    bool anySize = Tando::IsGLExtensionSupported("GL_OES_texture_npot") ||
                   Tando::IsGLExtensionSupported("GL_ARB_texture_non_power_of_two");
    // Without support for any size, the texture may be larger than the surface, which then fills
    // only its lower-left part. ComposeWindowPicture allows for this by scaling its texture
    // coordinates.
    int textureWidth = anySize ? width : Tando::GetClosestPowerOf2Above(width);
    int textureHeight = anySize ? height : Tando::GetClosestPowerOf2Above(height);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter reads mipmaps. Only level 0 is given here, so with that
    // default the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Keeps linear filtering from blending the texture's edge with the opposite one when the
    // picture is scaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        Tando::Log(Tando::LogLevel::Error, "GL", "Cannot make the %dx%d main frame buffer's texture.", width, height);
        glDeleteTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
        return false;
    }

    GLuint framebuffer = 0;
    pGenFramebuffers(1, &framebuffer);
    pBindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    pFramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    if (pCheckFramebufferStatus(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
        Tando::Log(Tando::LogLevel::Error, "GL", "The main frame buffer is not complete.");
        pBindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFramebuffer));
        pDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
        return false;
    }
    // Texels allocated without data are undefined, so they are cleared before anything can show
    // them. The clear colour belongs to the renderer and is put back straight after.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);

    mSurfacePlanned = false;
    mFramebuffer = framebuffer;
    mSurfaceTexture = texture;
    mSurfaceWidth = width;
    mSurfaceHeight = height;
    mTextureWidth = textureWidth;
    mTextureHeight = textureHeight;
    // A first surface stays bound, with viewport and scissor box set to its size. When the flag is
    // already set the renderer's binding is kept; UpdateDrawingTarget sets it beforehand to get
    // exactly that.
    if (!mHasBeenCurrent) {
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
        mHasBeenCurrent = true;
    } else {
        pBindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFramebuffer));
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
    return true;
}

// The GL objects are deleted only if the main context can be made current, but the sizes and flags
// are reset either way, so no other method goes on using the surface.
void EAGLView::DestroySurface()
{
    if (!mContext)
        return;
    MainContextScope scope(mContext);
    if (scope.Ok()) {
        if (mFramebuffer) {
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
            if (static_cast<GLuint>(bound) == mFramebuffer)
                pBindFramebuffer(GL_FRAMEBUFFER_OES, 0);
            pDeleteFramebuffers(1, &mFramebuffer);
        }
        if (mSurfaceTexture)
            glDeleteTextures(1, &mSurfaceTexture);
    }
    mFramebuffer = 0;
    mSurfaceTexture = 0;
    mSurfaceWidth = mSurfaceHeight = 0;
    mTextureWidth = mTextureHeight = 0;
    // Makes the next CreateSurface count as a first one, which binds its frame buffer and sets the
    // viewport, unless UpdateDrawingTarget raises the flag again.
    mHasBeenCurrent = false;
    mSurfacePlanned = false;
    mDrawingToWindow = false;
}

// Makes no GL objects: if the window can serve as the target, the texture is not needed at all.
// The plan takes effect at the next UpdateDrawingTarget.
bool EAGLView::PlanSurface(int width, int height)
{
    if (!mContext || width <= 0 || height <= 0)
        return false;
    if (mFramebuffer)
        DestroySurface();
    // Set after DestroySurface, which zeroes the sizes and drops any plan.
    mSurfaceWidth = width;
    mSurfaceHeight = height;
    mSurfacePlanned = true;
    return true;
}

void EAGLView::SetDrawStraightToWindow(bool allowed)
{
    mDrawStraightAllowed = allowed;
    UpdateDrawingTarget();
}

// Picks the target from the window's present pixel size, so the choice holds only until that size
// changes. The renderer is told to bind again only if the target switched or a surface was made.
void EAGLView::UpdateDrawingTarget()
{
    int width = 0;
    int height = 0;
    GetWindowPixelSize(&width, &height);
    // The landscape picture is the surface turned a quarter.
    const bool sized = mFramebuffer != 0 || mSurfacePlanned;
    // Drawing straight works only when no scaling and no bars are needed: a 320x480 surface needs
    // a window of exactly 480x320 pixels.
    bool straight = mDrawStraightAllowed && sized && width == mSurfaceHeight && height == mSurfaceWidth;
    bool made = false;
    if (!straight && mSurfacePlanned) {
        // Made as a later surface would be: what is bound, the viewport and
        // the scissor box stay the renderer's until it binds the new one.
        mHasBeenCurrent = true;
        // Clears mSurfacePlanned on success. On failure the plan stays, so a later call tries
        // again.
        made = CreateSurface(mSurfaceWidth, mSurfaceHeight);
        if (!made) {
            // Without it the window is the only target left.
            mHasBeenCurrent = false;
            straight = true;
        }
    }
    if (straight == mDrawingToWindow && !made)
        return;
    mDrawingToWindow = straight;
    MainContextScope scope(mContext);
    // A renderer drawing into another target binds the main one when it
    // comes back to it.
    if (scope.Ok() && Tando::LastDrawTarget == 0)
        Tando::SetRenderTargetToMainFrameBuffer();
}

bool EAGLView::SetCurrentContext()
{
    return mContext && mContext->MakeCurrent();
}

// The composing step returns at once when there is no surface texture or the picture is already in
// the window; the swap still happens.
void EAGLView::SwapBuffers()
{
    if (!mContext)
        return;
    MainContextScope scope(mContext);
    if (!scope.Ok())
        return;
    ComposeWindowPicture();
    // Waits until the queued drawing is done, on the driver whose swap does not wait by itself.
    if (mFinishBeforeSwap)
        glFinish();
    SDL_GL_SwapWindow(mWindow);
}

bool EAGLView::FinishesBeforeSwap(const char* videoDriver)
{
    // A swap on a window waits for the frame, one on the offscreen driver's
    // pbuffer does not: the software rasteriser then keeps queuing frames
    // and their memory piles up (a flush alone still lets it run ahead).
    return videoDriver != nullptr && std::strcmp(videoDriver, "offscreen") == 0;
}

// Decides whether GetWindowPixelSize asks the GL context before SDL, whose record of the size can
// be stale. A null name, which SDL gives when no video driver runs, counts as no.
bool EAGLView::DrawableTellsTheSize(const char* videoDriver)
{
    return videoDriver != nullptr && std::strcmp(videoDriver, "offscreen") != 0;
}

void EAGLView::ComposeWindowPicture()
{
    // Drawn straight into the window, the picture is there already.
    if (!mContext || !mFramebuffer || mDrawingToWindow)
        return;
    MainContextScope scope(mContext);
    if (!scope.Ok())
        return;

    SavedGLState saved;
    saved.Save();

    int windowWidth = 0;
    int windowHeight = 0;
    GetWindowPixelSize(&windowWidth, &windowHeight);
    // Frame buffer 0 is the window itself.
    pBindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);

    // The landscape picture is the surface turned a quarter: its width is the
    // surface's height.
    Tando::TRect<int> picture = FitPicture(mSurfaceHeight, mSurfaceWidth, windowWidth, windowHeight);
    // A window without area leaves no picture to place. The scissor test is switched off so that
    // the clear is not cut short; Restore brings it back.
    if (picture.mWidth <= 0 || picture.mHeight <= 0) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        // Only the letterbox bars are cleared: the quad covers the rest, and
        // on a software rasteriser a full-window clear costs as much again.
        GLint oldScissor[4] = {0, 0, 0, 0};
        // The scissor box is not part of SavedGLState, so it is kept and put back here.
        glGetIntegerv(GL_SCISSOR_BOX, oldScissor);
        glEnable(GL_SCISSOR_TEST);
        int left = picture.mX;
        // The picture's mY counts from the top of the window, GL's rows from the bottom. A 320x480
        // surface in an 800x600 window gives a picture 800x533 at mY 33, so bottom is 600 - 33 -
        // 533 = 34 and top is 567, leaving bars of 34 rows below and 33 above.
        int bottom = windowHeight - picture.mY - picture.mHeight;
        int right = left + picture.mWidth;
        int top = bottom + picture.mHeight;
        const int bars[4][4] = {{0, 0, left, windowHeight},
                                {right, 0, windowWidth - right, windowHeight},
                                {left, 0, picture.mWidth, bottom},
                                {left, top, picture.mWidth, windowHeight - top}};
        for (const auto& bar : bars) {
            // Bars come in at most one direction, and an exact fit has none, so empty ones are
            // skipped.
            if (bar[2] <= 0 || bar[3] <= 0)
                continue;
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glScissor(oldScissor[0], oldScissor[1], oldScissor[2], oldScissor[3]);

        glViewport(picture.mX, windowHeight - picture.mY - picture.mHeight, picture.mWidth, picture.mHeight);
        // This also ends the scissor test used for the bars, which would otherwise clip the quad.
        // Texturing is in the list too, so it is enabled again only afterwards.
        for (GLenum caps : SavedGLState::kCaps)
            glDisable(caps);
        glEnable(GL_TEXTURE_2D);
        // With all three matrices at identity, the corners below are clip coordinates and span the
        // whole viewport, which is the picture's rectangle.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBindTexture(GL_TEXTURE_2D, mSurfaceTexture);
        // Pixel for pixel when nothing scales, smooth otherwise.
        GLint filter = picture.mWidth == mSurfaceHeight && picture.mHeight == mSurfaceWidth ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);

        // The view's top-right corner goes to the window's top-left. A view
        // point (x, y), y downward, is texel (x, height - y) of the texture.
        GLfloat s = static_cast<GLfloat>(mSurfaceWidth) / static_cast<GLfloat>(mTextureWidth);
        // The share of the texture that the surface fills: 1 when the sizes match, or 320 / 512 =
        // 0.625 for a surface 320 wide in a texture 512 wide.
        GLfloat t = static_cast<GLfloat>(mSurfaceHeight) / static_cast<GLfloat>(mTextureHeight);
        const GLfloat positions[] = {-1, 1, -1, -1, 1, 1, 1, -1}; // top-left, bottom-left, top-right, bottom-right
        // Paired with the corners above: the window's top-left shows (s, t), the view's top-right,
        // and its bottom-left shows (0, t), the view's top-left. The view's x thus runs up the
        // window and its y runs to the right.
        const GLfloat texCoords[] = {s, t, 0, t, s, 0, 0, 0};
        // With a buffer bound, GL would take the two array addresses for offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        // The arrays are read before this call returns, so they can live on the stack.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    saved.Restore();
}

void* EAGLView::Context() const
{
    return mContext;
}

// Gives pixels, or 0 by 0 without a window. SDL's own figure is used when the driver is not asked
// or the context cannot tell.
void EAGLView::GetWindowPixelSize(int* width, int* height) const
{
    *width = 0;
    *height = 0;
    if (!mWindow)
        return;
    if (mAskDrawable && mContext && mContext->DrawableSize(width, height))
        return;
    SDL_GL_GetDrawableSize(mWindow, width, height);
}

// Gives SDL's window units, which mouse positions also use and which can differ from pixels on a
// high-density screen.
void EAGLView::GetWindowSize(int* width, int* height) const
{
    *width = 0;
    *height = 0;
    if (!mWindow)
        return;
    SDL_GetWindowSize(mWindow, width, height);
    int recordWidth = 0;
    int recordHeight = 0;
    SDL_GL_GetDrawableSize(mWindow, &recordWidth, &recordHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    GetWindowPixelSize(&pixelWidth, &pixelHeight);
    // SDL's size stands when its pixel record is current, or is empty and could not be divided by.
    // Otherwise it is scaled: 800 points recorded for 1600 pixels, with 1200 pixels really there,
    // give (1200 * 800 + 800) / 1600 = 600 points.
    if (recordWidth <= 0 || recordHeight <= 0 || (pixelWidth == recordWidth && pixelHeight == recordHeight))
        return;
    // SDL's record is stale; its ratio of points to pixels still holds.
    *width = static_cast<int>((static_cast<long long>(pixelWidth) * *width + recordWidth / 2) / recordWidth);
    *height = static_cast<int>((static_cast<long long>(pixelHeight) * *height + recordHeight / 2) / recordHeight);
}

// In pixels from the window's top-left corner; empty until a surface has been made or planned.
Tando::TRect<int> EAGLView::GetPictureRect() const
{
    int width = 0;
    int height = 0;
    GetWindowPixelSize(&width, &height);
    return FitPicture(mSurfaceHeight, mSurfaceWidth, width, height);
}

// Finds the largest centred rectangle with the picture's aspect, or an empty one if any size is
// not positive. For 480x320 in 1280x720, wide is 409600 and tall 345600, so the height is 720, the
// width (345600 + 160) / 320 = 1080, and the left bar 100.
Tando::TRect<int> EAGLView::FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return Tando::TRect<int>();
    // Compare the aspects in integers so an exact fit stays exact.
    long long wide = static_cast<long long>(areaWidth) * pictureHeight;
    // Widened to long long, like the product above, so that large sizes do not overflow an int.
    long long tall = static_cast<long long>(areaHeight) * pictureWidth;
    int width;
    int height;
    if (wide >= tall) { // bars left and right
        height = areaHeight;
        width =
            static_cast<int>((static_cast<long long>(areaHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
    } else { // bars above and below
        width = areaWidth;
        height =
            static_cast<int>((static_cast<long long>(areaWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
    }
    return Tando::TRect<int>((areaWidth - width) / 2, (areaHeight - height) / 2, width, height);
}

// Undoes the quarter turn of ComposeWindowPicture for a point in window units. Points on the bars
// give false and leave viewX and viewY untouched.
bool EAGLView::WindowToViewPoint(float windowX, float windowY, float* viewX, float* viewY) const
{
    if (!mWindow || mSurfaceWidth <= 0)
        return false;
    int width = 0;
    int height = 0;
    GetWindowSize(&width, &height);
    Tando::TRect<int> picture = FitPicture(mSurfaceHeight, mSurfaceWidth, width, height);
    // The left and top edges belong to the picture, the right and bottom ones do not. So viewY
    // stays below the surface's height, while viewX can equal its width, on the top row.
    if (picture.mWidth <= 0 || windowX < picture.mX || windowY < picture.mY || windowX >= picture.mX + picture.mWidth ||
        windowY >= picture.mY + picture.mHeight)
        return false;
    // For a 320x480 surface in a 960x640 window, the point (240, 160) gives across 240 * 480 / 960
    // = 120 and down 160 * 320 / 640 = 80, hence the view point (320 - 80, 120) = (240, 120).
    float across = (windowX - static_cast<float>(picture.mX)) * static_cast<float>(mSurfaceHeight) /
                   static_cast<float>(picture.mWidth);
    float down = (windowY - static_cast<float>(picture.mY)) * static_cast<float>(mSurfaceWidth) /
                 static_cast<float>(picture.mHeight);
    *viewX = static_cast<float>(mSurfaceWidth) - down;
    *viewY = across;
    return true;
}

void EAGLView::ToggleFullscreen()
{
    if (!mWindow)
        return;
    // SDL's desktop full-screen flag contains the plain full-screen bit, so this is true for
    // either kind.
    bool full = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        // Recorded before the switch, since afterwards the window's place and size are those of
        // the full screen. Zeroing the checks also ends any restore still under way from an
        // earlier switch.
        SDL_GetWindowPosition(mWindow, &mWindowedRect.x, &mWindowedRect.y);
        GetWindowSize(&mWindowedRect.w, &mWindowedRect.h);
        GetFrameWidths(&mWindowedFrameTop, &mWindowedFrameLeft);
        mWindowedRectKnown = true;
        mRestoreChecks = 0;
    }
    if (SDL_SetWindowFullscreen(mWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Tando::Log(Tando::LogLevel::Warning, "Shell", "Cannot change the full screen: %s", SDL_GetError());
        return;
    }
    // A window that was opened in full screen has no recorded place to go back to.
    if (full && mWindowedRectKnown) {
        // What the window manager has answered so far (its frame, the
        // window's place) reaches SDL's record before it is compared.
        SDL_PumpEvents();
        // Set before the call, which does nothing at zero. The first of the four tries happens
        // right here; the rest wait for window events in HandleEvent.
        mRestoreChecks = 4;
        CheckWindowedRect();
    }
}

void EAGLView::CheckWindowedRect()
{
    SDL_Rect now{0, 0, 0, 0};
    SDL_GetWindowPosition(mWindow, &now.x, &now.y);
    int recordWidth = 0;
    int recordHeight = 0;
    SDL_GetWindowSize(mWindow, &recordWidth, &recordHeight);
    GetWindowSize(&now.w, &now.h);
    // SDL's record of the size counts too: after a full screen no window
    // manager carried out, it still holds the screen's.
    const bool placed = now.x == mWindowedRect.x && now.y == mWindowedRect.y && now.w == mWindowedRect.w &&
                        now.h == mWindowedRect.h && recordWidth == mWindowedRect.w && recordHeight == mWindowedRect.h;
    // Once the window is in place, or the tries are used up, the count goes to zero, so that later
    // moves by the user are left alone.
    if (placed || mRestoreChecks <= 0) {
        mRestoreChecks = 0;
        return;
    }
    // Restoring can itself cause move and size events that lead back here through HandleEvent.
    // Counting down first bounds the exchange with a window manager that insists on another place.
    --mRestoreChecks;
    RestoreWindowedRect();
}

void EAGLView::RestoreWindowedRect()
{
    // SDL asks for the frame at the point given less the frame it knows now.
    // Just after the full screen that can still be the full screen's (none)
    // while the window manager puts its frame back: the point is corrected
    // by the difference, so the frame lands where it was, title bar and all.
    int top = 0;
    int left = 0;
    GetFrameWidths(&top, &left);
    SDL_SetWindowSize(mWindow, mWindowedRect.w, mWindowedRect.h);
    // If the window was at (100, 130) with a frame of 5 left and 30 top, and SDL now knows no
    // frame, this asks for (95, 100), where the frame's corner was. Once SDL knows the same frame
    // again, the correction is zero.
    SDL_SetWindowPosition(mWindow, mWindowedRect.x - mWindowedFrameLeft + left,
                          mWindowedRect.y - mWindowedFrameTop + top);
}

void EAGLView::GetFrameWidths(int* top, int* left) const
{
    *top = 0;
    *left = 0;
    // Where SDL cannot tell the borders, they count as zero.
    if (mWindow && SDL_GetWindowBordersSize(mWindow, top, left, nullptr, nullptr) != 0)
        *top = *left = 0;
}

// True means the event is used up, which holds only for the full-screen key. Window events are
// merely watched and still return false, so the caller can act on them too.
bool EAGLView::HandleEvent(const SDL_Event& event)
{
    if (mRestoreChecks > 0 && mWindow && event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // Back in full screen, the windowed place no longer matters and the remaining tries are
        // dropped.
        if ((SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            mRestoreChecks = 0;
        else
            CheckWindowedRect();
    }
    // Key repeats are ignored, or holding the key down would keep switching back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

// Compares with the thread that ran InitWithFrame. Before that call mThread matches no running
// thread, so the answer is false.
bool EAGLView::IsOnViewThread() const
{
    return std::this_thread::get_id() == mThread;
}

EAGLView* EAGLView::GetMainView()
{
    return sMainView;
}

// Has the signature ContextList expects of its release function. The cast back to GLContext is
// what lets the destructor run, so the pool may hold nothing else.
void EAGLView::ReleasePooledContext(void* context)
{
    // Windowless: deleted on any thread.
    delete static_cast<GLContext*>(context);
}
