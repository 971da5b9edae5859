#pragma once

namespace Tando {

class DataSync;

// Bounds how deeply records may nest while a stream is read (an object whose
// mover rides a mover that rides another ...). Streams come from level files,
// saves and replays, so a crafted chain must end in the data library's
// exception rather than in a stack overflow. The depth is the stream's own
// (DataSync::GetRecordDepth), so reads on other threads count apart. Writing
// is not counted: what the game holds in memory was itself built within the
// bound.
class SyncNestingGuard {
public:
    static constexpr int MAX_DEPTH = 64;

    // Throws DataReaderException when reading one level deeper would pass
    // MAX_DEPTH.
    explicit SyncNestingGuard(DataSync& sync);
    ~SyncNestingGuard();

    SyncNestingGuard(const SyncNestingGuard&) = delete;
    SyncNestingGuard& operator=(const SyncNestingGuard&) = delete;

private:
    // The stream counted in; null when not reading.
    DataSync* mSync;
};

} // namespace Tando
