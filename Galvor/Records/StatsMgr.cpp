/*
 * Keeps play counters and per-level and per-challenge records in memory and moves them to and from
 * one binary file. SyncState walks the fields in both directions, so the order of its calls is the
 * file format: Save runs it over a memory writer, ReadFile over the bytes of a file. Damaged
 * contents travel as a DataReaderException from ReadFile to Load, which turns them into false and
 * leaves the object cleared.
 */
#include "Galvor/Records/StatsMgr.h"

#include <cctype>
#include <ctime>
#include <string>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerFile.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

// Counts stop at 0x7FFFFFFF, because one more step would overflow a signed int. An index outside
// the array is dropped, so callers need not test a character number first.
void Inc(int* counts, int size, int index)
{
    if (index >= 0 && index < size && counts[index] < 0x7FFFFFFF)
        ++counts[index];
}

int StatsCount(const int* counts, int size, int index)
{
    return index >= 0 && index < size ? counts[index] : 0;
}

// A level map: a count, then each level's name and record.
void SyncLevelMap(DataSync& sync, StatsMgr::LevelStatsMap& map)
{
    // A name's byte count and the eleven longs of its record.
    const size_t minEntry = 2 + 11 * 4;
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, map.size(), minEntry);
        for (auto& [name, stats] : map) {
            // Map keys are const, while SyncString takes a reference it can also read into, so the
            // name is written from a copy.
            std::string key = name;
            sync.SyncString(key);
            stats.SyncState(sync);
        }
        return;
    }
    map.clear();
    const uint32_t count = PlayerFile::SyncCount(sync, 0, minEntry);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        sync.SyncString(name);
        // A name read twice keeps one entry, holding the later record.
        LevelStats stats;
        stats.SyncState(sync);
        // The map ignores case, so "Abc" followed by "abc" also ends as one entry: the first
        // spelling with the second record.
        map[name] = stats;
    }
}

} // namespace

StatsMgr::StatsMgr()
{
    Clear();
}

// Two loops are needed because the play counters have 12 slots and the win and loss counters 16.
void StatsMgr::Clear(uint32_t creationTime)
{
    mLevelStats.clear();
    mStageLevelStats.clear();
    mTrophyStats.clear();
    mName.clear();
    mCreationTime = creationTime;
    for (int i = 0; i < NUM_PLAY_COUNTS; ++i)
        mCharacterCount[i] = mTrophyCharacterCount[i] = 0;
    for (int i = 0; i < NUM_RESULT_COUNTS; ++i) {
        mCharacterWinCount[i] = mStageCharacterWinCount[i] = 0;
        mCharacterLossCount[i] = mStageCharacterLossCount[i] = 0;
    }
    mLevelsRecorded = 0;
}

int StatsMgr::GetCharacterCount(int character) const
{
    return StatsCount(mCharacterCount, NUM_PLAY_COUNTS, character);
}

int StatsMgr::GetTrophyCharacterCount(int character) const
{
    return StatsCount(mTrophyCharacterCount, NUM_PLAY_COUNTS, character);
}

int StatsMgr::GetCharacterWinCount(int character) const
{
    return StatsCount(mCharacterWinCount, NUM_RESULT_COUNTS, character);
}

int StatsMgr::GetCharacterLossCount(int character) const
{
    return StatsCount(mCharacterLossCount, NUM_RESULT_COUNTS, character);
}

int StatsMgr::GetStageCharacterWinCount(int character) const
{
    return StatsCount(mStageCharacterWinCount, NUM_RESULT_COUNTS, character);
}

int StatsMgr::GetStageCharacterLossCount(int character) const
{
    return StatsCount(mStageCharacterLossCount, NUM_RESULT_COUNTS, character);
}

// Play counters end at index 11, so a character from 12 to 15 is ignored here although the win and
// loss counters accept it.
void StatsMgr::IncCharacterCount(int character)
{
    Inc(mCharacterCount, NUM_PLAY_COUNTS, character);
}

void StatsMgr::IncTrophyCharacterCount(int character)
{
    Inc(mTrophyCharacterCount, NUM_PLAY_COUNTS, character);
}

void StatsMgr::IncCharacterWinCount(int character)
{
    Inc(mCharacterWinCount, NUM_RESULT_COUNTS, character);
}

void StatsMgr::IncCharacterLossCount(int character)
{
    Inc(mCharacterLossCount, NUM_RESULT_COUNTS, character);
}

void StatsMgr::IncStageCharacterWinCount(int character)
{
    Inc(mStageCharacterWinCount, NUM_RESULT_COUNTS, character);
}

void StatsMgr::IncStageCharacterLossCount(int character)
{
    Inc(mStageCharacterLossCount, NUM_RESULT_COUNTS, character);
}

// The name "Al B-2" with creation time 255 gives "stat_AlB2_ff.dat". A changed name or creation
// time therefore makes the next default Save write to another path.
std::string StatsMgr::GetDefaultPath() const
{
    std::string letters;
    for (char c : mName) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold for
        // bytes above 127; hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += c;
    }
    return PlayerFile::UserDataDir() + StrFormat("stat_%s_%x.dat", letters.c_str(), mCreationTime);
}

bool StatsMgr::Save(const char* path)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(1024);
    SyncState(sync);
    return PlayerFile::Write(path ? std::string(path) : GetDefaultPath(), writer->GetDataPtr(), writer->GetDataLen());
}

// False means the bytes could not be fetched; damaged contents throw instead. Load needs that
// difference to decide whether a file is set apart.
bool StatsMgr::ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes))
        return false;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        SyncState(sync);
    } catch (const DataReaderException&) {
        // SyncState may have filled some fields before it failed; they are dropped before the
        // exception goes on.
        Clear();
        throw;
    }
    // This build writes its statistics whole: a read that ends before the
    // last byte took its later counts from the wrong bytes. An older
    // build's file is taken as it always was.
    int32_t version = 0;
    if (PlayerFile::LeadingVersion(bytes, version) && version == VERSION && sync.GetReader()->CanReadBytes(1)) {
        Clear();
        throw DataReaderException(std::wstring());
    }
    return true;
}

bool StatsMgr::Load(const char* path)
{
    Clear();
    if (path) {
        try {
            return ReadFile(path);
        } catch (const DataReaderException&) {
            // A file named by the caller stays where it is; only one found by the search below is
            // set apart.
            return false;
        }
    }
    const std::string folder = PlayerFile::UserDataDir();
    Win32Emulation::WIN32_FIND_DATAA found{};
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((folder + "stat_*.dat").c_str(), &found);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;
    // The search result holds the bare file name, so the folder is put back in front.
    const std::string file = folder + found.cFileName;
    Win32Emulation::FindClose(search);
    try {
        return ReadFile(file);
    } catch (const DataReaderException&) {
        // Set apart, under a name the search does not find, so that it is not
        // read again on every start; the statistics start afresh. No screen
        // shows them: the log says it.
        PlayerFile::KeptAside note;
        note.mLogOnly = true;
        PlayerFile::KeepAside(file, "statistics file", PlayerFile::Verdict::Damaged, 0, note);
        return false;
    }
}

// Adding, removing or reordering a call here, or changing the size of a counter array, changes the
// file layout and needs a new VERSION with a test on it, as the blocks below have.
void StatsMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // A version 1 file ends after the first level map and a version 2 file after the challenge
    // records, so the fields they lack must already be empty or zero.
    if (reading)
        Clear();
    int version = VERSION;
    sync.SyncLong(version);
    sync.SyncLong(mCreationTime);
    sync.SyncString(mName);
    sync.SyncLong(mLevelsRecorded);
    for (int& n : mCharacterCount)
        sync.SyncLong(n);
    for (int i = 0; i < NUM_RESULT_COUNTS; ++i) {
        sync.SyncLong(mCharacterWinCount[i]);
        sync.SyncLong(mCharacterLossCount[i]);
    }
    SyncLevelMap(sync, mLevelStats);
    // When writing, version is still VERSION, so this block and the next are both written.
    if (version > 1) {
        if (!reading) {
            PlayerFile::SyncCount(sync, mTrophyStats.size(), 12);
            for (auto& [id, stats] : mTrophyStats) {
                int key = id;
                sync.SyncLong(key);
                stats.SyncState(sync);
            }
        } else {
            const uint32_t count = PlayerFile::SyncCount(sync, 0, 12);
            for (uint32_t i = 0; i < count; ++i) {
                int id = 0;
                sync.SyncLong(id);
                TrophyStats stats;
                stats.SyncState(sync);
                mTrophyStats[id] = stats;
            }
        }
    }
    if (version >= 3) {
        for (int& n : mTrophyCharacterCount)
            sync.SyncLong(n);
        for (int i = 0; i < NUM_RESULT_COUNTS; ++i) {
            sync.SyncLong(mStageCharacterWinCount[i]);
            sync.SyncLong(mStageCharacterLossCount[i]);
        }
        SyncLevelMap(sync, mStageLevelStats);
    }
}

} // namespace Tando
