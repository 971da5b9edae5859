/*
 * Feeds the reader known bytes and checks the decoded values, the point at which it refuses to go
 * on, and who frees its memory. Decoding and truncation tables run both on a memory block and on a
 * scratch file, since the two sources must agree. A round trip through DataWriter ties both ends
 * of the format together. The third argument of OpenMemory decides ownership: true hands a malloc
 * block to the reader, false leaves it with the test, which must then keep it alive while reading.
 * Reads that cannot be met throw DataReaderException.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "DataLib/DataReader.h"
#include "DataLib/DataWriter.h"
#include "support/DataLibBytes.h"

using namespace DataLibTest;
using Tando::DataReader;
using Tando::DataReaderException;

namespace {

std::string ScratchFile(const std::string& name)
{
    return ScratchDir() + "/" + name;
}

// Opens r on bytes, in memory or through a file holding them.
void OpenOn(DataReader& r, const Bytes& bytes, bool fileMode, const std::string& fileName = "reader.bin")
{
    if (fileMode) {
        std::string path = ScratchFile(fileName);
        WriteWholeFile(path, bytes);
        // ASSERT_TRUE leaves only this helper on failure, so the calling test still runs on with a
        // closed reader.
        ASSERT_TRUE(r.OpenFile(path));
    } else {
        // The reader points into bytes without taking them, so in memory mode they must outlive
        // its use. A temporary is fine only in file mode.
        r.OpenMemory(bytes.data(), bytes.size(), false);
    }
}

struct DecodeCase {
    // The name labels a failure, and read starts at the first byte of input. Returning text lets
    // one table hold numbers, strings and bit sequences alike.
    const char* name;
    Bytes input;
    std::function<std::string(DataReader&)> read; // returns the value as text
    std::string expected;
};

// Writes each character as its decimal code followed by a comma, so a failure message stays
// readable for characters outside ASCII. An empty string gives empty text.
std::string WideToText(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w)
        out += std::to_string(static_cast<uint32_t>(c)) + ",";
    return out;
}

// The rows spell out the byte format. Numbers have their low byte first, so 02 01 00 00 is 2 + 1 *
// 256 = 258. Strings start with a two-byte length counted in bytes, not characters, and wide ones
// use four bytes per character: "ab" has a length of 8. Bits are taken from the lowest bit of a
// byte upwards.
std::vector<DecodeCase> DecodeCases()
{
    return {
        {"long 258", B({0x02, 0x01, 0x00, 0x00}), [](DataReader& r) { return std::to_string(r.ReadLong()); }, "258"},
        {"long all bits", B({0xFF, 0xFF, 0xFF, 0xFF}), [](DataReader& r) { return std::to_string(r.ReadLong()); },
         "4294967295"},
        {"short 513", B({0x01, 0x02}), [](DataReader& r) { return std::to_string(r.ReadShort()); }, "513"},
        {"short zero-extended", B({0xFF, 0xFF}), [](DataReader& r) { return std::to_string(r.ReadShort()); }, "65535"},
        {"byte 255", B({0xFF}), [](DataReader& r) { return std::to_string(r.ReadByte()); }, "255"},
        {"bool 0x02 is true", B({0x02}), [](DataReader& r) { return std::to_string(r.ReadBool()); }, "1"},
        {"bool 0 is false", B({0x00}), [](DataReader& r) { return std::to_string(r.ReadBool()); }, "0"},
        {"float bit pattern", B({0x01, 0x00, 0xC0, 0x7F}),
         [](DataReader& r) {
             // The bytes form a NaN, which never equals itself, so the test compares the raw bits.
             // memcpy moves them without converting the value.
             float f = r.ReadFloat();
             uint32_t bits;
             std::memcpy(&bits, &f, 4);
             return std::to_string(bits);
         },
         std::to_string(0x7FC00001u)},
        {"float -2.5", B({0x00, 0x00, 0x20, 0xC0}), [](DataReader& r) { return std::to_string(r.ReadFloat()); },
         std::to_string(-2.5f)},
        {"empty narrow string", B({0x00, 0x00}),
         [](DataReader& r) {
             // The old content shows that an empty string overwrites the target instead of leaving
             // it as it was.
             std::string s = "old";
             r.ReadString(s);
             return "[" + s + "]";
         },
         "[]"},
        {"narrow string", B({0x03, 0x00, 'a', 0x00, 'c'}),
         [](DataReader& r) {
             std::string s;
             r.ReadString(s);
             // The middle character is a zero byte. The size of 3 proves that reading did not stop
             // there, and the text leaves that byte out.
             return std::to_string(s.size()) + ":" + s.substr(0, 1) + s.substr(2);
         },
         "3:ac"},
        {"wide string ab", B({0x08, 0x00, 0x61, 0, 0, 0, 0x62, 0, 0, 0}),
         [](DataReader& r) {
             std::wstring s;
             r.ReadString(s);
             return WideToText(s);
         },
         "97,98,"},
        {"wide string beyond the basic plane", B({0x04, 0x00, 0x00, 0xF6, 0x01, 0x00}),
         [](DataReader& r) {
             // The four bytes 00 F6 01 00 make 0x1F600, or 128512. It has to arrive as one
             // character, which relies on a wchar_t of four bytes.
             std::wstring s;
             r.ReadString(s);
             return WideToText(s);
         },
         "128512,"},
        {"wide count not a multiple of 4 drops the odd bytes", B({0x06, 0x00, 0x41, 0, 0, 0, 0xEE, 0xEE, 0x07}),
         [](DataReader& r) {
             std::wstring s;
             r.ReadString(s);
             // A length of 6 holds one whole character and two spare bytes. Those must still be
             // consumed, or the next byte read would be 0xEE instead of 7.
             return WideToText(s) + "next=" + std::to_string(r.ReadByte());
         },
         "65,next=7"},
        {"narrow string widened byte by byte", B({0x01, 0x00, 0xE9}),
         [](DataReader& r) {
             // 0xE9 must widen to 233. Going through a signed char would turn it into a negative
             // number and then a huge code.
             std::wstring s;
             r.ReadStringToWString(s);
             return WideToText(s);
         },
         "233,"},
        {"nine bits", B({0x0D, 0x01}),
         [](DataReader& r) {
             std::string bits;
             // 0x0D gives 1, 0, 1, 1 and four zeros, lowest bit first. The ninth call uses up the
             // byte and takes the next one, whose lowest bit is 1.
             for (int i = 0; i < 9; ++i)
                 bits += r.ReadBit() ? '1' : '0';
             return bits;
         },
         "101100001"},
        {"bit, EndBit, bit", B({0x01, 0x01}),
         [](DataReader& r) {
             std::string bits;
             bits += r.ReadBit() ? '1' : '0';
             // Drops the seven unread bits. Without this call the second bit would come from the
             // first byte and be 0.
             r.EndBit();
             bits += r.ReadBit() ? '1' : '0';
             return bits;
         },
         "11"},
        {"three bits then a long", B({0x07, 0x02, 0x01, 0x00, 0x00}),
         [](DataReader& r) {
             std::string out;
             for (int i = 0; i < 3; ++i)
                 out += r.ReadBit() ? '1' : '0';
             // The five unread bits of 0x07 are skipped, and the long starts at the next whole
             // byte.
             return out + " " + std::to_string(r.ReadLong());
         },
         "111 258"},
        {"a byte read ends the group", B({0xFF, 0x05, 0x02}),
         [](DataReader& r) {
             std::string out;
             out += r.ReadBit() ? '1' : '0';
             // The byte read takes 0x05 and abandons the rest of 0xFF. The next bits then come
             // from 0x02 as 0 and 1, where leftover bits would have given 1 and 1.
             out += " " + std::to_string(r.ReadByte()) + " ";
             out += r.ReadBit() ? '1' : '0';
             out += r.ReadBit() ? '1' : '0';
             return out;
         },
         "1 5 01"},
    };
}

} // namespace

TEST(DataReaderTest, DecodesEveryPrimitiveFromMemoryAndFile)
{
    for (bool fileMode : {false, true}) {
        for (const DecodeCase& c : DecodeCases()) {
            SCOPED_TRACE(std::string(c.name) + (fileMode ? " (file)" : " (memory)"));
            DataReader r;
            OpenOn(r, c.input, fileMode);
            EXPECT_EQ(c.read(r), c.expected);
        }
    }
}

TEST(DataReaderTest, ReadsBackWhatTheWriterWrote)
{
    Tando::DataWriter w;
    w.OpenMemory(0);
    w.WriteLong(static_cast<uint32_t>(-1));
    w.WriteByte(static_cast<uint8_t>(-1));
    // Three bits fill only part of a byte. The short after them checks that writer and reader both
    // move on to a whole byte.
    w.WriteBit(true);
    w.WriteBit(false);
    w.WriteBit(true);
    // 40000 is above the signed 16-bit maximum of 32767, so a signed read would come back
    // negative.
    w.WriteShort(40000);
    w.WriteString(std::wstring(L"\u00e9t\u00e9"));
    w.WriteFloat(0.1f);
    w.WriteString(std::string("tail"));

    DataReader r;
    // The reader borrows the writer's buffer, so w must stay alive and unchanged until the last
    // read.
    r.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    EXPECT_EQ(r.ReadLong(), 0xFFFFFFFFu);
    EXPECT_EQ(r.ReadByte(), 255);
    EXPECT_TRUE(r.ReadBit());
    EXPECT_FALSE(r.ReadBit());
    EXPECT_TRUE(r.ReadBit());
    EXPECT_EQ(r.ReadShort(), 40000);
    std::wstring wide;
    r.ReadString(wide);
    EXPECT_EQ(wide, L"\u00e9t\u00e9");
    EXPECT_EQ(r.ReadFloat(), 0.1f);
    std::string narrow;
    r.ReadString(narrow);
    EXPECT_EQ(narrow, "tail");
    // Nothing may be left over: both sides agree on the size of every item, not just on the
    // values.
    EXPECT_FALSE(r.CanReadBytes(1));
}

TEST(DataReaderTest, EveryTruncatedPrimitiveThrowsTheLibraryException)
{
    struct ShortCase {
        const char* name;
        // Must hold exactly the bytes that read consumes, because the loop expects every shorter
        // prefix to throw. The wide string row has a length of 5, so a cut to 6 bytes keeps its
        // one character whole but loses the spare byte, and that must throw too.
        Bytes full;
        std::function<void(DataReader&)> read;
    };
    const std::vector<ShortCase> cases = {
        {"long", B({1, 2, 3, 4}), [](DataReader& r) { r.ReadLong(); }},
        {"short", B({1, 2}), [](DataReader& r) { r.ReadShort(); }},
        {"byte", B({1}), [](DataReader& r) { r.ReadByte(); }},
        {"bool", B({1}), [](DataReader& r) { r.ReadBool(); }},
        {"float", B({1, 2, 3, 4}), [](DataReader& r) { r.ReadFloat(); }},
        {"bit", B({1}), [](DataReader& r) { r.ReadBit(); }},
        {"bytes", B({1, 2, 3}),
         [](DataReader& r) {
             uint8_t buf[3];
             r.ReadBytes(buf, 3);
         }},
        {"narrow string", B({3, 0, 'a', 'b', 'c'}),
         [](DataReader& r) {
             std::string s;
             r.ReadString(s);
         }},
        {"wide string", B({5, 0, 1, 0, 0, 0, 9}),
         [](DataReader& r) {
             std::wstring s;
             r.ReadString(s);
         }},
        {"widened string", B({2, 0, 'a', 'b'}),
         [](DataReader& r) {
             std::wstring s;
             r.ReadStringToWString(s);
         }},
    };
    for (bool fileMode : {false, true}) {
        for (const ShortCase& c : cases) {
            for (size_t len = 0; len < c.full.size(); ++len) {
                SCOPED_TRACE(std::string(c.name) + " cut to " + std::to_string(len) + (fileMode ? " (file)" : ""));
                // A heap copy of exactly len bytes, so ASan sees any read past it.
                uint8_t* block = static_cast<uint8_t*>(std::malloc(len ? len : 1));
                if (len)
                    std::memcpy(block, c.full.data(), len);
                DataReader r;
                if (fileMode)
                    OpenOn(r, Bytes(c.full.begin(), c.full.begin() + len), true);
                else
                    r.OpenMemory(block, len, true);
                EXPECT_THROW(c.read(r), DataReaderException);
                // In file mode the reader never received the block, so it is freed here. Doing so
                // in memory mode would free it twice.
                if (fileMode)
                    std::free(block);
            }
            // The uncut input must succeed, which shows that the throws above came from the
            // missing bytes.
            DataReader whole;
            OpenOn(whole, c.full, fileMode);
            EXPECT_NO_THROW(c.read(whole)) << c.name;
        }
    }
}

TEST(DataReaderTest, AFailedReadPoisonsTheBlock)
{
    Bytes three = B({1, 2, 3});
    DataReader r;
    r.OpenMemory(three.data(), three.size(), false);
    // Four bytes are wanted and three exist. After that the reader stays unusable: even a single
    // byte, which would fit, and a request for zero bytes are refused.
    EXPECT_THROW(r.ReadLong(), DataReaderException);
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    EXPECT_FALSE(r.CanReadBytes(0));
    EXPECT_THROW(r.ReadBytesFromMem(0), DataReaderException);
}

TEST(DataReaderTest, HugeRequestsFailWithoutWrapping)
{
    Bytes four = B({1, 2, 3, 4});
    DataReader r;
    r.OpenMemory(four.data(), four.size(), false);
    // Moves the position to 1, so that adding the largest size_t would wrap round to 0 and slip
    // past a check based on that sum.
    r.ReadByte();
    EXPECT_THROW(r.ReadBytesFromMem(static_cast<size_t>(-1)), DataReaderException);
    // A failed read disables the block, so it is opened again to test the next request on its own.
    r.OpenMemory(four.data(), four.size(), false);
    uint8_t sink;
    EXPECT_THROW(r.ReadBytes(&sink, static_cast<size_t>(-1)), DataReaderException);
    r.OpenMemory(four.data(), four.size(), false);
    EXPECT_FALSE(r.CanReadBytes(INT_MAX));
    // A negative count must be refused as it is. Converted to an unsigned size it would be huge,
    // and compared as signed it would seem to fit.
    EXPECT_FALSE(r.CanReadBytes(-1));
    EXPECT_FALSE(r.CanReadBytes(INT_MIN));
}

TEST(DataReaderTest, CanReadBytesAnswersForTheBlock)
{
    Bytes two = B({1, 2});
    DataReader r;
    r.OpenMemory(two.data(), two.size(), false);
    EXPECT_TRUE(r.CanReadBytes(2));
    EXPECT_FALSE(r.CanReadBytes(3));
    r.ReadShort();
    // The answer counts the bytes still unread: after the short none are left, so zero fits and
    // one does not.
    EXPECT_TRUE(r.CanReadBytes(0));
    EXPECT_FALSE(r.CanReadBytes(1));

    DataReader f;
    OpenOn(f, two, true);
    EXPECT_TRUE(f.CanReadBytes(0));
    // The file does hold two unread bytes, yet the answer is no, because the question concerns a
    // memory block. Code that reads files cannot use it to look for the end.
    EXPECT_FALSE(f.CanReadBytes(1));
}

TEST(DataReaderTest, ReadBytesFromMemPointsIntoTheBlock)
{
    Bytes data = B({3, 0, 'a', 'b', 'c', 9});
    DataReader r;
    r.OpenMemory(data.data(), data.size(), false);
    uint16_t n = r.ReadShort();
    ASSERT_TRUE(r.CanReadBytes(n));
    const void* p = r.ReadBytesFromMem(n);
    // The pointer leads into the caller's own data, just past the two-byte length, and is valid
    // only as long as that data. The call also moves on by three bytes, so the next read gives 9.
    EXPECT_EQ(p, data.data() + 2);
    EXPECT_EQ(r.ReadByte(), 9);
    EXPECT_THROW(r.ReadBytesFromMem(1), DataReaderException);
}

TEST(DataReaderTest, ReadBytesFromMemNeedsABlock)
{
    DataReader closed;
    // With no block open, even zero bytes are refused. A file has no block to point into, so it
    // throws as well although its bytes are there.
    EXPECT_THROW(closed.ReadBytesFromMem(0), DataReaderException);
    DataReader file;
    OpenOn(file, B({1, 2, 3}), true);
    EXPECT_THROW(file.ReadBytesFromMem(1), DataReaderException);
}

TEST(DataReaderTest, ClosedReaderThrowsOnEveryRead)
{
    DataReader r;
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    EXPECT_THROW(r.ReadBit(), DataReaderException);
    // Nothing would be copied, but a closed reader throws whatever the size asked for.
    EXPECT_THROW(r.ReadBytes(nullptr, 0), DataReaderException);
    // A failed open returns false instead of throwing and leaves the reader closed.
    EXPECT_FALSE(r.OpenFile(ScratchFile("does-not-exist.bin")));
    EXPECT_THROW(r.ReadLong(), DataReaderException);
}

TEST(DataReaderTest, EmptyOrNullBlockHasNothingToRead)
{
    DataReader r;
    // A null pointer makes the stated length of 100 count for nothing; trusting it would mean
    // reading through null.
    r.OpenMemory(nullptr, 100, false);
    EXPECT_FALSE(r.CanReadBytes(1));
    EXPECT_THROW(r.ReadByte(), DataReaderException);
    r.OpenMemory(nullptr, 0, false);
    // An open block of length 0 still grants a request for zero bytes, unlike a block on which a
    // read has failed.
    EXPECT_TRUE(r.CanReadBytes(0));
    EXPECT_THROW(r.ReadByte(), DataReaderException);
}

TEST(DataReaderTest, ReopeningStartsAFreshBitGroup)
{
    Bytes data = B({0x02, 0x01});
    DataReader r;
    r.OpenMemory(data.data(), data.size(), false);
    EXPECT_FALSE(r.ReadBit());
    r.OpenMemory(data.data() + 1, 1, false);
    EXPECT_TRUE(r.ReadBit()) << "the first bit after opening comes from a new byte";
    r.Close();
    // Seven bits of the last byte were still unread. Closing discards them, so they cannot be
    // served afterwards.
    EXPECT_THROW(r.ReadBit(), DataReaderException);
}

TEST(DataReaderTest, OwnedBlockIsFreedFromItsStart)
{
    // LeakSanitizer fails the program if the block is not freed; ASan fails it
    // if the reader frees from the moved read pointer.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(8));
    std::memset(block, 7, 8);
    {
        DataReader r;
        r.OpenMemory(block, 8, true);
        // Moves the read position four bytes into the block before the destructor has to free it.
        r.ReadLong();
    }
    uint8_t* second = static_cast<uint8_t*>(std::malloc(4));
    std::memset(second, 0, 4);
    DataReader r;
    r.OpenMemory(second, 4, true);
    r.ReadByte();
    // Frees through Close this time. The destructor runs later on the same reader and must not
    // free the block again.
    r.Close();
}

TEST(DataReaderTest, ExceptionCarriesItsMessageAndStandardText)
{
    DataReaderException e(L"Save game version is too new.");
    DataReaderException copy = e;
    EXPECT_EQ(copy.GetMessage(), L"Save game version is too new.");
    EXPECT_EQ(copy.mMessage, e.mMessage);
    // what() does not carry the wide message, so a handler that catches std::exception gets only
    // the standard text and needs GetMessage for the rest.
    EXPECT_STREQ(copy.what(), std::exception().what());
    try {
        DataReader r;
        r.ReadByte();
    } catch (const std::exception& base) {
        // The cast shows that a handler for the base class still holds the reader's own exception
        // type, whose message is empty for this failed read.
        const DataReaderException* own = dynamic_cast<const DataReaderException*>(&base);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->GetMessage().empty());
    }
}
