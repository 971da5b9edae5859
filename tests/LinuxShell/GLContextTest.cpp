// GL contexts for worker threads: windowless (no surface, or an off-screen
// buffer of their own), made on the thread that asks, shared with the main
// context, pooled, and finished before another context may draw what they
// made.

#include "LinuxShell/GLContext.h"

#include "LinuxShell/ContextList.h"
#include "LinuxShell/EAGLView.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

using TandoTest::GLTestContext;
using TandoTest::Pixel;

namespace {

// SDL's windows, visible or not.
int CountWindows()
{
    int count = 0;
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_GetWindowFromID(id))
            ++count;
    return count;
}

const Pixel kContextBlue{0, 0, 255, 255};
const Pixel kContextGreen{0, 255, 0, 255};
const Pixel kContextRed{255, 0, 0, 255};

template <typename T>
T Proc(const char* name)
{
    return reinterpret_cast<T>(Tando::GetGLProcAddress(name));
}

// Draws the texture over the logical rectangle with raw GL.
void DrawTexture(GLTestContext& gl, GLuint texture, float x, float y, float size)
{
    gl.SetupLogicalDrawing(90.0f);
    const GLfloat corners[] = {x, y, x, y + size, x + size, y, x + size, y + size};
    const GLfloat coords[] = {0, 0, 0, 1, 1, 0, 1, 1};
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

// On the calling thread's context: a 64 x 64 texture, made red by uploading
// and then painted green by many draws into it through a frame buffer, so
// the driver has queued work on it when the context is given back.
GLuint PaintTextureGreen()
{
    auto genFramebuffers = Proc<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
    auto bindFramebuffer = Proc<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
    auto framebufferTexture = Proc<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES");
    auto deleteFramebuffers = Proc<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");

    std::vector<unsigned char> red(64 * 64 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, red.data());

    GLuint framebuffer = 0;
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    framebufferTexture(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexPointer(2, GL_FLOAT, 0, quad);
    for (int i = 0; i < 200; ++i) {
        glColor4ub(static_cast<GLubyte>(i), 255, 0, 255);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glColor4ub(0, 255, 0, 255);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    deleteFramebuffers(1, &framebuffer);
    return texture;
}

} // namespace

// Both kinds of windowless context: without any surface where EGL allows
// it, and on a 1 x 1 off-screen buffer.
class WindowlessContext : public ::testing::TestWithParam<bool> {
protected:
    // The main context, told whether its windowless contexts avoid going
    // without a surface (the parameter).
    void ChooseSharing() const
    {
        static_cast<GLContext*>(Tando::GetMainGLContext())->SetSharesSurfaceless(!GetParam());
    }
};

TEST_P(WindowlessContext, LoadingThreadContextMakesTexturesTheMainThreadDraws)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    ChooseSharing();
    gl.ClearMainFrameBuffer(kContextBlue);
    const int windowsBefore = CountWindows();

    GLuint texture = 0;
    void* workerContext = nullptr;
    bool windowless = false;
    bool surfaceless = false;
    std::thread worker([&] {
        void* record = Tando::TandoAppBase::CreateThreadContext();
        workerContext = Tando::GetCurrentGLContext();
        if (workerContext) {
            windowless = static_cast<GLContext*>(workerContext)->IsWindowless();
            surfaceless = static_cast<GLContext*>(workerContext)->IsSurfaceless();
        }
        {
            Tando::AutoCrit lock(Tando::GraphicsCritSect);
            texture = PaintTextureGreen();
        }
        Tando::TandoAppBase::DestroyThreadContext(record);
        EXPECT_EQ(Tando::GetCurrentGLContext(), nullptr);
    });
    worker.join();

    ASSERT_NE(workerContext, nullptr);
    EXPECT_NE(workerContext, Tando::GetMainGLContext());
    EXPECT_TRUE(windowless);
    if (GetParam()) {
        EXPECT_FALSE(surfaceless) << "the off-screen buffer was asked for";
    }
    EXPECT_EQ(CountWindows(), windowsBefore) << "no window is opened for a worker";
    ASSERT_NE(texture, 0u);
    gl.MakeMainFrameBufferCurrent();
    DrawTexture(gl, texture, 100, 50, 64);
    EXPECT_EQ(gl.ReadLogicalPixel(100, 50), kContextGreen);
    EXPECT_EQ(gl.ReadLogicalPixel(163, 113), kContextGreen);
    EXPECT_EQ(gl.ReadLogicalPixel(164, 114), kContextBlue);
    EXPECT_EQ(gl.ReadWindowPixel(130, 80), kContextGreen);
    glDeleteTextures(1, &texture);
}

// The main context, made current again on a thread after a windowless one,
// draws into its own frame buffer (SDL's record of what is current must not
// have gone stale).
TEST_P(WindowlessContext, MainContextDrawsAgainAfterAWindowlessOneOnTheSameThread)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    ChooseSharing();
    gl.ClearMainFrameBuffer(kContextBlue);
    void* main = Tando::GetMainGLContext();
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    void* other = Tando::CreateGLContext();
    ASSERT_NE(other, nullptr);
    Tando::SetCurrentGLContext(other);
    ASSERT_EQ(Tando::GetCurrentGLContext(), other);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    Tando::SetCurrentGLContext(main);
    gl.MakeMainFrameBufferCurrent();
    EXPECT_EQ(gl.ReadLogicalPixel(10, 10), kContextBlue);
    gl.ClearMainFrameBuffer(kContextGreen);
    EXPECT_EQ(gl.ReadLogicalPixel(10, 10), kContextGreen);
    Tando::DestroyGLContext(other);
    EXPECT_EQ(Tando::GetCurrentGLContext(), main);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowlessContext, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             return kind.param ? "OffscreenBuffer" : "Surfaceless";
                         });

// A worker that gives its context straight back, without finishing its
// work itself, still leaves complete textures behind.
TEST(GLContext, GivingAContextBackFinishesItsWork)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    for (int round = 0; round < 5; ++round) {
        gl.ClearMainFrameBuffer(kContextBlue);
        GLuint texture = 0;
        std::thread worker([&] {
            void* context = nullptr;
            {
                Tando::AutoCrit lock(Tando::GraphicsCritSect);
                context = Tando::CreateGLContext();
                Tando::SetCurrentGLContext(context);
            }
            ASSERT_NE(context, nullptr);
            texture = PaintTextureGreen();
            Tando::AutoCrit lock(Tando::GraphicsCritSect);
            Tando::DestroyGLContext(context);
        });
        worker.join();
        gl.MakeMainFrameBufferCurrent();
        DrawTexture(gl, texture, 0, 0, 64);
        EXPECT_EQ(gl.ReadLogicalPixel(0, 0), kContextGreen) << "round " << round;
        EXPECT_EQ(gl.ReadLogicalPixel(63, 63), kContextGreen) << "round " << round;
        glDeleteTextures(1, &texture);
        gl.View().SwapBuffers();
    }
}

TEST(GLContext, ContextsComeFromThePoolFirstInFirstOut)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    // Nothing is made ahead of a worker: the window's first picture waits for nothing.
    EXPECT_TRUE(Tando::gFreeContexts.empty());

    void* main = Tando::GetMainGLContext();
    void* first = Tando::CreateGLContext();
    void* second = Tando::CreateGLContext();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, main);
    EXPECT_NE(second, first);
    EXPECT_EQ(Tando::GetCurrentGLContext(), main) << "making a context keeps the caller's current";
    EXPECT_TRUE(Tando::gFreeContexts.empty());

    Tando::DestroyGLContext(main); // never pooled
    EXPECT_TRUE(Tando::gFreeContexts.empty());
    Tando::DestroyGLContext(second);
    Tando::DestroyGLContext(first);
    EXPECT_EQ(Tando::gFreeContexts.size(), 2);
    EXPECT_EQ(Tando::CreateGLContext(), second);
    EXPECT_EQ(Tando::CreateGLContext(), first);
    Tando::DestroyGLContext(first);
    Tando::DestroyGLContext(second);

    // A context given back while current leaves the thread without one.
    ASSERT_NE(Tando::GetCurrentGLContext(), nullptr);
    void* taken = Tando::CreateGLContext();
    Tando::SetCurrentGLContext(taken);
    EXPECT_EQ(Tando::GetCurrentGLContext(), taken);
    Tando::DestroyGLContext(taken);
    EXPECT_EQ(Tando::GetCurrentGLContext(), nullptr);
    Tando::SetCurrentGLContext(main);
    EXPECT_EQ(Tando::GetCurrentGLContext(), main);
}

// Workers take the pooled context first and make their own when the pool is
// empty; what they give back is pooled for the next.
TEST(GLContext, WorkersTakeAPooledContextOrMakeTheirOwn)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    void* spare = nullptr;
    {
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        spare = Tando::CreateGLContext();
        ASSERT_NE(spare, nullptr);
        Tando::DestroyGLContext(spare);
    }
    // Two workers at once: the first holds the pooled context while the
    // second asks.
    void* contexts[2] = {nullptr, nullptr};
    std::promise<void> firstHolds;
    std::promise<void> secondDone;
    std::thread first([&] {
        void* record = Tando::TandoAppBase::CreateThreadContext();
        contexts[0] = Tando::GetCurrentGLContext();
        firstHolds.set_value();
        secondDone.get_future().wait();
        Tando::TandoAppBase::DestroyThreadContext(record);
    });
    std::thread second([&] {
        firstHolds.get_future().wait();
        void* record = Tando::TandoAppBase::CreateThreadContext();
        contexts[1] = Tando::GetCurrentGLContext();
        Tando::TandoAppBase::DestroyThreadContext(record);
        secondDone.set_value();
    });
    first.join();
    second.join();
    EXPECT_EQ(contexts[0], spare) << "the pooled context goes first";
    ASSERT_NE(contexts[1], nullptr) << "a worker finding the pool empty makes its own";
    EXPECT_NE(contexts[1], spare);
    EXPECT_TRUE(static_cast<GLContext*>(contexts[1])->IsWindowless());

    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    EXPECT_EQ(Tando::gFreeContexts.size(), 2) << "both were given back to the pool";
    EXPECT_EQ(Tando::CreateGLContext(), contexts[1]);
    EXPECT_EQ(Tando::CreateGLContext(), contexts[0]);
    Tando::DestroyGLContext(contexts[0]);
    Tando::DestroyGLContext(contexts[1]);
}

TEST(GLContext, HundredthContextGivenBackReleasesThemAll)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    Tando::AutoCrit lock(Tando::GraphicsCritSect);
    std::vector<void*> contexts;
    for (int i = 0; i < 100; ++i) {
        contexts.push_back(Tando::CreateGLContext());
        ASSERT_NE(contexts.back(), nullptr) << i;
    }
    for (int i = 0; i < 99; ++i)
        Tando::DestroyGLContext(contexts[i]);
    EXPECT_EQ(Tando::gFreeContexts.size(), 99);
    Tando::DestroyGLContext(contexts[99]);
    EXPECT_TRUE(Tando::gFreeContexts.empty());
}

TEST(GLContext, WithoutAGLViewThereAreNoContexts)
{
    ASSERT_EQ(EAGLView::GetMainView(), nullptr);
    EXPECT_EQ(Tando::GetMainGLContext(), nullptr);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), 0u);
    EXPECT_EQ(Tando::CreateGLContext(), nullptr);
    Tando::DestroyGLContext(nullptr);
    void* record = Tando::TandoAppBase::CreateThreadContext();
    EXPECT_EQ(Tando::GetCurrentGLContext(), nullptr);
    Tando::TandoAppBase::DestroyThreadContext(record);
}
