/*
 * Checks which package files load, which are refused, and what applying one does to a folder.
 * DiffArchiveWriter builds the bytes, Load saves them and gives them to an Archive, and Run
 * applies them to the target folder and returns the result code. A package holds an old and a new
 * cabinet of numbered, named entries, and instructions that refer to them by index: a remove looks
 * in the old cabinet, an add in the new one, a change in both. The fixture points TMPDIR into its
 * own folder, so Run can check that no working files remain.
 */
#include "DiffArcLib/Archive.h"

#include "DiffArcLib/AddFileInstruction.h"
#include "DiffArcLib/ChangeFileInstruction.h"
#include "DiffArcLib/RemoveFileInstruction.h"
#include "support/DiffArchiveWriter.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace DiffArchive;
using TandoTest::Bytes;
using TandoTest::DiffArchiveWriter;
namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// the same here. Where that matters, test with fs::exists or Snapshot.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // An ofstream does not create folders, so the parents have to exist before it opens. An
    // existing file is replaced.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Every file below the folder with its content, to show a folder unchanged.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(entry.path(), folder).string();
        // Folders are recorded too, so a stray or lost empty folder also makes two snapshots
        // differ.
        files[rel] = entry.is_regular_file() ? ReadFile(entry.path()) : std::string("<dir>");
    }
    return files;
}

// Gives each test a root with three entries: tmp for working files, content as the target, and the
// saved package. The package lies outside the target, so it does not show up in a Snapshot of it.
class ArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        mRoot = TandoTest::TestScratchDir("/tmp/zindle-archive-test");
        // Working folders go below the test's own temporary folder, so the
        // test can see that none is left behind.
        fs::create_directories(mRoot / "tmp");
        const char* old = std::getenv("TMPDIR");
        // Copies the text at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        mOldTmp = old != nullptr ? old : "";
        mHadTmp = old != nullptr;
        setenv("TMPDIR", (mRoot / "tmp").c_str(), 1);
        mTarget = mRoot / "content";
        fs::create_directories(mTarget);
    }
    void TearDown() override
    {
        // An unset TMPDIR and one set to an empty value are different states, so the flag decides
        // which one comes back, not the saved text.
        if (mHadTmp)
            setenv("TMPDIR", mOldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Writes to the same path on each call, so a later package replaces the earlier one. The
    // Archive is passed in by the caller, which lets a test load twice into one object.
    bool Load(Archive& archive, const Bytes& file)
    {
        const fs::path path = mRoot / "package.qbx";
        DiffArchiveWriter::Save(path.string(), file);
        return archive.LoadFromFile(path.wstring());
    }

    // Loads the package into a new Archive and applies it to mTarget. A load failure is reported
    // with EXPECT and does not stop the run. The check for leftovers comes before the return, so
    // it covers failing runs as well as successful ones.
    int Run(const DiffArchiveWriter& writer)
    {
        Archive archive;
        EXPECT_TRUE(Load(archive, writer.File()));
        const int result = archive.RunInstructions(mTarget.wstring());
        EXPECT_TRUE(fs::is_empty(mRoot / "tmp")) << "working files left behind";
        return result;
    }

    fs::path mRoot;
    fs::path mTarget;
    std::string mOldTmp;
    bool mHadTmp = false;
};

// ---------------------------------------------------------------------------
// Loading

TEST_F(ArchiveTest, HeaderChecks)
{
    Archive archive;
    DiffArchiveWriter empty;
    const Bytes good = empty.File();
    EXPECT_TRUE(Load(archive, good));
    EXPECT_TRUE(archive.GetInstructions().empty());
    EXPECT_EQ(archive.GetOldCabinet().GetEntryCount(), 0u);

    // Exactly the first 12 bytes with nothing behind them; the 7 bytes below end inside that
    // stretch.
    const Bytes headerOnly(good.begin(), good.begin() + 12);
    EXPECT_FALSE(Load(archive, headerOnly));
    EXPECT_FALSE(Load(archive, Bytes(good.begin(), good.begin() + 7)));
    for (size_t at : {size_t(0), size_t(4), size_t(8)}) {
        Bytes broken = good;
        // Flipping the lowest bit surely changes the byte, whatever it held. Offsets 0, 4 and 8
        // are each damaged alone in a new copy of the good file.
        broken[at] ^= 1;
        EXPECT_FALSE(Load(archive, broken)) << "byte " << at;
    }
    EXPECT_FALSE(archive.LoadFromFile((mRoot / "missing.qbx").wstring()));
}

TEST_F(ArchiveTest, LoadsCabinetsAndInstructions)
{
    DiffArchiveWriter writer;
    // Index 1 appears in both cabinets and index 2 only in the old one. Indexes have to be unique
    // within one cabinet, not across the two.
    writer.OldEntry(1, u"a.txt", "old a");
    writer.OldEntry(2, u"gone.txt", "bye");
    writer.NewEntry(1, u"a.txt", "new a");
    writer.NewEntry(7, u"dir/b.txt", "");
    writer.NewEntry(8, std::u16string(u"s") + char16_t(0xD83D) + char16_t(0xDE00), "x");
    writer.Change(1, 1, {});
    writer.Add(7, "");
    writer.Remove(2);

    Archive archive;
    ASSERT_TRUE(Load(archive, writer.File()));
    ASSERT_EQ(archive.GetInstructions().size(), 3u);
    // Instructions come back in the order they were written. A dynamic_cast to the wrong class
    // gives null, so the ASSERT below checks kind and order together.
    auto it = archive.GetInstructions().begin();
    auto* change = dynamic_cast<ChangeFileInstruction*>(*it++);
    auto* add = dynamic_cast<AddFileInstruction*>(*it++);
    auto* remove = dynamic_cast<RemoveFileInstruction*>(*it++);
    ASSERT_TRUE(change && add && remove);
    EXPECT_TRUE(change->GetBlocks().empty());
    EXPECT_EQ(add->GetFileSize(), 0u);
    EXPECT_EQ(add->GetNewEntry()->GetName(), L"dir/b.txt");
    EXPECT_EQ(remove->GetOldEntry()->GetIndex(), 2);
    // The lookup ignores case: "A.TXT" finds the entry stored as "a.txt", and it is the same
    // object the change refers to.
    EXPECT_EQ(archive.GetNewCabinet().FindEntry(L"A.TXT"), change->GetNewEntry());
    // A surrogate pair stays two wide characters.
    const CabinetEntry* pair = archive.GetNewCabinet().GetIndexedEntry(8);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetName().size(), 3u);

    // A second load starts from empty cabinets.
    DiffArchiveWriter other;
    other.OldEntry(1, u"z.txt", "z");
    other.NewEntry(1, u"z.txt", "z2");
    ASSERT_TRUE(Load(archive, other.File()));
    EXPECT_EQ(archive.GetOldCabinet().GetEntryCount(), 1u);
    EXPECT_TRUE(archive.GetInstructions().empty());
}

TEST_F(ArchiveTest, TrailingBytes)
{
    DiffArchiveWriter writer;
    Bytes body = writer.Body();
    Archive archive;
    // Three bytes passed beside the body do not stop the load, but a single zero added to the body
    // itself does: the body must be used up exactly.
    EXPECT_TRUE(Load(archive, DiffArchiveWriter::FileFromBody(body, {1, 2, 3})));
    body.push_back(0);
    EXPECT_FALSE(Load(archive, DiffArchiveWriter::FileFromBody(body)));
}

TEST_F(ArchiveTest, RefusesBrokenCabinetsAndInstructions)
{
    struct Case {
        const char* what;
        DiffArchiveWriter writer;
    };
    std::vector<Case> cases(8);
    cases[0].what = "names equal but for case";
    // The two names differ only in case, in the folder part as well as in the file name. Within
    // one cabinet they count as the same name.
    cases[0].writer.OldEntry(1, u"Images/A.png", "1");
    cases[0].writer.OldEntry(2, u"images/a.PNG", "2");
    cases[1].what = "index used twice";
    cases[1].writer.NewEntry(3, u"a", "1");
    cases[1].writer.NewEntry(3, u"b", "2");
    cases[2].what = "remove of a new-only index";
    // Index 4 exists, but only in the new cabinet, and a remove looks in the old one. The next
    // case is the mirror image for an add.
    cases[2].writer.NewEntry(4, u"a", "1");
    cases[2].writer.Remove(4);
    cases[3].what = "add of an old-only index";
    cases[3].writer.OldEntry(4, u"a", "1");
    cases[3].writer.Add(4, "x");
    cases[4].what = "change with the new index missing";
    cases[4].writer.OldEntry(1, u"a", "1");
    cases[4].writer.Change(1, 1, {});
    cases[5].what = "unknown tag";
    cases[5].writer.RawInstruction({'M', 'O', 'V', 'E', 0, 0, 0, 0});
    cases[6].what = "instruction cut short";
    cases[6].writer.OldEntry(1, u"a", "1");
    // Only two bytes follow the tag, too few for the index.
    cases[6].writer.RawInstruction({'D', 'E', 'L', 'E', 1, 0});
    cases[7].what = "more instructions counted than present";
    cases[7].writer.OldEntry(1, u"a", "1");
    cases[7].writer.Remove(1);
    // Raises the instruction count without adding any bytes, so two are counted and one is
    // present.
    cases[7].writer.RawInstruction({});

    // The same names in different cabinets are fine.
    DiffArchiveWriter fine;
    fine.OldEntry(1, u"A.txt", "1");
    fine.NewEntry(1, u"a.TXT", "1");
    Archive archive;
    EXPECT_TRUE(Load(archive, fine.File()));

    for (const Case& c : cases)
        EXPECT_FALSE(Load(archive, c.writer.File())) << c.what;
}

TEST_F(ArchiveTest, RefusesNamesThatLeaveTheFolder)
{
    // Some of these climb out, such as "a/../../evil.txt", which goes one folder down and two up.
    // Others, such as "a/./b" and "a//b", would stay inside and are refused all the same.
    // Backslashes and drive letters are refused although Linux treats them as plain characters.
    const std::u16string names[] = {
        u"../evil.txt",
        u"a/../../evil.txt",
        u"/etc/evil",
        u"..",
        u".",
        u"a//b",
        u"a/./b",
        u"a\\b",
        u"..\\evil",
        u"C:evil",
        u"\\\\server\\share\\x",
        u"",
        u"a\nb",
        std::u16string(1, char16_t(0)),
    };
    for (const std::u16string& name : names) {
        DiffArchiveWriter writer;
        writer.NewEntry(1, name, "x");
        writer.Add(1, "x");
        Archive archive;
        // The conversion cuts each unit to one byte for the message, which is enough because these
        // names are plain ASCII.
        EXPECT_FALSE(Load(archive, writer.File())) << std::string(name.begin(), name.end());
    }
}

TEST_F(ArchiveTest, RefusesLengthsBeyondTheData)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<const char*, Bytes>> bodies;
    {
        Bytes body;
        TandoTest::PutU32(&body, 0xFFFFFFFF); // entry count
        bodies.push_back({"entry count", body});
    }
    {
        Bytes body;
        TandoTest::PutU32(&body, 1);
        TandoTest::PutU32(&body, 1);
        TandoTest::PutU32(&body, 0x80);
        body.insert(body.end(), 32, 0);
        TandoTest::PutU32(&body, 0x7FFFFFFF); // name length
        TandoTest::PutU32(&body, 0);
        bodies.push_back({"name length", body});
    }
    {
        DiffArchiveWriter writer;
        writer.NewEntry(1, u"a", "x");
        Bytes add = {'A', 'D', 'D', ' '};
        TandoTest::PutU32(&add, 1);
        // Only 16 bytes follow. A 32-bit sum of 0xFFFFFFF0 and 16 wraps to 0, so a bounds check
        // that adds before it compares would let this size through.
        TandoTest::PutU32(&add, 0xFFFFFFF0); // size
        add.insert(add.end(), 16, 7);
        writer.RawInstruction(add);
        bodies.push_back({"add size", writer.Body()});
    }
    {
        DiffArchiveWriter writer;
        writer.OldEntry(1, u"a", "x");
        writer.NewEntry(1, u"a", "y");
        Bytes change = {'C', 'H', 'N', 'G'};
        TandoTest::PutU32(&change, 1);
        TandoTest::PutU32(&change, 1);
        TandoTest::PutU32(&change, 0xFFFFFFFF); // block count
        bodies.push_back({"block count", writer.Body()});
        bodies.back().second.insert(bodies.back().second.end() - 0, change.begin(), change.end());
    }
    {
        DiffArchiveWriter writer;
        writer.OldEntry(1, u"a", "x");
        writer.NewEntry(1, u"a", "y");
        Bytes change = {'C', 'H', 'N', 'G'};
        TandoTest::PutU32(&change, 1);
        TandoTest::PutU32(&change, 1);
        TandoTest::PutU32(&change, 1);
        TandoTest::PutU32(&change, 0);
        TandoTest::PutU32(&change, 0);
        TandoTest::PutU32(&change, 0);
        // One block claims almost 4 GiB while 8 bytes follow it.
        TandoTest::PutU32(&change, 0xFFFFFFFF); // block size
        change.insert(change.end(), 8, 1);
        writer.RawInstruction(change);
        bodies.push_back({"block size", writer.Body()});
    }
    {
        DiffArchiveWriter writer;
        Bytes body = writer.Body();
        // Without instructions the body ends in their 4-byte count. Cutting that off and writing a
        // new value leaves the rest of the body valid.
        body.resize(body.size() - 4);
        TandoTest::PutU32(&body, 0xFFFFFFFF); // instruction count
        bodies.push_back({"instruction count", body});
    }
    for (const auto& body : bodies) {
        Archive archive;
        EXPECT_FALSE(Load(archive, DiffArchiveWriter::FileFromBody(body.second))) << body.first;
    }
    // Refused from the lengths alone: nothing is allocated or looped over.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(ArchiveTest, RefusesADecompressionBomb)
{
    DiffArchiveWriter writer;
    // 40 MiB of zeros pack so well that the file stays below 200000 bytes. That is under both
    // limits used below, so only the unpacked size can cause the refusal.
    const std::string huge(40u << 20, '\0');
    writer.NewEntry(1, u"bomb.bin", huge);
    writer.Add(1, huge);
    const Bytes file = writer.File();
    ASSERT_LT(file.size(), 200000u);

    Archive archive;
    // The limit has to be set before loading. 1 MiB is less than the 40 MiB body and refuses it;
    // 64 MiB lets the same file load into the same object.
    archive.SetMaxBodySize(1u << 20);
    EXPECT_FALSE(Load(archive, file));
    archive.SetMaxBodySize(64u << 20);
    EXPECT_TRUE(Load(archive, file));
}

// ---------------------------------------------------------------------------
// Running

TEST_F(ArchiveTest, AppliesAddChangeAndRemove)
{
    WriteFile(mTarget / "keep.txt", "untouched");
    WriteFile(mTarget / "a.txt", "0123456789");
    WriteFile(mTarget / "gone.txt", "bye");
    WriteFile(mTarget / "over.txt", "old over");

    DiffArchiveWriter writer;
    writer.OldEntry(1, u"a.txt", "0123456789");
    // Index 2 means gone.txt in the old cabinet and sub/dir/new.txt in the new one, so Add(2) and
    // Remove(2) below touch different files.
    writer.OldEntry(2, u"gone.txt", "bye");
    writer.NewEntry(1, u"a.txt", "AB01xx4Z56789");
    writer.NewEntry(2, u"sub/dir/new.txt", "fresh");
    writer.NewEntry(3, u"over.txt", "new over");
    // Insert at 0, keep 01, replace 23 by xx, keep 4, insert Z, keep the rest.
    writer.Change(1, 1, {{0, 0, "AB"}, {2, 2, "xx"}, {5, 0, "Z"}});
    writer.Add(2, "fresh");
    // over.txt already exists and has no old entry. An add replaces such a file without checking
    // what it held, while the add before it creates the missing folders.
    writer.Add(3, "new over");
    writer.Remove(2);

    EXPECT_EQ(Run(writer), Archive::RUN_OK);
    EXPECT_EQ(ReadFile(mTarget / "a.txt"), "AB01xx4Z56789");
    EXPECT_EQ(ReadFile(mTarget / "sub/dir/new.txt"), "fresh");
    EXPECT_EQ(ReadFile(mTarget / "over.txt"), "new over");
    EXPECT_EQ(ReadFile(mTarget / "keep.txt"), "untouched");
    EXPECT_FALSE(fs::exists(mTarget / "gone.txt"));
    // Nothing is left beside the target either.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()), 3);
}

TEST_F(ArchiveTest, ChangeBlockShapes)
{
    const std::string old = "abcdefghij";
    const struct {
        const char* what;
        // A block is an offset into the old file, the number of old bytes to drop there, and the
        // bytes to put in. Offsets refer to the old file even after earlier blocks have changed
        // the length of the result.
        std::vector<DiffArchiveWriter::Block> blocks;
        std::string result;
    } cases[] = {
        {"no blocks", {}, "abcdefghij"},
        {"delete a stretch", {{3, 4, ""}}, "abchij"},
        {"insert", {{3, 0, "123"}}, "abc123defghij"},
        {"replace the end", {{8, 2, "XY"}}, "abcdefghXY"},
        {"append at the end", {{10, 0, "!"}}, "abcdefghij!"},
        {"blocks out of order copy nothing back", {{5, 1, "F"}, {2, 1, "C"}}, "abcdeFChij"},
    };
    // In the last case "abcde" is copied, 'f' gives way to "F", and the old position is 6. The
    // block at 2 lies behind that, so nothing is copied before "C". Its length of 1 still counts
    // from position 6 and drops 'g', and the rest, "hij", follows.
    for (const auto& c : cases) {
        // Each case starts from an empty target; WriteFile creates the folder again.
        fs::remove_all(mTarget);
        WriteFile(mTarget / "f.bin", old);
        DiffArchiveWriter writer;
        writer.OldEntry(1, u"f.bin", old);
        writer.NewEntry(1, u"f.bin", c.result);
        writer.Change(1, 1, c.blocks);
        EXPECT_EQ(Run(writer), Archive::RUN_OK) << c.what;
        EXPECT_EQ(ReadFile(mTarget / "f.bin"), c.result) << c.what;
    }
}

// A change whose new entry has another name rebuilds from the old file, the
// one its old-state check verified, and writes the result under the new
// name.
TEST_F(ArchiveTest, RenamingChangeRebuildsFromTheOldFile)
{
    const struct {
        const char* what;
        const char* stale; // what already lies under the new name, or null
    } cases[] = {{"new name free", nullptr}, {"new name taken by other content", "stale!"}};
    for (const auto& c : cases) {
        fs::remove_all(mTarget);
        WriteFile(mTarget / "old.txt", "0123456789");
        // No old entry describes this file, so its content is not checked and does not stop the
        // change. The result simply replaces it.
        if (c.stale != nullptr)
            WriteFile(mTarget / "sub/new.txt", c.stale);
        DiffArchiveWriter writer;
        writer.OldEntry(1, u"old.txt", "0123456789");
        writer.NewEntry(1, u"sub/new.txt", "01xx456789");
        writer.Change(1, 1, {{2, 2, "xx"}});
        EXPECT_EQ(Run(writer), Archive::RUN_OK) << c.what;
        EXPECT_EQ(ReadFile(mTarget / "sub/new.txt"), "01xx456789") << c.what;
        // Removing the old name is a step of its own.
        EXPECT_EQ(ReadFile(mTarget / "old.txt"), "0123456789") << c.what;
    }
}

TEST_F(ArchiveTest, NoInstructionsAndMissingFiles)
{
    WriteFile(mTarget / "x/y.txt", "y");
    DiffArchiveWriter nothing;
    EXPECT_EQ(Run(nothing), Archive::RUN_OK);
    EXPECT_EQ(ReadFile(mTarget / "x/y.txt"), "y");

    DiffArchiveWriter removeMissing;
    removeMissing.OldEntry(1, u"never.txt", "n");
    removeMissing.Remove(1);
    // A file that is already gone satisfies a remove, so this is a success and not a mismatch.
    EXPECT_EQ(Run(removeMissing), Archive::RUN_OK);

    Archive archive;
    ASSERT_TRUE(Load(archive, nothing.File()));
    // The target folder must exist even when there is nothing to do, and the run does not create
    // it.
    EXPECT_EQ(archive.RunInstructions((mRoot / "no-such-folder").wstring()), Archive::RUN_NOT_APPLIED);
    EXPECT_FALSE(fs::exists(mRoot / "no-such-folder"));
}

TEST_F(ArchiveTest, FailuresLeaveTheTargetUntouched)
{
    WriteFile(mTarget / "a.txt", "0123456789");
    WriteFile(mTarget / "b.txt", "bbb");
    const auto before = Snapshot(mTarget);

    // Two kinds of failure are told apart. RUN_NOT_APPLIED is for a target whose old files do not
    // match the package, RUN_FINAL_FAILED for new content that cannot be built or does not match
    // its digest.
    struct Case {
        const char* what;
        DiffArchiveWriter writer;
        int result;
    };
    std::vector<Case> cases(5);
    cases[0].what = "old file differs";
    cases[0].writer.OldEntry(1, u"a.txt", "something else");
    cases[0].writer.NewEntry(1, u"a.txt", "x");
    cases[0].writer.Change(1, 1, {});
    cases[0].result = Archive::RUN_NOT_APPLIED;
    cases[1].what = "old file missing";
    cases[1].writer.OldEntry(1, u"nope.txt", "n");
    cases[1].writer.NewEntry(1, u"nope.txt", "m");
    cases[1].writer.Remove(1);
    // The remove alone would accept the missing file. It is the change, which needs the old
    // content, that makes the run fail.
    cases[1].writer.Change(1, 1, {});
    cases[1].result = Archive::RUN_NOT_APPLIED;
    cases[2].what = "added data with a wrong digest";
    cases[2].writer.NewEntry(1, u"b.txt", "what the digest says");
    // b.txt exists with other content, so the snapshot shows that bad data is caught before it
    // replaces the file.
    cases[2].writer.Add(1, "what the data says");
    cases[2].result = Archive::RUN_FINAL_FAILED;
    cases[3].what = "rebuilt file with a wrong digest";
    cases[3].writer.OldEntry(1, u"a.txt", "0123456789");
    cases[3].writer.NewEntry(1, u"a.txt", "expected");
    // Builds "Q123456789" from a matching old file, while the digest was made from "expected".
    cases[3].writer.Change(1, 1, {{0, 1, "Q"}});
    cases[3].result = Archive::RUN_FINAL_FAILED;
    cases[4].what = "block past the old file's end";
    cases[4].writer.OldEntry(1, u"a.txt", "0123456789");
    cases[4].writer.NewEntry(1, u"a.txt", "0123456789Q");
    // Offset 1000000 is far beyond the 10 old bytes, so there is nothing to copy up to that point.
    cases[4].writer.Change(1, 1, {{1000000, 0, "Q"}});
    cases[4].result = Archive::RUN_FINAL_FAILED;

    // The target is not reset between cases, so each one must leave it as it was for the next to
    // start from the same state.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.writer), c.result) << c.what;
        EXPECT_EQ(Snapshot(mTarget), before) << c.what;
    }
}

TEST_F(ArchiveTest, LeavesTheProgramsRandomSequenceAlone)
{
    WriteFile(mTarget / "a.txt", "a");
    DiffArchiveWriter writer;
    srandom(1234);
    const long expected = random();
    // Drawing the expected value used up one number, so the sequence is seeded again. If the run
    // drew from random() or seeded it, the next value would differ.
    srandom(1234);
    EXPECT_EQ(Run(writer), Archive::RUN_OK);
    EXPECT_EQ(random(), expected);
}

} // namespace
