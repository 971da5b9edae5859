// The road to damaged and foreign files as a player meets them in a real X
// window: the points pressed, the player files written as the game writes
// them, noise, and the measures of what a screenshot shows (a notice over
// what it covers, the menu's sky). Shared by the walks through damaged
// content and through the player's own files.

#pragma once

#include "DataLib/DataSync.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "support/EndToEndRoad.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace XTest {

// Continue on the question of a level in progress; Restart Level in the
// board's menu and Restart on the question that follows; the profile link
// on the main menu, Create New User and OK on the profile list; OK on a
// one-line notice.
inline constexpr int kContinueX = 339, kContinueY = 575;
inline constexpr int kRestartLevelX = 308, kRestartLevelY = 467;
inline constexpr int kRestartYesX = 354, kRestartYesY = 440;
inline constexpr int kUserLinkX = 519, kUserLinkY = 133;
inline constexpr int kCreateUserX = 623, kCreateUserY = 526;
inline constexpr int kListOkX = 476, kListOkY = 680;
inline constexpr int kNoticeOkX = 512, kNoticeOkY = 452;
// The profile list's second row: the current player is first.
inline constexpr int kSecondRowX = 667, kSecondRowY = 206;

inline const char* const kKeptAside = "cannot be read; kept it aside as";
inline const char* const kStartMessageTitle = "Zindle cannot start";

// Ada from the first launch, then Bea from the profile list (user1.dat and
// user2.dat; Bea is the current player), and the program quit.
inline const std::vector<Step> kTwoPlayers = {
    {"01-loading", Act::LAUNCH, 0, 0, nullptr, Expect::LOG, "ELAPSED =", 500, nullptr},
    {"", Act::CLICK, kLoadingPlayX, kLoadingPlayY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 5000, nullptr},
    {"", Act::TYPE, 0, 0, "Ada", Expect::RUNS, "", 500, nullptr},
    {"", Act::KEY, 0, 0, "Return", Expect::LOG, "Main menu shown", 8000, nullptr},
    {"", Act::CLICK, kUserLinkX, kUserLinkY, nullptr, Expect::LOG, "Shown Tando::UserDialog", 5000, nullptr},
    {"", Act::CLICK, kCreateUserX, kCreateUserY, nullptr, Expect::LOG, "Shown Tando::NewUserDialog", 5000, nullptr},
    {"", Act::TYPE, 0, 0, "Bea", Expect::RUNS, "", 500, nullptr},
    {"02-two-players", Act::KEY, 0, 0, "Return", Expect::RUNS, "", 20000, nullptr},
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};

// The level in progress left through the board's menu (which saves it) and
// the program quit.
inline const std::vector<Step> kLeaveAndQuit = {
    {"", Act::CLICK, kBoardMenuX, kBoardMenuY, nullptr, Expect::LOG, "Shown Tando::OptionsDialog", 3000, nullptr},
    {"", Act::CLICK, kGameMainMenuX, kGameMainMenuY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kLeaveX, kLeaveY, nullptr, Expect::LOG, "Main menu shown", 3000, nullptr},
    {"", Act::CLICK, kQuitX, kQuitY, nullptr, Expect::LOG, "Shown Tando::GalvorDialog", 3000, nullptr},
    {"", Act::CLICK, kQuitYesX, kQuitYesY, nullptr, Expect::EXIT, "Quit confirmed", 0, nullptr},
};

inline std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::vector<char> Written(Tando::DataSync& sync)
{
    const Tando::DataWriter* writer = sync.GetWriter();
    const char* data = reinterpret_cast<const char*>(writer->GetDataPtr());
    return std::vector<char>(data, data + writer->GetDataLen());
}

// A new player Ann, as the game writes her list and her own file (id 1):
// the road to the files without a launch to make them.
inline void PutAnn(const std::string& userData)
{
    std::filesystem::create_directories(userData);
    Tando::ProfileMgr profiles;
    Tando::PlayerInfo& ann = profiles.GetProfileMap()["Ann"];
    ann.mName = "Ann";
    ann.mId = 1;
    ann.mUseStamp = 1;
    Tando::DataSync list;
    list.StartWriteMemory(32);
    profiles.SyncState(list);
    ASSERT_NO_FATAL_FAILURE(Put(userData + "users.dat", Written(list)));
    Tando::DataSync details;
    details.StartWriteMemory(32);
    ann.SyncDetails(details);
    ASSERT_NO_FATAL_FAILURE(Put(userData + "user1.dat", Written(details)));
}

// Bytes of noise whose first word, read as a version, is far beyond any.
inline std::vector<char> Noise(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<char> bytes(size);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    bytes[3] = static_cast<char>(0x70 | (bytes[3] & 0x0F));
    return bytes;
}

// Cuts the file to its first `keep` bytes, a link replaced by a file.
inline void CutShort(const std::string& path, size_t keep)
{
    std::vector<char> bytes = Bytes(path);
    ASSERT_GT(bytes.size(), keep) << path;
    bytes.resize(keep);
    std::filesystem::remove(path);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Share of the window's middle (where notices stand) that differs between
// two screens: a notice is drawn over what it covers.
inline double MiddleDifference(const Screenshot& a, const Screenshot& b)
{
    if (a.Empty() || a.width != b.width || a.height != b.height)
        return 0.0;
    int changed = 0, all = 0;
    for (int y = a.height / 3; y < a.height * 2 / 3; ++y) {
        for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
            int d = 0;
            for (size_t c = 0; c < 3; ++c)
                d += std::abs(a.rgb[i + c] - b.rgb[i + c]);
            changed += d > 60;
            ++all;
        }
    }
    return static_cast<double>(changed) / all;
}

// Share of the window's top right that is the day sky the main menu draws
// behind its buttons (a plain dark ground when its pictures are gone).
inline double SkyShare(const Screenshot& shot)
{
    int sky = 0, all = 0;
    for (int y = 0; y < std::min(40, shot.height); ++y) {
        for (int x = 640; x < std::min(1000, shot.width); ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 3;
            sky += shot.rgb[i + 2] > 150 && shot.rgb[i + 2] >= shot.rgb[i];
            ++all;
        }
    }
    return all ? static_cast<double>(sky) / all : 0.0;
}

// Share of the picture not in its most common colour: the text and frames
// on a plain ground.

// A walk on a folder of its own; the content, when a walk damages it, is a
// copy of the bundle as links.
class DamagedFilesRoad : public EndToEndRoad {
protected:
    void TearDown() override { unsetenv("ZINDLE_DATA"); }

    // The bundle as links, the content folder of the next launches.
    std::string CopyBundle()
    {
        const std::string bundle = BuildFolder() + "/LinuxShell/data";
        const std::string copy = mFolder + "/content";
        std::filesystem::create_directories(copy);
        for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(bundle)) {
            const std::filesystem::path to = copy / std::filesystem::relative(entry.path(), bundle);
            if (entry.is_directory())
                std::filesystem::create_directories(to);
            else
                std::filesystem::create_symlink(entry.path(), to);
        }
        return copy;
    }
    std::string UserData() const { return mFolder + "/data/zindle/userdata/"; }
};

} // namespace XTest
