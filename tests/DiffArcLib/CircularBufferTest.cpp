#include "DiffArcLib/CircularBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

using namespace DiffArchive;

namespace {

std::vector<unsigned char> Bytes(size_t count, unsigned char first)
{
    std::vector<unsigned char> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<unsigned char> Take(CircularBuffer& ring, size_t count)
{
    std::vector<unsigned char> out(count);
    ring.PeekData(out.data(), count);
    ring.Advance(count);
    return out;
}

// Leaves the ring holding 100 bytes that end 100 bytes before its end, so
// the next writes wrap; returns the bytes held.
std::vector<unsigned char> StoreNearTheEnd(CircularBuffer& ring)
{
    const size_t capacity = ring.GetCapacity();
    const auto bytes = Bytes(capacity - 100, 0);
    EXPECT_TRUE(ring.WriteData(bytes.data(), static_cast<long long>(bytes.size())));
    Take(ring, capacity - 200);
    return std::vector<unsigned char>(bytes.end() - 100, bytes.end());
}

TEST(CircularBufferTest, GrowsOnlyWhenAFreeByteWouldBeLost)
{
    ASSERT_TRUE(gUsingBufferPool);
    CircularBuffer ring(1024);
    const size_t capacity = ring.GetCapacity();
    ASSERT_GE(capacity, 1024u);
    const auto bytes = Bytes(capacity, 0);
    EXPECT_TRUE(ring.WriteData(bytes.data(), static_cast<long long>(capacity - 1)));
    EXPECT_EQ(ring.GetCapacity(), capacity);
    EXPECT_EQ(ring.GetStored(), capacity - 1);

    CircularBuffer exact(1024);
    if (exact.GetCapacity() == 1024) {
        EXPECT_TRUE(exact.WriteData(bytes.data(), 1024));
        EXPECT_EQ(exact.GetCapacity(), 4097u);
        EXPECT_EQ(Take(exact, 1024), Bytes(1024, 0));
    }
}

TEST(CircularBufferTest, SmallOrNegativeSizesGiveTheDefault)
{
    CircularBuffer zero(0);
    CircularBuffer negative(-5);
    EXPECT_GE(zero.GetCapacity(), 1024u);
    EXPECT_GE(negative.GetCapacity(), 1024u);
    // A pooled block taken for a smaller request keeps its size.
    CircularBuffer small(10);
    EXPECT_GE(small.GetCapacity(), 1024u);
    EXPECT_TRUE(small.WriteData(nullptr, -3));
    EXPECT_EQ(small.GetStored(), 0u);
}

TEST(CircularBufferTest, WrappedBytesStayInOrderThroughAlignAndGrowth)
{
    CircularBuffer ring(1024);
    const auto tail = StoreNearTheEnd(ring);
    // 100 stored near the end; 150 more wrap around to the start.
    const auto second = Bytes(150, 7);
    ASSERT_TRUE(ring.WriteData(second.data(), 150));
    ASSERT_EQ(ring.GetStored(), 250u);

    std::vector<unsigned char> expected = tail;
    expected.insert(expected.end(), second.begin(), second.end());

    ring.AlignBuffer();
    EXPECT_EQ(ring.GetStored(), 250u);
    // Growth with wrapped content keeps the order too.
    const auto third = Bytes(5000, 3);
    ASSERT_TRUE(ring.WriteData(third.data(), 5000));
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(Take(ring, expected.size()), expected);
    EXPECT_EQ(ring.GetStored(), 0u);
}

// Writing in place: the free run stops at the ring's end (or one short of
// the read position), a commit of part of it stores just that part, and
// asking for more than is free grows the ring with the bytes kept in order.
TEST(CircularBufferTest, InPlaceWritesWrapAndGrow)
{
    CircularBuffer ring(1024);
    const size_t capacity = ring.GetCapacity();
    const auto tail = StoreNearTheEnd(ring);

    size_t run = 0;
    unsigned char* at = ring.PrepareWrite(50, &run);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(run, 100u) << "up to the ring's end";
    std::memset(at, 0xAB, 60);
    ring.CommitWrite(60);
    at = ring.PrepareWrite(40, &run);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(run, 40u);
    std::memset(at, 0xCD, 40);
    ring.CommitWrite(40);
    at = ring.PrepareWrite(10, &run);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(run, capacity - 200 - 1) << "wrapped: up to one short of the read position";
    ring.CommitWrite(0);

    std::vector<unsigned char> expected = tail;
    expected.insert(expected.end(), 60, 0xAB);
    expected.insert(expected.end(), 40, 0xCD);
    ASSERT_EQ(ring.GetStored(), expected.size());

    at = ring.PrepareWrite(capacity * 3, &run);
    ASSERT_NE(at, nullptr);
    EXPECT_GT(ring.GetCapacity(), capacity * 3 + expected.size());
    EXPECT_GE(run, capacity * 3);
    std::memset(at, 0xEF, capacity * 3);
    ring.CommitWrite(capacity * 3);
    expected.insert(expected.end(), capacity * 3, 0xEF);
    EXPECT_EQ(Take(ring, expected.size()), expected);

    EXPECT_EQ(ring.PrepareWrite(SIZE_MAX / 2, &run), nullptr);
    EXPECT_EQ(ring.GetStored(), 0u);
}

// Growth keeps the stored bytes in order from every layout the ring can be
// in (read at the start, in the middle, wrapped, written up to the very end,
// empty mid-ring), whether the growth comes from a copy in or a write in
// place, and the grown ring keeps wrapping correctly afterwards.
TEST(CircularBufferTest, GrowthKeepsEveryLayoutInOrder)
{
    const struct {
        const char* layout;
        size_t skipped; // bytes written and read first: where reading starts
        bool fromEnd;   // skipped counts back from the ring's end
        size_t held;    // bytes then stored from there
    } cases[] = {
        {"read at the start", 0, false, 300},      {"read mid-ring", 500, false, 300}, {"wrapped", 100, true, 250},
        {"written up to the end", 100, true, 100}, {"empty mid-ring", 600, false, 0},
    };
    for (const auto& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.layout) + (inPlace ? ", in place" : ", copied in"));
            CircularBuffer ring(1024);
            const size_t capacity = ring.GetCapacity();
            const size_t skip = c.fromEnd ? capacity - c.skipped : c.skipped;
            const auto skipped = Bytes(skip, 200);
            ASSERT_TRUE(ring.WriteData(skipped.data(), static_cast<long long>(skipped.size())));
            Take(ring, skip);
            std::vector<unsigned char> expected = Bytes(c.held, 9);
            ASSERT_TRUE(ring.WriteData(expected.data(), static_cast<long long>(expected.size())));

            const auto more = Bytes(capacity * 2, 77);
            if (inPlace) {
                size_t run = 0;
                unsigned char* at = ring.PrepareWrite(more.size(), &run);
                ASSERT_NE(at, nullptr);
                ASSERT_GE(run, more.size());
                std::memcpy(at, more.data(), more.size());
                ring.CommitWrite(more.size());
            } else {
                ASSERT_TRUE(ring.WriteData(more.data(), static_cast<long long>(more.size())));
            }
            EXPECT_GT(ring.GetCapacity(), capacity * 2 + c.held);
            expected.insert(expected.end(), more.begin(), more.end());
            ASSERT_EQ(ring.GetStored(), expected.size());
            EXPECT_EQ(Take(ring, expected.size()), expected);

            // Round the grown ring a few times without growing it again.
            const size_t grown = ring.GetCapacity();
            for (unsigned char round = 0; round < 5; ++round) {
                const auto lap = Bytes(grown * 2 / 3, round);
                ASSERT_TRUE(ring.WriteData(lap.data(), static_cast<long long>(lap.size())));
                EXPECT_EQ(Take(ring, lap.size()), lap);
            }
            EXPECT_EQ(ring.GetCapacity(), grown);
        }
    }
}

TEST(CircularBufferTest, HugeWritesAreRefusedWithoutOverflow)
{
    CircularBuffer ring(16);
    unsigned char byte = 1;
    EXPECT_FALSE(ring.WriteData(&byte, static_cast<long long>(SIZE_MAX / 2)));
    EXPECT_EQ(ring.GetStored(), 0u);
}

size_t PooledBytes(size_t* largest)
{
    size_t total = 0;
    *largest = 0;
    for (const RingBlock& block : gBufferPool) {
        total += block.size;
        *largest = std::max(*largest, block.size);
    }
    return total;
}

// Grown blocks are pooled only up to a size, and the pool only up to a
// total: many archive reads, or one of a large file, leave no more behind.
TEST(CircularBufferTest, ThePoolKeepsNoLargeBlockAndStaysBounded)
{
    const struct {
        const char* what;
        size_t grownTo;
        int rings;
    } cases[] = {
        {"one large ring", size_t(4) << 20, 1},
        {"many rings grown a little", size_t(20) << 10, 300},
    };
    size_t largest = 0;
    const size_t before = PooledBytes(&largest);
    for (const auto& c : cases) {
        const auto bytes = Bytes(c.grownTo, 1);
        for (int i = 0; i < c.rings; ++i) {
            CircularBuffer ring(1024);
            ASSERT_TRUE(ring.WriteData(bytes.data(), static_cast<long long>(bytes.size()))) << c.what;
            EXPECT_EQ(Take(ring, 16), Bytes(16, 1)) << c.what;
        }
        const size_t total = PooledBytes(&largest);
        EXPECT_LE(largest, size_t(64) << 10) << c.what;
        EXPECT_LE(total, std::max(before, size_t(1) << 20)) << c.what;
    }
    // Small rings still come from the pool.
    CircularBuffer small(100);
    EXPECT_GE(small.GetCapacity(), 1024u);
}

} // namespace
