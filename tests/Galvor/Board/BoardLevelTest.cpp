// Level loading and game set-up on level files the test writes with the
// object factory and the data writer: the level, the shared base level with
// the free-ball bucket, the background, the version gate and bad names.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/PlayerInfo.h"
#include "Galvor/App/TrophyInfo.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/ObjectStreams.h"
#include "support/RulesAppFixture.h"
#include "support/RulesFixture.h"
#include "support/TestScratchDir.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// A level file: version, the record variant, then the objects.
ObjectTest::Bytes LevelBytes(std::vector<PhysObj*> objects, int version = 86, bool variant = true)
{
    std::list<SmartPtr<PhysObj>> list(objects.begin(), objects.end());
    PhysObj::mSyncType = variant ? 1 : 0;
    ObjectTest::Bytes bytes = ObjectTest::WriteStream(
        [&](DataSync& s) {
            int v = version;
            s.SyncLong(v);
            bool flag = variant;
            s.SyncBool(flag);
            DataSync_SyncSTLListImpl(
                s, list, [](DataSync& d, SmartPtr<PhysObj>& obj) { DataSync_SyncSmartPtrFactory<PhysObj>(d, obj); },
                [] { return SmartPtr<PhysObj>(); });
        },
        version);
    PhysObj::mSyncType = 0;
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const ObjectTest::Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

Ball* Peg(float x, float y, ZidType type)
{
    Ball* peg = new Ball(true);
    peg->SetPos(x, y);
    peg->SetIsZid(true);
    peg->SetZidType(type);
    return peg;
}

// The fixture level: pegs between two walls.
std::vector<PhysObj*> FixtureLevel()
{
    std::vector<PhysObj*> objects;
    objects.push_back(new Line(0.0f, 0.0f, 0.0f, 600.0f));
    objects.push_back(new Line(650.0f, 600.0f, 650.0f, 0.0f));
    for (int i = 0; i < 6; ++i)
        objects.push_back(Peg(100.0f + 80.0f * i, 300.0f, i % 2 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL));
    return objects;
}

// The base level: the free-ball bucket, a hole of type 1 named "freeball".
std::vector<PhysObj*> BaseLevel()
{
    Hole* bucket = new Hole();
    bucket->SetPos(325.0f, 545.0f);
    bucket->mLogic = "freeball";
    bucket->mId = "freeball";
    return {bucket};
}

class BoardLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRoot = TandoTest::TestScratchDir("/tmp/boardlevel");
        ResetResourceDirForTests();
        SetResourceDirOption(mRoot.string() + "/");
        mSavedPrefix = TandoAppBase::mResPathPrefix;
        TandoAppBase::mResPathPrefix = "1024x768/";
        SetImageMgrForTests(&mCache);
        mCache.SetLoaderForTests([this](const std::string& path) -> MemoryImage* {
            mAsked.push_back(path);
            auto it = mPictures.find(path);
            if (it == mPictures.end())
                return nullptr;
            MemoryImage* image = new MemoryImage();
            image->mWidth = it->second.first;
            image->mHeight = it->second.second;
            return image;
        });
        WriteFile(mRoot / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(mRoot / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        mBoard = std::make_unique<RulesBoard>();
    }
    void TearDown() override
    {
        mBoard.reset();
        mCache.Clear();
        mCache.SetLoaderForTests(nullptr);
        SetImageMgrForTests(nullptr);
        TandoAppBase::mResPathPrefix = mSavedPrefix;
        ResetResourceDirForTests();
    }
    std::string Path(const std::string& name) const { return Board::MakeLevelPath(name); }
    Board& B() { return *mBoard->mBoard; }

    std::filesystem::path mRoot;
    std::string mSavedPrefix;
    ImageMgr mCache;
    std::map<std::string, std::pair<int, int>> mPictures;
    std::vector<std::string> mAsked;
    std::unique_ptr<RulesBoard> mBoard;
};

TEST_F(BoardLevelTest, LevelLoadsWithTheBaseLevelAndItsBucket)
{
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    EXPECT_EQ(B().mLevelName, Path("fixture"));
    EXPECT_FALSE(B().mNoBaseLevel);
    // The base objects come first, marked as base; the level's follow.
    ASSERT_EQ(B().mObjects.size(), 9u);
    EXPECT_TRUE(B().mObjects.front()->mBaseObj);
    for (auto it = std::next(B().mObjects.begin()); it != B().mObjects.end(); ++it)
        EXPECT_FALSE((*it)->mBaseObj);
    ASSERT_NE(B().GetBucket(), nullptr);
    EXPECT_EQ(B().GetBucket(), B().mObjects.front().get());
    // The rules were primed for the level: its zids are in play.
    EXPECT_EQ(B().mLogicMgr->mPegs.size(), 6u);
    EXPECT_EQ(B().mTick, 0);
    EXPECT_EQ(PhysObj::mSyncType, 0);
}

TEST_F(BoardLevelTest, UnderscoreLevelGetsNeitherBaseObjectsNorBackground)
{
    WriteFile(mRoot / "levels/_plain.dat", LevelBytes(FixtureLevel()));
    mPictures[mRoot.string() + "/levels/1024x768/_plain"] = {827, 696};
    ASSERT_TRUE(B().LoadLevel(Path("_plain")));
    EXPECT_TRUE(B().mNoBaseLevel);
    EXPECT_EQ(B().mObjects.size(), 8u);
    EXPECT_EQ(B().GetBucket(), nullptr);
    EXPECT_TRUE(mAsked.empty());
}

TEST_F(BoardLevelTest, BackgroundIsPlacedBySizeFromTheLevelsFolder)
{
    struct Case {
        int w, h;
        float x, y;
        bool shown;
    };
    for (const Case& c : {Case{BACKGROUND_IMAGE_WIDTH, BACKGROUND_IMAGE_HEIGHT, 325.0f, 280.0f, true},
                          Case{800, 600, 325.0f, 260.0f, false}}) {
        mPictures.clear();
        mPictures[mRoot.string() + "/levels/1024x768/fixture"] = {c.w, c.h};
        B().mShowBackground = true;
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        PhysObj* background = nullptr;
        for (auto& obj : B().mObjects)
            if (obj->mBackground)
                background = obj.get();
        ASSERT_NE(background, nullptr) << c.w;
        EXPECT_TRUE(background->mBaseObj);
        EXPECT_FALSE(background->mCollidable);
        EXPECT_EQ(background->mImage, B().mBackgroundImage);
        EXPECT_FLOAT_EQ(background->GetXPos(), c.x) << c.w;
        EXPECT_FLOAT_EQ(background->GetYPos(), c.y) << c.w;
        // Shown only when larger than the background size on both sides.
        EXPECT_EQ(B().mBackgroundShown, c.shown) << c.w;
    }
}

TEST_F(BoardLevelTest, MissingLevelFailsQuietlyAndMissingBaseIsNoError)
{
    EXPECT_FALSE(B().LoadLevel(Path("nosuchlevel")));
    EXPECT_TRUE(B().mObjects.empty());
    EXPECT_EQ(B().mLoadErrors, 0);
    std::filesystem::remove(mRoot / "levels/_base.dat");
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    EXPECT_EQ(B().mObjects.size(), 8u);
    EXPECT_EQ(B().GetBucket(), nullptr);
}

TEST_F(BoardLevelTest, BadFilesShowTheLoadErrorAndLeaveAnEmptyBoard)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<ObjectTest::Bytes()> bytes;
        std::wstring message;
    };
    const Case cases[] = {
        {"base too new", "levels/_base.dat", [] { return LevelBytes(BaseLevel(), 87); },
         L"Save game version is too new."},
        {"level too new", "levels/fixture.dat", [] { return LevelBytes(FixtureLevel(), 87); },
         L"Save game version is too new."},
        {"level cut short", "levels/fixture.dat",
         [] {
             ObjectTest::Bytes b = LevelBytes(FixtureLevel());
             b.resize(b.size() / 2);
             return b;
         },
         L""},
        {"count beyond the bytes", "levels/fixture.dat",
         [] { return ObjectTest::Bytes{86, 0, 0, 0, 1, 255, 255, 255, 127}; }, L""},
    };
    for (const Case& c : cases) {
        WriteFile(mRoot / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(mRoot / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        WriteFile(mRoot / c.file, c.bytes());
        const int errors = B().mLoadErrors;
        EXPECT_FALSE(B().LoadLevel(Path("fixture"))) << c.name;
        EXPECT_EQ(B().mLoadErrors, errors + 1) << c.name;
        if (!c.message.empty())
            EXPECT_EQ(B().mLoadErrorText, c.message) << c.name;
        else
            EXPECT_FALSE(B().mLoadErrorText.empty()) << c.name;
        EXPECT_TRUE(B().mObjects.empty()) << c.name;
        EXPECT_TRUE(B().mLevelName.empty());
        EXPECT_EQ(PhysObj::mSyncType, 0);
    }
}

TEST_F(BoardLevelTest, RecordVariantFlagSetsTheSyncKindWhileReading)
{
    // A level written in the saved-game variant reads back in that variant.
    WriteFile(mRoot / "levels/plainvariant.dat", LevelBytes(FixtureLevel(), 86, false));
    ASSERT_TRUE(B().LoadLevel(Path("plainvariant")));
    EXPECT_EQ(B().mObjects.size(), 9u);
    EXPECT_EQ(PhysObj::mSyncType, 0);
}

TEST(BoardLevelNames, NamesWithAFolderPartOrDotsAreRefused)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"stage1_level3", true}, {"_base", true},     {"a.b", true},        {"", false},
        {"../secret", false},    {"..", false},       {"sub/level", false}, {"sub\\level", false},
        {"/etc/passwd", false},  {"level..x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Board::IsSafeLevelName(c.name), c.safe) << c.name;
        EXPECT_EQ(Board::MakeLevelPath(c.name).empty(), !c.safe) << c.name;
    }
}

TEST_F(BoardLevelTest, RefusedBackgroundNameLoadsNoPicture)
{
    // A level whose own name is unsafe cannot be named at all; the board's
    // background comes only from the levels folder, under the level's name.
    mPictures[mRoot.string() + "/levels/1024x768/fixture"] = {800, 600};
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    ASSERT_EQ(mAsked.size(), 1u);
    EXPECT_EQ(mAsked[0], mRoot.string() + "/levels/1024x768/fixture");
}

TEST_F(BoardLevelTest, EasterEggLevelOnlyInQuickPlayAndDuelAndOnlyBySafeName)
{
    B().mGameMode = 1;
    B().LoadEasterEggLevel("fixture", 0);
    EXPECT_FALSE(B().mEasterEggLevel);
    B().mGameMode = 2;
    B().LoadEasterEggLevel("../fixture", 0);
    EXPECT_FALSE(B().mEasterEggLevel);
    B().LoadEasterEggLevel("fixture", 0);
    EXPECT_TRUE(B().mEasterEggLevel);
    EXPECT_EQ(B().mLevelName, Path("fixture"));
    EXPECT_EQ(B().mObjects.size(), 9u);
}

TEST_F(BoardLevelTest, SetUpGivesBallsByModeAndChallenge)
{
    struct Case {
        const char* name;
        bool duel;
        int trophyBalls;
        int retries;
        int carried;
        int expected;
    };
    const Case cases[] = {
        {"one player", false, -1, 1, 0, 10},
        {"duel", true, -1, 1, 0, 6},
        {"challenge without balls", false, 0, 1, 0, 10},
        {"challenge, first attempt", false, 5, 1, 0, 5},
        {"challenge, later attempt with none left", false, 5, 2, 0, 1},
    };
    for (const Case& c : cases) {
        TrophyInfo trophy;
        trophy.mBalls = c.trophyBalls;
        B().mTrophy = c.trophyBalls >= 0 ? &trophy : nullptr;
        B().mRetries = c.retries;
        B().mLogicMgr->mDuel = c.duel;
        B().mLogicMgr->mBalls[0] = c.carried;
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        if (c.retries > 1) {
            // A later attempt keeps what the last one left.
            B().mLogicMgr->mBalls[0] = c.carried;
            B().SetupLevel();
        }
        EXPECT_EQ(B().mLogicMgr->mBalls[0], c.expected) << c.name;
        B().mTrophy = nullptr;
    }
}

// The game's set-up per mode, with a profile and the characters behind the
// board.
struct ModeBoard {
    ModeBoard()
    {
        const std::filesystem::path root = TandoTest::TestScratchDir("/tmp/boardsetup");
        ResetResourceDirForTests();
        SetResourceDirOption(root.string() + "/");
        WriteFile(root / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(root / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        Board& b = *rb.mBoard;
        b.mLevelName = Board::MakeLevelPath("fixture");
        b.mCharacterMgr = rb.mApp->mCharacterMgr;
        b.mCharacterMgr->mCharacters.clear();
        for (int i = 0; i < 11; ++i) {
            CharacterInfo info;
            info.mPowerupType = static_cast<PowerupType>(1 + i % 14);
            b.mCharacterMgr->mCharacters.push_back(info);
        }
        rb.mProfile.mSelCharacter = 4;
        rb.mProfile.mPacks[0].mMaxStage = 5;
    }
    ~ModeBoard() { ResetResourceDirForTests(); }
    void Reset(int mode)
    {
        rb.mApp->mGameMode = mode;
        rb.mBoard->Reset();
    }
    TandoTest::RulesAppBoard rb;
};

TEST(BoardSetUp, EachModeSetsPlayersBallsAndComputerControl)
{
    struct Case {
        int mode;
        bool duel;
        int balls;
        bool firstIsComputer;
    };
    for (const Case& c : {Case{2, false, 10, false}, Case{3, true, 6, false}, Case{6, false, 10, true}}) {
        ModeBoard m;
        m.Reset(c.mode);
        LogicMgr& l = *m.rb.mLogic;
        EXPECT_EQ(m.rb.mBoard->mGameMode, c.mode);
        EXPECT_EQ(l.mDuel, c.duel) << c.mode;
        EXPECT_EQ(l.mBalls[0], c.balls) << c.mode;
        EXPECT_EQ(l.mComputer[0], c.firstIsComputer) << c.mode;
        if (c.firstIsComputer) {
            EXPECT_EQ(l.mComputerSkill[0], 10);
        }
        if (c.mode != 6) {
            EXPECT_EQ(l.mCharacter[0], 4) << c.mode;
            EXPECT_EQ(l.mCharacterPower[0], 5) << c.mode;
        }
        EXPECT_EQ(m.rb.mBoard->mRetries, 1);
        m.Reset(c.mode);
        EXPECT_EQ(m.rb.mBoard->mRetries, 2);
        EXPECT_EQ(m.rb.mBoard->mLevelAttempts, 2);
    }
}

TEST(BoardSetUp, UnfinishedAdventurePlaysTheStagesOwnCharacter)
{
    ModeBoard m;
    m.rb.mProfile.SetmMaxStage(3);
    m.rb.mProfile.SetmLastStageStage(2);
    m.Reset(1);
    EXPECT_EQ(m.rb.mLogic->mCharacter[0], GetCharacterForStage(2, 0));
    EXPECT_EQ(m.rb.mProfile.GetmAdventureLevelReplay(), 1);
    EXPECT_TRUE(m.rb.mProfile.mChanged);
}

TEST(BoardSetUp, RandomCharactersComeFromTheReachAndDoNotRepeat)
{
    ModeBoard m;
    m.rb.mProfile.mSelCharacter = 11;
    std::set<int> seen;
    int last = -1;
    for (int i = 0; i < 30; ++i) {
        m.Reset(2);
        const int c = m.rb.mLogic->mCharacter[0];
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 10);
        EXPECT_NE(c, last) << i;
        bool inReach = false;
        for (int stage = 0; stage <= 5; ++stage)
            inReach = inReach || GetCharacterForStage(stage, 0) == c || (GetCharacterForStage(stage, 0) > 10 && c == 1);
        EXPECT_TRUE(inReach) << c;
        seen.insert(c);
        last = c;
    }
    EXPECT_GT(seen.size(), 2u);
    // Kept when no new pick is asked for.
    const int kept = m.rb.mLogic->mCharacter[0];
    m.rb.mBoard->SyncCharacterOptions(false);
    EXPECT_EQ(m.rb.mLogic->mCharacter[0], kept);
    // A reach of one stage: a single try, the first stage's character.
    m.rb.mProfile.mPacks[0].mMaxStage = 0;
    m.Reset(2);
    EXPECT_EQ(m.rb.mLogic->mCharacter[0], GetCharacterForStage(0, 0));
}

} // namespace
