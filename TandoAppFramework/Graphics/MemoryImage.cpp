#include "TandoAppFramework/Graphics/MemoryImage.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>

namespace Tando {

int NextId = 1;

namespace {

// The OES frame-buffer entry points are not exported by the GL library; they
// are looked up once a context can answer.
template <typename Proc>
Proc LookUp(Proc& cached, const char* name)
{
    if (cached == nullptr)
        cached = reinterpret_cast<Proc>(GetGLProcAddress(name));
    return cached;
}

PFNGLGENFRAMEBUFFERSOESPROC gGenFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC gBindFramebuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC gFramebufferTexture2D = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC gCheckFramebufferStatus = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC gDeleteFramebuffers = nullptr;

int MemoryPowerOf2AtLeast16(int n)
{
    int p = GetClosestPowerOf2Above(n);
    return p < 16 ? 16 : p;
}

} // namespace

MemoryImage::MemoryImage()
    : Image(),
      mFrameBuffer(0),
      mTargetId(0)
{
    mTexture = 0;
}

MemoryImage::MemoryImage(PixelFormat format, int width, int height, void* pixels)
    : Image(format, width, height, pixels),
      mFrameBuffer(0),
      mTargetId(0)
{
}

MemoryImage::~MemoryImage()
{
    AutoCrit lock(GraphicsCritSect);
    if (mFrameBuffer != 0) {
        // Vertices still batched for this target go into it now, before its
        // frame buffer is gone (GL would fall back to the screen).
        if (mTargetId != 0 && LastDrawTarget == mTargetId)
            FlushGraphics();
        GLuint frameBuffer = mFrameBuffer;
        if (LookUp(gDeleteFramebuffers, "glDeleteFramebuffersOES") != nullptr)
            gDeleteFramebuffers(1, &frameBuffer);
        mFrameBuffer = 0;
    }
}

void MemoryImage::Create(int width, int height, PixelFormat format)
{
    AutoCrit lock(GraphicsCritSect);

    mTargetId = NextId;
    ++NextId;
    mFormat = (format == 0 || format == -1) ? PIXEL_FORMAT_RGBA4444 : format;
    mWidth = mTextureImageWidth = width;
    mHeight = mTextureImageHeight = height;
    // Power-of-two sides even where GL would take others.
    mTextureWidth = MemoryPowerOf2AtLeast16(width);
    mTextureHeight = MemoryPowerOf2AtLeast16(height);

    FinishRenderTarget();

    GLint savedTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    mTexture = texture;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    mOwnsTexture = true;

    unsigned int glFormat = 0;
    unsigned int glType = 0;
    if (GetGLFormatAndType(mFormat, &glFormat, &glType)) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), mTextureWidth, mTextureHeight, 0, glFormat, glType,
                     nullptr);
    }

    GLuint frameBuffer = 0;
    if (LookUp(gGenFramebuffers, "glGenFramebuffersOES") != nullptr &&
        LookUp(gBindFramebuffer, "glBindFramebufferOES") != nullptr &&
        LookUp(gFramebufferTexture2D, "glFramebufferTexture2DOES") != nullptr) {
        gGenFramebuffers(1, &frameBuffer);
        mFrameBuffer = frameBuffer;
        gBindFramebuffer(GL_FRAMEBUFFER_OES, mFrameBuffer);
        gFramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mTexture, 0);
        // Completeness is not acted on: a target GL refuses stays blank.
        if (LookUp(gCheckFramebufferStatus, "glCheckFramebufferStatusOES") != nullptr)
            gCheckFramebufferStatus(GL_FRAMEBUFFER_OES);
    } else {
        Tando::Log(Tando::LogLevel::Error, "Image", "MemoryImage::Create - no frame-buffer objects");
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    mLinearFilter = true;

    mMaxU = static_cast<float>(width) / static_cast<float>(mTextureWidth);
    mMaxV = static_cast<float>(height) / static_cast<float>(mTextureHeight);

    Clear();

    // The frame buffer stays bound: Clear made this image the current render
    // target, and the next draw elsewhere switches back.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
}

Graphics* MemoryImage::GetGraphics()
{
    return new Graphics(this);
}

void MemoryImage::Clear()
{
    // Without a frame buffer the "current target" would be the screen.
    if (mFrameBuffer == 0)
        return;
    Graphics* g = GetGraphics();
    g->Clear();
    delete g;
}

} // namespace Tando
