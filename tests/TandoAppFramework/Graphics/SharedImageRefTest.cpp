// Handles on shared-image entries: counting, plain images and conversions.

#include "TandoAppFramework/Graphics/SharedImageRef.h"

#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/SharedImage.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

using Tando::DDImage;
using Tando::Image;
using Tando::MemoryImage;
using Tando::SharedImage;
using Tando::SharedImageRef;

namespace {

// An image (no texture) that reports its deletion.
class NotedImage : public DDImage {
public:
    explicit NotedImage(int* deletions)
        : mDeletions(deletions)
    {
    }
    ~NotedImage() override { ++*mDeletions; }

private:
    int* mDeletions;
};

} // namespace

TEST(SharedImageRef, CountsHandlesOnAnEntry)
{
    TandoTest::TestApplication app;
    DDImage image;
    SharedImage entry;
    entry.mImage = &image;
    EXPECT_EQ(entry.mRefCount, 0);
    {
        SharedImageRef a(&entry);
        EXPECT_EQ(entry.mRefCount, 1);
        SharedImageRef b(a);
        EXPECT_EQ(entry.mRefCount, 2);
        SharedImageRef c;
        c = a;
        EXPECT_EQ(entry.mRefCount, 3);
        c = &entry; // drops one, takes one
        EXPECT_EQ(entry.mRefCount, 3);
        EXPECT_EQ(static_cast<DDImage*>(b), &image);
        b.Release();
        EXPECT_EQ(entry.mRefCount, 2);
        EXPECT_EQ(b.mEntry, nullptr);
        EXPECT_EQ(static_cast<DDImage*>(b), nullptr);
        EXPECT_FALSE(app.mSharedImagePurgePending);
    }
    EXPECT_EQ(entry.mRefCount, 0);
    EXPECT_TRUE(app.mSharedImagePurgePending) << "the last handle marks the cache for a clean-up pass";

    SharedImageRef none(static_cast<SharedImage*>(nullptr));
    EXPECT_EQ(none.mEntry, nullptr);
    EXPECT_EQ(static_cast<Image*>(none), nullptr);
}

// Assigning a handle to itself, or to another handle on the same entry, must
// not let the count touch 0 (a clean-up pass could free the entry then).
TEST(SharedImageRef, AssigningTheSameEntryKeepsIt)
{
    TandoTest::TestApplication app;
    SharedImage entry;
    SharedImageRef a(&entry);
    SharedImageRef& alias = a;
    a = alias;
    EXPECT_EQ(a.mEntry, &entry);
    EXPECT_EQ(entry.mRefCount, 1);
    a = &entry;
    EXPECT_EQ(a.mEntry, &entry);
    EXPECT_EQ(entry.mRefCount, 1);
    EXPECT_FALSE(app.mSharedImagePurgePending);
}

TEST(SharedImageRef, PlainImages)
{
    int deletions = 0;
    SharedImage entry;
    DDImage cached;
    entry.mImage = &cached;

    SharedImageRef ref(&entry);
    MemoryImage* plain = new NotedImage(&deletions);
    ref = plain; // drops the entry
    EXPECT_EQ(entry.mRefCount, 0);
    EXPECT_EQ(ref.mEntry, nullptr);
    EXPECT_EQ(static_cast<MemoryImage*>(ref), plain);
    EXPECT_EQ(static_cast<Image*>(ref), plain);
    EXPECT_EQ(ref.operator->(), plain);
    EXPECT_EQ(static_cast<DDImage*>(ref), nullptr) << "only the entry's image";

    // A copy shares the plain image without owning it; an assignment does
    // not take it at all.
    ref.mOwnsPlainImage = true;
    {
        SharedImageRef copy(ref);
        EXPECT_EQ(static_cast<MemoryImage*>(copy), plain);
        EXPECT_FALSE(copy.mOwnsPlainImage);
        SharedImageRef assigned;
        assigned = ref;
        EXPECT_EQ(static_cast<MemoryImage*>(assigned), nullptr);
    }
    EXPECT_EQ(deletions, 0);

    // Handing the owner its own image again keeps it.
    ref = plain;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(static_cast<MemoryImage*>(ref), plain);

    // Releasing an owner frees its image; the flag stays.
    ref.Release();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(static_cast<MemoryImage*>(ref), nullptr);
    EXPECT_TRUE(ref.mOwnsPlainImage);

    // A plain image beside an entry wins the conversions, except the DDImage one.
    SharedImageRef both(&entry);
    NotedImage other(&deletions);
    both.mPlainImage = &other;
    EXPECT_EQ(static_cast<Image*>(both), &other);
    EXPECT_EQ(static_cast<DDImage*>(both), &cached);
    both.mPlainImage = nullptr;
    EXPECT_EQ(static_cast<Image*>(both), &cached);
}

TEST(SharedImageRef, ReleasingWithoutAnApplication)
{
    ASSERT_EQ(Tando::gTandoAppBase, nullptr);
    SharedImage entry;
    {
        SharedImageRef ref(&entry);
    }
    EXPECT_EQ(entry.mRefCount, 0);
}
