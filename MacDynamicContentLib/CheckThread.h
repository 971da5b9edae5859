#pragma once

// The background update check's thread: started once, stopped on request
// (the running transfer sees the flag and gives up) and always joined, so it
// never outlives the object that owns it.

#include <atomic>
#include <functional>
#include <thread>

namespace DynamicContent {

class CheckThread {
public:
    CheckThread() = default;
    ~CheckThread();

    CheckThread(const CheckThread&) = delete;
    CheckThread& operator=(const CheckThread&) = delete;

    // False when a thread was already started or the system refused one.
    bool Start(std::function<void()> body);
    // Asks the thread to stop, then waits for it.
    void Stop();
    // Waits for the thread to end by itself.
    void Join();

    bool WasStarted() const { return mThread.joinable(); }
    const std::atomic<bool>& StopFlag() const { return mStop; }
    bool StopRequested() const { return mStop.load(); }

private:
    std::thread mThread;
    std::atomic<bool> mStop{false};
};

} // namespace DynamicContent
