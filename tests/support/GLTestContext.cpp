/*
 * Runs the shell's GL view under an offscreen video driver and turns what it draws into pixel
 * images for tests. The constructor builds the view, its main frame buffer and the window in that
 * order; if a step fails it stops, and IsReady stays false with the reason in Failure. Drawing
 * helpers act on whatever is bound, while the readers bind the buffer they need and put the
 * earlier binding back. GL counts rows from the bottom, so each read flips them. Logical
 * coordinates pass through LogicalToView, which has to agree with the matrices of
 * SetupLogicalDrawing.
 */
#include "GLTestContext.h"

#include "LinuxShell/GameViewController.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstdlib>

namespace TandoTest {

namespace {

void BindFramebuffer(GLuint framebuffer)
{
    // Frame buffer objects are an extension in OpenGL ES 1.1, so the entry point is looked up at
    // run time, once, on the first call.
    static auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(Tando::GetGLProcAddress("glBindFramebufferOES"));
    bind(GL_FRAMEBUFFER_OES, framebuffer);
}

GLuint BoundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    return static_cast<GLuint>(bound);
}

// Reads the bound frame buffer's width x height pixels from its bottom-left
// corner into an image whose rows run from the top.
PixelImage ReadBound(int width, int height)
{
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<Pixel> bottomUp(image.pixels.size());
    // Rows must be packed tightly to fit the buffer: under an alignment of 8, rows of 3 pixels (12
    // bytes) would be padded to 16. The caller's setting is put back afterwards.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // The top row of the image is the last one GL returned: with a height of 4, y = 0 takes row 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels[static_cast<size_t>(y) * width + x] =
                bottomUp[static_cast<size_t>(height - 1 - y) * width + x];
    return image;
}

// cos and sin of a whole number of quarter turns.
void QuarterTurn(float degrees, int* cosine, int* sine)
{
    // Rounds to the nearest quarter turn and brings it into 0 to 3: 450 degrees gives 5, then 1,
    // and -90 gives -1, then 3.
    int quarters = static_cast<int>(std::lround(degrees / 90.0f)) % 4;
    if (quarters < 0)
        quarters += 4;
    static const int kCos[4] = {1, 0, -1, 0};
    static const int kSin[4] = {0, 1, 0, -1};
    *cosine = kCos[quarters];
    *sine = kSin[quarters];
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    // Without the casts the bytes would print as characters.
    return out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a) << ")";
}

GLTestContext::GLTestContext(int windowWidth, int windowHeight)
{
    // Tests never open a real window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The driver is chosen before this point because SDL reads the variable when its video part
    // starts.
    mController = std::make_unique<GameViewController>();
    if (!mController->LoadView(kMaxWindowSize, kMaxWindowSize, "Zindle test")) {
        mFailure = "the GL view could not be made";
        return;
    }
    // The frame buffer takes the size of the physical display, not of the window, so resizing the
    // window leaves it alone.
    if (!mController->View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight())) {
        mFailure = "the main frame buffer could not be made";
        return;
    }
    ResizeWindow(windowWidth, windowHeight);
    MakeMainFrameBufferCurrent();
    mReady = true;
}

// Defined here, where GameViewController is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
GLTestContext::~GLTestContext() = default;

GameView& GLTestContext::View()
{
    return *mController->View();
}

// Gives 0 when there is no view, as the two size getters do; View() itself needs one.
unsigned int GLTestContext::MainFrameBuffer() const
{
    return mController->View() ? mController->View()->Framebuffer() : 0;
}

int GLTestContext::SurfaceWidth() const
{
    return mController->View() ? mController->View()->SurfaceWidth() : 0;
}

int GLTestContext::SurfaceHeight() const
{
    return mController->View() ? mController->View()->SurfaceHeight() : 0;
}

void GLTestContext::MakeMainFrameBufferCurrent()
{
    // The context comes first, since the binding and the viewport belong to whichever context is
    // current.
    View().SetCurrentContext();
    BindFramebuffer(MainFrameBuffer());
    glViewport(0, 0, SurfaceWidth(), SurfaceHeight());
}

void GLTestContext::SetupLogicalDrawing(float worldRotation)
{
    int s = SurfaceWidth();
    int l = SurfaceHeight();
    // Compared with 0 because the remainder of a negative odd turn is -1.
    bool turned = std::lround(worldRotation / 90.0f) % 2 != 0;
    int w = turned ? l : s;
    int h = turned ? s : l;
    glViewport(0, 0, s, l);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is l and top is 0, so y grows downwards from the top-left corner.
    glOrthof(0, static_cast<GLfloat>(s), static_cast<GLfloat>(l), 0, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies the last call first: centre the logical screen on the origin, turn it, then move
    // it to the centre of the view. At 90 degrees on 768 x 1024, logical (0, 0) goes to (-512,
    // -384), then (384, -512), then (768, 0), the view's top-right corner.
    glTranslatef(static_cast<GLfloat>(s / 2), static_cast<GLfloat>(l / 2), 0);
    glRotatef(worldRotation, 0, 0, 1);
    glTranslatef(static_cast<GLfloat>(-(w / 2)), static_cast<GLfloat>(-(h / 2)), 0);
}

// Clears the bound frame buffer, so the main one has to be current; a scissor left enabled would
// limit the clear.
void GLTestContext::ClearMainFrameBuffer(Pixel colour)
{
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLTestContext::FillLogicalRect(float x, float y, float width, float height, Pixel colour)
{
    // Strip order: top-left, bottom-left, top-right, bottom-right.
    const GLfloat corners[] = {x, y, x, y + height, x + width, y, x + width, y + height};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    // GL keeps the address of this local array, so the draw must happen before returning, and
    // later drawing has to set its own pointer.
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

PixelImage GLTestContext::ReadFrameBuffer()
{
    GLuint previous = BoundFramebuffer();
    BindFramebuffer(MainFrameBuffer());
    PixelImage image = ReadBound(SurfaceWidth(), SurfaceHeight());
    BindFramebuffer(previous);
    return image;
}

Pixel GLTestContext::ReadFrameBufferPixel(int x, int y)
{
    GLuint previous = BoundFramebuffer();
    BindFramebuffer(MainFrameBuffer());
    Pixel pixel;
    // Turns the row counted from the top into GL's: y = 0 reads row 1023 of 1024.
    glReadPixels(x, SurfaceHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    BindFramebuffer(previous);
    return pixel;
}

void GLTestContext::LogicalToView(int x, int y, float worldRotation, int* viewX, int* viewY) const
{
    // As the renderer's world rotation places a logical point: the centre of
    // the view plus the turned offset from the centre of the logical screen
    // (halves in whole pixels).
    int cosine = 0;
    int sine = 0;
    QuarterTurn(worldRotation, &cosine, &sine);
    int s = SurfaceWidth();
    int l = SurfaceHeight();
    int w = sine != 0 ? l : s;
    int h = sine != 0 ? s : l;
    // The half aims at the pixel's centre. At 90 degrees logical (0, 0) gives dx = -511.5 and dy =
    // -383.5, which lands on view pixel (767, 0); without the half, x would be 768, just outside.
    double dx = x + 0.5 - w / 2;
    double dy = y + 0.5 - h / 2;
    *viewX = static_cast<int>(std::floor(s / 2 + cosine * dx - sine * dy));
    *viewY = static_cast<int>(std::floor(l / 2 + sine * dx + cosine * dy));
}

Pixel GLTestContext::ReadLogicalPixel(int x, int y, float worldRotation)
{
    int viewX = 0;
    int viewY = 0;
    LogicalToView(x, y, worldRotation, &viewX, &viewY);
    return ReadFrameBufferPixel(viewX, viewY);
}

PixelImage GLTestContext::ReadLogicalImage(float worldRotation)
{
    // Reads the frame buffer once and picks pixels from the copy, instead of making a GL read for
    // each one.
    PixelImage view = ReadFrameBuffer();
    int cosine = 0;
    int sine = 0;
    QuarterTurn(worldRotation, &cosine, &sine);
    PixelImage image;
    image.width = sine != 0 ? SurfaceHeight() : SurfaceWidth();
    image.height = sine != 0 ? SurfaceWidth() : SurfaceHeight();
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int viewX = 0;
            int viewY = 0;
            LogicalToView(x, y, worldRotation, &viewX, &viewY);
            image.pixels[static_cast<size_t>(y) * image.width + x] = view.At(viewX, viewY);
        }
    }
    return image;
}

void GLTestContext::ResizeWindow(int width, int height)
{
    SDL_SetWindowSize(View().Window(), width, height);
    // Lets SDL work through the events of the resize before the caller goes on.
    SDL_PumpEvents();
}

PixelImage GLTestContext::ReadWindowImage()
{
    // Draws the picture to be presented first, since the window is read from frame buffer 0 below.
    View().ComposeWindowPicture();
    int width = 0;
    int height = 0;
    View().GetWindowPixelSize(&width, &height);
    GLuint previous = BoundFramebuffer();
    BindFramebuffer(0);
    PixelImage image = ReadBound(width, height);
    BindFramebuffer(previous);
    return image;
}

Pixel GLTestContext::ReadWindowPixel(int x, int y)
{
    // Composes and reads the whole window on each call; to check many pixels, take one
    // ReadWindowImage.
    return ReadWindowImage().At(x, y);
}

} // namespace TandoTest
