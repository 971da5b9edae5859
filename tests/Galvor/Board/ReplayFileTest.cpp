// Replay files: the layouts of every version read back, damaged and newer
// files refused with what was whole kept, writes that appear only whole, and
// the caption rewrite of each layout.

#include "Galvor/Board/ReplayFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/Records/PlayerFile.h"
#include "support/ReplayFixtures.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

using ReplayFileTest = TandoTest::ReplayFolderTest;
using PlayerFileTest::ReadFile;
using PlayerFileTest::WriteFile;
// A file of the given layout: version, caption and time when the version
// carries them, the block count, then the blocks.
const auto MakeFile = TandoTest::ReplayFileBytes;

const Bytes BLOCK_A = {86, 0, 0, 0, 1, 2, 3};
const Bytes BLOCK_B = {9, 8, 7};

} // namespace

TEST_F(ReplayFileTest, ReadsEveryLayout)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool whole;
        uint32_t version;
        std::wstring caption;
        uint32_t time;
        std::vector<Bytes> blocks;
        ReplayFile::Fault fault;
    };
    // A file below the block layout is one bare stream, version included.
    const Bytes bare = {40, 0, 0, 0, 1, 0, 5, 6};
    // Older builds' files are not judged by what follows their blocks.
    Bytes olderWithMore = MakeFile(70, L"", 0, {BLOCK_B});
    olderWithMore.insert(olderWithMore.end(), {1, 2, 3});
    const auto none = ReplayFile::Fault::None;
    const Case cases[] = {
        {"current",
         MakeFile(86, L"Big shot", 1700000000, {BLOCK_A}),
         true,
         86,
         L"Big shot",
         1700000000,
         {BLOCK_A},
         none},
        {"two blocks", MakeFile(86, L"x", 5, {BLOCK_A, BLOCK_B}), true, 86, L"x", 5, {BLOCK_A, BLOCK_B}, none},
        {"no caption", MakeFile(70, L"", 0, {BLOCK_B}), true, 70, L"", 0, {BLOCK_B}, none},
        {"older, bytes after", olderWithMore, true, 70, L"", 0, {BLOCK_B}, none},
        {"bare stream", bare, true, 40, L"", 0, {bare}, none},
        {"no blocks", MakeFile(86, L"e", 1, {}), true, 86, L"e", 1, {}, ReplayFile::Fault::NoShot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile file;
        EXPECT_EQ(file.Read(c.bytes.data(), c.bytes.size()), c.whole);
        EXPECT_EQ(file.mVersion, c.version);
        EXPECT_EQ(file.mCaption, c.caption);
        EXPECT_EQ(file.mTime, c.time);
        EXPECT_EQ(file.mBlocks, c.blocks);
        EXPECT_TRUE(file.mHasHeader);
        EXPECT_EQ(file.mFault, c.fault);
    }
}

TEST_F(ReplayFileTest, DamagedFilesKeepWhatWasWholeBeforeTheFault)
{
    Bytes twoBlocks = MakeFile(86, L"cut", 3, {BLOCK_A, BLOCK_B});
    const Bytes cutInSecond(twoBlocks.begin(), twoBlocks.end() - 1);
    Bytes lying = MakeFile(86, L"lie", 3, {BLOCK_A});
    // The length word claims far more than the file holds.
    lying[lying.size() - BLOCK_A.size() - 2] = 0xFF;
    const Bytes headerCut = {86, 0, 0, 0, 8, 0};
    Bytes newer = MakeFile(86, L"n", 1, {BLOCK_A});
    newer[0] = 87;
    // The count lowered: the last block's length and bytes follow the blocks.
    Bytes countLowered = MakeFile(86, L"c", 1, {BLOCK_A, BLOCK_B});
    const size_t countAt = 4 + 2 + 4 * 1 + 4;
    ASSERT_EQ(countLowered[countAt], 2);
    countLowered[countAt] = 1;
    Bytes appended = MakeFile(86, L"a", 1, {BLOCK_A});
    appended.insert(appended.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    const auto damaged = ReplayFile::Fault::Damaged;
    struct Case {
        const char* name;
        Bytes bytes;
        bool hasHeader;
        size_t blocks;
        ReplayFile::Fault fault;
    };
    const Case cases[] = {
        {"second block cut", cutInSecond, true, 1, damaged},
        {"length beyond the file", lying, true, 0, damaged},
        {"caption cut", headerCut, false, 0, damaged},
        {"newer build", newer, false, 0, ReplayFile::Fault::Newer},
        {"empty", {}, false, 0, damaged},
        {"count lowered", countLowered, true, 1, damaged},
        {"bytes appended", appended, true, 1, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile file;
        EXPECT_FALSE(file.Read(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(file.mHasHeader, c.hasHeader);
        EXPECT_EQ(file.mBlocks.size(), c.blocks);
        EXPECT_EQ(file.mFault, c.fault);
    }
    ReplayFile missing;
    EXPECT_FALSE(missing.ReadFile(ReplayFile::PathForId(404)));
    EXPECT_EQ(missing.mFault, ReplayFile::Fault::Unreadable);
}

TEST_F(ReplayFileTest, WriteMakesTheFoldersAndReadsBack)
{
    const std::string path = ReplayFile::PathForId(1003);
    EXPECT_EQ(path, PlayerFile::UserDataDir() + "replays/Replay1003.qvr");
    ASSERT_TRUE(ReplayFile::Write(path, L"Héllo ☃", 1234, {BLOCK_A, BLOCK_B}));
    EXPECT_EQ(ReadFile(path), MakeFile(86, L"Héllo ☃", 1234, {BLOCK_A, BLOCK_B}));
    // Nothing but the replay is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(ReplayFile::Folder()), fs::directory_iterator()), 1);
}

TEST_F(ReplayFileTest, FailedWritesLeaveNoFileAndReportFailure)
{
    // The replay folder cannot be made: a plain file stands in its place.
    WriteFile(PlayerFile::UserDataDir() + "replays", {1});
    EXPECT_FALSE(ReplayFile::Write(ReplayFile::PathForId(1), L"a", 1, {BLOCK_A}));
    fs::remove(PlayerFile::UserDataDir() + "replays");

    // The final rename fails: a folder holds the replay's name.
    const std::string path = ReplayFile::PathForId(2);
    fs::create_directories(path + "/inside");
    EXPECT_FALSE(ReplayFile::Write(path, L"a", 1, {BLOCK_A}));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(ReplayFile::Folder()), fs::directory_iterator()), 1);
}

TEST_F(ReplayFileTest, CaptionRewriteKeepsTimeAndEveryBlock)
{
    const std::string path = ReplayFile::PathForId(7);
    WriteFile(path, MakeFile(86, L"old", 777, {BLOCK_A, BLOCK_B}));
    ASSERT_TRUE(ReplayFile::RewriteCaption(path, L"new name"));
    EXPECT_EQ(ReadFile(path), MakeFile(86, L"new name", 777, {BLOCK_A, BLOCK_B}));
}

TEST_F(ReplayFileTest, CaptionRewriteOfOlderLayoutsTakesTheModificationTime)
{
    const Bytes bare = {40, 0, 0, 0, 1, 0, 5, 6};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bytes> blocks;
    };
    const Case cases[] = {
        {"version 83", MakeFile(83, L"", 0, {BLOCK_A}), {BLOCK_A}},
        // The whole bare stream becomes the single block of a current file.
        {"version 40", bare, {bare}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ReplayFile::PathForId(8);
        WriteFile(path, c.file);
        ASSERT_TRUE(TandoTest::SetModificationTime(path, 1600000000));
        ASSERT_TRUE(ReplayFile::RewriteCaption(path, L"named"));
        EXPECT_EQ(ReadFile(path), MakeFile(86, L"named", 1600000000, c.blocks));
    }
}

TEST_F(ReplayFileTest, CaptionRewriteOfADamagedFileChangesNothing)
{
    const std::string missing = ReplayFile::PathForId(9);
    EXPECT_FALSE(ReplayFile::RewriteCaption(missing, L"x"));
    EXPECT_FALSE(fs::exists(missing));

    const Bytes whole = MakeFile(86, L"cut", 3, {BLOCK_A});
    Bytes countLowered = whole;
    countLowered[4 + 2 + 4 * 3 + 4] = 0;
    Bytes appended = whole;
    appended.push_back(7);
    const Bytes cases[] = {
        Bytes(whole.begin(), whole.end() - 2),
        countLowered,
        appended,
        MakeFile(86, L"none", 3, {}),
    };
    for (const Bytes& damaged : cases) {
        SCOPED_TRACE(damaged.size());
        const std::string path = ReplayFile::PathForId(10);
        WriteFile(path, damaged);
        EXPECT_FALSE(ReplayFile::RewriteCaption(path, L"x"));
        EXPECT_EQ(ReadFile(path), damaged);
    }
}

TEST_F(ReplayFileTest, ModificationTimeOfAMissingFileIsZero)
{
    EXPECT_EQ(ReplayFile::ModificationTime(ReplayFile::PathForId(404)), 0u);
}
