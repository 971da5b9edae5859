#pragma once

// The top-ten score tables: one per level (keyed by the level's file name)
// and one of whole adventures ("_adventure"), for each level pack, saved
// together to "userdata/highscores.dat" in the documents folder. A table
// never played is filled with made-up entries on first use.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/PlayerFile.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class DataSync;

class HighScoreMgr {
public:
    static constexpr int TABLE_SIZE = 10;
    static constexpr int VERSION = 3;

    typedef std::list<HighScoreEntry> ScoreList;
    typedef std::map<std::string, ScoreList, StringLessNoCase> ScoreMap;

    HighScoreMgr();
    virtual ~HighScoreMgr();

    // The active pack's tables.
    ScoreMap& GetScoreMap();
    // The key's table of the active pack, created and filled with defaults
    // when empty; null for an empty key, and with newOnly when no entry is
    // new. The stored table itself.
    ScoreList* GetScores(const std::string& key, bool newOnly, int aceScore);
    // Ten made-up entries stepping down from the ace score (or from a
    // default for aceScore -1).
    void CreateDefHighScores(ScoreList& list, const std::string& key, int aceScore);
    // True when the score earns a place. With commit the entry goes in,
    // flagged new, and the tables are saved; with reload the file is read
    // first, so that tables saved meanwhile are kept.
    bool Submit(const std::string& key, const std::string& name, int score, bool commit, bool reload, int aceScore);

    std::string GetPath() const;
    // Both packs' tables; false when the file cannot be written (the old one
    // then whole). A file there that does not read whole is kept aside
    // first, never written over.
    bool Save();
    // Empties both packs' tables and reads the file; false when it cannot be
    // read whole. What was read before the damage is kept, and the damaged
    // file is kept aside and said (PlayerFile::KeepAside).
    bool Load();
    void SyncState(DataSync& sync);

    // Own when the bytes read whole; else Damaged: cut short, or of this
    // build's version with bytes after its last table (an older version's
    // file is taken as it always was).
    static PlayerFile::Verdict Judge(const std::vector<uint8_t>& bytes);

    // A pack's tables: 0 the base pack, 1 the second.
    ScoreMap& PackScores(int pack) { return mScores[pack]; }

private:
    ScoreMap mScores[2]; // [0] the base pack, [1] the second

    // Reads the file into the given tables; false when it cannot be read
    // whole, the tables then holding what was read and a damaged file kept
    // aside.
    bool ReadFile(ScoreMap (&tables)[2]);
    // Reads bytes into the tables; false when they do not read whole, the
    // tables then holding what was read.
    static bool ReadBytes(const std::vector<uint8_t>& bytes, ScoreMap (&tables)[2]);
};

} // namespace Tando
