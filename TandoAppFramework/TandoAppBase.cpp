/*
 * Runs the application from construction to teardown and passes platform events on to the managers
 * it owns. Init prepares graphics, sound and music and then calls the game's hook, and Start may
 * launch the loading thread. Process turns elapsed time into fixed steps, and each step in
 * UpdateFrames advances widgets and music and then deletes queued widgets. Touches are converted
 * to logical coordinates for the current orientation before the widget manager gets them. The
 * loading thread reports back through the mLoading members, and Shutdown waits for it before
 * teardown goes on.
 */
#include "TandoAppFramework/TandoAppBase.h"

#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/AutoCrit.h"
#include "TandoAppFramework/CoreAudioMusicInterface.h"
#include "TandoAppFramework/CoreAudioSoundManager.h"
#include "TandoAppFramework/Dialog.h"
#include "TandoAppFramework/MusicInterface.h"
#include "TandoAppFramework/PlatformFunctions.h"
#include "TandoAppFramework/ResourceManager.h"
#include "TandoAppFramework/SoundInstance.h"
#include "TandoAppFramework/SoundManager.h"
#include "TandoAppFramework/StringUtils.h"
#include "TandoAppFramework/VertexBatch.h"
#include "TandoAppFramework/Widget.h"
#include "TandoAppFramework/WidgetManager.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Tando {

TandoAppBase* gTandoAppBase = nullptr;

std::atomic<bool> TandoAppBase::mUpdateAllowInputTimeStamp(false);
std::string TandoAppBase::mResPathPrefix;

namespace {

// Time of the last Process call, 0 before the first. One per program, like
// the application itself; kept outside the function only so tests can reset it.
double sPreviousUpdateTime = 0.0;

constexpr double kStepSeconds = 0.01;       // 100 update steps a second
constexpr double kMaxFrameSeconds = 0.1;    // at most 10 steps a frame; a longer stall is dropped

} // namespace

void Popup(const std::string& text)
{
    // Written by length, not as a format string, so percent signs and embedded zero characters
    // come out as they are.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height)
{
    // The physical size is taken as the portrait one. Everything else, UI_ORIENTATION_UNKNOWN
    // included, gets width and height swapped.
    if (orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
        *width = GetPhysicalDisplayWidth();
        *height = GetPhysicalDisplayHeight();
    } else {
        *width = GetPhysicalDisplayHeight();
        *height = GetPhysicalDisplayWidth();
    }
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
      mAudioSessionActive(false),
      mMusicOn(false),
      mStepRemainder(0.0),
      mContentUpdater(nullptr)
{
    // Set before the managers are created, so code they run while being built can already reach
    // the application through the global.
    gTandoAppBase = this;
    mUpdateAllowInputTimeStamp = false;

    // The size depends on the orientation, so this order matters. Init later hands the same size
    // to the widget manager.
    mOrientation = GetStartupOrientation();
    GetWidthHeightForOrientation(mOrientation, &mWidth, &mHeight);

    mContentUpdater = new DynamicContent::ContentUpdateDriver();
    mMusicVolume = 0.85;
    mSfxVolume = 0.85;
    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);
}

TandoAppBase::~TandoAppBase()
{
    // The derived part of the object is already gone here, so only this class's own version can
    // run.
    TandoAppBase::Shutdown();
    WaitForLoadingThread();

    // Dialogs are taken out of the widget manager before they are deleted, so this has to come
    // before the manager itself goes. The map is what owns them; mDialogList is merely cleared.
    for (auto& entry : mDialogMap) {
        mWidgetManager->RemoveWidget(entry.second);
        delete entry.second;
    }
    mDialogMap.clear();
    mDialogList.clear();

    delete mWidgetManager;
    mWidgetManager = nullptr;
    // Goes before the sound manager, because the resource manager frees its sounds through it.
    delete mResourceManager;
    mResourceManager = nullptr;

    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    // Another application object may have taken over the global since; its pointer must stay.
    if (gTandoAppBase == this)
        gTandoAppBase = nullptr;

    delete mContentUpdater;
    mContentUpdater = nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

void TandoAppBase::Init()
{
    // A shutdown requested this early leaves everything below uncreated and mInitialized false.
    if (mShutdownRequested)
        return;

    // The hook comes first, so properties set there are in place before the settings are read.
    // PreDisplayHook likewise runs before any graphics setup.
    InitPropertiesHook();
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
    // Needs the width and height chosen in the constructor for the startup orientation.
    mWidgetManager->Resize(mWidth, mHeight);

    // One that already exists is kept, so an earlier step may install its own sound manager; the
    // same goes for the music interface below.
    if (!mSoundManager)
        mSoundManager = new CoreAudioSoundManager();
    // Passing the member back to its own setter pushes the stored volume, or 0 while muted, to the
    // new sound manager.
    SetSfxVolume(mSfxVolume);
    if (!mMusicInterface)
        mMusicInterface = CreateMusicInterface();
    SetMusicVolume(mMusicVolume);

    // Runs last, when graphics, sound and music can all be used; mInitialized is still false
    // during the call.
    InitHook();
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

    // Comes after the wait, so a widget that the loading procedure queued is handled here too.
    ProcessSafeDeleteList();
    if (mSettingsRead)
        WriteToRegistry();
}

// ---------------------------------------------------------------------------
// Frame driver

bool TandoAppBase::UpdateApp()
{
    Process(true);
    return true;
}

// Runs as many fixed steps as the elapsed time holds and carries the rest over. With 0.004 s left
// and 0.017 s passed, 0.021 s is available: two steps run and about 0.001 s remains.
bool TandoAppBase::Process(bool)
{
    double now = GetCurrentAbsoluteTime();
    // The first call starts with exactly one step in hand, so it updates at once. If the clock
    // jumps back, the remainder can turn negative; the next call then starts afresh here instead
    // of waiting for time to catch up.
    if (sPreviousUpdateTime == 0.0 || mStepRemainder < 0.0) {
        sPreviousUpdateTime = now;
        mStepRemainder = kStepSeconds;
    }

    // Capping here bounds the work after a stall: 2 s away from the loop still gives at most ten
    // steps, and the lost time is not made up.
    double available = (now - sPreviousUpdateTime) + mStepRemainder;
    if (available > kMaxFrameSeconds)
        available = kMaxFrameSeconds;

    while (available >= kStepSeconds) {
        available -= kStepSeconds;
        UpdateFrames();
    }

    mStepRemainder = available;
    sPreviousUpdateTime = now;
    return true;
}

void TandoAppBase::ResetUpdateClockForTests()
{
    // The remainder needs no reset, because the next Process call replaces it when it finds a time
    // of 0.
    sPreviousUpdateTime = 0.0;
}

void TandoAppBase::UpdateFrames()
{
    // The loading thread only sets its done flag; the follow-up call is made here, on the thread
    // that runs the updates. The called flag is set first, so a nested update cannot make the call
    // twice.
    if (mLoadingThreadDone && !mLoadingCompletedCalled) {
        mLoadingCompletedCalled = true;
        LoadingThreadCompleted();
    }

    ++mUpdateCount;
    mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    CleanSharedImages();
    // Deletion comes last in the step, after the widget manager has finished its own walk.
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
    // The rectangle is ignored; the whole screen is marked.
    mWidgetManager->MarkAllDirty();
}

bool TandoAppBase::UpdateAllowInputTimeStamp()
{
    // Reads and clears in one atomic step, so a flag set once is answered with true once, even
    // with several threads involved.
    return mUpdateAllowInputTimeStamp.exchange(false);
}

// Takes hue, saturation and lightness in 0..255 and returns opaque 0xAARRGGBB. For h 0, s 255, l
// 127 the largest component is 254 and the smallest 0, giving 0xFFFE0000. With s 0 all three
// components equal l, so the result is grey.
uint32_t TandoAppBase::HSLToRGB(int h, int s, int l)
{
    // The integer divisions before the conversion to double are part of the
    // result: the game's colours depend on this exact rounding.
    double v = l <= 127 ? static_cast<double>(l * (s + 255) / 255)
                        : static_cast<double>((l + s) - (l * s) / 255);
    int m = static_cast<int>(2 * l - v);
    int sextant = (h * 6) / 256;
    // The distance into the sextant can slightly pass 255 because the sextant start is rounded
    // down. For h 85 the sextant is 1 and starts at 42, so the fraction is 43 * 6 = 258.
    int fraction = (h - (sextant * 256) / 6) * 6;
    double spread = (v - m) * fraction;
    int rising = static_cast<int>(m + spread / 255.0);
    if (rising > 255)
        rising = 255;
    // With that 258 and components 254 and 0 this comes to -2, which the clamp turns into 0. The
    // clamp on rising guards the other end.
    int falling = static_cast<int>(spread / -255.0 + v);
    if (falling < 0)
        falling = 0;
    int top = static_cast<int>(v);

    int red, green, blue;
    // Each sextant fixes which channel is largest, which smallest and which moves between them.
    // The default covers sextant 0 and also h 256, which gives the same colour as h 0.
    switch (sextant) {
    case 1: red = falling; green = top; blue = m; break;
    case 2: red = m; green = top; blue = rising; break;
    case 3: red = m; green = falling; blue = top; break;
    case 4: red = rising; green = m; blue = top; break;
    case 5: red = top; green = m; blue = falling; break;
    default: red = top; green = rising; blue = m; break;
    }
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// ---------------------------------------------------------------------------
// Hooks with nothing to do in the framework

void TandoAppBase::LoadingThreadCompleted() {}
void TandoAppBase::DeviceOrientationChanged(UI_ORIENTATION) {}
// Called by Init once graphics, sound and music are set up.
void TandoAppBase::InitHook() {}
void TandoAppBase::ShutdownHook() {}
void TandoAppBase::PreTerminate() {}
// Runs on the loading thread, not on the one that runs the updates. The application object must
// outlive it, which WaitForLoadingThread ensures.
void TandoAppBase::LoadingThreadProc() {}
void TandoAppBase::PreDisplayHook() {}
void TandoAppBase::AccelerometerDidAccelerate(double, double, double, double) {}
void TandoAppBase::DoMemoryWarning() {}
void TandoAppBase::ModalOpen() {}
void TandoAppBase::ModalClose() {}
void TandoAppBase::AppEnteredBackground() {}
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
    // The qualification is needed: a plain OpenURL would find this method, turn the pointer back
    // into a string and call itself without end.
    return Tando::OpenURL(url.c_str());
}

// ---------------------------------------------------------------------------
// Orientation, keyboard and touches

bool TandoAppBase::OrientationIsPortrait(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN;
}

bool TandoAppBase::OrientationIsLandscape(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT;
}

bool TandoAppBase::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION)
{
    return !mRotationLocked;
}

void TandoAppBase::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    // Sorting the two sides first makes this repeatable: 320 by 480 becomes 480 by 320 for
    // landscape, and a second landscape notice changes nothing. With the touch transform on, the
    // size is left alone.
    if (!mTouchTransformOn) {
        int small = mWidth < mHeight ? mWidth : mHeight;
        int large = mWidth < mHeight ? mHeight : mWidth;
        if (orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
            mWidth = small;
            mHeight = large;
        } else {
            mWidth = large;
            mHeight = small;
        }
    }
    // Runs after the size change, so graphics are set up for the new width and height.
    InitGraphics();
    mWidgetManager->InterfaceOrientationChanged(orientation);
    // Stored last: the renderer and the widgets still see the old code.
    mOrientation = orientation;
}

void TandoAppBase::KeyboardWillShow(TRect<int>& rect)
{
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

// mWidth and mHeight are the logical size, already swapped for landscape. With 480 by 320 in
// landscape left, the screen point (20, 100) becomes (100, 300). For other orientations the
// outputs are not written, so the caller must fill them beforehand.
void TandoAppBase::MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY)
{
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    switch (mOrientation) {
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *outX = w - x;
        *outY = h - y;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *outX = y;
        *outY = h - x;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *outX = w - y;
        *outY = x;
        break;
    default:
        // Portrait view points are already logical: the caller's point stays.
        break;
    }
}

// The inverse of the mapping above: in landscape left at 480 by 320, (100, 300) goes back to (20,
// 100). Unlike that mapping it answers (-1, -1) for an unknown orientation.
void TandoAppBase::MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY)
{
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    switch (mOrientation) {
    case UI_ORIENTATION_PORTRAIT:
        *outX = x;
        *outY = y;
        break;
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *outX = w - x;
        *outY = h - y;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *outX = h - y;
        *outY = x;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *outX = y;
        *outY = w - x;
        break;
    default:
        *outX = -1.0f;
        *outY = -1.0f;
        break;
    }
}

void TandoAppBase::TransformTouch(_Touch* touch)
{
    // The coordinates are passed by value, so the same fields can serve as input and output, and
    // they keep their value when the mapping writes nothing.
    MapScreenPointToLogicalPoint(touch->location.mX, touch->location.mY, &touch->location.mX, &touch->location.mY);
    MapScreenPointToLogicalPoint(touch->previousLocation.mX, touch->previousLocation.mY,
                                 &touch->previousLocation.mX, &touch->previousLocation.mY);
}

void TandoAppBase::DeluxeTransformPoint(TPoint<float>& point)
{
    // The matrix is stored by columns, with the translation in elements 12 and 13. With m[0] 2,
    // m[4] 0 and m[12] 10, an x of 5 becomes 20.
    const float* m = mTouchTransform;
    // Both coordinates are saved first, because the new y still needs the old x.
    float x = point.mX;
    float y = point.mY;
    point.mX = m[0] * x + m[4] * y + m[12];
    point.mY = m[1] * x + m[5] * y + m[13];
}

void TandoAppBase::TouchBegan(_Touch* touch)
{
    // The matrix is applied before the orientation mapping, which expects screen points. The touch
    // is changed in place, so the caller must pass fresh screen coordinates each time; moved and
    // ended touches work the same way.
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchBegan(touch);
}

void TandoAppBase::TouchMoved(_Touch* touch)
{
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchMoved(touch);
}

void TandoAppBase::TouchEnded(_Touch* touch)
{
    if (mTouchTransformOn)
        DeluxeTransformPoint(touch->location);
    TransformTouch(touch);
    mWidgetManager->TouchEnded(touch);
}

void TandoAppBase::TouchesCanceled()
{
    mWidgetManager->TouchesCanceled();
}

// ---------------------------------------------------------------------------
// Settings and properties

// Minimal form for now: the settings store is not kept yet.
void TandoAppBase::ReadFromRegistry()
{
    // Shutdown calls WriteToRegistry only when this is set, so an application that never got as
    // far as reading its settings does not write them either.
    mSettingsRead = true;
}

void TandoAppBase::WriteToRegistry() {}

// Each type has its own map and nothing is converted between them: a key stored with SetInteger is
// unknown here and yields the default. Looking up with find also keeps a missing key from being
// added.
bool TandoAppBase::GetBoolean(const std::string& key, bool defaultValue) const
{
    auto it = mBoolProperties.find(key);
    return it != mBoolProperties.end() ? it->second : defaultValue;
}

int TandoAppBase::GetInteger(const std::string& key, int defaultValue) const
{
    auto it = mIntProperties.find(key);
    return it != mIntProperties.end() ? it->second : defaultValue;
}

double TandoAppBase::GetDouble(const std::string& key, double defaultValue) const
{
    auto it = mDoubleProperties.find(key);
    return it != mDoubleProperties.end() ? it->second : defaultValue;
}

TandoString TandoAppBase::GetString(const std::string& key, const TandoString& defaultValue) const
{
    // A stored text is converted on each successful lookup; the default is returned as given.
    auto it = mStringProperties.find(key);
    return it != mStringProperties.end() ? WStringToTandoString(it->second) : defaultValue;
}

TandoString TandoAppBase::GetString(const std::string& key) const
{
    return GetString(key, TandoString());
}

std::vector<std::string> TandoAppBase::GetStringList(const std::string& key) const
{
    auto it = mStringListProperties.find(key);
    return it != mStringListProperties.end() ? it->second : std::vector<std::string>();
}

void TandoAppBase::SetBoolean(const std::string& key, bool value)
{
    mBoolProperties[key] = value;
}

void TandoAppBase::SetInteger(const std::string& key, int value)
{
    mIntProperties[key] = value;
}

void TandoAppBase::SetDouble(const std::string& key, double value)
{
    mDoubleProperties[key] = value;
}

void TandoAppBase::SetString(const std::string& key, const TandoString& value)
{
    // This map takes the latest value, so repeating a numeric key changes what GetString returns
    // while the table keeps its first text.
    mStringProperties[key] = value;
    // The properties file supplies the localised texts under numeric keys;
    // the first text given for an id wins.
    int id = 0;
    // The key "12" also sets text 12 in the table; a key that is not a number stays a plain
    // property.
    if (StringToInt(key, &id))
        mLocTable.SetString(id, value, false);
}

void TandoAppBase::ShowResourceError(bool)
{
    Popup(mResourceManager->GetErrorText());
}

// ---------------------------------------------------------------------------
// Dialogs and deferred deletion

Dialog* TandoAppBase::GetDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it != mDialogMap.end() ? it->second : nullptr;
}

int TandoAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

// Turns a dialog's button into an application-wide button id: for dialog 5, button 1000 becomes
// 2005 and button 1001 becomes 3005, and other buttons are ignored. Two dialog ids must not differ
// by exactly 1000, or these results coincide.
void TandoAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (buttonId == 1000)
        ButtonPress(dialogId + 2000);
    else if (buttonId == 1001)
        ButtonPress(dialogId + 3000);
}

void TandoAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == 1000)
        ButtonDepress(dialogId + 2000);
    else if (buttonId == 1001)
        ButtonDepress(dialogId + 3000);
}

void TandoAppBase::SafeDeleteWidget(Widget* widget)
{
    // Records the current update depth, which decides when the widget may go. Queue a widget only
    // once, since each entry deletes its pointer.
    mSafeDeleteList.push_back(WidgetSafeDeleteInfo{mUpdateDepth, widget});
}

void TandoAppBase::ProcessSafeDeleteList()
{
    // A widget's destructor may queue more widgets; they are appended behind
    // the cursor and reached in this same walk.
    auto it = mSafeDeleteList.begin();
    while (it != mSafeDeleteList.end()) {
        // A widget queued at depth 2 stays while the depth is 3, because the outer update may
        // still be using it, and goes once the depth is back to 2 or less.
        if (it->mUpdateDepth >= mUpdateDepth) {
            Widget* widget = it->mWidget;
            // Emptied first, so the list holds no pointer to a half-destroyed widget while its
            // destructor runs. The entry is erased only afterwards, so the next position takes in
            // whatever the destructor appended.
            it->mWidget = nullptr;
            delete widget;
            it = mSafeDeleteList.erase(it);
        } else {
            ++it;
        }
    }
}

// Minimal form for now: there is no shared-image cache yet.
void TandoAppBase::CleanSharedImages()
{
    AutoCrit lock(GraphicsCritSect);
    if (mSharedImagePurgePending)
        mSharedImagePurgePending = false;
}

// ---------------------------------------------------------------------------
// Sound and music

void TandoAppBase::PlaySample(int soundId)
{
    // A sample is dropped silently when there is no sound manager yet or no instance is available.
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance)
        instance->Play(false, true);
}

void TandoAppBase::PlaySample(int soundId, int pan)
{
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance) {
        // Set before playing, so the sound begins at the requested position.
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

double TandoAppBase::GetMasterVolume()
{
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

double TandoAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double TandoAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool TandoAppBase::IsMuted()
{
    // Mutes are counted, so two Mute calls need two Unmute calls before sound returns.
    return mMuteCount > 0;
}

void TandoAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void TandoAppBase::SetMusicVolume(double volume)
{
    // The requested volume is stored even while muted and only the output gets 0. After a mute at
    // 0.85, GetMusicVolume still answers 0.85, and the last Unmute sends that value again.
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0f : static_cast<float>(volume));
}

void TandoAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void TandoAppBase::Mute(bool)
{
    ++mMuteCount;
    // Calling the setters with the stored values changes nothing in them, but makes both outputs
    // follow the new count.
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void TandoAppBase::Unmute(bool)
{
    // An Unmute without a matching Mute leaves the count at 0, so it cannot cancel a later Mute.
    if (mMuteCount > 0)
        --mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

MusicInterface* TandoAppBase::CreateMusicInterface()
{
    if (mNoMusic)
        return new MusicInterface();
    return new CoreAudioMusicInterface();
}

// Minimal form for now: there is no audio session to talk to.
void TandoAppBase::ActivateAudioSession()
{
    if (mAudioSessionActive)
        return;
    // No other program's audio can be detected here, so music is allowed.
    mMusicOn = true;
    mAudioSessionActive = true;
}

void TandoAppBase::DeactivateAudioSession()
{
    mAudioSessionActive = false;
}

void TandoAppBase::GotFocus()
{
    // Comes first because it sets mMusicOn, which decides below whether the music is enabled.
    ActivateAudioSession();
    if (mSoundManager)
        mSoundManager->Enable(true);
    if (mMusicInterface)
        mMusicInterface->Enable(mMusicOn);
}

void TandoAppBase::LostFocus()
{
    // The reverse of GotFocus: both outputs are switched off before the session is given up.
    if (mMusicInterface)
        mMusicInterface->Enable(false);
    if (mSoundManager)
        mSoundManager->Enable(false);
    DeactivateAudioSession();
}

// ---------------------------------------------------------------------------
// Loading thread

void TandoAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    // Set before the thread exists, so WaitForLoadingThread cannot miss it. It is not cleared
    // afterwards, so a second call does nothing.
    mLoadingThreadStarted = true;
    // Detached: WaitForLoadingThread watches mLoadingThreadDone instead of joining.
    std::thread(&TandoAppBase::LoadingThreadProcStub, static_cast<void*>(this)).detach();
}

void TandoAppBase::LoadingThreadProcStub(void* data)
{
    TandoAppBase* app = static_cast<TandoAppBase*>(data);
    // The context surrounds the loading procedure on the same thread and is released before the
    // done flag is raised.
    void* context = CreateThreadContext();
    app->LoadingThreadProc();
    DestroyThreadContext(context);
    // The last touch of the application: it may be deleted from here on.
    app->mLoadingThreadDone = true;
}

// Minimal form for now: the loading thread gets no GL context of its own yet.
void* TandoAppBase::CreateThreadContext()
{
    AutoCrit lock(GraphicsCritSect);
    return nullptr;
}

void TandoAppBase::DestroyThreadContext(void*)
{
    AutoCrit lock(GraphicsCritSect);
}

void TandoAppBase::WaitForLoadingThread()
{
    // Returns at once when no thread was started. It must not be called from the loading thread,
    // whose done flag is raised only after its procedure returns, nor while holding
    // GraphicsCritSect, which that thread takes on its way in and out.
    while (mLoadingThreadStarted && !mLoadingThreadDone)
        Sleep(20);
}

double TandoAppBase::GetLoadingThreadProgress()
{
    if (mLoadingCompletedCalled)
        return 1.0;
    if (!mLoadingThreadStarted)
        return 0.0;
    // Read once, so the test for zero and the division use the same number even if the loading
    // thread changes the count in between.
    int count = mLoadingTaskCount;
    if (count == 0)
        return 0.0;
    // Three of four tasks give 0.75, and more tasks done than counted still gives 1.0. That value
    // can appear before LoadingThreadCompleted has run, so it does not prove that loading is over.
    double progress = static_cast<double>(mLoadingTasksDone) / static_cast<double>(count);
    return progress < 1.0 ? progress : 1.0;
}

} // namespace Tando
