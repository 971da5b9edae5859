/*
 * Tests how a widget tree keeps its order, attaches and detaches subtrees, and walks itself for
 * updating, drawing and hit testing. Probe widgets write a line to a shared log when they are
 * called, so most expectations are whole logs, in which a missing, repeated or misplaced call
 * shows up. Tests usually build a tree, empty the log with TakeLog, run one pass and compare;
 * without that first TakeLog the attach lines would be part of the result. Handlers set on the
 * probes change the tree, run a nested frame or defer overlays in the middle of a pass.
 */
#include "TandoAppFramework/Widgets/WidgetContainer.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Tando::FlagsMod;
using Tando::Widget;
using TandoTest::WidgetProbe;

namespace {

using Log = std::vector<std::string>;

class WidgetContainerTest : public TandoTest::WidgetTreeFixture {};

// The update and draw lines of a log, without the attach and detach lines.
Log Passes(Log log)
{
    // The log is a copy, so the caller's own lines stay as they were. Lines such as OrderChanged
    // are kept.
    std::erase_if(log, [](const std::string& line) { return line.ends_with(".Removed") || line.ends_with(".Added"); });
    return log;
}

// ---------------------------------------------------------------------------
// Z-order

struct OrderOp {
    char kind; // 'a' add, 'f' front, 'b' back, 'h' behind ref, 'i' in front of ref, 'r' remove
    char widget;
    // Read for 'h' and 'i' only; the other kinds leave it 0.
    char ref;
    int zOrder; // for 'a'
};

// One row of the z-order table. The expected string names the children from back to front, so
// "cab" means c is drawn first and b lies on top.
struct OrderCase {
    const char* name;
    std::vector<OrderOp> ops;
    std::string expected;
};

// Runs each row on a new root. The rows fix two rules: among equal z values the order of adding
// and the reorder calls decide, while across z values no reorder call moves a child out of its
// band. With a and c at 0 and b at 10, bringing a to the front gives "cab", not "cba".
TEST_F(WidgetContainerTest, ChildrenStayInZOrder)
{
    const OrderCase cases[] = {
        {"equal z: later adds on top", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}}, "abc"},
        {"adding a child twice changes nothing", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'a', 0, 0}}, "ab"},
        {"to the back", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}, {'b', 'c', 0, 0}}, "cab"},
        {"to the front", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}, {'f', 'a', 0, 0}}, "bca"},
        {"behind a sibling", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}, {'h', 'c', 'b', 0}}, "acb"},
        {"in front of a sibling", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}, {'i', 'a', 'b', 0}}, "bac"},
        {"in front of the top one", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'i', 'a', 'b', 0}}, "ba"},
        {"behind a stranger: the front", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'h', 'a', 'z', 0}}, "ba"},
        {"higher z stays above later adds",
         {{'a', 'a', 0, 0}, {'a', 'b', 0, 10}, {'a', 'c', 0, 5}, {'a', 'd', 0, 0}},
         "adcb"},
        {"a lower z goes below on add", {{'a', 'a', 0, 5}, {'a', 'b', 0, -1}}, "ba"},
        {"front keeps to its z band", {{'a', 'a', 0, 0}, {'a', 'b', 0, 10}, {'a', 'c', 0, 0}, {'f', 'a', 0, 0}}, "cab"},
        {"back keeps to its z band", {{'a', 'a', 0, 0}, {'a', 'b', 0, 10}, {'a', 'c', 0, 10}, {'b', 'c', 0, 0}}, "acb"},
        {"behind a lower sibling keeps z",
         {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 5}, {'h', 'c', 'a', 0}},
         "abc"},
        {"in front of a higher sibling keeps z",
         {{'a', 'a', 0, 0}, {'a', 'b', 0, 10}, {'a', 'c', 0, 0}, {'i', 'c', 'b', 0}},
         "acb"},
        {"removing a stranger changes nothing", {{'a', 'a', 0, 0}, {'r', 'z', 0, 0}}, "a"},
        {"reordering a stranger changes nothing", {{'a', 'a', 0, 0}, {'f', 'z', 0, 0}, {'b', 'z', 0, 0}}, "a"},
        {"remove", {{'a', 'a', 0, 0}, {'a', 'b', 0, 0}, {'a', 'c', 0, 0}, {'r', 'b', 0, 0}}, "ac"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        WidgetProbe root(&log, "root");
        std::map<char, std::unique_ptr<WidgetProbe>> widgets;
        // Makes a probe the first time its name is used. A name that no 'a' operation adds, such
        // as 'z', therefore becomes a real widget that is not a child of the root, which is how
        // the rows get their strangers.
        auto get = [&](char name) -> WidgetProbe* {
            auto& slot = widgets[name];
            if (!slot)
                slot = std::make_unique<WidgetProbe>(&log, std::string(1, name));
            return slot.get();
        };
        for (const OrderOp& op : c.ops) {
            WidgetProbe* w = get(op.widget);
            switch (op.kind) {
            case 'a':
                // Set before adding, because AddWidget picks the place from it. Adding a, b, c, d
                // with z 0, 10, 5, 0 gives "adcb": d goes above its equal a but below c.
                w->mZOrder = op.zOrder;
                root.AddWidget(w);
                break;
            case 'f': root.BringToFront(w); break;
            case 'b': root.BringToBack(w); break;
            case 'h': root.PutBehind(w, get(op.ref)); break;
            case 'i': root.PutInfront(w, get(op.ref)); break;
            case 'r': root.RemoveWidget(w); break;
            }
        }
        std::string order;
        for (Widget* child : root.mChildren)
            order += static_cast<WidgetProbe*>(child)->Name();
        EXPECT_EQ(order, c.expected);
        // Children go before their container.
        for (auto& entry : widgets)
            root.RemoveWidget(entry.second.get());
    }
}

TEST_F(WidgetContainerTest, ReorderingTellsTheMovedWidget)
{
    WidgetProbe* a = Make("a");
    WidgetProbe* b = Make("b");
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    TakeLog();
    mManager->BringToBack(b);
    mManager->BringToFront(b);
    mManager->PutBehind(b, a);
    mManager->PutInfront(b, a);
    // Not a child of the manager, so it is neither moved nor told. The four log lines come from
    // the four calls before it, and a gets no line although its place relative to b changes too.
    mManager->BringToFront(Make("stranger"));
    EXPECT_EQ(TakeLog(), (Log{"b.OrderChanged", "b.OrderChanged", "b.OrderChanged", "b.OrderChanged"}));
}

TEST_F(WidgetContainerTest, IsBelowFollowsTheDrawingOrder)
{
    // p{x, y{z}}, q: drawn p, x, y, z, q.
    WidgetProbe* p = Make("p");
    WidgetProbe* x = Make("x");
    WidgetProbe* y = Make("y");
    WidgetProbe* z = Make("z");
    WidgetProbe* q = Make("q");
    mManager->AddWidget(p);
    p->AddWidget(x);
    p->AddWidget(y);
    y->AddWidget(z);
    mManager->AddWidget(q);

    // A parent is drawn before its children, so it counts as below them. For the same reason z is
    // not below y further down, even though y contains it.
    EXPECT_TRUE(mManager->IsBelow(p, x));
    EXPECT_TRUE(mManager->IsBelow(x, z));
    EXPECT_TRUE(mManager->IsBelow(z, q));
    EXPECT_FALSE(mManager->IsBelow(q, z));
    EXPECT_FALSE(mManager->IsBelow(z, y));
    // A null second widget is never met on the walk, so finding the first is enough for true. The
    // stranger is not found either, which gives false.
    EXPECT_TRUE(mManager->IsBelow(z, nullptr)) << "anything in the tree is below nothing";
    EXPECT_FALSE(mManager->IsBelow(Make("stranger"), nullptr));
    EXPECT_TRUE(p->IsBelow(x, z)) << "asked of a subtree, the walk starts there";
}

// ---------------------------------------------------------------------------
// Attaching and detaching

TEST_F(WidgetContainerTest, AttachingASubtreeAttachesEveryDescendant)
{
    WidgetProbe* panel = Make("panel");
    WidgetProbe* child = Make("child");
    WidgetProbe* grandchild = Make("grandchild");
    panel->AddWidget(child);
    child->AddWidget(grandchild);
    EXPECT_EQ(child->mParent, panel);
    EXPECT_EQ(child->mManager, nullptr) << "a detached container only sets the parent";
    // Added is sent when a widget gets a manager, not when it gets a parent, so building the
    // detached subtree logs nothing.
    EXPECT_TRUE(TakeLog().empty());

    mManager->AddWidget(panel);
    EXPECT_EQ(panel->mManager, mManager);
    EXPECT_EQ(child->mManager, mManager);
    EXPECT_EQ(grandchild->mManager, mManager);
    EXPECT_EQ(panel->mParent, mManager);
    EXPECT_EQ(TakeLog(), (Log{"panel.Added", "child.Added", "grandchild.Added"})) << "top-down";

    mManager->RemoveWidget(panel);
    // Removing the panel clears the manager in the whole subtree, but the parent link only at its
    // top. The subtree can then be added again as one piece, as the end of this test does.
    EXPECT_EQ(panel->mManager, nullptr);
    EXPECT_EQ(child->mManager, nullptr);
    EXPECT_EQ(grandchild->mManager, nullptr);
    EXPECT_EQ(panel->mParent, nullptr);
    EXPECT_EQ(child->mParent, panel) << "the subtree stays intact";
    EXPECT_EQ(grandchild->mParent, child);
    Log removal = TakeLog();
    ASSERT_FALSE(removal.empty());
    // Only the first removal line is checked: the deepest widget has to hear of the removal before
    // its ancestors.
    EXPECT_EQ(removal.front(), "grandchild.Removed") << "bottom-up";

    // It can go back elsewhere.
    WidgetProbe* other = Make("other");
    mManager->AddWidget(other);
    other->AddWidget(panel);
    EXPECT_EQ(grandchild->mManager, mManager);
    EXPECT_EQ(panel->GetAbsPos(), Tando::TPoint<int>(0, 0));
}

TEST_F(WidgetContainerTest, RemoveAllWidgetsDeletesOnlyWhenAsked)
{
    WidgetProbe* panel = Make("panel");
    mManager->AddWidget(panel);
    // The second RemoveAllWidgets call deletes widgets, so the test makes loose ones. mLoose lists
    // those still alive, and its size or content shows what was deleted.
    WidgetProbe* a = MakeLoose("a");
    WidgetProbe* b = MakeLoose("b");
    WidgetProbe* inner = MakeLoose("inner");
    panel->AddWidget(a);
    panel->AddWidget(b);
    b->AddWidget(inner);

    panel->RemoveAllWidgets(false, true);
    EXPECT_TRUE(panel->mChildren.empty());
    EXPECT_TRUE(b->mChildren.empty()) << "recursive empties each child";
    EXPECT_EQ(mLoose.size(), 3u) << "nothing deleted";

    panel->AddWidget(a);
    panel->AddWidget(b);
    // Has to be added again, because the recursive call above emptied b as well.
    b->AddWidget(inner);
    // The first flag asks for deletion and the second for recursion. Here a and b are deleted,
    // while inner survives as a widget without a parent.
    panel->RemoveAllWidgets(true, false);
    EXPECT_TRUE(panel->mChildren.empty());
    EXPECT_EQ(mLoose, std::vector<WidgetProbe*>{inner}) << "only the direct children are deleted";
    EXPECT_EQ(inner->mParent, nullptr) << "its deleted parent is forgotten";
}

TEST_F(WidgetContainerTest, GeometryHelpers)
{
    WidgetProbe* panel = Make("panel", 100, 50, 300, 200);
    WidgetProbe* child = Make("child", 10, 20, 30, 40);
    mManager->AddWidget(panel);
    panel->AddWidget(child);
    // Positions add up along the parents: 100 + 10 and 50 + 20. GetRect stays relative to the
    // parent.
    EXPECT_EQ(child->GetAbsPos(), Tando::TPoint<int>(110, 70));
    EXPECT_EQ(child->GetRect(), Tando::TRect<int>(10, 20, 30, 40));

    // The panel covers x 100 to 399 and y 50 to 249. A widget starting at x 400 just misses it,
    // while one starting at (399, 249) shares exactly one pixel.
    WidgetProbe* touching = Make("touching", 400, 50, 10, 10);
    WidgetProbe* overlapping = Make("overlapping", 399, 249, 10, 10);
    EXPECT_FALSE(panel->Intersects(touching)) << "sharing an edge is no overlap";
    EXPECT_TRUE(panel->Intersects(overlapping));
}

TEST_F(WidgetContainerTest, OrientationAndKeyboardReachEveryWidget)
{
    WidgetProbe* panel = Make("panel");
    WidgetProbe* child = Make("child");
    mManager->AddWidget(panel);
    panel->AddWidget(child);
    TakeLog();
    mManager->InterfaceOrientationChanged(UI_ORIENTATION_LANDSCAPE_LEFT);
    Tando::TRect<int> keyboard(0, 500, 1024, 268);
    mManager->KeyboardWillShow(keyboard);
    // Each call goes to the parent before the child. The log shows the orientation as its number,
    // 3, and the keyboard rectangle by its width, 1024.
    EXPECT_EQ(TakeLog(), (Log{"panel.Orientation 3", "child.Orientation 3", "panel.KeyboardWillShow 1024",
                              "child.KeyboardWillShow 1024"}));
}

// ---------------------------------------------------------------------------
// Update pass

TEST_F(WidgetContainerTest, UpdateRunsOncePerFrameParentsFirst)
{
    WidgetProbe* a = Make("a");
    WidgetProbe* b = Make("b");
    WidgetProbe* b1 = Make("b1");
    WidgetProbe* detached = Make("detached");
    WidgetProbe* detachedChild = Make("detachedChild");
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    b->AddWidget(b1);
    // This pair never gets a manager, so neither name may appear in the frames below.
    detached->AddWidget(detachedChild);
    TakeLog();

    EXPECT_TRUE(mManager->UpdateFrame());
    EXPECT_EQ(TakeLog(), (Log{"a.Update", "b.Update", "b1.Update"}));
    mManager->UpdateFrame();
    EXPECT_EQ(TakeLog(), (Log{"a.Update", "b.Update", "b1.Update"}));
    EXPECT_EQ(b1->mUpdateCount, 2);
    // An updated widget keeps the manager's frame number, so after a frame in which it took part
    // the two counts agree.
    EXPECT_EQ(b1->mLastManagerUpdateCount, mManager->mUpdateCount);
    EXPECT_EQ(mManager->mUpdateCount, 2);
}

// Changes the list of children while it is being walked. Removing c from b's Update must still
// lead to d, and removing a from c's Update, which shifts the later children down by one place,
// must not make the walk miss d.
TEST_F(WidgetContainerTest, RemovingDuringTheUpdatePassSkipsNothingAndRepeatsNothing)
{
    struct Case {
        const char* name;
        char remover; // whose Update removes
        char removed;
        Log expected;
    };
    const Case cases[] = {
        {"itself", 'b', 'b', {"a.Update", "b.Update", "c.Update", "d.Update"}},
        {"the next sibling", 'b', 'c', {"a.Update", "b.Update", "d.Update"}},
        {"a sibling already updated", 'c', 'a', {"a.Update", "b.Update", "c.Update", "d.Update"}},
        {"the last child", 'd', 'd', {"a.Update", "b.Update", "c.Update", "d.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<char, WidgetProbe*> w;
        for (char name : std::string("abcd")) {
            w[name] = Make(std::string(1, name));
            mManager->AddWidget(w[name]);
        }
        WidgetProbe* removed = w[c.removed];
        // The handler takes the pointer by value, since the local variable belongs to this round
        // of the loop.
        w[c.remover]->mOnUpdate = [this, removed] { mManager->RemoveWidget(removed); };
        TakeLog();
        mManager->UpdateFrame();
        // A removal during the pass logs its own line between the updates; Passes takes it out so
        // that the rows list updates only.
        EXPECT_EQ(Passes(TakeLog()), c.expected);
        EXPECT_FALSE(mManager->HasWidget(removed));
        // The manager is shared by all rows, so the tree is emptied here without deleting the
        // probes. Otherwise the next row would start with leftover children.
        w[c.remover]->mOnUpdate = nullptr;
        mManager->RemoveAllWidgets(false, false);
    }
}

TEST_F(WidgetContainerTest, BringingToFrontDuringTheUpdatePassUpdatesOnce)
{
    WidgetProbe* a = Make("a");
    WidgetProbe* b = Make("b");
    WidgetProbe* b1 = Make("b1");
    WidgetProbe* c = Make("c");
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    b->AddWidget(b1);
    mManager->AddWidget(c);
    b->mOnUpdate = [this, b] { mManager->BringToFront(b); };
    TakeLog();
    mManager->UpdateFrame();
    // OrderChanged stands between b and b1 because the handler runs inside b's own Update, before
    // b's children are visited.
    EXPECT_EQ(TakeLog(), (Log{"a.Update", "b.Update", "b.OrderChanged", "b1.Update", "c.Update"}))
        << "b is reached again at the end, with its children, but each widget updates once";
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(WidgetContainerTest, AChildRemovingItsParentDuringTheUpdatePass)
{
    WidgetProbe* panel = Make("panel");
    WidgetProbe* first = Make("first");
    WidgetProbe* second = Make("second");
    WidgetProbe* after = Make("after");
    mManager->AddWidget(panel);
    panel->AddWidget(first);
    panel->AddWidget(second);
    mManager->AddWidget(after);
    // When this runs the walk is two levels deep, inside panel's children. The second child is
    // still in panel's list but has lost its manager, so it is passed over, and "after" shows that
    // the manager's own walk survived.
    first->mOnUpdate = [this, panel] { mManager->RemoveWidget(panel); };
    TakeLog();
    mManager->UpdateFrame();
    EXPECT_EQ(Passes(TakeLog()), (Log{"panel.Update", "first.Update", "after.Update"}))
        << "the detached rest of the subtree is not updated; the walk above goes on";
}

TEST_F(WidgetContainerTest, ANestedUpdateFrameEndsTheOuterWalkSafely)
{
    // A handler that waits for an answer runs whole frames from inside one.
    WidgetProbe* a = Make("a");
    WidgetProbe* b = Make("b");
    WidgetProbe* c = Make("c");
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    mManager->AddWidget(c);
    // Keeps the handler from starting a frame again when the nested frame updates a; without it
    // the frames would nest without end.
    bool nested = false;
    a->mOnUpdate = [&] {
        if (nested)
            return;
        nested = true;
        mManager->UpdateFrame();
    };
    TakeLog();
    mManager->UpdateFrame();
    // The first a.Update is the outer frame, and the next three lines are the nested one. Back in
    // the outer frame b and c are not updated again, so b has one update although the manager
    // counted two frames.
    EXPECT_EQ(TakeLog(), (Log{"a.Update", "a.Update", "b.Update", "c.Update"}))
        << "the nested frame updates everything once more; the outer walk then stops where it is";
    EXPECT_EQ(b->mUpdates, 1);
    EXPECT_EQ(mManager->mUpdateCount, 2);
}

TEST_F(WidgetContainerTest, SubtreeChangesAndTheBaseModalWidgetShapeTheUpdateFlags)
{
    // p{x, modal}, q{y}: with the modal layer removing kFlagUpdate below it.
    WidgetProbe* p = Make("p");
    WidgetProbe* x = Make("x");
    WidgetProbe* modal = Make("modal");
    WidgetProbe* q = Make("q");
    WidgetProbe* y = Make("y");
    WidgetProbe* frozen = Make("frozen");
    WidgetProbe* frozenChild = Make("frozenChild");
    mManager->AddWidget(p);
    p->AddWidget(x);
    p->AddWidget(modal);
    mManager->AddWidget(q);
    q->AddWidget(y);
    q->AddWidget(frozen);
    frozen->AddWidget(frozenChild);
    // The second argument of FlagsMod names the flags to take away. The change applies to the
    // widget that carries it as well as to its children, so neither frozen nor frozenChild is in
    // any log below.
    frozen->mSubtreeFlagsMod = FlagsMod(0, Tando::kFlagUpdate);
    mManager->AddBaseModal(modal, FlagsMod(0, Tando::kFlagUpdate));
    TakeLog();

    mManager->UpdateFrame();
    EXPECT_EQ(TakeLog(), (Log{"modal.Update", "q.Update", "y.Update"}))
        << "p and x lie below the modal widget; q and y come after it, even though p is not above it";

    mManager->RemoveBaseModal(modal);
    mManager->UpdateFrame();
    // With the layer gone p and x update again. The frozen pair stays out, because its own flag
    // change does not depend on the layer.
    EXPECT_EQ(TakeLog(), (Log{"p.Update", "x.Update", "modal.Update", "q.Update", "y.Update"}));
}

// ---------------------------------------------------------------------------
// Draw pass

TEST_F(WidgetContainerTest, DrawVisitsVisibleWidgetsInOrderTranslatedAndClipped)
{
    WidgetProbe* panel = Make("panel", 100, 50, 200, 100);
    WidgetProbe* inside = Make("inside", 10, 20, 30, 40);
    WidgetProbe* overhanging = Make("overhanging", 150, 80, 100, 100);
    WidgetProbe* hidden = Make("hidden", 0, 0, 10, 10);
    WidgetProbe* hiddenChild = Make("hiddenChild", 0, 0, 10, 10);
    WidgetProbe* unclipped = Make("unclipped", 150, 80, 100, 100);
    WidgetProbe* top = Make("top", 500, 400, 50, 50);
    mManager->AddWidget(panel);
    panel->AddWidget(inside);
    panel->AddWidget(overhanging);
    panel->AddWidget(hidden);
    hidden->AddWidget(hiddenChild);
    panel->AddWidget(unclipped);
    mManager->AddWidget(top);
    hidden->SetVisible(false);
    // Turns off clipping to this widget's own bounds only; the clip that comes from the panel
    // still applies.
    unclipped->mClip = false;
    TakeLog();

    EXPECT_TRUE(mManager->DrawScreen());
    EXPECT_EQ(TakeLog(), (Log{"panel.Draw", "inside.Draw", "overhanging.Draw", "unclipped.Draw", "top.Draw"}))
        << "a parent before its children; its own drawing does not leak into theirs";
    EXPECT_EQ(mManager->mCurrentGraphics, nullptr);

    struct Expect {
        WidgetProbe* widget;
        float tx, ty;
        Tando::TRect<int> clip;
    };
    const Expect expects[] = {
        {panel, 100, 50, {100, 50, 200, 100}},       {inside, 110, 70, {110, 70, 30, 40}},
        {overhanging, 250, 130, {250, 130, 50, 20}}, // cut by the panel
        {unclipped, 250, 130, {100, 50, 200, 100}},  // only the panel's clip
        {top, 500, 400, {500, 400, 50, 50}},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.widget->Name());
        // One recorded state means one draw in the frame, so index 0 below is valid and is the
        // state of that draw.
        ASSERT_EQ(e.widget->mDrawStates.size(), 1u);
        const Tando::GraphicsState& s = e.widget->mDrawStates[0];
        EXPECT_EQ(s.mTransX, e.tx);
        EXPECT_EQ(s.mTransY, e.ty);
        EXPECT_EQ(s.mClipRect, e.clip);
        EXPECT_TRUE(s.mLinearBlend);
        EXPECT_FALSE(s.mFastStretch);
        EXPECT_EQ(s.mDestImage, nullptr);
    }
}

TEST_F(WidgetContainerTest, DrawFlagsFollowSubtreeChangesAndModalLayers)
{
    WidgetProbe* below = Make("below", 0, 0, 10, 10);
    WidgetProbe* belowChild = Make("belowChild", 0, 0, 10, 10);
    WidgetProbe* noClip = Make("noClip", 0, 0, 10, 10);
    WidgetProbe* noClipChild = Make("noClipChild", 5, 5, 100, 100);
    WidgetProbe* modal = Make("modal", 0, 0, 10, 10);
    mManager->AddWidget(below);
    below->AddWidget(belowChild);
    mManager->AddWidget(noClip);
    noClip->AddWidget(noClipChild);
    // Acts on noClip and on its child. The child is 100 x 100 at (5, 5) in a 10 x 10 parent, so
    // clipping at either level would show in its recorded clip.
    noClip->mSubtreeFlagsMod = FlagsMod(0, Tando::kFlagClip);
    mManager->AddWidget(modal);
    mManager->AddBaseModal(modal, FlagsMod(0, Tando::kFlagDraw));
    TakeLog();

    mManager->DrawScreen();
    // The noClip pair was added before the modal widget too, so it is silenced along with the pair
    // called below.
    EXPECT_EQ(TakeLog(), (Log{"modal.Draw"})) << "below the layer nothing draws, children included";

    mManager->RemoveBaseModal(modal);
    mManager->DrawScreen();
    EXPECT_EQ(TakeLog(), (Log{"below.Draw", "belowChild.Draw", "noClip.Draw", "noClipChild.Draw", "modal.Draw"}));
    // The full 1024 x 768 screen, not the child's own rectangle or its parent's.
    EXPECT_EQ(noClipChild->mDrawStates.back().mClipRect, Tando::TRect<int>(0, 0, 1024, 768))
        << "without kFlagClip nothing narrows the clip";
}

TEST_F(WidgetContainerTest, OverlaysAreDrawnByPriorityThenInTheOrderDeferred)
{
    WidgetProbe* high = Make("high", 10, 20, 5, 5);
    WidgetProbe* low = Make("low", 30, 40, 5, 5);
    WidgetProbe* panel = Make("panel", 100, 100, 50, 50);
    WidgetProbe* nested = Make("nested", 7, 8, 5, 5);
    WidgetProbe* last = Make("last", 0, 0, 5, 5);
    mManager->AddWidget(high);
    mManager->AddWidget(low);
    mManager->AddWidget(panel);
    panel->AddWidget(nested);
    mManager->AddWidget(last);
    // Deferred in drawing order the priorities are 5, 1, 1, 5. They are drawn as low, nested,
    // high, last: lower priorities first, and within one priority in the order they were deferred.
    high->mOnDraw = [high] { high->DeferOverlay(5); };
    low->mOnDraw = [low] { low->DeferOverlay(1); };
    nested->mOnDraw = [nested] { nested->DeferOverlay(1); };
    last->mOnDraw = [last] { last->DeferOverlay(5); };
    for (WidgetProbe* w : {high, low, panel, nested, last})
        w->mLogPasses = false;
    TakeLog();

    mManager->DrawScreen();
    // The nested overlay is at 7,8 and not at 107,108, because the panel's position is not added.
    EXPECT_EQ(TakeLog(), (Log{"low.Overlay 1 at 30,40", "nested.Overlay 1 at 7,8", "high.Overlay 5 at 10,20",
                              "last.Overlay 5 at 0,0"}))
        << "the overlay context is moved by the widget's position within its parent only";
    EXPECT_TRUE(mManager->mDeferredOverlays.empty());
    EXPECT_EQ(mManager->mMinDeferredPriority, Tando::WidgetManager::kNoDeferredPriority);

    // The next frame starts afresh.
    high->mOnDraw = nullptr;
    low->mOnDraw = nullptr;
    nested->mOnDraw = nullptr;
    last->mOnDraw = nullptr;
    mManager->DrawScreen();
    // No handler defers anything now, so an overlay line here would be one left over from the
    // frame before.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(WidgetContainerTest, AHigherPriorityNodeDrawsOverLowerOverlays)
{
    // A dialog (priority 1) drawn after a screen that deferred an overlay at 0
    // lies over that overlay; an overlay at 2 still lies over the dialog.
    WidgetProbe* screen = Make("screen", 0, 0, 100, 100);
    WidgetProbe* dialog = Make("dialog", 10, 10, 50, 50);
    WidgetProbe* after = Make("after", 0, 0, 10, 10);
    // Drawing a node of priority 1 first draws the waiting overlays of lower priority. That places
    // the overlay at 0 between screen and dialog, while the one at 2 waits until the widgets are
    // done.
    dialog->mPriority = 1;
    mManager->AddWidget(screen);
    mManager->AddWidget(dialog);
    mManager->AddWidget(after);
    screen->mOnDraw = [screen] {
        screen->DeferOverlay(0);
        screen->DeferOverlay(2);
    };
    TakeLog();
    mManager->DrawScreen();
    EXPECT_EQ(TakeLog(),
              (Log{"screen.Draw", "screen.Overlay 0 at 0,0", "dialog.Draw", "after.Draw", "screen.Overlay 2 at 0,0"}));
}

TEST_F(WidgetContainerTest, AnOverlayMayDeferAnotherWhileItDraws)
{
    WidgetProbe* a = Make("a", 0, 0, 5, 5);
    WidgetProbe* b = Make("b", 0, 0, 5, 5);
    mManager->AddWidget(a);
    mManager->AddWidget(b);
    a->mLogPasses = false;
    b->mLogPasses = false;
    a->mOnDraw = [a] { a->DeferOverlay(3); };
    a->mOnOverlay = [a, b](Tando::Graphics*, int priority) {
        if (priority == 3) {
            b->DeferOverlay(1); // lower than the group being drawn
            a->DeferOverlay(3); // the same group
            a->mOnOverlay = nullptr;
        }
    };
    TakeLog();
    mManager->DrawScreen();
    // The group at 3 is finished first, including the entry a added while it was being drawn. Then
    // comes b at 1, although it was deferred before that second entry and has a lower priority.
    EXPECT_EQ(TakeLog(), (Log{"a.Overlay 3 at 0,0", "a.Overlay 3 at 0,0", "b.Overlay 1 at 0,0"}));
    EXPECT_TRUE(mManager->mDeferredOverlays.empty());
}

TEST_F(WidgetContainerTest, DrawWidgetsToDrawsIntoTheGivenContext)
{
    WidgetProbe* a = Make("a", 10, 20, 100, 100);
    WidgetProbe* hidden = Make("hidden", 0, 0, 10, 10);
    mManager->AddWidget(a);
    mManager->AddWidget(hidden);
    hidden->SetVisible(false);
    Tando::Graphics g;
    // The caller's own translation is kept: a at (10, 20) is drawn at 10 - 5 = 5 and 20 - 5 = 15.
    g.Translate(-5, -5);
    TakeLog();
    mManager->DrawWidgetsTo(&g);
    EXPECT_EQ(TakeLog(), (Log{"a.Draw"}));
    // Drawing into a given context turns fast stretching on, unlike a screen draw, where the
    // recorded states have it off.
    EXPECT_TRUE(a->mDrawStates.back().mFastStretch);
    EXPECT_EQ(a->mDrawStates.back().mTransX, 5);
    EXPECT_EQ(a->mDrawStates.back().mTransY, 15);
    EXPECT_EQ(mManager->mCurrentGraphics, nullptr);
}

TEST_F(WidgetContainerTest, AnOverlayOfAWidgetThatLeftTheTreeIsDropped)
{
    // A capture leaves unflushed overlays queued until the next screen draw;
    // the widget that queued one may be removed and deleted meanwhile.
    WidgetProbe* leaving = MakeLoose("leaving", 0, 0, 10, 10);
    WidgetProbe* dialog = Make("dialog", 0, 0, 10, 10);
    dialog->mPriority = 5;
    mManager->AddWidget(leaving);
    leaving->mOnDraw = [leaving] { leaving->DeferOverlay(1); };
    Tando::Graphics g;
    mManager->DrawWidgetsTo(&g);
    // Shows that the capture did queue the overlay and did not draw it; without this the final
    // check would prove nothing.
    ASSERT_EQ(mManager->mDeferredOverlays.size(), 1u);

    mManager->RemoveWidget(leaving);
    mApp.SafeDeleteWidget(leaving);
    // Carries out the deletion at once. From here on a queue entry that still pointed at the
    // widget would lead the next flush to freed memory.
    mApp.ProcessSafeDeleteList();
    mManager->AddWidget(dialog);
    TakeLog();
    mManager->DrawWidgetsTo(&g); // the dialog's priority would flush the queue
    EXPECT_EQ(TakeLog(), (Log{"dialog.Draw"}));
}

TEST_F(WidgetContainerTest, PendingOverlaysWaitForAFrameContext)
{
    // Overlays a capture left queued are not drawn by a node drawn outside any
    // frame: there is no frame context to draw them into.
    WidgetProbe* low = Make("low", 0, 0, 10, 10);
    WidgetProbe* dialog = Make("dialog", 0, 0, 10, 10);
    dialog->mPriority = 5;
    mManager->AddWidget(low);
    low->mOnDraw = [low] { low->DeferOverlay(1); };
    Tando::Graphics g;
    mManager->DrawWidgetsTo(&g);
    // From here on low defers nothing, so any overlay line below could only come from the entry
    // already queued.
    low->mOnDraw = nullptr;
    mManager->AddWidget(dialog);
    TakeLog();

    // DrawAll takes the flags from its caller. As the node is drawn directly here and not by one
    // of the manager's draw calls, the test has to fill them in first.
    Tando::ModalFlags flags;
    mManager->InitModalFlags(&flags);
    dialog->DrawAll(&flags, &g);
    EXPECT_EQ(TakeLog(), (Log{"dialog.Draw"}));

    mManager->DrawScreen();
    // The old entry is discarded and not drawn late: there is no overlay line for low, even though
    // this draw does have a frame context.
    EXPECT_EQ(TakeLog(), (Log{"low.Draw", "dialog.Draw"})) << "a screen draw starts with an empty queue";
}

// ---------------------------------------------------------------------------
// Hit testing

TEST_F(WidgetContainerTest, HitTestFindsTheTopMostWidgetChildrenFirst)
{
    WidgetProbe* back = Make("back", 0, 0, 500, 500);
    WidgetProbe* panel = Make("panel", 100, 100, 200, 200);
    WidgetProbe* child = Make("child", 10, 10, 50, 50);
    WidgetProbe* outside = Make("outside", 250, 0, 100, 50); // past the panel's right edge
    WidgetProbe* seeThrough = Make("seeThrough", 400, 400, 50, 50);
    WidgetProbe* disabled = Make("disabled", 0, 400, 50, 50);
    WidgetProbe* shy = Make("shy", 300, 0, 50, 50);
    WidgetProbe* shyChild = Make("shyChild", 0, 0, 10, 10);
    WidgetProbe* inset = Make("inset", 0, 300, 50, 50);
    WidgetProbe* tree = Make("tree", 0, 500, 50, 50);
    WidgetProbe* treeChild = Make("treeChild", 0, 0, 50, 50);
    mManager->AddWidget(back);
    mManager->AddWidget(panel);
    panel->AddWidget(child);
    panel->AddWidget(outside);
    mManager->AddWidget(seeThrough);
    mManager->AddWidget(disabled);
    mManager->AddWidget(shy);
    shy->AddWidget(shyChild);
    mManager->AddWidget(inset);
    mManager->AddWidget(tree);
    tree->AddWidget(treeChild);
    // Hits in the left half of the widget, local x 0 to 24, pass through. So screen x 410 (local
    // 10) reaches back, and x 440 (local 40) stops at the widget.
    seeThrough->mHole = Tando::TRect<int>(0, 0, 25, 50);
    disabled->SetDisabled(true);
    // Takes away touch from the widget itself but not from its child. (305, 5) finds shyChild,
    // while (320, 20) is outside that 10 x 10 child and falls through to back.
    shy->mMouseVisible = false;
    // Shrinks the touch area of the 50 x 50 widget to local 10 to 39 on both axes, so local (5, 5)
    // misses and local (15, 15) hits.
    inset->mMouseInsets = Tando::Insets(10, 10, 10, 10);
    // Unlike mMouseVisible this reaches the children too. The tree lies below y 500, where back
    // ends, so a miss finds nothing at all.
    tree->mSubtreeFlagsMod = FlagsMod(0, Tando::kFlagMouse);

    // One point with the widget expected from each of the two lookups, null standing for none, and
    // the position expected inside the widget found.
    struct Case {
        int x, y;
        const char* any;     // GetAnyWidgetAt
        const char* enabled; // GetWidgetAt
        int wx, wy;
    };
    const Case cases[] = {
        {5, 5, "back", "back", 5, 5},
        {115, 115, "child", "child", 5, 5},
        {200, 200, "panel", "panel", 100, 100},
        {360, 110, "outside", "outside", 10, 10}, // found outside its parent's bounds
        {410, 410, "back", "back", 410, 410},     // through the see-through part
        {440, 410, "seeThrough", "seeThrough", 40, 10},
        {10, 410, "disabled", nullptr, 10, 10}, // shields what lies below
        {305, 5, "shyChild", "shyChild", 5, 5},
        {320, 20, "back", "back", 320, 20}, // the widget itself cannot be touched
        {5, 305, "back", "back", 5, 305},   // outside the inset area
        {15, 315, "inset", "inset", 15, 15},
        {5, 505, nullptr, nullptr, 0, 0}, // touch removed for the whole subtree
        {600, 600, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Start values that no row expects, so a lookup that finds a widget without writing the
        // position fails the check.
        int wx = -99, wy = -99;
        Widget* any = mManager->GetAnyWidgetAt(c.x, c.y, &wx, &wy);
        EXPECT_EQ(any ? static_cast<WidgetProbe*>(any)->Name() : "none", c.any ? c.any : "none");
        // The position is compared only when a widget is expected; rows that expect none carry
        // zeros that nothing reads.
        if (c.any) {
            EXPECT_EQ(wx, c.wx);
            EXPECT_EQ(wy, c.wy);
        }
        Widget* enabled = mManager->GetWidgetAt(c.x, c.y, nullptr, nullptr);
        EXPECT_EQ(enabled ? static_cast<WidgetProbe*>(enabled)->Name() : "none", c.enabled ? c.enabled : "none");
    }
    inset->mMouseInsets = Tando::Insets(-10, -10, 0, 0);
    // The point is at local (45, -5), above the widget's top edge but within the 10 pixels the top
    // inset adds.
    EXPECT_EQ(mManager->GetWidgetAt(45, 295, nullptr, nullptr), inset) << "negative insets grow the area";
}

TEST_F(WidgetContainerTest, ABaseModalWidgetInsideThePanelShieldsOnlyItsSiblingsUnderIt)
{
    // earlier, p{under, modal, over}, later; all overlapping.
    WidgetProbe* earlier = Make("earlier", 0, 0, 100, 100);
    WidgetProbe* p = Make("p", 0, 0, 100, 100);
    WidgetProbe* under = Make("under", 0, 0, 50, 50);
    WidgetProbe* modal = Make("modal", 50, 50, 50, 50);
    WidgetProbe* over = Make("over", 0, 50, 50, 50);
    mManager->AddWidget(earlier);
    mManager->AddWidget(p);
    p->AddWidget(under);
    p->AddWidget(modal);
    p->AddWidget(over);
    // A point that none of its children takes then falls through p to the widget behind it. With p
    // touchable, the checks that expect earlier would find p instead.
    p->mMouseVisible = false;
    mManager->AddBaseModal(modal);

    EXPECT_EQ(mManager->GetWidgetAt(10, 10, nullptr, nullptr), earlier)
        << "the sibling under it loses touch; the widget of another branch keeps it";
    EXPECT_EQ(mManager->GetWidgetAt(60, 60, nullptr, nullptr), modal);
    // Added after the modal widget, so it lies above it and keeps touch, while its sibling under
    // the modal widget does not.
    EXPECT_EQ(mManager->GetWidgetAt(10, 60, nullptr, nullptr), over);
    EXPECT_EQ(mManager->GetWidgetAt(60, 10, nullptr, nullptr), earlier);
}

} // namespace
