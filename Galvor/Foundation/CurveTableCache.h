#pragma once

// The tables the curve values sample, made once per curve text and shared by
// every curve that reads the same text. The game's services own one; each
// entry holds a table as the curve that made it typed it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tando {

struct CurveTableCache {
    struct Entry {
        std::shared_ptr<void> mTable;
        uint64_t mLastUse = 0;
    };
    // Keyed by the flags that shape a table and the point string; the least
    // recently used goes first when the cache is full.
    std::map<std::string, Entry> mEntries;
    // Counts the uses, to tell the least recently used.
    uint64_t mClock = 0;
    // Tables alive, cached or held by a curve; shared with each table's
    // deleter, which may run after the cache has gone.
    std::shared_ptr<std::atomic<int>> mLive = std::make_shared<std::atomic<int>>(0);
};

} // namespace Tando
