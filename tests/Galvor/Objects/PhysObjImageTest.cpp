// Finding a level object's picture: fixed board pictures, the image cache
// under the resource folder, and refusal of names that leave it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/TestScratchDir.h"

using namespace Tando;

namespace {

class PhysObjImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters, because the tests form full paths by appending to this
        // string.
        mRoot = TandoTest::TestScratchDir("/tmp/physobjimage").string() + "/";
        SetResourceDirOption(mRoot);
        SetResourceDirOption(std::string());
        SetResourceDirOption(mRoot);
        // This prefix lands between "images/" and "emitters/" in the paths the tests expect.
        mServices.mResPathPrefix = "1024x768/";
        mServices.mPictures = &mCache;
        // Install hands back the services that were active before, which TearDown installs again.
        mSavedServices = GameServices::Install(&mServices);
        GetImageMgr()->Clear();
        // Notes every path asked for and succeeds only for those in mLoadable. It captures the
        // fixture, so it must be removed before the fixture is destroyed.
        GetImageMgr()->SetLoader([this](const std::string& path) -> MemoryImage* {
            mAsked.push_back(path);
            return mLoadable.count(path) ? new MemoryImage() : nullptr;
        });
        SetLogSink([this](LogLevel, const char*, const char* message) { mLog.push_back(message); });
        mSavedBumper = Res().IMAGE_LEVEL_BUMPERA;
        Res().IMAGE_LEVEL_BUMPERA = &mBumper;
    }
    void TearDown() override
    {
        // Undone in roughly the reverse order of SetUp: the picture slot and log first, then the
        // cache and its loader, and only then the services and the resource folder.
        Res().IMAGE_LEVEL_BUMPERA = mSavedBumper;
        SetLogSink(nullptr);
        GetImageMgr()->Clear();
        GetImageMgr()->SetLoader(nullptr);
        GameServices::Install(mSavedServices);
        SetResourceDirOption(std::string());
    }

    ImageMgr mCache;
    GameServices mServices;
    const GameServices* mSavedServices = nullptr;
    std::string mRoot;
    // Kept in the order asked, so tests can check which folder is tried first as well as how many
    // tries were made.
    std::vector<std::string> mAsked;
    // Full paths, root included, that the loader will pretend to find.
    std::set<std::string> mLoadable;
    std::vector<std::string> mLog;
    MemoryImage mBumper;
    Image* mSavedBumper = nullptr;
};

} // namespace

TEST_F(PhysObjImageTest, FixedBoardPicturesNeverReachTheCache)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mImageName = "bumpera";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, &mBumper);
    // A "levels/" prefix leads to the same fixed picture as the bare name.
    obj->mImageName = "levels/bumpera";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, &mBumper);
    EXPECT_TRUE(mAsked.empty());
    // The match is exact: neither another letter case nor an added extension finds the fixed
    // picture.
    EXPECT_EQ(GetLevelImage("BUMPERA"), nullptr);
    EXPECT_EQ(GetLevelImage("bumpera.png"), nullptr);
}

TEST_F(PhysObjImageTest, EmptyNameKeepsThePicture)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    // Set beforehand so that the test can tell a picture left alone from one cleared.
    obj->mImage = &mBumper;
    EXPECT_FALSE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, &mBumper);
}

TEST_F(PhysObjImageTest, PlainNamesLoadFromTheEmitterFolder)
{
    const std::string path = mRoot + "images/1024x768/emitters/spark.png";
    mLoadable.insert(path);
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mImageName = "spark.png";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(mAsked, std::vector<std::string>{path});
    // The first load is not marked as shared; the flag is set on the object that finds the picture
    // already cached, though both then hold the same pointer.
    EXPECT_FALSE(obj->mImageShared);
    SmartPtr<PhysObj> again = new PhysObj();
    again->mImageName = "spark.png";
    EXPECT_TRUE(again->LoadImage());
    EXPECT_TRUE(again->mImageShared);
    EXPECT_EQ(again->mImage, obj->mImage);
}

TEST_F(PhysObjImageTest, PathsTryTheResourceFolderThenTheEmitterFolder)
{
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mImageName = "levels\\pics\\tree.png"; // backslashes read as slashes
    // Neither path is loadable yet, so both are tried: the whole name under the root, then just
    // its last part, "tree.png", in the emitter folder.
    EXPECT_FALSE(obj->LoadImage());
    EXPECT_EQ(mAsked,
              (std::vector<std::string>{mRoot + "levels/pics/tree.png", mRoot + "images/1024x768/emitters/tree.png"}));
    EXPECT_EQ(obj->mImage, nullptr);
    EXPECT_EQ(obj->mImageName, "levels\\pics\\tree.png"); // stored as given

    // The earlier failure must not be remembered: the same name now loads, and the search stops at
    // the first path.
    mLoadable.insert(mRoot + "levels/pics/tree.png");
    mAsked.clear();
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(mAsked.size(), 1u);
}

TEST_F(PhysObjImageTest, NamesLeavingTheResourceFolderAreRefused)
{
    // The name "a\..\b.png" would still end up inside the folder as "b.png", yet it is refused
    // like the ones that really climb out, so a ".." part is enough for refusal.
    for (const char* name : {"../secret.png", "/etc/passwd", "levels/../../x.png", "a\\..\\b.png", "C:\\x.png", "..",
                             "\\\\server\\share\\x.png"}) {
        mLog.clear();
        SmartPtr<PhysObj> obj = new PhysObj();
        obj->mImageName = name;
        // Unlike an empty name, which keeps the old picture, a refused name clears it.
        obj->mImage = &mBumper;
        EXPECT_FALSE(obj->LoadImage()) << name;
        EXPECT_EQ(obj->mImage, nullptr) << name;
        EXPECT_EQ(mLog.size(), 1u) << name;
    }
    EXPECT_TRUE(mAsked.empty());
}

TEST_F(PhysObjImageTest, CacheRefusesPathsOutsideTheResourceFolder)
{
    EXPECT_TRUE(ImageMgr::IsAllowedPath(mRoot + "images/a.png"));
    EXPECT_FALSE(ImageMgr::IsAllowedPath(mRoot + "images/../../a.png"));
    EXPECT_FALSE(ImageMgr::IsAllowedPath("/etc/passwd"));
    // The folder itself is not an allowed path; something below it must be named.
    EXPECT_FALSE(ImageMgr::IsAllowedPath(mRoot));
    // Starts true so that the check for false proves GetImage wrote to it.
    bool cached = true;
    EXPECT_EQ(GetImageMgr()->GetImage("/etc/passwd", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_TRUE(mAsked.empty());
}

TEST_F(PhysObjImageTest, FastLoadReadsRecordsWithoutPictures)
{
    // Reading a record loads its picture unless the fast-load switch is on.
    SmartPtr<PhysObj> obj = new PhysObj();
    obj->mImageName = "spark.png";
    mLoadable.insert(mRoot + "images/1024x768/emitters/spark.png");
    DataSync writer;
    DataWriter* w = writer.StartWriteMemory(64);
    // Set to the same number on the writing and the reading side, before the record is synced.
    writer.SetVersion(86);
    obj->SyncState(writer);
    // The same bytes are read twice, each time into a new object, so the switch is the only
    // difference between the passes.
    for (bool fast : {true, false}) {
        SmartPtr<PhysObj> back = new PhysObj();
        DataSync reader;
        reader.StartReadMemory(w->GetDataPtr(), w->GetDataLen(), false);
        reader.SetVersion(86);
        reader.SetFastLoad(fast);
        back->SyncState(reader);
        EXPECT_EQ(back->mImage != nullptr, !fast);
    }
}
