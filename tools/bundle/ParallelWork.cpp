#include "tools/bundle/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace ZindleBundle {

bool ParallelFor(size_t count, const std::function<bool(size_t, std::string*)>& work, std::string* error,
                 size_t threads)
{
    std::vector<std::string> errors(count);
    std::vector<char> failed(count, 0);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // Pieces are taken in order and a taken piece always runs, so every piece
    // below the first to fail has run: the lowest failure is always found.
    auto worker = [&] {
        while (!stop) {
            const size_t i = next++;
            if (i >= count)
                return;
            if (!work(i, &errors[i])) {
                failed[i] = 1;
                stop = true;
            }
        }
    };
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(count, threads);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
    for (size_t i = 0; i < count; ++i) {
        if (failed[i]) {
            *error = errors[i];
            return false;
        }
    }
    return true;
}

} // namespace ZindleBundle
