// A module loaded after start whose thread-local block the C library
// allocates from the heap at each thread's first touch, as the GL driver's
// compiler library does.

#include <cstdint>

namespace {

thread_local std::uint64_t tBlock[3];

} // namespace

extern "C" void* TouchThreadBlock()
{
    tBlock[0] = 1;
    return tBlock;
}
