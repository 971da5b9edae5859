#pragma once

namespace Tando {

// Sets glibc's allocator thresholds the game runs with. Called first thing in
// main, and by the benchmarks so that they measure what the game does.
void ConfigureHeap();

// Hands the heap's freed blocks back to the system, above the trim threshold
// ConfigureHeap raised.
void ReturnFreedHeap();

} // namespace Tando
