/*
 * Tests the Win32 functions emulated on POSIX: file times and tick counts, temporary files,
 * opening, deleting, moving and copying, folder search and debug output. Most tests build files in
 * a scratch folder, call the emulated function with a narrow or wide path, and check the result
 * through std::filesystem or stat rather than through the emulation. Working folder, environment,
 * time source and file size limit are process-wide, so small scope classes change them and put
 * them back. FindFileTest prepares one folder with known modes for the search tests.
 */
#include "Win32Fakery/Win32Emulation.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/FileSyncTrace.h"
#include "support/LogCapture.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>
#include <vector>

using namespace Win32Emulation;
namespace fs = std::filesystem;

namespace {

fs::path ScratchDir()
{
    return TandoTest::TestScratchDir("/tmp/zindle-win32emulation-test");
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

// Gives the same bytes for the same seed, so a failing copy can be repeated. The value is taken
// from bit 16 upwards because the low bits of such a generator repeat after a few steps. Unsigned
// arithmetic wraps without harm.
std::string Bytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Joins the two 32-bit halves: 0x019DB1DE and 0xD53E8000 give 116444736000000000. The cast comes
// before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Value(const FILETIME& t)
{
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

mode_t Mode(const fs::path& path)
{
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // Keeps the permission bits and drops the file type, so the result compares directly with a
    // value such as 0644.
    return st.st_mode & 07777;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which is not the same as setting it to an
    // empty text.
    ScopedEnv(const char* name, const char* value)
        : mName(name)
    {
        const char* old = getenv(name);
        // The old text is copied before setenv or unsetenv runs, as either may invalidate the
        // pointer from getenv.
        if (old != nullptr)
            mOld = old;
        // Tells a variable that was unset from one that was empty, so the destructor restores the
        // right state.
        mHadOld = old != nullptr;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mHadOld)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    bool mHadOld = false;
};

class ScopedCwd {
public:
    // The old folder is recorded in the initializer, before the body changes it.
    explicit ScopedCwd(const fs::path& dir)
        : mOld(fs::current_path())
    {
        fs::current_path(dir);
    }
    ~ScopedCwd() { fs::current_path(mOld); }

private:
    fs::path mOld;
};

// Limits the size of files this process may write, so writes past it come
// back short and then fail, as on a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        // Ignoring the signal comes first; otherwise the first write past the limit would end the
        // process instead of failing.
        mOldHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit limit = mOld;
        // Lowering just the soft limit lets the destructor raise it again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit is lifted before the signal handling goes back, the reverse of the
        // constructor.
        setrlimit(RLIMIT_FSIZE, &mOld);
        signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld;
    void (*mOldHandler)(int);
};

// ---- time ----

TEST(Win32EmulationTest, MakeFileTimeCountsFrom1601In100nsSteps)
{
    // Each second adds 10,000,000 steps of 100 ns to the value for 1970, 116444736000000000. For
    // 1000000000 seconds that is 10^16 more, 126444736000000000.
    const struct {
        int64_t seconds;
        uint64_t expected;
    } cases[] = {
        {0, 116444736000000000ull},
        {1, 116444736010000000ull},
        {1000000000, 126444736000000000ull},
        {4102444800, 157469184000000000ull}, // 2100-01-01, beyond 32-bit seconds
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(MAKE_FILETIME(c.seconds)), c.expected) << c.seconds;

    // Looks at the halves one by one, which would reveal a wrong split that the joined value might
    // hide.
    const FILETIME epoch = MAKE_FILETIME(0);
    EXPECT_EQ(epoch.dwHighDateTime, 0x019DB1DEu);
    EXPECT_EQ(epoch.dwLowDateTime, 0xD53E8000u);
}

// Time in seconds. It is a global because the time source is a plain function without a context
// argument.
double gFakeNow = 0.0;
double FakeNow()
{
    return gFakeNow;
}

class FakeClock {
public:
    FakeClock() { SetTimeSource(&FakeNow); }
    // Null brings back the real clock, which the test with the real sleep depends on.
    ~FakeClock() { SetTimeSource(nullptr); }
};

TEST(Win32EmulationTest, TickCountIsMillisecondsSinceGenesis)
{
    FakeClock clock;
    gFakeNow = 5000.0;
    SetGenesis();
    // Ticks are the seconds since SetGenesis times 1000: 5001.5 - 5000 gives 1500. The largest
    // 32-bit value is 4294967295, so 4294967 seconds still fit as 4294967000, while 5e6 seconds
    // would need 5000000000 and stay at the maximum.
    const struct {
        double now;
        uint32_t ticks;
    } cases[] = {
        {5000.0, 0},
        {5001.5, 1500},
        {5000.0019, 1}, // truncated, not rounded
        {4999.0, 0},    // before the origin
        {5000.0 + 4294967.0, 4294967000u},
        {5000.0 + 5e6, 4294967295u}, // no longer fits: saturates
    };
    for (const auto& c : cases) {
        gFakeNow = c.now;
        EXPECT_EQ(GetTickCount(), c.ticks) << c.now;
    }

    // A new origin restarts the count.
    gFakeNow = 9000.0;
    SetGenesis();
    gFakeNow = 9000.25;
    EXPECT_EQ(GetTickCount(), 250u);
}

TEST(Win32EmulationTest, TickCountFollowsTheRealClock)
{
    SetGenesis();
    const uint32_t start = GetTickCount();
    EXPECT_LT(start, 1000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t later = GetTickCount();
    // sleep_for waits at least the given time, so 30 is a firm lower bound. There is no upper
    // bound, as a busy machine may take longer.
    EXPECT_GE(later, 30u);
    EXPECT_GE(later, start);
}

// ---- attributes ----

TEST(Win32EmulationTest, SetFileAttributesAlwaysFailsAndChangesNothing)
{
    const fs::path file = ScratchDir() / "f";
    WriteFile(file, "x");
    chmod(file.c_str(), 0644);
    EXPECT_FALSE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SetFileAttributesW(L"whatever", FILE_ATTRIBUTE_ARCHIVE));
    // The write bits are still there although the read-only attribute was requested.
    EXPECT_EQ(Mode(file), 0644u);
}

// ---- temporary files ----

TEST(Win32EmulationTest, TempFileWithEmptyFolderAndPrefixGoesToWorkingFolder)
{
    const fs::path dir = ScratchDir();
    ScopedCwd cwd(dir);
    std::string name;
    ASSERT_TRUE(GetTempFileName("", "", &name));
    const fs::path created(name);
    // The working folder is reported without symbolic links, so the expected folder is resolved as
    // well.
    EXPECT_EQ(created.parent_path(), fs::canonical(dir));
    const std::string file = created.filename().string();
    // An empty prefix becomes "tmp", and six unique characters follow: 3 + 6 = 9.
    EXPECT_EQ(file.size(), 9u);
    EXPECT_EQ(file.substr(0, 3), "tmp");
    EXPECT_TRUE(fs::is_regular_file(created));
    EXPECT_EQ(fs::file_size(created), 0u);
}

TEST(Win32EmulationTest, TempFileFolderWithBackslashesUsesSlashes)
{
    const fs::path dir = ScratchDir();
    fs::create_directories(dir / "sub");
    // The backslash has to become a slash, and a slash has to be inserted between "sub" and the
    // prefix.
    std::string folder = dir.string() + "\\sub"; // no trailing separator either
    std::string name;
    ASSERT_TRUE(GetTempFileName(folder, "pre", &name));
    const std::string expectedStart = dir.string() + "/sub/pre";
    EXPECT_EQ(name.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(name.size(), expectedStart.size() + 6);
    EXPECT_TRUE(fs::exists(name));
}

TEST(Win32EmulationTest, TempFileNamesAreUnique)
{
    const fs::path dir = ScratchDir();
    std::string a, b;
    // One call passes the folder with a trailing slash and the next without; neither may produce a
    // double slash.
    ASSERT_TRUE(GetTempFileName(dir.string() + "/", "x", &a));
    ASSERT_TRUE(GetTempFileName(dir.string(), "x", &b));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("//"), std::string::npos);
    EXPECT_EQ(Names(dir).size(), 2u);
}

TEST(Win32EmulationTest, TempFileFailsInMissingFolder)
{
    const fs::path dir = ScratchDir();
    // The preset text shows that the output is left alone on failure.
    std::string name = "unchanged";
    EXPECT_FALSE(GetTempFileName((dir / "missing").string(), "x", &name));
    EXPECT_EQ(name, "unchanged");
}

TEST(Win32EmulationTest, TempFileNameThatDoesNotFitFailsInsteadOfBeingCut)
{
    // A folder of 1010 bytes plus a 20-byte prefix and six X's needs more than
    // the 1023 bytes a name may have; cutting it would create a stray file.
    const fs::path dir = ScratchDir();
    fs::path deep = dir;
    // Each round adds 41 bytes including the slash, so the path ends up between 1010 and 1050
    // bytes long, while each folder name stays within what a file system accepts.
    while (deep.string().size() < 1010)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    std::string name;
    EXPECT_FALSE(GetTempFileName(deep.string(), std::string(20, 'p'), &name));
    EXPECT_TRUE(name.empty());
    // Nothing was created anywhere on the way down.
    size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

TEST(Win32EmulationTest, WideTempFileNameRoundTripsNonAsciiFolders)
{
    const fs::path dir = ScratchDir();
    fs::create_directories(dir / "caf\xC3\xA9");
    const std::wstring folder = std::wstring(dir.wstring()) + L"/caf\u00E9";
    wchar_t name[1024];
    std::fill(std::begin(name), std::end(name), L'#');
    // On Windows a nonzero number yields a name without creating a file. Here the file is made
    // regardless, as the listing below shows.
    ASSERT_TRUE(GetTempFileNameW(folder.c_str(), L"TMP", 1234, name));
    const std::wstring wide(name);
    EXPECT_EQ(wide.substr(0, folder.size() + 4), folder + L"/TMP");
    // Four characters for "/TMP" and six for the unique part.
    EXPECT_EQ(wide.size(), folder.size() + 4 + 6);
    const std::vector<std::string> made = Names(dir / "caf\xC3\xA9");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].substr(0, 3), "TMP");
}

TEST(Win32EmulationTest, WideTempFileFailsInMissingFolder)
{
    const fs::path dir = ScratchDir();
    wchar_t name[1024] = L"";
    const std::wstring folder = dir.wstring() + L"/missing";
    EXPECT_FALSE(GetTempFileNameW(folder.c_str(), L"", 0, name));
    EXPECT_EQ(name[0], L'\0');
}

TEST(Win32EmulationTest, TempPathHonoursTmpdirAndEndsInSlash)
{
    const fs::path dir = ScratchDir();
    ScopedEnv env("TMPDIR", dir.c_str());
    const std::wstring expected = dir.wstring() + L"/";
    wchar_t buffer[4096];
    // The returned count includes the terminator, so "/tmp/" gives 6. Windows leaves the
    // terminator out on success.
    EXPECT_EQ(GetTempPathW(4096, buffer), expected.size() + 1);
    EXPECT_EQ(std::wstring(buffer), expected);
}

TEST(Win32EmulationTest, TempPathFallsBackToTmp)
{
    // Unset and empty are treated alike. The cast gives both list elements the same type, which
    // the loop needs.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv env("TMPDIR", value);
        wchar_t buffer[64];
        EXPECT_EQ(GetTempPathW(64, buffer), 6u);
        EXPECT_EQ(std::wstring(buffer), L"/tmp/");
    }
}

TEST(Win32EmulationTest, TempPathNeverReportsSuccessWithoutTerminator)
{
    // The value already ends in a slash, so no second one is added and the text has nine
    // characters: a buffer of 10 fits, one of 9 does not.
    ScopedEnv env("TMPDIR", "/tmp/abc/");
    const std::wstring expected = L"/tmp/abc/";
    const struct {
        uint32_t count;
        uint32_t result;
    } cases[] = {
        {static_cast<uint32_t>(expected.size() + 1), static_cast<uint32_t>(expected.size() + 1)}, // exactly fits
        {static_cast<uint32_t>(expected.size()), 0}, // no room for the terminator
        {4, 0},
        {1, 0},
    };
    for (const auto& c : cases) {
        wchar_t buffer[32];
        // The filler makes a missing terminator visible, since a fresh buffer might hold zeros by
        // chance.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(GetTempPathW(c.count, buffer), c.result) << c.count;
        if (c.result != 0)
            EXPECT_EQ(std::wstring(buffer), expected);
        else
            EXPECT_EQ(buffer[0], L'\0') << c.count; // an empty text, never a cut one
    }

    // With a count of 0 there is no room even for a terminator, so the buffer must not be touched.
    wchar_t untouched = L'#';
    EXPECT_EQ(GetTempPathW(0, &untouched), 0u);
    EXPECT_EQ(untouched, L'#');
    EXPECT_EQ(GetTempPathW(100, nullptr), 0u);
}

// ---- opening and deleting ----

TEST(Win32EmulationTest, WideFopenUsesUtf8PathAndMode)
{
    const fs::path dir = ScratchDir();
    // The file is created through the wide name and looked up by its UTF-8 bytes, C3 A9 for each
    // accented letter.
    const std::wstring path = dir.wstring() + L"/\u00E9t\u00E9.bin";
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    fputs("data", out);
    fclose(out);
    EXPECT_EQ(ReadFile(dir / "\xC3\xA9t\xC3\xA9.bin"), "data");
    EXPECT_EQ(_wfopen((dir.wstring() + L"/missing").c_str(), L"rb"), nullptr);
}

TEST(Win32EmulationTest, DeleteFileTreatsMissingFileAsDeleted)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "f", "x");
    WriteFile(dir / "\xE2\x82\xAC", "x");
    fs::create_directories(dir / "full");
    WriteFile(dir / "full" / "inner", "x");

    EXPECT_TRUE(DeleteFileA((dir / "f").c_str()));
    EXPECT_FALSE(fs::exists(dir / "f"));
    // The second call finds nothing to delete and still succeeds.
    EXPECT_TRUE(DeleteFileA((dir / "f").c_str()));
    EXPECT_TRUE(DeleteFileW((dir.wstring() + L"/\u20AC").c_str()));
    EXPECT_FALSE(fs::exists(dir / "\xE2\x82\xAC"));
    // Failures other than "no such file" are failures.
    EXPECT_FALSE(DeleteFileA((dir / "full").c_str()));
    // The path leads through a regular file, so the error is "not a directory" rather than "no
    // such file", and the call fails.
    EXPECT_FALSE(DeleteFileA((dir / "full" / "inner" / "below").c_str()));
    EXPECT_FALSE(DeleteFileA(nullptr));
}

// ---- moving ----

TEST(Win32EmulationTest, MoveFailsOntoExistingTargetUnlessReplacing)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "from", "new");
    WriteFile(dir / "to", "old");
    const std::wstring from = (dir / "from").wstring(), to = (dir / "to").wstring();

    EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), 0));
    // Flags other than the replacing one do not permit overwriting.
    EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadFile(dir / "from"), "new");
    EXPECT_EQ(ReadFile(dir / "to"), "old");

    EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::exists(dir / "from"));
    EXPECT_EQ(ReadFile(dir / "to"), "new");
}

// A replacing move is how a new file takes the place of the old one: the new
// bytes must be on disk before the rename and the rename itself after it.
TEST(Win32EmulationTest, ReplacingMoveSyncsBeforeAndAfterTheRename)
{
    // The trace is compared as text, so the folder is resolved before the expected lines are built
    // from it.
    const fs::path dir = fs::canonical(ScratchDir());
    WriteFile(dir / "from", "new");
    WriteFile(dir / "to", "old");
    FileSyncTrace::Recording recording;
    ASSERT_TRUE(
        MoveFileExW((dir / "from").wstring().c_str(), (dir / "to").wstring().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(recording.Events(), (std::vector<std::string>{
                                      "fsync " + (dir / "from").string(),
                                      "rename " + (dir / "from").string() + " " + (dir / "to").string(),
                                      "fsync " + dir.string(),
                                  }));
    EXPECT_EQ(ReadFile(dir / "to"), "new");
}

TEST(Win32EmulationTest, MoveToFreeNameAndMissingSource)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "a", "A");
    EXPECT_TRUE(MoveFileExW((dir / "a").wstring().c_str(), (dir.wstring() + L"/\u00E9").c_str(), 0));
    EXPECT_EQ(ReadFile(dir / "\xC3\xA9"), "A");
    EXPECT_FALSE(MoveFileExW((dir / "a").wstring().c_str(), (dir / "b").wstring().c_str(), 0xB));
    EXPECT_FALSE(MoveFileExW(nullptr, L"x", 1));
}

TEST(Win32EmulationTest, MoveAcrossFileSystemsCopiesWhenAllowed)
{
    const fs::path dir = ScratchDir();
    const fs::path other = "/dev/shm";
    struct stat a, b;
    // A rename cannot cross file systems, so the test needs two different devices and is skipped
    // when the scratch folder and /dev/shm share one.
    if (stat(dir.c_str(), &a) != 0 || stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev ||
        access(other.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second file system to move across";

    // The process id keeps parallel runs apart, as this folder is shared by the whole machine.
    const fs::path source = other / ("zindle-move-" + std::to_string(getpid()));
    WriteFile(source, "payload");
    WriteFile(dir / "target", "old");
    // The refused moves run first and have to leave source and target as they were, because the
    // last move uses both.
    EXPECT_FALSE(MoveFileExW(source.wstring().c_str(), (dir / "target").wstring().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(fs::exists(source));
    // Copying is allowed here, but the target exists and replacing was not requested.
    EXPECT_FALSE(MoveFileExW(source.wstring().c_str(), (dir / "target").wstring().c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(ReadFile(dir / "target"), "old");
    // This value includes both the copy and the replace flag, so the bytes are copied over the
    // target and the source is removed.
    EXPECT_TRUE(MoveFileExW(source.wstring().c_str(), (dir / "target").wstring().c_str(), 0xB));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadFile(dir / "target"), "payload");
    // Clears the source if an expectation above failed; removing a missing file is no error.
    fs::remove(source);
}

// ---- copying ----

TEST(Win32EmulationTest, CopyCopiesEveryBlockWithMode0700)
{
    const fs::path dir = ScratchDir();
    // Three times 8192 plus 17 bytes, so the data ends in a short piece that a loop counting only
    // full blocks would lose.
    const std::string data = Bytes(3 * 8192 + 17, 1);
    WriteFile(dir / "src", data);
    ASSERT_TRUE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), true));
    EXPECT_EQ(ReadFile(dir / "dst"), data);
    // The copy gets mode 0700, whatever mode the source has.
    EXPECT_EQ(Mode(dir / "dst"), 0700u);
    ASSERT_TRUE(CopyFileA((dir / "src").c_str(), (dir / "dst2").c_str(), false));
    EXPECT_EQ(ReadFile(dir / "dst2"), data);
    EXPECT_EQ(Mode(dir / "dst2"), 0700u);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"dst", "dst2", "src"})); // nothing left over
}

TEST(Win32EmulationTest, ReplacingCopySyncsTheCopyBeforeRenamingItOverTheTarget)
{
    const fs::path dir = fs::canonical(ScratchDir());
    WriteFile(dir / "src", "new");
    WriteFile(dir / "dst", "old");
    FileSyncTrace::Recording recording;
    ASSERT_TRUE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), false));
    const std::vector<std::string> events = recording.Events();
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(events.size(), 3u);
    // Cuts off "fsync ", which is six characters, and leaves the path of the temporary copy.
    const std::string temp = events[0].substr(6);
    EXPECT_EQ(temp.rfind((dir / "dst").string() + ".copy-", 0), 0u) << events[0];
    EXPECT_EQ(events[1], "rename " + temp + " " + (dir / "dst").string());
    EXPECT_EQ(events[2], "fsync " + dir.string());
    EXPECT_EQ(ReadFile(dir / "dst"), "new");
}

TEST(Win32EmulationTest, CopyEmptyFile)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "src", "");
    EXPECT_TRUE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), false));
    EXPECT_TRUE(fs::exists(dir / "dst"));
    EXPECT_EQ(fs::file_size(dir / "dst"), 0u);
}

TEST(Win32EmulationTest, CopyFailIfExistsLeavesTargetUntouched)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "src", "new");
    WriteFile(dir / "dst", "old contents");
    // An unusual mode, so a target replaced by a copy with 0700 would be noticed.
    chmod((dir / "dst").c_str(), 0640);
    EXPECT_FALSE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), true));
    EXPECT_EQ(ReadFile(dir / "dst"), "old contents");
    EXPECT_EQ(Mode(dir / "dst"), 0640u);
}

TEST(Win32EmulationTest, CopyReplacesLongerAndReadOnlyTargets)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "src", "new");
    WriteFile(dir / "dst", "much longer old contents");
    // The old target cannot be opened for writing. The replacement succeeds because a rename needs
    // write access to the folder, not to the file. The longer old text would also show if its tail
    // were left behind.
    chmod((dir / "dst").c_str(), 0444);
    EXPECT_TRUE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), false));
    EXPECT_EQ(ReadFile(dir / "dst"), "new");
    EXPECT_EQ(Mode(dir / "dst"), 0700u);
}

TEST(Win32EmulationTest, CopyOntoItselfKeepsTheBytes)
{
    const fs::path dir = ScratchDir();
    const std::string data = Bytes(10000, 2);
    WriteFile(dir / "f", data);
    // Opening the target for truncation would empty the source before it is read; going through a
    // temporary file keeps the bytes.
    EXPECT_TRUE(CopyFileA((dir / "f").c_str(), (dir / "f").c_str(), false));
    EXPECT_EQ(ReadFile(dir / "f"), data);
    EXPECT_FALSE(CopyFileA((dir / "f").c_str(), (dir / "f").c_str(), true));
    EXPECT_EQ(ReadFile(dir / "f"), data);
}

TEST(Win32EmulationTest, CopyFailuresCreateNothing)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "src", "x");
    fs::create_directories(dir / "folder");
    EXPECT_FALSE(CopyFileA((dir / "missing").c_str(), (dir / "dst").c_str(), false));
    EXPECT_FALSE(CopyFileA((dir / "missing").c_str(), (dir / "dst").c_str(), true));
    EXPECT_FALSE(CopyFileA((dir / "src").c_str(), (dir / "nofolder" / "dst").c_str(), false));
    EXPECT_FALSE(CopyFileA((dir / "src").c_str(), (dir / "folder").c_str(), false)); // a folder is no file
    EXPECT_FALSE(CopyFileA((dir / "folder").c_str(), (dir / "dst").c_str(), true));
    EXPECT_FALSE(CopyFileA(nullptr, (dir / "dst").c_str(), false));
    // One listing after all the failed calls shows that neither a target nor a temporary file
    // remains.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder", "src"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(Win32EmulationTest, CopyThatCannotWriteEverythingFailsAndKeepsTheOldTarget)
{
    const fs::path dir = ScratchDir();
    const std::string data = Bytes(64 * 1024, 3);
    // Both files are written before the limit applies, since the 64 KiB source would itself be cut
    // short at 20000 bytes.
    WriteFile(dir / "src", data);
    WriteFile(dir / "dst", "old");
    {
        // Writes stop short at 20000 bytes, then fail.
        ScopedFileSizeLimit limit(20000);
        EXPECT_FALSE(CopyFileA((dir / "src").c_str(), (dir / "dst").c_str(), false));
        // The second copy goes to a free name, where a partial file could not hide behind an old
        // target.
        EXPECT_FALSE(CopyFileA((dir / "src").c_str(), (dir / "new").c_str(), true));
    }
    EXPECT_EQ(ReadFile(dir / "dst"), "old");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"dst", "src"})); // no partial file anywhere
}

TEST(Win32EmulationTest, WideCopyUsesUtf8Paths)
{
    const fs::path dir = ScratchDir();
    WriteFile(dir / "\xC3\xA9", "bytes");
    EXPECT_TRUE(CopyFileW((dir.wstring() + L"/\u00E9").c_str(), (dir.wstring() + L"/\u20AC").c_str(), true));
    EXPECT_EQ(ReadFile(dir / "\xE2\x82\xAC"), "bytes");
    EXPECT_FALSE(CopyFileW((dir.wstring() + L"/\u00E9").c_str(), (dir.wstring() + L"/\u20AC").c_str(), true));
}

// ---- folder search ----

class FindFileTest : public testing::Test {
protected:
    // The modes are set explicitly, so the attributes expected by the tests do not depend on the
    // umask of the run.
    void SetUp() override
    {
        mDir = ScratchDir();
        WriteFile(mDir / "a.txt", "hello");
        chmod((mDir / "a.txt").c_str(), 0644);
        WriteFile(mDir / "ro.txt", "r");
        chmod((mDir / "ro.txt").c_str(), 0444);
        fs::create_directories(mDir / "sub");
        chmod((mDir / "sub").c_str(), 0755);
        fs::create_directories(mDir / ".hidden");
        chmod((mDir / ".hidden").c_str(), 0755);
        fs::create_directories(mDir / ".locked");
        chmod((mDir / ".locked").c_str(), 0555);
        chmod(mDir.c_str(), 0755);
    }
    // Gives the owner write access back, so no read-only folder is left for a later clean-up.
    void TearDown() override { chmod((mDir / ".locked").c_str(), 0755); }

    // Every name the narrow search yields, with its attributes.
    std::map<std::string, uint32_t> FindAllA(const std::string& path)
    {
        std::map<std::string, uint32_t> found;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(path.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return found;
        // FindFirstFileA has already filled the first record, so it is stored before the next one
        // is requested.
        do {
            found[data.cFileName] = data.dwFileAttributes;
        } while (FindNextFileA(h, &data));
        EXPECT_TRUE(FindClose(h));
        return found;
    }

    fs::path mDir;
};

TEST_F(FindFileTest, StarDotStarListsEveryEntryWithItsAttributes)
{
    // The attributes are sums: 0x10 for a folder, 0x02 for a name with a leading dot and 0x01 for
    // an entry without write permission. ".locked" is all three, 0x13, and "." and ".." count as
    // hidden because of their dots.
    const std::map<std::string, uint32_t> expected = {
        {".", 0x12},     {"..", 0x12},     {".hidden", 0x12}, {".locked", 0x13},
        {"a.txt", 0x00}, {"ro.txt", 0x01}, {"sub", 0x10},
    };
    // As on Windows, "*.*" also finds names without a dot such as "sub", which a plain shell
    // pattern would leave out.
    EXPECT_EQ(FindAllA(mDir.string() + "/*.*"), expected);
    EXPECT_EQ(FindAllA(mDir.string() + "/*"), expected);
    EXPECT_EQ(FindAllA(mDir.string() + "/"), expected); // empty pattern
}

TEST_F(FindFileTest, PatternsMatchByShellRules)
{
    EXPECT_EQ(FindAllA(mDir.string() + "/*.txt"), (std::map<std::string, uint32_t>{{"a.txt", 0}, {"ro.txt", 1}}));
    EXPECT_EQ(FindAllA(mDir.string() + "/sub"), (std::map<std::string, uint32_t>{{"sub", 0x10}}));
    EXPECT_EQ(FindAllA(mDir.string() + "/A.TXT"), (std::map<std::string, uint32_t>{})); // case-sensitive
}

TEST_F(FindFileTest, RecordHoldsSizeAndTimes)
{
    // A sparse file past 4 GB shows both size halves.
    const fs::path big = mDir / "big.bin";
    WriteFile(big, "");
    // truncate extends the file without writing data. 0x100000005 splits into 1 for the high half
    // and 5 for the low one.
    ASSERT_EQ(truncate(big.c_str(), 0x100000005LL), 0);
    // Access time comes first and modification time second. They differ so that swapped fields
    // would be noticed.
    utimbuf times{1000000000, 1200000000};
    ASSERT_EQ(utime(big.c_str(), &times), 0);
    // utime cannot set the status change time, so it is read back here; the record reports it as
    // the creation time.
    struct stat st;
    ASSERT_EQ(stat(big.c_str(), &st), 0);

    WIN32_FIND_DATAA data;
    // The fill pattern exposes any checked field that the search leaves unwritten.
    std::memset(&data, 0xAB, sizeof data);
    HANDLE h = FindFirstFileA((mDir.string() + "/big.bin").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(Value(data.ftLastAccessTime), Value(MAKE_FILETIME(1000000000)));
    EXPECT_EQ(Value(data.ftLastWriteTime), Value(MAKE_FILETIME(1200000000)));
    EXPECT_EQ(Value(data.ftCreationTime), Value(MAKE_FILETIME(st.st_ctime)));
    EXPECT_EQ(data.dwReserved0, 0u);
    EXPECT_EQ(data.dwReserved1, 0u);
    EXPECT_STREQ(data.cFileName, "big.bin");
    // The whole name field behind the name is cleared.
    EXPECT_TRUE(std::all_of(data.cFileName + 7, data.cFileName + 1024, [](char c) { return c == 0; }));
    // A search that has run out of matches still owns its handle, which has to be closed.
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_TRUE(FindClose(h));
}

TEST_F(FindFileTest, NothingFoundGivesInvalidHandle)
{
    WIN32_FIND_DATAA data;
    // Cleared first, so that ENOENT can only come from the call below.
    errno = 0;
    EXPECT_EQ(FindFirstFileA((mDir.string() + "/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(FindFirstFileA((mDir.string() + "/missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("*.*", &data), INVALID_HANDLE_VALUE); // no folder part
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW wdata;
    EXPECT_EQ(FindFirstFileW(L"a.txt", &wdata), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW((mDir.wstring() + L"/*.none").c_str(), &wdata), INVALID_HANDLE_VALUE);
}

TEST_F(FindFileTest, InvalidHandlesAndRecordsAreRefused)
{
    WIN32_FIND_DATAA data;
    WIN32_FIND_DATAW wdata;
    EXPECT_FALSE(FindNextFileA(nullptr, &data));
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindNextFileW(nullptr, &wdata));
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &wdata));
    EXPECT_FALSE(FindClose(nullptr));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));

    HANDLE h = FindFirstFileA((mDir.string() + "/*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // A null record is refused without ending the search; the handle is still valid and closes
    // normally.
    EXPECT_FALSE(FindNextFileA(h, nullptr));
    EXPECT_TRUE(FindClose(h));
}

TEST_F(FindFileTest, WideSearchDecodesNames)
{
    WriteFile(mDir / "caf\xC3\xA9.txt", "x");
    WIN32_FIND_DATAW data;
    std::memset(&data, 0xAB, sizeof data);
    HANDLE h = FindFirstFileW((mDir.wstring() + L"/caf*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"caf\u00E9.txt");
    EXPECT_EQ(data.dwFileAttributes, 0u);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_TRUE(FindClose(h));

    std::map<std::wstring, uint32_t> all;
    h = FindFirstFileW((mDir.wstring() + L"/*.*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        all[data.cFileName] = data.dwFileAttributes;
    } while (FindNextFileW(h, &data));
    EXPECT_TRUE(FindClose(h));
    // The seven entries of the fixture, counting "." and "..", plus the file added above.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all[L".locked"], 0x13u);
    EXPECT_EQ(all[L"ro.txt"], 0x01u);
}

TEST(Win32EmulationTest, SearchReportsDevices)
{
    WIN32_FIND_DATAA data;
    // The path has no wildcard, so the last part serves as a pattern that matches just this one
    // name.
    HANDLE h = FindFirstFileA("/dev/null", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Only the device bit is tested, leaving open which other attributes are set.
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE, FILE_ATTRIBUTE_DEVICE);
    EXPECT_TRUE(FindClose(h));
}

// ---- console ----

TEST(Win32EmulationTest, OutputDebugStringWritesALine)
{
    TandoTest::CaptureLog();
    OutputDebugStringA("hello");
    OutputDebugStringA(nullptr);
    OutputDebugStringA("");
    // Three calls leave "hello" and a single bare line break, so one of the null and the empty
    // text writes nothing.
    EXPECT_EQ(TandoTest::GetCapturedLog(), "hello\n\n");
}

} // namespace
