#include "TandoAppFramework/Threads/CritSect.h"

namespace Tando {

CritSect::CritSect() = default;

CritSect::~CritSect() = default;

void CritSect::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> state(mState);
    if (mDepth > 0 && mOwner == self) {
        ++mDepth;
        return;
    }
    const unsigned long ticket = mNextTicket++;
    mTurnChanged.wait(state, [&] { return mServing == ticket; });
    mOwner = self;
    mDepth = 1;
}

void CritSect::Unlock()
{
    std::unique_lock<std::mutex> state(mState);
    if (mDepth == 0 || mOwner != std::this_thread::get_id())
        return;
    if (--mDepth > 0)
        return;
    mOwner = std::thread::id();
    ++mServing;
    state.unlock();
    mTurnChanged.notify_all();
}

} // namespace Tando
