/*
 * Widgets are linked into a tree here, and each frame's update, draw and hit-test calls walk it
 * recursively. Adding a widget to an attached parent hands the manager pointer down the whole
 * subtree; removal runs the leaving handlers first and unlinks afterwards. Insertions and reorders
 * share one helper that keeps siblings sorted by z-order, which the passes rely on: drawing goes
 * forward through the list, hit testing backward. Both update passes share a member cursor, so
 * code that erases a child must first move the cursor off it.
 */
#include "TandoAppFramework/Widgets/WidgetContainer.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/AutoModalFlags.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>

namespace Tando {

// The cursor starts at the end of mChildren, which works because mChildren is declared, and so
// constructed, before it.
WidgetContainer::WidgetContainer()
    : mManager(nullptr),
      mParent(nullptr),
      mUpdateIteratorMoved(false),
      mUpdateIterator(mChildren.end()),
      mLastManagerUpdateCount(0),
      mUpdateCount(0),
      mX(0),
      mY(0),
      mWidth(0),
      mHeight(0),
      mClip(true),
      mPriority(0),
      mZOrder(0)
{
}

WidgetContainer::~WidgetContainer()
{
    // The children are not ours and live on; they must not point back here.
    for (Widget* child : mChildren) {
        // A child whose mParent already names another container keeps that link.
        if (child->mParent == this)
            child->mParent = nullptr;
    }
}

TRect<int> WidgetContainer::GetRect()
{
    return TRect<int>(mX, mY, mWidth, mHeight);
}

// Both rectangles are relative to their own parents, so the answer is meaningful for siblings, or
// for nodes whose parents share the same screen position.
bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return GetRect().Intersects(other->GetRect());
}

void WidgetContainer::InsertWidgetHelper(WidgetList::iterator position, Widget* widget)
{
    WidgetList::iterator it = position;
    // Z-order wins over the requested position. With children of z-order 0, 1, 1 and a widget of 0
    // aimed at the last one, the widget steps back past both 1s and lands right after the 0.
    while (it != mChildren.end() && (*it)->mZOrder < widget->mZOrder)
        ++it;
    if (it != mChildren.end() && ((*it)->mZOrder == widget->mZOrder || it == mChildren.begin())) {
        mChildren.insert(it, widget);
        return;
    }
    // A higher z-order further on, or the end: after the nearest child
    // before it that is not higher.
    while (it != mChildren.begin()) {
        WidgetList::iterator prev = std::prev(it);
        if ((*prev)->mZOrder <= widget->mZOrder) {
            mChildren.insert(it, widget);
            return;
        }
        it = prev;
    }
    // Reached when the list is empty or everything before the position is higher, such as a widget
    // of 1 added to children of 3 and 5.
    mChildren.push_front(widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (HasWidget(widget))
        return;
    InsertWidgetHelper(mChildren.end(), widget);
    // Both links are set before AddedToManager, so an override already sees the widget attached.
    widget->mManager = mManager;
    widget->mParent = this;
    if (mManager) {
        widget->AddedToManager(mManager);
        widget->MarkDirtyFull();
        // A widget appearing under a resting finger gets its enter at once.
        mManager->RehupMouse();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    WidgetList::iterator it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return;
    // Runs while the widget is still in the list and still has its parent, so its handlers can use
    // both.
    widget->WidgetRemovedHelper();
    // The leave, release and focus handlers run by the removal may have
    // changed the list, or removed the widget already: find it again.
    it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return;
    widget->mParent = nullptr;
    // Erasing a list element invalidates only iterators to that element, so the cursor needs
    // moving only when it stands on this child. The flag tells the running pass not to advance
    // again, which would skip the next sibling.
    if (it == mUpdateIterator) {
        ++mUpdateIterator;
        mUpdateIteratorMoved = true;
    }
    mChildren.erase(it);
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    // The front is read afresh each round because removal handlers may change the list.
    while (!mChildren.empty()) {
        Widget* widget = mChildren.front();
        RemoveWidget(widget);
        if (recursive)
            widget->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete widget;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

// The found flag separates "b came first" from "neither is in this subtree", since both return
// false. A parent is tested before its children, so it counts as below its own descendants.
bool WidgetContainer::IsBelowHelper(Widget* a, Widget* b, bool* found)
{
    for (Widget* child : mChildren) {
        if (child == a) {
            *found = true;
            return true;
        }
        if (child == b) {
            *found = true;
            return false;
        }
        bool below = child->IsBelowHelper(a, b, found);
        if (*found)
            return below;
    }
    return false;
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    bool found = false;
    return IsBelowHelper(a, b, &found);
}

void WidgetContainer::MarkAllDirty() {}

bool WidgetContainer::TakeOutForReorder(Widget* widget)
{
    WidgetList::iterator it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return false;
    if (it == mUpdateIterator) {
        ++mUpdateIterator;
        mUpdateIteratorMoved = true;
    }
    mChildren.erase(it);
    return true;
}

// A child that does this during its own update visit is met again in the same pass. From A, B, C
// of equal z-order, A moves the cursor to B and the list becomes B, C, A; on the second visit the
// update count check keeps A's Update from running twice.
void WidgetContainer::BringToFront(Widget* widget)
{
    if (!TakeOutForReorder(widget))
        return;
    InsertWidgetHelper(mChildren.end(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToBack(Widget* widget)
{
    if (!TakeOutForReorder(widget))
        return;
    InsertWidgetHelper(mChildren.begin(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* ref)
{
    if (!TakeOutForReorder(widget))
        return;
    // The widget is already out of the list, so passing it as its own ref finds nothing and puts
    // it at the front of its z-order group.
    InsertWidgetHelper(std::find(mChildren.begin(), mChildren.end(), ref), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutInfront(Widget* widget, Widget* ref)
{
    if (!TakeOutForReorder(widget))
        return;
    WidgetList::iterator it = std::find(mChildren.begin(), mChildren.end(), ref);
    if (it != mChildren.end())
        ++it;
    InsertWidgetHelper(it, widget);
    widget->OrderInManagerChanged();
}

// Adds up offsets to the root: a child at x 10 in a parent at x 30 under a manager at 0 gives 40.
TPoint<int> WidgetContainer::GetAbsPos()
{
    if (!mParent)
        return TPoint<int>(mX, mY);
    return TPoint<int>(mX, mY) + mParent->GetAbsPos();
}

void WidgetContainer::MarkDirty() {}
void WidgetContainer::MarkDirtyFull() {}
void WidgetContainer::MarkDirtyFull(WidgetContainer*) {}
void WidgetContainer::MarkDirty(WidgetContainer*) {}

// The pointer is set before the call at each level, so the whole subtree is attached from the top
// down.
void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mChildren) {
        child->mManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    // A copy: DisableWidget runs the child's leave, release and focus
    // handlers, which may change the list.
    WidgetList children = mChildren;
    for (Widget* child : children) {
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        // Cleared last, so the handlers run above still find their manager.
        child->mManager = nullptr;
    }
}

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    AutoModalFlags scoped(flags, mSubtreeFlagsMod);
    if (flags->GetFlags() & kFlagMarkDirty)
        MarkDirty();
    if (!mManager)
        return;
    // Limits Update to once per manager count, however often the node is visited. With the manager
    // at 7 and this node at 6, Update runs and 7 is stored first, so a nested pass started from
    // Update does not run it again. Children are still walked.
    if ((flags->GetFlags() & kFlagUpdate) && mLastManagerUpdateCount != mManager->mUpdateCount) {
        mLastManagerUpdateCount = mManager->mUpdateCount;
        Update();
    }
    // The cursor is a member so that a removal or reordering of a child during
    // its visit moves it on; a nested pass over the same node leaves it at the
    // end, which ends this one too.
    mUpdateIterator = mChildren.begin();
    while (mUpdateIterator != mChildren.end()) {
        Widget* child = *mUpdateIterator;
        mUpdateIteratorMoved = false;
        // A child's update may have taken this node out of the tree.
        if (mManager && child == mManager->mBaseModalWidget)
            flags->mIsAbove = true;
        child->UpdateAll(flags);
        if (!mUpdateIteratorMoved)
            ++mUpdateIterator;
    }
    // If this was a nested pass, the outer one finds the cursor at the end; the flag stops it from
    // stepping past the end.
    mUpdateIteratorMoved = true;
}

void WidgetContainer::UpdateF(float) {}

// Unlike UpdateAll, there is no count check, so UpdateF runs on every call that has the update
// flag.
void WidgetContainer::UpdateFAll(ModalFlags* flags, float fraction)
{
    AutoModalFlags scoped(flags, mSubtreeFlagsMod);
    if (flags->GetFlags() & kFlagUpdate)
        UpdateF(fraction);
    mUpdateIterator = mChildren.begin();
    while (mUpdateIterator != mChildren.end()) {
        Widget* child = *mUpdateIterator;
        mUpdateIteratorMoved = false;
        if (mManager && child == mManager->mBaseModalWidget)
            flags->mIsAbove = true;
        child->UpdateFAll(flags, fraction);
        if (!mUpdateIteratorMoved)
            ++mUpdateIterator;
    }
    mUpdateIteratorMoved = true;
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    // Overlays of lower priority must be on screen before this node covers them. With overlays
    // queued at 1 and 3 and a node priority of 2, the flush draws the 1 and keeps the 3.
    if (mManager && mManager->mMinDeferredPriority < mPriority)
        mManager->FlushDeferredOverlayWidgets(mPriority);

    AutoModalFlags scoped(flags, mSubtreeFlagsMod);
    if (mClip && (flags->GetFlags() & kFlagClip))
        g->ClipRect(0, 0, mWidth, mHeight);

    if (mChildren.empty()) {
        if (flags->GetFlags() & kFlagDraw)
            Draw(g);
        return;
    }

    if (flags->GetFlags() & kFlagDraw) {
        // The children's contexts are copied from g below, so state changed by Draw is undone
        // first. The clip set above stays and narrows the children too.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mChildren) {
        if (!child->mVisible)
            continue;
        if (mManager && child == mManager->mBaseModalWidget)
            flags->mIsAbove = true;
        Graphics childGraphics(*g);
        childGraphics.Translate(child->mX, child->mY);
        child->DrawAll(flags, &childGraphics);
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mChildren)
        child->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged() {}

// An override must call this version for its descendants to be told. The walk has no movable
// cursor, so a handler must not remove the child being visited.
void WidgetContainer::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    for (Widget* child : mChildren)
        child->InterfaceOrientationChanged(orientation);
}

// Each child receives the same rectangle object, so a change made by one is seen by the siblings
// after it.
void WidgetContainer::KeyboardWillShow(TRect<int>& rect)
{
    for (Widget* child : mChildren)
        child->KeyboardWillShow(rect);
}

void WidgetContainer::KeyboardDidShow(TRect<int>& rect)
{
    for (Widget* child : mChildren)
        child->KeyboardDidShow(rect);
}

void WidgetContainer::KeyboardWillHide(TRect<int>& rect)
{
    for (Widget* child : mChildren)
        child->KeyboardWillHide(rect);
}

void WidgetContainer::KeyboardDidHide(TRect<int>& rect)
{
    for (Widget* child : mChildren)
        child->KeyboardDidHide(rect);
}

Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, bool* found, int* widgetX, int* widgetY)
{
    ModFlags(flags, mSubtreeFlagsMod);
    bool belowModal = false;
    for (WidgetList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Widget* child = *it;
        int childFlags = GetModFlags(flags, child->mSubtreeFlagsMod);
        if (belowModal && mManager)
            ModFlags(childFlags, mManager->mBelowModalFlagsMod);

        if ((childFlags & kFlagMouse) && child->mVisible) {
            int childX = x - child->mX;
            int childY = y - child->mY;
            // Asked before the child's own bounds are checked, so a descendant reaching outside
            // its parent can still be hit. Offsets are taken off level by level: x 50 becomes 10
            // in a child at 40, then 6 in a grandchild at 4.
            Widget* inner = child->GetWidgetAtHelper(childX, childY, childFlags, found, widgetX, widgetY);
            if (inner || *found) {
                *found = true;
                return inner;
            }
            if (child->mMouseVisible && child->GetInsetRect().Contains(x, y)) {
                *found = true;
                // A point inside the rectangle but not visible falls through to the siblings
                // beneath.
                if (child->IsPointVisible(childX, childY)) {
                    if (widgetX)
                        *widgetX = childX;
                    if (widgetY)
                        *widgetY = childY;
                    return child;
                }
            }
        }

        // Checked after the child's own hit test, so the base modal widget keeps its normal flags
        // and only the siblings below it get the below-modal change.
        if (mManager && child == mManager->mBaseModalWidget)
            belowModal = true;
    }
    *found = false;
    return nullptr;
}

} // namespace Tando
