/*
 * Keeps the score tables of both level packs and moves them to and from one file. Lookups and
 * submissions work on the active pack's map and fill an empty table before using it. A committed
 * score may first refresh the tables from the file, then goes in and is saved. Reading, writing
 * and judging a file all run through SyncState, so they share one layout.
 */
#include "Galvor/Records/HighScoreMgr.h"

#include <cstdlib>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Records/PlayerFile.h"

namespace Tando {

namespace {

const char* const DEFAULT_NAMES[32] = {
    "Ada",  "Bram", "Cleo", "Dario", "Elin", "Finn", "Greta", "Hugo", "Iris", "Jonas", "Kira",
    "Lars", "Mila", "Nils", "Olga",  "Pia",  "Quin", "Rosa",  "Sven", "Tove", "Ugo",   "Vera",
    "Wim",  "Xena", "Yves", "Zora",  "Anke", "Bodo", "Carla", "Dirk", "Edda", "Fritz",
};

// The kind of file the player is told of.
const char HIGH_SCORE_FILE[] = "high score file";

int ActivePack()
{
    // Every pack number but 1 gives 0, so the result is a valid index into the two maps.
    return GetGameServices().LevelPack() == 1 ? 1 : 0;
}

// A table count, then each table: its key, an entry count and the entries.
void SyncTables(DataSync& sync, HighScoreMgr::ScoreMap& tables)
{
    // A key's byte count and an entry count; a name's byte count and a score.
    const size_t minTable = 2 + 4;
    const size_t minEntry = 2 + 4;
    if (!sync.GetReader()) {
        PlayerFile::SyncCount(sync, tables.size(), minTable);
        for (auto& [key, list] : tables) {
            // The map's key is const while SyncString needs a string it could fill, hence the
            // copy.
            std::string name = key;
            sync.SyncString(name);
            PlayerFile::SyncCount(sync, list.size(), minEntry);
            for (HighScoreEntry& entry : list)
                entry.SyncState(sync);
        }
        return;
    }
    tables.clear();
    // The 0 passed in is replaced by the stored count. SyncCount throws when the bytes left cannot
    // hold that many tables, so a damaged count does not drive the loop: 1000 tables need at least
    // 6000 bytes.
    const uint32_t count = PlayerFile::SyncCount(sync, 0, minTable);
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        sync.SyncString(key);
        const uint32_t entries = PlayerFile::SyncCount(sync, 0, minEntry);
        HighScoreMgr::ScoreList& list = tables[key];
        // A key stored twice finds its first list here; the later table replaces it instead of
        // being joined to it.
        list.clear();
        for (uint32_t e = 0; e < entries; ++e) {
            // Entries past the tenth are read all the same, or the next table's key would be taken
            // from the middle of this one.
            HighScoreEntry entry;
            entry.SyncState(sync);
            // A table holds ten at most, best first as stored.
            if (list.size() < static_cast<size_t>(HighScoreMgr::TABLE_SIZE))
                list.push_back(entry);
        }
    }
}

} // namespace

HighScoreMgr::HighScoreMgr() = default;

HighScoreMgr::~HighScoreMgr() = default;

HighScoreMgr::ScoreMap& HighScoreMgr::GetScoreMap()
{
    return mScores[ActivePack()];
}

HighScoreMgr::ScoreList* HighScoreMgr::GetScores(const std::string& key, bool newOnly, int aceScore)
{
    if (key.empty())
        return nullptr;
    // Asking for a key is enough to create its table, which the next Save then writes with its
    // made-up entries.
    ScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, aceScore);
    if (newOnly) {
        for (const HighScoreEntry& entry : list) {
            if (entry.mIsNew)
                return &list;
        }
        return nullptr;
    }
    return &list;
}

void HighScoreMgr::CreateDefHighScores(ScoreList& list, const std::string& key, int aceScore)
{
    list.clear();
    const bool adventure = key == "_adventure";
    // An ace score of 300000 gives 300000, then 225000 after the first step of 75000, then 25000
    // less each time down to 50000, where the last two entries both stand. Without an ace score an
    // adventure runs from 20000000 to 5000000 and a level from 300000 to 210000.
    long long score = aceScore != -1 ? aceScore : (adventure ? 20000000 : 300000);
    for (int i = 0; i < TABLE_SIZE; ++i) {
        HighScoreEntry entry;
        entry.mName = DEFAULT_NAMES[::random() % 32];
        entry.mScore = static_cast<int>(score);
        list.push_back(entry);
        if (aceScore != -1) {
            long long step = 25000;
            if (i == 0)
                step = aceScore >= 400000 ? 100000 : (aceScore >= 300000 ? 75000 : 50000);
            score -= step;
            if (score < 50000)
                score = 50000;
        } else if (adventure) {
            score -= i == 0 ? 3000000 : 1500000;
        } else {
            score -= 10000;
        }
    }
}

bool HighScoreMgr::Submit(const std::string& key, const std::string& name, int score, bool commit, bool reload,
                          int aceScore)
{
    if (score <= 0 || key.empty())
        return false;
    ScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, aceScore);
    // The flags go before the place is known, so a refused score or a call without commit leaves
    // no entry of this table marked new.
    for (HighScoreEntry& entry : list)
        entry.mIsNew = false;
    auto place = list.begin();
    // An equal score goes below those already there: 400 sent to 500, 400, 300 takes the third
    // place. In a full table a score equal to the last one therefore earns none.
    while (place != list.end() && place->mScore >= score)
        ++place;
    if (place == list.end() && list.size() >= static_cast<size_t>(TABLE_SIZE))
        return false;
    if (!commit)
        return true;
    if (reload) {
        // Only a whole file replaces the tables: a damaged one must not
        // make the save below write a part of them back.
        ScoreMap tables[2];
        if (ReadFile(tables)) {
            mScores[0].swap(tables[0]);
            mScores[1].swap(tables[1]);
        }
        // The swap leaves list and place pointing into the old tables, so the search starts afresh
        // on the new ones. The score may no longer earn a place there. Passing reload as false
        // ends the recursion after this one call.
        return Submit(key, name, score, true, false, aceScore);
    }
    HighScoreEntry entry;
    entry.mName = name;
    entry.mScore = score;
    entry.mIsNew = true;
    list.insert(place, entry);
    while (list.size() > static_cast<size_t>(TABLE_SIZE))
        list.pop_back();
    Save();
    return true;
}

std::string HighScoreMgr::GetPath() const
{
    return PlayerFile::UserDataDir() + "highscores.dat";
}

bool HighScoreMgr::Save()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(4096);
    SyncState(sync);
    // Judge is run on the file already at the path, not on the bytes about to be written.
    return PlayerFile::WriteOwn(GetPath(), writer->GetDataPtr(), writer->GetDataLen(), HIGH_SCORE_FILE, &Judge);
}

bool HighScoreMgr::ReadBytes(const std::vector<uint8_t>& bytes, ScoreMap (&tables)[2])
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    // A separate object takes the read, since SyncState empties its own maps first and the
    // caller's must not be touched before the outcome is known.
    HighScoreMgr reader;
    bool whole = true;
    try {
        reader.SyncState(sync);
        // This build writes the tables whole: a read that ends before the
        // last byte took its later tables from the wrong bytes.
        int32_t version = 0;
        whole =
            !(PlayerFile::LeadingVersion(bytes, version) && version == VERSION && sync.GetReader()->CanReadBytes(1));
    } catch (const DataReaderException&) {
        whole = false;
    }
    // Swapped on failure too: this is how the tables read before an exception reach the caller.
    tables[0].swap(reader.mScores[0]);
    tables[1].swap(reader.mScores[1]);
    return whole;
}

PlayerFile::Verdict HighScoreMgr::Judge(const std::vector<uint8_t>& bytes)
{
    ScoreMap tables[2];
    return ReadBytes(bytes, tables) ? PlayerFile::Verdict::Own : PlayerFile::Verdict::Damaged;
}

bool HighScoreMgr::ReadFile(ScoreMap (&tables)[2])
{
    std::vector<uint8_t> bytes;
    // A file that cannot be opened or read in full ends here, with the given tables untouched and
    // nothing set aside.
    if (!PlayerFile::Read(GetPath(), bytes))
        return false;
    if (ReadBytes(bytes, tables))
        return true;
    // Set apart now, so that the player hears of it at the start and no
    // save writes the part that was read over the rest.
    PlayerFile::KeepAside(GetPath(), HIGH_SCORE_FILE, PlayerFile::Verdict::Damaged);
    return false;
}

bool HighScoreMgr::Load()
{
    // ReadFile leaves the tables alone when there is no file, so they have to be emptied here
    // first.
    mScores[0].clear();
    mScores[1].clear();
    return ReadFile(mScores);
}

void HighScoreMgr::SyncState(DataSync& sync)
{
    int version = VERSION;
    sync.SyncLong(version);
    if (sync.GetReader()) {
        mScores[0].clear();
        mScores[1].clear();
    }
    // A version 2 file holds the base pack only and version 3 adds the second; version 1 brings no
    // tables. Writing starts from VERSION, so it passes both tests.
    if (version > 1)
        SyncTables(sync, mScores[0]);
    if (version >= 3)
        SyncTables(sync, mScores[1]);
}

} // namespace Tando
