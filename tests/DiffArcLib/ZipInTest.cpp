/*
 * Feeds zlib streams made by Compress into ZipIn and checks what comes out. AddData takes packed
 * bytes into an input buffer, Flush inflates what is still held there, and GetDataAvailable and
 * ReadData hand over the result, so a test that wants the whole output flushes before its final
 * read. AddData returning less than it was given means input was refused; HasFailed and
 * LimitReached give the state.
 */
#include "DiffArcLib/ZipIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
#include <zlib.h>

using namespace DiffArchive;

namespace {

std::vector<unsigned char> Compress(const std::vector<unsigned char>& data, int level = 6)
{
    // compressBound gives the worst-case size for the buffer; compress2 then overwrites size with
    // the real length, to which the vector is cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
    out.resize(size);
    return out;
}

std::vector<unsigned char> Noise(size_t count, unsigned seed)
{
    // A fixed seed gives the same bytes on each run. Noise hardly shrinks, so the packed stream
    // stays about as long as the data.
    std::mt19937 generator(seed);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(generator());
    return bytes;
}

TEST(ZipInTest, RoundTripsInAnyChunking)
{
    const auto data = Noise(300000, 1);
    const auto packed = Compress(data);
    // The sizes run from single bytes to the whole stream in one call, so input arrives both far
    // below and well above what the input buffer holds.
    for (size_t chunk : {size_t(1), size_t(2048), size_t(70000), packed.size()}) {
        ZipIn zip(2);
        for (size_t at = 0; at < packed.size(); at += chunk) {
            const size_t n = packed.size() - at < chunk ? packed.size() - at : chunk;
            ASSERT_EQ(zip.AddData(packed.data() + at, 1, n), n);
        }
        EXPECT_TRUE(zip.Flush());
        ASSERT_EQ(zip.GetDataAvailable(), data.size());
        std::vector<unsigned char> out(data.size());
        EXPECT_EQ(zip.ReadData(out.data(), 1, out.size()), out.size());
        EXPECT_EQ(out, data);
    }
}

// Reading while inflating, as a streaming reader does: the ring's read
// position moves on, so its writes wrap and it grows while wrapped; the
// bytes still come out whole and in order.
TEST(ZipInTest, ReadsBetweenInputsKeepTheOrder)
{
    const auto data = Noise(600000, 4);
    const auto packed = Compress(data);
    ZipIn zip(2);
    std::vector<unsigned char> out;
    // Holds 4096 items of 7 bytes, matching the cap on each read below, so a read cannot overrun
    // it.
    unsigned char items[7 * 4096];
    for (size_t at = 0; at < packed.size(); at += 2048) {
        const size_t n = packed.size() - at < 2048 ? packed.size() - at : 2048;
        ASSERT_EQ(zip.AddData(packed.data() + at, 1, n), n);
        // Half of what waits, in whole 7-byte items; the rest stays queued.
        const unsigned long got = zip.ReadData(items, 7, std::min<unsigned long>(zip.GetDataAvailable() / 14, 4096));
        // ReadData returns items, not bytes. With 1000 bytes waiting, 1000 / 14 asks for 71 items,
        // which is 497 bytes.
        out.insert(out.end(), items, items + got * 7);
    }
    EXPECT_TRUE(zip.Flush());
    std::vector<unsigned char> rest(zip.GetDataAvailable());
    EXPECT_EQ(zip.ReadData(rest.data(), 1, rest.size()), rest.size());
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, data);
}

TEST(ZipInTest, InflatesOnlyWhenTheInputBufferIsFullAndMoreWaits)
{
    const auto packed = Compress(Noise(100000, 2), 0); // stored: 100,000+ bytes in
    ASSERT_GT(packed.size(), 100000u);
    ZipIn zip(2);
    EXPECT_EQ(zip.AddData(packed.data(), 1, 100000), 100000u);
    // Stored data inflates to nearly its own size, so this count shows how much input was
    // processed: about one full buffer, less the stream's headers. The rest of the 100,000 bytes
    // waits for Flush.
    const unsigned long first = zip.GetDataAvailable();
    EXPECT_GT(first, 60000u);
    EXPECT_LT(first, 65536u);
    EXPECT_EQ(zip.AddData(packed.data() + 100000, 1, packed.size() - 100000), packed.size() - 100000);
    EXPECT_TRUE(zip.Flush());
    EXPECT_EQ(zip.GetDataAvailable(), 100000u);
}

TEST(ZipInTest, ExactlyFullOutputAreaIsNoError)
{
    // Output that fills the 72,089-byte area exactly makes zlib ask for more
    // input with nothing left to give; that is not a failure.
    std::vector<unsigned char> data(ZipIn::OUTPUT_STEP, 'z');
    const auto packed = Compress(data);
    ZipIn zip(2);
    // The stream ends with a 4-byte checksum. Holding back its last byte lets all the output be
    // produced while the end cannot be reached yet.
    ASSERT_EQ(zip.AddData(packed.data(), 1, packed.size() - 1), packed.size() - 1);
    zip.Flush();
    EXPECT_FALSE(zip.HasFailed());
    EXPECT_EQ(zip.AddData(packed.data() + packed.size() - 1, 1, 1), 1u);
    EXPECT_TRUE(zip.Flush());
    EXPECT_EQ(zip.GetDataAvailable(), data.size());
}

TEST(ZipInTest, ItemReadsAreWholeOnly)
{
    const std::vector<unsigned char> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto packed = Compress(data);
    ZipIn zip(2);
    ASSERT_EQ(zip.AddData(packed.data(), 1, packed.size()), packed.size());
    ASSERT_TRUE(zip.Flush());
    unsigned char out[16] = {};
    // Ten bytes hold two whole items of 4; the last two bytes stay queued instead of being handed
    // out as part of an item.
    EXPECT_EQ(zip.ReadData(out, 4, 3), 2u);
    EXPECT_EQ(zip.GetDataAvailable(), 2u);
    EXPECT_EQ(out[7], 8);
    EXPECT_EQ(zip.ReadData(out, 4, 1), 0u);
    // A zero item size or count returns 0 and consumes nothing, as the unchanged count below
    // confirms.
    EXPECT_EQ(zip.ReadData(out, 0, 1), 0u);
    EXPECT_EQ(zip.ReadData(out, 1, 0), 0u);
    EXPECT_EQ(zip.GetDataAvailable(), 2u);
    EXPECT_EQ(zip.AddData(out, 1, 0), 0u);
    EXPECT_EQ(zip.AddData(out, 0, 5), 0u);
}

TEST(ZipInTest, FlushReportsTheStreamEndAndDropsTrailingBytes)
{
    const std::vector<unsigned char> data(5000, 'q');
    auto packed = Compress(data);
    {
        ZipIn zip(2);
        ASSERT_EQ(zip.AddData(packed.data(), 1, packed.size() / 2), packed.size() / 2);
        // False here only says that the stream's end was not reached; HasFailed tells a short
        // input from a damaged one.
        EXPECT_FALSE(zip.Flush()); // more would be needed
        EXPECT_FALSE(zip.HasFailed());
    }
    packed.push_back(0xAA);
    packed.push_back(0x55);
    ZipIn zip(2);
    ASSERT_EQ(zip.AddData(packed.data(), 1, packed.size()), packed.size());
    EXPECT_TRUE(zip.Flush());
    EXPECT_FALSE(zip.HasFailed());
    EXPECT_EQ(zip.GetDataAvailable(), data.size());
}

TEST(ZipInTest, CorruptInputFailsAndAcceptsNothingMore)
{
    const auto data = Noise(200000, 3);
    auto packed = Compress(data);
    // Starting at 10 leaves the 2-byte zlib header intact, so the damage is met in the compressed
    // data itself.
    for (size_t i = 10; i < 200; ++i)
        packed[i] ^= 0x5A;
    ZipIn zip(2);
    unsigned long accepted = 0;
    for (size_t at = 0; at < packed.size(); at += 2048) {
        const size_t n = packed.size() - at < 2048 ? packed.size() - at : 2048;
        accepted = zip.AddData(packed.data() + at, 1, n);
        if (accepted < n)
            break;
    }
    // Damaged bytes may still be waiting in the input buffer, so the failure may not show until
    // they are inflated here.
    zip.Flush();
    EXPECT_TRUE(zip.HasFailed());
    // The failure is lasting: even the undamaged start of the stream is now refused.
    EXPECT_EQ(zip.AddData(packed.data(), 1, 10), 0u);
    EXPECT_FALSE(zip.Flush());
}

TEST(ZipInTest, OutputLimitStopsADecompressionBomb)
{
    const std::vector<unsigned char> zeros(20 << 20, 0); // 20 MB in about 20 KB
    const auto packed = Compress(zeros, 9);
    // The packed size stays small, so only a limit on the output can stop the growth.
    ASSERT_LT(packed.size(), 65536u);
    ZipIn zip(2);
    // Set before any input, so that it covers the output from the first byte.
    zip.SetOutputLimit(1 << 20);
    zip.AddData(packed.data(), 1, packed.size());
    zip.Flush();
    EXPECT_TRUE(zip.LimitReached());
    EXPECT_LE(zip.GetDataAvailable(), 1u << 20);
}

} // namespace
