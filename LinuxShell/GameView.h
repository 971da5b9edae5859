#pragma once

// The GL view the game runs in. Its bounds are those of the device held
// upright (the portrait surface) and never follow the window: the game turns
// its own picture. Mouse input on the window becomes touches in view points,
// handed to the event delegate (the left button is one finger).

#include "LinuxShell/EAGLView.h"
#include "LinuxShell/GameViewEventDelegate.h"

#include <vector>

class GameView : public EAGLView {
public:
    GameView();

    // Opens the window, windowWidth x windowHeight pixels, with the main
    // context; the view's bounds become the display's portrait size.
    bool InitWithFrame(int windowWidth, int windowHeight, const char* title = "Zindle", Uint32 extraFlags = 0);

    // Refused while the bounds are locked; otherwise logs and applies them.
    void SetBounds(int width, int height);
    // The centre stays at the middle of the bounds whatever is asked.
    void SetCenter(float x, float y);
    // Transforms never reach the view.
    void SetTransform(const float* matrix);
    void SetLockBounds(bool lock) { mLockBounds = lock; }
    // Not owned.
    void SetEventDelegate(GameViewEventDelegate* eventDelegate) { mEventDelegate = eventDelegate; }

    int BoundsWidth() const { return mBoundsWidth; }
    int BoundsHeight() const { return mBoundsHeight; }
    float CenterX() const { return mCenterX; }
    float CenterY() const { return mCenterY; }

    // Passed unchanged to the event delegate, when there is one.
    void TouchesBegan(std::vector<_Touch>& touches, double eventTimestamp);
    void TouchesMoved(std::vector<_Touch>& touches, double eventTimestamp);
    void TouchesEnded(std::vector<_Touch>& touches, double eventTimestamp);
    void TouchesCancelled(std::vector<_Touch>& touches, double eventTimestamp);
    void MotionBegan(int subtype, double timestamp);
    void MotionEnded(int subtype, double timestamp);
    void MotionCancelled(int subtype, double timestamp);

    bool CanBecomeFirstResponder() const { return true; }
    bool CanResignFirstResponder() const { return true; }

    // Mouse events become touches; F11 toggles the full screen. True when
    // the event was used.
    bool HandleEvent(const SDL_Event& event) override;

private:
    _Touch MouseTouch(float windowX, float windowY, int clicks, double timestamp, int phase);

    GameViewEventDelegate* mEventDelegate;
    bool mLockBounds;
    int mBoundsWidth;
    int mBoundsHeight;
    float mCenterX;
    float mCenterY;
    bool mMouseDown; // the left button is a finger on the glass
    float mLastX;    // the finger's last view point
    float mLastY;
};
