// The loading thread with a GL view: its context shares textures with the
// main one, and what it made is complete when the main thread draws it; it
// runs behind the main thread and makes pictures without the frame's lock.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "support/GLTestContext.h"
#include "support/TestApplication.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

using TandoTest::GLTestContext;
using TandoTest::Pixel;
using TandoTest::TestApplication;

TEST(TandoAppBaseLoading, LoadingThreadMakesTexturesOnItsOwnSharedContext)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    gl.ClearMainFrameBuffer(Pixel{0, 0, 0, 255});

    TestApplication app;
    GLuint texture = 0;
    void* loadingContext = nullptr;
    app.mLoadingWork = [&](TestApplication&) {
        loadingContext = Tando::GetCurrentGLContext();
        Tando::AutoCrit lock(Tando::GraphicsCritSect);
        std::vector<unsigned char> pixels(16 * 16 * 4, 255); // opaque white
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    };
    app.Start();
    app.WaitForLoadingThread();
    ASSERT_TRUE(app.mLoadingThreadDone);
    EXPECT_FALSE(app.mLoadingFailed);
    ASSERT_NE(loadingContext, nullptr);
    EXPECT_NE(loadingContext, Tando::GetMainGLContext());
    EXPECT_EQ(Tando::GetCurrentGLContext(), Tando::GetMainGLContext()) << "the main thread keeps its context";

    gl.MakeMainFrameBufferCurrent();
    gl.SetupLogicalDrawing();
    const GLfloat corners[] = {10, 20, 10, 36, 26, 20, 26, 36};
    const GLfloat coords[] = {0, 0, 0, 1, 1, 0, 1, 1};
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4ub(255, 255, 255, 255);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(gl.ReadLogicalPixel(10, 20), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(gl.ReadLogicalPixel(25, 35), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(gl.ReadLogicalPixel(26, 36), (Pixel{0, 0, 0, 255}));
    glDeleteTextures(1, &texture);
}

// Without a GL view (as in tests of the application alone) the loading
// thread runs without a context.
TEST(TandoAppBaseLoading, LoadingThreadRunsWithoutAGLView)
{
    TestApplication app;
    void* loadingContext = &app;
    app.mLoadingWork = [&](TestApplication&) { loadingContext = Tando::GetCurrentGLContext(); };
    app.StartLoadingThread();
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    EXPECT_EQ(app.mLoadingProcCalls, 1);
    EXPECT_EQ(loadingContext, nullptr);
    EXPECT_FALSE(app.mLoadingFailed);
}

// On two cores the loading thread's decoding would take the frame's
// processor: it runs behind the thread that started it.
TEST(TandoAppBaseLoading, LoadingThreadRunsBehindTheMainThread)
{
    TestApplication app;
    errno = 0;
    const int mainNiceness = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    int loadingNiceness = mainNiceness;
    app.mLoadingWork = [&](TestApplication&) { loadingNiceness = getpriority(PRIO_PROCESS, 0); };
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    EXPECT_EQ(app.mLoadingProcCalls, 1);
    if (mainNiceness < 19) {
        EXPECT_GT(loadingNiceness, mainNiceness);
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), mainNiceness) << "the main thread keeps its own";
}

// A picture's texture is made and filled without the graphics lock, which
// the frame holds while it draws: a large texture's storage takes the driver
// tens of milliseconds, and the frame waited for them.
TEST(TandoAppBaseLoading, APictureIsMadeWhileTheFrameHoldsTheGraphicsLock)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.IsReady()) << gl.Failure();
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {
        {"one band, exact", 64, 64},
        {"one band, with a gutter", 100, 30},
        {"in bands, with a gutter", 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<void> contextMade;
        std::promise<bool> pictureMade;
        std::thread worker([&] {
            void* context = Tando::TandoAppBase::CreateThreadContext();
            contextMade.set_value();
            std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * static_cast<size_t>(c.height), 0xFFFFFFFFu);
            auto image = std::make_unique<Tando::Image>(PIXEL_FORMAT_RGBA8888, c.width, c.height, pixels.data());
            pictureMade.set_value(image->mTexture != 0xFFFFFFFFu);
            image.reset(); // under the lock: after the frame lets go
            Tando::TandoAppBase::DestroyThreadContext(context);
        });
        contextMade.get_future().wait();
        {
            Tando::AutoCrit frame(Tando::GraphicsCritSect);
            std::future<bool> made = pictureMade.get_future();
            // Not a time limit: without it a lock the picture waits for
            // would hang the test.
            const bool ready = made.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            EXPECT_TRUE(ready) << "it waited for the lock";
            if (ready) {
                EXPECT_TRUE(made.get());
            }
        }
        worker.join();
    }
}
