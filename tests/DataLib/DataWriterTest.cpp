/*
 * Pins down the bytes DataWriter produces in its two modes, a growing memory block and a file, by
 * replaying one table of write sequences in both and comparing with literal bytes. Further tests
 * cover block capacity, patching with SetLong, and writes on a closed writer. The file tests check
 * replacement: the target keeps its old content until Close succeeds or the writer is reopened,
 * and a writer that is dropped or that failed leaves the old file and no temporary one. They work
 * in a shared scratch folder and search it for leftovers by name.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include "DataLib/DataWriter.h"
#include "support/DataLibBytes.h"

using namespace DataLibTest;
using Tando::DataWriter;

namespace {

// One write sequence with its full byte image. The callback gets a writer that is already open and
// must leave it open, so the same case can drive memory and file mode.
struct GoldenCase {
    const char* name;
    std::function<void(DataWriter&)> write;
    Bytes expected;
};

float FloatFromBits(uint32_t bits)
{
    float f;
    // Copies the bit pattern unchanged, so a NaN keeps its payload; converting the integer by
    // value would give an ordinary number instead.
    std::memcpy(&f, &bits, 4);
    return f;
}

std::vector<GoldenCase> GoldenCases()
{
    // The count field has 16 bits, so 65537 wraps to 1, and just that many bytes follow. The
    // different first letter shows that the data is taken from the start of the string.
    std::string longNarrow(65537, 'x');
    longNarrow[0] = 'Q';
    // The count is in bytes: 16385 characters of four bytes are 65540, which wraps to 4 and leaves
    // room for one character.
    std::wstring longWide(16385, L'y');
    longWide[0] = L'Z';
    return {
        {"long 258", [](DataWriter& w) { w.WriteLong(258); }, B({0x02, 0x01, 0x00, 0x00})},
        {"long -1", [](DataWriter& w) { w.WriteLong(static_cast<uint32_t>(-1)); }, B({0xFF, 0xFF, 0xFF, 0xFF})},
        {"long 0x12345678", [](DataWriter& w) { w.WriteLong(0x12345678); }, B({0x78, 0x56, 0x34, 0x12})},
        {"short 513", [](DataWriter& w) { w.WriteShort(513); }, B({0x01, 0x02})},
        {"short 0xFFFF", [](DataWriter& w) { w.WriteShort(0xFFFF); }, B({0xFF, 0xFF})},
        {"byte -1", [](DataWriter& w) { w.WriteByte(static_cast<uint8_t>(-1)); }, B({0xFF})},
        {"bool true", [](DataWriter& w) { w.WriteBool(true); }, B({0x01})},
        {"bool false", [](DataWriter& w) { w.WriteBool(false); }, B({0x00})},
        {"float 1", [](DataWriter& w) { w.WriteFloat(1.0f); }, B({0x00, 0x00, 0x80, 0x3F})},
        {"float -2.5", [](DataWriter& w) { w.WriteFloat(-2.5f); }, B({0x00, 0x00, 0x20, 0xC0})},
        {"float NaN payload kept", [](DataWriter& w) { w.WriteFloat(FloatFromBits(0x7FC00001)); },
         B({0x01, 0x00, 0xC0, 0x7F})},
        {"empty narrow string", [](DataWriter& w) { w.WriteString(std::string()); }, B({0x00, 0x00})},
        {"narrow string", [](DataWriter& w) { w.WriteString(std::string("AB")); }, B({0x02, 0x00, 0x41, 0x42})},
        {"narrow string keeps bytes as they are", [](DataWriter& w) { w.WriteString(std::string("\xE9\0z", 3)); },
         B({0x03, 0x00, 0xE9, 0x00, 0x7A})},
        {"narrow string of 65537 bytes wraps its count", [longNarrow](DataWriter& w) { w.WriteString(longNarrow); },
         B({0x01, 0x00, 'Q'})},
        {"empty wide string", [](DataWriter& w) { w.WriteString(std::wstring()); }, B({0x00, 0x00})},
        {"wide string ab", [](DataWriter& w) { w.WriteString(std::wstring(L"ab")); },
         B({0x08, 0x00, 0x61, 0x00, 0x00, 0x00, 0x62, 0x00, 0x00, 0x00})},
        {"wide string beyond the basic plane", [](DataWriter& w) { w.WriteString(std::wstring(1, wchar_t(0x1F600))); },
         B({0x04, 0x00, 0x00, 0xF6, 0x01, 0x00})},
        {"wide string of 16385 characters wraps its byte count", [longWide](DataWriter& w) { w.WriteString(longWide); },
         B({0x04, 0x00, 'Z', 0x00, 0x00, 0x00})},
        {"raw bytes", [](DataWriter& w) { w.WriteBytes("\x01\x02\x03", 3); }, B({0x01, 0x02, 0x03})},
        {"no raw bytes", [](DataWriter& w) { w.WriteBytes(nullptr, 0); }, B({})},
        {"nine bits",
         [](DataWriter& w) {
             // The first bit is the lowest: 1, 0, 1, 1 gives 1 + 4 + 8 = 0x0D, the next four add
             // nothing, and the ninth opens a second byte.
             for (int bit : {1, 0, 1, 1, 0, 0, 0, 0, 1})
                 w.WriteBit(bit != 0);
         },
         B({0x0D, 0x01})},
        {"eight bits fill one byte",
         [](DataWriter& w) {
             // A group that is exactly full must not be followed by an empty byte.
             for (int i = 0; i < 8; ++i)
                 w.WriteBit(true);
         },
         B({0xFF})},
        {"bit, EndBit, bit",
         [](DataWriter& w) {
             w.WriteBit(true);
             w.EndBit();
             w.WriteBit(true);
         },
         B({0x01, 0x01})},
        {"EndBit without a group writes nothing", [](DataWriter& w) { w.EndBit(); }, B({})},
        {"three bits, EndBit, two bits",
         [](DataWriter& w) {
             // The bits 0, 1, 1 give 2 + 4 = 6. After EndBit the count starts again at the lowest
             // bit, so 0, 1 gives 2.
             w.WriteBit(false);
             w.WriteBit(true);
             w.WriteBit(true);
             w.EndBit();
             w.WriteBit(false);
             w.WriteBit(true);
         },
         B({0x06, 0x02})},
        {"three bits then a long",
         [](DataWriter& w) {
             w.WriteBit(true);
             w.WriteBit(true);
             w.WriteBit(true);
             // An ordinary write ends the open group by itself, so the long starts on a byte of
             // its own after 1 + 2 + 4 = 7.
             w.WriteLong(258);
         },
         B({0x07, 0x02, 0x01, 0x00, 0x00})},
        {"bit then string then bit",
         [](DataWriter& w) {
             w.WriteBit(true);
             w.WriteString(std::string("x"));
             // This bit opens a new byte after the string instead of going back to the unfinished
             // one before it; 0 then 1 gives 0x02.
             w.WriteBit(false);
             w.WriteBit(true);
         },
         B({0x01, 0x01, 0x00, 'x', 0x02})},
        {"false bits still take their byte",
         [](DataWriter& w) {
             // A group takes its byte as soon as it has a bit, even when no bit in it is set.
             w.WriteBit(false);
             w.WriteByte(9);
         },
         B({0x00, 0x09})},
        {"group still under way at close",
         [](DataWriter& w) {
             w.WriteByte(0xAA);
             w.WriteBit(true);
             w.WriteBit(false);
             // No EndBit follows, so in file mode Close has to bring out the unfinished byte, 1 +
             // 4 = 5.
             w.WriteBit(true);
         },
         B({0xAA, 0x05})},
    };
}

std::string WriterScratchFile(const std::string& name)
{
    return ScratchDir() + "/" + name;
}

// Names in the scratch folder that start with prefix (temporary files left behind).
std::vector<std::string> FilesStartingWith(const std::string& prefix)
{
    std::vector<std::string> names;
    DIR* dir = opendir(ScratchDir().c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // A name shorter than the prefix simply compares unequal. Callers end the prefix with a
        // dot, so the target file itself is not counted as a leftover.
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

} // namespace

TEST(DataWriterTest, GoldenBytesInMemoryAndFileMode)
{
    std::string path = WriterScratchFile("golden.bin");
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        DataWriter memory;
        memory.OpenMemory(0);
        c.write(memory);
        EXPECT_EQ(Hex(MemoryBytes(memory)), Hex(c.expected));
        EXPECT_EQ(memory.GetDataLen(), memory.GetPos());

        DataWriter file;
        // The same path serves every case, so each Close also replaces the file of the case
        // before.
        ASSERT_TRUE(file.OpenFile(path));
        c.write(file);
        // File mode offers no block to look at: the length stays 0 and the pointer null even after
        // writes.
        EXPECT_EQ(file.GetDataLen(), 0u);
        EXPECT_EQ(file.GetDataPtr(), nullptr);
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Hex(ReadWholeFile(path)), Hex(c.expected));
    }
}

TEST(DataWriterTest, AllCasesInOneStreamMatchAcrossModes)
{
    std::string path = WriterScratchFile("all.bin");
    DataWriter memory;
    // The cases together exceed the first block, so it has to grow in the middle of the sequence
    // while the file copy shows what the bytes should be.
    memory.OpenMemory(5);
    DataWriter file;
    ASSERT_TRUE(file.OpenFile(path));
    Bytes expected;
    for (const GoldenCase& c : GoldenCases()) {
        c.write(memory);
        c.write(file);
        // Each case starts a fresh group so the concatenation is predictable.
        memory.EndBit();
        file.EndBit();
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    }
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(MemoryBytes(memory), expected);
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(DataWriterTest, BlockGrowsByDoublingFrom32)
{
    DataWriter w;
    w.OpenMemory(0);
    // Capacity 32: the last long that fits starts at 28.
    w.SetLong(0x11223344, 28);
    // SetLong changes bytes inside the block but moves neither the length nor the write position.
    EXPECT_EQ(w.GetDataLen(), 0u);
    EXPECT_EQ(w.GetDataPtr()[28], 0x44);
    EXPECT_EQ(w.GetDataPtr()[31], 0x11);
    w.SetLong(0xDEADBEEF, 29);                      // would cross the end: ignored (ASan checks)
    // Offset and size add up to (size_t)-2 + 4 = 2, so a bounds check on the plain sum would let
    // this through.
    w.SetLong(0xDEADBEEF, static_cast<size_t>(-2)); // wraps: ignored
    EXPECT_EQ(w.GetDataPtr()[31], 0x11);

    // Writing still starts at offset 0, and the 33rd byte is the first that does not fit into 32,
    // so the block doubles once.
    for (int i = 0; i < 33; ++i)
        w.WriteByte(static_cast<uint8_t>(i));
    EXPECT_EQ(w.GetDataLen(), 33u);
    w.SetLong(0xA1B2C3D4, 60); // capacity is now 64
    EXPECT_EQ(w.GetDataPtr()[63], 0xA1);
    // 61 + 4 = 65 is one past the new capacity, so the value from the previous patch has to stay.
    w.SetLong(0, 61);
    EXPECT_EQ(w.GetDataPtr()[63], 0xA1);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(w.GetDataPtr()[i], i) << "bytes kept across growth";
}

TEST(DataWriterTest, LargeWriteDoublesSeveralTimesAtOnce)
{
    DataWriter w;
    w.OpenMemory(32);
    std::vector<uint8_t> big(1000, 0x5A);
    // One call must carry the block from 32 through 64, 128, 256 and 512 to 1024; a single
    // doubling would be too small.
    w.WriteBytes(big.data(), big.size());
    EXPECT_EQ(w.GetDataLen(), 1000u);
    // 1020 is the last offset where four bytes fit into 1024, so a smaller block would ignore this
    // patch.
    w.SetLong(1, 1020); // capacity 1024
    EXPECT_EQ(w.GetDataPtr()[1020], 1);
    EXPECT_EQ(w.GetDataPtr()[999], 0x5A);
}

TEST(DataWriterTest, SetLongPatchesAPlaceholderCount)
{
    DataWriter w;
    w.OpenMemory(0);
    w.WriteByte(0xEE);
    // The position is taken before the placeholder is written, because afterwards it already
    // points past it.
    size_t at = w.GetPos();
    w.WriteLong(0);
    // With 1 + 4 + 40 = 45 bytes the block outgrows 32, so the patch has to work by offset; a
    // pointer taken earlier might be stale.
    for (int i = 0; i < 40; ++i)
        w.WriteByte(1);
    w.SetLong(40, at);
    Bytes got = MemoryBytes(w);
    EXPECT_EQ(Hex(Bytes(got.begin(), got.begin() + 5)), "EE 28 00 00 00");
}

TEST(DataWriterTest, ClosedWriterDropsWrites)
{
    DataWriter w;
    // A writer that was never opened drops everything silently, and Close still returns true
    // because nothing was lost to an I/O error.
    w.WriteLong(1);
    w.WriteBit(true);
    w.WriteString(std::string("abc"));
    w.SetLong(5, 0);
    EXPECT_EQ(w.GetDataPtr(), nullptr);
    EXPECT_EQ(w.GetDataLen(), 0u);
    EXPECT_TRUE(w.Close());

    w.OpenMemory(0);
    w.WriteLong(7);
    EXPECT_TRUE(w.Close());
    // Close gives up the memory block, so the bytes must be copied out or used before it.
    EXPECT_EQ(w.GetDataPtr(), nullptr);
    EXPECT_EQ(w.GetDataLen(), 0u);
    w.WriteLong(7);
    EXPECT_EQ(w.GetDataLen(), 0u);
}

TEST(DataWriterTest, FileModeIgnoresSetLong)
{
    std::string path = WriterScratchFile("setlong.bin");
    DataWriter w;
    ASSERT_TRUE(w.OpenFile(path));
    w.WriteLong(0);
    // Bytes of a file cannot be patched afterwards, so a count written in file mode has to be
    // known in advance.
    w.SetLong(0xFFFFFFFF, 0);
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(Hex(ReadWholeFile(path)), "00 00 00 00");
}

TEST(DataWriterTest, OldFileStaysUntilTheNewOneIsComplete)
{
    std::string path = WriterScratchFile("save.dat");
    WriteWholeFile(path, B({1, 2, 3}));
    DataWriter w;
    ASSERT_TRUE(w.OpenFile(path));
    w.WriteLong(0xCAFEF00D);
    EXPECT_EQ(Hex(ReadWholeFile(path)), "01 02 03") << "the target is untouched while writing";
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(Hex(ReadWholeFile(path)), "0D F0 FE CA");
    EXPECT_TRUE(FilesStartingWith("save.dat.").empty()) << "no temporary file left";
}

// A save routine that gives up half way and returns without closing: the
// writer it drops must not turn a whole save into the few bytes written.
static bool SaveThatGivesUpHalfWay(const std::string& path)
{
    DataWriter w;
    if (!w.OpenFile(path))
        return false;
    w.WriteLong(0x53415645);
    // The flag is fixed at false, so the function leaves by the early return and the writer is
    // destroyed with its file still open.
    bool restOfTheRecordReady = false;
    if (!restOfTheRecordReady)
        return false;
    return w.Close();
}

TEST(DataWriterTest, WriterDroppedWithoutCloseKeepsTheOldFile)
{
    std::string path = WriterScratchFile("abandoned.dat");
    // 404 old bytes against four new ones make any replacement obvious.
    Bytes old(404, 0x5A);
    WriteWholeFile(path, old);
    EXPECT_FALSE(SaveThatGivesUpHalfWay(path));
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_TRUE(FilesStartingWith("abandoned.dat.").empty()) << "the temporary file is removed";

    std::string fresh = WriterScratchFile("never-closed.dat");
    // Removes what an earlier run may have left, so the access check below speaks about this run
    // alone.
    unlink(fresh.c_str());
    {
        DataWriter w;
        ASSERT_TRUE(w.OpenFile(fresh));
        w.WriteBit(true);
    }
    EXPECT_NE(access(fresh.c_str(), F_OK), 0) << "no file appears without Close";
    EXPECT_TRUE(FilesStartingWith("never-closed.dat.").empty());
}

TEST(DataWriterTest, ReopeningCommitsThePreviousFile)
{
    std::string first = WriterScratchFile("first.dat");
    std::string second = WriterScratchFile("second.dat");
    DataWriter w;
    ASSERT_TRUE(w.OpenFile(first));
    w.WriteByte(1);
    w.WriteBit(true);
    // Opening another target finishes the current one as Close does, including the open bit group,
    // which becomes the second 01. Switching to memory mode does the same for the second file;
    // only destruction discards.
    ASSERT_TRUE(w.OpenFile(second));
    w.WriteByte(2);
    w.OpenMemory(0);
    EXPECT_EQ(Hex(ReadWholeFile(first)), "01 01");
    EXPECT_EQ(Hex(ReadWholeFile(second)), "02");
}

TEST(DataWriterTest, WriterUnwoundByAnExceptionKeepsTheOldFile)
{
    std::string path = WriterScratchFile("unwound.dat");
    WriteWholeFile(path, B({4, 5, 6}));
    try {
        DataWriter w;
        ASSERT_TRUE(w.OpenFile(path));
        w.WriteLong(1);
        // The writer is destroyed during unwinding with its file open, and the destructor must
        // then drop the four bytes instead of committing them.
        throw std::runtime_error("record failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Hex(ReadWholeFile(path)), "04 05 06");
    EXPECT_TRUE(FilesStartingWith("unwound.dat.").empty());
}

TEST(DataWriterTest, OpenFileInMissingFolderFails)
{
    DataWriter w;
    EXPECT_FALSE(w.OpenFile(WriterScratchFile("no-such-folder/x.dat")));
    w.WriteLong(1);
    EXPECT_EQ(w.GetDataLen(), 0u);
    // A failed open leaves the writer closed, so Close has nothing to report. The result of
    // OpenFile is the only sign of the failure.
    EXPECT_TRUE(w.Close());
    EXPECT_FALSE(w.OpenFile(""));
}

TEST(DataWriterTest, FullDiskIsReportedAndKeepsTheOldFile)
{
    std::string path = WriterScratchFile("full.dat");
    Bytes old(3000, 0x33);
    WriteWholeFile(path, old);

    // A file size limit makes writes fail exactly as a full disk does.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, whose default action ends the process; when it is ignored,
    // the write call returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // The results are kept and checked after the limit and handler are restored, since both apply
    // to the whole process and not just to this writer.
    bool opened, closed;
    {
        DataWriter w;
        opened = w.OpenFile(path);
        // 5000 longs are 20000 bytes, far above the limit of 1024, so the failure cannot stay
        // hidden until after Close.
        for (int i = 0; i < 5000; ++i)
            w.WriteLong(static_cast<uint32_t>(i));
        closed = w.Close();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed) << "a failed write must be reported";
    EXPECT_EQ(ReadWholeFile(path), old) << "the old save must survive";
    EXPECT_TRUE(FilesStartingWith("full.dat.").empty()) << "the partial file is removed";
}

TEST(DataWriterTest, NewFileGetsOrdinaryPermissions)
{
    std::string path = WriterScratchFile("mode.dat");
    // The file must not exist, so that its mode cannot come from an earlier one.
    unlink(path.c_str());
    // A fixed mask makes the result predictable: 0666 without 022 is 0644. A private temporary
    // file moved into place with mode 0600 would fail the check.
    mode_t mask = umask(022);
    DataWriter w;
    ASSERT_TRUE(w.OpenFile(path));
    ASSERT_TRUE(w.Close());
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}
