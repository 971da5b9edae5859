#pragma once

// The game's application on the generated content bundle (<build>/LinuxShell/
// data, or the folder named by ZINDLE_BUNDLE), with the resource groups of the
// given pictures loaded and bound to the game's handles. For drawing tests
// that run on a GL view of their own.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/ResourceTables.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/RendererTestFixture.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace TandoTest {

struct GameBundleApp {
    Tando::GalvorApp* mApp = nullptr;
    std::vector<std::string> mGroups;
    std::string mFailure; // empty when open

    // Opens the bundle with an application of the services and loads the
    // groups of the pictures (resource ids); on failure mFailure says why.
    void Open(const std::vector<int>& pictureIds, const Tando::GameServices& services = Tando::GameServices())
    {
        const char* env = std::getenv("ZINDLE_BUNDLE");
        const std::string bundle = std::string(env != nullptr ? env : ZINDLE_BUNDLE_DIR) + "/";
        if (!std::filesystem::is_directory(bundle)) {
            mFailure = "no content bundle at " + bundle;
            return;
        }
        Tando::SetResourceDirOption(std::string());
        Tando::SetResourceDirOption(bundle);
        mApp = new Tando::GalvorApp(services);
        if (mApp->mSoundManager == nullptr)
            mApp->mSoundManager = new Tando::CoreAudioSoundManager();
        Tando::ResourceManager* manager = mApp->mResourceManager;
        manager->ReadAllMaps();
        std::set<std::string> groups;
        for (int id : pictureIds) {
            if (id < 0 || id >= Tando::RESOURCE_ID_COUNT) {
                mFailure = "no resource " + std::to_string(id);
                return;
            }
            groups.insert(Tando::ResourceTable::GROUPS[Tando::ResourceTable::RESOURCES[id].group].name);
        }
        for (const std::string& group : groups) {
            if (!manager->LoadResources(group) || !Tando::ExtractResourcesByName(manager, group.c_str(), true)) {
                mFailure = "loading " + group + " failed: " + manager->GetErrorText();
                return;
            }
            mGroups.push_back(group);
        }
    }

    // Loads and binds again the opened groups that were released (a board
    // releases the menus' groups as it is made).
    bool Reload()
    {
        Tando::ResourceManager* manager = mApp->mResourceManager;
        for (const std::string& group : mGroups) {
            if (!manager->IsGroupLoaded(group) &&
                (!manager->LoadResources(group) || !Tando::ExtractResourcesByName(manager, group.c_str(), true)))
                return false;
        }
        return true;
    }

    void Close()
    {
        for (const std::string& group : mGroups)
            Tando::ClearResourcesByName(group.c_str());
        mGroups.clear();
        delete mApp;
        mApp = nullptr;
        Tando::SetResourceDirOption(std::string());
    }
};

// A renderer test whose program opens the game on the bundle once: the
// derived fixture's SetUpTestSuite calls OpenBundle with its pictures.
class GameBundleRendererTest : public RendererTest {
protected:
    static void OpenBundle(const std::vector<int>& pictureIds,
                           const Tando::GameServices& services = Tando::GameServices())
    {
        RendererTest::SetUpTestSuite();
        if (!sGL->IsReady())
            return;
        sBundle.Open(pictureIds, services);
        sApp = sBundle.mApp;
        sFailure = sBundle.mFailure;
    }

    static void TearDownTestSuite()
    {
        sBundle.Close();
        sApp = nullptr;
        RendererTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_TRUE(sFailure.empty()) << sFailure;
        ASSERT_NE(sApp, nullptr);
        mG.ClearClipRect();
    }

    PixelImage Capture()
    {
        Tando::FlushGraphics();
        return sGL->ReadLogicalImage();
    }

    // Clears the screen through the renderer.
    void Wipe()
    {
        mG.Clear();
        Tando::FlushGraphics();
    }

    Tando::Graphics mG;

    static inline Tando::GalvorApp* sApp = nullptr;
    static inline GameBundleApp sBundle;
    static inline std::string sFailure;
};

} // namespace TandoTest
