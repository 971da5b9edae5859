#pragma once

// The game's application on the generated bundle with the groups the first
// screens draw with (loading screen, main menu, dialogs, fonts) bound, a GL
// view, an injected clock, and helpers to draw the widget tree as a frame
// does and to put back pictures a screen released.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/ProfileMgr.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"

#include <string>
#include <vector>

namespace TandoTest {

class MenuBundleTest : public GameBundleRendererTest {
protected:
    static const std::vector<std::string>& Groups()
    {
        static const std::vector<std::string> groups = {
            "LoadCommon", "Load",           "LoadQuorls",     "LoadingThread",  "Dialog",
            "Fever",      "MainMenuCommon", "MainMenuZindle", "MainMenuQuorls", "Character"};
        return groups;
    }

    static void OpenMenus()
    {
        Tando::GameServices services;
        services.mClock = &Clock;
        OpenBundle({Tando::IMAGE_LOAD_OVERLAY_ID, Tando::IMAGE_LOAD_BACK_ID, Tando::IMAGE_LOAD_QUORLS_BACK_ID,
                    Tando::FONT_PLAIN_ID, Tando::IMAGE_DIALOG_ID, Tando::IMAGE_FEVER_LOC_ID,
                    Tando::IMAGE_MAINMENUCOMMON_ID, Tando::IMAGE_MAINMENU_ID, Tando::IMAGE_MAINMENUQUORLS_ID},
                   services);
    }

    // The menus with the stage and challenge catalogues read, the manager as
    // large as the screen: the story and its dissolve need both.
    static void OpenMenusForStory()
    {
        OpenMenus();
        if (sApp != nullptr) {
            // As the game's start does: the dissolve captures a picture of
            // the manager's size.
            sApp->mWidgetManager->Resize(sApp->mWidth, sApp->mHeight);
            sApp->Stages()->Load(nullptr);
            sApp->Trophies()->Load(nullptr);
        }
    }

    static std::time_t Clock() { return sClock; }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        (void)Tando::PreferencesStore::Application().Update([](Tando::PreferenceMap& values) {
            values.clear();
            return true;
        });
        Tando::GalvorAppStaging::SetEveningTheme(*sApp, false);
        sApp->SetCurProfile(nullptr);
        sApp->SetLevelPack(0);
        // Screens release pictures when they go; every test starts with all.
        for (const std::string& group : Groups()) {
            Tando::ResourceManager* manager = sApp->mResourceManager;
            if (!manager->IsGroupLoaded(group) || group.rfind("Load", 0) == 0) {
                manager->DeleteResources(group);
                ASSERT_TRUE(manager->LoadResources(group)) << group;
            }
            ASSERT_TRUE(Tando::ExtractResourcesByName(manager, group.c_str(), true)) << group;
        }
    }

    void TearDown() override
    {
        sApp->CleanupScreens(true, true);
        for (int id : {10, 11, 38})
            sApp->KillDialog(id, true, true);
        sApp->ProcessSafeDeleteList();
        sApp->SetCurProfile(nullptr);
        RendererTest::TearDown();
    }

    // The widget tree drawn as a frame draws it, read back.
    PixelImage DrawScreen()
    {
        sGL->MakeMainFrameBufferCurrent();
        Tando::BeginFrame();
        Tando::Graphics clear;
        clear.SetColor(Tando::Color(0, 0, 0));
        clear.FillRect(0, 0, 1024, 768);
        sApp->mWidgetManager->MarkAllDirty();
        sApp->mWidgetManager->DrawScreen();
        Tando::FlushGraphics();
        return sGL->ReadLogicalImage();
    }

    // Every dialog and screen closed, what still slides off left at the end
    // of its slide.
    static void CloseAllAndSettle()
    {
        while (!sApp->mDialogMap.empty())
            sApp->KillDialog(sApp->mDialogMap.begin()->first);
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
        for (int i = 0; i < 120; ++i)
            sApp->UpdateFrames();
        sApp->ProcessSafeDeleteList();
        sApp->SetGameMode(Tando::GameMode::None);
    }

    static inline std::time_t sClock = 1772877600; // a morning in March 2026
};

// A menu test with a profile of its own ("Lee", unless the test's constructor
// names another) made current; every dialog is closed and what slides off has
// left before the next test.
class MenuProfileTest : public MenuBundleTest {
protected:
    MenuProfileTest() { mProfile.mName = "Lee"; }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        sApp->SetCurProfile(&mProfile);
    }

    void TearDown() override
    {
        CloseAllAndSettle();
        MenuBundleTest::TearDown();
    }

    // Music on at the given volumes.
    static void SetSound(double music, double sfx)
    {
        sApp->mMusicOn = true;
        sApp->SetMusicVolume(music);
        sApp->SetSfxVolume(sfx);
    }

    Tando::PlayerInfo mProfile;
};

// A menu test whose profile is in the application's profile list ("Lee",
// unless the test's constructor names another) and current; after each test
// every dialog and screen is closed and settled, and the profiles and their
// files are gone.
class AppProfileTest : public MenuBundleTest {
protected:
    explicit AppProfileTest(const char* name = "Lee")
        : mName(name)
    {
    }

    static void SetUpTestSuite() { OpenMenus(); }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        if (HasFatalFailure())
            return;
        mProfile = sApp->Profiles()->AddProfile(mName);
        ASSERT_NE(mProfile, nullptr);
        sApp->SetCurProfile(mProfile);
    }

    void TearDown() override
    {
        CloseAllAndSettle();
        sApp->SetCurProfile(nullptr);
        for (auto& entry : sApp->Profiles()->GetProfileMap())
            entry.second.DeleteUserFiles();
        sApp->Profiles()->Clear();
        MenuBundleTest::TearDown();
    }

    const char* mName;
    Tando::PlayerInfo* mProfile = nullptr;
};

} // namespace TandoTest
