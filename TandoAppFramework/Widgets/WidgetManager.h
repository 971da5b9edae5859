#pragma once

// The root of the widget tree and the one object through which the
// application drives it: the update pass each 10 ms step, the screen draw
// each frame (every visible widget in full, then the overlays widgets
// deferred), and touch routing. Touches arrive in logical screen pixels and
// are routed as a one-button mouse: the widget under the finger at touch-down
// captures the touch until it lifts, hover enter and leave are tracked, and
// focus goes to a widget that wants it. One widget at a time is base modal:
// the widgets drawn before it get their flag words changed (by default no
// touch input, no focus); a stack of saved states lets modal layers nest.
//
// The manager owns none of the widgets. Main thread only.

#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/PreModalInfo.h"
#include "TandoAppFramework/Widgets/WidgetContainer.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Tando {

class TandoAppBase;

class WidgetManager : public WidgetContainer {
public:
    // An overlay due this frame; the widget is cleared once drawn, or when it
    // leaves the tree.
    struct DeferredOverlay {
        Widget* mWidget;
        int mPriority;
    };

    static constexpr int kNoDeferredPriority = 0x7FFFFFFF;

    TandoAppBase* mApp;                             // owner; not owned
    Graphics* mCurrentGraphics;                     // the frame's context; null outside DrawScreen and DrawWidgetsTo
    std::vector<DeferredOverlay> mDeferredOverlays; // in the order deferred
    int mMinDeferredPriority;                       // lowest pending priority; kNoDeferredPriority = none
    bool mHasFocus;                                 // whether the application has input focus
    Widget* mFocusWidget;
    Widget* mHeldWidget; // captured the current touch
    Widget* mOverWidget; // under the touch
    Widget* mBaseModalWidget;
    FlagsMod mLostFocusFlagsMod;            // applied while mHasFocus is false
    FlagsMod mBelowModalFlagsMod;           // applied below mBaseModalWidget
    FlagsMod mDefaultBelowModalFlagsMod;    // removes touch input and focus
    std::list<PreModalInfo> mPreModalStack; // last = most recent layer
    bool mMouseMoved;
    int mMouseX; // last touch position on the screen; -1, -1 with no finger down
    int mMouseY;
    int mHeldButtons;    // buttons held on mHeldWidget; the finger is bit 0
    int mPressedButtons; // buttons physically down; the finger is bit 0
    bool mKeyDown[255];  // held state per key code
    int mWidgetFlags;    // the base flag word

    explicit WidgetManager(TandoAppBase* app);
    ~WidgetManager() override;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    // A widget at the top is a screen or a dialog: its class goes to the log
    // at debug level, so a run's log tells which screens it passed.
    void AddWidget(Widget* widget) override;

    // Sets the size only.
    void Resize(int width, int height);
    // One update pass over the tree; true.
    bool UpdateFrame();
    // Draws every visible top-level widget, then the deferred overlays; true.
    bool DrawScreen();
    // Draws the tree into the given context (for capturing the screen into an
    // image); overlays are neither reset nor flushed.
    void DrawWidgetsTo(Graphics* g);
    void InitModalFlags(ModalFlags* flags);
    int GetWidgetFlags();
    void AddBaseModal(Widget* widget);
    void AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Pops the top layer if it is the widget's; otherwise nothing.
    void RemoveBaseModal(Widget* widget);
    void SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Touch routing. The record is moved into the receiving widget's
    // coordinates in place.
    void TouchBegan(_Touch* touch);
    void TouchMoved(_Touch* touch);
    void TouchEnded(_Touch* touch);
    // Keeps the capture.
    void TouchesCanceled();
    // Hover update at a screen point.
    void MousePosition(int x, int y);
    // Re-checks the widget under the touch after geometry or visibility changes.
    void RehupMouse();
    // The top-most widget at a screen point, enabled or not; wx and wy (either
    // may be null) receive the point in its coordinates.
    Widget* GetAnyWidgetAt(int x, int y, int* wx, int* wy);
    // The same, but null when that widget is disabled.
    Widget* GetWidgetAt(int x, int y, int* wx, int* wy);
    void MouseEnter(Widget* widget);
    void MouseLeave(Widget* widget);
    // A release forced by the manager for each held button (bits 0 to 2).
    void DoMouseUps(Widget* widget, uint32_t buttons);
    void DeferOverlay(Widget* widget, int priority);
    // Draws the queued overlays in ascending priority, group by group, while
    // the lowest pending priority is below the limit.
    void FlushDeferredOverlayWidgets(int limit);
    bool IsRightButtonDown();
    // The pointer's secondary button, which a touch screen lacks; the shell
    // reports it where it has one.
    void SetRightButtonDown(bool down);
    void FreeResources();

private:
    // Forgets a widget that leaves the tree in the saved layers and the
    // overlay queue, so no stale pointer to it is left behind.
    void ForgetRemovedWidget(Widget* widget);
    // Subtracts the widget's screen position from both locations of the touch.
    static void MoveTouchInto(_Touch* touch, Widget* widget);

    friend class Widget;
};

} // namespace Tando
