/*
 * Drives AtomicFile on the real file system. New bytes go to a temporary file whose name is made
 * from the target's, and Commit renames that file over the target, so a reader finds the old
 * content or the new, not a mixture. The tests write in the folder from ScratchDir and then
 * inspect it with ReadFile and Names, where a forgotten temporary file shows up as an extra name.
 * FileSyncTrace supplies the order of syncs and renames, and ScopedFileSizeLimit makes writes fail
 * on demand.
 */
#include "Win32Fakery/AtomicFile.h"

#include "support/FileSyncTrace.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Tando::AtomicFile;
namespace fs = std::filesystem;

namespace {

// The path is made canonical because the sync trace is compared as text: a symbolic link in the
// folder's path could otherwise make two spellings of one folder differ.
fs::path ScratchDir()
{
    return fs::canonical(TandoTest::TestScratchDir("/tmp/zindle-atomicfile-test"));
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorting matters because directory_iterator returns entries in no fixed order, while the tests
// compare against a fixed list.
std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes beyond the limit fail as on a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        // The signal has to be ignored before the limit drops. By default SIGXFSZ ends the
        // process; ignored, the write returns with EFBIG instead.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = mSaved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit goes back first, so the default signal action is not restored while the small
        // limit still holds.
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mOldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit mSaved{};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace

TEST(AtomicFileTest, CommitSyncsTheFileThenRenamesThenSyncsTheFolder)
{
    const fs::path dir = ScratchDir();
    const std::string target = (dir / "save.dat").string();
    WriteFile(target, "old");

    AtomicFile file;
    ASSERT_TRUE(file.Open(target, ".tmp-", 0600));
    const std::string temp = file.GetTempPath();
    EXPECT_EQ(temp.rfind(target + ".tmp-", 0), 0u) << temp;
    // Five characters for ".tmp-" and six for the unique suffix.
    EXPECT_EQ(temp.size(), target.size() + 5 + 6);
    file.Write("new ", 4);
    file.Write("bytes", 5);
    EXPECT_EQ(ReadFile(target), "old") << "the target is untouched until Commit";

    // Recording starts after Open and the writes, so the list below holds just what Commit does.
    FileSyncTrace::Recording recording;
    ASSERT_TRUE(file.Commit());
    // The order carries the guarantee. Syncing the file first means the name cannot come to point
    // at bytes that are not yet on disk, and syncing the folder last makes the rename itself
    // durable.
    EXPECT_EQ(recording.Events(), (std::vector<std::string>{
                                      "fsync " + temp,
                                      "rename " + temp + " " + target,
                                      "fsync " + dir.string(),
                                  }));
    EXPECT_EQ(ReadFile(target), "new bytes");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"save.dat"}));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Commit()) << "nothing left to commit";
}

TEST(AtomicFileTest, DroppedOrDiscardedFilesLeaveTheTargetAsItWas)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "kept", "old");
    {
        // No Commit and no Discard here: leaving the scope alone has to remove the temporary file.
        AtomicFile file;
        ASSERT_TRUE(file.Open((dir / "kept").string(), ".tmp-", 0600));
        file.Write("part", 4);
    }
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open((dir / "fresh").string(), ".tmp-", 0600));
        file.Write("part", 4);
        file.Discard();
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFile(dir / "kept"), "old");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"kept"}));
}

TEST(AtomicFileTest, SmallAndLargeWritesKeepTheirOrder)
{
    const fs::path dir = ScratchDir();
    std::string expected;
    AtomicFile file;
    ASSERT_TRUE(file.Open((dir / "big").string(), ".tmp-", 0600));
    // Tiny pieces alternate with pieces just below, at and above 65536 bytes, so a small piece
    // held back while a large one goes straight to the file would land out of order. The fill
    // letter follows from the size: 65535 % 26 is 15, giving 'p', and 65536 gives 'q', so pieces
    // written next to each other differ.
    for (size_t size : {1u, 70000u, 3u, 65535u, 65536u, 200000u, 0u, 7u}) {
        std::string piece(size, static_cast<char>('a' + size % 26));
        file.Write(piece.data(), piece.size());
        expected += piece;
    }
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(dir / "big"), expected);
}

TEST(AtomicFileTest, AFailedWriteFailsTheCommitAndKeepsTheOldFile)
{
    const fs::path dir = ScratchDir();
    const std::string old(5000, 'o');
    WriteFile(dir / "full", old);
    // Both results are carried out of the block, so the limit is lifted and the AtomicFile
    // destroyed before the folder is inspected.
    bool committed;
    int error;
    {
        ScopedFileSizeLimit limit(1000);
        AtomicFile file;
        ASSERT_TRUE(file.Open((dir / "full").string(), ".tmp-", 0600));
        const std::string bytes(100000, 'n');
        file.Write(bytes.data(), bytes.size());
        // The failure already shows after the write, since 100000 bytes go far beyond the limit of
        // 1000.
        EXPECT_TRUE(file.HasFailed());
        // A write after a failure is harmless and must not hide the first error; EFBIG is still
        // reported after Commit.
        file.Write("more", 4);
        committed = file.Commit();
        error = file.GetError();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadFile(dir / "full"), old);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"full"}));
}

TEST(AtomicFileTest, OpenFailsWhereNoFileCanBeMade)
{
    const fs::path dir = ScratchDir();
    AtomicFile file;
    EXPECT_FALSE(file.Open((dir / "no-such-folder" / "x").string(), ".tmp-", 0600));
    EXPECT_EQ(file.GetError(), ENOENT);
    EXPECT_FALSE(file.IsOpen());
    // Writing to a file that did not open is tolerated, and Commit then reports the failure.
    file.Write("x", 1);
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.Open("", ".tmp-", 0600));
}

TEST(AtomicFileTest, KeptDescriptorIsTheCommittedFileAndModeFollowsTheUmask)
{
    const fs::path dir = ScratchDir();
    // The umask belongs to the whole process, so it is put back right after Open and before the
    // assertion that could leave the test early. 0666 without the bits of 022 gives the 0644
    // expected below.
    const mode_t savedMask = umask(022);
    AtomicFile file;
    const bool opened = file.Open((dir / "kept").string(), ".tmp-", 0666);
    umask(savedMask);
    ASSERT_TRUE(opened);
    file.Write("abc", 3);
    // Passing a pointer to Commit hands the open descriptor to the caller, who then has to close
    // it.
    int kept = -1;
    ASSERT_TRUE(file.Commit(&kept));
    ASSERT_GE(kept, 0);
    struct stat byFd {};
    struct stat byName {};
    ASSERT_EQ(fstat(kept, &byFd), 0);
    ASSERT_EQ(stat((dir / "kept").c_str(), &byName), 0);
    close(kept);
    // Equal inode numbers show that the descriptor refers to the very file now found under the
    // target name.
    EXPECT_EQ(byFd.st_ino, byName.st_ino);
    EXPECT_EQ(byName.st_size, 3);
    EXPECT_EQ(byName.st_mode & 0777, 0644u);
}

TEST(AtomicFileTest, LeftoversOfCutShortSavesAreRemovedByTheirNamesOnly)
{
    const fs::path dir = ScratchDir();
    // Real temporary files, as a save killed before its commit leaves them.
    AtomicFile beside, infix;
    ASSERT_TRUE(infix.Open((dir / "user1.dat").string(), ".tmp-", 0666));
    ASSERT_TRUE(beside.OpenBeside((dir / "Replay3.qvr").string(), ".replay-", 0666));
    const std::string infixName = fs::path(infix.GetTempPath()).filename().string();
    const std::string besideName = fs::path(beside.GetTempPath()).filename().string();

    struct Case {
        const char* name;
        bool kept;
    };
    // A name counts as a leftover when it ends in the marker followed by exactly six letters or
    // digits. What stands before the marker does not matter and may be empty.
    const Case cases[] = {
        {"user1.dat", true},             // a save
        {"user1.dat.tmp-", true},        // no suffix
        {"user1.dat.tmp-AbC12", true},   // five characters
        {"user1.dat.tmp-AbC123x", true}, // seven
        {"user1.dat.tmp-Ab.123", true},  // not a name character
        {"user1.dat.bak-AbC123", true},  // another marker
        {".tmp-AbC123", false},          // only the marker and the suffix
        {"highscores.dat.tmp-zz9900", false},
    };
    for (const Case& c : cases)
        WriteFile(dir / c.name, "x");
    fs::create_directory(dir / "folder.tmp-AbCdEf"); // not a file
    // The link matches by name as well, but it is not a regular file, so it stays, and so does the
    // save it points to.
    fs::create_symlink(dir / "user1.dat", dir / "link.tmp-AbCdEf");

    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.string(), ".tmp-"), 3); // two of the table and infix's
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.string(), ".replay-"), 1);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
    EXPECT_FALSE(fs::exists(dir / infixName));
    EXPECT_FALSE(fs::exists(dir / besideName));
    EXPECT_TRUE(fs::is_directory(dir / "folder.tmp-AbCdEf"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.tmp-AbCdEf"));
    EXPECT_EQ(ReadFile(dir / "user1.dat"), "x");

    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.string(), ".tmp-"), 0) << "nothing left";
    // A missing folder counts as having nothing to remove and gives 0, whereas a path that is not
    // a folder gives -1.
    EXPECT_EQ(AtomicFile::RemoveLeftovers((dir / "missing").string(), ".tmp-"), 0);
    EXPECT_EQ(AtomicFile::RemoveLeftovers((dir / "user1.dat").string(), ".tmp-"), -1) << "not a folder";
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.string(), ""), 0) << "no marker names nothing";
    // The writers whose files went away discard without harm.
    infix.Discard();
    beside.Discard();
    EXPECT_TRUE(fs::exists(dir / "user1.dat"));
}
