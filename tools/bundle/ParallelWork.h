#pragma once

// Runs independent pieces of bundle work (pictures, atlases, backgrounds) on
// several threads. Each piece writes only its own output, so the bundle's
// bytes do not depend on the order the threads finish in.

#include <cstddef>
#include <functional>
#include <string>

namespace ZindleBundle {

// Calls work(i, &error) for every i below count, on up to threads threads
// (0: the machine's thread count). After a failure no new piece starts; the
// result is false with the error of the lowest failed index, the same
// whatever the timing.
bool ParallelFor(size_t count, const std::function<bool(size_t, std::string*)>& work, std::string* error,
                 size_t threads = 0);

} // namespace ZindleBundle
