// The GL view: its main frame buffer, the presented landscape picture, the
// letterbox on resizing, that presenting leaves GL state alone, frames
// drawn straight into the window, and presented frames not piling up.

#include "LinuxShell/EAGLView.h"

#include "LinuxShell/GLContext.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/GLTestContext.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts the heap; its header is not always
// installed, the call always is.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdint>
#include <vector>

using TandoTest::GLTestContext;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kClear{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

// The first column and row, from the top-left, where the image is not black.
bool FindPicture(const PixelImage& image, int* left, int* top, int* right, int* bottom)
{
    *left = image.width;
    *top = image.height;
    *right = -1;
    *bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Pixel p = image.At(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0)
                continue;
            *left = std::min(*left, x);
            *top = std::min(*top, y);
            *right = std::max(*right, x);
            *bottom = std::max(*bottom, y);
        }
    }
    return *right >= 0;
}

// Heap bytes in use now: the sanitizer's own count when it owns the heap,
// freed blocks in its quarantine left out.
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

TEST(EAGLView, MainFrameBufferIsPortraitAndAnsweredByThePlatformFunctions)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    EXPECT_EQ(gl.SurfaceWidth(), 768);
    EXPECT_EQ(gl.SurfaceHeight(), 1024);
    EXPECT_NE(gl.MainFrameBuffer(), 0u);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), gl.MainFrameBuffer());
    EXPECT_EQ(Tando::GetMainGLContext(), gl.View().Context());
    EXPECT_EQ(Tando::GetCurrentGLContext(), gl.View().Context());
    // A fresh surface is transparent black.
    EXPECT_EQ(gl.ReadFrameBufferPixel(0, 0), kClear);
    EXPECT_EQ(gl.ReadFrameBufferPixel(767, 1023), kClear);
}

TEST(EAGLView, FirstSurfaceStaysBoundWithViewportAndScissorOverIt)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EAGLView view;
    ASSERT_TRUE(view.InitWithFrame(1024, 768));
    ASSERT_TRUE(view.CreateSurface(768, 1024));
    GLint bound = 0;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(static_cast<unsigned>(bound), view.Framebuffer());
    EXPECT_EQ(viewport[2], 768);
    EXPECT_EQ(viewport[3], 1024);
    EXPECT_EQ(scissor[2], 768);
    EXPECT_EQ(scissor[3], 1024);

    // A failed surface leaves nothing behind and the old binding in place.
    EXPECT_FALSE(view.CreateSurface(0, 1024));
    EXPECT_EQ(view.Framebuffer(), static_cast<unsigned>(bound));

    view.DestroySurface();
    EXPECT_EQ(view.Framebuffer(), 0u);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), 0u);
}

TEST(EAGLView, MarkerAtLogicalOriginShowsAtTheTopLeftOfThePresentedPicture)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    gl.ClearMainFrameBuffer(kBlue);
    gl.SetupLogicalDrawing(90.0f); // start orientation 3
    gl.FillLogicalRect(0, 0, 10, 10, kRed);
    gl.FillLogicalRect(1014, 0, 10, 10, kGreen); // top-right
    gl.FillLogicalRect(0, 758, 10, 10, kWhite);  // bottom-left

    // In the portrait buffer the logical top-left is the view's top-right.
    EXPECT_EQ(gl.ReadFrameBufferPixel(767, 0), kRed);
    EXPECT_EQ(gl.ReadFrameBufferPixel(0, 0), kWhite);
    EXPECT_EQ(gl.ReadFrameBufferPixel(767, 1023), kGreen);
    EXPECT_EQ(gl.ReadLogicalPixel(0, 0), kRed);
    EXPECT_EQ(gl.ReadLogicalPixel(9, 9), kRed);
    EXPECT_EQ(gl.ReadLogicalPixel(10, 10), kBlue);

    PixelImage window = gl.ReadWindowImage();
    ASSERT_EQ(window.width, 1024);
    ASSERT_EQ(window.height, 768);
    EXPECT_EQ(window.At(0, 0), kRed);
    EXPECT_EQ(window.At(9, 9), kRed);
    EXPECT_EQ(window.At(10, 10), kBlue);
    EXPECT_EQ(window.At(1023, 0), kGreen);
    EXPECT_EQ(window.At(1014, 9), kGreen);
    EXPECT_EQ(window.At(0, 767), kWhite);
    EXPECT_EQ(window.At(512, 384), kBlue);

    // The window shows the logical picture pixel for pixel at 1:1.
    PixelImage logical = gl.ReadLogicalImage();
    ASSERT_EQ(logical.width, 1024);
    ASSERT_EQ(logical.height, 768);
    int differences = 0;
    for (size_t i = 0; i < logical.pixels.size(); ++i) {
        Pixel a = logical.pixels[i];
        a.a = 255; // the window has no alpha
        differences += a != window.pixels[i];
    }
    EXPECT_EQ(differences, 0);
}

TEST(EAGLView, FitPictureKeepsTheAspectAndCentres)
{
    struct Case {
        int areaWidth, areaHeight;
        int x, y, width, height;
    } cases[] = {
        {1024, 768, 0, 0, 1024, 768},                                    // exact
        {2048, 1536, 0, 0, 2048, 1536}, {1024, 1024, 0, 128, 1024, 768}, // bars above and below
        {700, 700, 0, 87, 700, 525},    {1600, 768, 288, 0, 1024, 768},  // bars left and right
        {700, 400, 83, 0, 533, 400},    {0, 768, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Tando::TRect<int> r = EAGLView::FitPicture(1024, 768, c.areaWidth, c.areaHeight);
        EXPECT_EQ(r.mX, c.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.mY, c.y) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.mWidth, c.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.mHeight, c.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(EAGLView, ResizedWindowLetterboxesThePicture)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    gl.ClearMainFrameBuffer(kBlue);
    gl.SetupLogicalDrawing(90.0f);
    gl.FillLogicalRect(0, 0, 64, 64, kRed);

    struct Case {
        int width, height;
    } cases[] = {{1024, 1024}, {700, 400}, {512, 384}, {1600, 900}};
    for (const Case& c : cases) {
        gl.ResizeWindow(c.width, c.height);
        PixelImage window = gl.ReadWindowImage();
        ASSERT_EQ(window.width, c.width);
        ASSERT_EQ(window.height, c.height);
        Tando::TRect<int> expected = EAGLView::FitPicture(1024, 768, c.width, c.height);
        int left, top, right, bottom;
        ASSERT_TRUE(FindPicture(window, &left, &top, &right, &bottom)) << c.width << "x" << c.height;
        EXPECT_EQ(left, expected.mX) << c.width << "x" << c.height;
        EXPECT_EQ(top, expected.mY) << c.width << "x" << c.height;
        EXPECT_EQ(right, expected.mX + expected.mWidth - 1) << c.width << "x" << c.height;
        EXPECT_EQ(bottom, expected.mY + expected.mHeight - 1) << c.width << "x" << c.height;
        // The aspect is kept within a pixel.
        EXPECT_NEAR(double(right - left + 1) / (bottom - top + 1), 1024.0 / 768.0, 0.01);
        // The marker stays at the picture's top-left corner, scaled.
        EXPECT_EQ(window.At(expected.mX + 1, expected.mY + 1), kRed) << c.width << "x" << c.height;
        // Both bars are opaque black right to their edges, whatever the
        // window showed before.
        if (expected.mX > 0) {
            EXPECT_EQ(window.At(0, c.height / 2), kBlack);
            EXPECT_EQ(window.At(expected.mX - 1, c.height / 2), kBlack);
            EXPECT_EQ(window.At(c.width - 1, c.height / 2), kBlack);
            EXPECT_EQ(window.At(expected.mX + expected.mWidth, 0), kBlack);
        }
        if (expected.mY > 0) {
            EXPECT_EQ(window.At(c.width / 2, 0), kBlack);
            EXPECT_EQ(window.At(c.width / 2, expected.mY - 1), kBlack);
            EXPECT_EQ(window.At(c.width / 2, c.height - 1), kBlack);
            EXPECT_EQ(window.At(0, expected.mY + expected.mHeight), kBlack);
        }
    }
}

TEST(EAGLView, WindowPointsMapToViewPoints)
{
    GLTestContext gl(1024, 1024); // picture at y 128..895
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    float x = -1;
    float y = -1;
    // The picture's top-left is the view's top-right corner.
    ASSERT_TRUE(gl.View().WindowToViewPoint(0, 128, &x, &y));
    EXPECT_FLOAT_EQ(x, 768);
    EXPECT_FLOAT_EQ(y, 0);
    ASSERT_TRUE(gl.View().WindowToViewPoint(200, 128 + 100, &x, &y));
    EXPECT_FLOAT_EQ(x, 668);
    EXPECT_FLOAT_EQ(y, 200);
    // Bars are outside the picture.
    x = y = -1;
    EXPECT_FALSE(gl.View().WindowToViewPoint(10, 10, &x, &y));
    EXPECT_FALSE(gl.View().WindowToViewPoint(10, 896, &x, &y));
    EXPECT_EQ(x, -1);
}

TEST(EAGLView, PresentingLeavesTheRenderersGLStateAsItWas)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    static const short vertices[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_SHORT, 8, vertices);
    glTexCoordPointer(2, GL_SHORT, 8, vertices + 2);
    glColor4ub(10, 20, 30, 40);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(1.0f / 2048, 1.0f / 2048, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(384, 512, 0);
    glMatrixMode(GL_TEXTURE); // the renderer leaves this mode selected
    glScissor(3, 4, 50, 60);

    GLfloat textureMatrix[16], modelview[16], projection[16], color[4];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_CURRENT_COLOR, color);

    gl.View().SwapBuffers();

    GLint value = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &value);
    EXPECT_EQ(static_cast<unsigned>(value), gl.MainFrameBuffer());
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_TEXTURE);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[0], 3);
    EXPECT_EQ(scissor[1], 4);
    EXPECT_EQ(scissor[2], 50);
    EXPECT_EQ(scissor[3], 60);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 768);
    EXPECT_EQ(viewport[3], 1024);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, vertices);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &value);
    EXPECT_EQ(value, GL_SHORT);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &value);
    EXPECT_EQ(value, 8);
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, vertices + 2);
    GLint blend = 0;
    glGetIntegerv(GL_BLEND_SRC, &blend);
    EXPECT_EQ(blend, GL_ONE);
    glGetIntegerv(GL_BLEND_DST, &blend);
    EXPECT_EQ(blend, GL_ONE_MINUS_SRC_ALPHA);

    GLfloat after[16];
    glGetFloatv(GL_TEXTURE_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], textureMatrix[i]) << "texture matrix " << i;
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], modelview[i]) << "modelview " << i;
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], projection[i]) << "projection " << i;
    glGetFloatv(GL_CURRENT_COLOR, after);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], color[i]) << "colour " << i;
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(EAGLView, F11TogglesTheFullScreen)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(gl.View().HandleEvent(key));
    EXPECT_NE(SDL_GetWindowFlags(gl.View().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    key.key.repeat = 1; // a held key toggles once
    EXPECT_FALSE(gl.View().HandleEvent(key));
    key.key.repeat = 0;
    EXPECT_TRUE(gl.View().HandleEvent(key));
    EXPECT_EQ(SDL_GetWindowFlags(gl.View().Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    key.key.keysym.sym = SDLK_F10;
    EXPECT_FALSE(gl.View().HandleEvent(key));
}

TEST(EAGLView, LeavingTheFullScreenPutsTheWindowBackWhereItWas)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    SDL_Window* window = gl.View().Window();
    SDL_SetWindowSize(window, 700, 520);
    SDL_SetWindowPosition(window, 120, 90);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    ASSERT_TRUE(gl.View().HandleEvent(key));
    // The window manager's answer to leaving: a place of its own, title bar
    // off the screen.
    ASSERT_TRUE(gl.View().HandleEvent(key));
    SDL_SetWindowPosition(window, 0, -71);
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    gl.View().HandleEvent(moved);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 520);
    // Once it is seen in place, later moves are the player's own.
    gl.View().HandleEvent(moved);
    SDL_SetWindowPosition(window, 300, 200);
    gl.View().HandleEvent(moved);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

namespace {

// A view whose window-manager frame the test sets, as SDL would know it.
class FramedView : public EAGLView {
public:
    int frameTop = 0;
    int frameLeft = 0;

protected:
    void GetFrameWidths(int* top, int* left) const override
    {
        *top = frameTop;
        *left = frameLeft;
    }
};

} // namespace

// SDL asks the window manager for the frame at the point given less the
// frame SDL knows at that moment; just after the full screen that can still
// be the full screen's (none). The frame must land where it was all the
// same, title bar on the screen.
TEST(EAGLView, LeavingTheFullScreenAsksForTheFrameWhereItWas)
{
    struct Case {
        const char* what;
        int top, left;           // the frame before the full screen
        int topAfter, leftAfter; // the frame SDL knows just after it
    } cases[] = {
        {"SDL still knows the full screen's frame", 30, 4, 0, 0},
        {"SDL knows the frame again", 30, 4, 30, 4},
        {"no window manager", 0, 0, 0, 0},
        {"the frame grew meanwhile", 30, 0, 37, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramedView view;
        ASSERT_TRUE(view.InitWithFrame(700, 520));
        SDL_SetWindowPosition(view.Window(), 120, 90);
        view.frameTop = c.top;
        view.frameLeft = c.left;
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        ASSERT_TRUE(view.HandleEvent(key));
        view.frameTop = c.topAfter;
        view.frameLeft = c.leftAfter;
        ASSERT_TRUE(view.HandleEvent(key));
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(view.Window(), &x, &y);
        SDL_GetWindowSize(view.Window(), &w, &h);
        EXPECT_EQ(x - c.leftAfter, 120 - c.left);
        EXPECT_EQ(y - c.topAfter, 90 - c.top);
        EXPECT_EQ(w, 700);
        EXPECT_EQ(h, 520);
    }
}

namespace {

// A frame of the renderer's own drawing at the given world rotation: fills,
// a picture as is, stretched and tinted; with slanted, also a turned picture
// and lines.
void DrawTestFrame(Tando::Image* picture, float worldRotation, bool slanted)
{
    Tando::SetWorldRotation(worldRotation);
    Tando::BeginFrame();
    Tando::Graphics g;
    g.SetColor(Tando::Color(30, 60, 90, 255));
    g.FillRect(0, 0, 1024, 768);
    g.SetColor(Tando::Color(255, 128, 0, 160));
    g.FillRect(100, 50, 333, 201);
    g.DrawImage(picture, 0, 0);
    g.DrawImage(picture, 500, 300, 97, 61);
    g.SetColorizeImages(true);
    g.SetColor(Tando::Color(128, 255, 255, 200));
    g.DrawImage(picture, 1000, 740);
    if (slanted) {
        g.DrawImageRotated(picture, 700, 100, 0.7, nullptr);
        g.SetColor(Tando::Color(255, 255, 255, 255));
        g.DrawLine(3, 700, 1020, 20);
        g.DrawRect(40, 400, 150, 90);
    }
    Tando::EndFrame();
}

// Pixels that differ between two pictures of one size.
int CountDiffering(const PixelImage& a, const PixelImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differing += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return differing;
}

// A window of another size than the picture's draws through the main frame
// buffer, which is then the one bound.
void ExpectScalingPassAtAnotherSize(GLTestContext& gl)
{
    gl.ResizeWindow(1000, 768);
    gl.View().UpdateDrawingTarget();
    EXPECT_FALSE(gl.View().DrawsToWindow());
    ASSERT_NE(gl.MainFrameBuffer(), 0u);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), gl.MainFrameBuffer());
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), gl.MainFrameBuffer());
}

} // namespace

// At the window size the picture fills exactly, frames drawn straight into
// the window look as those composed from the frame buffer: pixel for pixel
// where edges run along the pixel grid; sloped edges and a filtered turned
// picture may round a few pixels the other way. At any other size, frames go
// through the frame buffer again.
TEST(EAGLView, FramesDrawnStraightIntoTheWindowLookAsComposedOnes)
{
    GLTestContext gl(1024, 768);
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    Tando::LastDrawTarget = 0;
    Tando::InitGraphics();
    std::vector<uint32_t> pixels(24 * 24);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    Tando::Image picture(PIXEL_FORMAT_RGBA8888, 24, 24, pixels.data());

    struct Case {
        float rotation;
        bool slanted;
        int mostDiffering;
    };
    // At most 0.01% of the window's pixels for the sloped edges.
    const Case cases[] = {{90.0f, false, 0}, {-90.0f, false, 0}, {90.0f, true, 78}, {-90.0f, true, 78}};
    for (const Case& c : cases) {
        gl.View().SetDrawStraightToWindow(false);
        DrawTestFrame(&picture, c.rotation, c.slanted);
        PixelImage composed = gl.ReadWindowImage();

        gl.View().SetDrawStraightToWindow(true);
        ASSERT_TRUE(gl.View().DrawsToWindow());
        EXPECT_EQ(Tando::GetMainFrameBuffer(), 0u);
        DrawTestFrame(&picture, c.rotation, c.slanted);
        PixelImage straight = gl.ReadWindowImage();

        ASSERT_EQ(straight.width, composed.width);
        ASSERT_EQ(straight.height, composed.height);
        EXPECT_LE(CountDiffering(straight, composed), c.mostDiffering)
            << "rotation " << c.rotation << (c.slanted ? ", slanted" : "");
    }

    ExpectScalingPassAtAnotherSize(gl);
    gl.ResizeWindow(1024, 768);
    gl.View().UpdateDrawingTarget();
    EXPECT_TRUE(gl.View().DrawsToWindow());
    gl.View().SetDrawStraightToWindow(false);
    EXPECT_FALSE(gl.View().DrawsToWindow());
}

// A planned surface answers for its size at once but its frame buffer is made
// only when a frame must go through it: never while frames are drawn straight
// into a window of the picture's size; at another size it is made and bound,
// and frames composed from it look as the straight ones did.
TEST(EAGLView, PlannedFrameBufferIsMadeWhenAFrameFirstNeedsIt)
{
    GLTestContext gl(1024, 768);
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    EXPECT_FALSE(gl.View().PlanSurface(768, 0));
    ASSERT_NE(gl.MainFrameBuffer(), 0u) << "a refused plan changes nothing";
    ASSERT_TRUE(gl.View().PlanSurface(768, 1024));
    EXPECT_EQ(gl.MainFrameBuffer(), 0u);
    EXPECT_EQ(gl.SurfaceWidth(), 768);
    EXPECT_EQ(gl.SurfaceHeight(), 1024);
    float x = 0;
    float y = 0;
    EXPECT_TRUE(gl.View().WindowToViewPoint(10.0f, 20.0f, &x, &y));

    Tando::LastDrawTarget = 0;
    gl.View().SetDrawStraightToWindow(true);
    ASSERT_TRUE(gl.View().DrawsToWindow());
    Tando::InitGraphics();
    std::vector<uint32_t> pixels(24 * 24);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    Tando::Image picture(PIXEL_FORMAT_RGBA8888, 24, 24, pixels.data());
    DrawTestFrame(&picture, 90.0f, false);
    gl.View().UpdateDrawingTarget();
    EXPECT_EQ(gl.MainFrameBuffer(), 0u) << "no frame went through it";
    PixelImage straight = gl.ReadWindowImage();

    ExpectScalingPassAtAnotherSize(gl);

    gl.ResizeWindow(1024, 768);
    gl.View().SetDrawStraightToWindow(false);
    DrawTestFrame(&picture, 90.0f, false);
    PixelImage composed = gl.ReadWindowImage();
    ASSERT_EQ(composed.width, straight.width);
    ASSERT_EQ(composed.height, straight.height);
    EXPECT_EQ(CountDiffering(composed, straight), 0);

    gl.View().DestroySurface();
    EXPECT_EQ(gl.SurfaceWidth(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(EAGLView, OnlyTheOffscreenDriversSwapWaitsForTheFrameFirst)
{
    EXPECT_TRUE(EAGLView::FinishesBeforeSwap("offscreen"));
    for (const char* driver : {"x11", "wayland", "Offscreen", "offscreen2", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(EAGLView::FinishesBeforeSwap(driver)) << (driver ? driver : "(none)");
}

// The offscreen driver's swap does not flush: a screen drawn straight into
// the window again and again (a menu left open) must not leave every
// frame's commands queued in the rasteriser, a few kilobytes a draw for good.
TEST(EAGLView, PresentedFramesDoNotPileUpInMemory)
{
    GLTestContext gl(1024, 768);
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    gl.View().SetDrawStraightToWindow(true);
    ASSERT_TRUE(gl.View().DrawsToWindow());
    auto frame = [&gl] {
        gl.SetupLogicalDrawing();
        for (int i = 0; i < 40; ++i)
            gl.FillLogicalRect(static_cast<float>(i * 20), 10.0f, 16.0f, 16.0f, i % 2 ? kRed : kBlue);
        gl.View().SwapBuffers();
    };
    for (int i = 0; i < 20; ++i)
        frame();
    const size_t before = LiveHeapBytes();
    for (int i = 0; i < 200; ++i)
        frame();
    const size_t after = LiveHeapBytes();
    // Queued, these 8000 draws hold over ten megabytes.
    EXPECT_LT(after, before + 4u * 1024 * 1024) << "grew by " << (after - before) / 1024 << " KiB";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl.View().SetDrawStraightToWindow(false);
}
