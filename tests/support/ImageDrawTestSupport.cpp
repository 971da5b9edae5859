/*
 * Turns the renderer's queued vertices and its GL targets back into plain numbers that a test can
 * compare with what it drew. ReadBatch decodes the queue without drawing it and QuadAt turns six
 * of its vertices into rectangles, so both must run before anything flushes. ReadTarget and the
 * screen readers flush first and then read pixels, which tests can check against the pattern.
 */
#include "ImageDrawTestSupport.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace TandoTest {

GLTestContext* ImageDrawTest::sContext = nullptr;

std::vector<BatchVertexF> ReadBatch()
{
    std::vector<BatchVertexF> out;
    for (int i = 0; i < Tando::VertexCount; ++i) {
        const Tando::BatchVertex& v = Tando::Vertices[i];
        BatchVertexF f;
        // Positions are stored in eighths of a pixel: a stored 84 is 10.5.
        f.x = v.x / 8.0f;
        f.y = v.y / 8.0f;
        // Texture coordinates are stored shifted down by 32768 to fit a signed range, so a stored
        // -32768 is 0 here.
        f.u = (v.u + 32768) / Tando::TexCoordScaleU;
        f.v = (v.v + 32768) / Tando::TexCoordScaleV;
        // With no colours queued, the one global colour holds for the whole batch.
        f.color = Tando::ColorsCount > 0 ? Tando::VertexColors[i] : Tando::GlobalColor;
        out.push_back(f);
    }
    return out;
}

// Looks at the first and sixth vertices, the opposite corners, and does not check the four
// between. With texW 64, u from 0.25 to 0.5 gives srcX 16 and srcW 16. A batch with fewer than six
// vertices from `first` throws std::out_of_range.
BatchQuad QuadAt(const std::vector<BatchVertexF>& batch, int first, int texW, int texH)
{
    const BatchVertexF& tl = batch.at(first);
    const BatchVertexF& br = batch.at(first + 5);
    BatchQuad q;
    q.x = tl.x;
    q.y = tl.y;
    q.w = br.x - tl.x;
    q.h = br.y - tl.y;
    q.srcX = tl.u * texW;
    q.srcY = tl.v * texH;
    q.srcW = (br.u - tl.u) * texW;
    q.srcH = (br.v - tl.v) * texH;
    return q;
}

// Coordinates wrap at 256, so x 300 gives red 44, the same as PatternPixels stores.
Pixel PatternPixel(int x, int y)
{
    return Pixel{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, 255};
}

std::vector<uint32_t> PatternPixels(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Red sits in the lowest byte: the pixel at (1, 2) is 0xFFC80201.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(x) & 0xFF) | (static_cast<uint32_t>(y) & 0xFF) << 8 | 200u << 16 | 255u << 24;
    return pixels;
}

std::unique_ptr<Tando::Image> MakePatternImage(int width, int height)
{
    std::vector<uint32_t> pixels = PatternPixels(width, height);
    return std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, width, height, pixels.data());
}

PixelImage ReadTarget(Tando::MemoryImage* target)
{
    // Queued quads must land in their target before another frame buffer is bound.
    Tando::FlushGraphics();
    auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(Tando::GetGLProcAddress("glBindFramebufferOES"));
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    bind(GL_FRAMEBUFFER_OES, target->mFrameBuffer);
    PixelImage image;
    image.width = target->mTextureWidth;
    image.height = target->mTextureHeight;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows are read without padding, as the vector holds them; the caller's alignment is put back
    // after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    bind(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    return image;
}

void ImageDrawTest::SetUpTestSuite()
{
    if (sContext == nullptr)
        sContext = new GLTestContext();
}

void ImageDrawTest::TearDownTestSuite()
{
    delete sContext;
    sContext = nullptr;
}

void ImageDrawTest::SetUp()
{
    ASSERT_TRUE(sContext->IsReady()) << sContext->Failure();
    sContext->MakeMainFrameBufferCurrent();
    Tando::LastDrawTarget = 0;
    Tando::SetWorldRotation(90.0f);
    Tando::InitGraphics();
    Tando::BeginFrame();
    Tando::gTransformStack.clear();
    Tando::SetTextureSides(Tando::TextureSides::ASK_GL);
}

void ImageDrawTest::TearDown()
{
    Tando::FlushGraphics();
    Tando::gTransformStack.clear();
    // A test may have forced an answer about texture sides; the next one must ask GL again.
    Tando::SetTextureSides(Tando::TextureSides::ASK_GL);
    Tando::SwitchToMainContext();
}

PixelImage ImageDrawTest::ReadScreen()
{
    // A Graphics on no image means the screen. Setting up its context makes the screen the target
    // again when the test last drew into a picture. The 90 degrees below match the rotation chosen
    // in SetUp.
    Tando::Graphics screen(nullptr);
    screen.SetupDestContext();
    Tando::FlushGraphics();
    return sContext->ReadLogicalImage(90.0f);
}

Pixel ImageDrawTest::ScreenPixel(int x, int y)
{
    Tando::Graphics screen(nullptr);
    screen.SetupDestContext();
    Tando::FlushGraphics();
    return sContext->ReadLogicalPixel(x, y, 90.0f);
}

} // namespace TandoTest
