#include "Galvor/Records/ProfileMgr.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerFile.h"
#include "Win32Fakery/Log.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

// The name each id's player had in a list, as far as it reads. Where two
// entries hold one id, the file holds the progress of the one who used it
// last: that one's name.
std::map<uint32_t, std::string> NamesById(const ProfileMgr::ProfileMap& profiles)
{
    std::map<uint32_t, const PlayerInfo*> latest;
    for (const auto& entry : profiles) {
        const PlayerInfo*& taken = latest[entry.second.mId];
        if (!taken || entry.second.mUseStamp > taken->mUseStamp)
            taken = &entry.second;
    }
    std::map<uint32_t, std::string> names;
    for (const auto& entry : latest)
        names[entry.first] = entry.second->mName;
    return names;
}

// Calls `take` with the name of each entry of the player files' folder.
template <typename Take>
void EachFileName(Take take)
{
    Win32Emulation::WIN32_FIND_DATAA found{};
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((PlayerFile::UserDataDir() + "*").c_str(), &found);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return;
    do {
        take(std::string(found.cFileName));
    } while (Win32Emulation::FindNextFileA(search, &found));
    Win32Emulation::FindClose(search);
}

// The ids of the player files in the folder, as the game names them,
// ascending: the players a list names or ought to name. A damaged one is
// listed too, so that its player keeps their saved games; it is kept aside
// and said when that player is chosen, as with a list that names it.
std::vector<uint32_t> PlayerFileIds()
{
    std::vector<uint32_t> ids;
    EachFileName([&](const std::string& name) {
        uint32_t id = 0;
        if (PlayerFile::IdOfName(name, "user", ".dat", id, false))
            ids.push_back(id);
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every id a file of a profile in the folder is named by ("user%d.dat" and
// the saved games, and those kept aside), as the game names them.
std::set<uint32_t> FileIds()
{
    static const char* const PATTERNS[][2] = {
        {"user", ".dat"}, {"stage", ".sav"},  {"stagequorls", ".sav"},  {"arcade", ".sav"},
        {"duel", ".sav"}, {"trophy", ".sav"}, {"trophyquorls", ".sav"},
    };
    std::set<uint32_t> ids;
    EachFileName([&](const std::string& name) {
        for (const auto& pattern : PATTERNS) {
            uint32_t id = 0;
            if (PlayerFile::IdOfName(name, pattern[0], pattern[1], id, true))
                ids.insert(id);
        }
    });
    return ids;
}

// A free id from `from` on (`taken` holding every id a player or a file
// has); false when none is left.
bool FreeId(const std::set<uint32_t>& taken, uint32_t from, uint32_t& id)
{
    // Past every id taken while the range lasts, so that an id once used
    // is not soon given again; past the top, the first free one from
    // `from`. Among n taken ids one of any n + 1 in a row is free.
    id = from == 0 ? 1 : from;
    if (!taken.empty() && *taken.rbegin() != 0xFFFFFFFFu && id <= *taken.rbegin())
        id = *taken.rbegin() + 1;
    for (size_t tries = 0; tries <= taken.size(); ++tries) {
        if (taken.count(id) == 0)
            return true;
        id = id == 0xFFFFFFFFu ? 1 : id + 1;
    }
    return false;
}

// The player files a list put two or more players on, each with the names it
// gave and the one the file is now listed under, for the player to be told.
std::vector<PlayerFile::KeptAside::Shared> SharedFiles(const ProfileMgr::ProfileMap& listed,
                                                       const ProfileMgr::ProfileMap& now)
{
    std::map<uint32_t, std::vector<std::string>> namesById;
    for (const auto& entry : listed)
        namesById[entry.second.mId].push_back(entry.second.mName);
    std::vector<PlayerFile::KeptAside::Shared> shared;
    for (const auto& entry : now) {
        const auto names = namesById.find(entry.second.mId);
        if (names == namesById.end() || names->second.size() < 2)
            continue;
        PlayerFile::KeptAside::Shared file;
        file.mFile = "user" + std::to_string(entry.second.mId) + ".dat";
        file.mNames = names->second;
        file.mKeeper = entry.second.mName;
        shared.push_back(std::move(file));
    }
    return shared;
}

} // namespace

ProfileMgr::ProfileMgr()
{
    Clear();
}

ProfileMgr::~ProfileMgr() = default;

void ProfileMgr::Clear()
{
    mProfiles.clear();
    mNextId = 1;
    mNextUseStamp = 1;
}

PlayerInfo* ProfileMgr::GetProfile(const std::string& name)
{
    auto it = mProfiles.find(name);
    if (it == mProfiles.end())
        return nullptr;
    it->second.LoadDetails();
    it->second.mUseStamp = mNextUseStamp++;
    return &it->second;
}

PlayerInfo* ProfileMgr::GetAnyProfile()
{
    if (mProfiles.empty())
        return nullptr;
    return GetProfile(mProfiles.begin()->first);
}

uint32_t ProfileMgr::HighestFileId()
{
    const std::set<uint32_t> ids = FileIds();
    return ids.empty() ? 0 : *ids.rbegin();
}

PlayerInfo* ProfileMgr::AddProfile(const std::string& name, const PlayerInfo* current)
{
    if (mProfiles.count(name) != 0)
        return nullptr;
    // A new player's files are no one's: not a listed player's (a list past
    // its top id starts again from 1), nor a file's in the folder (a lost or
    // damaged list, or a file kept aside).
    std::set<uint32_t> taken = FileIds();
    for (const auto& entry : mProfiles)
        taken.insert(entry.second.mId);
    uint32_t id = 0;
    if (!FreeId(taken, mNextId, id)) {
        Log(LogLevel::Error, "ProfileMgr", "No player id is free for %s: every one is taken", name.c_str());
        return nullptr;
    }
    PlayerInfo& profile = mProfiles[name];
    profile.mName = name;
    profile.mId = id;
    mNextId = id == 0xFFFFFFFFu ? 1 : id + 1;
    profile.mUseStamp = mNextUseStamp++;
    mChanged = true;
    DeleteOldProfiles(&profile, current);
    return &profile;
}

bool ProfileMgr::RenameProfile(const std::string& oldName, const std::string& newName)
{
    auto it = mProfiles.find(oldName);
    if (it == mProfiles.end())
        return false;
    if (CompareNoCase(oldName.c_str(), newName.c_str()) == 0) {
        it->second.mName = newName;
        mChanged = true;
        return true;
    }
    auto inserted = mProfiles.emplace(newName, it->second);
    if (!inserted.second)
        return false;
    mProfiles.erase(it);
    inserted.first->second.mName = newName;
    mChanged = true;
    return true;
}

bool ProfileMgr::DeleteProfile(const std::string& name)
{
    auto it = mProfiles.find(name);
    if (it == mProfiles.end())
        return false;
    DeleteProfile(it);
    return true;
}

void ProfileMgr::DeleteProfile(ProfileMap::iterator it)
{
    // Files named by an id another player holds are that player's too.
    const uint32_t id = it->second.mId;
    const bool shared = std::any_of(mProfiles.begin(), mProfiles.end(), [&](const ProfileMap::value_type& entry) {
        return &entry.second != &it->second && entry.second.mId == id;
    });
    if (shared)
        Log(LogLevel::Warning, "ProfileMgr", "Deleting %s keeps the files of id %u: another player has them",
            it->second.mName.c_str(), id);
    else
        it->second.DeleteUserFiles();
    mProfiles.erase(it);
    mChanged = true;
}

void ProfileMgr::DeleteOldestProfile(const PlayerInfo* keep, const PlayerInfo* keepToo)
{
    auto oldest = mProfiles.end();
    for (auto it = mProfiles.begin(); it != mProfiles.end(); ++it) {
        if (&it->second == keep || &it->second == keepToo)
            continue;
        if (oldest == mProfiles.end() || it->second.mUseStamp < oldest->second.mUseStamp)
            oldest = it;
    }
    if (oldest != mProfiles.end())
        DeleteProfile(oldest);
}

void ProfileMgr::DeleteOldProfiles(const PlayerInfo* keep, const PlayerInfo* keepToo)
{
    while (mProfiles.size() > MAX_PROFILES) {
        const size_t before = mProfiles.size();
        DeleteOldestProfile(keep, keepToo);
        if (mProfiles.size() == before)
            break;
    }
}

void ProfileMgr::SyncState(DataSync& sync)
{
    int version = VERSION;
    sync.SyncLong(version);
    if (sync.GetReader()) {
        sync.SetVersion(version);
        if (version > VERSION)
            return;
        // No build wrote a version below the first: six zero bytes are no
        // list of nobody.
        if (version < 1)
            throw DataReaderException(L"Profile list version " + std::to_wstring(version));
        mProfiles.clear();
        int count = 0;
        sync.SyncShort(count);
        // Entries are taken one by one, so that the whole ones before any
        // damage stay in the map. The count is 16-bit and each entry takes
        // at least ten bytes or throws: nothing grows beyond the bytes.
        uint32_t highestId = 0;
        uint32_t highestStamp = 0;
        for (int i = 0; i < count; ++i) {
            PlayerInfo profile;
            profile.SyncSummary(sync);
            if (profile.mId > highestId)
                highestId = profile.mId;
            if (profile.mUseStamp > highestStamp)
                highestStamp = profile.mUseStamp;
            auto it = mProfiles.find(profile.mName);
            if (it != mProfiles.end())
                it->second = profile;
            else
                mProfiles.emplace(profile.mName, profile);
        }
        // Two players on one id would share one set of files: the list is
        // damaged (the players it names stay in the map for the caller).
        std::set<uint32_t> ids;
        for (const auto& entry : mProfiles) {
            if (!ids.insert(entry.second.mId).second)
                throw DataReaderException(L"Two players on id " + std::to_wstring(entry.second.mId));
        }
        // Ids and stamps at the top of the range start again from 1 rather
        // than wrap to 0.
        mNextId = highestId == 0xFFFFFFFFu ? 1 : highestId + 1;
        mNextUseStamp = highestStamp == 0xFFFFFFFFu ? 1 : highestStamp + 1;
        return;
    }
    int count = static_cast<int>(mProfiles.size() & 0xFFFF);
    sync.SyncShort(count);
    int written = 0;
    for (auto& entry : mProfiles) {
        if (written++ == count)
            break;
        entry.second.SyncSummary(sync);
    }
}

std::string ProfileMgr::GetPath() const
{
    return PlayerFile::UserDataDir() + "users.dat";
}

bool ProfileMgr::Save()
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncState(sync);
    if (!PlayerFile::WriteOwn(GetPath(), writer->GetDataPtr(), writer->GetDataLen(), "profile list", Judge))
        return false;
    mChanged = false;
    return true;
}

PlayerFile::Verdict ProfileMgr::Judge(const std::vector<uint8_t>& bytes)
{
    int32_t version = 0;
    if (!PlayerFile::LeadingVersion(bytes, version))
        return PlayerFile::Verdict::Damaged;
    ProfileMgr probe;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        if (!PlayerFile::IsNewerVersion(version, VERSION)) {
            probe.SyncState(sync);
            // This build writes its list whole and reads it to the last
            // byte: one that ends before it lost or changed entries.
            if (version > VERSION || sync.GetReader()->CanReadBytes(1))
                return PlayerFile::Verdict::Damaged;
            return PlayerFile::Verdict::Own;
        }
        // A newer list's header: its version and a count of entries that
        // the bytes can hold.
        sync.SyncLong(version);
        int count = 0;
        sync.SyncShort(count);
        PlayerFile::CheckCount(sync, static_cast<uint32_t>(count), 2 + 4 + 4);
    } catch (const DataReaderException&) {
        return PlayerFile::Verdict::Damaged;
    }
    return PlayerFile::Verdict::Newer;
}

void ProfileMgr::Load()
{
    // A list this build cannot take as its own is kept aside, so that the
    // next save does not write over the players it names, and the list is
    // made again from the players' own files, so that no player is lost
    // with it. That holds too when it cannot be moved (the next save says
    // so) and when it is gone while the players' files are still there.
    const std::string path = GetPath();
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        if (PlayerFile::Exists(path)) {
            Rebuild({});
            PlayerFile::KeepAside(path, "profile list", PlayerFile::Verdict::Damaged);
            return;
        }
        // No list and no players: a first launch.
        if (PlayerFileIds().empty())
            return;
        Log(LogLevel::Warning, "ProfileMgr", "The profile list %s is missing; listing the players from their files",
            path.c_str());
        Rebuild({});
        PlayerFile::KeptAside note;
        note.mWhat = "profile list";
        note.mPath = path;
        note.mMissing = true;
        PlayerFile::Tell(std::move(note));
        return;
    }
    const PlayerFile::Verdict verdict = Judge(bytes);
    int32_t version = 0;
    PlayerFile::LeadingVersion(bytes, version);
    Clear();
    if (verdict == PlayerFile::Verdict::Own) {
        // Judge read it whole as it is read here.
        DataSync sync;
        sync.StartReadMemory(bytes.data(), bytes.size(), false);
        SyncState(sync);
        return;
    }
    const ProfileMap listed = WholeEntries(bytes, verdict);
    Rebuild(NamesById(listed));
    PlayerFile::KeptAside note;
    note.mShared = SharedFiles(listed, mProfiles);
    PlayerFile::KeepAside(path, "profile list", verdict, version, std::move(note));
}

ProfileMgr::ProfileMap ProfileMgr::WholeEntries(const std::vector<uint8_t>& bytes, PlayerFile::Verdict verdict)
{
    // A newer build's entries are taken only when they read as this build's
    // to the file's end, with an id each: else they are of another layout,
    // and a name could land on another player's file.
    std::vector<uint8_t> asOurs;
    if (verdict == PlayerFile::Verdict::Newer) {
        asOurs = {uint8_t(VERSION), 0, 0, 0};
        asOurs.insert(asOurs.end(), bytes.begin() + 4, bytes.end());
    }
    const std::vector<uint8_t>& read = verdict == PlayerFile::Verdict::Newer ? asOurs : bytes;
    ProfileMgr probe;
    DataSync sync;
    sync.StartReadMemory(read.data(), read.size(), false);
    try {
        probe.SyncState(sync);
        if (verdict == PlayerFile::Verdict::Newer && sync.GetReader()->CanReadBytes(1))
            return ProfileMap();
    } catch (const DataReaderException& e) {
        if (verdict == PlayerFile::Verdict::Newer)
            return ProfileMap();
        Log(LogLevel::Warning, "ProfileMgr", "The profile list %s is damaged: %s", probe.GetPath().c_str(),
            WStringToString(e.GetMessage()).c_str());
    }
    return probe.mProfiles;
}

void ProfileMgr::Rebuild(const std::map<uint32_t, std::string>& names)
{
    Clear();
    for (uint32_t id : PlayerFileIds()) {
        if (mProfiles.size() >= MAX_PROFILES)
            break;
        PlayerInfo profile;
        profile.mId = id;
        // A player whose name went with the list is named by the number of
        // the file, which the player can rename.
        const auto named = names.find(id);
        std::string name = named != names.end() ? named->second : "Player " + std::to_string(id);
        for (int n = 2; mProfiles.count(name) != 0; ++n)
            name = "Player " + std::to_string(id) + "-" + std::to_string(n);
        profile.mName = name;
        profile.mUseStamp = mNextUseStamp++;
        mProfiles.emplace(name, profile);
    }
    const uint32_t onDisk = HighestFileId();
    mNextId = onDisk == 0xFFFFFFFFu ? 1 : onDisk + 1;
    mChanged = !mProfiles.empty();
}

} // namespace Tando
