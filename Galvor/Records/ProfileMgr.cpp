#include "Galvor/Records/ProfileMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerFile.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

// The number between prefix and suffix of a file name made of nothing else.
bool IdOfFile(const std::string& name, const char* prefix, const char* suffix, uint32_t& id)
{
    const std::string p(prefix);
    const std::string s(suffix);
    if (name.size() <= p.size() + s.size() || name.compare(0, p.size(), p) != 0 ||
        name.compare(name.size() - s.size(), s.size(), s) != 0)
        return false;
    const std::string digits = name.substr(p.size(), name.size() - p.size() - s.size());
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull)
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// Whether a player's own file reads whole; one of a newer game counts, its
// player is kept.
bool WholePlayerFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes) || bytes.size() < 4)
        return false;
    const int32_t version = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (uint32_t(bytes[1]) << 8) |
                                                 (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24));
    if (version > PlayerInfo::VERSION)
        return true;
    if (version < PlayerInfo::OLDEST_VERSION)
        return false;
    PlayerInfo probe;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        probe.SyncDetails(sync);
    } catch (const DataReaderException&) {
        return false;
    }
    return true;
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
    static const char* const PATTERNS[][2] = {
        {"user", ".dat"}, {"stage", ".sav"},  {"stagequorls", ".sav"},  {"arcade", ".sav"},
        {"duel", ".sav"}, {"trophy", ".sav"}, {"trophyquorls", ".sav"},
    };
    uint32_t highest = 0;
    Win32Emulation::WIN32_FIND_DATAA found{};
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((PlayerFile::UserDataDir() + "*").c_str(), &found);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = found.cFileName;
        for (const auto& pattern : PATTERNS) {
            uint32_t id = 0;
            if (IdOfFile(name, pattern[0], pattern[1], id) && id > highest)
                highest = id;
        }
    } while (Win32Emulation::FindNextFileA(search, &found));
    Win32Emulation::FindClose(search);
    return highest;
}

PlayerInfo* ProfileMgr::AddProfile(const std::string& name, const PlayerInfo* current)
{
    if (mProfiles.count(name) != 0)
        return nullptr;
    // A lost or damaged list must not hand an old profile's files to a new
    // player.
    const uint32_t onDisk = HighestFileId();
    if (onDisk >= mNextId)
        mNextId = onDisk + 1;
    PlayerInfo& profile = mProfiles[name];
    profile.mName = name;
    profile.mId = mNextId++;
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
        mProfiles.clear();
        int count = 0;
        sync.SyncShort(count);
        // A name's byte count, a stamp and an id.
        PlayerFile::CheckCount(sync, static_cast<uint32_t>(count), 2 + 4 + 4);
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
    if (!PlayerFile::WriteVersioned(GetPath(), writer->GetDataPtr(), writer->GetDataLen(), VERSION))
        return false;
    mChanged = false;
    return true;
}

void ProfileMgr::Load()
{
    // A list that cannot be read is kept aside, so that the next save does
    // not write over the players it names, and the list is made again from
    // the players' own files, so that no player is lost with it.
    const std::string path = GetPath();
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(path, bytes)) {
        if (PlayerFile::Exists(path) && PlayerFile::KeepDamaged(path, "profile list"))
            Rebuild({});
        return;
    }
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    try {
        SyncState(sync);
    } catch (const DataReaderException&) {
        // The names read before the damage are still the players' own.
        std::map<uint32_t, std::string> names;
        for (const auto& entry : mProfiles)
            names[entry.second.mId] = entry.second.mName;
        Clear();
        if (PlayerFile::KeepDamaged(path, "profile list"))
            Rebuild(names);
    }
}

void ProfileMgr::Rebuild(const std::map<uint32_t, std::string>& names)
{
    Clear();
    std::vector<uint32_t> ids;
    Win32Emulation::WIN32_FIND_DATAA found{};
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((PlayerFile::UserDataDir() + "*").c_str(), &found);
    if (search != Win32Emulation::INVALID_HANDLE_VALUE) {
        do {
            uint32_t id = 0;
            if (IdOfFile(found.cFileName, "user", ".dat", id) && id != 0)
                ids.push_back(id);
        } while (Win32Emulation::FindNextFileA(search, &found));
        Win32Emulation::FindClose(search);
    }
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) {
        if (mProfiles.size() >= MAX_PROFILES)
            break;
        PlayerInfo profile;
        profile.mId = id;
        if (!WholePlayerFile(profile.GetDetailsPath()))
            continue;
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
