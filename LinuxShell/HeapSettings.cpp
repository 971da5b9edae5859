#include "LinuxShell/HeapSettings.h"

#include <malloc.h>

namespace Tando {

void ConfigureHeap()
{
    // The software GL driver frees and reallocates large blocks whenever
    // textures switch; keeping them saves trimming and refaulting the heap.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // Setting the trim threshold also freezes the mmap threshold at 128 KiB,
    // so every picture buffer would be freshly mapped and page-faulted on each
    // load. Pictures up to 2048 x 2048 x 4 bytes come from the heap instead.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

void ReturnFreedHeap()
{
    malloc_trim(0);
}

} // namespace Tando
