#pragma once

// The pool of GL contexts that worker threads have given back: first in,
// first out. The pool has no lock of its own; its users hold the graphics
// lock.

#include <deque>

namespace Tando {

class ContextList {
public:
    // release frees one pooled context; purge calls it for each.
    explicit ContextList(void (*release)(void* context));
    // Pooled contexts are released with the pool.
    ~ContextList();

    ContextList(const ContextList&) = delete;
    ContextList& operator=(const ContextList&) = delete;

    void push_back(void* context);
    // The oldest pooled context, taken out of the pool; null when it is empty.
    void* take_front();
    bool empty() const { return mContexts.empty(); }
    int size() const { return static_cast<int>(mContexts.size()); }
    // Releases every pooled context and empties the pool.
    void purge();

private:
    void (*mRelease)(void*);
    std::deque<void*> mContexts;
};

// The contexts free for worker threads (GL contexts of LinuxShell/GLContext.h).
extern ContextList gFreeContexts;

} // namespace Tando
