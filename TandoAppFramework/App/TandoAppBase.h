#pragma once

// The root object of the framework. Exactly one exists while the program runs
// (the game's application class, derived through TandoApp); the shell reaches
// it only through the bridge functions, and game code through gTandoAppBase.
// It owns the framework services and drives start-up, the fixed-step update
// (100 steps a second whatever the frame rate), the draw and shutdown.

#include "TandoAppFramework/App/Touch.h"
#include "TandoAppFramework/App/UIOrientation.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TRect.h"
#include "TandoAppFramework/Base/TandoString.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Graphics/SharedImage.h"
#include "TandoAppFramework/Graphics/SharedImageRef.h"
#include "TandoAppFramework/Resources/Brevloc.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/DialogColors.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "TandoAppFramework/Widgets/WidgetSafeDeleteInfo.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Tando {

class Buffer;
class ContentUpdater;
class DDImage;
class Image;
class MemoryImage;
class Dialog;
class MusicInterface;
class ResourceManager;
class AudioSession;
class SoundManager;
class Widget;
class WidgetManager;

class TandoAppBase;

// The one application object: set by its constructor, cleared by its destructor.
extern TandoAppBase* gTandoAppBase;

// The mouse position while no finger is down.
inline constexpr TPoint<int> NO_TOUCH_MOUSE_POS(-1, -1);

// Writes the text and a line break to the standard output. The framework
// reports its errors this way; nothing is shown to the player.
void Popup(const std::string& text);

// The logical screen size for an orientation: portrait (1, 2) gets the
// physical display's width and height, every other code the other way round.
void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height);

// The text encoding of the settings store's texts and keys: the platform's
// code for UTF-8, 0x08000100.
uint32_t GetApplicationTextEncoding();

class TandoAppBase : public ButtonListener, public DialogListener {
public:
    // Raised by this application's resource manager when it has loaded or
    // deleted a group (possibly on the loading thread); read and cleared on
    // the main thread by UpdateAllowInputTimeStamp, so the shell drops
    // touches made meanwhile.
    std::atomic<bool> mUpdateAllowInputTimeStamp{false};
    // The display class (0, 1, 2), its layout scale factor and its resource
    // folder prefix, which the resource manager puts in front of resource
    // paths. Set once by the game's application constructor.
    int mResoultionType = 0;
    int mLayoutScaleFactor = 1;
    std::string mResPathPrefix;

    std::string mProductName;
    TandoString mTitle;
    int mUpdateDepth; // recorded with each deferred deletion
    // Logical screen size in pixels for the current interface orientation.
    int mWidth;
    int mHeight;
    double mMusicVolume;               // 0..1
    double mSfxVolume;                 // 0..1
    WidgetManager* mWidgetManager;     // owned
    std::map<int, Dialog*> mDialogMap; // registered dialogs by id; deleted by the destructor
    std::list<Dialog*> mDialogList;    // the same dialogs in registration order
    // When set, Init does nothing and the game's loading procedure stops.
    // Read on the loading thread.
    std::atomic<bool> mShutdownRequested;
    bool mInitialized;
    MusicInterface* mMusicInterface; // owned; made by Init
    int mMuteCount;                  // outstanding Mute calls
    // Shared images by (upper-cased name, upper-cased variant). Changed only
    // under the graphics lock; entries never move, so handles point at them.
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImageCache;
    // Set when some entry's count drops to 0 (on any thread); the next
    // clean-up pass runs only when it is set.
    std::atomic<bool> mSharedImagePurgePending;
    bool mNoMusic;                                   // Init then makes the silent music interface
    int mUpdateCount;                                // update steps run so far
    SoundManager* mSoundManager;                     // owned; made by Init
    std::list<WidgetSafeDeleteInfo> mSafeDeleteList; // oldest first
    bool mLoadOnThread;                              // Start starts the loading thread only when set

    // The loading thread's hand-over to the main thread. The loading thread
    // writes these while frames run, so they are atomic; mLoadingThreadDone
    // is its last write.
    std::atomic<bool> mLoadingThreadStarted;
    std::atomic<bool> mLoadingThreadDone;
    bool mLoadingCompletedCalled; // main thread only
    std::atomic<bool> mLoadingFailed;
    std::atomic<int> mLoadingTaskCount; // resources the loading procedure will load
    std::atomic<int> mLoadingTasksDone; // resources it has loaded

    std::string mLocaleCode;
    std::string mLanguageCode;

    std::map<std::string, TandoString> mStringProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, std::vector<std::string>> mStringListProperties;

    Brevloc mLocTable;
    // The captions of the dialogs' yes/no and OK/Cancel buttons, read each
    // time a dialog is built; the game puts its localised ones here.
    struct DialogCaptions {
        std::wstring mYes = L"YES";
        std::wstring mNo = L"NO";
        std::wstring mOk = L"OK";
        std::wstring mCancel = L"CANCEL";
    };
    DialogCaptions mDialogCaptions;
    // The colours every dialog is built with.
    DialogColors mDialogColors;
    bool mSettingsRead;                // Shutdown writes the settings back only when set
    ResourceManager* mResourceManager; // owned

    UI_ORIENTATION mOrientation;
    bool mRotationLocked;
    bool mTouchTransformOn;
    // 4 x 4 in column order: element (row r, column c) is number 4c + r.
    float mTouchTransform[16];

    AudioSession* mAudioSession; // not owned; the platform's unless set
    bool mAudioSessionActive;
    bool mMusicOn;

    double mStepRemainder;           // seconds carried from one update call to the next
    double mPreviousUpdateTime;      // of the last Process call, 0 before the first
    ContentUpdater* mContentUpdater; // owned; null without a registered maker

    TandoAppBase();

    TandoAppBase(const TandoAppBase&) = delete;
    TandoAppBase& operator=(const TandoAppBase&) = delete;

    // One fixed update step of 0.01 s.
    virtual void UpdateFrames();
    // The fixed-step driver: runs UpdateFrames once per whole 0.01 s since the
    // last call, at most 10 times, and carries the rest. The argument is unused.
    virtual bool Process(bool allowSleep);
    // Runs once on the main thread, at the first step after the loading thread ended.
    virtual void LoadingThreadCompleted();
    virtual ~TandoAppBase();
    virtual void DeviceOrientationChanged(UI_ORIENTATION orientation);
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual bool OrientationIsPortrait(UI_ORIENTATION orientation);
    virtual bool OrientationIsLandscape(UI_ORIENTATION orientation);
    // The keyboard's rectangle, passed on to every widget.
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);
    virtual MusicInterface* CreateMusicInterface();
    virtual void InitHook();
    virtual void ShutdownHook();
    virtual void PreTerminate();
    // Runs on the loading thread.
    virtual void LoadingThreadProc();
    // False when the settings could not be written; the old ones stay.
    [[nodiscard]] virtual bool WriteToRegistry();
    virtual void ReadFromRegistry();
    // A volume of 0..1 as the whole percent it is stored as, rounded, so that
    // a percent read back is written back unchanged.
    static int VolumePercent(double volume);
    virtual void PreDisplayHook();
    // Queues the widget for deletion at the end of the current update step.
    // The caller removes it from its parent first.
    virtual void SafeDeleteWidget(Widget* widget);
    virtual bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation);
    virtual void AccelerometerDidAccelerate(double x, double y, double z, double timestamp);
    virtual void Shutdown();
    virtual void DoMemoryWarning();
    virtual bool OpenURL(const std::string& url);
    virtual void Start();
    virtual void Init();
    virtual void PlaySample(int soundId);
    virtual void PlaySample(int soundId, int pan);
    // Needs the sound manager, that is Init.
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    // Needs the sound manager, that is Init.
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    // Mutes nest; the argument is unused.
    virtual void Mute(bool autoMute = false);
    virtual void Unmute(bool autoMute = false);
    // 0..1.
    virtual double GetLoadingThreadProgress();
    // A new image from the texture file or picture file of the name, or null;
    // the caller owns it. Picture pixels are premultiplied and converted to
    // the format (0 = RGBA 8888); texture files keep their own format. The
    // bool is unused.
    [[nodiscard]] virtual DDImage* GetImage(const std::string& name, PixelFormat format, bool unused);
    [[nodiscard]] virtual DDImage* GetImage(const std::string& name, bool unused);
    // Stores the image under (name, variant) unless the key exists; the cache
    // then owns it, else it stays the caller's. *created (when given) tells
    // which.
    virtual SharedImageRef SetSharedImage(const std::string& name, const std::string& variant, DDImage* image,
                                          bool* created = nullptr);
    // A handle on the cached image of (name, variant), loading it when the key
    // is new. A name starting with '!' gives an empty image (no texture) for
    // the caller to fill. A failed load keeps an entry with a null image.
    virtual SharedImageRef GetSharedImage(const std::string& name, const std::string& variant, bool* created = nullptr);
    virtual SharedImageRef GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                          bool* created = nullptr);
    // Replaces any dialog under the id by a new registered one.
    virtual Dialog* DoDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                             const TandoString& footer, int buttonMode);
    // A new framework dialog, not registered; the game makes its own kind.
    virtual Dialog* NewDialog(int id, bool modal, const TandoString& header, const TandoString& lines,
                              const TandoString& footer, int buttonMode);
    // Registers the dialog (replacing any under the id), sizes it when its
    // width is 0, adds it to the widget manager and, when modal, makes it the
    // base modal layer. Each dialog object is registered once.
    virtual void AddDialog(int id, Dialog* dialog);
    virtual void AddDialog(Dialog* dialog);
    // Unregisters the dialog; with either flag takes it off the screen, with
    // deleteWidget queues it for deletion at the end of the step. False when
    // no dialog has the id.
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    virtual bool KillDialog(int id);
    virtual bool KillDialog(Dialog* dialog);
    virtual Dialog* GetDialog(int id);
    virtual int GetDialogCount();
    // Called when a modal dialog is registered or removed.
    virtual void ModalOpen();
    virtual void ModalClose();
    // Button 1000 of dialog d becomes button d + 2000 of the application,
    // button 1001 becomes d + 3000; other buttons reach nothing.
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void AppEnteredBackground();
    // Marks every widget dirty; the rectangle is unused.
    virtual void Redraw(TRect<int>* rect);
    virtual void InitPropertiesHook();
    // Once per frame: the fixed-step driver. True.
    virtual bool UpdateApp();
    virtual void ImagePickerDone();
    virtual void ImagePickerCancelled();
    virtual void MoviePlayerContentPreloadDidFinish(bool ok);
    virtual void MoviePlayerPlaybackDidFinish();
    virtual void MoviePlayerScalingModeDidChange();
    // The touch arrives in view points and leaves mapped to logical pixels
    // (the record is changed in place) before the widget manager sees it.
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled();
    virtual void ShakeBegan(double timestamp);
    virtual void ShakeEnded(double timestamp);
    virtual void ShakeCancelled(double timestamp);

    bool Is3DAccelerated();
    // Draws the screen through the widget manager; between BeginFrame and
    // EndFrame, under the graphics lock.
    bool DrawDirtyStuff();
    // Hue, saturation and lightness on 0..255 to 0xFFRRGGBB.
    uint32_t HSLToRGB(int hue, int saturation, int lightness);

    // Answers the refresh flag and clears it, in one atomic step.
    bool UpdateAllowInputTimeStamp();

    // Orientation and touch mapping.
    void MapScreenPointToLogicalPoint(float x, float y, float* outX, float* outY);
    void MapLogicalPointToScreenPoint(float x, float y, float* outX, float* outY);
    void TransformTouch(_Touch* touch);
    void DeluxeTransformPoint(TPoint<float>& point);

    // Properties, read from the properties file at start-up.
    bool GetBoolean(const std::string& key, bool defaultValue) const;
    int GetInteger(const std::string& key, int defaultValue) const;
    double GetDouble(const std::string& key, double defaultValue) const;
    TandoString GetString(const std::string& key, const TandoString& defaultValue) const;
    TandoString GetString(const std::string& key) const;
    // The list stored under the key; empty when there is none.
    std::vector<std::string> GetStringList(const std::string& key) const;
    void SetBoolean(const std::string& key, bool value);
    void SetInteger(const std::string& key, int value);
    void SetDouble(const std::string& key, double value);
    // A key that is a number also adds the text to the localisation table
    // under that number, unless the table already has one.
    void SetString(const std::string& key, const TandoString& value);
    // Prints the resource manager's error text; the argument is unused.
    void ShowResourceError(bool doExit = false);
    // Reads the properties file from the resource folder into the property
    // maps. A missing file is an error only when required; errors are printed.
    [[nodiscard]] bool LoadProperties(const std::string& fileName, bool required, bool checkSignature);
    // LoadProperties("properties/default.xml", true, false).
    [[nodiscard]] bool LoadProperties();
    // No signature scheme exists: always false.
    bool CheckSignature(const Buffer& buffer, const std::string& fileName);

    // The settings store (kept between runs; every write is on disk when it
    // answers true). Kinds: 0 text (UTF-8), 1 signed 32-bit integer, 2 data.
    // A text read needs *length + 1 bytes at buffer and fails when the text
    // and its NUL do not fit; data is stored but never read back.
    bool RegistryRead(const std::string& key, uint32_t* kind, unsigned char* buffer, uint32_t* length);
    // Text is read NUL-terminated and must be UTF-8 (the length is unused);
    // an integer is 4 bytes.
    bool RegistryWrite(const std::string& key, uint32_t kind, const unsigned char* data, uint32_t length);
    bool RegistryReadInteger(const std::string& key, int* value);
    bool RegistryWriteInteger(const std::string& key, int value);
    // Texts over 255 bytes of UTF-8 cannot be read back.
    bool RegistryReadString(const std::string& key, std::string* value);
    bool RegistryWriteString(const std::string& key, const std::string& value);

    // Whole files; paths go to the C library unchanged.
    bool FileExists(const std::string& path);
    bool EraseFile(const std::string& path);
    // The whole file or false, the buffer then unchanged. The bool is unused.
    [[nodiscard]] bool ReadBufferFromFile(const std::string& path, Buffer* buffer, bool unused = false);
    // Makes the path's folders and replaces the file by one holding exactly
    // the bytes; on false the old file is untouched.
    [[nodiscard]] bool WriteBytesToFile(const std::string& path, const void* data, size_t length);
    // Removes the temporary files that WriteBytesToFile calls cut short left
    // in folder; answers how many.
    static int RemoveInterruptedWrites(const std::string& folder);

    // Deletes the queued widgets.
    void ProcessSafeDeleteList();
    // Frees the shared images nobody holds.
    void CleanSharedImages();
    // A new render target holding a copy of the rectangle of the image, or of
    // all of it; the caller owns it. The copy is drawn through the batch, so
    // its texture holds the pixels once the batch is next drawn.
    MemoryImage* CopyImage(Image* image, const TRect<int>& rect);
    MemoryImage* CopyImage(Image* image);
    // Deletes every cached image (not sub-images) and empties the cache; the
    // destructor's step, after every handle is gone.
    void DeleteSharedImages();

    void ActivateAudioSession();
    void DeactivateAudioSession();
    // Switching music on takes the audio session from other programs.
    void EnableMusic(bool on);

    // Loading thread.
    void StartLoadingThread();
    static void LoadingThreadProcStub(void* app);
    // Gives the calling thread a GL context that shares the main one's
    // textures (none without a GL view), taken from the pool under the
    // graphics lock and made current outside it; the record
    // goes back to DestroyThreadContext, which finishes the thread's GL work
    // before giving the context up.
    static void* CreateThreadContext();
    static void DestroyThreadContext(void* context);
    // On a thread with a context of its own: its GL work is done, so another
    // context may draw the textures it made.
    static void FinishThreadTextures();
    // Blocks until the loading thread, if it was started, has finished.
    void WaitForLoadingThread();
};

} // namespace Tando
