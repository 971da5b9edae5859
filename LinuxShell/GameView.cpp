/*
 * Turns mouse events into the touches of a single finger and keeps the view's bounds and centre
 * apart from the window's size. HandleEvent lets the base view take an event first, then follows
 * the left button with mMouseDown: a press inside the picture starts the finger, and motion,
 * release or loss of focus counts only while it is down. MouseTouch maps each window point to a
 * view point and remembers it as the next touch's previous location. The touches then go to the
 * event delegate, and are dropped when there is none.
 */
#include "LinuxShell/GameView.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <cstdio>

namespace {

// The one mouse finger's identity, opaque to the core.
int sMouseFinger;

// SDL counts event time in milliseconds, so 1500 ticks become 1.5.
double Seconds(Uint32 ticks)
{
    return static_cast<double>(ticks) / 1000.0;
}

} // namespace

GameView::GameView()
    : mEventDelegate(nullptr),
      mLockBounds(false),
      mBoundsWidth(0),
      mBoundsHeight(0),
      mCenterX(0),
      mCenterY(0),
      mMouseDown(false),
      mLastX(0),
      mLastY(0)
{
}

bool GameView::InitWithFrame(int windowWidth, int windowHeight, const char* title, Uint32 extraFlags)
{
    mLockBounds = false;
    if (!EAGLView::InitWithFrame(windowWidth, windowHeight, title, extraFlags))
        return false;
    // The bounds come from the display and not from the window arguments. They are set directly,
    // past SetBounds and its lock, and only once the window is open.
    mBoundsWidth = Tando::GetPhysicalDisplayWidth();
    mBoundsHeight = Tando::GetPhysicalDisplayHeight();
    mCenterX = static_cast<float>(mBoundsWidth) / 2;
    mCenterY = static_cast<float>(mBoundsHeight) / 2;
    return true;
}

void GameView::SetBounds(int width, int height)
{
    if (mLockBounds)
        return;
    Tando::Log(Tando::LogLevel::Info, "Shell", "Setting Bounds: %dx%d", width, height);
    mBoundsWidth = width;
    mBoundsHeight = height;
}

void GameView::SetCenter(float, float)
{
    // Both arguments are ignored and the centre is worked out from the bounds at the time of the
    // call: 768 x 1024 gives 384, 512.
    mCenterX = static_cast<float>(mBoundsWidth) / 2;
    mCenterY = static_cast<float>(mBoundsHeight) / 2;
}

void GameView::SetTransform(const float*) {}

void GameView::TouchesBegan(std::vector<_Touch>& touches, double eventTimestamp)
{
    // HandleEvent passes a local vector, so a delegate that needs the touches after the call must
    // copy them.
    if (mEventDelegate)
        mEventDelegate->TouchesBegan(touches, eventTimestamp);
}

void GameView::TouchesMoved(std::vector<_Touch>& touches, double eventTimestamp)
{
    if (mEventDelegate)
        mEventDelegate->TouchesMoved(touches, eventTimestamp);
}

void GameView::TouchesEnded(std::vector<_Touch>& touches, double eventTimestamp)
{
    if (mEventDelegate)
        mEventDelegate->TouchesEnded(touches, eventTimestamp);
}

void GameView::TouchesCancelled(std::vector<_Touch>& touches, double eventTimestamp)
{
    if (mEventDelegate)
        mEventDelegate->TouchesCancelled(touches, eventTimestamp);
}

void GameView::MotionBegan(int subtype, double timestamp)
{
    if (mEventDelegate)
        mEventDelegate->MotionBegan(subtype, timestamp);
}

void GameView::MotionEnded(int subtype, double timestamp)
{
    if (mEventDelegate)
        mEventDelegate->MotionEnded(subtype, timestamp);
}

void GameView::MotionCancelled(int subtype, double timestamp)
{
    if (mEventDelegate)
        mEventDelegate->MotionCancelled(subtype, timestamp);
}

// Phases as HandleEvent uses them: 0 press, 1 move, 3 release, 4 cancel. Each call overwrites
// mLastX and mLastY, so it must run exactly once per touch, in event order.
_Touch GameView::MouseTouch(float windowX, float windowY, int clicks, double timestamp, int phase)
{
    _Touch touch{};
    touch.touch = &sMouseFinger;
    touch.event = nullptr;
    touch.previousLocation = Tando::TPoint<float>(mLastX, mLastY);
    // The last point stands in when WindowToViewPoint refuses and writes nothing.
    float x = mLastX;
    float y = mLastY;
    if (phase != 0) {
        // A finger that leaves the picture stays on its edge.
        int width = 0;
        int height = 0;
        GetWindowSize(&width, &height);
        // The surface is portrait and the picture landscape, so height and width are swapped: a
        // 768 x 1024 surface gives a 1024 x 768 picture.
        Tando::TRect<int> picture = FitPicture(SurfaceHeight(), SurfaceWidth(), width, height);
        float left = static_cast<float>(picture.mX);
        float top = static_cast<float>(picture.mY);
        // The small step back keeps the point inside the far edge. In a 1280 x 768 window that
        // picture starts at x 128, so right is about 1151.999: a drag to 1200 stops there, and one
        // to 50 stops at 128.
        float right = static_cast<float>(picture.mX + picture.mWidth) - 0.001f;
        float bottom = static_cast<float>(picture.mY + picture.mHeight) - 0.001f;
        windowX = windowX < left ? left : (windowX > right ? right : windowX);
        windowY = windowY < top ? top : (windowY > bottom ? bottom : windowY);
    }
    WindowToViewPoint(windowX, windowY, &x, &y);
    // A new finger has no earlier point, so its previous location is its own and the last finger's
    // position does not leak in.
    if (phase == 0)
        touch.previousLocation = Tando::TPoint<float>(x, y);
    touch.location = Tando::TPoint<float>(x, y);
    touch.tapCount = clicks;
    touch.timestamp = timestamp;
    touch.phase = phase;
    mLastX = x;
    mLastY = y;
    return touch;
}

bool GameView::HandleEvent(const SDL_Event& event)
{
    // The base view comes first, so an event it uses, such as F11, never becomes a touch.
    if (EAGLView::HandleEvent(event))
        return true;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // The right button is used up wherever it is pressed, with or without a delegate, and does
        // not affect the finger.
        if (event.button.button == SDL_BUTTON_RIGHT) {
            if (mEventDelegate)
                mEventDelegate->SecondaryButton(true);
            return true;
        }
        float x = 0;
        float y = 0;
        // A press in the black bars is refused before mMouseDown is set, so the motion and release
        // that follow it are ignored too. A second left press while the finger is down is also
        // refused.
        if (event.button.button != SDL_BUTTON_LEFT || mMouseDown ||
            !WindowToViewPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), &x, &y))
            return false;
        mMouseDown = true;
        double when = Seconds(event.button.timestamp);
        std::vector<_Touch> touches{MouseTouch(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                               event.button.clicks, when, 0)};
        TouchesBegan(touches, when);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (!mMouseDown)
            return false;
        double when = Seconds(event.motion.timestamp);
        std::vector<_Touch> touches{
            MouseTouch(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), 1, when, 1)};
        TouchesMoved(touches, when);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button == SDL_BUTTON_RIGHT) {
            if (mEventDelegate)
                mEventDelegate->SecondaryButton(false);
            return true;
        }
        if (event.button.button != SDL_BUTTON_LEFT || !mMouseDown)
            return false;
        // Cleared before the delegate is called, so the finger already counts as lifted during
        // TouchesEnded.
        mMouseDown = false;
        double when = Seconds(event.button.timestamp);
        std::vector<_Touch> touches{MouseTouch(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                               event.button.clicks, when, 3)};
        TouchesEnded(touches, when);
        return true;
    }
    case SDL_WINDOWEVENT:
        // A window that loses the mouse while the button is held cancels the finger.
        if (mMouseDown && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            mMouseDown = false;
            double when = Seconds(event.window.timestamp);
            // The event carries no mouse position. The -1, -1 is clamped to a corner of the
            // picture, and the next line puts the finger's last real point back as the location.
            std::vector<_Touch> touches{MouseTouch(-1, -1, 1, when, 4)};
            touches[0].location = touches[0].previousLocation;
            TouchesCancelled(touches, when);
            return true;
        }
        return false;
    default: return false;
    }
}
