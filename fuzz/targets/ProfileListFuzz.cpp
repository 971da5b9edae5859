// The profile list "userdata/users.dat" as the profile manager reads it. A
// list may only be refused with the data library's exception; a list read
// whole gives each player an id of their own, and must write back and read
// again to the same profiles. Loaded at the start beside two whole player
// files, a list that is not this build's (its version, or bytes that do not
// read to its last byte) drops neither player without a word: it is said, and the list made
// again names both files and nothing else. A player added then takes an id
// that no listed player and no file has.

#include "fuzz/FuzzTarget.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"

namespace {

std::vector<uint8_t> Write(Tando::ProfileMgr& profiles)
{
    Tando::DataSync sync;
    Tando::DataWriter* writer = sync.StartWriteMemory(32);
    profiles.SyncState(sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

// The ids of the whole player files beside the list: 1, and 4, which the
// seeds' list names.
const uint32_t PLAYER_IDS[] = {1, 4};

void LoadBesidePlayers(const uint8_t* data, size_t size)
{
    // The player files live in the scratch folder's documents folder, so no
    // run touches the user's.
    static const std::string folder = [] {
        setenv("XDG_DATA_HOME", (ZindleFuzz::ScratchFolder() + "data").c_str(), 1);
        return Tando::PlayerFile::UserDataDir();
    }();
#ifdef ZINDLE_LIBFUZZER
    if (folder.compare(0, ZindleFuzz::ScratchFolder().size(), ZindleFuzz::ScratchFolder()) != 0)
        std::abort();
#endif
    if (folder.empty() || folder[0] != '/')
        std::abort();
    static const std::vector<uint8_t> details = [] {
        Tando::PlayerInfo player;
        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(64);
        player.SyncDetails(sync);
        return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    for (uint32_t id : PLAYER_IDS)
        WriteFile(folder + "user" + std::to_string(id) + ".dat", details.data(), details.size());
    WriteFile(folder + "users.dat", data, size);

    Tando::PlayerFile::TakeKeptAside();
    Tando::ProfileMgr profiles;
    profiles.Load();
    const bool told = !Tando::PlayerFile::TakeKeptAside().empty();
    std::set<uint32_t> listed;
    for (const auto& entry : profiles.GetProfileMap()) {
        if (!listed.insert(entry.second.mId).second)
            std::abort();
    }
    // A new player takes an id that no listed player and no file has.
    std::string name = "new";
    while (profiles.GetProfileMap().count(name) != 0)
        name += "+";
    const Tando::PlayerInfo* added = profiles.AddProfile(name);
    if (added == nullptr || added->mId == 0 || listed.count(added->mId) != 0)
        std::abort();
    for (uint32_t id : PLAYER_IDS) {
        if (added->mId == id)
            std::abort();
    }
    // This build's list, read to its last byte, is taken as it is: it may
    // name players whose files went, and leave out one whose file stayed.
    Tando::ProfileMgr probe;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    bool ours = false;
    try {
        int version = 0;
        sync.SyncLong(version);
        if (version == Tando::ProfileMgr::VERSION) {
            sync.StartReadMemory(data, size, false);
            probe.SyncState(sync);
            ours = !sync.GetReader()->CanReadBytes(1);
        }
    } catch (const Tando::DataReaderException&) {
    }
    if (ours && told)
        std::abort();
    if (ours)
        return;
    if (!told || listed != std::set<uint32_t>(std::begin(PLAYER_IDS), std::end(PLAYER_IDS)))
        std::abort();
}

} // namespace

ZINDLE_FUZZ_TARGET(ProfileList)
{
    LoadBesidePlayers(data, size);

    Tando::ProfileMgr profiles;
    Tando::DataSync sync;
    sync.StartReadMemory(data, size, false);
    try {
        profiles.SyncState(sync);
    } catch (const Tando::DataReaderException&) {
        return 0;
    }
    std::set<uint32_t> ids;
    for (const auto& entry : profiles.GetProfileMap()) {
        if (entry.second.mId >= profiles.NextId() && profiles.NextId() != 1)
            std::abort();
        if (!ids.insert(entry.second.mId).second)
            std::abort();
    }
    const std::vector<uint8_t> first = Write(profiles);
    Tando::ProfileMgr again;
    Tando::DataSync in;
    in.StartReadMemory(first.data(), first.size(), false);
    again.SyncState(in);
    if (Write(again) != first)
        std::abort();
    return 0;
}
