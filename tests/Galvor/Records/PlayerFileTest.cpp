// The player files' writes under failure: every write, sync and rename of a
// save is made to fail in turn, and a child process saving them is killed
// at many bytes written and at every sync and rename; after each, the file
// on disk is the old one or the new one, whole, and reads back.

#include "Galvor/Records/PlayerFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <string>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "support/PlayerFileFixture.h"

using namespace Tando;
using PlayerFileTest::Bytes;
using PlayerFileTest::Hex;
using PlayerFileTest::Out;
using PlayerFileTest::ReadFile;

namespace {

// What the stand-ins below do to the calls on files of the user-data folder.
enum class Fault { None, FailCall, CrashAtStep };

Fault gFault = Fault::None;
long gCallsLeft = 0; // FailCall: calls to let through before the failing one
long gStepsLeft = 0; // CrashAtStep: bytes, syncs and renames before the crash
long gCalls = 0;     // calls seen while a fault is armed

bool OnUserData(int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    return n > 0 && std::string(path, static_cast<size_t>(n)).find("/userdata") != std::string::npos;
}

// One step of the crash countdown; the child dies when none is left.
void Step()
{
    if (gStepsLeft-- == 0)
        _exit(0);
}

// True when this call is to fail.
bool FailThisCall()
{
    ++gCalls;
    return gFault == Fault::FailCall && gCallsLeft-- == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t n)
{
    using Fn = ssize_t (*)(int, const void*, size_t);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "write"));
    if (gFault == Fault::None || !OnUserData(fd))
        return real(fd, data, n);
    if (FailThisCall()) {
        errno = ENOSPC;
        return -1;
    }
    if (gFault == Fault::CrashAtStep) {
        const char* bytes = static_cast<const char*>(data);
        for (size_t i = 0; i < n; ++i) {
            Step();
            if (real(fd, bytes + i, 1) != 1)
                return -1;
        }
        return static_cast<ssize_t>(n);
    }
    return real(fd, data, n);
}

extern "C" int fsync(int fd)
{
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    if (gFault == Fault::None || !OnUserData(fd))
        return real(fd);
    if (FailThisCall()) {
        errno = EIO;
        return -1;
    }
    if (gFault == Fault::CrashAtStep)
        Step();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Fn = int (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    if (gFault == Fault::None || std::string(to).find("/userdata/") == std::string::npos)
        return real(from, to);
    if (FailThisCall()) {
        errno = EIO;
        return -1;
    }
    if (gFault == Fault::CrashAtStep)
        Step();
    const int result = real(from, to);
    if (gFault == Fault::CrashAtStep)
        Step();
    return result;
}

namespace {

// One kind of player file: how to write its old and its new content, and
// whether a file on disk reads back whole.
struct SaveCase {
    const char* name;
    std::string path;
    std::function<bool()> saveOld;
    std::function<bool()> saveNew;
    std::function<bool()> stillChanged; // after a failed save; null: no flag
    std::function<bool()> readsBack;
};

class PlayerFileFaultTest : public PlayerFileTest::UserDataTest {
protected:
    void TearDown() override { gFault = Fault::None; }

    std::vector<SaveCase> Cases()
    {
        std::vector<SaveCase> cases;
        cases.push_back({"users.dat", mDir + "users.dat",
                         [this] {
                             mProfiles.Clear();
                             mProfiles.AddProfile("one");
                             return mProfiles.Save();
                         },
                         [this] {
                             mProfiles.AddProfile("two");
                             mProfiles.AddProfile("three");
                             return mProfiles.Save();
                         },
                         [this] { return mProfiles.Changed(); },
                         [this] {
                             ProfileMgr back;
                             back.Load();
                             return back.GetProfileMap().size() == 1 || back.GetProfileMap().size() == 3;
                         }});
        cases.push_back({"user9.dat", mDir + "user9.dat",
                         [this] {
                             mProfile = PlayerInfo();
                             mProfile.mId = 9;
                             mProfile.mPacks[0].mClearedLevelSet = {"a", "b"};
                             return mProfile.SaveDetails();
                         },
                         [this] {
                             mProfile.mPacks[0].mClearedLevelSet.insert("c");
                             mProfile.mPlayer2Name = "someone";
                             mProfile.mChanged = true;
                             return mProfile.SaveDetails();
                         },
                         [this] { return mProfile.mChanged; },
                         [this] {
                             std::vector<uint8_t> bytes;
                             if (!PlayerFile::Read(mDir + "user9.dat", bytes))
                                 return false;
                             PlayerInfo back;
                             DataSync sync;
                             sync.StartReadMemory(bytes.data(), bytes.size(), false);
                             try {
                                 back.SyncDetails(sync);
                             } catch (const DataReaderException&) {
                                 return false;
                             }
                             return back.mPacks[0].mClearedLevelSet.size() >= 2;
                         }});
        cases.push_back({"highscores.dat", mDir + "highscores.dat",
                         [this] {
                             // Made-up names come from the C library's generator.
                             ::srandom(1);
                             mScores.PackScores(0).clear();
                             mScores.GetScores("lvl", false, 300000);
                             return mScores.Save();
                         },
                         [this] {
                             HighScoreEntry& best = mScores.GetScoreMap()["lvl"].front();
                             best.mName = "me";
                             best.mScore = 999999;
                             return mScores.Save();
                         },
                         nullptr,
                         [this] {
                             HighScoreMgr back;
                             return back.Load() && back.PackScores(0)["lvl"].size() == 10;
                         }});
        cases.push_back({"statistics", mDir + "stat_Bo_1.dat",
                         [this] {
                             mStats.Clear(1);
                             mStats.SetName("Bo");
                             mStats.GetStatsForLevel("a").mWins = 1;
                             return mStats.Save(nullptr);
                         },
                         [this] {
                             mStats.GetStatsForLevel("b").mWins = 2;
                             while (mStats.GetLevelsRecorded() < 7)
                                 mStats.IncLevelsRecorded();
                             return mStats.Save(nullptr);
                         },
                         nullptr,
                         [this] {
                             StatsMgr back;
                             return back.Load((mDir + "stat_Bo_1.dat").c_str()) && back.GetLevelStats().size() >= 1;
                         }});
        return cases;
    }

    ProfileMgr mProfiles;
    PlayerInfo mProfile;
    HighScoreMgr mScores;
    StatsMgr mStats;
};

} // namespace

TEST_F(PlayerFileFaultTest, AFailingCallAtAnyPointKeepsTheOldFileAndTheChangedMark)
{
    for (SaveCase& c : Cases()) {
        // The content of the old and the new save, made once without faults.
        ASSERT_TRUE(c.saveOld()) << c.name;
        const Bytes oldBytes = ReadFile(c.path);
        ASSERT_TRUE(c.saveNew()) << c.name;
        const Bytes newBytes = ReadFile(c.path);
        ASSERT_NE(Hex(oldBytes), Hex(newBytes)) << c.name;

        for (long failAt = 0;; ++failAt) {
            SetUp();
            ASSERT_TRUE(c.saveOld()) << c.name;
            gFault = Fault::FailCall;
            gCallsLeft = failAt;
            gCalls = 0;
            const bool saved = c.saveNew();
            const bool injected = gCallsLeft < 0;
            gFault = Fault::None;
            const std::string where = std::string(c.name) + " call " + std::to_string(failAt);
            const Bytes now = ReadFile(c.path);
            if (saved) {
                EXPECT_EQ(Hex(now), Hex(newBytes)) << where;
            } else {
                EXPECT_TRUE(injected) << where;
                EXPECT_EQ(Hex(now), Hex(oldBytes)) << where;
                if (c.stillChanged) {
                    EXPECT_TRUE(c.stillChanged()) << where;
                }
            }
            EXPECT_TRUE(c.readsBack()) << where;
            // Only the file itself is left beside the other saves.
            for (const std::string& name : PlayerFileTest::UserDataNames())
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << where << " " << name;
            if (!saved) {
                ASSERT_TRUE(c.saveNew()) << where; // the retry
                EXPECT_EQ(Hex(ReadFile(c.path)), Hex(newBytes)) << where;
            }
            if (!injected)
                break;
            ASSERT_LT(failAt, 20) << c.name;
        }
    }
}

TEST_F(PlayerFileFaultTest, ACrashAtAnyByteLeavesTheOldFileOrTheNewOne)
{
    for (SaveCase& c : Cases()) {
        ASSERT_TRUE(c.saveOld()) << c.name;
        const Bytes oldBytes = ReadFile(c.path);
        ASSERT_TRUE(c.saveNew()) << c.name;
        const Bytes newBytes = ReadFile(c.path);

        // The steps are the new file's bytes, one by one, then its sync, the
        // rename and what follows it. Every sixteenth of the bytes and every
        // later step is a crash point: a forked child costs much under the
        // sanitizers.
        const long byteSteps = static_cast<long>(newBytes.size());
        const long stride = byteSteps / 16 > 1 ? byteSteps / 16 : 1;
        size_t sawOld = 0;
        size_t sawNew = 0;
        for (long step = 0;; step += step < byteSteps - stride ? stride : 1) {
            SetUp();
            ASSERT_TRUE(c.saveOld()) << c.name;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                gFault = Fault::CrashAtStep;
                gStepsLeft = step;
                c.saveNew();
                _exit(7); // the save ran to its end before the crash point
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << c.name;
            const std::string where = std::string(c.name) + " step " + std::to_string(step);
            const Bytes now = ReadFile(c.path);
            const bool isOld = now == oldBytes;
            const bool isNew = now == newBytes;
            EXPECT_TRUE(isOld || isNew) << where << ": " << Hex(now);
            sawOld += isOld;
            sawNew += isNew;
            EXPECT_TRUE(c.readsBack()) << where;
            if (WEXITSTATUS(status) == 7)
                break;
            ASSERT_LT(step, 100000) << c.name;
        }
        // Crashes while the new file was written or synced left the old one;
        // from the rename on, the new one.
        EXPECT_GE(sawOld, 16u) << c.name;
        EXPECT_GE(sawNew, 2u) << c.name;
    }
}

TEST(PlayerFile, CountsAreCheckedAgainstTheBytesLeftWithoutOverflow)
{
    const Bytes bytes(16, 0);
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    EXPECT_NO_THROW(PlayerFile::CheckCount(sync, 4, 4));
    EXPECT_THROW(PlayerFile::CheckCount(sync, 5, 4), DataReaderException);
    EXPECT_THROW(PlayerFile::CheckCount(sync, 0xFFFFFFFFu, 0x100000000ull >> 1), DataReaderException);
    EXPECT_THROW(PlayerFile::CheckCount(sync, 0x80000000u, 2), DataReaderException);
    DataSync writing;
    writing.StartWriteMemory(32);
    EXPECT_NO_THROW(PlayerFile::CheckCount(writing, 0xFFFFFFFFu, 1000));
}

TEST(PlayerFile, ReadsAreBoundedAndWholeOrNothing)
{
    const std::string dir = PlayerFile::UserDataDir();
    PlayerFileTest::WriteFile(dir + "small", Bytes{1, 2, 3});
    std::vector<uint8_t> out{9};
    ASSERT_TRUE(PlayerFile::Read(dir + "small", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    std::vector<uint8_t> kept{9};
    EXPECT_FALSE(PlayerFile::Read(dir + "missing", kept));
    EXPECT_FALSE(PlayerFile::Read(dir, kept)); // a folder
    {
        FILE* big = std::fopen((dir + "big").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        std::fseek(big, static_cast<long>(PlayerFile::MAX_FILE_BYTES), SEEK_SET);
        std::fputc(0, big);
        std::fclose(big);
    }
    EXPECT_FALSE(PlayerFile::Read(dir + "big", kept));
    EXPECT_EQ(kept, std::vector<uint8_t>{9});
    std::remove((dir + "big").c_str());
}
