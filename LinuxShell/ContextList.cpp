#include "LinuxShell/ContextList.h"

namespace Tando {

ContextList::ContextList(void (*release)(void*))
    : mRelease(release)
{
}

ContextList::~ContextList()
{
    purge();
}

void ContextList::push_back(void* context)
{
    mContexts.push_back(context);
}

void* ContextList::take_front()
{
    if (mContexts.empty())
        return nullptr;
    void* context = mContexts.front();
    mContexts.pop_front();
    return context;
}

void ContextList::purge()
{
    // Empty the list before releasing, so a release that reaches the pool
    // finds it consistent.
    std::deque<void*> contexts;
    contexts.swap(mContexts);
    for (void* context : contexts)
        if (mRelease)
            mRelease(context);
}

} // namespace Tando
