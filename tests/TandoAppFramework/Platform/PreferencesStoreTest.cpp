/*
 * Tests a settings store that keeps typed values under names in one checksummed file. Reads go
 * through CopyValue and changes through SetValue or Update, and several stores, threads and
 * processes may share the file without losing a change. A write replaces the file as a whole, so a
 * failed one leaves the old contents, and a damaged file is moved aside before anything new is
 * written. Tests mostly write with one store and read with a fresh one, so that a value can only
 * have travelled through the file. Helpers for scratch folders, raw bytes and child processes come
 * from PreferencesFixtures.
 */
#include "TandoAppFramework/Platform/PreferencesStore.h"

#include "support/LogCapture.h"
#include "support/PreferencesFixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Tando;
using namespace PreferencesFixtures;

// The settings of this program live in a test folder, never the user's.
[[maybe_unused]] static const bool sConfigRedirected =
    PreferencesFixtures::RedirectConfigHome("TandoAppFramework_Platform_PreferencesStoreTest");

namespace {

// Builds the path only. The store makes the zindle folder at its first write, so a test that
// writes the file by hand before that must create the folder itself.
std::string StorePath(const std::string& test)
{
    return ScratchFolder("PreferencesStore_" + test) + "/zindle/preferences";
}

// The two markers in angle brackets tell a missing value from one of another kind when a
// comparison fails.
std::string TextAt(PreferencesStore& store, const std::string& key)
{
    PreferenceValue value;
    if (!store.CopyValue(key, &value))
        return "<missing>";
    return value.mKind == PreferenceValue::TEXT ? value.mBytes : "<not text>";
}

// Adds one to the integer under key, as one read-modify-write.
bool Increment(PreferencesStore& store, const std::string& key)
{
    // The old count is read and the new one stored inside a single callback, so no other writer
    // can come between them. A missing key counts as 0. Returning true asks for the map to be
    // written.
    return store.Update([&](PreferenceMap& values) {
        int32_t count = values.count(key) ? values[key].mInteger : 0;
        values[key] = PreferenceValue::Integer(count + 1);
        return true;
    });
}

// Gives -1 for a missing value or one of another kind, so tests store no negative number that they
// read back this way.
int32_t IntegerAt(PreferencesStore& store, const std::string& key)
{
    PreferenceValue value;
    return store.CopyValue(key, &value) && value.mKind == PreferenceValue::INTEGER ? value.mInteger : -1;
}

} // namespace

TEST(PreferencesStore, EveryKindSurvivesIntoAFreshStore)
{
    std::string path = StorePath("kinds");
    // Strings with a zero byte inside are given with their length, 4 and 21, because a plain
    // literal would end at that byte. The real number ends in .125, which is exact in binary, so
    // it can be compared for equality after the round trip.
    const std::vector<std::pair<std::string, PreferenceValue>> values = {
        {"Text", PreferenceValue::Text("caf\xC3\xA9 au lait")},
        {"EmptyText", PreferenceValue::Text("")},
        {"Integer", PreferenceValue::Integer(-123456789)},
        {"Largest", PreferenceValue::Integer(INT32_MAX)},
        {"Data", PreferenceValue::Data(std::string("\0\x01\xFF\0", 4))},
        {"Real", PreferenceValue::Real(1318000000.125)},
        {"True", PreferenceValue::Boolean(true)},
        {"False", PreferenceValue::Boolean(false)},
        {std::string("odd key \n\0 with bytes", 21), PreferenceValue::Integer(7)},
    };
    {
        PreferencesStore writer(path);
        for (const auto& [key, value] : values)
            ASSERT_TRUE(writer.SetValue(key, value)) << key;
    }
    // The writer is gone by now, and this store has only the file to read from.
    PreferencesStore reader(path);
    for (const auto& [key, value] : values) {
        PreferenceValue read;
        ASSERT_TRUE(reader.CopyValue(key, &read)) << key;
        EXPECT_EQ(read, value) << key;
    }
    PreferenceValue none;
    EXPECT_FALSE(reader.CopyValue("Absent", &none));
}

TEST(PreferencesStore, FolderAndFileArePrivate)
{
    std::string path = StorePath("modes");
    PreferencesStore store(path);
    PreferenceValue none;
    // Reading a store that has no file yet reports a missing value and must not create the file or
    // treat its absence as damage.
    EXPECT_FALSE(store.CopyValue("Key", &none));
    EXPECT_FALSE(Exists(path)) << "reading makes nothing";
    ASSERT_TRUE(store.SetValue("Key", PreferenceValue::Integer(1)));
    EXPECT_EQ(Mode(path.substr(0, path.rfind('/'))), 0700u);
    EXPECT_EQ(Mode(path), 0600u);
}

TEST(PreferencesStore, ValuesWrittenByAnotherProcessAreRead)
{
    std::string path = StorePath("processes");
    PreferencesStore store(path);
    ASSERT_TRUE(store.SetValue("Kept", PreferenceValue::Text("mine")));
    EXPECT_EQ(TextAt(store, "Shared"), "<missing>");

    // The child reports through its exit code, since a check that fails in another process would
    // not be counted in this one.
    int code = RunInChild([&] {
        PreferencesStore child(path);
        return child.SetValue("Shared", PreferenceValue::Text("from the child")) ? 0 : 1;
    });
    ASSERT_EQ(code, 0);

    // The store that had read the file before sees the new file.
    EXPECT_EQ(TextAt(store, "Shared"), "from the child");
    EXPECT_EQ(TextAt(store, "Kept"), "mine") << "the child kept what it found";
    PreferencesStore next(path);
    EXPECT_EQ(TextAt(next, "Shared"), "from the child");
}

TEST(PreferencesStore, TwoStoresOverOneFileLoseNoChange)
{
    std::string path = StorePath("two-stores");
    PreferencesStore first(path);
    PreferencesStore second(path);
    PreferenceValue none;
    EXPECT_FALSE(second.CopyValue("A", &none)); // second has read the (absent) file
    ASSERT_TRUE(first.SetValue("A", PreferenceValue::Integer(1)));
    // The second store still remembers an empty file from its read. It has to read the file again
    // before writing, or A would be lost when B is saved.
    ASSERT_TRUE(second.SetValue("B", PreferenceValue::Integer(2)));
    PreferencesStore third(path);
    EXPECT_EQ(IntegerAt(third, "A"), 1);
    EXPECT_EQ(IntegerAt(third, "B"), 2);
}

// Covers three kinds of sharing at once: threads on one store object, two store objects in one
// process, and separate processes. Each does its own read-modify-write on the same number.
TEST(PreferencesStore, ConcurrentUpdatesAreAllKept)
{
    std::string path = StorePath("concurrent");
    // Two more processes count at the same time; forked before any thread starts.
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        // Empties the output buffer before the fork, so the child does not inherit text that is
        // waiting to be printed.
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            PreferencesStore store(path);
            for (int i = 0; i < 25; ++i) {
                if (!Increment(store, "Count"))
                    _exit(1);
            }
            // Ends the child at once, without running the exit handlers and static destructors it
            // copied from the test program.
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    PreferencesStore shared(path);
    PreferencesStore other(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Even threads use one store and odd threads the other, so each object is used by two
        // threads.
        PreferencesStore* store = t % 2 ? &other : &shared;
        threads.emplace_back([store] {
            for (int i = 0; i < 25; ++i)
                Increment(*store, "Count");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The children must have finished before the total is read. Each exits with 0 only if all its
    // 25 updates reported success.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PreferencesStore reader(path);
    // Two children and four threads add 25 each: 50 + 100 = 150. An update that worked from a
    // stale count would leave the total lower.
    EXPECT_EQ(IntegerAt(reader, "Count"), 150);
}

// False from the callback means there is nothing to write. Update still returns true, because that
// is no failure.
TEST(PreferencesStore, UpdateThatChangesNothingWritesNothing)
{
    std::string path = StorePath("no-change");
    PreferencesStore store(path);
    bool called = false;
    EXPECT_TRUE(store.Update([&](PreferenceMap&) {
        called = true;
        return false;
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(Exists(path));
}

TEST(PreferencesStore, SettingAValueItAlreadyHoldsLeavesTheFileInPlace)
{
    std::string path = StorePath("same-value");
    PreferencesStore store(path);
    ASSERT_TRUE(store.SetValue("k", PreferenceValue::Integer(7)));
    // The inode number shows whether the file was replaced. A new file written beside the old one
    // exists at the same time, so it cannot have the same number.
    struct stat first {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);
    // The same value, and an update that rewrites it unchanged: no new file.
    EXPECT_TRUE(store.SetValue("k", PreferenceValue::Integer(7)));
    EXPECT_TRUE(store.Update([](PreferenceMap& values) {
        values["k"] = PreferenceValue::Integer(7);
        return true;
    }));
    struct stat same {};
    ASSERT_EQ(stat(path.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, first.st_ino);
    // Same number, other kind, is a change.
    EXPECT_TRUE(store.SetValue("k", PreferenceValue::Real(7)));
    struct stat changed {};
    ASSERT_EQ(stat(path.c_str(), &changed), 0);
    EXPECT_NE(changed.st_ino, first.st_ino);
    PreferenceValue value;
    ASSERT_TRUE(store.CopyValue("k", &value));
    // The kind is part of a value: the integer 7 and the real 7 are different, and the later one
    // is what remains.
    EXPECT_EQ(value.mKind, PreferenceValue::REAL);
}

TEST(PreferencesStore, AFailedWriteKeepsTheOldFileAndValue)
{
    std::string path = StorePath("full-disk");
    std::string folder = path.substr(0, path.rfind('/'));
    {
        PreferencesStore store(path);
        ASSERT_TRUE(store.SetValue("Save", PreferenceValue::Text("old")));
    }
    std::string before = ReadBytes(path);

    // The child's disk fills up part way through the new file.
    int code = RunInChild([&] {
        // The limit leaves room for the old contents but not for 100000 bytes more, so the write
        // starts and then fails. It is set in the child so that this process can still write its
        // own files.
        LimitFileSize(before.size() + 100);
        PreferencesStore store(path);
        if (store.SetValue("Save", PreferenceValue::Data(std::string(100000, 'x'))))
            return 1; // reported success
        if (TextAt(store, "Save") != "old")
            return 2; // the store forgot the old value
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(path), before);
    // The new contents go to a temporary file that takes the real name only once complete. After a
    // failure that file has to be removed and the real one left untouched.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"preferences"}) << "no temporary file is left";
    PreferencesStore reader(path);
    EXPECT_EQ(TextAt(reader, "Save"), "old");
}

TEST(PreferencesStore, ALeftoverTemporaryFileChangesNothingAndIsCleared)
{
    std::string path = StorePath("leftover");
    std::string folder = path.substr(0, path.rfind('/'));
    {
        PreferencesStore store(path);
        ASSERT_TRUE(store.SetValue("Save", PreferenceValue::Text("old")));
    }
    // A writer that died after writing half of its new file.
    std::string whole = ReadBytes(path);
    // Has the form of the store's own temporary files, the settings file's name followed by
    // ".tmp-" and a suffix, so the store can recognise it.
    WriteBytes(path + ".tmp-Ab12Cd", whole.substr(0, whole.size() / 2));

    PreferencesStore store(path);
    EXPECT_EQ(TextAt(store, "Save"), "old");
    // The read above must ignore the leftover. It has to be gone after this write, the first one
    // since it appeared.
    ASSERT_TRUE(store.SetValue("Other", PreferenceValue::Integer(1)));
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"preferences"});
    EXPECT_EQ(TextAt(store, "Save"), "old");
}

TEST(PreferencesStore, AnUnwritableFolderFailsTheWrite)
{
    std::string path = StorePath("read-only");
    std::string folder = path.substr(0, path.rfind('/'));
    PreferencesStore store(path);
    ASSERT_TRUE(store.SetValue("Save", PreferenceValue::Text("old")));
    // A regular file where the folder was: no one, root included, can write
    // below it.
    ASSERT_EQ(rename(folder.c_str(), (folder + ".away").c_str()), 0);
    WriteBytes(folder, "not a folder");
    TandoTest::CaptureLog();
    EXPECT_FALSE(store.SetValue("Save", PreferenceValue::Text("new")));
    std::string printed = TandoTest::GetCapturedLog();
    // The real folder has to be back before the last read, which then finds the file with the old
    // value.
    ASSERT_EQ(unlink(folder.c_str()), 0);
    ASSERT_EQ(rename((folder + ".away").c_str(), folder.c_str()), 0);
    EXPECT_NE(printed.find("its folder cannot be made"), std::string::npos) << printed;
    EXPECT_EQ(TextAt(store, "Save"), "old");
}

TEST(PreferencesStore, DamagedFilesReadAsEmptyAndAreReportedOnce)
{
    std::string path = StorePath("bad-files");
    {
        PreferencesStore store(path);
        ASSERT_TRUE(store.Update([](PreferenceMap& values) {
            values["Name"] = PreferenceValue::Text("player");
            values["Volume"] = PreferenceValue::Integer(85);
            values["Blob"] = PreferenceValue::Data("abc");
            return true;
        }));
    }
    // These bytes are the sound file from which the damaged ones are made. It starts with an
    // eight-byte magic word, a four-byte version and a four-byte entry count, 16 bytes together;
    // the entries follow, and a four-byte checksum ends it.
    const std::string good = ReadBytes(path);

    // The reason is the start of the message inside the brackets, so the rest of the text may
    // vary.
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // Index 8 is the low byte of the version, so writing 2 there makes it format 2. Index size - 6
    // is the second to last byte before the checksum. The cuts added below start at 20, the least
    // that holds a header and a checksum; they pass the length check and fail on the checksum
    // instead.
    std::vector<Case> cases = {
        {"empty file", "", "not a preferences file"},
        {"another file", "<Properties/>\n", "not a preferences file"},
        {"header only", good.substr(0, 16), "truncated"},
        {"newer format", good.substr(0, 8) + '\x02' + good.substr(9), "format version 2 is not supported"},
        {"one byte changed", good.substr(0, good.size() - 6) + '\x7F' + good.substr(good.size() - 5), "checksum"},
        {"bytes appended", good + "zz", "checksum"},
    };
    // Every possible cut.
    for (size_t length = 20; length < good.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length), good.substr(0, length), "checksum"});

    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        // A new store for each case, so nothing remembered from the previous file can hide or
        // repeat a report.
        PreferencesStore store(path);
        TandoTest::CaptureLog();
        PreferenceValue value;
        EXPECT_FALSE(store.CopyValue("Name", &value)) << c.name;
        EXPECT_FALSE(store.CopyValue("Volume", &value)) << c.name;
        std::string printed = TandoTest::GetCapturedLog();
        EXPECT_NE(printed.find("damaged (" + c.reason), std::string::npos) << c.name << ": " << printed;
        // The first and the last occurrence are at the same position only if there is exactly one,
        // even though two values were asked for.
        EXPECT_EQ(printed.find("damaged ("), printed.rfind("damaged (")) << c.name << ": reported once";
        // Set apart as it was, and said once.
        EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes) << c.name;
        const std::vector<PreferencesStore::KeptAside> kept = store.TakeKeptAside();
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(kept[0].mAside, path + ".damaged") << c.name;
        // Taking the list also empties it, so a caller that shows it to the player does so once.
        EXPECT_TRUE(store.TakeKeptAside().empty()) << c.name;
        // Frees the name for the next case, which would otherwise be moved to ".damaged-2" and
        // fail the check on the plain name.
        std::filesystem::remove(path + ".damaged");
    }
}

// The player's settings file, damaged on disk, meets the next read and the
// next write: its bytes stay, under a name said once, and the settings read
// as their defaults.
TEST(PreferencesStore, ADamagedFileIsKeptAsideBeforeTheNextWrite)
{
    std::string path = StorePath("kept-aside");
    // Starts from no file and returns the bytes the store wrote. It is called again further down
    // to put a sound file back after the damaged cases.
    auto writeGood = [&] {
        std::filesystem::remove(path);
        PreferencesStore store(path);
        EXPECT_TRUE(store.Update([](PreferenceMap& values) {
            values["MusicVolume"] = PreferenceValue::Integer(40);
            values["CurUser"] = PreferenceValue::Text("Ada");
            values["TwoPlayerWins"] = PreferenceValue::Data("\x03\x01");
            return true;
        }));
        return ReadBytes(path);
    };
    const std::string good = writeGood();
    // The entry count sits after the magic word and the version.
    std::string fewer = good;
    // Index 12 is 8 bytes of magic word plus 4 of version, and the count is stored low byte first,
    // so this turns 3 entries into 2. The checksum is left as it was and no longer fits.
    fewer[12] = static_cast<char>(fewer[12] - 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"an entry count made smaller", fewer},
        {"bytes appended", good + "zz"},
        {"cut short", good.substr(0, good.size() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path + ".damaged");
        std::filesystem::remove(path + ".damaged-2");
        // One kept aside earlier keeps its name too.
        WriteBytes(path + ".damaged", "older");
        // The plain name is taken at this point, so the damaged file has to go to the next one,
        // ".damaged-2".
        WriteBytes(path, c.bytes);
        PreferencesStore store(path);
        TandoTest::CaptureLog();
        EXPECT_EQ(IntegerAt(store, "MusicVolume"), -1) << "read as their defaults";
        // The write starts from empty settings, not from what could be salvaged: the fresh reader
        // below finds SfxVolume and no CurUser.
        ASSERT_TRUE(store.SetValue("SfxVolume", PreferenceValue::Integer(70)));
        const std::string printed = TandoTest::GetCapturedLog();
        EXPECT_NE(printed.find("kept aside as '" + path + ".damaged-2'"), std::string::npos) << printed;
        EXPECT_EQ(ReadBytes(path + ".damaged-2"), c.bytes);
        EXPECT_EQ(ReadBytes(path + ".damaged"), "older");
        const std::vector<PreferencesStore::KeptAside> kept = store.TakeKeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].mPath, path);
        EXPECT_EQ(kept[0].mAside, path + ".damaged-2");
        // An empty mError goes with a filled mAside when the move worked. When no name is free, as
        // in the last part of this test, it is the other way round.
        EXPECT_TRUE(kept[0].mError.empty());
        PreferencesStore reader(path);
        EXPECT_EQ(IntegerAt(reader, "SfxVolume"), 70);
        EXPECT_EQ(TextAt(reader, "CurUser"), "<missing>");
    }

    // The file as the store writes it says nothing and keeps its values.
    std::filesystem::remove(path + ".damaged");
    std::filesystem::remove(path + ".damaged-2");
    writeGood();
    {
        PreferencesStore store(path);
        TandoTest::CaptureLog();
        EXPECT_EQ(TextAt(store, "CurUser"), "Ada");
        ASSERT_TRUE(store.SetValue("SfxVolume", PreferenceValue::Integer(70)));
        // A sound file must cause no message at all, neither for the read nor for the write.
        EXPECT_EQ(TandoTest::GetCapturedLog(), "");
        EXPECT_TRUE(store.TakeKeptAside().empty());
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    }

    // No name left to move it to: nothing is written over it, and that is
    // said once.
    const std::string folder = path.substr(0, path.rfind('/'));
    WriteBytes(path, good + "zz");
    WriteBytes(path + ".damaged", "");
    // Together with the plain name this takes 1000 names, the last ending in -1000. The store has
    // to stop searching there and not go on to -1001.
    for (int n = 2; n <= 1000; ++n)
        WriteBytes(path + ".damaged-" + std::to_string(n), "");
    {
        PreferencesStore store(path);
        TandoTest::CaptureLog();
        EXPECT_EQ(TextAt(store, "CurUser"), "<missing>");
        // Replacing the file would destroy the only copy of the damaged settings, so each write
        // fails for as long as the file cannot be moved. Three attempts must still give one
        // message.
        EXPECT_FALSE(store.SetValue("SfxVolume", PreferenceValue::Integer(70)));
        EXPECT_FALSE(store.SetValue("SfxVolume", PreferenceValue::Integer(71)));
        EXPECT_FALSE(store.SetValue("MusicVolume", PreferenceValue::Integer(20)));
        const std::string printed = TandoTest::GetCapturedLog();
        const std::string said = "cannot be kept aside (every name beside it is taken)";
        const size_t first = printed.find(said);
        EXPECT_NE(first, std::string::npos) << printed;
        // Searching again from just after the first hit finds a second message if there is one.
        EXPECT_EQ(printed.find(said, first + 1), std::string::npos) << "said at every write: " << printed;
        EXPECT_EQ(ReadBytes(path), good + "zz");
        // The failed move is reported in the same list as a successful one, once, with the reason
        // in place of a name.
        const std::vector<PreferencesStore::KeptAside> kept = store.TakeKeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].mAside.empty());
        EXPECT_EQ(kept[0].mError, "every name beside it is taken");
    }
    // Clears the many placeholder files. Finding the prefix with rfind from position 0 is a test
    // for "starts with", so the settings file itself stays.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("preferences.damaged", 0) == 0)
            std::filesystem::remove(entry.path());
    }
}

TEST(PreferencesStore, MalformedEntriesAreReported)
{
    // Sound checksums over bad content: built by hand, so the parser's own
    // checks (not the checksum) must catch them.
    auto u32 = [](uint32_t v) {
        // Low byte first, as the file stores its numbers: 5 becomes the bytes 5, 0, 0, 0.
        std::string s;
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    // The count is given apart from the entries, so a case can make the two disagree. The checksum
    // covers everything from the magic word to the last entry and is worked out after that, so it
    // fits even when the content is wrong.
    auto file = [&](uint32_t count, const std::string& entries) {
        std::string body = std::string("ZNDLPREF") + u32(1) + u32(count) + entries;
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return body + u32(static_cast<uint32_t>(crc));
    };
    // An entry is a kind byte, the length of the name, the name, the length of the value and the
    // value. The lengths follow from the text, which is why the case with a huge name length is
    // put together by hand.
    auto entry = [&](uint8_t kind, const std::string& key, const std::string& value) {
        return std::string(1, static_cast<char>(kind)) + u32(static_cast<uint32_t>(key.size())) + key +
               u32(static_cast<uint32_t>(value.size())) + value;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Entries are numbered from 1 in the messages. In the kinds used here 2 is an integer of four
    // bytes, 4 a real that needs more than four, and 5 a boolean that may not be 2. A name length
    // of 0xFFFFFFF0 added to a 32-bit position would wrap round to a small number, so the bounds
    // check has to hold for such lengths too.
    const Case cases[] = {
        {"count too high", file(2, entry(2, "A", u32(1))), "entry 2 runs past the end"},
        {"count too low", file(0, entry(2, "A", u32(1))), "bytes after the last entry"},
        {"unknown kind", file(1, entry(9, "A", "x")), "entry 1 has a bad value"},
        {"short integer", file(1, entry(2, "A", "xyz")), "entry 1 has a bad value"},
        {"short real", file(1, entry(4, "A", "1234")), "entry 1 has a bad value"},
        {"boolean 2", file(1, entry(5, "A", "\x02")), "entry 1 has a bad value"},
        {"repeated name", file(2, entry(2, "A", u32(1)) + entry(2, "A", u32(2))), "entry 2 repeats a name"},
        {"huge key length", file(1, std::string(1, '\x02') + u32(0xFFFFFFF0u) + "A"), "entry 1 runs past the end"},
    };
    std::string path = StorePath("malformed");
    // The file is written by hand before any store has saved here, so its folder has to be made
    // first.
    std::filesystem::create_directories(path.substr(0, path.rfind('/')));
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        PreferencesStore store(path);
        TandoTest::CaptureLog();
        PreferenceValue value;
        EXPECT_FALSE(store.CopyValue("A", &value)) << c.name;
        std::string printed = TandoTest::GetCapturedLog();
        // The closing bracket is part of the search, so the whole reason must match and not just
        // its beginning.
        EXPECT_NE(printed.find(std::string("damaged (") + c.reason + ")"), std::string::npos)
            << c.name << ": " << printed;
    }
    // The same builder makes a file the store accepts.
    WriteBytes(path, file(1, entry(2, "A", u32(5))));
    // Without this the cases above could all be refused because of a mistake in the builder and
    // not because of the one thing each gets wrong.
    PreferencesStore store(path);
    EXPECT_EQ(IntegerAt(store, "A"), 5);
}

TEST(PreferencesStore, StoreWithoutAPathHoldsNothing)
{
    // An empty path stands for having no place to save. Reads find nothing and writes fail, and
    // only the first failed write is logged.
    PreferencesStore store("");
    PreferenceValue value;
    EXPECT_FALSE(store.CopyValue("Key", &value));
    TandoTest::CaptureLog();
    EXPECT_FALSE(store.SetValue("Key", PreferenceValue::Integer(1)));
    EXPECT_FALSE(store.SetValue("Key", PreferenceValue::Integer(2)));
    std::string printed = TandoTest::GetCapturedLog();
    EXPECT_NE(printed.find("settings are not kept"), std::string::npos);
    EXPECT_EQ(printed.find("not kept"), printed.rfind("not kept")) << "reported once";
}

TEST(PreferencesStore, ApplicationStoreLivesInTheConfigFolder)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The expected path is built from this variable, so the test is skipped unless it holds an
    // absolute path.
    if (config == nullptr || config[0] != '/')
        GTEST_SKIP() << "XDG_CONFIG_HOME is not set by the test runner";
    EXPECT_EQ(PreferencesStore::Application().GetPath(), std::string(config) + "/zindle/preferences");
    // Both calls must give the same object, so all callers in the process share one store.
    EXPECT_EQ(&PreferencesStore::Application(), &PreferencesStore::Application());
}
