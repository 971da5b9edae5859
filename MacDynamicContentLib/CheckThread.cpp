/*
 * Wraps one std::thread and the atomic flag that asks its body to stop; the destructor stops and
 * joins it.
 */
#include "MacDynamicContentLib/CheckThread.h"

#include <system_error>

namespace DynamicContent {

CheckThread::~CheckThread()
{
    Stop();
}

bool CheckThread::Start(std::function<void()> body)
{
    if (mThread.joinable())
        return false;
    mStop = false;
    try {
        mThread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CheckThread::Stop()
{
    mStop = true;
    Join();
}

void CheckThread::Join()
{
    // A thread cannot join itself, so a call from the body returns at once.
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        mThread.join();
}

} // namespace DynamicContent
