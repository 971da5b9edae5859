/*
 * Builds the framework's services, runs the game in fixed update steps and takes everything down
 * again. The constructor makes the managers, and Init later adds graphics and audio around the
 * game's hooks. Each frame enters through UpdateApp, and Process turns elapsed time into
 * UpdateFrames calls, which also notice on the main thread that loading has ended. Teardown waits
 * for the loading thread before it deletes anything that thread may use.
 */
#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/App/ContentUpdater.h"
#include "TandoAppFramework/Audio/CoreAudioMusicInterface.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/AudioSession.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Threads/AutoCrit.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/Widget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Tando {

TandoAppBase* gTandoAppBase = nullptr;

namespace {

constexpr double kStepSeconds = 0.01;    // 100 update steps a second
constexpr double kMaxFrameSeconds = 0.1; // at most 10 steps a frame; a longer stall is dropped

} // namespace

// Written by length and not as a format string, so a '%' prints as itself and a NUL byte does not
// cut the text.
void Popup(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

TandoAppBase::TandoAppBase()
    : mProductName("Product"),
      mTitle(L"TandoApp"),
      mUpdateDepth(0),
      mWidth(0),
      mHeight(0),
      mMusicVolume(0.85),
      mSfxVolume(0.85),
      mWidgetManager(nullptr),
      mShutdownRequested(false),
      mInitialized(false),
      mMusicInterface(nullptr),
      mMuteCount(0),
      mSharedImagePurgePending(false),
      mNoMusic(false),
      mUpdateCount(0),
      mSoundManager(nullptr),
      mLoadOnThread(true),
      mLoadingThreadStarted(false),
      mLoadingThreadDone(false),
      mLoadingCompletedCalled(false),
      mLoadingFailed(false),
      mLoadingTaskCount(0),
      mLoadingTasksDone(0),
      mLocaleCode("en"),
      mLanguageCode("en"),
      mSettingsRead(false),
      mResourceManager(nullptr),
      mOrientation(UI_ORIENTATION_UNKNOWN),
      mRotationLocked(false),
      mTouchTransformOn(false),
      mTouchTransform{},
      mAudioSession(&AudioSession::Platform()),
      mAudioSessionActive(false),
      mMusicOn(false),
      mStepRemainder(0.0),
      mPreviousUpdateTime(0.0),
      mContentUpdater(nullptr)
{
    // Set before the services are made, so code called from here on can already reach the
    // application through the global.
    gTandoAppBase = this;

    mOrientation = GetStartupOrientation();
    GetWidthHeightForOrientation(mOrientation, &mWidth, &mHeight);

    mContentUpdater = ContentUpdater::Make();
    mMusicVolume = 0.85;
    mSfxVolume = 0.85;
    // Only the base part of the application exists at this point: a virtual call on it would run
    // TandoAppBase's version, not the game's.
    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);
}

TandoAppBase::~TandoAppBase()
{
    // The derived part is already destroyed here, so virtual calls made inside Shutdown, such as
    // WriteToRegistry, reach TandoAppBase's versions.
    TandoAppBase::Shutdown();
    WaitForLoadingThread();

    // Dialogs go while the widget manager still exists, since each has to be taken out of it
    // before deletion. mDialogList holds the same pointers and is only cleared.
    for (auto& entry : mDialogMap) {
        mWidgetManager->RemoveWidget(entry.second);
        delete entry.second;
    }
    mDialogMap.clear();
    mDialogList.clear();

    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;
    // Comes after the dialogs and both managers are deleted, because handles point into the image
    // cache and must be gone first.
    DeleteSharedImages();

    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    if (gTandoAppBase == this)
        gTandoAppBase = nullptr;

    delete mContentUpdater;
    mContentUpdater = nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

void TandoAppBase::Init()
{
    if (mShutdownRequested)
        return;

    InitPropertiesHook();
    // The settings are read before PreDisplayHook, so that hook already sees the stored values.
    ReadFromRegistry();
    srandom(Win32Emulation::GetTickCount());
    PreDisplayHook();

    if (mOrientation == UI_ORIENTATION_LANDSCAPE_RIGHT) {
        Popup("*** STARTING LANDSCAPE RIGHT ***");
        SetWorldRotation(-90.0f);
    } else if (mOrientation == UI_ORIENTATION_LANDSCAPE_LEFT) {
        Popup("*** STARTING LANDSCAPE LEFT ***");
        SetWorldRotation(90.0f);
    }

    mLocaleCode = GetPreferredOSLocale();
    mLanguageCode = GetPreferredOSLang();

    InitGraphics();
    mWidgetManager->Resize(mWidth, mHeight);

    // An object that is already set, for instance by one of the hooks above, is kept. The volumes
    // are applied after creation so that they reach the new objects.
    if (!mSoundManager)
        mSoundManager = new CoreAudioSoundManager();
    SetSfxVolume(mSfxVolume);
    if (!mMusicInterface)
        mMusicInterface = CreateMusicInterface();
    SetMusicVolume(mMusicVolume);

    InitHook();
    // Set after InitHook, so the hook itself still sees an application that is not initialized.
    mInitialized = true;
}

void TandoAppBase::Start()
{
    if (mLoadOnThread)
        StartLoadingThread();
}

void TandoAppBase::Shutdown()
{
    // The game's loading procedure runs on the game's own object, which is
    // torn down right after Shutdown: let it finish first.
    WaitForLoadingThread();

    ProcessSafeDeleteList();
    // Skipping the write when the settings were never read keeps a run that ended early from
    // replacing the stored values with defaults.
    if (mSettingsRead && !WriteToRegistry())
        Log(LogLevel::Error, "App", "The settings could not be saved; the old ones stay");
}

// ---------------------------------------------------------------------------
// Frame driver

bool TandoAppBase::UpdateApp()
{
    Process(true);
    return true;
}

bool TandoAppBase::Process(bool)
{
    double now = GetCurrentAbsoluteTime();
    // The first call gets a remainder of one step, so it runs one update at once. The negative
    // case follows a clock that went backwards: 0.005 carried and a jump of -0.02 leave -0.015, no
    // step runs, and the next call starts afresh here.
    if (mPreviousUpdateTime == 0.0 || mStepRemainder < 0.0) {
        mPreviousUpdateTime = now;
        mStepRemainder = kStepSeconds;
    }

    // With 0.005 s carried and 0.017 s elapsed, 0.022 s are available: two steps run and about
    // 0.002 s are carried on.
    double available = (now - mPreviousUpdateTime) + mStepRemainder;
    if (available > kMaxFrameSeconds)
        available = kMaxFrameSeconds;

    while (available >= kStepSeconds) {
        available -= kStepSeconds;
        UpdateFrames();
    }

    mStepRemainder = available;
    mPreviousUpdateTime = now;
    return true;
}

void TandoAppBase::UpdateFrames()
{
    // The loading thread writes the done flag last, so its results are complete here. The second
    // flag is set before the call, which keeps the hook from running twice even if it leads back
    // into an update.
    if (mLoadingThreadDone && !mLoadingCompletedCalled) {
        mLoadingCompletedCalled = true;
        LoadingThreadCompleted();
    }

    ++mUpdateCount;
    mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    CleanSharedImages();
    // Deletion comes last, so a widget queued during this step stays valid until its updates are
    // over. Images released by these deletions wait for a later clean-up pass.
    ProcessSafeDeleteList();
}

bool TandoAppBase::Is3DAccelerated()
{
    return true;
}

bool TandoAppBase::DrawDirtyStuff()
{
    return mWidgetManager->DrawScreen();
}

void TandoAppBase::Redraw(TRect<int>*)
{
    mWidgetManager->MarkAllDirty();
}

bool TandoAppBase::UpdateAllowInputTimeStamp()
{
    // A separate read and clear could lose a flag raised by the loading thread between the two.
    return mUpdateAllowInputTimeStamp.exchange(false);
}

uint32_t TandoAppBase::HSLToRGB(int hue, int saturation, int lightness)
{
    // The Tando:: prefix is needed: without it the name would find this member and call itself
    // without end.
    return Tando::HSLToRGB(hue, saturation, lightness);
}

// ---------------------------------------------------------------------------
// Hooks with nothing to do in the framework

void TandoAppBase::LoadingThreadCompleted() {}
// Runs in Init when graphics, sound and music objects exist.
void TandoAppBase::InitHook() {}
void TandoAppBase::ShutdownHook() {}
void TandoAppBase::PreTerminate() {}
void TandoAppBase::LoadingThreadProc() {}
// Runs in Init before the start-up rotation is set and before graphics exist.
void TandoAppBase::PreDisplayHook() {}
void TandoAppBase::AccelerometerDidAccelerate(double, double, double, double) {}
void TandoAppBase::DoMemoryWarning() {}
void TandoAppBase::AppEnteredBackground() {}
// Runs first in Init, before the stored settings are read.
void TandoAppBase::InitPropertiesHook() {}
void TandoAppBase::ImagePickerDone() {}
void TandoAppBase::ImagePickerCancelled() {}
void TandoAppBase::MoviePlayerContentPreloadDidFinish(bool) {}
void TandoAppBase::MoviePlayerPlaybackDidFinish() {}
void TandoAppBase::MoviePlayerScalingModeDidChange() {}
void TandoAppBase::ShakeBegan(double) {}
void TandoAppBase::ShakeEnded(double) {}
void TandoAppBase::ShakeCancelled(double) {}

bool TandoAppBase::OpenURL(const std::string& url)
{
    // Qualified for the same reason as in HSLToRGB: the unqualified name would convert the text
    // back to a string and recurse.
    return Tando::OpenURL(url.c_str());
}

// ---------------------------------------------------------------------------
// Keyboard

void TandoAppBase::KeyboardWillShow(TRect<int>& rect)
{
    // The rectangle is passed on as it came; unlike touches, it is not mapped to logical pixels
    // here. The other three keyboard handlers do the same.
    mWidgetManager->KeyboardWillShow(rect);
}

void TandoAppBase::KeyboardDidShow(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidShow(rect);
}

void TandoAppBase::KeyboardWillHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardWillHide(rect);
}

void TandoAppBase::KeyboardDidHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidHide(rect);
}

} // namespace Tando
