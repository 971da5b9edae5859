#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/GameFlow.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/StatsMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Audio/MusicInterface.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Resources/ResourceManagerException.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace Tando {

namespace {

// The six update-check texts the content check may show, each kept when a
// property already gives it.
void StoreUpdateCheckTexts(GalvorApp& app)
{
    static const char* const TEXTS[][2] = {
        {"UPDATE_CHECK_TITLE", "Update Check"},
        {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
        {"UP_TO_DATE_TITLE", "Up to Date"},
        {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
        {"NEW_VERSION_TITLE", "New Version"},
        {"NEW_VERSION_BODY",
         "There is an update available for this product.  Would you like to visit the web site to download it?"},
    };
    for (const auto& text : TEXTS)
        app.SetString(text[0], app.GetString(text[0], StringToWString(text[1])));
}

} // namespace

GalvorApp::GalvorApp(const GameServices& services)
    : mServices(services)
{
    GameServices::RegisterApplication(&mServices);
    mServices.Attach(*this);
    // Levels and saved boards may place emitters.
    mServices.mEmitterMaker = &Emitter::Make;
    // The pack played is the application's; what reads it, reads it here.
    mServices.mLevelPack = std::make_shared<int>(0);
    // Display class and scaled layout before any manager; the window scales
    // the one 1024x768 class.
    ChooseDisplayClass(*this, mServices);
    mProductName = "Zindle";
    mLoadGroupsOnDemand = true;
    mLaunchTime = mServices.LocalNow();
    ReadFromRegistry();
    mRateTimeReached = false;
    mEveningTheme = mLaunchTime.tm_hour >= 19;

    mCharacterMgr = new CharacterMgr();
    mHighScoreMgr = new HighScoreMgr();
    mImageMgr = new ImageMgr();
    mServices.mPictures = mImageMgr;
    mProfileMgr = new ProfileMgr();
    mStageMgr = new StageMgr(true);
    mStatsMgr = new StatsMgr();
    mEditorStatsMgr = new StatsMgr();
    mTrophyMgr = new TrophyMgr(&mCharacterMgr->Characters());
    mWidgetMover = new WidgetMover();
    mGameFlow = std::make_unique<GameFlow>(*this);
    mServices.mRewritePhrases = true;

    // The first settings read is overwritten here; Init reads them again.
    mMaxStage = 1;
    mMaxLevel = 5;
    mDeviceMaxKnown = false;
    mFeverVolume = 0.85;
    mNextReplayId = 1000;
    mCurMusic = -1;
    mMenuMusicPlaying = false;
    Res().SOUND_PEGHIT = -1;

    StoreUpdateCheckTexts(*this);
    if (const char* replay = std::getenv("ZINDLE_REPLAY"))
        mLaunchReplayFile = replay;
    unsigned seed = mServices.Seed();
    std::srand(seed);
    srandom(seed);
}

GalvorApp::~GalvorApp()
{
    // Slides still under way end here: what slides off to be removed goes.
    mWidgetMover->Clear();
    ProcessSafeDeleteList();
    // Screens still up belong to the application (the board is left to its
    // owner: tests lend one).
    auto drop = [](Widget* screen) {
        if (!screen)
            return;
        if (screen->mManager)
            screen->mManager->RemoveWidget(screen);
        delete screen;
    };
    drop(mMainMenu);
    drop(mLoadingScreen);
    for (Widget* screen : {mHelpScreen, mLevelScreen, mTrophyScreen, mStoryScreen, mProgressScreen, mAdventureScreen,
                           mTrophyRoom, mMoreGamesScreen, mUpdateAvailibleScreen, mCreditsScreen, mRateView})
        drop(screen);
    delete mCharacterMgr;
    delete mHighScoreMgr;
    delete mImageMgr;
    delete mProfileMgr;
    delete mStageMgr;
    delete mStatsMgr;
    delete mEditorStatsMgr;
    delete mTrophyMgr;
    delete mWidgetMover;
    GameServices::WithdrawApplication(&mServices);
}

LevelEndHost* GalvorApp::GetLevelEndHost()
{
    return mGameFlow.get();
}

void GalvorApp::InitPropertiesHook()
{
    StoreUpdateCheckTexts(*this);
}

void GalvorApp::InitHook()
{
    SetIdleTimerDisabled(true);
}

void GalvorApp::Init()
{
    if (mShutdownRequested)
        return;
    TandoApp::Init();
    // The base seeds random() from the tick count; an injected seed wins.
    if (mServices.mSeed) {
        unsigned seed = *mServices.mSeed;
        std::srand(seed);
        srandom(seed);
    }
    if (!LoadProperties())
        Log(LogLevel::Warning, "App", "The properties file could not be read");

    mDialogCaptions.mYes = mLocTable.GetString(8000, L"YES");
    mDialogCaptions.mNo = mLocTable.GetString(8001, L"NO");
    mDialogCaptions.mOk = mLocTable.GetString(8002, L"OK");
    mDialogCaptions.mCancel = mLocTable.GetString(8003, L"CANCEL");
    TandoString comma = mLocTable.GetString(10000, L",");
    if (!comma.empty())
        SetCommaSeparator(comma[0]);

    Log(LogLevel::Debug, "App", "Start-up: base and properties ready");
    RemoveInterruptedSaves();
    ReadRestoreInfo();
    mResourceManager->ReadAllMaps();
    Log(LogLevel::Debug, "App", "Start-up: resource maps read");

    // Only the first frame's pictures: the rest of the start-up groups and
    // the music load after that frame (ContinueStartupGroups).
    LoadFirstFramePictures();
    Log(LogLevel::Debug, "App", "Start-up: first frame's pictures bound");

    // The managers' data (the character pictures most of all) loads on the
    // loading thread, first of all its work: the loading screen's first frame
    // needs none of it.
    ShowLoadingScreen();
    Log(LogLevel::Debug, "App", "Start-up: loading screen shown");
}

void GalvorApp::LoadFirstFramePictures()
{
    for (const LoadingScreen::Picture& picture : LoadingScreen::FirstFramePictures()) {
        if (!mResourceManager->LoadImageResource(picture.mName)) {
            ShowResourceError(true);
            continue;
        }
        try {
            Res().*picture.mImage = mResourceManager->GetImageThrow(picture.mName);
        } catch (const ResourceManagerException&) {
            ShowResourceError(true);
        }
    }
    mStartupGroupsPending = true;
    mStartupGroupDraws = -1;
}

void GalvorApp::Start()
{
    if (mStartupGroupsPending) {
        mStartDeferred = true;
        return;
    }
    TandoApp::Start();
}

void GalvorApp::ContinueStartupGroups()
{
    if (!mStartupGroupsPending)
        return;
    FrameCosts::Scope cost(FrameCost::STARTUP_GROUPS);
    const std::string groups[] = {"LoadCommon", mEveningTheme ? "LoadQuorls" : "Load"};
    // With the loading thread asked for, it loads the groups before its other
    // work and a frame binds them once they are in: a picture's decoding or
    // its texture's storage can take a frame's whole time, which no share of
    // a frame splits.
    if (mStartDeferred && mLoadOnThread && !mLoadingThreadStarted) {
        mStartupOnThread = true;
        mStartupLoaded = 0;
        mStartDeferred = false;
        TandoApp::Start();
        // It could not start: the frames load them after all.
        if (mLoadingFailed && mLoadingThreadDone)
            mStartupOnThread = false;
    }
    bool boundHere = false;
    if (mStartupOnThread) {
        const int loaded = mStartupLoaded.load();
        if (loaded == 0)
            return;
        if (loaded < 0)
            ShowResourceError(true);
        for (const std::string& group : groups) {
            if (!ExtractResourcesByName(mResourceManager, group.c_str(), false))
                ShowResourceError(true);
        }
        // The songs it opened join the player here, and the opening song
        // starts (its first half-seconds decoded) at the next step: each
        // of the two takes the frame milliseconds.
        AddOpenedMusic();
        mStartupOnThread = false;
        mStartupMusicAdded = true;
        return;
    }
    if (mStartupMusicAdded) {
        mStartupMusicAdded = false;
        boundHere = true;
    }
    // The loading screen animates meanwhile: resources one at a time, as
    // many as fit in a frame's share, at least one.
    constexpr std::chrono::milliseconds STEP_BUDGET(8);
    const auto deadline = std::chrono::steady_clock::now() + STEP_BUDGET;
    while (!boundHere && mStartupGroup < std::size(groups)) {
        const std::string& group = groups[mStartupGroup];
        if (!mStartupGroupStarted) {
            mResourceManager->StartLoadResources(group);
            mStartupGroupStarted = true;
        }
        bool more = false;
        do {
            more = mResourceManager->LoadNextResource();
        } while (more && std::chrono::steady_clock::now() < deadline);
        if (more)
            return;
        if (mResourceManager->HadError())
            ShowResourceError(true);
        else
            mResourceManager->SetGroupAsLoaded(group);
        if (!ExtractResourcesByName(mResourceManager, group.c_str(), false))
            ShowResourceError(true);
        mStartupGroupStarted = false;
        ++mStartupGroup;
        if (mStartupGroup < std::size(groups) && std::chrono::steady_clock::now() >= deadline)
            return;
    }
    mStartupGroupsPending = false;
    mStartupGroup = 0;
    Log(LogLevel::Debug, "App", "Start-up: start-up groups bound");
    // Else the loading thread opened the songs, and they are in.
    if (!boundHere)
        LoadAllMusic();
    Log(LogLevel::Debug, "App", "Start-up: music loaded");
    if (mStartDeferred) {
        mStartDeferred = false;
        TandoApp::Start();
    }
}

void GalvorApp::LoadManagers()
{
    // A quit during loading stops here at the next manager (the characters
    // at their next entry): the run ends without a current profile, so
    // nothing of a half-read profile is written back.
    mCharacterMgr->Load(&mShutdownRequested);
    if (mShutdownRequested)
        return;
    mHighScoreMgr->Load();
    mProfileMgr->Load();
    if (mShutdownRequested)
        return;
    mStageMgr->Load(nullptr);
    mStatsMgr->Load(nullptr);
    mEditorStatsMgr->Load("LevelEditor/stats_cheat.dat");
    mTrophyMgr->Load(nullptr);
    if (mShutdownRequested)
        return;

    if (!mCurProfile) {
        std::string name;
        if (RegistryReadString("CurUser", &name))
            mCurProfile = mProfileMgr->GetProfile(name);
        if (!mCurProfile)
            mCurProfile = mProfileMgr->GetAnyProfile();
        if (mCurProfile)
            mCurProfile->UpdateZindleAcedLevels(mStageMgr, mHighScoreMgr);
    }
    if (mCurProfile) {
        SetLevelPack(LevelPack());
        if (mStatsMgr->GetName().empty())
            mStatsMgr->SetName(mCurProfile->mName);
    }
    CheckMaxStage();
    Log(LogLevel::Debug, "App", "Start-up: managers loaded");
}

bool GalvorApp::ManagersLoading() const
{
    return mLoadingThreadStarted && !mLoadingThreadDone;
}

void GalvorApp::UpdateFrames()
{
    // The loading screen's first frame is up (drawn at least once): its
    // other pictures, then the loading thread. Not in the frame drawn as the
    // window loses its focus, which is also the one drawn before a quit: the
    // next frame with the focus back loads them.
    // One share of them a drawn frame: the steps that catch up after a long
    // frame would otherwise each take one.
    if (mStartupGroupsPending && !mFocusLost && (!mLoadingScreen || mLoadingScreen->mDrawn) &&
        (!mLoadingScreen || mLoadingScreen->mDraws != mStartupGroupDraws)) {
        mStartupGroupDraws = mLoadingScreen ? mLoadingScreen->mDraws : -1;
        ContinueStartupGroups();
    }
    TandoApp::UpdateFrames();
    // Player files kept aside while loading are said once a menu or a board
    // is up; a saved game kept aside as its mode starts, over the screen the
    // start leads to.
    const bool screenUp = mMainMenu || mBoard || mStoryScreen || mLevelScreen || mTrophyScreen || mAdventureScreen;
    if (!mLoadingScreen && screenUp && !ManagersLoading())
        SayKeptAside();
    // A replay named at launch opens as soon as the loading has completed,
    // outside the loading screen's own update, which it removes.
    if (mLoadingScreen && mLoadingScreen->mLaunchReplayDue) {
        mLoadingScreen->mLaunchReplayDue = false;
        mLoadingScreen->CheckUpdateAvailible();
        ShowReplay(false);
        // Not opened (something else is up): the way on is PLAY NOW.
        if (mLoadingScreen && !mBoard)
            mLoadingScreen->mPlayButton->SetVisible(true);
    }
    mWidgetMover->Update();
    UpdateMusic();
}

void GalvorApp::Shutdown()
{
    if (mShutdownRequested)
        return;
    // The loading procedure stops at its next resource.
    mShutdownRequested = true;
    TandoApp::Shutdown();
    // Quitting keeps a game worth keeping.
    // Too late for a notice: the log has the failure.
    (void)SaveBoard(false);
    CleanupScreens(true, true);
    mWidgetMover->Clear();
    ProcessSafeDeleteList();
}

void GalvorApp::ShutdownHook()
{
    if (mSoundManager)
        mSoundManager->StopAllSounds();
    if (mMusicInterface)
        mMusicInterface->StopMusic();
    WaitForLoadingThread();
}

bool GalvorApp::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    return TandoApp::ShouldAutorotateToInterfaceOrientation(orientation) &&
           (orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT);
}

DDImage* GalvorApp::GetImage(const std::string& name, bool unused)
{
    return TandoAppBase::GetImage(name, unused);
}

void GalvorApp::SetLevelPack(int pack)
{
    *mServices.mLevelPack = pack;
    // Without a profile there is no range to keep.
    if (!mCurProfile)
        return;
    if (pack == 1) {
        mCurProfile->mFirstStage = 11;
        mCurProfile->mLastStage = 22;
    } else {
        mCurProfile->mFirstStage = 0;
        mCurProfile->mLastStage = 10;
    }
}

void GalvorApp::MakeFeverStars()
{
    for (int i = 0; i < 12; ++i)
        mFeverStarImages[i] = GetImageById(IMAGE_FEVERSTAR00_ID + i);
}

int GalvorApp::GetMaxLevel() const
{
    if (!mCurProfile)
        return 0;
    return mCurProfile->GetMaxLevel();
}

void GalvorApp::ChooseDisplay(int shortSide, int longSide)
{
    ChooseDisplayClass(*this, mServices, shortSide, longSide);
}

} // namespace Tando
