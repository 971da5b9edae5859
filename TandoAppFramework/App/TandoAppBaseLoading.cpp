// The application's loading thread: started once by Start, it runs the game's
// loading procedure with a GL context of its own that shares textures with
// the main one, and hands over to the main thread through mLoadingThreadDone.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "TandoAppFramework/Threads/CDetachedThread.h"
#include "TandoAppFramework/Threads/CSimpleThread.h"

#include <GLES/gl.h>

#include <chrono>

namespace Tando {

namespace {

// What a worker thread needs of the platform while it runs.
struct ThreadContext {
    void* mGLContext;
    void* mAutoReleasePool;
};

} // namespace

void TandoAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    CSimpleThread::SetPriority(1.5f);
    mLoadingThreadStarted = true;
    // Detached: WaitForLoadingThread watches mLoadingThreadDone instead of joining.
    CDetachedThread thread(&TandoAppBase::LoadingThreadProcStub, this, 1.0f);
    if (!thread.IsStarted()) {
        // Nothing would ever set the flag, and every wait for it would hang.
        Popup("Cannot start the loading thread.");
        mLoadingFailed = true;
        mLoadingThreadDone = true;
    }
}

void TandoAppBase::LoadingThreadProcStub(void* data)
{
    TandoAppBase* app = static_cast<TandoAppBase*>(data);
    const auto start = std::chrono::steady_clock::now();
    // On two cores the decoding would take the frame's processor: the frame
    // goes first, the loading gets the rest.
    if (!CSimpleThread::RunInBackground())
        Log(LogLevel::Info, "App", "The loading thread runs at the frame's priority");
    void* context = CreateThreadContext();
    app->LoadingThreadProc();
    DestroyThreadContext(context);
    // The decoders' buffers are freed by now; the heap would keep them.
    ReleaseFreedMemory();
    // The launch benchmark sets the thread's whole work against the loading
    // screen's own timeline.
    const std::chrono::duration<double, std::milli> work = std::chrono::steady_clock::now() - start;
    Log(LogLevel::Info, "App", "Loading thread done in %.1f ms", work.count());
    // The last touch of the application: it may be deleted from here on.
    app->mLoadingThreadDone = true;
}

void* TandoAppBase::CreateThreadContext()
{
    ThreadContext* context = new ThreadContext();
    context->mAutoReleasePool = CreateAutoReleasePool();
    // Without the graphics lock, which the frame holds to draw: the back end
    // takes it for its pool only, and makes a new context (tens of
    // milliseconds for the driver) without it.
    context->mGLContext = CreateGLContext();
    // The context is this thread's alone once out of the pool; making it
    // current the first time takes the driver tens of milliseconds, which
    // the frame would wait for under the lock.
    SetCurrentGLContext(context->mGLContext);
    return context;
}

void TandoAppBase::DestroyThreadContext(void* data)
{
    AutoCrit lock(GraphicsCritSect);
    ThreadContext* context = static_cast<ThreadContext*>(data);
    if (!context)
        return;
    // The main thread may draw this thread's textures from now on.
    if (context->mGLContext)
        glFinish();
    DestroyGLContext(context->mGLContext);
    DestroyAutoReleasePool(context->mAutoReleasePool);
    delete context;
}

void TandoAppBase::FinishThreadTextures()
{
    if (GetCurrentGLContext())
        glFinish();
}

void TandoAppBase::WaitForLoadingThread()
{
    while (mLoadingThreadStarted && !mLoadingThreadDone)
        Sleep(20);
}

double TandoAppBase::GetLoadingThreadProgress()
{
    if (mLoadingCompletedCalled)
        return 1.0;
    if (!mLoadingThreadStarted)
        return 0.0;
    int count = mLoadingTaskCount;
    if (count == 0)
        return 0.0;
    double progress = static_cast<double>(mLoadingTasksDone) / static_cast<double>(count);
    return progress < 1.0 ? progress : 1.0;
}

} // namespace Tando
