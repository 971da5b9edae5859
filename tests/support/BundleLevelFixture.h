#pragma once

// A fixture for headless play on one level of the generated content bundle:
// the bundle is the resource folder, paths are the 1024x768 build's, and
// pictures load as nothing (play needs none). A bundle without the level
// skips the test. The services' driver and seed and the search's skill,
// which tests set, are cleared after each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/BundleLevels.h"

namespace TandoTest {

class BundleLevelFixture : public ::testing::Test {
protected:
    explicit BundleLevelFixture(std::string level)
        : mLevel(std::move(level))
    {
    }

    void SetUp() override
    {
        if (!std::filesystem::exists(BundleFolder() + "levels/" + mLevel + ".dat"))
            GTEST_SKIP() << "no generated bundle at " << BundleFolder();
        UseBundleFolder();
        mServices.mResPathPrefix = "1024x768/";
        mServices.mPictures = &mCache;
        mSavedServices = Tando::GameServices::Install(&mServices);
        mCache.SetLoader([](const std::string&) -> Tando::MemoryImage* { return nullptr; });
        mReady = true;
    }

    void TearDown() override
    {
        if (!mReady)
            return;
        mCache.Clear();
        mCache.SetLoader(nullptr);
        Tando::GameServices::Install(mSavedServices);
        Tando::SetResourceDirOption(std::string());
    }

    const std::string mLevel;
    Tando::ImageMgr mCache;
    // Installed while the test runs: the cache above; no driver, no fixed
    // seed until a test asks for them.
    Tando::GameServices mServices;
    const Tando::GameServices* mSavedServices = nullptr;

private:
    bool mReady = false;
};

} // namespace TandoTest
