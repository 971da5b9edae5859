#include "TandoAppFramework/Threads/Thread.h"

namespace Tando {

Thread::Thread()
    : mRunning(false),
      mHandle(nullptr)
{
}

Thread::~Thread()
{
    delete mHandle;
}

bool Thread::IsRunning()
{
    if (!mRunning) {
        delete mHandle;
        mHandle = nullptr;
    }
    return mRunning;
}

void Thread::WaitFor()
{
    while (IsRunning()) {
        if (!mHandle)
            return; // nothing to join: waiting could never end
        pthread_join(*mHandle, nullptr);
        // The thread has ended, whether or not it cleared its flag; a second
        // join of the same thread would be undefined.
        delete mHandle;
        mHandle = nullptr;
        mRunning = false;
    }
}

} // namespace Tando
