#pragma once

// Bounds on what one content download may take: every server answer is
// hostile until its digest says otherwise.

#include <atomic>
#include <cstddef>

namespace DynamicContent {

struct DownloadLimits {
    // A request fails when the connection cannot be made for this long, or
    // when fewer than minBytesPerSecond arrive on average over this long: a
    // trickle cannot keep a check alive, a large body arriving steadily may
    // take as long as it needs.
    long timeoutSeconds = 60;
    long minBytesPerSecond = 256;
    long maxRedirects = 5;
    // Index files ("latest.txt", manifests) are parsed in memory.
    size_t maxIndexBytes = size_t(1) << 20;
    size_t maxResourceBytes = size_t(64) << 20;
    // Resources one manifest may list.
    size_t maxResources = 64;
    // When set and true, a transfer in progress is abandoned.
    const std::atomic<bool>* cancel = nullptr;
};

} // namespace DynamicContent
