#include "TandoAppFramework/Widgets/WidgetManager.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/Widget.h"

#include "TandoAppFramework/Base/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iterator>
#include <typeinfo>

namespace Tando {

namespace {

// Clears the tree links of a subtree without running any handler.
void ForgetTree(WidgetContainer* node)
{
    for (Widget* child : node->mChildren) {
        child->mManager = nullptr;
        ForgetTree(child);
    }
}

} // namespace

WidgetManager::WidgetManager(TandoAppBase* app)
    : mApp(app),
      mCurrentGraphics(nullptr),
      mMinDeferredPriority(kNoDeferredPriority),
      mHasFocus(true),
      mFocusWidget(nullptr),
      mHeldWidget(nullptr),
      mOverWidget(nullptr),
      mBaseModalWidget(nullptr),
      mDefaultBelowModalFlagsMod(0, kFlagMouse | kFlagFocus),
      mMouseMoved(false),
      mMouseX(NO_TOUCH_MOUSE_POS.mX),
      mMouseY(NO_TOUCH_MOUSE_POS.mY),
      mHeldButtons(0),
      mPressedButtons(0),
      mKeyDown{},
      mWidgetFlags(kFlagUpdate | kFlagDraw | kFlagClip | kFlagMouse | kFlagFocus)
{
    mManager = this;
}

void WidgetManager::AddWidget(Widget* widget)
{
    const bool added = widget && !HasWidget(widget);
    WidgetContainer::AddWidget(widget);
    if (!added || GetLogLevel() > LogLevel::Debug)
        return;
    const char* raw = typeid(*widget).name();
    int status = 0;
    char* name = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    Log(LogLevel::Debug, "Widgets", "Shown %s", status == 0 && name ? name : raw);
    std::free(name);
}

WidgetManager::~WidgetManager()
{
    FreeResources();
    // Widgets outlive the manager that does not own them; leave none of them
    // pointing at it.
    ForgetTree(this);
    for (Widget* child : mChildren)
        child->mParent = nullptr;
}

void WidgetManager::FreeResources() {}

void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

int WidgetManager::GetWidgetFlags()
{
    return mHasFocus ? mWidgetFlags : GetModFlags(mWidgetFlags, mLostFocusFlagsMod);
}

void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    flags->mIsAbove = mBaseModalWidget == nullptr;
    flags->mAboveFlags = GetWidgetFlags();
    flags->mBelowFlags = GetModFlags(flags->mAboveFlags, mBelowModalFlagsMod);
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    ++mUpdateCount;
    // The manager's own Update does not run in the pass.
    mLastManagerUpdateCount = mUpdateCount;
    UpdateAll(&flags);
    return true;
}

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    mMinDeferredPriority = kNoDeferredPriority;
    mDeferredOverlays.clear();

    Graphics screen(nullptr);
    mCurrentGraphics = &screen;
    Graphics working(screen);
    bool accelerated = mApp ? mApp->Is3DAccelerated() : true;
    for (Widget* child : mChildren) {
        if (child == mBaseModalWidget)
            flags.mIsAbove = true;
        if (!child->mVisible)
            continue;
        Graphics g(working);
        g.SetFastStretch(!accelerated);
        g.SetLinearBlend(accelerated);
        g.Translate(child->mX, child->mY);
        child->DrawAll(&flags, &g);
    }
    FlushDeferredOverlayWidgets(kNoDeferredPriority);
    mCurrentGraphics = nullptr;
    return true;
}

void WidgetManager::DrawWidgetsTo(Graphics* g)
{
    mCurrentGraphics = g;
    ModalFlags flags;
    InitModalFlags(&flags);
    for (Widget* child : mChildren) {
        if (!child->mVisible)
            continue;
        Graphics copy(*g);
        copy.SetFastStretch(true);
        copy.Translate(child->mX, child->mY);
        child->DrawAll(&flags, &copy);
    }
    mCurrentGraphics = nullptr;
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    mDeferredOverlays.push_back(DeferredOverlay{widget, priority});
    if (priority < mMinDeferredPriority)
        mMinDeferredPriority = priority;
}

void WidgetManager::FlushDeferredOverlayWidgets(int limit)
{
    // Overlays are drawn into the frame's context; outside a frame there is
    // nothing to draw them into.
    if (!mCurrentGraphics)
        return;
    for (;;) {
        // An overlay may defer another while it draws: entries are reached by
        // index (the list may grow) and the group's priority is fixed for the pass.
        int current = mMinDeferredPriority;
        int next = kNoDeferredPriority;
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i) {
            Widget* widget = mDeferredOverlays[i].mWidget;
            if (!widget)
                continue;
            int priority = mDeferredOverlays[i].mPriority;
            if (priority == current) {
                mDeferredOverlays[i].mWidget = nullptr;
                Graphics g(*mCurrentGraphics);
                g.Translate(widget->mX, widget->mY);
                g.SetFastStretch(!g.Is3D());
                g.SetLinearBlend(g.Is3D());
                widget->DrawOverlay(&g, priority);
            } else if (priority < next) {
                next = priority;
            }
        }
        mMinDeferredPriority = next;
        if (next == kNoDeferredPriority) {
            mDeferredOverlays.clear();
            return;
        }
        if (next >= limit)
            return;
    }
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* wx, int* wy)
{
    bool found = false;
    return GetWidgetAtHelper(x, y, GetWidgetFlags(), &found, wx, wy);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* wx, int* wy)
{
    Widget* widget = GetAnyWidgetAt(x, y, wx, wy);
    if (widget && widget->mDisabled)
        return nullptr;
    return widget;
}

void WidgetManager::MouseEnter(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mShowFinger)
        widget->ShowFinger(true);
}

void WidgetManager::MouseLeave(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mShowFinger)
        widget->ShowFinger(false);
}

void WidgetManager::MousePosition(int x, int y)
{
    int oldX = mMouseX;
    int oldY = mMouseY;
    mMouseX = x;
    mMouseY = y;

    int wx = 0;
    int wy = 0;
    Widget* widget = GetWidgetAt(x, y, &wx, &wy);
    if (widget == mOverWidget) {
        if ((x != oldX || y != oldY) && widget)
            widget->MouseMove(wx, wy);
        return;
    }

    Widget* old = mOverWidget;
    mOverWidget = nullptr;
    if (old)
        MouseLeave(old);
    // The leave handler may have taken the new widget out of the tree; a
    // detached widget must not be remembered as hovered.
    if (widget && widget->mManager != this)
        widget = nullptr;
    mOverWidget = widget;
    if (widget) {
        MouseEnter(widget);
        widget->MouseMove(wx, wy);
    }
}

void WidgetManager::RehupMouse()
{
    if (!mHeldWidget) {
        if (mMouseMoved)
            MousePosition(mMouseX, mMouseY);
        return;
    }
    if (mOverWidget && GetWidgetAt(mMouseX, mMouseY, nullptr, nullptr) != mHeldWidget) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
}

void WidgetManager::MoveTouchInto(_Touch* touch, Widget* widget)
{
    TPoint<int> pos = widget->GetAbsPos();
    float dx = static_cast<float>(pos.mX);
    float dy = static_cast<float>(pos.mY);
    touch->location.mX -= dx;
    touch->location.mY -= dy;
    touch->previousLocation.mX -= dx;
    touch->previousLocation.mY -= dy;
}

void WidgetManager::TouchBegan(_Touch* touch)
{
    int x = static_cast<int>(touch->location.mX);
    int y = static_cast<int>(touch->location.mY);

    mPressedButtons |= 1;
    MousePosition(x, y);

    Widget* target = GetWidgetAt(x, y, nullptr, nullptr);
    if (mHeldWidget)
        target = mHeldWidget;
    if (target)
        MoveTouchInto(touch, target);

    mHeldButtons |= 1;
    mHeldWidget = target;
    if (!target)
        return;
    if (target->WantsFocus())
        SetFocus(target);
    // The old focus widget's handler may have taken the target out of the
    // tree, which already ended the capture with a release: no press follows.
    if (mHeldWidget != target)
        return;
    target->mIsDown = true;
    target->TouchBegan(touch);
}

void WidgetManager::TouchMoved(_Touch* touch)
{
    mMouseMoved = true;
    mMouseX = static_cast<int>(touch->location.mX);
    mMouseY = static_cast<int>(touch->location.mY);
    if (!mHeldWidget)
        return;

    Widget* under = GetWidgetAt(mMouseX, mMouseY, nullptr, nullptr);
    Widget* held = mHeldWidget;
    MoveTouchInto(touch, held);
    held->TouchMoved(touch);

    // While captured only the held widget can be hovered: it gets leave and
    // enter as the finger slides off and back on.
    if (under && under == mHeldWidget) {
        if (!mOverWidget) {
            mOverWidget = mHeldWidget;
            MouseEnter(mOverWidget);
        }
    } else if (mOverWidget) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
}

void WidgetManager::TouchEnded(_Touch* touch)
{
    mPressedButtons &= ~1;
    if (mHeldWidget && (mHeldButtons & 1)) {
        Widget* widget = mHeldWidget;
        mHeldButtons &= ~1;
        if (mHeldButtons == 0)
            mHeldWidget = nullptr;
        MoveTouchInto(touch, widget);
        widget->mIsDown = false;
        widget->TouchEnded(touch);
    } else {
        mHeldButtons &= ~1;
    }
    // The leave comes after the release: a widget handling its release still
    // sees the finger over it.
    MousePosition(NO_TOUCH_MOUSE_POS.mX, NO_TOUCH_MOUSE_POS.mY);
}

void WidgetManager::TouchesCanceled() {}

void WidgetManager::DoMouseUps(Widget* widget, uint32_t buttons)
{
    static const int kClickCodes[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i) {
        if (!(buttons & (1u << i)))
            continue;
        widget->mIsDown = false;
        widget->MouseUp(mMouseX - widget->mX, mMouseY - widget->mY, kClickCodes[i]);
    }
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == mOverWidget) {
        mOverWidget = nullptr;
        MouseLeave(widget);
    }
    if (widget == mHeldWidget) {
        mHeldWidget = nullptr;
        DoMouseUps(widget, static_cast<uint32_t>(mHeldButtons));
        mHeldButtons = 0;
    }
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetRemovedWidget(Widget* widget)
{
    for (PreModalInfo& info : mPreModalStack) {
        if (info.mPrevBaseModal == widget)
            info.mPrevBaseModal = nullptr;
        if (info.mPrevFocus == widget)
            info.mPrevFocus = nullptr;
    }
    // An overlay queued by a widget that left the tree must not be drawn: the
    // widget may be deleted before the queue is next flushed.
    for (DeferredOverlay& overlay : mDeferredOverlays) {
        if (overlay.mWidget == widget)
            overlay.mWidget = nullptr;
    }
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    // Cleared before the old widget hears of it, so a handler that removes it
    // does not take its focus away a second time.
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old)
        old->LostFocus();
    if (!widget || widget->mManager != this)
        return;
    mFocusWidget = widget;
    if (mHasFocus)
        widget->GotFocus();
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    // Only the bits the change removes are tested: a change that adds bits drops nothing.
    if (mOverWidget && (belowFlagsMod.mRemoveFlags & kFlagMouse) && IsBelow(mOverWidget, widget)) {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
    if (mHeldWidget && (belowFlagsMod.mRemoveFlags & kFlagMouse) && IsBelow(mHeldWidget, widget)) {
        uint32_t buttons = static_cast<uint32_t>(mHeldButtons);
        Widget* held = mHeldWidget;
        mHeldButtons = 0;
        mHeldWidget = nullptr;
        DoMouseUps(held, buttons);
    }
    if (mFocusWidget && (belowFlagsMod.mRemoveFlags & kFlagFocus) && IsBelow(mFocusWidget, widget)) {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    PreModalInfo info;
    info.mWidget = widget;
    info.mPrevBaseModal = mBaseModalWidget;
    info.mPrevFocus = mFocusWidget;
    info.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mPreModalStack.push_back(info);
    SetBaseModal(widget, belowFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (mPreModalStack.empty() || mPreModalStack.back().mWidget != widget)
        return;
    while (!mPreModalStack.empty()) {
        std::list<PreModalInfo>::iterator entry = std::prev(mPreModalStack.end());
        // A layer whose previous base-modal widget has left the tree restores
        // nothing live: go on to the layer beneath it.
        bool done = entry->mPrevBaseModal != nullptr || mPreModalStack.size() == 1;
        SetBaseModal(entry->mPrevBaseModal, entry->mPrevBelowModalFlagsMod);
        // Read after the switch: a widget removed by its handlers is no longer
        // remembered here.
        if (!mFocusWidget) {
            mFocusWidget = entry->mPrevFocus;
            if (mFocusWidget)
                mFocusWidget->GotFocus();
        }
        mPreModalStack.erase(entry);
        if (done)
            break;
    }
}

bool WidgetManager::IsRightButtonDown()
{
    return (mPressedButtons & 2) != 0;
}

void WidgetManager::SetRightButtonDown(bool down)
{
    if (down)
        mPressedButtons |= 2;
    else
        mPressedButtons &= ~2;
}

} // namespace Tando
