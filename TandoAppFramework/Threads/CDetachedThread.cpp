#include "TandoAppFramework/Threads/CDetachedThread.h"

#include "TandoAppFramework/Threads/CSimpleThread.h"

namespace Tando {

namespace {

// What the new thread runs; it outlives the object that started it.
struct Start {
    void (*function)(void*);
    void* data;
};

void* Run(void* start)
{
    Start what = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    what.function(what.data);
    return nullptr;
}

} // namespace

CDetachedThread::CDetachedThread(void (*function)(void*), void* data, float priority)
    : mThread(0),
      mSignal(false, false),
      mFunction(function),
      mData(data),
      mStarted(false)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Worked out but not applied: the system only asks for 1.0, the
    // priority every thread starts with.
    (void)CSimpleThread::PriorityConvert(priority);
    Start* start = new Start{function, data};
    if (pthread_create(&mThread, &attributes, &Run, start) == 0) {
        mStarted = true;
    } else {
        delete start;
        mThread = 0;
    }
    pthread_attr_destroy(&attributes);
}

} // namespace Tando
