/*
 * Checks that a growable array of vertices keeps its entries through growth, reserve,
 * self-insertion and copying. Vertex derives all the fields of an entry from one number, and
 * ExpectSequence works them out again from the index, so a lost, shifted or partly copied entry
 * shows as a mismatch. Most tests fill a list with 0, 1, 2 and so on, act on it, then compare.
 */
#include "TandoAppFramework/Graphics/VertexList.h"

#include <gtest/gtest.h>

namespace {

Tando::VERTEX Vertex(float x)
{
    Tando::VERTEX v;
    v.x = x;
    v.y = -x;
    // Through int: a negative x is a colour too, with no cast out of range.
    v.color = static_cast<unsigned int>(static_cast<int>(x));
    v.u = x / 10;
    v.v = x / 20;
    return v;
}

// Expects entry i to have come from Vertex(i). A wrong size leaves this helper before the loop can
// index past the end, but the calling test goes on.
void ExpectSequence(const Tando::VertexList& list, int n)
{
    ASSERT_EQ(list.size(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(list[i].x, static_cast<float>(i)) << i;
        EXPECT_EQ(list[i].y, static_cast<float>(-i)) << i;
        EXPECT_EQ(list[i].color, static_cast<unsigned int>(i)) << i;
    }
}

TEST(VertexList, GrowsPastItsInlineRoomKeepingTheEntries)
{
    Tando::VertexList list;
    EXPECT_EQ(list.size(), 0);
    for (int i = 0; i < 1000; ++i)
        list.push_back(Vertex(static_cast<float>(i)));
    ExpectSequence(list, 1000);
    list.clear();
    EXPECT_EQ(list.size(), 0);
    list.push_back(Vertex(0));
    ExpectSequence(list, 1);
}

TEST(VertexList, ReserveNeverShrinksOrLosesEntries)
{
    Tando::VertexList list;
    for (int i = 0; i < 5; ++i)
        list.push_back(Vertex(static_cast<float>(i)));
    list.reserve(3);
    ExpectSequence(list, 5);
    list.reserve(500);
    ExpectSequence(list, 5);
    list.reserve(600);
    ExpectSequence(list, 5);
}

TEST(VertexList, PushingItsOwnEntryWhileGrowingCopiesItFirst)
{
    Tando::VertexList list;
    for (int i = 0; i < Tando::VertexList::INLINE_CAPACITY; ++i)
        list.push_back(Vertex(static_cast<float>(i)));
    // The argument refers to storage that this very call replaces, so its value has to be taken
    // first.
    list.push_back(list[0]); // the list moves to the heap during this call
    ASSERT_EQ(list.size(), Tando::VertexList::INLINE_CAPACITY + 1);
    EXPECT_EQ(list[Tando::VertexList::INLINE_CAPACITY].x, 0.0f);
}

TEST(VertexList, CopiesAreIndependent)
{
    struct Case {
        int sourceSize;
        int targetSize;
    };
    // Inline and heap storage on either side.
    const Case cases[] = {{3, 0}, {3, 200}, {300, 0}, {300, 150}, {0, 300}};
    for (const Case& c : cases) {
        Tando::VertexList source;
        for (int i = 0; i < c.sourceSize; ++i)
            source.push_back(Vertex(static_cast<float>(i)));
        Tando::VertexList target;
        // Filler of -1 matches no index, so an old entry left in the target is noticed.
        for (int i = 0; i < c.targetSize; ++i)
            target.push_back(Vertex(-1));
        target = source;
        ExpectSequence(target, c.sourceSize);

        Tando::VertexList copy(source);
        // Changing the source now would show through in a copy that shared its storage.
        source.clear();
        source.push_back(Vertex(42));
        ExpectSequence(copy, c.sourceSize);
        ExpectSequence(target, c.sourceSize);
    }
    Tando::VertexList self;
    self.push_back(Vertex(0));
    Tando::VertexList& alias = self;
    self = alias;
    ExpectSequence(self, 1);
}

} // namespace
