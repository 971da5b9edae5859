// References between level objects that files name (a hole's exit, a ball's
// hole exit and hat, a launcher's loaded ball): a ring is refused when read,
// and the board's cut frees what a ring made at run time would keep alive.

#include "Galvor/Objects/ObjectLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <list>
#include <string>

#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Hole.h"
#include "support/ObjectStreams.h"

using namespace Tando;
using ObjectTest::ReadStream;
using ObjectTest::WriteStream;

namespace {

using ObjectList = std::list<SmartPtr<PhysObj>>;

// Each list entry takes its own count on the object, so the objects outlive the local pointers of
// the code that built them.
void Hold(ObjectList& list, std::initializer_list<PhysObj*> objects)
{
    for (PhysObj* obj : objects)
        list.push_back(SmartPtr<PhysObj>(obj));
}

// The caller gets the one counted reference, so the hole lives only as long as that pointer or a
// link made from it.
SmartPtr<Hole> MakeHole()
{
    SmartPtr<Hole> hole(new Hole());
    hole->SetSize(20, 10);
    return hole;
}

// Writes the object as a counted reference, so that references back to it
// are written as such, then reads it back.
void RoundTrip(const SmartPtr<PhysObj>& obj)
{
    // The sync call needs a pointer it may assign, since the same template fills `back` below, so
    // the const argument is copied first.
    SmartPtr<PhysObj> written = obj;
    // Writing and reading go through one template; the DataSync handed in decides the direction.
    const auto bytes = WriteStream([&](DataSync& sync) { DataSync_SyncSmartPtrFactory<PhysObj>(sync, written); });
    SmartPtr<PhysObj> back;
    // The object read back is not compared with the original. Callers only look at whether a
    // DataReaderException leaves this function.
    ReadStream(bytes, [&](DataSync& sync) { DataSync_SyncSmartPtrFactory<PhysObj>(sync, back); });
}

TEST(ObjectLinks, ARingIsRefusedWhenRead)
{
    // Each case builds objects, links them and returns the one to store;
    // ObjectLinks::CutAll over `keep` frees them after the write.
    const struct {
        const char* what;
        // True when the stored object can be reached again from itself, in which case the round
        // trip must throw.
        bool ring;
        // A builder must put enough objects into the list for CutAll to break its ring, because
        // its local pointers are gone once it returns.
        std::function<SmartPtr<PhysObj>(ObjectList&)> build;
    } cases[] = {
        {"hole whose exit is itself", true,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             a->mExit = a.get();
             Hold(keep, {a.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"two holes exiting into each other", true,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             SmartPtr<Hole> b = MakeHole();
             a->mExit = b.get();
             b->mExit = a.get();
             Hold(keep, {a.get(), b.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"three holes in a ring", true,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             SmartPtr<Hole> b = MakeHole();
             SmartPtr<Hole> c = MakeHole();
             a->mExit = b.get();
             b->mExit = c.get();
             c->mExit = a.get();
             Hold(keep, {a.get(), b.get(), c.get()});
             // Storing b and not a makes the path b, c, a, b, so the refusal does not depend on
             // starting from the hole made first.
             return SmartPtr<PhysObj>(b.get());
         }},
        {"ball whose hole exit is itself", true,
         [](auto& keep) {
             SmartPtr<Ball> a(new Ball(false));
             a->mHoleExit = a.get();
             Hold(keep, {a.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"ball whose hat is itself", true,
         [](auto& keep) {
             SmartPtr<Ball> a(new Ball(false));
             a->mWearsHat = true;
             a->mHatBall = a;
             Hold(keep, {a.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"hole and ball naming each other", true,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             SmartPtr<Ball> b(new Ball(false));
             a->mExit = b.get();
             b->mHoleExit = a.get();
             Hold(keep, {a.get(), b.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"launcher whose ball exits into it", true,
         [](auto& keep) {
             SmartPtr<Gun> gun(new Gun());
             SmartPtr<Ball> ball(new Ball(false));
             gun->Reload(ball.get());
             ball->mHoleExit = gun.get();
             // Only the launcher is listed. Its ball hangs on it alone after the builder returns,
             // so clearing the launcher's ball breaks the ring and frees the ball.
             Hold(keep, {gun.get()});
             return SmartPtr<PhysObj>(gun.get());
         }},
        {"launcher whose ball's hat exits into it", true,
         [](auto& keep) {
             SmartPtr<Gun> gun(new Gun());
             SmartPtr<Ball> ball(new Ball(false));
             SmartPtr<Ball> hat(new Ball(false));
             gun->Reload(ball.get());
             ball->mWearsHat = true;
             ball->mHatBall = hat;
             hat->mHoleExit = gun.get();
             // The ring is launcher, ball, hat, launcher. Neither ball is listed: once the
             // launcher lets go of its ball, the ball goes, then the hat, and with it the hat's
             // count on the launcher.
             Hold(keep, {gun.get()});
             return SmartPtr<PhysObj>(gun.get());
         }},
        {"hole into a launcher whose ball exits into the hole", true,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             SmartPtr<Gun> gun(new Gun());
             SmartPtr<Ball> ball(new Ball(false));
             a->mExit = gun.get();
             gun->Reload(ball.get());
             ball->mHoleExit = a.get();
             // Listing the hole alone is enough. Clearing its exit drops the launcher, which drops
             // the ball, which drops its count on the hole.
             Hold(keep, {a.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"launcher whose ball exits into a hole", false,
         [](auto& keep) {
             SmartPtr<Gun> gun(new Gun());
             SmartPtr<Ball> ball(new Ball(false));
             gun->Reload(ball.get());
             // The temporary pointer dies at the end of this statement, but the exit link has
             // taken its own count by then and keeps the hole alive.
             ball->mHoleExit = MakeHole().get();
             Hold(keep, {gun.get()});
             return SmartPtr<PhysObj>(gun.get());
         }},
        {"hole exiting into another hole", false,
         [](auto& keep) {
             SmartPtr<Hole> a = MakeHole();
             a->mExit = MakeHole().get();
             Hold(keep, {a.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
        {"ball with a hat and an exit shared by two", false,
         [](auto& keep) {
             SmartPtr<Ball> a(new Ball(false));
             SmartPtr<Ball> hat(new Ball(false));
             SmartPtr<Hole> exit = MakeHole();
             a->mWearsHat = true;
             a->mHatBall = hat;
             a->mHoleExit = exit.get();
             // Two paths lead to the same hole, one straight from the ball and one through its
             // hat, but none leads back. Meeting an object a second time must not by itself count
             // as a ring.
             hat->mHoleExit = exit.get();
             Hold(keep, {a.get(), hat.get()});
             return SmartPtr<PhysObj>(a.get());
         }},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that one case's objects are released before the next is
        // built.
        ObjectList keep;
        SmartPtr<PhysObj> stored = c.build(keep);
        if (c.ring)
            EXPECT_THROW(RoundTrip(stored), DataReaderException) << c.what;
        else
            EXPECT_NO_THROW(RoundTrip(stored)) << c.what;
        // This has to run before the list and `stored` go out of scope. Dropping those pointers
        // alone would leave the ring's objects holding each other at a count above zero.
        ObjectLinks::CutAll(keep);
    }
}

TEST(ObjectLinks, ALaunchersRingIsRefusedNamingIt)
{
    ObjectList keep;
    SmartPtr<Gun> gun(new Gun());
    SmartPtr<Ball> ball(new Ball(false));
    gun->Reload(ball.get());
    ball->mHoleExit = gun.get();
    Hold(keep, {gun.get()});
    // Stays empty if nothing is thrown, so a ring that is read without complaint fails the
    // comparison below as well.
    std::wstring refusal;
    try {
        RoundTrip(SmartPtr<PhysObj>(gun.get()));
    } catch (const DataReaderException& e) {
        refusal = e.GetMessage();
    }
    EXPECT_EQ(refusal, L"Launcher's ball leads back to the launcher.");
    ObjectLinks::CutAll(keep);
}

TEST(ObjectLinks, CutAllLeavesOnlyTheListsReferences)
{
    SmartPtr<Hole> a = MakeHole();
    SmartPtr<Hole> b = MakeHole();
    SmartPtr<Ball> ball(new Ball(false));
    a->mExit = b.get();
    b->mExit = a.get();
    // The hat link is set without mWearsHat, so the cut has to clear the link whatever that flag
    // says.
    ball->mHatBall = ball;
    ball->mHoleExit = a.get();
    ObjectList objects;
    // Counts before the cut: a has 4 (this test, the list, b's exit, the ball's exit), b has 3
    // (this test, the list, a's exit) and the ball has 3 (this test, the list, its own hat).
    Hold(objects, {a.get(), b.get(), ball.get()});
    EXPECT_TRUE(ObjectLinks::Reaches(a.get(), a.get()));
    // Reached in two steps: the ball's exit is a, and a's exit is b.
    EXPECT_TRUE(ObjectLinks::Reaches(ball.get(), b.get()));
    // Links are followed one way only. The ball names a, but neither hole names the ball.
    EXPECT_FALSE(ObjectLinks::Reaches(a.get(), ball.get()));
    // Null is a valid start and reaches nothing, so an unset link can be passed directly.
    EXPECT_FALSE(ObjectLinks::Reaches(nullptr, a.get()));

    ObjectLinks::CutAll(objects);
    // The list and this test's own pointer.
    for (PhysObj* obj :
         {static_cast<PhysObj*>(a.get()), static_cast<PhysObj*>(b.get()), static_cast<PhysObj*>(ball.get())})
        EXPECT_EQ(obj->mRefCount.load(), 2);
    EXPECT_EQ(a->mExit, nullptr);
    EXPECT_EQ(ball->mHatBall, nullptr);
    EXPECT_EQ(ball->mHoleExit, nullptr);
    EXPECT_FALSE(ObjectLinks::Reaches(ball.get(), a.get()));
}

TEST(ObjectLinks, CutAllCutsALaunchersRing)
{
    // A level may list a launcher among its objects; its ball can take the
    // launcher as a hole's exit in play.
    SmartPtr<Gun> gun(new Gun());
    SmartPtr<Ball> ball(new Ball(false));
    gun->Reload(ball.get());
    ball->mHoleExit = gun.get();
    EXPECT_TRUE(ObjectLinks::Reaches(gun.get(), gun.get()));
    EXPECT_TRUE(ObjectLinks::Reaches(ball.get(), gun.get()));

    ObjectList objects;
    // The ball is left out on purpose: the cut must get to it through the launcher and clear its
    // exit too, as checked below.
    Hold(objects, {gun.get()});
    ObjectLinks::CutAll(objects);
    EXPECT_EQ(gun->mBall, nullptr);
    EXPECT_EQ(ball->mHoleExit, nullptr);
    // The list and this test's own pointer; the ball only this test's.
    EXPECT_EQ(gun->mRefCount.load(), 2);
    EXPECT_EQ(ball->mRefCount.load(), 1);
}

} // namespace
