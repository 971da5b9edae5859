/*
 * Checks a two-way serializer, where one SyncState call writes a record or fills it depending on
 * how the stream was started. A sample record and its hand-written byte image are the common
 * reference, so writing, reading, file output and truncated input are all held against the same
 * bytes. Other tests cover bit packing, the table that numbers shared objects, and the settings
 * that outlive a unit. A DataSync needs a direction before values are synced, either from a start
 * call or from a reader or writer handed to it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "DataLib/DataSync.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "support/DataLibBytes.h"

using namespace DataLibTest;
using Tando::DataReader;
using Tando::DataReaderException;
using Tando::DataSync;
using Tando::DataWriter;

namespace {

// Every primitive once, in one order for both directions.
struct Record {
    uint32_t u = 0;
    int i = 0;
    // The narrow values sit in int-sized fields, so a read has to choose how to widen them: s16
    // and s8 go through the unsigned calls, ss16 and ss8 through the signed ones.
    int s16 = 0;
    int ss16 = 0;
    int s8 = 0;
    int ss8 = 0;
    uint32_t us16 = 0;
    uint32_t us8 = 0;
    bool b = false;
    bool bit1 = false, bit2 = false, bit3 = false;
    float f = 0;
    std::string narrow;
    std::wstring wide;
    unsigned char raw[3] = {0, 0, 0};

    void SyncState(DataSync& sync)
    {
        sync.SyncLong(u);
        sync.SyncLong(i);
        sync.SyncShort(s16);
        sync.SyncSShort(ss16);
        sync.SyncByte(s8);
        sync.SyncSByte(ss8);
        sync.SyncShort(us16);
        sync.SyncByte(us8);
        sync.SyncBool(b);
        sync.SyncBoolBit(bit1);
        sync.SyncBoolBit(bit2);
        // Closes the group holding bit1 and bit2, so bit3 opens a new byte. Without it the bits 1,
        // 0, 1 would share the single byte 0x05 and the image would be one byte shorter.
        sync.EndBit();
        sync.SyncBoolBit(bit3);
        sync.SyncFloat(f);
        sync.SyncString(narrow);
        sync.SyncString(wide);
        sync.SyncBytes(raw, 3);
    }
};

Record SampleRecord()
{
    Record r;
    // Four different bytes make the order visible (D0 C0 B0 A0 in the stream), and the set top bit
    // would expose a signed conversion.
    r.u = 0xA0B0C0D0;
    r.i = -2;
    r.s16 = 70000; // low 16 bits 0x1170
    r.ss16 = -3;
    r.s8 = 300; // low 8 bits 0x2C
    r.ss8 = -128;
    r.us16 = 65535;
    r.us8 = 200;
    r.b = true;
    r.bit1 = true;
    r.bit2 = false;
    r.bit3 = true;
    r.f = 1.0f;
    r.narrow = "hi";
    r.wide = L"\u00e9";
    r.raw[0] = 7;
    r.raw[1] = 8;
    r.raw[2] = 9;
    return r;
}

// Numbers are stored low byte first. A string carries a 16-bit count of bytes, not characters: the
// single wide character gives 04 00 and then four bytes, which assumes a four-byte wchar_t.
const Bytes kSampleBytes =
    Concat({Long(0xA0B0C0D0), Long(0xFFFFFFFE), B({0x70, 0x11}), B({0xFD, 0xFF}), B({0x2C}), B({0x80}), B({0xFF, 0xFF}),
            B({0xC8}), B({0x01}), B({0x01}), B({0x01}), B({0x00, 0x00, 0x80, 0x3F}), B({0x02, 0x00, 'h', 'i'}),
            B({0x04, 0x00, 0xE9, 0x00, 0x00, 0x00}), B({7, 8, 9})});

// Smallest object that can be shared; the count it inherits lets a test see whether the pointer
// table holds a reference.
class Obj : public Tando::RefCount {
public:
    int mValue = 0;
    void SyncState(DataSync& sync) { sync.SyncLong(mValue); }
};

} // namespace

TEST(DataSyncTest, PrimitivesWriteTheGoldenLayout)
{
    Record rec = SampleRecord();
    DataSync sync;
    DataWriter* w = sync.StartWriteMemory(0);
    // The start call returns the stream's own current writer, and the reader stays null because a
    // stream works in one direction at a time.
    ASSERT_EQ(w, sync.GetWriter());
    EXPECT_EQ(sync.GetReader(), nullptr);
    rec.SyncState(sync);
    EXPECT_EQ(Hex(MemoryBytes(*w)), Hex(kSampleBytes));
}

TEST(DataSyncTest, PrimitivesReadBackWithTheirExtension)
{
    DataSync sync;
    DataReader* r = sync.StartReadMemory(kSampleBytes.data(), kSampleBytes.size(), false);
    ASSERT_EQ(r, sync.GetReader());
    EXPECT_EQ(sync.GetWriter(), nullptr);
    Record rec;
    rec.SyncState(sync);
    EXPECT_EQ(rec.u, 0xA0B0C0D0u);
    EXPECT_EQ(rec.i, -2);
    // Values too wide for their slot come back reduced: s16 was 70000 and returns as 70000 - 65536
    // = 4464 (0x1170), and s8 was 300 and returns as 300 - 256 = 44 (0x2C).
    EXPECT_EQ(rec.s16, 0x1170);
    EXPECT_EQ(rec.ss16, -3);
    EXPECT_EQ(rec.s8, 0x2C);
    EXPECT_EQ(rec.ss8, -128);
    EXPECT_EQ(rec.us16, 65535u);
    EXPECT_EQ(rec.us8, 200u);
    EXPECT_TRUE(rec.b);
    EXPECT_TRUE(rec.bit1);
    EXPECT_FALSE(rec.bit2);
    EXPECT_TRUE(rec.bit3);
    EXPECT_EQ(rec.f, 1.0f);
    EXPECT_EQ(rec.narrow, "hi");
    EXPECT_EQ(rec.wide, L"\u00e9");
    EXPECT_EQ(rec.raw[2], 9);
    // No byte may be left over, which shows that reading consumed exactly what the image holds.
    EXPECT_FALSE(r->CanReadBytes(1));
}

TEST(DataSyncTest, SignedAndUnsignedReadsOfTheSameBytes)
{
    struct Case {
        Bytes stored;
        // The pointer type picks the int& form of calls such as SyncShort, which also accept a
        // uint32_t.
        void (DataSync::*sync)(int&);
        int expected;
    };
    const Case cases[] = {
        {B({0xFF, 0xFF}), &DataSync::SyncSShort, -1},
        {B({0xFF, 0xFF}), &DataSync::SyncShort, 65535},
        {B({0x80}), &DataSync::SyncSByte, -128},
        {B({0x80}), &DataSync::SyncByte, 128},
        {B({0xFF, 0xFF, 0xFF, 0x7F}), &DataSync::SyncLong, INT_MAX},
        {B({0x00, 0x00, 0x00, 0x80}), &DataSync::SyncLong, INT_MIN},
    };
    for (const Case& c : cases) {
        DataSync sync;
        sync.StartReadMemory(c.stored.data(), c.stored.size(), false);
        // The start value matches none of the expected results, so a read that left it untouched
        // would fail.
        int value = 12345;
        (sync.*c.sync)(value);
        EXPECT_EQ(value, c.expected) << Hex(c.stored);
    }
}

TEST(DataSyncTest, ThreeBitsThenALong)
{
    DataSync out;
    out.StartWriteMemory(0);
    bool a = true, b = false, c = true;
    int n = 258;
    out.SyncBoolBit(a);
    out.SyncBoolBit(b);
    out.SyncBoolBit(c);
    out.SyncLong(n);
    Bytes bytes = MemoryBytes(*out.GetWriter());
    // Bits fill a byte from the low end, so 1, 0, 1 gives 1 + 4 = 5. The long starts on the next
    // byte without an EndBit, and the reader below must likewise skip the five unused bits.
    EXPECT_EQ(Hex(bytes), "05 02 01 00 00");

    DataSync in;
    in.StartReadMemory(bytes.data(), bytes.size(), false);
    // Each output starts as the opposite of what is expected, so an unread bit is noticed.
    bool ra = false, rb = true, rc = false;
    int rn = 0;
    in.SyncBoolBit(ra);
    in.SyncBoolBit(rb);
    in.SyncBoolBit(rc);
    in.SyncLong(rn);
    EXPECT_TRUE(ra);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rc);
    EXPECT_EQ(rn, 258);
}

TEST(DataSyncTest, FileAndMemoryGiveTheSameBytes)
{
    std::string path = ScratchDir() + "/sync.bin";
    Record rec = SampleRecord();
    {
        DataWriter file;
        ASSERT_TRUE(file.OpenFile(path));
        DataSync sync(file);
        rec.SyncState(sync);
        // The stream only borrows this writer, so the test closes it itself; the bytes reach the
        // path with this Close.
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(Hex(ReadWholeFile(path)), Hex(kSampleBytes));

    DataReader reader;
    ASSERT_TRUE(reader.OpenFile(path));
    DataSync sync(reader);
    Record back;
    back.SyncState(sync);
    EXPECT_EQ(back.narrow, "hi");
    EXPECT_EQ(back.ss16, -3);
}

TEST(DataSyncTest, OwnWriterGrowsFrom32)
{
    DataSync sync;
    DataWriter* w = sync.StartWriteMemory(32);
    for (int i = 0; i < 10; ++i)
        sync.SyncLong(i);
    EXPECT_EQ(w->GetDataLen(), 40u);
    // SetLong is bounded by capacity, not by data length: offset 60 lies beyond the 40 bytes
    // written, but 60 + 4 = 64 still fits once the block has doubled from 32.
    w->SetLong(0xFFFFFFFF, 60); // inside the grown 64-byte block
    EXPECT_EQ(w->GetDataPtr()[63], 0xFF);
}

TEST(DataSyncTest, SharedObjectsAreNumberedFromThreePerUnit)
{
    Tando::SmartPtr<Obj> a(new Obj), b(new Obj);
    DataSync sync;
    sync.StartWriteMemory(0);
    // The result tells a writer what to store: 0 for null, 1 the first time an object is met, and
    // afterwards the object's own number. Numbers follow the order of first meeting, so a gets 3
    // and b gets 4.
    EXPECT_EQ(sync.AddRefCount(nullptr), 0);
    EXPECT_EQ(sync.AddRefCount(a.get()), 1);
    EXPECT_EQ(sync.AddRefCount(a.get()), 3);
    EXPECT_EQ(sync.AddRefCount(a.get()), 3);
    EXPECT_EQ(sync.AddRefCount(b.get()), 1);
    EXPECT_EQ(sync.AddRefCount(b.get()), 4);
    EXPECT_EQ(sync.GetRefCount(3), a.get());
    EXPECT_EQ(sync.GetRefCount(4), b.get());

    // Ends the unit and empties the table, so b counts as new again and takes the first number.
    sync.SyncPointers();
    EXPECT_EQ(sync.AddRefCount(b.get()), 1);
    EXPECT_EQ(sync.AddRefCount(b.get()), 3) << "a new unit numbers from 3 again";
    // Only the SmartPtr is counted, so the caller must keep an object alive for as long as its
    // number may be looked up.
    EXPECT_EQ(a->mRefCount.load(), 1) << "the table takes no reference";
}

TEST(DataSyncTest, UnknownNumbersThrow)
{
    Tando::SmartPtr<Obj> a(new Obj);
    DataSync sync;
    // The table works without a direction; no start call is needed to register an object.
    sync.AddRefCount(a.get());
    // With one object registered, 3 is the only valid number. INT_MIN is included because
    // subtracting the base of 3 from it would overflow an int.
    for (int number : {INT_MIN, -1, 0, 1, 2, 4, 5, INT_MAX})
        EXPECT_THROW(sync.GetRefCount(number), DataReaderException) << number;
    EXPECT_NO_THROW(sync.GetRefCount(3));
    sync.ResetPointerTable();
    EXPECT_THROW(sync.GetRefCount(3), DataReaderException);
}

TEST(DataSyncTest, ResetKeepsTheVersionAndRestoresTheFlag)
{
    DataSync sync;
    sync.SetVersion(86);
    // Starting a unit switches this flag back on, while the version set just before is kept.
    sync.SetCanSyncPointers(false);
    sync.StartWriteMemory(0);
    EXPECT_EQ(sync.GetVersion(), 86);
    EXPECT_TRUE(sync.GetCanSyncPointers());
    sync.Reset();
    EXPECT_EQ(sync.GetReader(), nullptr);
    EXPECT_EQ(sync.GetWriter(), nullptr);
    EXPECT_EQ(sync.GetVersion(), 86);
}

// A stream's record variant and fast-load setting hold for every unit it
// starts, as its version does; a new stream starts without them.
TEST(DataSyncTest, SyncTypeAndFastLoadLastAcrossUnits)
{
    DataSync sync;
    EXPECT_EQ(sync.GetSyncType(), 0);
    EXPECT_FALSE(sync.GetFastLoad());
    sync.SetSyncType(3);
    sync.SetFastLoad(true);
    sync.StartWriteMemory(0);
    EXPECT_EQ(sync.GetSyncType(), 3);
    EXPECT_TRUE(sync.GetFastLoad());
    sync.Reset();
    const unsigned char byte = 0;
    sync.StartReadMemory(&byte, 1, false);
    EXPECT_EQ(sync.GetSyncType(), 3);
    EXPECT_TRUE(sync.GetFastLoad());
}

TEST(DataSyncTest, ExternalReaderAndWriterAreLeftAlone)
{
    DataWriter writer;
    writer.OpenMemory(0);
    {
        DataSync sync(writer);
        int v = 5;
        sync.SyncLong(v);
    }
    // Close would have set the length to 0, so 4 shows that the end of the DataSync left the
    // borrowed writer open.
    ASSERT_EQ(writer.GetDataLen(), 4u);

    DataReader reader;
    reader.OpenMemory(writer.GetDataPtr(), writer.GetDataLen(), false);
    {
        DataSync sync;
        sync.SetReader(reader);
        int v = 0;
        sync.SyncLong(v);
        EXPECT_EQ(v, 5);
    }
    EXPECT_TRUE(reader.CanReadBytes(0));
    EXPECT_EQ(writer.GetDataLen(), 4u);
}

TEST(DataSyncTest, HeaderReadDirectlyThenRecords)
{
    Bytes data = Concat({Long(86), Long(7)});
    DataSync sync;
    DataReader* r = sync.StartReadMemory(data.data(), data.size(), false);
    // The header is taken straight from the reader, and the next SyncLong goes on at the same
    // position, so both ways of reading can be mixed on one stream.
    sync.SetVersion(static_cast<int>(r->ReadLong()));
    int v = 0;
    sync.SyncLong(v);
    EXPECT_EQ(sync.GetVersion(), 86);
    EXPECT_EQ(v, 7);
}

TEST(DataSyncTest, SyncingWithNoDirectionIsRefused)
{
    DataSync sync;
    int v = 1;
    std::string s;
    bool b = false;
    // With neither reader nor writer set, the calls throw the reader's exception type, even for
    // code that meant to write.
    EXPECT_THROW(sync.SyncLong(v), DataReaderException);
    EXPECT_THROW(sync.SyncString(s), DataReaderException);
    EXPECT_THROW(sync.SyncBoolBit(b), DataReaderException);
    EXPECT_THROW(sync.EndBit(), DataReaderException);
}

TEST(DataSyncTest, ShortStreamThrowsThroughEveryPrimitive)
{
    // Cut the sample stream at every length: the record read must fail with
    // the library's exception and nothing else.
    for (size_t len = 0; len < kSampleBytes.size(); ++len) {
        // The loop stops one byte short of the full size, since the whole image reads without
        // error. At length 0 the vector is empty and its data pointer may be null.
        Bytes cut(kSampleBytes.begin(), kSampleBytes.begin() + len);
        DataSync sync;
        sync.StartReadMemory(cut.data(), cut.size(), false);
        Record rec;
        EXPECT_THROW(rec.SyncState(sync), DataReaderException) << "cut at " << len;
    }
}
