// The cache of pictures loaded by path: one load per path whatever its case,
// empty entries retried, pictures handed over, Clear, and paths refused when
// they leave the resource or downloaded-content folder.

#include "Galvor/Foundation/ImageMgr.h"

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/AppServices.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"
#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Tando;

namespace {

// Counts its own destruction, so ownership shows.
class CountedImage : public MemoryImage {
public:
    explicit CountedImage(std::map<const Image*, int>* deaths)
        : mDeaths(deaths)
    {
    }
    ~CountedImage() override { ++(*mDeaths)[this]; }

private:
    std::map<const Image*, int>* mDeaths;
};

class ImageMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRoot = TandoTest::TestScratchDir("/tmp/imagemgr").string() + "/";
        SetResourceDirOption(std::string());
        SetResourceDirOption(mRoot);
        ASSERT_EQ(GetResourceDir(), mRoot);
        mCache.SetLoader([this](const std::string& path) -> MemoryImage* {
            mAsked.push_back(path);
            return mLoadable.count(path) ? new CountedImage(&mDeaths) : nullptr;
        });
    }
    void TearDown() override
    {
        mCache.Clear();
        SetResourceDirOption(std::string());
    }
    // Every destruction, also of pictures that reused a freed address.
    int TotalDeaths() const
    {
        int total = 0;
        for (const auto& entry : mDeaths)
            total += entry.second;
        return total;
    }
    int DeathsOf(const Image* image) const
    {
        auto found = mDeaths.find(image);
        return found == mDeaths.end() ? 0 : found->second;
    }

    std::map<const Image*, int> mDeaths;
    ImageMgr mCache;
    std::string mRoot;
    std::vector<std::string> mAsked;
    std::set<std::string> mLoadable;
};

} // namespace

TEST_F(ImageMgrTest, LoadsEachPathOnceWhateverItsCase)
{
    mLoadable.insert(mRoot + "images/Foo.png");
    bool cached = true;
    MemoryImage* first = mCache.GetImage(mRoot + "images/Foo.png", &cached, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(cached);
    MemoryImage* second = mCache.GetImage(mRoot + "IMAGES/foo.PNG", &cached, true);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(cached);
    // The out-flag is optional; a cached picture needs no load flag.
    EXPECT_EQ(mCache.GetImage(mRoot + "images/FOO.png"), first);
    EXPECT_EQ(mCache.GetImage(mRoot + "images/foo.png", nullptr, false), first);
    EXPECT_EQ(mAsked, std::vector<std::string>{mRoot + "images/Foo.png"});
}

TEST_F(ImageMgrTest, WithoutTheLoadFlagNothingLoadsAndAnEmptyEntryStays)
{
    const std::string path = mRoot + "levels/pic.png";
    mLoadable.insert(path);
    bool cached = true;
    EXPECT_EQ(mCache.GetImage(path, &cached, false), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_TRUE(mAsked.empty());
    // The empty entry is loaded by the next call that may load.
    cached = true;
    MemoryImage* image = mCache.GetImage(path, &cached, true);
    EXPECT_NE(image, nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(mAsked.size(), 1u);
}

TEST_F(ImageMgrTest, AFailedLoadIsTriedAgainEachTime)
{
    const std::string path = mRoot + "levels/missing.png";
    for (int i = 1; i <= 3; ++i) {
        bool cached = true;
        EXPECT_EQ(mCache.GetImage(path, &cached, true), nullptr);
        EXPECT_FALSE(cached);
        EXPECT_EQ(mAsked.size(), static_cast<size_t>(i));
    }
    // Once the file can be read, the same entry takes the picture.
    mLoadable.insert(path);
    EXPECT_NE(mCache.GetImage(path, nullptr, true), nullptr);
    EXPECT_NE(mCache.GetImage(path, nullptr, true), nullptr);
    EXPECT_EQ(mAsked.size(), 4u);
}

TEST_F(ImageMgrTest, HandedOverPicturesAreDestroyedOnceByClear)
{
    auto* mine = new CountedImage(&mDeaths);
    auto* other = new CountedImage(&mDeaths);
    mCache.AddDeleteImage(nullptr);
    mCache.AddDeleteImage(mine);
    mCache.AddDeleteImage(mine);
    mCache.AddDeleteImage(other);
    mLoadable.insert(mRoot + "a.png");
    MemoryImage* loaded = mCache.GetImage(mRoot + "a.png");
    ASSERT_NE(loaded, nullptr);
    // A picture the cache loaded is owned already; handing it over again
    // must not make it die twice.
    mCache.AddDeleteImage(loaded);
    EXPECT_TRUE(mDeaths.empty());

    mCache.Clear();
    EXPECT_EQ(DeathsOf(mine), 1);
    EXPECT_EQ(DeathsOf(other), 1);
    EXPECT_EQ(DeathsOf(loaded), 1);
    EXPECT_EQ(mDeaths.size(), 3u);
}

TEST_F(ImageMgrTest, ClearEmptiesTheCacheAndPathsLoadAgain)
{
    mCache.Clear(); // empty: nothing happens
    EXPECT_TRUE(mDeaths.empty());

    const std::string path = mRoot + "images/a.png";
    mLoadable.insert(path);
    mCache.GetImage(path, nullptr, false); // an empty entry
    MemoryImage* before = mCache.GetImage(mRoot + "images/b.png");
    EXPECT_EQ(before, nullptr);
    ASSERT_NE(mCache.GetImage(path), nullptr);
    EXPECT_EQ(mAsked.size(), 2u);

    mCache.Clear();
    EXPECT_EQ(TotalDeaths(), 1);
    bool cached = true;
    EXPECT_NE(mCache.GetImage(path, &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(mAsked.size(), 3u);
    // A cleared cache fills again and clears again (the new picture may
    // live at the address of the first).
    mCache.Clear();
    EXPECT_EQ(TotalDeaths(), 2);
}

TEST_F(ImageMgrTest, TheDestructorClears)
{
    auto* handed = new CountedImage(&mDeaths);
    const Image* loaded = nullptr;
    {
        ImageMgr cache;
        cache.SetLoader([this](const std::string&) -> MemoryImage* { return new CountedImage(&mDeaths); });
        loaded = cache.GetImage(mRoot + "x.png");
        cache.AddDeleteImage(handed);
        EXPECT_TRUE(mDeaths.empty());
    }
    EXPECT_EQ(DeathsOf(handed), 1);
    EXPECT_EQ(DeathsOf(loaded), 1);
}

TEST_F(ImageMgrTest, OnlyPathsInsideTheResourceOrContentFoldersLoad)
{
    const std::string content = ImageMgr::GetDownloadedContentDir();
    ASSERT_FALSE(content.empty());
    const std::string documents = GetDocumentsDir();
    EXPECT_EQ(content, documents + "net_content/");

    const std::string allowed[] = {
        mRoot + "images/a.png",       mRoot + "levels/pics/tree.png",
        mRoot + "levels/a..b.png", // dots inside a name are no parent folder
        mRoot + "levels/.hidden.png", content + "images/1024x768/more.png",
    };
    for (const std::string& path : allowed) {
        EXPECT_TRUE(ImageMgr::IsAllowedPath(path)) << path;
        mLoadable.insert(path);
        EXPECT_NE(mCache.GetImage(path), nullptr) << path;
    }
    EXPECT_EQ(mAsked.size(), 5u);

    const std::string root = mRoot.substr(0, mRoot.size() - 1);
    const std::string refused[] = {
        "/etc/passwd",
        "images/a.png", // relative: the loader would read it from the working folder
        "",
        mRoot,
        mRoot + "../secret.png",
        mRoot + "images/../../secret.png",
        mRoot + "images/..",
        mRoot + "images\\..\\..\\secret.png",
        mRoot + "/etc/passwd",
        mRoot + "\\etc\\passwd",
        root + "evil/a.png", // a sibling folder sharing the resource folder's name
        std::string(mRoot + "a.png") + '\0' + "/../../etc/passwd",
        content,
        content + "../userdata/users.dat",
        documents + "userdata/users.dat", // the player's files are not pictures
        documents + "net_contentx/a.png",
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(ImageMgr::IsAllowedPath(path)) << path;
        TandoTest::LogCapture log;
        bool cached = true;
        EXPECT_EQ(mCache.GetImage(path, &cached, true), nullptr) << path;
        EXPECT_FALSE(cached) << path;
        EXPECT_EQ(log.Take(), "Refused picture path outside the resources: " + std::string(path.c_str()) + "\n");
    }
    EXPECT_EQ(mAsked.size(), 5u);
}

TEST_F(ImageMgrTest, WithoutAResourceFolderNothingBelowItLoads)
{
    SetResourceDirOption(std::string());
    SetResourceDirOption(mRoot + "does-not-exist/");
    ASSERT_EQ(GetResourceDir(), "");
    EXPECT_FALSE(ImageMgr::IsAllowedPath("images/a.png"));
    EXPECT_FALSE(ImageMgr::IsAllowedPath("/images/a.png"));
    EXPECT_EQ(mCache.GetImage("images/a.png"), nullptr);
    EXPECT_TRUE(mAsked.empty());
}

namespace {

// Loads nothing from disk: records the path and makes an empty picture.
class LoaderApp : public TandoTest::TestApplication {
public:
    DDImage* GetImage(const std::string& name, PixelFormat format, bool /*unused*/) override
    {
        mLoads.push_back(name);
        mFormats.push_back(format);
        return name.find("missing") == std::string::npos ? new DDImage() : nullptr;
    }
    using TandoTest::TestApplication::GetImage;

    std::vector<std::string> mLoads;
    std::vector<PixelFormat> mFormats;
};

} // namespace

TEST_F(ImageMgrTest, LoadsThroughTheApplication)
{
    LoaderApp app;
    TandoTest::AppServices services(app);
    ImageMgr cache;
    MemoryImage* image = cache.GetImage(mRoot + "images/a.png");
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(cache.GetImage(mRoot + "images/A.PNG"), image);
    EXPECT_EQ(cache.GetImage(mRoot + "images/missing.png"), nullptr);
    EXPECT_EQ(app.mLoads, (std::vector<std::string>{mRoot + "images/a.png", mRoot + "images/missing.png"}));
    EXPECT_EQ(app.mFormats, (std::vector<PixelFormat>{0, 0}));
}
