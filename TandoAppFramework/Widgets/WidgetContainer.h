#pragma once

// A node of the widget tree: the base of every widget and of the widget
// manager at the root. It keeps its children in z-order (first = bottom-most,
// drawn first, hit last) and runs the recursive update, draw and hit-test
// passes. A container does not own its children: destroying one frees its
// list only; widgets are deleted through the application's deferred-deletion
// list.
//
// Positions are relative to the parent's top-left corner, in logical pixels.

#include "TandoAppFramework/App/UIOrientation.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/ModalFlags.h"

#include <list>

namespace Tando {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
public:
    typedef std::list<Widget*> WidgetList;

    WidgetList mChildren;     // ascending mZOrder; not owned
    WidgetManager* mManager;  // null while detached; the manager points to itself
    WidgetContainer* mParent; // null for the manager and for detached widgets
    // The cursor of the update passes over mChildren, and whether a removal or
    // reordering has already moved it on during the visit of one child.
    bool mUpdateIteratorMoved;
    WidgetList::iterator mUpdateIterator;
    int mLastManagerUpdateCount; // manager update count at which Update last ran here
    int mUpdateCount;            // calls of WidgetContainer::Update
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    bool mClip;                // clip drawing to own bounds when kFlagClip applies
    FlagsMod mSubtreeFlagsMod; // applied to the flag words for this node and its subtree
    int mPriority;             // deferred overlays below it are drawn before this node
    int mZOrder;               // ordering key among siblings

    WidgetContainer();
    virtual ~WidgetContainer();

    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual TRect<int> GetRect();
    // Both rectangles overlap with a positive area.
    virtual bool Intersects(WidgetContainer* other);
    // On top of the children of equal or lower z-order; nothing if already a child.
    virtual void AddWidget(Widget* widget);
    // Detaches the widget (and its subtree) but deletes nothing; safe during
    // an update pass, including for the child being updated.
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget* widget);
    // Removes every child; with doDelete also deletes them, with recursive
    // empties each one first.
    virtual void RemoveAllWidgets(bool doDelete, bool recursive);
    virtual void SetFocus(Widget* widget);
    // Whether a comes before b in a depth-first walk from this node, that is,
    // a is drawn under b; false if b comes first or neither is met.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    // Just below, or just above, a sibling; at the front if ref is not a child.
    virtual void PutBehind(Widget* widget, Widget* ref);
    virtual void PutInfront(Widget* widget, Widget* ref);
    // Position on the screen.
    virtual TPoint<int> GetAbsPos();
    // The whole screen is drawn every frame: these stay as hooks only.
    virtual void MarkDirty();
    virtual void MarkDirtyFull();
    virtual void MarkDirtyFull(WidgetContainer* widget);
    virtual void MarkDirty(WidgetContainer* widget);
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void UpdateF(float fraction);
    virtual void UpdateFAll(ModalFlags* flags, float fraction);
    virtual void Draw(Graphics* g);
    // g is already translated to this node; it may be narrowed by the clip.
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged();
    // Passed to every child, not handled by the node itself.
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);

    // Inserts the widget at or after position so that the children stay in
    // ascending z-order: before the first child of equal z-order met, else
    // after the last child of lower or equal z-order.
    void InsertWidgetHelper(WidgetList::iterator position, Widget* widget);
    bool IsBelowHelper(Widget* a, Widget* b, bool* found);
    // The top-most child (searched depth first, children before their parent)
    // under the point, in this node's coordinates. widgetX and widgetY (either
    // may be null) receive the point in the found widget's coordinates.
    Widget* GetWidgetAtHelper(int x, int y, int flags, bool* found, int* widgetX, int* widgetY);

private:
    // Takes a child out of the list for a reorder, first moving the update
    // cursor off it; false if it is not a child.
    bool TakeOutForReorder(Widget* widget);
};

} // namespace Tando
