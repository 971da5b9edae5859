#pragma once

namespace Tando {

// Sets glibc's allocator thresholds the game runs with. Called first thing in
// main, and by the benchmarks so that they measure what the game does.
void ConfigureHeap();

} // namespace Tando
