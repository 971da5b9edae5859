#pragma once

// The application delegate: the SDL main loop of the program. It answers the
// window's life-cycle events, builds the GL view and the game, runs the frame
// clock at 30 frames a second, plays the interface rotation animation and
// turns the mouse into touches. It reaches the core only through the bridge
// functions and the game's entry functions it is given (the program passes
// AppMain and AppExit).
//
// The desktop differs from the tablet in three ways the code keeps to:
// - the start-up sequence runs on the main thread: the GL view's window and
//   context belong to the thread that made them (the loading thread's
//   context has no window and is made on that thread);
// - the main frame buffer's size is set before AppMain, so the
//   application's initialisation and its loading thread find the screen
//   ready; the buffer itself is made only when a frame must go through it
//   (a window not exactly the picture's size);
// - shakes, the accelerometer and the on-screen keyboard have no source:
//   their entries exist and nothing calls them.
//
// API:
//   AppController app(options);        // options.appMain = &AppMain, ...
//   return app.Run(maxFrames);         // -1: until the window is closed
// Tests drive the parts: ApplicationDidFinishLaunching, HandleEvent,
// RenderGLScene, RotateOrientationFrom and the life-cycle callbacks.

#include "LinuxShell/GameViewController.h"
#include "LinuxShell/GameViewEventDelegate.h"
#include "LinuxShell/GameViewRotationDelegate.h"
#include "TandoAppFramework/Base/KeyInterpolator.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AppController : public GameViewEventDelegate, public GameViewRotationDelegate {
public:
    struct Options {
        int windowWidth = 1024;
        int windowHeight = 768;
        const char* title = "Zindle";
        Uint32 extraWindowFlags = 0;
        // The game's entry functions (the shell sits beside the game and
        // cannot name them); tests put their own application in. Empty runs
        // no game.
        std::function<void()> appMain;
        std::function<void()> appExit;
        // Milliseconds of the rotation clock; GetTickCount when empty.
        std::function<uint32_t()> tickSource;
    };

    AppController();
    explicit AppController(Options options);
    // Terminates a game still loaded, then closes the view and the window.
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The whole program: launch, activation (which loads the game), frames
    // until the window is closed or maxFrames frames have been presented (-1:
    // no limit; every frame counts, the one drawn on activation first), then
    // the closing sequence. 0 on a clean end, 1 when the game could not be
    // loaded.
    int Run(long maxFrames);

    // Platform callbacks. All but the first do nothing until the game has
    // finished loading.
    bool ApplicationDidFinishLaunching();
    void ApplicationDidBecomeActive();
    void ApplicationWillResignActive();
    void ApplicationDidEnterBackground();
    void ApplicationWillEnterForeground();
    void ApplicationWillTerminate();
    void ApplicationDidReceiveMemoryWarning();

    // One window or input event. False once the window has been closed (or
    // the program asked to quit); the closing sequence is then the caller's,
    // through Close.
    bool HandleEvent(const SDL_Event& event);
    // Handles every waiting event; false as HandleEvent.
    bool PumpEvents();
    // Closing: to the background first (a running game is saved), then
    // termination. Once only.
    void Close();

    // The frame clock and one frame.
    void StartAnimating();
    void StopAnimating();
    void RenderGLScene();

    // Called by the view controller when an interface rotation has finished:
    // animates the world rotation over 300 ms.
    void RotateOrientationFrom(UI_ORIENTATION from, UI_ORIENTATION to) override;

    // Touches and motions from the game view.
    void TouchesBegan(std::vector<_Touch>& touches, double eventTimestamp) override;
    void TouchesMoved(std::vector<_Touch>& touches, double eventTimestamp) override;
    void TouchesEnded(std::vector<_Touch>& touches, double eventTimestamp) override;
    void TouchesCancelled(std::vector<_Touch>& touches, double eventTimestamp) override;
    void SecondaryButton(bool down) override;
    void MotionBegan(int subtype, double timestamp) override;
    void MotionEnded(int subtype, double timestamp) override;
    void MotionCancelled(int subtype, double timestamp) override;

    // Keyboard notices: rect is x, y, width and height in points. No source
    // on a desktop.
    void KeyboardWillShow(const float* rect);
    void KeyboardDidShow(const float* rect);
    void KeyboardWillHide(const float* rect);
    void KeyboardDidHide(const float* rect);
    // No source on a desktop either.
    void AccelerometerDidAccelerate(double x, double y, double z, double timestamp);

    GameView* EaglView() const { return mView; }
    GameViewController* ViewController() const { return mViewController.get(); }
    bool IsAnimating() const { return mIsAnimating; }
    bool IsRotating() const { return mIsRotating; }
    bool AppFinishedLoading() const { return mAppFinishedLoading; }
    bool IsActive() const { return mActive; }
    // Frames drawn and presented since the start.
    long FramesPresented() const { return mFramesPresented; }
    bool IsInBackground() const { return mInBackground; }
    // Seconds on the clock of the events' timestamps (SDL's ticks).
    double AllowInputTimestamp() const { return mAllowInputTimestamp; }

    // Seconds since SDL started, the clock the view stamps its touches with.
    static double UpTime();

    // The input gate of older systems consumes the refresh flag without
    // moving; off by default.
    void SetLegacyInputGate(bool legacy) { mLegacyInputGate = legacy; }

private:
    bool LoadGame();
    // Reads and clears the core's refresh flag; moves the gate to the present
    // when it was set.
    void RefreshInputGate();
    // The gate and the bridge call shared by the three touch phases.
    void DeliverTouches(std::vector<_Touch>& touches, double eventTimestamp, void (*bridge)(_Touch*), bool ending);
    uint32_t Ticks() const;

    // State the window events move through, so that a repeated event (focus
    // gained twice, restored without being minimised) reaches nobody twice.
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void ReturnToForeground();

    Options mOptions;
    std::unique_ptr<GameViewController> mViewController;
    GameView* mView; // the controller's view; not owned
    bool mOwnsVideo;
    bool mIsAnimating;
    bool mIsRotating;
    bool mRotatedHalfWay;
    std::unique_ptr<Tando::KeyInterpolator<float>> mRotationInterpolator; // degrees over milliseconds
    int mNewOrientation;
    uint32_t mStartRotTick; // milliseconds on the rotation clock
    bool mStopAnimatingAfterRotation;
    double mAllowInputTimestamp; // seconds; older touch events are dropped
    bool mAppFinishedLoading;
    bool mAppBackgroundLoading;
    bool mTerminated;
    bool mLegacyInputGate;
    long mFramesPresented;
    // No frame is drawn once this many have been presented; -1: no limit.
    long mFrameLimit;
    bool mActive;
    bool mInBackground;
    bool mClosed;
    // Frame n after the anchor is due n / 30 s after it.
    Uint64 mFrameAnchor;
    Uint64 mFramesSinceAnchor;
};

// The application delegate of the running program; null when there is none.
extern AppController* gAppController;
