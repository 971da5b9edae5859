#pragma once

// The player profiles of the device, keyed by name without regard to case,
// with the id that names each profile's files and a use stamp that tells the
// least recently used one. The list lives in "userdata/users.dat" in the
// documents folder; each profile reads its own details when handed out.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class DataSync;

class ProfileMgr {
public:
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_PROFILES = 200;

    typedef std::map<std::string, PlayerInfo, StringLessNoCase> ProfileMap;

    ProfileMgr();
    virtual ~ProfileMgr();

    // Empties the map (files stay); ids and stamps start again from 1.
    void Clear();
    ProfileMap& GetProfileMap() { return mProfiles; }
    // The profile of the name (ignoring case) with its details read, now the
    // most recently used; null when there is none.
    PlayerInfo* GetProfile(const std::string& name);
    // The first profile in name order, as GetProfile; null when none.
    PlayerInfo* GetAnyProfile();
    // A new profile with every default; null when the name is taken, or
    // when every id is taken (logged). Its id is no listed player's and no
    // file's in the folder (kept aside too), never 0: above them all while
    // the range lasts, else the first free one. Deletes the least recently
    // used profiles beyond 200, never the new one nor `current`.
    PlayerInfo* AddProfile(const std::string& name, const PlayerInfo* current = nullptr);
    bool RenameProfile(const std::string& oldName, const std::string& newName);
    bool DeleteProfile(const std::string& name);
    // The profile's files (unless another entry holds its id), then its
    // entry.
    void DeleteProfile(ProfileMap::iterator it);
    // The profile with the smallest use stamp (the first in name order among
    // equal ones), passing over the profiles named to keep.
    void DeleteOldestProfile(const PlayerInfo* keep = nullptr, const PlayerInfo* keepToo = nullptr);
    void DeleteOldProfiles(const PlayerInfo* keep = nullptr, const PlayerInfo* keepToo = nullptr);

    // Reading stops after a version above 1, leaving the map as it was; a
    // version below 1 (no build's) throws the data library's exception.
    // Entries are read one by one: on damage the whole ones before it stay
    // in the map. A list with two players on one id throws once every entry
    // is read (they stay in the map).
    void SyncState(DataSync& sync);
    // A list file read whole: Own when it reads to its last byte (a version
    // of 1 and entries with an id each), Newer when a newer build's version and a count its
    // bytes can hold head it, else Damaged (a version of 0 or below too).
    static PlayerFile::Verdict Judge(const std::vector<uint8_t>& bytes);
    std::string GetPath() const;
    // Writes the list; true clears mChanged. On false the old file is whole
    // and the list stays changed. A list file that is not this build's is
    // kept aside first.
    bool Save();
    bool SaveIfDirty() { return !mChanged || Save(); }
    // Reads the list. A damaged one or a newer build's is kept aside (and
    // said, with the players it put on one file) and the list made again
    // from the players' own files, each under the name its whole entries
    // still give the id (a newer one's only when they read to its end as
    // this build's), else "Player <id>". A list that cannot be moved is made
    // again all the same (it stays, and the next save says so). No list
    // while player files are there: made again, and said as missing. No
    // list and no player files (a first launch): nothing changes. A list
    // made again leaves Changed() true for the caller to write.
    void Load();

    // The highest id of a profile's file in the folder ("user%d.dat" and the
    // saved games, and those kept aside), as the game names them; 0 when
    // there is none.
    static uint32_t HighestFileId();

    // The id the next new profile takes and the use stamp the next chosen
    // profile takes.
    uint32_t NextId() const { return mNextId; }
    uint32_t NextUseStamp() const { return mNextUseStamp; }
    // Added, renamed or deleted since the last save.
    bool Changed() const { return mChanged; }

private:
    // The list made again from the player files in the folder (a damaged
    // one too: it is kept aside when its player is chosen), named as `names`
    // has them by id, else "Player <id>"; the list then needs saving.
    void Rebuild(const std::map<uint32_t, std::string>& names);
    // The entries of a list this build cannot take as its own that may still
    // name their players: the whole ones before the damage, or all of a
    // newer one that reads to its end as this build's; else none.
    static ProfileMap WholeEntries(const std::vector<uint8_t>& bytes, PlayerFile::Verdict verdict);

    ProfileMap mProfiles;
    uint32_t mNextId = 1;
    uint32_t mNextUseStamp = 1;
    // Added, renamed or deleted since the last save.
    bool mChanged = false;
};

} // namespace Tando
