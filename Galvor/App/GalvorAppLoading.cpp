// The application's resource groups: the two start-up groups Init binds, the
// loading procedure on the loading thread, the hook that runs once loading
// has ended (content settings and the update check) and the groups screens
// load and release on demand.

#include "Galvor/App/GalvorApp.h"

#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/LevelScreen.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Menus/TrophyScreen.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "MacDynamicContentLib/ContentUpdateDriver.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/TandoTracker.h"
#include "TandoAppFramework/Resources/PropertiesParser.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

#include <algorithm>
#include <initializer_list>

namespace Tando {

namespace {

constexpr int GROUP_COUNT = 11;
// The first group the procedure loads when the play-time groups come on
// demand.
constexpr int FIRST_ALWAYS_LOADED = 6;
// The slot of the main menu's themed group.
constexpr int MENU_THEME_GROUP = 7;

DynamicContent::ContentUpdateDriver* Driver(ContentUpdater* updater)
{
    return dynamic_cast<DynamicContent::ContentUpdateDriver*>(updater);
}

} // namespace

const char* GalvorApp::LoadingGroup(int index, bool evening)
{
    static const char* const GROUPS[GROUP_COUNT] = {
        "Game",   "LevelSelect", "LevelSelectQuorls", "CharSelect",    "CharInGame", "Fever",
        "Dialog", nullptr,       "MainMenuCommon",    "LoadingThread", "Character",
    };
    if (index < 0 || index >= GROUP_COUNT)
        return nullptr;
    if (index == MENU_THEME_GROUP)
        return evening ? "MainMenuQuorls" : "MainMenuZindle";
    return GROUPS[index];
}

void GalvorApp::LoadAndBindGroup(const std::string& group, bool unpack)
{
    if (!mResourceManager->LoadResources(group))
        ShowResourceError(true);
    if (!ExtractResourcesByName(mResourceManager, group.c_str(), unpack))
        ShowResourceError(true);
}

void GalvorApp::LoadStartupGroupsForMain()
{
    bool loaded = true;
    for (const char* group : {"LoadCommon", mEveningTheme ? "LoadQuorls" : "Load"}) {
        if (mShutdownRequested)
            return;
        if (!mResourceManager->LoadResources(group)) {
            Log(LogLevel::Error, "App", "Loading the resource group %s failed", group);
            loaded = false;
        }
    }
    if (mShutdownRequested)
        return;
    // The songs too: the opening song plays once the groups are bound, and
    // opening them all takes the sound-file library tens of milliseconds.
    OpenAllMusic();
    // The main thread draws them from its next frame on.
    FinishThreadTextures();
    mStartupLoaded = loaded ? 1 : -1;
}

void GalvorApp::LoadingThreadProc()
{
    // A quit during loading (Shutdown raises the flag, then waits for this
    // thread) stops it at the next resource.
    auto stopped = [this] {
        if (!mShutdownRequested)
            return false;
        Log(LogLevel::Info, "App", "Loading stopped: the program is quitting");
        return true;
    };
    if (mStartupOnThread) {
        LoadStartupGroupsForMain();
        if (stopped())
            return;
    }
    LoadManagers();
    if (stopped())
        return;
    const int first = mLoadGroupsOnDemand ? FIRST_ALWAYS_LOADED : 0;
    mLoadingTaskCount = 0;
    int total = 0;
    for (int i = first; i < GROUP_COUNT; ++i)
        total += mResourceManager->GetNumResources(LoadingGroup(i, mEveningTheme));
    mLoadingTaskCount = total;

    for (int i = first; i < GROUP_COUNT; ++i) {
        const std::string group = LoadingGroup(i, mEveningTheme);
        mResourceManager->StartLoadResources(group);
        while (!mShutdownRequested && mResourceManager->LoadNextResource())
            ++mLoadingTasksDone;
        if (stopped())
            return;
        if (mResourceManager->HadError()) {
            ShowResourceError(false);
            Log(LogLevel::Error, "App", "Loading the resource group %s failed", group.c_str());
            mLoadingFailed = true;
            return;
        }
        mResourceManager->SetGroupAsLoaded(group);
        if (!ExtractResourcesByName(mResourceManager, group.c_str(), false)) {
            ShowResourceError(false);
            Log(LogLevel::Error, "App", "Binding the resource group %s failed", group.c_str());
            mLoadingFailed = true;
            return;
        }
    }
    MakeFeverStars();
    GetResourceData();
    if (DynamicContent::ContentUpdateDriver* driver = Driver(mContentUpdater))
        driver->ApplyUpdates();
}

void GalvorApp::LoadingThreadCompleted()
{
    // A profile list made again from the players' files is written at once:
    // the damaged one is kept aside, so a launch without this write finds
    // no list and no players.
    if (mProfileMgr && !mProfileMgr->SaveIfDirty())
        ShowSaveError();
    // There is no game service here: its achievement list counts as loaded
    // once, so the main menu's sync runs.
    if (!mAchievementsNoticeRaised) {
        mAchievementsNoticeRaised = true;
        TandoTracker::SharedInstance().AppDidLoadGameCenterAchievements();
    }

    PropertiesParser parser(this);
    if (!parser.ParsePropertiesFile(GetResourceDir() + "properties/content.xml")) {
        Log(LogLevel::Info, "App", "Content Update: Failed to parse properties file: %s",
            WStringToString(parser.GetErrorText()).c_str());
        return;
    }
    const std::string prefix = WStringToString(GetString("ContentUpdateSitePrefix", L""));
    if (prefix.empty()) {
        Log(LogLevel::Info, "App", "Content Update: Failed to find property 'ContentUpdateSitePrefix'.");
        return;
    }
    Log(LogLevel::Info, "App", "Content Update: URL=%s", prefix.c_str());
    DynamicContent::ContentUpdateDriver* driver = Driver(mContentUpdater);
    if (!driver)
        return;
    const std::string version = WStringToString(GetString("ContentCurrentVersion", L""));
    if (!version.empty())
        driver->SetContentVersion(version);
    driver->CheckForUpdates(prefix, mProductName, "en-us");
}

namespace {

// Loads and binds each group not loaded yet, fetching its atlas pictures.
void LoadOnDemand(GalvorApp& app, std::initializer_list<const char*> groups)
{
    if (!app.LoadGroupsOnDemand())
        return;
    for (const char* group : groups) {
        if (!app.mResourceManager->IsGroupLoaded(group))
            app.LoadAndBindGroup(group, true);
    }
}

void ReleaseOnDemand(GalvorApp& app, std::initializer_list<const char*> groups)
{
    for (const char* group : groups)
        app.mResourceManager->DeleteResources(std::string(group));
    app.CleanSharedImages();
}

// A screen of the kind still slides off, to go at the end of its slide: it
// draws with its pictures until then, and releases them as it goes.
template <class Screen>
bool Leaving(const WidgetMover& mover)
{
    return std::any_of(mover.mMovingWidgets.begin(), mover.mMovingWidgets.end(), [](const MovingWidget& record) {
        return record.mRemove && dynamic_cast<Screen*>(record.mWidget) != nullptr;
    });
}

} // namespace

void GalvorApp::LoadGameResources()
{
    // The fever's pictures are drawn only over a board and its results.
    LoadOnDemand(*this, {"Game", "CharInGame", "Fever"});
}

void GalvorApp::UnloadGameResources()
{
    // A board that slides off keeps its pictures: the last board to go
    // releases them.
    if (!mLoadGroupsOnDemand || Leaving<Board>(*mWidgetMover))
        return;
    // The figures' strips come back when a screen draws a figure again.
    if (mCharacterMgr)
        mCharacterMgr->ReleaseStripTextures();
    // The story screen draws the in-game characters, and releases them as it
    // goes.
    if (mStoryScreen || Leaving<StoryScreen>(*mWidgetMover))
        ReleaseOnDemand(*this, {"Game", "Fever"});
    else
        ReleaseOnDemand(*this, {"Game", "CharInGame", "Fever"});
}

void GalvorApp::LoadQuickplayResources()
{
    LoadOnDemand(*this, {"LevelSelect", "LevelSelectQuorls"});
}

void GalvorApp::LoadQuickplayPacks(bool first, bool second)
{
    // Each pack's sheets are megabytes; the level picker shows one pack at
    // a time, both only while it slides between them.
    if (first)
        LoadOnDemand(*this, {"LevelSelect"});
    if (second)
        LoadOnDemand(*this, {"LevelSelectQuorls"});
    // The challenge picker's trophy room shows both packs' thumbnails, also
    // while it slides off.
    if (!mLoadGroupsOnDemand || mTrophyScreen || Leaving<TrophyScreen>(*mWidgetMover))
        return;
    if (!first && mResourceManager->IsGroupLoaded("LevelSelect"))
        ReleaseOnDemand(*this, {"LevelSelect"});
    if (!second && mResourceManager->IsGroupLoaded("LevelSelectQuorls"))
        ReleaseOnDemand(*this, {"LevelSelectQuorls"});
}

void GalvorApp::UnloadQuickplayResources()
{
    // The pickers show the thumbnails while they are up and while they
    // slide off; the last to go releases them.
    if (!mLoadGroupsOnDemand || mTrophyScreen || mLevelScreen || Leaving<TrophyScreen>(*mWidgetMover) ||
        Leaving<LevelScreen>(*mWidgetMover))
        return;
    ReleaseOnDemand(*this, {"LevelSelect", "LevelSelectQuorls"});
}

void GalvorApp::LoadMainMenuResources()
{
    LoadOnDemand(*this, {"MainMenuCommon", mEveningTheme ? "MainMenuQuorls" : "MainMenuZindle"});
}

void GalvorApp::UnloadMainMenuResources()
{
    // The extra-games screen draws its portrait from the menu's group, and
    // the menu it replaced goes only after it is up. A menu that slides off
    // releases them as it goes.
    if (!mLoadGroupsOnDemand || mMoreGamesScreen || Leaving<MainMenu>(*mWidgetMover))
        return;
    ReleaseOnDemand(*this, {"MainMenuCommon", mEveningTheme ? "MainMenuQuorls" : "MainMenuZindle"});
}

} // namespace Tando
