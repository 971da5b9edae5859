#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// The leak checker guesses the bounds of a heap-allocated thread-local block
// from 16 bytes before it when the block starts 16 bytes into a page; on the
// heap those bytes are the allocator's own header, so the check at exit read
// from near address 0 and died ("Tracer caught signal 11"), now and then, in
// any program whose threads had run the GL driver's compiler. Each program
// runs with that guess switched off.

namespace {

using Touch = void* (*)();

constexpr std::uintptr_t kPageOffsetGuessedAt = 0x10;
// The module's thread-local block, in bytes.
constexpr std::size_t kBlockSize = 24;

// Touches the module's block for the first time on new threads until one
// gets it where the guess is made; that thread stays until the process
// ends. False when no thread got one.
bool PlaceBlockWhereTheGuessIsMade(Touch touch)
{
    enum { PENDING, PLACED, MISSED };
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::atomic<int> outcome{PENDING};
        std::thread thread([&] {
            // Same-sized blocks come one after the other from a thread's
            // cache: step until the next one starts where the guess is made.
            auto previous = reinterpret_cast<std::uintptr_t>(std::malloc(kBlockSize));
            for (int i = 0; i < 4096; ++i) {
                const auto step = reinterpret_cast<std::uintptr_t>(std::malloc(kBlockSize));
                const std::uintptr_t next = step + (step - previous);
                std::free(reinterpret_cast<void*>(previous));
                previous = step;
                if ((next & 0xfff) == kPageOffsetGuessedAt)
                    break;
            }
            std::free(reinterpret_cast<void*>(previous));
            const auto block = reinterpret_cast<std::uintptr_t>(touch());
            const bool placed = (block & 0xfff) == kPageOffsetGuessedAt;
            outcome = placed ? PLACED : MISSED;
            while (placed)
                pause();
        });
        while (outcome == PENDING)
            std::this_thread::yield();
        if (outcome == PLACED) {
            thread.detach();
            return true;
        }
        thread.join();
    }
    return false;
}

} // namespace

TEST(LeakChecker, AThreadLocalBlockOfALateModuleDoesNotCrashTheCheckAtExit)
{
#ifndef __SANITIZE_ADDRESS__
    // Without the sanitizer there is no check at exit, and the plain
    // allocator does not hand out blocks where the guess is made.
    GTEST_SKIP() << "only the sanitizer's leak check makes the guess";
#endif
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        void* module = dlopen(ZINDLE_TLS_MODULE, RTLD_NOW);
        if (module == nullptr)
            _exit(3);
        const auto touch = reinterpret_cast<Touch>(dlsym(module, "TouchThreadBlock"));
        if (touch == nullptr || !PlaceBlockWhereTheGuessIsMade(touch))
            _exit(4);
        // The leak check runs at exit, with the placed thread still there.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 3) << "the module did not load: " << ZINDLE_TLS_MODULE;
    EXPECT_NE(WEXITSTATUS(status), 4) << "no thread-local block was placed where the guess is made";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
