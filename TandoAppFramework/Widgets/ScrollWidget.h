#pragma once

// The touch scroll view: a window onto one larger child, the client, which the
// finger drags and flicks; it coasts, slows down and springs back at the
// edges, can snap to whole pages, ease to a position, bring a rectangle of
// the client into view and show fading scroll indicators (drawn by a proxy
// child above the client). A touch that does not become a drag goes to the
// client's widget under the finger, so controls inside the client still work.
//
// Runs in the widget tree's passes: one Update per 0.01 s step, so velocities
// are pixels per second and ticks are updates. Positions are logical pixels;
// the scroll offset is the client's top-left corner inside the view (scrolling
// down makes it more negative).

#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Widgets/Insets.h"
#include "TandoAppFramework/Widgets/ProxyWidgetListener.h"
#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Image;
class PageControl;
class ProxyWidget;
class ScrollWidgetListener;

class ScrollWidget : public Widget, public ProxyWidgetListener {
public:
    // Bits of the directions that may scroll.
    enum ScrollMode {
        SCROLL_MODE_NONE = 0,
        SCROLL_MODE_HORIZONTAL = 1,
        SCROLL_MODE_VERTICAL = 2,
        SCROLL_MODE_BOTH = 3,
    };

    static constexpr float SCROLL_VELOCITY_DAMPING = 0.975f;          // per update inside the limits
    static constexpr float SCROLL_VELOCITY_DEVIATION_DAMPING = 0.85f; // per update outside them
    static constexpr float SCROLL_PAGE_FLICK_THRESHOLD = 40.0f;       // pixels per second
    static constexpr int SCROLL_INDICATORS_FLASH_TICKS = 100;         // one second of updates
    // Movement in pixels that turns a touch into a drag.
    static constexpr float SCROLL_DRAG_THRESHOLD = 4.0f;

    ScrollWidgetListener* mListener; // not owned; may be null
    Widget* mClient;                 // the one scrolled child
    Widget* mTouchedChild;           // the client's widget receiving the touch
    PageControl* mPageControl;       // not owned; may be null
    ProxyWidget* mIndicatorProxy;    // owned child drawing the indicators
    Image* mIndicatorImage;          // not owned
    Image* mBackgroundImage;         // not owned
    bool mFillBackground;            // fill with colour 0 when there is no background image
    ScrollMode mScrollMode;
    Insets mContentInsets;       // margins around the client's scroll range
    TPoint<float> mTargetOffset; // end of an eased scroll
    TPoint<float> mScrollOffset;
    TPoint<float> mScrollVelocity; // pixels per second
    TPoint<float> mTouchStartPos;
    TPoint<float> mTouchStartOffset;
    bool mBounces;
    bool mPagingEnabled;
    bool mIndicatorsEnabled;
    Insets mIndicatorInsets;
    int mIndicatorTicks;   // updates left before the indicators fade out
    float mIndicatorAlpha; // 0 to 1
    TPoint<int> mCurrentPage;
    bool mAnimating;
    bool mDragging;
    double mLastTouchTime; // seconds
    TPoint<float> mMinScrollOffset;
    TPoint<float> mMaxScrollOffset;
    TPoint<float> mPageSize;
    int mScrollableDirections; // ScrollMode bits
    TPoint<int> mPageCount;

    ScrollWidget();
    ~ScrollWidget() override;

    void Init(ScrollWidgetListener* listener);

    // Only the first widget added becomes the client; later ones are ignored.
    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void TouchesCanceled() override;
    void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) override;

    void SetScrollMode(ScrollMode mode);
    void ClientSizeChanged();
    void EnablePaging(bool enable);
    void SetScrollOffset(TPoint<float> offset, bool animated);
    void ScrollToMin(bool animated);
    // r in client coordinates.
    void ScrollRectIntoView(const TRect<int>& r, bool animated);
    void SetPage(int pageX, int pageY, bool animated);
    void SnapToPage();
    // A non-null image turns the indicators on, null turns them off.
    void EnableIndicators(Image* image);
    // The client's widget under the touch (the client itself on a miss); the
    // touch is moved into that widget's coordinates.
    Widget* GetClientWidgetAt(_Touch* touch);

    // Limits, scrollable directions and pages.
    void CacheDerivedValues();

    // Three-part images: the middle row (column) stretched over the target.
    static void DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& target);
    static void DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& target);

private:
    void TouchMotion(_Touch* touch);
    void MoveClientToOffset();
    // Whether the widget is still the client or inside it; compares pointers
    // only, so a widget deleted meanwhile is never touched.
    bool IsInClient(Widget* widget) const;
    // Forgets the touched child once it has left the client.
    void CheckTouchedChild();
    TPoint<float> PageOffset(int pageX, int pageY) const;
    TPoint<int> ClampPage(int pageX, int pageY) const;
};

} // namespace Tando
