/*
 * Reads and writes the head of a saved board through one field list, SyncFields, so that both
 * directions keep the same order. Read accepts versions this build knows, and Judge adds a second,
 * looser pass to tell a newer build's save from a damaged one.
 */
#include "Galvor/Board/SaveGameHeader.h"

#include <cstdint>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"

namespace Tando {

// The order of the calls is the file format. Version 20 holds just the marker, 21 to 51 add the
// level fields, and 52 onwards add the two-player part.
void SaveGameHeader::SyncFields(DataSync& sync)
{
    const int v = sync.GetVersion();
    sync.SyncBool(mMarker);
    if (v >= 21) {
        sync.SyncLong(mChallengeLevel);
        sync.SyncLong(mShots);
        sync.SyncLong(mScore);
        sync.SyncLong(mBalls);
        sync.SyncLong(mChallengeId);
        sync.SyncString(mLevelName);
        // The name becomes a path under the levels folder.
        if (sync.GetReader() && !mLevelName.empty() && !Board::IsSafeLevelName(mLevelName))
            throw DataReaderException(L"Bad level name in saved game");
    }
    if (v >= 52) {
        sync.SyncBoolBit(mTwoPlayer);
        // Closes the bit group before whole values follow; reader and writer must do so at the
        // same point.
        sync.EndBit();
        if (mTwoPlayer) {
            sync.SyncLong(mScore2);
            sync.SyncString(mName1);
            sync.SyncString(mName2);
        }
    }
}

PlayerFile::Verdict SaveGameHeader::Judge(const std::vector<uint8_t>& bytes)
{
    SaveGameHeader header;
    if (header.Read(bytes.data(), bytes.size()))
        return PlayerFile::Verdict::Own;
    int32_t version = 0;
    // FIRST_UNKNOWN_VERSION - 1 is 86, the newest version known here, so 87 is the first that can
    // count as newer.
    if (!PlayerFile::LeadingVersion(bytes, version) || !PlayerFile::IsNewerVersion(version, FIRST_UNKNOWN_VERSION - 1))
        return PlayerFile::Verdict::Damaged;
    // Repeats Read without its version limit. A version such as 90 passes both gates in
    // SyncFields, so its leading fields are read as those of version 86.
    SaveGameHeader read;
    try {
        DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        sync.SyncLong(read.mVersion);
        sync.SetVersion(read.mVersion);
        read.SyncFields(sync);
    } catch (const DataReaderException&) {
        return PlayerFile::Verdict::Damaged;
    }
    return read.mMarker ? PlayerFile::Verdict::Newer : PlayerFile::Verdict::Damaged;
}

bool SaveGameHeader::Read(const void* data, size_t size)
{
    SaveGameHeader read;
    try {
        DataSync sync;
        sync.StartReadMemory(data, size, false);
        sync.SyncLong(read.mVersion);
        // The unsigned comparison refuses negative versions as well: -1 becomes 4294967295.
        if (static_cast<unsigned>(read.mVersion) >= static_cast<unsigned>(FIRST_UNKNOWN_VERSION))
            return false;
        sync.SetVersion(read.mVersion);
        read.SyncFields(sync);
    } catch (const DataReaderException&) {
        return false;
    }
    // The fields went into a local copy, so a refused stream leaves this object as it was.
    if (!read.mMarker)
        return false;
    *this = read;
    return true;
}

} // namespace Tando
