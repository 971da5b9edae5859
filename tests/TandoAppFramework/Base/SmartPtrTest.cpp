#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "TandoAppFramework/Base/ConstSmartPtr.h"
#include "TandoAppFramework/Base/RefCount.h"
#include "TandoAppFramework/Base/SmartPtr.h"

using Tando::ConstSmartPtr;
using Tando::RefCount;
using Tando::SmartPtr;

namespace {

// Counts live instances so a test can see exactly when one dies.
struct Tracked : RefCount {
    static int sLive;
    int mValue;
    // An object reachable only through this one, as a mover riding on another.
    SmartPtr<Tracked> mChild;

    explicit Tracked(int value = 0)
        : mValue(value)
    {
        ++sLive;
    }
    Tracked(const Tracked& other)
        : RefCount(other),
          mValue(other.mValue),
          mChild(other.mChild)
    {
        ++sLive;
    }
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() override { --sLive; }
};
int Tracked::sLive = 0;

class SmartPtrTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::sLive = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::sLive, 0) << "an object leaked"; }
};

} // namespace

TEST_F(SmartPtrTest, RefCountStartsAtZeroAndCreatorOwnsUnheldObjects)
{
    Tracked* t = new Tracked;
    EXPECT_EQ(t->mRefCount.load(), 0);
    const Tracked* ct = t;
    EXPECT_EQ(ct->CreateRef(), ct); // allowed on const, returns the object
    EXPECT_EQ(t->mRefCount.load(), 1);
    t->Release(); // last reference: deletes
    EXPECT_EQ(Tracked::sLive, 0);

    Tracked* unheld = new Tracked;
    delete unheld; // never held, so its creator deletes it
}

TEST_F(SmartPtrTest, ObjectDiesWithItsLastPointer)
{
    Tracked* raw = new Tracked;
    {
        SmartPtr<Tracked> a(raw);
        EXPECT_EQ(raw->mRefCount.load(), 1);
        {
            SmartPtr<Tracked> b(a);
            ConstSmartPtr<Tracked> c(raw);
            EXPECT_EQ(raw->mRefCount.load(), 3);
        }
        EXPECT_EQ(raw->mRefCount.load(), 1);
        EXPECT_EQ(Tracked::sLive, 1);
    }
    EXPECT_EQ(Tracked::sLive, 0);
}

TEST_F(SmartPtrTest, AssignmentMovesTheReference)
{
    SmartPtr<Tracked> p(new Tracked(1));
    Tracked* first = p.get();
    Tracked* second = new Tracked(2);
    EXPECT_EQ(p = second, second);
    EXPECT_EQ(second->mRefCount.load(), 1);
    EXPECT_EQ(Tracked::sLive, 1); // the first died with its only reference
    (void)first;

    SmartPtr<Tracked> q;
    q = p;
    EXPECT_EQ(second->mRefCount.load(), 2);
    EXPECT_EQ(&(q = q), &q);
    EXPECT_EQ(second->mRefCount.load(), 2);

    p = nullptr;
    EXPECT_EQ(second->mRefCount.load(), 1);
    q = nullptr; // the only holder: deletes
    EXPECT_EQ(Tracked::sLive, 0);
    EXPECT_TRUE(q == nullptr);
}

TEST_F(SmartPtrTest, AssigningTheHeldObjectChangesNoCount)
{
    SmartPtr<Tracked> p(new Tracked);
    Tracked* raw = p;
    p = raw;
    EXPECT_EQ(raw->mRefCount.load(), 1);
    p = p;
    EXPECT_EQ(raw->mRefCount.load(), 1);
    EXPECT_EQ(Tracked::sLive, 1);
}

TEST_F(SmartPtrTest, AssigningAnObjectKeptAliveOnlyByTheOldOneIsSafe)
{
    // The child's only reference lives inside the parent. Releasing the parent
    // before referencing the child would free the child first.
    SmartPtr<Tracked> p(new Tracked(1));
    p->mChild = new Tracked(2);
    Tracked* child = p->mChild.get();

    p = child;
    EXPECT_EQ(Tracked::sLive, 1);
    EXPECT_EQ(p->mValue, 2);
    EXPECT_EQ(child->mRefCount.load(), 1);

    // The same through the copy assignment, with the child held by a pointer
    // that the assignment's own source reaches.
    p->mChild = new Tracked(3);
    p = p->mChild;
    EXPECT_EQ(Tracked::sLive, 1);
    EXPECT_EQ(p->mValue, 3);
}

TEST_F(SmartPtrTest, ConstSmartPtrAssignmentIsAlsoHoldFirst)
{
    SmartPtr<Tracked> owner(new Tracked(1));
    owner->mChild = new Tracked(2);
    ConstSmartPtr<Tracked> c(owner.get());
    const Tracked* child = owner->mChild.get();
    owner = nullptr; // c keeps the parent alive
    EXPECT_EQ(Tracked::sLive, 2);
    c = child;
    EXPECT_EQ(Tracked::sLive, 1);
    EXPECT_EQ(c.mPtr->mValue, 2);
}

TEST_F(SmartPtrTest, ComparisonsAndAddressOrder)
{
    SmartPtr<Tracked> a(new Tracked(1));
    SmartPtr<Tracked> b(new Tracked(2));
    SmartPtr<Tracked> empty;
    Tracked* ra = a;
    const Tracked* ca = ra;

    EXPECT_TRUE(a == ra);
    EXPECT_TRUE(a == ca);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_EQ(a < b.get(), ra < b.get());
    EXPECT_TRUE(empty < ca); // null sorts first

    std::set<SmartPtr<Tracked>> set;
    set.insert(b);
    set.insert(a);
    set.insert(a);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.begin()->get() < std::next(set.begin())->get());
    EXPECT_EQ(ra->mRefCount.load(), 2);
}

TEST_F(SmartPtrTest, ReferencesFromManyThreadsBalance)
{
    SmartPtr<Tracked> shared(new Tracked);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&shared] {
            for (int n = 0; n < 10000; ++n) {
                SmartPtr<Tracked> local(shared.get());
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(shared->mRefCount.load(), 1);
    EXPECT_EQ(Tracked::sLive, 1);
}

TEST_F(SmartPtrTest, CopyingARefCountedObjectStartsANewCount)
{
    SmartPtr<Tracked> a(new Tracked(5));
    Tracked copy(*a);
    EXPECT_EQ(copy.mRefCount.load(), 0);
    EXPECT_EQ(copy.mValue, 5);
    copy = *a;
    EXPECT_EQ(copy.mRefCount.load(), 0);
    EXPECT_EQ(a->mRefCount.load(), 1);
    copy.mChild = nullptr;
    a->mChild = nullptr;
}
