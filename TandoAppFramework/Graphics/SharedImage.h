#pragma once

// One entry of the application's shared-image cache: an image loaded once per
// (name, variant) and the number of handles (SharedImageRef) on it. Entries
// live in the cache's map and never move while they exist.

#include <atomic>

namespace Tando {

class DDImage;

class SharedImage {
public:
    // Owned by the cache; null when loading failed. Set before the entry is
    // published in the cache, and not changed while handles exist.
    DDImage* mImage;
    // Handles on the entry. Handles are taken and dropped on the main thread
    // and the loading thread at once, so the count is atomic.
    std::atomic<int> mRefCount;

    SharedImage();

    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;
};

} // namespace Tando
