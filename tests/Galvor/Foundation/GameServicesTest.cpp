// What the game's parts read of the application through the services: its
// texts, sounds, update count and screen, each answered as without an
// application while unset; and the state the services share between copies.

#include "Galvor/Foundation/GameServices.h"

#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Tando;

namespace {

// Records the samples and pictures it is asked for.
class RecordingApp : public TandoTest::TestApplication {
public:
    using TandoTest::TestApplication::PlaySample;
    void PlaySample(int soundId) override { mPlayed.push_back(soundId); }
    using TandoTest::TestApplication::GetImage;
    DDImage* GetImage(const std::string& name, PixelFormat /*format*/, bool /*unused*/) override
    {
        mPictures.push_back(name);
        return nullptr;
    }

    std::vector<int> mPlayed;
    std::vector<std::string> mPictures;
};

} // namespace

TEST(GameServicesTest, UnsetAnswersAsWithoutAnApplication)
{
    const GameServices services;
    EXPECT_EQ(services.Text(63, L"Name"), L"Name");
    EXPECT_EQ(services.NamedText("UEF_GLOW_IMAGE_INDEX"), nullptr);
    EXPECT_EQ(services.NamedInteger("SPACING", -2), -2);
    services.PlaySound(3); // nothing to play it: no effect
    EXPECT_EQ(services.SoundInstanceOf(3), nullptr);
    EXPECT_FALSE(services.HasUpdateCount());
    EXPECT_EQ(services.UpdateCount(), 0);
    EXPECT_EQ(services.ScreenWidth(), 0);
    EXPECT_EQ(services.ScreenHeight(), 0);
    EXPECT_EQ(services.Orientation(), UI_ORIENTATION_UNKNOWN);
    EXPECT_TRUE(services.mAccelerated);
    EXPECT_FALSE(services.mRewritePhrases);
    EXPECT_FALSE(services.mLoadPicture);
    EXPECT_FALSE(services.mReadFile);
}

TEST(GameServicesTest, AttachedServicesReadTheApplicationAsItIsNow)
{
    RecordingApp app;
    GameServices services;
    services.Attach(app);

    app.mLocTable.SetString(63, L"Nom", true);
    app.mStringProperties["UEF_GLOW_IMAGE_INDEX"] = L"1,2";
    EXPECT_EQ(services.Text(63, L"Name"), L"Nom");
    EXPECT_EQ(services.Text(64, L"Other"), L"Other");
    ASSERT_NE(services.NamedText("UEF_GLOW_IMAGE_INDEX"), nullptr);
    EXPECT_EQ(*services.NamedText("UEF_GLOW_IMAGE_INDEX"), L"1,2");
    EXPECT_EQ(services.NamedText("MISSING"), nullptr);
    app.mIntProperties["SPACING"] = 7;
    EXPECT_EQ(services.NamedInteger("SPACING", -2), 7);
    EXPECT_EQ(services.NamedInteger("MISSING", -2), -2);

    // Sounds go through the application's own call.
    services.PlaySound(7);
    services.PlaySound(9);
    EXPECT_EQ(app.mPlayed, (std::vector<int>{7, 9}));

    // The counter, the screen and the sound manager are read when asked.
    EXPECT_TRUE(services.HasUpdateCount());
    app.mUpdateCount = 41;
    EXPECT_EQ(services.UpdateCount(), 41);
    app.mWidth = 1024;
    app.mHeight = 768;
    EXPECT_EQ(services.ScreenWidth(), 1024);
    EXPECT_EQ(services.ScreenHeight(), 768);
    app.mOrientation = UI_ORIENTATION_LANDSCAPE_RIGHT;
    EXPECT_EQ(services.Orientation(), UI_ORIENTATION_LANDSCAPE_RIGHT);
    delete app.mSoundManager;
    app.mSoundManager = nullptr;
    EXPECT_EQ(services.SoundInstanceOf(1), nullptr);

    ASSERT_TRUE(services.mLoadPicture);
    EXPECT_EQ(services.mLoadPicture("images/a.png"), nullptr);
    EXPECT_EQ(app.mPictures, std::vector<std::string>{"images/a.png"});

    const std::string path = testing::TempDir() + "services_read.bin";
    std::ofstream(path, std::ios::binary) << "abc";
    ASSERT_TRUE(services.mReadFile);
    Buffer buffer;
    ASSERT_TRUE(services.mReadFile(path, &buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), buffer.GetDataLen()), "abc");
    EXPECT_FALSE(services.mReadFile(path + ".missing", &buffer));
    std::remove(path.c_str());
}

TEST(GameServicesTest, AttachTakesTheApplicationsDisplayClass)
{
    RecordingApp app;
    GameServices services;
    EXPECT_EQ(services.mLayoutScaleFactor, 1);
    EXPECT_EQ(services.mResPathPrefix, "");
    app.mLayoutScaleFactor = 2;
    app.mResPathPrefix = "960x640/";
    services.Attach(app);
    EXPECT_EQ(services.mLayoutScaleFactor, 2);
    EXPECT_EQ(services.mResPathPrefix, "960x640/");
}

TEST(GameServicesTest, CopiesShareTheEmittersCountsAndTheCurveTables)
{
    GameServices first;
    GameServices copy = first;
    GameServices other;
    ASSERT_NE(first.mParticles, nullptr);
    ASSERT_NE(first.mCurveTables, nullptr);
    EXPECT_EQ(copy.mParticles, first.mParticles);
    EXPECT_EQ(copy.mCurveTables, first.mCurveTables);
    EXPECT_NE(other.mParticles, first.mParticles);
    EXPECT_NE(other.mCurveTables, first.mCurveTables);
    EXPECT_EQ(copy.mRandom, first.mRandom);
    EXPECT_NE(other.mRandom, first.mRandom);
}

TEST(GameServicesTest, TheGameDrawsFromTheServicesPlayGenerator)
{
    // New services start from the generator's default seed, whatever was
    // drawn from others before.
    GameServices services;
    GameServices other;
    other.Random().SRand(99);
    const GameServices* saved = GameServices::Install(&services);
    EXPECT_EQ(Rand(), 2146374468);
    EXPECT_EQ(Rand(), 699692587);

    // A copy (the application's own) draws on in the same sequence.
    const GameServices copy = services;
    GameServices::Install(&copy);
    EXPECT_EQ(Rand(), 1213834231);
    // Reseeding through the services restarts the sequence for every copy.
    services.Random().SRand(4357);
    EXPECT_EQ(Rand(), 2146374468);

    // Other services keep their own.
    MTRand expected;
    expected.SRand(99);
    GameServices::Install(&other);
    EXPECT_EQ(Rand(), static_cast<int>(expected.Next()));
    GameServices::Install(saved);
}

TEST(GameServicesTest, SortIdsCountOnAcrossCopiesAndWrap)
{
    GameServices services;
    GameServices copy = services;
    GameServices other;
    EXPECT_EQ(services.NextSortId(), 1);
    // The search's copies of the board number on from the board's.
    EXPECT_EQ(copy.NextSortId(), 2);
    EXPECT_EQ(services.NextSortId(), 3);
    EXPECT_EQ(other.NextSortId(), 1);

    // A level load starts the numbering again for every copy.
    copy.RestartSortIds();
    EXPECT_EQ(services.NextSortId(), 1);

    *services.mLastSortId = INT32_MAX;
    EXPECT_EQ(copy.NextSortId(), INT32_MIN);
}

TEST(GameServicesTest, TheLevelPackIsTheApplicationsWhereTheServicesHaveNone)
{
    const GameServices* registered = GameServices::Application();
    GameServices none;
    GameServices::WithdrawApplication(registered);
    EXPECT_EQ(none.LevelPack(), 0) << "neither own nor the application's";

    GameServices app;
    app.mLevelPack = std::make_shared<int>(1);
    GameServices::RegisterApplication(&app);
    const GameServices copy = app;
    GameServices own;
    own.mLevelPack = std::make_shared<int>(0);
    EXPECT_EQ(none.LevelPack(), 1);
    EXPECT_EQ(copy.LevelPack(), 1);
    EXPECT_EQ(own.LevelPack(), 0);

    // A change of pack reaches every copy and every follower.
    *app.mLevelPack = 0;
    EXPECT_EQ(none.LevelPack(), 0);
    EXPECT_EQ(copy.LevelPack(), 0);

    GameServices::WithdrawApplication(&app);
    if (registered)
        GameServices::RegisterApplication(registered);
}
