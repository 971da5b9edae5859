/*
 * Scrolls one client widget inside a view by moving the client: mScrollOffset is its position in
 * the view, so it falls towards mMinScrollOffset as the content advances. CacheDerivedValues turns
 * sizes and insets into limits, directions and page layout, and must rerun when one of them
 * changes. Touches go to the client widget under the finger until the movement counts as a drag;
 * then TouchMotion moves the offset and tracks a velocity. After release, Update coasts, animates
 * towards mTargetOffset, pulls back to the limits and fades the indicators, which the proxy child
 * draws.
 */
#include "TandoAppFramework/Widgets/ScrollWidget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/FlagsMod.h"
#include "TandoAppFramework/Widgets/PageControl.h"
#include "TandoAppFramework/Widgets/ProxyWidget.h"
#include "TandoAppFramework/Widgets/ScrollWidgetListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tando {

namespace {

// lo..hi, lo winning when the range is empty.
int ClampLow(int value, int lo, int hi)
{
    // std::clamp would be undefined for lo above hi, which happens when an indicator track is
    // shorter than its image.
    return std::max(lo, std::min(value, hi));
}

int ClampPageIndex(int page, int count)
{
    // Without this check an empty count would give std::clamp an upper bound of -1, below its
    // lower bound.
    if (count <= 0)
        return 0;
    return std::clamp(page, 0, count - 1);
}

void MoveTouch(_Touch* touch, float dx, float dy)
{
    // Both positions shift together, so the distance between them stays the same in the new
    // coordinates.
    touch->location.mX += dx;
    touch->location.mY += dy;
    touch->previousLocation.mX += dx;
    touch->previousLocation.mY += dy;
}

float& Axis(TPoint<float>& p, int axis)
{
    return axis == 0 ? p.mX : p.mY;
}

} // namespace

ScrollWidget::ScrollWidget()
{
    Init(nullptr);
}

ScrollWidget::~ScrollWidget()
{
    RemoveAllWidgets(true, false);
    mClient = nullptr;
    mIndicatorProxy = nullptr;
    mTouchedChild = nullptr;
}

// Only resets fields. A client or proxy already added would stay in the tree but no longer be
// known here, so this belongs before AddWidget and EnableIndicators.
void ScrollWidget::Init(ScrollWidgetListener* listener)
{
    mListener = listener;
    mClient = nullptr;
    mTouchedChild = nullptr;
    mPageControl = nullptr;
    mIndicatorProxy = nullptr;
    mIndicatorImage = nullptr;
    mBackgroundImage = nullptr;
    mFillBackground = false;
    mScrollMode = SCROLL_MODE_VERTICAL;
    mContentInsets = Insets();
    mTargetOffset = TPoint<float>();
    mScrollOffset = TPoint<float>();
    mScrollVelocity = TPoint<float>();
    mTouchStartPos = TPoint<float>();
    mTouchStartOffset = TPoint<float>();
    mBounces = true;
    mPagingEnabled = false;
    mIndicatorsEnabled = false;
    mIndicatorInsets = Insets();
    mIndicatorTicks = 0;
    mIndicatorAlpha = 0.0f;
    mCurrentPage = TPoint<int>();
    mAnimating = false;
    mDragging = false;
    mLastTouchTime = 0.0;
    mMinScrollOffset = TPoint<float>();
    mMaxScrollOffset = TPoint<float>();
    mPageSize = TPoint<float>();
    mScrollableDirections = 0;
    mPageCount = TPoint<int>();
}

void ScrollWidget::AddWidget(Widget* widget)
{
    // There is room for one client only. A second widget is ignored and not added to the tree, so
    // it stays with the caller.
    if (mClient || !widget)
        return;
    mClient = widget;
    // Touches reach the client only through this view.
    mClient->mSubtreeFlagsMod.mRemoveFlags |= kFlagMouse;
    mClient->Move(static_cast<int>(mScrollOffset.mX), static_cast<int>(mScrollOffset.mY));
    Widget::AddWidget(widget);
    CacheDerivedValues();
}

// The client pointer is dropped before the base class removes the widget, and its touch bit is
// given back so that it can be hit normally under another parent. With no client left, the limits
// and directions fall back to zero.
void ScrollWidget::RemoveWidget(Widget* widget)
{
    if (widget && widget == mClient) {
        mClient = nullptr;
        mTouchedChild = nullptr;
        mDragging = false;
        widget->mSubtreeFlagsMod.mRemoveFlags &= ~kFlagMouse;
    }
    if (widget && widget == mIndicatorProxy)
        mIndicatorProxy = nullptr;
    Widget::RemoveWidget(widget);
    CheckTouchedChild();
    if (!mClient)
        CacheDerivedValues();
}

void ScrollWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // The proxy covers the whole view, because the indicators are laid out in view coordinates.
    if (mIndicatorProxy)
        mIndicatorProxy->Resize(0, 0, width, height);
    CacheDerivedValues();
}

void ScrollWidget::Resize(const TRect<int>& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void ScrollWidget::SetScrollMode(ScrollMode mode)
{
    mScrollMode = mode;
    CacheDerivedValues();
}

// Limits and page counts are cached, so a new client size has to be announced here to take effect.
void ScrollWidget::ClientSizeChanged()
{
    if (mClient)
        CacheDerivedValues();
}

void ScrollWidget::EnablePaging(bool enable)
{
    mPagingEnabled = enable;
    CacheDerivedValues();
}

// Derives everything that depends on the sizes of view and client, the insets, the scroll mode and
// paging. It does not move the client; an offset now outside the limits is brought back by Update.
void ScrollWidget::CacheDerivedValues()
{
    if (mClient) {
        // The lowest offset shows the end of the content and the highest its start. A view 320
        // wide with a client of 1000 and side insets of 10 gives 320 - 1000 - 10 = -690 up to 10.
        mMinScrollOffset = TPoint<float>(static_cast<float>(mWidth - mClient->mWidth - mContentInsets.mRight),
                                         static_cast<float>(mHeight - mClient->mHeight - mContentInsets.mBottom));
        mMaxScrollOffset =
            TPoint<float>(static_cast<float>(mContentInsets.mLeft), static_cast<float>(mContentInsets.mTop));
        // An axis can scroll only if its range is not empty. A client 200 wide in that same view
        // gives a minimum of 110 against a maximum of 10, so it stays put.
        int possible = 0;
        if (mMinScrollOffset.mX < mMaxScrollOffset.mX)
            possible |= SCROLL_MODE_HORIZONTAL;
        if (mMinScrollOffset.mY < mMaxScrollOffset.mY)
            possible |= SCROLL_MODE_VERTICAL;
        mScrollableDirections = mScrollMode & possible;
    } else {
        mMinScrollOffset = TPoint<float>();
        mMaxScrollOffset = TPoint<float>();
        mScrollableDirections = 0;
    }

    if (mPagingEnabled) {
        // A page is the view without its insets: 320 less 10 on both sides is 300. A client of
        // 1000 then has floor(1000 / 300) = 3 pages, and the partial one at the end is not
        // counted.
        mPageSize = TPoint<float>(static_cast<float>(mWidth - mContentInsets.mLeft - mContentInsets.mRight),
                                  static_cast<float>(mHeight - mContentInsets.mTop - mContentInsets.mBottom));
        mPageCount = TPoint<int>();
        // An empty page holds no whole pages.
        if (mClient && mPageSize.mX > 0.0f)
            mPageCount.mX = static_cast<int>(std::floor(static_cast<float>(mClient->mWidth) / mPageSize.mX));
        if (mClient && mPageSize.mY > 0.0f)
            mPageCount.mY = static_cast<int>(std::floor(static_cast<float>(mClient->mHeight) / mPageSize.mY));
    }
}

void ScrollWidget::MoveClientToOffset()
{
    // The cast drops the fraction towards zero, so -10.7 places the client at -10. mScrollOffset
    // keeps the fraction, otherwise slow movement would be lost between ticks.
    if (mClient)
        mClient->Move(static_cast<int>(mScrollOffset.mX), static_cast<int>(mScrollOffset.mY));
}

// The offset is taken as given, without clamping. An animated call only records the target, and
// Update does the moving.
void ScrollWidget::SetScrollOffset(TPoint<float> offset, bool animated)
{
    if (animated) {
        mTargetOffset = offset;
        mAnimating = true;
        return;
    }
    mScrollOffset = offset;
    // Left-over velocity would make Update drift away from the position just set.
    mScrollVelocity = TPoint<float>();
    MoveClientToOffset();
}

void ScrollWidget::ScrollToMin(bool animated)
{
    // The start of the content lies at the highest offset, which is the left and top inset.
    SetScrollOffset(TPoint<float>(static_cast<float>(mContentInsets.mLeft), static_cast<float>(mContentInsets.mTop)),
                    animated);
}

// Moves by the smallest amount that shows the rectangle, given in client coordinates. It does
// nothing while the view is pressed, so it cannot pull the content from under the finger.
void ScrollWidget::ScrollRectIntoView(const TRect<int>& r, bool animated)
{
    if (mIsDown)
        return;
    // The lower bound keeps the near edge in view and the upper bound the far edge. With a view
    // 400 high, a client of 1000 and no insets, a rectangle at y 500 of height 100 allows -500 to
    // -200; from offset 0 the result is -200, which puts it at the bottom of the view.
    float lowerX = std::max(std::min(0.0f, mMinScrollOffset.mX), static_cast<float>(-r.mX));
    float upperX = std::min(mMaxScrollOffset.mX, static_cast<float>(mWidth - (r.mX + r.mWidth)));
    float lowerY = std::max(std::min(0.0f, mMinScrollOffset.mY), static_cast<float>(-r.mY));
    float upperY = std::min(mMaxScrollOffset.mY, static_cast<float>(mHeight - (r.mY + r.mHeight)));
    // The upper bound is applied last and wins, so a rectangle larger than the view is aligned by
    // its far edge where the limits permit.
    TPoint<float> offset(std::min(upperX, std::max(lowerX, mScrollOffset.mX)),
                         std::min(upperY, std::max(lowerY, mScrollOffset.mY)));
    SetScrollOffset(offset, animated);
}

TPoint<int> ScrollWidget::ClampPage(int pageX, int pageY) const
{
    return TPoint<int>(ClampPageIndex(pageX, mPageCount.mX), ClampPageIndex(pageY, mPageCount.mY));
}

TPoint<float> ScrollWidget::PageOffset(int pageX, int pageY) const
{
    // Later pages have lower offsets: with an inset of 10 and a page of 300, page 2 lies at 10 -
    // 600 = -590.
    return TPoint<float>(static_cast<float>(mContentInsets.mLeft) - static_cast<float>(pageX) * mPageSize.mX,
                         static_cast<float>(mContentInsets.mTop) - static_cast<float>(pageY) * mPageSize.mY);
}

void ScrollWidget::SetPage(int pageX, int pageY, bool animated)
{
    if (!mPagingEnabled)
        return;
    // The page becomes current at once, even if the scroll is animated. The page control is not
    // told here but when Update finishes the animation or TouchBegan interrupts it.
    mCurrentPage = ClampPage(pageX, pageY);
    SetScrollOffset(PageOffset(mCurrentPage.mX, mCurrentPage.mY), animated);
}

void ScrollWidget::SnapToPage()
{
    // The page under the view's centre; an empty page size has only page 0.
    int page[2] = {0, 0};
    const float inset[2] = {static_cast<float>(mContentInsets.mLeft), static_cast<float>(mContentInsets.mTop)};
    for (int axis = 0; axis < 2; ++axis) {
        float size = Axis(mPageSize, axis);
        // With an inset of 10, a page of 300 and an offset of -400, the centre lies (10 + 150 +
        // 400) / 300 = 1.87 pages in, which is page 1.
        if (size > 0.0f)
            page[axis] = static_cast<int>(std::floor(((inset[axis] + size / 2.0f) - Axis(mScrollOffset, axis)) / size));
    }
    TPoint<int> p = ClampPage(page[0], page[1]);
    page[0] = p.mX;
    page[1] = p.mY;
    TPoint<float> q = PageOffset(p.mX, p.mY);
    for (int axis = 0; axis < 2; ++axis) {
        float velocity = Axis(mScrollVelocity, axis);
        float offset = Axis(mScrollOffset, axis);
        float pageOffset = Axis(q, axis);
        // A fast flick goes one page further, but only if the chosen page lies behind the
        // movement. Page 1 rests at -290, so from -400 a fast negative velocity advances to page
        // 2, while a fast positive one is already heading for page 1. SetPage clamps a step past
        // either end.
        if (velocity > SCROLL_PAGE_FLICK_THRESHOLD && pageOffset < offset)
            --page[axis];
        else if (velocity < -SCROLL_PAGE_FLICK_THRESHOLD && pageOffset > offset)
            ++page[axis];
    }
    SetPage(page[0], page[1], true);
}

// The image is kept by pointer and not deleted here, while the proxy is created and deleted by
// this class. Calling again with another image only swaps the image.
void ScrollWidget::EnableIndicators(Image* image)
{
    mIndicatorImage = image;
    if (image) {
        mIndicatorsEnabled = true;
        if (!mIndicatorProxy) {
            mIndicatorProxy = new ProxyWidget(this);
            mIndicatorProxy->mMouseVisible = false;
            mIndicatorProxy->mZOrder = 0x7FFFFFFF;
            mIndicatorProxy->Resize(0, 0, mWidth, mHeight);
            // The base version is called because this class's own AddWidget would take the proxy
            // for the client, or refuse it if there is one.
            Widget::AddWidget(mIndicatorProxy);
        }
    } else {
        mIndicatorsEnabled = false;
        if (mIndicatorProxy) {
            ProxyWidget* proxy = mIndicatorProxy;
            // Cleared first, so that nothing called during the removal finds a proxy about to be
            // deleted.
            mIndicatorProxy = nullptr;
            Widget::RemoveWidget(proxy);
            delete proxy;
        }
    }
}

// The client counts as part of itself. The search runs down from the client instead of up from the
// widget, because the widget may already be gone.
bool ScrollWidget::IsInClient(Widget* widget) const
{
    if (!mClient || !widget)
        return false;
    if (widget == mClient)
        return true;
    // Depth-first walk from the client, never through the pointer sought.
    std::vector<Widget*> pending(mClient->mChildren.begin(), mClient->mChildren.end());
    while (!pending.empty()) {
        Widget* node = pending.back();
        pending.pop_back();
        if (node == widget)
            return true;
        pending.insert(pending.end(), node->mChildren.begin(), node->mChildren.end());
    }
    return false;
}

// Run before mTouchedChild is used in a later touch event, since the child may have left the
// client's tree in the meantime. The pointer is then dropped without a call to the widget.
void ScrollWidget::CheckTouchedChild()
{
    if (mTouchedChild && !IsInClient(mTouchedChild))
        mTouchedChild = nullptr;
}

// Finds the widget under the touch, falling back to the client if nothing is hit or the hit widget
// is disabled. It also rewrites the touch into that widget's coordinates, so callers must read
// view positions beforehand.
Widget* ScrollWidget::GetClientWidgetAt(_Touch* touch)
{
    if (!mClient)
        return nullptr;
    int x = static_cast<int>(touch->location.mX - static_cast<float>(mClient->mX));
    int y = static_cast<int>(touch->location.mY - static_cast<float>(mClient->mY));
    int flags = (mManager ? mManager->GetWidgetFlags() : ~0) | kFlagMouse;

    // The client's own touch bit is lifted for the search only.
    int removed = mClient->mSubtreeFlagsMod.mRemoveFlags;
    mClient->mSubtreeFlagsMod.mRemoveFlags &= ~kFlagMouse;
    bool found = false;
    Widget* widget = mClient->GetWidgetAtHelper(x, y, flags, &found, nullptr, nullptr);
    mClient->mSubtreeFlagsMod.mRemoveFlags = removed;

    if (!widget || widget->mDisabled)
        widget = mClient;
    TPoint<int> own = GetAbsPos();
    TPoint<int> its = widget->GetAbsPos();
    // For a view at absolute (20, 100) and a widget at (50, 160), the touch shifts by (-30, -60),
    // so (40, 80) becomes (10, 20).
    MoveTouch(touch, static_cast<float>(own.mX - its.mX), static_cast<float>(own.mY - its.mY));
    return widget;
}

void ScrollWidget::TouchBegan(_Touch* touch)
{
    if (!mClient)
        return;
    // A touch stops a running animation. The page control is brought up to date here because
    // Update will no longer reach the end of the animation.
    if (mAnimating) {
        if (mListener)
            mListener->ScrollAnimationInterrupted(this);
        if (mPagingEnabled && mPageControl)
            mPageControl->SetCurrentPage(mCurrentPage.mX);
    }
    // Saved before GetClientWidgetAt changes the touch; drag distances are measured in view
    // coordinates.
    mTouchStartPos = touch->location;
    // Starts from the whole-pixel position the client really has, so that the content does not
    // jump when a drag begins.
    mScrollOffset = TPoint<float>(static_cast<float>(mClient->mX), static_cast<float>(mClient->mY));
    mTouchStartOffset = mScrollOffset;
    mLastTouchTime = touch->timestamp;
    mDragging = false;
    // Cleared after the listener call, so an animated scroll started from that call is cancelled
    // as well.
    mAnimating = false;

    mTouchedChild = GetClientWidgetAt(touch);
    if (mTouchedChild) {
        mTouchedChild->mIsDown = true;
        mTouchedChild->mIsOver = true;
        mTouchedChild->TouchBegan(touch);
    }
}

// Until a drag starts, moves go to the touched child; afterwards they go to TouchMotion until the
// touch ends or is cancelled.
void ScrollWidget::TouchMoved(_Touch* touch)
{
    CheckTouchedChild();
    float dx = touch->location.mX - mTouchStartPos.mX;
    float dy = touch->location.mY - mTouchStartPos.mY;
    if (mClient && !mDragging) {
        // Each axis is compared on its own and only if it can scroll. Sideways movement over a
        // view that scrolls vertically therefore stays with the child, however far it goes.
        if (((mScrollableDirections & SCROLL_MODE_HORIZONTAL) && std::fabs(dx) > SCROLL_DRAG_THRESHOLD) ||
            ((mScrollableDirections & SCROLL_MODE_VERTICAL) && std::fabs(dy) > SCROLL_DRAG_THRESHOLD)) {
            mDragging = true;
            if (Widget* child = mTouchedChild) {
                // Cleared before the call, so the child is cancelled once and gets no further
                // events from this touch.
                mTouchedChild = nullptr;
                child->TouchesCanceled();
                child->mIsDown = false;
            }
        }
    }
    if (mDragging) {
        TouchMotion(touch);
        return;
    }
    if (Widget* child = mTouchedChild) {
        TPoint<int> own = GetAbsPos();
        TPoint<int> its = child->GetAbsPos();
        int ox = own.mX - its.mX;
        int oy = own.mY - its.mY;
        // The point is converted to the coordinates of the child's parent, in which the child's mX
        // and mY are given.
        int px = static_cast<int>(touch->location.mX) + ox + child->mX;
        int py = static_cast<int>(touch->location.mY) + oy + child->mY;
        bool inside = child->GetInsetRect().Contains(px, py);
        // mIsOver is true during both callbacks: it is set before MouseEnter and cleared after
        // MouseLeave.
        if (inside && !child->mIsOver) {
            child->mIsOver = true;
            child->MouseEnter();
        } else if (!inside && child->mIsOver) {
            child->MouseLeave();
            child->mIsOver = false;
        }
        // The enter or leave callback may have removed the child or ended the touch, in which case
        // the move must not be delivered.
        CheckTouchedChild();
        if (mTouchedChild != child)
            return;
        MoveTouch(touch, static_cast<float>(ox), static_cast<float>(oy));
        child->TouchMoved(touch);
    }
}

void ScrollWidget::TouchMotion(_Touch* touch)
{
    if (!mClient)
        return;
    const float start[2] = {mTouchStartPos.mX, mTouchStartPos.mY};
    const float location[2] = {touch->location.mX, touch->location.mY};
    double dt = touch->timestamp - mLastTouchTime;
    for (int axis = 0; axis < 2; ++axis) {
        // The axis number serves as the bit number, so horizontal has to be bit 0 of the scroll
        // mode and vertical bit 1.
        if (!(mScrollableDirections & (1 << axis)))
            continue;
        // Measured from the start of the touch rather than added up move by move, so the content
        // stays under the finger without accumulating errors.
        float candidate = Axis(mTouchStartOffset, axis) + (location[axis] - start[axis]);
        float lowest = Axis(mMinScrollOffset, axis);
        float highest = Axis(mMaxScrollOffset, axis);
        float& position = Axis(mScrollOffset, axis);
        float& velocity = Axis(mScrollVelocity, axis);
        if (candidate < lowest) {
            // Past a limit the content follows at half the distance: with a limit of -680, a
            // candidate of -720 gives -700. The velocity is cleared so that release does not push
            // further out.
            position = mBounces ? (candidate + lowest) / 2.0f : lowest;
            velocity = 0.0f;
        } else if (candidate > highest) {
            position = mBounces ? (candidate + highest) / 2.0f : highest;
            velocity = 0.0f;
        } else {
            double moved = static_cast<double>(candidate) - static_cast<double>(position);
            if (dt > 0.0) {
                // Blends the new speed into the old one, weighted by elapsed time so that one
                // short, jittery sample counts little. A move of -10 in 0.02 is -500 with weight
                // 0.2, giving -100 from rest; samples of 0.1 or longer replace the old value.
                double w = std::min(1.0, dt / 0.1);
                velocity = static_cast<float>(w * (moved / dt) + (1.0 - w) * static_cast<double>(velocity));
            }
            position = candidate;
        }
    }
    mLastTouchTime = touch->timestamp;
    MoveClientToOffset();
}

void ScrollWidget::TouchEnded(_Touch* touch)
{
    CheckTouchedChild();
    if (mDragging) {
        // The final position is applied first, because SnapToPage works from the resulting offset
        // and velocity. Without paging, the velocity is left for Update to coast on.
        TouchMotion(touch);
        mDragging = false;
        if (mPagingEnabled)
            SnapToPage();
        return;
    }
    if (Widget* child = mTouchedChild) {
        mTouchedChild = nullptr;
        TPoint<int> own = GetAbsPos();
        TPoint<int> its = child->GetAbsPos();
        MoveTouch(touch, static_cast<float>(own.mX - its.mX), static_cast<float>(own.mY - its.mY));
        child->TouchEnded(touch);
        child->mIsDown = false;
    }
}

void ScrollWidget::TouchesCanceled()
{
    CheckTouchedChild();
    // During a drag the child has already been cancelled by TouchMoved.
    if (!mDragging && mTouchedChild) {
        Widget* child = mTouchedChild;
        mTouchedChild = nullptr;
        child->TouchesCanceled();
        child->mIsDown = false;
    }
    mTouchedChild = nullptr;
    mDragging = false;
}

// Advances one tick. While the view is pressed the offset belongs to the touch handlers, so only
// the indicators are handled.
void ScrollWidget::Update()
{
    Widget::Update();
    if (!mVisible || mDisabled)
        return;

    if (mIsDown) {
        mIndicatorTicks = SCROLL_INDICATORS_FLASH_TICKS;
    } else {
        // The 0 keeps a client smaller than the view at its start. A client of 200 in a view of
        // 320 has a minimum of 120, and without the 0 it would be pulled to the far edge.
        TPoint<float> lo(std::min(0.0f, mMinScrollOffset.mX), std::min(0.0f, mMinScrollOffset.mY));
        TPoint<float> hi = mMaxScrollOffset;

        if (mAnimating) {
            float dx = mTargetOffset.mX - mScrollOffset.mX;
            float dy = mTargetOffset.mY - mScrollOffset.mY;
            // Within a tenth of a pixel the animation ends exactly on the target, which the 10
            // percent steps below would only approach. The flag is cleared before the listener
            // call, so the listener may start another scroll.
            if (dx * dx + dy * dy < 0.01f) {
                mScrollOffset = mTargetOffset;
                mAnimating = false;
                if (mListener)
                    mListener->ScrollAnimationFinished(this);
                if (mPagingEnabled && mPageControl)
                    mPageControl->SetCurrentPage(mCurrentPage.mX);
            } else {
                // With both limits on the target, the pull-back step below doubles as the
                // animation.
                lo = mTargetOffset;
                hi = mTargetOffset;
            }
        }

        float speed2 = mScrollVelocity.mX * mScrollVelocity.mX + mScrollVelocity.mY * mScrollVelocity.mY;
        if (speed2 < 0.0001f) {
            mScrollVelocity = TPoint<float>();
        } else {
            for (int axis = 0; axis < 2; ++axis) {
                float& position = Axis(mScrollOffset, axis);
                float& velocity = Axis(mScrollVelocity, axis);
                bool outside = position < Axis(lo, axis) || position >= Axis(hi, axis);
                float factor = outside ? SCROLL_VELOCITY_DEVIATION_DAMPING : SCROLL_VELOCITY_DAMPING;
                // A velocity of 500 moves the content 5 pixels in this tick. The damping then
                // shrinks it, at a different rate outside the limits, until it is small enough to
                // be zeroed above.
                position += velocity * 0.01f;
                velocity *= factor;
            }
        }

        for (int axis = 0; axis < 2; ++axis) {
            float& position = Axis(mScrollOffset, axis);
            float& velocity = Axis(mScrollVelocity, axis);
            float low = Axis(lo, axis);
            float high = Axis(hi, axis);
            if (position < low) {
                // Covers a tenth of the remaining distance per tick: from -700 with a limit of
                // -680 it moves to -698. An animation takes this path even without bouncing,
                // otherwise it would jump to its target at once.
                if (mBounces || mAnimating) {
                    position += (low - position) * 0.1f;
                } else {
                    position = low;
                    velocity = 0.0f;
                }
            } else if (position > high) {
                if (mBounces || mAnimating) {
                    position += (high - position) * 0.1f;
                } else {
                    position = high;
                    velocity = 0.0f;
                }
            }
        }

        MoveClientToOffset();
        if (mIndicatorTicks > 0)
            --mIndicatorTicks;
    }

    // From fully hidden the indicators appear in about 20 ticks, and they take about 50 to fade
    // once the countdown reaches 0.
    if (mIndicatorTicks > 0 && mIndicatorAlpha < 1.0f)
        mIndicatorAlpha = std::min(1.0f, mIndicatorAlpha + 0.05f);
    else if (mIndicatorTicks == 0 && mIndicatorAlpha > 0.0f)
        mIndicatorAlpha = std::max(0.0f, mIndicatorAlpha - 0.02f);
}

void ScrollWidget::Draw(Graphics* g)
{
    Widget::Draw(g);
    // The image takes precedence over the fill and is drawn at its own size from the top left
    // corner.
    if (mBackgroundImage) {
        g->DrawImage(mBackgroundImage, 0, 0);
    } else if (mFillBackground) {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
}

// Draws the scroll bars over the client. Their length is the visible share of the content and
// their place follows the offset.
void ScrollWidget::DrawProxyWidget(Graphics* g, ProxyWidget*)
{
    int alpha = static_cast<int>(mIndicatorAlpha * 255.0f);
    if (alpha <= 0 || !mIndicatorImage || !mClient)
        return;
    Image* image = mIndicatorImage;
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    const Insets& in = mIndicatorInsets;
    // The fade reaches the image through the draw colour, which needs colorizing on. The previous
    // setting is saved to be put back at the end.
    bool colorize = g->GetColorizeImages();
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetColorizeImages(true);

    if ((mScrollableDirections & SCROLL_MODE_HORIZONTAL) && mClient->mWidth > 0) {
        float ratio = static_cast<float>(mWidth) / static_cast<float>(mClient->mWidth);
        // If both directions are enabled, the track stops short of the corner so that the bars do
        // not overlap.
        int track = mWidth - in.mLeft - in.mRight - ((mScrollMode & SCROLL_MODE_VERTICAL) ? iw : 0);
        int length = static_cast<int>(static_cast<float>(track) * ratio);
        float lo = std::min(0.0f, static_cast<float>(mWidth - mClient->mWidth - mContentInsets.mRight));
        float span = static_cast<float>(mContentInsets.mLeft) - lo;
        float fraction = span != 0.0f ? 1.0f - (mScrollOffset.mX - lo) / span : 0.0f;
        int start = static_cast<int>(static_cast<float>(track - length) * fraction);
        int end = start + length;
        start = ClampLow(start, 0, track - iw);
        end = ClampLow(end, iw, track);
        DrawHorizontalStretchableImage(g, image,
                                       TRect<int>(in.mLeft + start, mHeight - in.mBottom - ih, end - start, ih));
    }
    if ((mScrollableDirections & SCROLL_MODE_VERTICAL) && mClient->mHeight > 0) {
        // For a view of 400, a client of 1000 and no insets or horizontal mode, the bar is 160
        // long. At offset -300 the fraction is 0.5, so it runs from 120 to 280.
        float ratio = static_cast<float>(mHeight) / static_cast<float>(mClient->mHeight);
        int track = mHeight - in.mTop - in.mBottom - ((mScrollMode & SCROLL_MODE_HORIZONTAL) ? ih : 0);
        int length = static_cast<int>(static_cast<float>(track) * ratio);
        float lo = std::min(0.0f, static_cast<float>(mHeight - mClient->mHeight - mContentInsets.mBottom));
        float span = static_cast<float>(mContentInsets.mTop) - lo;
        float fraction = span != 0.0f ? 1.0f - (mScrollOffset.mY - lo) / span : 0.0f;
        int start = static_cast<int>(static_cast<float>(track - length) * fraction);
        int end = start + length;
        // Pulled past an end, the bar is squeezed against it: at offset 150 the same bar would run
        // from -60 to 100 and is cut to 0 to 100. Near the ends it keeps at least the image
        // height.
        start = ClampLow(start, 0, track - ih);
        end = ClampLow(end, ih, track);
        DrawVerticalStretchableImage(g, image, TRect<int>(mWidth - in.mRight - iw, in.mTop + start, iw, end - start));
    }
    g->SetColorizeImages(colorize);
}

void ScrollWidget::DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& target)
{
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    if (iw <= 0 || ih <= 0)
        return;
    // Splits the image into two fixed caps and one middle row that is stretched. A height of 7
    // gives caps of 3 and 3, and a height of 8 gives 3 and 4.
    const int c = (ih - 1) / 2;
    const int bottom = ih - c - 1;
    const int x = target.mX + (target.mWidth - iw) / 2;
    if (c > 0)
        g->DrawImage(image, x, target.mY, TRect<int>(0, 0, iw, c));
    // A target of 20 with caps of 3 and 3 leaves 14 rows to fill. If the target is shorter than
    // the caps, nothing is stretched.
    int middle = target.mHeight - c - bottom;
    if (middle > 0)
        g->DrawImage(image, TRect<int>(x, target.mY + c, iw, middle), TRect<int>(0, c, iw, 1));
    if (bottom > 0)
        g->DrawImage(image, x, target.mY + target.mHeight - bottom, TRect<int>(0, c + 1, iw, bottom));
}

void ScrollWidget::DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& target)
{
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    if (iw <= 0 || ih <= 0)
        return;
    // The same split by columns: an image one pixel wide has no caps and is stretched as a whole.
    const int c = (iw - 1) / 2;
    const int right = iw - c - 1;
    const int y = target.mY + (target.mHeight - ih) / 2;
    if (c > 0)
        g->DrawImage(image, target.mX, y, TRect<int>(0, 0, c, ih));
    int middle = target.mWidth - c - right;
    if (middle > 0)
        g->DrawImage(image, TRect<int>(target.mX + c, y, middle, ih), TRect<int>(c, 0, 1, ih));
    if (right > 0)
        g->DrawImage(image, target.mX + target.mWidth - right, y, TRect<int>(c + 1, 0, right, ih));
}

} // namespace Tando
