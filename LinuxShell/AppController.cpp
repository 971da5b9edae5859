#include "LinuxShell/AppController.h"

#include "LinuxShell/NativeTextField.h"
#include "LinuxShell/SDLAudioOutput.h"
#include "TandoAppFramework/App/TandoAppBridge.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/TandoTracker.h"
#include "Win32Fakery/Win32Emulation.h"

#include <GLES/gl.h>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <utility>

AppController* gAppController = nullptr;

namespace {

constexpr Uint64 kFramesPerSecond = 30;
constexpr int kRotationMilliseconds = 300;

// World angles at the start and the end of a rotation from (row) to (column),
// orientations 1 to 4. A half turn between the landscapes goes through 0; a
// quarter turn from or to 2 goes the short way.
struct RotationEnds {
    float from;
    float to;
};
constexpr RotationEnds kRotationTab[4][4] = {
    {{0, 0}, {0, 180}, {0, 90}, {0, -90}},
    {{180, 0}, {180, 180}, {180, 90}, {180, 270}},
    {{90, 0}, {90, 180}, {90, 90}, {90, -90}},
    {{-90, 0}, {-90, -180}, {-90, 90}, {-90, -90}},
};

bool IsInterfaceOrientation(int orientation)
{
    return orientation >= UI_ORIENTATION_PORTRAIT && orientation <= UI_ORIENTATION_LANDSCAPE_RIGHT;
}

} // namespace

AppController::AppController()
    : AppController(Options())
{
}

AppController::AppController(Options options)
    : mOptions(std::move(options)),
      mView(nullptr),
      mOwnsVideo(false),
      mIsAnimating(false),
      mIsRotating(false),
      mRotatedHalfWay(false),
      mNewOrientation(UI_ORIENTATION_UNKNOWN),
      mStartRotTick(0),
      mStopAnimatingAfterRotation(false),
      mAllowInputTimestamp(0),
      mAppFinishedLoading(false),
      mAppBackgroundLoading(false),
      mTerminated(false),
      mLegacyInputGate(false),
      mFramesPresented(0),
      mFrameLimit(-1),
      mActive(false),
      mInBackground(false),
      mClosed(false),
      mFrameAnchor(0),
      mFramesSinceAnchor(0)
{
}

AppController::~AppController()
{
    // The game goes while its GL view still exists.
    ApplicationWillTerminate();
    if (mView)
        mView->SetEventDelegate(nullptr);
    if (mViewController)
        mViewController->SetRotationDelegate(nullptr);
    mView = nullptr;
    mViewController.reset();
    if (mOwnsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (gAppController == this)
        gAppController = nullptr;
}

int AppController::Run(long maxFrames)
{
    mFrameLimit = maxFrames;
    if (!ApplicationDidFinishLaunching())
        return 1;
    BecomeActive();
    if (!mAppFinishedLoading) {
        Close();
        return 1;
    }

    bool open = true;
    while (open && (mFrameLimit < 0 || mFramesPresented < mFrameLimit)) {
        if (!mIsAnimating) {
            // No frames while inactive: sleep until something happens.
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100))
                open = HandleEvent(event) && PumpEvents();
            continue;
        }
        Uint64 due = mFrameAnchor + mFramesSinceAnchor * 1000 / kFramesPerSecond;
        Uint64 now = SDL_GetTicks64();
        if (now < due) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)))
                open = HandleEvent(event);
            continue;
        }
        open = PumpEvents();
        if (!open || !mIsAnimating)
            continue;
        RenderGLScene();
        // A loop that falls behind re-anchors instead of rushing frames to
        // catch up.
        ++mFramesSinceAnchor;
        due = mFrameAnchor + mFramesSinceAnchor * 1000 / kFramesPerSecond;
        now = SDL_GetTicks64();
        if (now > due && now - due > 1000 / kFramesPerSecond) {
            mFrameAnchor = now;
            mFramesSinceAnchor = 0;
        }
    }
    Close();
    Tando::Log(Tando::LogLevel::Info, "Shell", "Stopped after %ld frames", mFramesPresented);
    return 0;
}

bool AppController::ApplicationDidFinishLaunching()
{
    mAppFinishedLoading = false;
    mAppBackgroundLoading = false;
    gAppController = this;
    mIsRotating = false;
    mIsAnimating = false;
    if (!mOwnsVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Tando::Log(Tando::LogLevel::Error, "Shell", "zindle: SDL_Init failed: %s", SDL_GetError());
            return false;
        }
        mOwnsVideo = true;
    }
    // The sound manager and the music open the device when they are enabled.
    RegisterSDLAudioOutput();
    return true;
}

void AppController::ApplicationDidBecomeActive()
{
    if (mAppFinishedLoading) {
        RenderGLScene();
        TandoAppBridge_AppBecameActive();
        StartAnimating();
        mStopAnimatingAfterRotation = false;
        Tando::TandoTracker::SharedInstance().AppLaunched();
    } else if (!mAppBackgroundLoading && !mTerminated) {
        LoadGame();
    }
}

void AppController::ApplicationWillResignActive()
{
    if (!mAppFinishedLoading)
        return;
    TandoAppBridge_AppResignedActive();
    StopAnimating();
    RenderGLScene();
}

void AppController::ApplicationDidEnterBackground()
{
    if (mAppFinishedLoading)
        TandoAppBridge_AppDidEnterBackground();
}

void AppController::ApplicationWillEnterForeground()
{
    if (!mAppFinishedLoading)
        return;
    TandoAppBridge_AppWillEnterForeground();
    Tando::TandoTracker::SharedInstance().AppLaunched();
}

void AppController::ApplicationWillTerminate()
{
    if (!mAppFinishedLoading)
        return;
    StopAnimating();
    if (mOptions.appExit)
        mOptions.appExit();
    TandoAppBridge_Terminated();
    mRotationInterpolator.reset();
    mIsRotating = false;
    // The application is gone: nothing may reach the bridge any more.
    mAppFinishedLoading = false;
    mTerminated = true;
}

void AppController::ApplicationDidReceiveMemoryWarning()
{
    if (mAppFinishedLoading)
        TandoAppBridge_MemoryWarning();
}

bool AppController::LoadGame()
{
    mAppBackgroundLoading = true;

    mViewController = std::make_unique<GameViewController>();
    mViewController->WillRotateToInterfaceOrientation(UI_ORIENTATION_LANDSCAPE_RIGHT, 10.0);
    if (!mViewController->LoadView(mOptions.windowWidth, mOptions.windowHeight, mOptions.title,
                                   mOptions.extraWindowFlags)) {
        Tando::Log(Tando::LogLevel::Error, "Shell", "zindle: cannot open the OpenGL ES 1.1 window");
        mViewController.reset();
        return false;
    }
    mView = mViewController->View();
    Tando::Log(Tando::LogLevel::Debug, "Shell", "Start-up: window and GL context made");
    mView->SetEventDelegate(this);
    mViewController->SetRotationDelegate(this);

    // The surface is the display's portrait size; its content scale is 1 for
    // the 1024-point display class. Its frame buffer is made only when a
    // frame must go through it (a window not exactly the picture's size):
    // its fresh texture would cost every launch tens of milliseconds.
    int width = Tando::GetPhysicalDisplayWidth();
    int height = Tando::GetPhysicalDisplayHeight();
    if (!mView->PlanSurface(width, height)) {
        Tando::Log(Tando::LogLevel::Error, "Shell", "zindle: cannot make the main frame buffer");
        return false;
    }
    // The start screen is the game's own loading screen, whose first frame
    // follows at once: a launch picture drawn before it would cost as much as
    // that frame (the driver clears and copies the picture and compiles its
    // draw) and be covered by it straight away.
    Tando::Log(Tando::LogLevel::Debug, "Shell", "Start-up: main frame buffer planned");
    mView->SetDrawStraightToWindow(true);

    mRotationInterpolator = std::make_unique<Tando::KeyInterpolator<float>>();
    mAllowInputTimestamp = 0;

    TandoAppBridge_Init();
    if (mOptions.appMain)
        mOptions.appMain();
    Tando::Log(Tando::LogLevel::Debug, "Shell", "Start-up: game made and started");

    mAppFinishedLoading = true;
    ApplicationDidBecomeActive();
    return true;
}

bool AppController::HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        Tando::Log(Tando::LogLevel::Info, "Shell", "Quit requested");
        return false;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        return false;
    // Typing goes to the text field while it is shown, and nowhere else.
    if (NativeTextField_HandleEvent(event))
        return true;
    // The view first: a focus loss cancels a held finger before the game
    // hears of it.
    if (mView)
        mView->HandleEvent(event);
    if (event.type != SDL_WINDOWEVENT)
        return true;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!mInBackground)
            BecomeActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ResignActive(); break;
    case SDL_WINDOWEVENT_MINIMIZED: EnterBackground(); break;
    case SDL_WINDOWEVENT_RESTORED: ReturnToForeground(); break;
    default: break;
    }
    return true;
}

bool AppController::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!HandleEvent(event))
            return false;
    return true;
}

void AppController::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    EnterBackground();
    ApplicationWillTerminate();
}

void AppController::BecomeActive()
{
    if (mActive)
        return;
    mActive = true;
    ApplicationDidBecomeActive();
}

void AppController::ResignActive()
{
    if (!mActive)
        return;
    mActive = false;
    ApplicationWillResignActive();
}

void AppController::EnterBackground()
{
    if (mInBackground)
        return;
    ResignActive();
    mInBackground = true;
    ApplicationDidEnterBackground();
}

void AppController::ReturnToForeground()
{
    if (!mInBackground)
        return;
    mInBackground = false;
    ApplicationWillEnterForeground();
    BecomeActive();
}

void AppController::StartAnimating()
{
    if (mIsAnimating)
        return;
    mFrameAnchor = SDL_GetTicks64();
    mFramesSinceAnchor = 0;
    mIsAnimating = true;
}

void AppController::StopAnimating()
{
    mIsAnimating = false;
}

void AppController::RenderGLScene()
{
    // Past the limit nothing more is drawn: not the activation's frame nor
    // the one drawn as the window loses its focus on the way out.
    if (!mAppFinishedLoading || (mFrameLimit >= 0 && mFramesPresented >= mFrameLimit))
        return;
    RefreshInputGate();

    if (!mIsRotating) {
        TandoAppBridge_Update();
    } else {
        uint32_t elapsed = Ticks() - mStartRotTick;
        float angle = (*mRotationInterpolator)(static_cast<float>(elapsed));
        uint32_t last = static_cast<uint32_t>(mRotationInterpolator->LastTick());
        if (!mRotatedHalfWay && elapsed >= last / 2) {
            TandoAppBridge_InterfaceOrientationChanged(static_cast<UI_ORIENTATION>(mNewOrientation));
            mRotatedHalfWay = true;
        }
        TandoAppBridge_GraphicsSetWorldRotation(angle);
        if (last < elapsed) {
            mIsRotating = false;
            if (mStopAnimatingAfterRotation)
                StopAnimating();
        }
    }

    TandoAppBridge_GraphicsLock();
    mView->SetCurrentContext();
    mView->UpdateDrawingTarget();
    TandoAppBridge_Draw();
    mView->SetCurrentContext();
    mView->SwapBuffers();
    TandoAppBridge_GraphicsUnlock();
    // Start-up is timed from the log up to this line, and by the processor
    // time spent so far, which a busy machine inflates far less.
    if (++mFramesPresented == 1) {
        Tando::Log(Tando::LogLevel::Info, "Shell", "First frame presented");
        rusage usage{};
        if (getrusage(RUSAGE_SELF, &usage) == 0) {
            auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
            Tando::Log(Tando::LogLevel::Info, "Shell", "Processor time to the first frame: %.1f ms",
                       ms(usage.ru_utime) + ms(usage.ru_stime));
        }
    }
}

void AppController::RotateOrientationFrom(UI_ORIENTATION from, UI_ORIENTATION to)
{
    if (from == to || !mRotationInterpolator)
        return;
    // Only the four interface orientations have angles.
    if (!IsInterfaceOrientation(from) || !IsInterfaceOrientation(to))
        return;
    mNewOrientation = to;
    const RotationEnds& ends = kRotationTab[from - 1][to - 1];
    mRotationInterpolator->SetKey(0, ends.from, true, true);
    mRotationInterpolator->SetKey(kRotationMilliseconds, ends.to, true, true);
    mStartRotTick = Ticks();
    mIsRotating = true;
    mRotatedHalfWay = false;
    if (mIsAnimating) {
        mStopAnimatingAfterRotation = false;
    } else {
        mStopAnimatingAfterRotation = true;
        StartAnimating();
    }
}

void AppController::RefreshInputGate()
{
    if (TandoAppBridge_UpdateAllowInputTimeStamp() && !mLegacyInputGate)
        mAllowInputTimestamp = UpTime();
}

void AppController::DeliverTouches(std::vector<_Touch>& touches, double eventTimestamp, void (*bridge)(_Touch*),
                                   bool ending)
{
    if (!mAppFinishedLoading)
        return;
    RefreshInputGate();
    // All touches of one call came with one event: all pass or none.
    if (eventTimestamp < mAllowInputTimestamp)
        return;
    for (const _Touch& original : touches) {
        // The core may rewrite the record; the caller's stays as it was.
        _Touch touch = original;
        if (ending)
            touch.timestamp = eventTimestamp;
        bridge(&touch);
    }
}

void AppController::TouchesBegan(std::vector<_Touch>& touches, double eventTimestamp)
{
    DeliverTouches(touches, eventTimestamp, &TandoAppBridge_TouchBegan, false);
}

void AppController::TouchesMoved(std::vector<_Touch>& touches, double eventTimestamp)
{
    DeliverTouches(touches, eventTimestamp, &TandoAppBridge_TouchMoved, false);
}

void AppController::TouchesEnded(std::vector<_Touch>& touches, double eventTimestamp)
{
    DeliverTouches(touches, eventTimestamp, &TandoAppBridge_TouchEnded, true);
}

void AppController::TouchesCancelled(std::vector<_Touch>&, double)
{
    // Reaches the core even when the gate would drop the touches it cancels.
    if (mAppFinishedLoading)
        TandoAppBridge_TouchesCancelled();
}

void AppController::SecondaryButton(bool down)
{
    if (mAppFinishedLoading)
        TandoAppBridge_SecondaryButton(down);
}

void AppController::MotionBegan(int subtype, double timestamp)
{
    if (mAppFinishedLoading && subtype == 1)
        TandoAppBridge_ShakeBegan(timestamp);
}

void AppController::MotionEnded(int subtype, double timestamp)
{
    if (mAppFinishedLoading && subtype == 1)
        TandoAppBridge_ShakeEnded(timestamp);
}

void AppController::MotionCancelled(int subtype, double timestamp)
{
    if (mAppFinishedLoading && subtype == 1)
        TandoAppBridge_ShakeCancelled(timestamp);
}

void AppController::KeyboardWillShow(const float* rect)
{
    if (mAppFinishedLoading)
        TandoAppBridge_KeyboardWillShow(rect);
}

void AppController::KeyboardDidShow(const float* rect)
{
    if (mAppFinishedLoading)
        TandoAppBridge_KeyboardDidShow(rect);
}

void AppController::KeyboardWillHide(const float* rect)
{
    if (mAppFinishedLoading)
        TandoAppBridge_KeyboardWillHide(rect);
}

void AppController::KeyboardDidHide(const float* rect)
{
    if (mAppFinishedLoading)
        TandoAppBridge_KeyboardDidHide(rect);
}

void AppController::AccelerometerDidAccelerate(double x, double y, double z, double timestamp)
{
    if (mAppFinishedLoading)
        TandoAppBridge_AccelerometerDidAccelerate(x, y, z, timestamp);
}

uint32_t AppController::Ticks() const
{
    return mOptions.tickSource ? mOptions.tickSource() : Win32Emulation::GetTickCount();
}

double AppController::UpTime()
{
    return static_cast<double>(SDL_GetTicks()) / 1000.0;
}
