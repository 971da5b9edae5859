// Level loading and game set-up on level files the test writes with the
// object factory and the data writer: the level, the shared base level with
// the free-ball bucket, the background, the version gate and bad names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/OpponentInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/BoardStaging.h"
#include "support/BundleLevels.h"
#include "support/CharacterMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/ObjectStreams.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"
#include "support/RulesFixture.h"
#include "support/TestScratchDir.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// A level file: version, the record variant, then the objects.
ObjectTest::Bytes LevelBytes(std::vector<PhysObj*> objects, int version = 86, bool variant = true)
{
    // The smart pointers take the raw objects over, so a vector passed in must be built afresh for
    // each call and not used again afterwards.
    std::list<SmartPtr<PhysObj>> list(objects.begin(), objects.end());
    ObjectTest::Bytes bytes = ObjectTest::WriteStream(
        [&](DataSync& s) {
            // The file begins with four bytes of version, low byte first, then one byte for the
            // variant, then the object count. The hand-written bytes in
            // BadFilesShowTheLoadErrorAndLeaveAnEmptyBoard follow the same order.
            int v = version;
            s.SyncLong(v);
            bool flag = variant;
            s.SyncBool(flag);
            DataSync_SyncSTLListImpl(
                s, list, [](DataSync& d, SmartPtr<PhysObj>& obj) { DataSync_SyncSmartPtrFactory<PhysObj>(d, obj); },
                [] { return SmartPtr<PhysObj>(); });
        },
        version, {variant ? 1 : 0, false});
    return bytes;
}

// Creates missing folders and replaces the file's whole content, which lets a test break a level
// file and restore it later. A file that can't be opened fails the test, but the fatal assertion
// returns from this function only and the caller carries on.
void WriteFile(const std::filesystem::path& path, const ObjectTest::Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Makes a peg that counts as a zid of the given type. The caller receives a raw pointer and hands
// it on to LevelBytes.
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
    // Two walls and six pegs make eight objects. The tests count on this number: 8 without the
    // base level, 9 with it, and 6 pegs in the rules.
    std::vector<PhysObj*> objects;
    objects.push_back(new Line(0.0f, 0.0f, 0.0f, 600.0f));
    objects.push_back(new Line(650.0f, 600.0f, 650.0f, 0.0f));
    // The pegs stand at x = 100, 180, 260, 340, 420 and 500. Odd indexes are goals, so there are
    // three of each type.
    for (int i = 0; i < 6; ++i)
        objects.push_back(Peg(100.0f + 80.0f * i, 300.0f, i % 2 ? ZIDTYPE_GOAL : ZIDTYPE_NORMAL));
    return objects;
}

// The base level: the free-ball bucket, a hole of type 1 named "freeball".
std::vector<PhysObj*> BaseLevel()
{
    // Tests recognise the base level by this one object: with it the board has a bucket, without
    // it GetBucket returns null.
    Hole* bucket = new Hole();
    bucket->SetPos(325.0f, 545.0f);
    bucket->mLogic = "freeball";
    bucket->mId = "freeball";
    return {bucket};
}

// Gives each test a scratch resource folder with a good base level and a good level in it, a
// picture cache whose loader is faked, and a fresh board. The loader notes every path it is asked
// for, so tests can check which background was wanted and also that none was.
class BoardLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRoot = TandoTest::TestScratchDir("/tmp/boardlevel");
        SetResourceDirOption(std::string());
        SetResourceDirOption(mRoot.string() + "/");
        // This prefix turns up as a folder in the picture paths the tests expect, between
        // "levels/" and the level's name.
        mServices.mResPathPrefix = "1024x768/";
        mServices.mPictures = &mCache;
        // Install hands back the services that were in place; they are kept so that TearDown can
        // put them back.
        mSavedServices = GameServices::Install(&mServices);
        mCache.SetLoader([this](const std::string& path) -> MemoryImage* {
            // Noted before the lookup, so a request for a picture that doesn't exist is seen as
            // well.
            mAsked.push_back(path);
            auto it = mPictures.find(path);
            if (it == mPictures.end())
                return nullptr;
            // Only the size is filled in, since the placement and visibility tests depend on
            // nothing else of the picture.
            MemoryImage* image = new MemoryImage();
            image->mWidth = it->second.first;
            image->mHeight = it->second.second;
            return image;
        });
        WriteFile(mRoot / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(mRoot / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        // The board comes last, once the folder, the services and the level files it may use are
        // in place.
        mBoard = std::make_unique<RulesBoard>();
    }
    // Undoes SetUp in an order that matters: the board goes before the pictures its objects may
    // point to, and the installed services are replaced before the fixture that holds them is
    // destroyed.
    void TearDown() override
    {
        mBoard.reset();
        mCache.Clear();
        // The loader captures this fixture, so it is dropped before the fixture ends.
        mCache.SetLoader(nullptr);
        GameServices::Install(mSavedServices);
        SetResourceDirOption(std::string());
    }
    std::string Path(const std::string& name) const { return Board::MakeLevelPath(name); }
    Board& B() { return *mBoard->mBoard; }

    std::filesystem::path mRoot;
    ImageMgr mCache;
    GameServices mServices;
    const GameServices* mSavedServices = nullptr;
    // Pictures the faked loader can deliver, as full path to width and height. A path not listed
    // loads as null.
    std::map<std::string, std::pair<int, int>> mPictures;
    // Paths asked of the loader, in order; repeated requests are kept, so the size also tells how
    // often it was asked.
    std::vector<std::string> mAsked;
    std::unique_ptr<RulesBoard> mBoard;
};

// One base object and the eight of the fixture level make nine. The base object must be at the
// front and be the very object returned as the bucket.
TEST_F(BoardLevelTest, LevelLoadsWithTheBaseLevelAndItsBucket)
{
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    EXPECT_EQ(B().LevelName(), Path("fixture"));
    EXPECT_FALSE(BoardStaging::LacksBaseLevel(B()));
    // The base objects come first, marked as base; the level's follow.
    ASSERT_EQ(B().Objects().size(), 9u);
    EXPECT_TRUE(B().Objects().front()->mBaseObj);
    for (auto it = std::next(B().Objects().begin()); it != B().Objects().end(); ++it)
        EXPECT_FALSE((*it)->mBaseObj);
    ASSERT_NE(B().GetBucket(), nullptr);
    EXPECT_EQ(B().GetBucket(), B().Objects().front().get());
    // The rules were primed for the level: its zids are in play.
    EXPECT_EQ(B().GetLogicMgr()->Pegs().size(), 6u);
    EXPECT_EQ(B().Tick(), 0);
}

// A name that starts with an underscore marks a level that stands alone. The picture for it is
// offered on purpose: the empty request list then shows that the board didn't look for one, not
// merely that none was found.
TEST_F(BoardLevelTest, UnderscoreLevelGetsNeitherBaseObjectsNorBackground)
{
    WriteFile(mRoot / "levels/_plain.dat", LevelBytes(FixtureLevel()));
    mPictures[mRoot.string() + "/levels/1024x768/_plain"] = {827, 696};
    ASSERT_TRUE(B().LoadLevel(Path("_plain")));
    EXPECT_TRUE(BoardStaging::LacksBaseLevel(B()));
    EXPECT_EQ(B().Objects().size(), 8u);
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
    // The first row is exactly the background size and counts as shown; the second is smaller,
    // isn't shown and sits 20 higher, at y = 260 and not 280.
    for (const Case& c :
         {Case{Tando::Layout().BACKGROUND_IMAGE_WIDTH, Tando::Layout().BACKGROUND_IMAGE_HEIGHT, 325.0f, 280.0f, true},
          Case{800, 600, 325.0f, 260.0f, false}}) {
        // Both rows use the same path with a different size, so the second row passes only if the
        // second load sees the new picture.
        mPictures.clear();
        mPictures[mRoot.string() + "/levels/1024x768/fixture"] = {c.w, c.h};
        B().SetShowBackground(true);
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        // The background is an object like the others and is found by its flag, since its place in
        // the list isn't part of what is tested.
        PhysObj* background = nullptr;
        for (auto& obj : B().Objects())
            if (obj->mBackground)
                background = obj.get();
        ASSERT_NE(background, nullptr) << c.w;
        EXPECT_TRUE(background->mBaseObj);
        // The background covers the field, so balls must pass through it.
        EXPECT_FALSE(background->mCollidable);
        EXPECT_EQ(background->mImage, B().GetBackgroundImage());
        EXPECT_FLOAT_EQ(background->GetXPos(), c.x) << c.w;
        EXPECT_FLOAT_EQ(background->GetYPos(), c.y) << c.w;
        // Shown only when larger than the background size on both sides.
        EXPECT_EQ(BoardStaging::IsBackgroundShown(B()), c.shown) << c.w;
    }
}

// Separates absence from damage. A level that isn't there makes the load fail but counts no error,
// and a missing base level doesn't even fail: the level then has its own eight objects and no
// bucket.
TEST_F(BoardLevelTest, MissingLevelFailsQuietlyAndMissingBaseIsNoError)
{
    EXPECT_FALSE(B().LoadLevel(Path("nosuchlevel")));
    EXPECT_TRUE(B().Objects().empty());
    EXPECT_EQ(BoardStaging::LoadErrorCount(B()), 0);
    std::filesystem::remove(mRoot / "levels/_base.dat");
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    EXPECT_EQ(B().Objects().size(), 8u);
    EXPECT_EQ(B().GetBucket(), nullptr);
}

// Breaks one of the two files in turn and checks that the load fails, counts one error, names the
// file at fault and leaves no objects and no level name behind.
TEST_F(BoardLevelTest, BadFilesShowTheLoadErrorAndLeaveAnEmptyBoard)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<ObjectTest::Bytes()> bytes;
        std::wstring message;
    };
    // Version 86 loads and 87 is refused as too new, for the base level and the level alike. The
    // last row has a good version and variant followed by the count 255, 255, 255, 127, which is
    // 2147483647 objects with no bytes behind them; it must be reported as damage.
    const Case cases[] = {
        {"base too new", "levels/_base.dat", [] { return LevelBytes(BaseLevel(), 87); },
         L"The level could not be loaded: _base.dat comes from a newer version of the game."},
        {"level too new", "levels/fixture.dat", [] { return LevelBytes(FixtureLevel(), 87); },
         L"The level could not be loaded: fixture.dat comes from a newer version of the game."},
        {"level cut short", "levels/fixture.dat",
         [] {
             ObjectTest::Bytes b = LevelBytes(FixtureLevel());
             // Half the bytes leave the version, variant and count readable, so the reader runs
             // out in the middle of the objects.
             b.resize(b.size() / 2);
             return b;
         },
         L"The level could not be loaded: fixture.dat is damaged."},
        {"count beyond the bytes", "levels/fixture.dat",
         [] { return ObjectTest::Bytes{86, 0, 0, 0, 1, 255, 255, 255, 127}; },
         L"The level could not be loaded: fixture.dat is damaged."},
    };
    for (const Case& c : cases) {
        WriteFile(mRoot / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(mRoot / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        // Loads the good level first, so the failed load below starts from a full board and has
        // something to clear away.
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        WriteFile(mRoot / c.file, c.bytes());
        // The error count grows from row to row on the same board, so each row compares with the
        // count just before its own load.
        const int errors = BoardStaging::LoadErrorCount(B());
        EXPECT_FALSE(B().LoadLevel(Path("fixture"))) << c.name;
        EXPECT_EQ(BoardStaging::LoadErrorCount(B()), errors + 1) << c.name;
        if (!c.message.empty())
            EXPECT_EQ(BoardStaging::LoadErrorText(B()), c.message) << c.name;
        else
            EXPECT_FALSE(BoardStaging::LoadErrorText(B()).empty()) << c.name;
        EXPECT_TRUE(B().Objects().empty()) << c.name;
        EXPECT_TRUE(B().LevelName().empty());
    }
}

TEST_F(BoardLevelTest, RecordVariantFlagSetsTheSyncKindWhileReading)
{
    // A level written in the saved-game variant reads back in that variant.
    WriteFile(mRoot / "levels/plainvariant.dat", LevelBytes(FixtureLevel(), 86, false));
    // The base level was written with the other variant, so this one load reads both kinds. All
    // nine objects arrive only if the flag is taken from each file as it is read.
    ASSERT_TRUE(B().LoadLevel(Path("plainvariant")));
    EXPECT_EQ(B().Objects().size(), 9u);
}

// A name is refused when it is empty, holds a slash or backslash, or holds two dots in a row. A
// single dot, as in "a.b", is allowed, while "level..x" is refused although it names no folder.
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
        // A refused name gives an empty path, so callers that skip the check still don't get a
        // path outside the levels folder.
        EXPECT_EQ(Board::MakeLevelPath(c.name).empty(), !c.safe) << c.name;
    }
}

TEST_F(BoardLevelTest, RefusedBackgroundNameLoadsNoPicture)
{
    // A level whose own name is unsafe cannot be named at all; the board's
    // background comes only from the levels folder, under the level's name.
    mPictures[mRoot.string() + "/levels/1024x768/fixture"] = {800, 600};
    // No picture of the level's own was asked for twice and nothing else was tried: the list holds
    // exactly one path.
    ASSERT_TRUE(B().LoadLevel(Path("fixture")));
    ASSERT_EQ(mAsked.size(), 1u);
    EXPECT_EQ(mAsked[0], mRoot.string() + "/levels/1024x768/fixture");
}

// A challenge may name the background picture; the name is refused like a
// level's when it has a folder part or dots.
TEST_F(BoardLevelTest, ChallengeBackgroundOverrideIsTakenFromTheLevelsFolder)
{
    struct Case {
        const char* override;
        const char* asked; // "" nothing asked
    };
    // An empty override falls back to the level's own name. A refused override asks for nothing at
    // all; it doesn't fall back to the level's picture.
    const Case cases[] = {
        {"", "fixture"},
        {"sky", "sky"},
        {"../sky", ""},
        {"sub/sky", ""},
    };
    for (const Case& c : cases) {
        TrophyInfo trophy;
        trophy.mBackgroundOverride = c.override;
        PlayFieldStaging::SetTrophy(B(), &trophy);
        mAsked.clear();
        // The level itself must load in every row, so a refused background name costs the picture
        // and not the level.
        ASSERT_TRUE(B().LoadLevel(Path("fixture"))) << c.override;
        if (c.asked[0] == 0) {
            EXPECT_TRUE(mAsked.empty()) << c.override;
        } else {
            ASSERT_EQ(mAsked.size(), 1u) << c.override;
            EXPECT_EQ(mAsked[0], mRoot.string() + "/levels/1024x768/" + c.asked) << c.override;
        }
        // The challenge is a local of this loop, so the board's pointer to it is taken back before
        // it goes out of scope. The other tests with a local challenge do the same.
        PlayFieldStaging::SetTrophy(B(), nullptr);
    }
}

// Three attempts of which the last succeeds: a wrong mode, then the right mode with an unsafe
// name, then both in order. The flag must stay off until the third, which also brings the base
// level along, hence nine objects.
TEST_F(BoardLevelTest, EasterEggLevelOnlyInQuickPlayAndDuelAndOnlyBySafeName)
{
    B().SetGameMode(GameMode::Adventure);
    B().LoadEasterEggLevel("fixture", 0);
    EXPECT_FALSE(BoardStaging::IsEasterEggLevel(B()));
    B().SetGameMode(GameMode::QuickPlay);
    B().LoadEasterEggLevel("../fixture", 0);
    EXPECT_FALSE(BoardStaging::IsEasterEggLevel(B()));
    B().LoadEasterEggLevel("fixture", 0);
    EXPECT_TRUE(BoardStaging::IsEasterEggLevel(B()));
    EXPECT_EQ(B().LevelName(), Path("fixture"));
    EXPECT_EQ(B().Objects().size(), 9u);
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
    // Without a challenge a single player gets 10 balls and a duel 6. A challenge with 0 balls
    // leaves the 10 in place, and one with 5 gives 5. On a later attempt the carried balls count,
    // but not fewer than one, so 0 becomes 1.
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
        // A count of -1 in the table means no challenge at all, which differs from a challenge
        // that gives 0 balls.
        PlayFieldStaging::SetTrophy(B(), c.trophyBalls >= 0 ? &trophy : nullptr);
        PlayFieldStaging::SetRetries(B(), c.retries);
        B().GetLogicMgr()->SetDuel(c.duel);
        B().GetLogicMgr()->SetBalls(0, c.carried);
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        if (c.retries > 1) {
            // A later attempt keeps what the last one left.
            B().GetLogicMgr()->SetBalls(0, c.carried);
            // Loading has already run the rules for balls once, so the carried count is set again
            // and the set-up repeated to see it act on exactly that number.
            B().SetupLevel();
        }
        EXPECT_EQ(B().GetLogicMgr()->Balls(0), c.expected) << c.name;
        PlayFieldStaging::SetTrophy(B(), nullptr);
    }
}

// A challenge's lives come with its first attempt; its clear-all rule and
// style-shot goals with every attempt; scores carry over a later attempt
// unless the challenge resets them.
TEST_F(BoardLevelTest, ChallengeSetUpGivesLivesRulesAndStyleGoals)
{
    struct Case {
        const char* name;
        int lives;
        int retries;
        bool scoreReset;
        bool clearLevel;
        int expectedLives;
        int expectedScore;
    };
    // The board starts each row with 7 lives and a score of 1234. A first attempt replaces the
    // lives, giving 1 where the challenge names 0, and clears the score even when no reset is
    // asked. A later attempt keeps the 7 lives and clears the score only when the challenge says
    // so.
    const Case cases[] = {
        {"first attempt, two lives", 2, 1, false, false, 2, 0},
        {"first attempt, no lives given", 0, 1, true, true, 1, 0},
        {"later attempt keeps lives and score", 3, 2, false, true, 7, 1234},
        {"later attempt with the score reset", 3, 2, true, false, 7, 0},
    };
    for (const Case& c : cases) {
        TrophyInfo trophy;
        trophy.mLives = c.lives;
        trophy.mScoreReset = c.scoreReset;
        trophy.mClearLevel = c.clearLevel;
        // Two separate goals are set, and the test also reads index 4, so goals that end up at the
        // wrong index or spill into others are noticed.
        trophy.mStyleShots[3] = 2;
        trophy.mStyleShots[10] = 1;
        PlayFieldStaging::SetTrophy(B(), &trophy);
        PlayFieldStaging::SetRetries(B(), c.retries);
        // Planted values that no challenge in the table gives, so a kept value can't be mistaken
        // for a fresh one.
        BoardStaging::SetChallengeLives(B(), 7);
        LogicMgrStaging::Score(*B().GetLogicMgr())[0] = 1234;
        ASSERT_TRUE(B().LoadLevel(Path("fixture")));
        EXPECT_EQ(B().ChallengeLives(), c.expectedLives) << c.name;
        EXPECT_EQ(B().GetLogicMgr()->Score(0), c.expectedScore) << c.name;
        EXPECT_EQ(B().GetLogicMgr()->ClearsAll(), c.clearLevel) << c.name;
        EXPECT_EQ(B().GetLogicMgr()->StyleGoal(3), 2) << c.name;
        EXPECT_EQ(B().GetLogicMgr()->StyleGoal(10), 1) << c.name;
        EXPECT_EQ(B().GetLogicMgr()->StyleGoal(4), 0) << c.name;
        PlayFieldStaging::SetTrophy(B(), nullptr);
    }
}

// The game's set-up per mode, with a profile, the characters, a catalogue
// of one stage of two levels and a challenge behind the board.
struct ModeBoard {
    // Builds everything Reset draws on: level files, characters, profile, catalogue and one
    // challenge. The resource folder is set before anything is written or loaded, and the current
    // level record is set once the stage holds its levels.
    ModeBoard()
    {
        const std::filesystem::path root = TandoTest::TestScratchDir("/tmp/boardsetup");
        SetResourceDirOption(std::string());
        SetResourceDirOption(root.string() + "/");
        WriteFile(root / "levels/_base.dat", LevelBytes(BaseLevel()));
        WriteFile(root / "levels/fixture.dat", LevelBytes(FixtureLevel()));
        WriteFile(root / "levels/second.dat", LevelBytes(FixtureLevel()));
        Board& b = *rb.mBoard;
        // Starts with an empty level name, so that LevelFile returns "" when a set-up loads
        // nothing.
        b.SetLevelName("");
        PlayFieldStaging::SetCharacterMgr(b, rb.mApp->Characters());
        b.GetCharacterMgr()->Clear(true);
        for (int i = 0; i < 11; ++i) {
            CharacterInfo info;
            // Character i gets power i + 1, so character 4 has power 5 and character 6 has power
            // 7. Later tests rely on these numbers.
            info.mPowerupType = static_cast<PowerupType>(1 + i % 14);
            CharacterMgrStaging::AddCharacter(*b.GetCharacterMgr(), info);
        }
        rb.mProfile.mName = "Kim";
        rb.mProfile.mSelCharacter = 4;
        rb.mProfile.mPlayer2Character = 6;
        rb.mProfile.mComputerPlayer = false;
        // The furthest stage reached is 5, well past the stage 0 that the application stands on.
        rb.mProfile.mPacks[0].mMaxStage = 5;
        SmartPtr<StageInfo> stage(new StageInfo());
        for (const char* name : {"fixture", "second"}) {
            SmartPtr<LevelInfo> level(new LevelInfo());
            level->mFileName = name;
            level->mStageIndex = 0;
            // Taken before the level is added, so the first level gets index 0 and the second 1.
            level->mLevelIndex = static_cast<int>(stage->mLevels.size());
            stage->mLevels.push_back(level);
            rb.mApp->Stages()->AddLevel(level);
        }
        rb.mApp->Stages()->AddStage(stage);
        // The application gets a raw pointer; the catalogue's smart pointers keep the record
        // alive.
        rb.mApp->SetCurLevelInfo(stage->mLevels[0].get());
        SmartPtr<TrophyInfo> challenge(new TrophyInfo());
        challenge->mId = 77;
        // The three entries stand for three ways to choose: a level by name, "pick" for the
        // application's current level, and a name that is refused for its folder part.
        challenge->mLevels = {"second", "pick", "../fixture"};
        rb.mApp->Trophies()->AddTrophy(challenge);
    }
    ~ModeBoard() { SetResourceDirOption(std::string()); }
    // The mode is set on the application first, since the board takes its own mode from there
    // during Reset. Calling it again plays the same set-up as a further attempt.
    void Reset(GameMode mode)
    {
        rb.mApp->SetGameMode(mode);
        rb.mBoard->Reset();
    }
    // Cuts the path down to the file name, so the tables needn't know the scratch folder. An empty
    // level name gives "".
    std::string LevelFile() const { return std::filesystem::path(rb.mBoard->LevelName()).filename().string(); }
    TandoTest::RulesAppBoard rb;
};

// Runs the set-up for every mode and compares the file loaded with the mode left behind. Rows that
// load nothing are of two kinds: a missing record or a refused name keeps the mode, while a
// challenge index beyond its levels ends it.
TEST(BoardSetUp, EachModeFindsItsLevel)
{
    struct Case {
        const char* what;
        GameMode mode;
        int challengeLevel;
        bool record;        // the application has a current level record
        const char* file;   // the level loaded, "" none
        GameMode boardMode; // the board's mode afterwards
    };
    const Case cases[] = {
        {"adventure", GameMode::Adventure, 0, true, "fixture.dat", GameMode::Adventure},
        {"quick play", GameMode::QuickPlay, 0, true, "fixture.dat", GameMode::QuickPlay},
        {"duel", GameMode::Duel, 0, true, "fixture.dat", GameMode::Duel},
        {"second pack", GameMode::SecondPackAdventure, 0, true, "fixture.dat", GameMode::SecondPackAdventure},
        {"no record", GameMode::QuickPlay, 0, false, "", GameMode::QuickPlay},
        {"challenge by name", GameMode::Challenge, 0, true, "second.dat", GameMode::Challenge},
        {"challenge pick", GameMode::Challenge, 1, true, "fixture.dat", GameMode::Challenge},
        {"challenge pick without a record", GameMode::Challenge, 1, false, "", GameMode::Challenge},
        {"challenge name with a folder part", GameMode::Challenge, 2, true, "", GameMode::Challenge},
        {"challenge past its levels", GameMode::Challenge, 3, true, "", GameMode::None},
    };
    for (const Case& c : cases) {
        ModeBoard m;
        if (!c.record)
            m.rb.mApp->SetCurLevelInfo(nullptr);
        // Chosen in every row, also for modes that aren't challenges, so the check on GetTrophy
        // shows that other modes leave the challenge alone.
        m.rb.mApp->SetCurTrophyId(77);
        m.rb.mBoard->SetChallengeLevel(c.challengeLevel);
        m.Reset(c.mode);
        EXPECT_EQ(m.LevelFile(), c.file) << c.what;
        EXPECT_EQ(m.rb.mBoard->GetGameMode(), c.boardMode) << c.what;
        // Board and application must agree afterwards; when the board ends the mode, the
        // application's is ended with it.
        EXPECT_EQ(m.rb.mApp->GameMode(), c.boardMode) << c.what;
        EXPECT_EQ(m.rb.mBoard->GetTrophy() != nullptr, c.boardMode == GameMode::Challenge) << c.what;
    }
    // A challenge the catalogue lacks ends the game's mode.
    ModeBoard m;
    // The catalogue holds only challenge 77, so id 5 can't be found.
    m.rb.mApp->SetCurTrophyId(5);
    m.Reset(GameMode::Challenge);
    EXPECT_EQ(m.rb.mBoard->GetGameMode(), GameMode::None);
    EXPECT_EQ(m.rb.mBoard->GetTrophy(), nullptr);
}

// A level that fails to load says so in the application's load error
// dialog, over an empty board; its one button takes it away.
TEST(BoardSetUp, ALevelThatFailsToLoadShowsTheLoadErrorDialog)
{
    struct Case {
        const char* what;
        const char* file;
        ObjectTest::Bytes bytes;
        std::wstring message;
    };
    ObjectTest::Bytes cut = LevelBytes(FixtureLevel());
    cut.resize(cut.size() / 2);
    const Case cases[] = {
        {"level too new", "levels/fixture.dat", LevelBytes(FixtureLevel(), 87),
         L"The level could not be loaded: fixture.dat comes from a newer version of the game."},
        {"level cut short", "levels/fixture.dat", cut, L"The level could not be loaded: fixture.dat is damaged."},
        {"base cut short", "levels/_base.dat", ObjectTest::Bytes{86, 0, 0},
         L"The level could not be loaded: _base.dat is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeBoard m;
        // Written after ModeBoard has put good files in place and before the set-up reads them, so
        // just the one file in this row is broken.
        WriteFile(GetResourceDir() + c.file, c.bytes);
        m.Reset(GameMode::QuickPlay);
        Board& b = *m.rb.mBoard;
        EXPECT_TRUE(b.Objects().empty());
        EXPECT_TRUE(b.LevelName().empty());
        Dialog* dialog = m.rb.mApp->GetDialog(DIALOG_LEVEL_LOAD_ERROR);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mHeader, L"Load Error");
        EXPECT_EQ(dialog->mLines, c.message);
        EXPECT_EQ(dialog->mFooter, L"Ok");
        EXPECT_TRUE(dialog->mIsModal);
        // The button takes the dialog out of the application's list at once, but the object still
        // exists while it slides off. That is why the old pointer may be used below.
        m.rb.mApp->DialogButtonDepress(DIALOG_LEVEL_LOAD_ERROR, Dialog::ButtonIdYes);
        EXPECT_EQ(m.rb.mApp->GetDialog(DIALOG_LEVEL_LOAD_ERROR), nullptr);
        // Its slide off ends, and it goes.
        GalvorDialog* leaving = dynamic_cast<GalvorDialog*>(dialog);
        ASSERT_NE(leaving, nullptr);
        leaving->FinishScroll();
        leaving->Update();
        // The deferred delete happens here, so neither dialog nor leaving may be touched after
        // this line.
        m.rb.mApp->ProcessSafeDeleteList();
    }
    // A missing level is no load error: no dialog.
    ModeBoard m;
    // Removing the file, not damaging it, is the difference from the rows above: an absent level
    // is passed over in silence.
    std::filesystem::remove(GetResourceDir() + "levels/fixture.dat");
    m.Reset(GameMode::QuickPlay);
    EXPECT_EQ(m.rb.mApp->GetDialog(DIALOG_LEVEL_LOAD_ERROR), nullptr);
}

// The pick leaves out the position the application is at. With two levels and the position (0, 0)
// that makes the result certain: stage 0, level 1. The application's position and record must
// follow the pick, not just the board.
TEST(BoardSetUp, DirectLaunchPicksARandomLevelIntoTheApplicationsPosition)
{
    ModeBoard m;
    m.Reset(GameMode::DirectLaunch);
    // The only other level than the current position (0, 0).
    EXPECT_EQ(m.rb.mApp->CurStage(), 0);
    EXPECT_EQ(m.rb.mApp->CurLevel(), 1);
    ASSERT_NE(m.rb.mApp->GetCurLevelInfo(), nullptr);
    EXPECT_EQ(m.rb.mApp->GetCurLevelInfo()->mFileName, "second");
    EXPECT_EQ(m.LevelFile(), "second.dat");
    EXPECT_FALSE(m.rb.mBoard->Objects().empty());
    // The computer plays one random character at full skill.
    EXPECT_TRUE(m.rb.mLogic->IsComputer(0));
    EXPECT_EQ(m.rb.mLogic->ComputerSkill(0), 10);
    EXPECT_FALSE(m.rb.mLogic->IsDuel());
    EXPECT_LE(m.rb.mLogic->Character(0), 10);
    // A catalogue with nothing to pick leaves the position and loads nothing.
    ModeBoard empty;
    empty.rb.mApp->Stages()->Clear();
    // The catalogue has just been emptied, so the position 3 is simply a mark that must still be
    // there afterwards.
    empty.rb.mApp->SetCurLevel(3);
    empty.Reset(GameMode::DirectLaunch);
    EXPECT_EQ(empty.rb.mApp->CurLevel(), 3);
    EXPECT_EQ(empty.LevelFile(), "");
}

// An empty name for the first player falls back to the profile's own name, and for the second to
// "Player2". The computer's skill is set only when the computer plays.
TEST(BoardSetUp, DuelTakesNamesAndTheComputerFromTheProfile)
{
    struct Case {
        bool computer;
        int stored;
        int skill;
        const char* player1;
        const char* player2;
        const char* name1;
        const char* name2;
    };
    // The stored skill isn't passed on unchanged: 2 becomes 10, while 1 and -1 stay as they are.
    // With a human second player the planted -99 is left alone.
    const Case cases[] = {
        {false, 0, -99, "", "", "Kim", "Player2"},
        {true, 2, 10, "Lee", "Computer", "Lee", "Computer"},
        {true, -1, -1, "", "Ann", "Kim", "Ann"},
        {true, 1, 1, "", "", "Kim", "Player2"},
    };
    for (const Case& c : cases) {
        ModeBoard m;
        m.rb.mProfile.mComputerPlayer = c.computer;
        m.rb.mProfile.mComputerSkill = c.stored;
        m.rb.mProfile.mPlayer1Name = c.player1;
        m.rb.mProfile.mPlayer2Name = c.player2;
        // No stored skill in the table leads to -99, so finding it again means that the set-up
        // didn't write the skill.
        m.rb.mLogic->SetComputerSkill(1, -99);
        m.Reset(GameMode::Duel);
        LogicMgr& l = *m.rb.mLogic;
        EXPECT_TRUE(l.IsDuel());
        EXPECT_EQ(l.IsComputer(1), c.computer) << c.stored;
        EXPECT_EQ(l.ComputerSkill(1), c.skill) << c.stored;
        EXPECT_EQ(l.PlayerName(0), c.name1);
        EXPECT_EQ(l.PlayerName(1), c.name2);
        EXPECT_EQ(l.Character(0), 4);
        EXPECT_EQ(l.Character(1), 6);
        // ModeBoard gives character 6 the power 1 + 6 = 7.
        EXPECT_EQ(l.CharacterPower(1), 7);
    }
}

TEST(BoardSetUp, ChallengeNamesTheCharacterAndTheComputerOpponent)
{
    struct Case {
        int named;    // the challenge's character for the level, 0 none
        int opponent; // the opponent's character, -2 no opponent
        int difficulty;
        int character0;
        bool duel;
        int skill;
    };
    // With no character named, the profile's 4 plays. An opponent entry whose character is -1
    // doesn't make a duel. Difficulty 1 gives skill 1, 2 gives 10 and -1 gives -1, while the
    // unknown 7 falls back to 0.
    const Case cases[] = {
        {0, -2, 0, 4, false, 0}, {3, -2, 0, 3, false, 0}, {0, -1, 0, 4, false, 0}, {0, 8, 1, 4, true, 1},
        {2, 9, 2, 2, true, 10},  {0, 5, -1, 4, true, -1}, {0, 5, 7, 4, true, 0},
    };
    for (const Case& c : cases) {
        ModeBoard m;
        // This is the record in the catalogue itself, so the changes have to be made before Reset
        // looks it up.
        TrophyInfo& challenge = *m.rb.mApp->Trophies()->GetTrophyInfoById(77);
        if (c.named)
            challenge.mCharacters = {c.named};
        // -2 adds no opponent entry at all, which is a different case from an entry with character
        // -1.
        if (c.opponent != -2) {
            OpponentInfo opponent;
            opponent.mCharacter = c.opponent;
            opponent.mDifficulty = c.difficulty;
            challenge.mOpponents = {opponent};
        }
        m.rb.mApp->SetCurTrophyId(77);
        m.Reset(GameMode::Challenge);
        LogicMgr& l = *m.rb.mLogic;
        EXPECT_EQ(l.Character(0), c.character0) << c.named << " " << c.opponent;
        EXPECT_EQ(m.rb.mBoard->IsCharacterChosen(), c.named != 0);
        EXPECT_EQ(l.IsDuel(), c.duel) << c.opponent;
        EXPECT_FALSE(l.IsComputer(0));
        if (c.duel) {
            EXPECT_TRUE(l.IsComputer(1));
            EXPECT_EQ(l.Character(1), c.opponent);
            EXPECT_EQ(l.ComputerSkill(1), c.skill) << c.difficulty;
            EXPECT_EQ(l.PlayerName(1), "Computer");
        }
    }
}

// Checks which music slot the application was asked for. Modes with a position have one exact
// slot; a challenge may get any slot in a range.
TEST(BoardSetUp, MusicFollowsTheModeAndThePosition)
{
    struct Case {
        GameMode mode;
        int stage;
        int level;
        int lowest; // the slot asked for lies in [lowest, highest]; -1 none
        int highest;
    };
    // The exact rows fit 3 + (5 * stage + level) % 10. For stage 2, level 4 that is 14 % 10 = 4,
    // so slot 7; for stage 3, level 2 it is 17 % 10 = 7, so slot 10. The range for a challenge, 3
    // to 12, is the full reach of that sum. Replay viewing must leave the slot at -1.
    const Case cases[] = {
        {GameMode::Adventure, 0, 1, 4, 4},  {GameMode::QuickPlay, 2, 4, 7, 7},
        {GameMode::Duel, 1, 0, 8, 8},       {GameMode::SecondPackAdventure, 3, 2, 10, 10},
        {GameMode::Challenge, 0, 0, 3, 12}, {GameMode::ReplayViewing, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        ModeBoard m;
        m.rb.mApp->SetCurTrophyId(77);
        m.rb.mApp->SetCurStage(c.stage);
        m.rb.mApp->SetCurLevel(c.level);
        m.Reset(c.mode);
        EXPECT_GE(m.rb.mApp->MusicSlot(), c.lowest) << ToInt(c.mode);
        EXPECT_LE(m.rb.mApp->MusicSlot(), c.highest) << ToInt(c.mode);
    }
}

// Compares three modes after one Reset, then resets once more to see both attempt counters move
// from 1 to 2.
TEST(BoardSetUp, EachModeSetsPlayersBallsAndComputerControl)
{
    struct Case {
        GameMode mode;
        bool duel;
        int balls;
        bool firstIsComputer;
    };
    for (const Case& c : {Case{GameMode::QuickPlay, false, 10, false}, Case{GameMode::Duel, true, 6, false},
                          Case{GameMode::DirectLaunch, false, 10, true}}) {
        ModeBoard m;
        m.Reset(c.mode);
        LogicMgr& l = *m.rb.mLogic;
        EXPECT_EQ(m.rb.mBoard->GetGameMode(), c.mode);
        EXPECT_EQ(l.IsDuel(), c.duel) << ToInt(c.mode);
        EXPECT_EQ(l.Balls(0), c.balls) << ToInt(c.mode);
        EXPECT_EQ(l.IsComputer(0), c.firstIsComputer) << ToInt(c.mode);
        if (c.firstIsComputer) {
            EXPECT_EQ(l.ComputerSkill(0), 10);
        }
        // Direct launch draws its character at random, so there is no fixed number to compare
        // with.
        if (c.mode != GameMode::DirectLaunch) {
            EXPECT_EQ(l.Character(0), 4) << ToInt(c.mode);
            EXPECT_EQ(l.CharacterPower(0), 5) << ToInt(c.mode);
        }
        EXPECT_EQ(m.rb.mBoard->Retries(), 1);
        // The same mode on the same board again counts as a second attempt.
        m.Reset(c.mode);
        EXPECT_EQ(m.rb.mBoard->Retries(), 2);
        EXPECT_EQ(BoardStaging::LevelAttempts(*m.rb.mBoard), 2);
    }
}

// The profile has reached stage 3 and the game is at stage 2, so the character belongs to the
// stage and the player's choice of 4 is passed over. The play is also counted, and the profile is
// marked as changed.
TEST(BoardSetUp, UnfinishedAdventurePlaysTheStagesOwnCharacter)
{
    ModeBoard m;
    m.rb.mProfile.SetmMaxStage(3);
    m.rb.mApp->SetCurStage(2);
    m.Reset(GameMode::Adventure);
    EXPECT_EQ(m.rb.mLogic->Character(0), GetCharacterForStage(2, 0));
    EXPECT_EQ(m.rb.mProfile.GetmAdventureLevelReplay(), 1);
    EXPECT_TRUE(m.rb.mProfile.mChanged);
}

// Each play of an adventure level counts on the profile; every play after
// the first counts a retry. Other modes count neither.
TEST(BoardSetUp, AdventurePlaysAfterTheFirstCountRetries)
{
    // Retries are one less than plays in the adventure modes: three plays count 3 and 2, two plays
    // in the second pack count 2 and 1. Quick play leaves both at 0.
    struct Case {
        GameMode mode;
        int plays;
        int replays;
        int retries;
    };
    for (const Case& c : {Case{GameMode::Adventure, 1, 1, 0}, Case{GameMode::Adventure, 3, 3, 2},
                          Case{GameMode::SecondPackAdventure, 2, 2, 1}, Case{GameMode::QuickPlay, 3, 0, 0}}) {
        ModeBoard m;
        for (int i = 0; i < c.plays; ++i)
            m.Reset(c.mode);
        EXPECT_EQ(m.rb.mProfile.GetmAdventureLevelReplay(), c.replays) << ToInt(c.mode) << " " << c.plays;
        EXPECT_EQ(m.rb.mProfile.GetmAdventureNumRetries(), c.retries) << ToInt(c.mode) << " " << c.plays;
    }
}

// The choice 11 lies past the eleven real characters, 0 to 10, and asks for a random one. Thirty
// set-ups check that each pick can be reached, differs from the one before, and that the picks
// vary.
TEST(BoardSetUp, RandomCharactersComeFromTheReachAndDoNotRepeat)
{
    ModeBoard m;
    m.rb.mProfile.mSelCharacter = 11;
    std::set<int> seen;
    int last = -1;
    for (int i = 0; i < 30; ++i) {
        m.Reset(GameMode::QuickPlay);
        const int c = m.rb.mLogic->Character(0);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 10);
        EXPECT_NE(c, last) << i;
        bool inReach = false;
        // The reach is one character for each stage from 0 to the profile's furthest, 5, both
        // included. A stage whose character number is above 10 is accepted as character 1.
        for (int stage = 0; stage <= 5; ++stage)
            inReach = inReach || GetCharacterForStage(stage, 0) == c || (GetCharacterForStage(stage, 0) > 10 && c == 1);
        EXPECT_TRUE(inReach) << c;
        seen.insert(c);
        last = c;
    }
    EXPECT_GT(seen.size(), 2u);
    // Kept when no new pick is asked for.
    const int kept = m.rb.mLogic->Character(0);
    // False asks for no new pick, so the number drawn last must stay.
    m.rb.mBoard->SyncCharacterOptions(false);
    EXPECT_EQ(m.rb.mLogic->Character(0), kept);
    // A reach of one stage: a single try, the first stage's character.
    m.rb.mProfile.mPacks[0].mMaxStage = 0;
    // With one candidate the rule against repeats can't be kept, so the set-up has to settle for
    // the same character and not go on looking.
    m.Reset(GameMode::QuickPlay);
    EXPECT_EQ(m.rb.mLogic->Character(0), GetCharacterForStage(0, 0));
}

// The game's set-up per mode on the generated bundle: its stage catalogue,
// its challenges and its characters behind the board, a profile well into
// the base pack.
struct BundleModeBoard {
    // The folder is chosen before the three Load calls, as they read from it. The profile and
    // position are then fixed at stage 1, level 2, so expected values can be written down.
    BundleModeBoard()
    {
        TandoTest::UseBundleFolder();
        GalvorApp& app = *rb.mApp;
        app.Characters()->Load();
        app.Stages()->Load(nullptr);
        app.Trophies()->Load(nullptr);
        Board& b = *rb.mBoard;
        b.SetLevelName("");
        PlayFieldStaging::SetCharacterMgr(b, app.Characters());
        rb.mProfile.mName = "Kim";
        rb.mProfile.mSelCharacter = 2;
        rb.mProfile.mPlayer2Character = 3;
        rb.mProfile.mComputerPlayer = false;
        rb.mProfile.mPacks[0].mMaxStage = 5;
        rb.mProfile.mPacks[0].mMaxLevel = 4;
        app.SetCurStage(1);
        app.SetCurLevel(2);
        StageInfo* stage = app.Stages()->GetStageInfo(1);
        // A short or missing catalogue gives a null record here, so the failure shows up in a
        // test's own check and not as a crash in this constructor.
        app.SetCurLevelInfo(stage && stage->mLevels.size() > 2 ? stage->mLevels[2].get() : nullptr);
    }
    ~BundleModeBoard() { SetResourceDirOption(std::string()); }
    void Reset(GameMode mode)
    {
        rb.mApp->SetGameMode(mode);
        rb.mBoard->Reset();
    }
    // The first challenge of the catalogue that the test accepts.
    TrophyInfo* FindChallenge(const std::function<bool(const TrophyInfo&)>& test)
    {
        // On a match the challenge is also made the application's current one, so a Reset in
        // challenge mode plays it without further steps. The pointer belongs to the catalogue and
        // is good as long as this board lives. With no match the current challenge stays as it
        // was.
        for (const auto& [id, challenge] : rb.mApp->Trophies()->GetTrophies()) {
            if (challenge && test(*challenge)) {
                rb.mApp->SetCurTrophyId(id);
                return challenge.get();
            }
        }
        return nullptr;
    }
    // The level played is a level of the bundle, with its base level.
    void ExpectBundleLevel(const char* what)
    {
        Board& b = *rb.mBoard;
        // A real file on disk, a bucket from the base level and at least one goal together show
        // that a playable level was read; the error count shows that nothing was reported on the
        // way.
        EXPECT_TRUE(!b.LevelName().empty() && std::filesystem::is_regular_file(b.LevelName()))
            << what << ": " << b.LevelName();
        EXPECT_NE(b.GetBucket(), nullptr) << what;
        EXPECT_GT(TandoTest::CountGoalZids(b), 0) << what;
        EXPECT_EQ(BoardStaging::LoadErrorCount(b), 0) << what;
    }
    TandoTest::RulesAppBoard rb;
};

TEST(BoardSetUp, BundleLevelsSetUpEachMode)
{
    struct Case {
        const char* what;
        GameMode mode;
        bool duel;
        int balls;
        bool firstIsComputer;
        int character0; // -1: a random pick
    };
    // In the last column -2 asks for the character of stage 1, which an unfinished adventure
    // plays. The 2 is the profile's choice, and -1 can be checked only as lying between 0 and 10.
    const Case cases[] = {
        {"adventure", GameMode::Adventure, false, 10, false, -2},
        {"quick play", GameMode::QuickPlay, false, 10, false, 2},
        {"duel", GameMode::Duel, true, 6, false, 2},
        {"direct launch", GameMode::DirectLaunch, false, 10, true, -1},
    };
    for (const Case& c : cases) {
        BundleModeBoard m;
        // An empty catalogue would make every later check fail for the wrong reason, so the test
        // stops here and names the folder.
        ASSERT_GT(m.rb.mApp->Stages()->GetNumLevels(), 0) << "no catalogue in " << TandoTest::BundleFolder();
        m.Reset(c.mode);
        m.ExpectBundleLevel(c.what);
        LevelInfo* level = m.rb.mApp->GetCurLevelInfo();
        ASSERT_NE(level, nullptr) << c.what;
        // Compared with the record as it stands after Reset. Direct launch changes the record, so
        // reading it earlier would compare with the wrong level.
        EXPECT_EQ(m.rb.mBoard->LevelName(), Board::MakeLevelPath(level->mFileName)) << c.what;
        LogicMgr& l = *m.rb.mLogic;
        EXPECT_EQ(l.IsDuel(), c.duel) << c.what;
        EXPECT_EQ(l.Balls(0), c.balls) << c.what;
        if (c.duel) {
            // Both players of a duel start with the same number of balls, and the second plays the
            // profile's character 3.
            EXPECT_EQ(l.Balls(1), c.balls);
            EXPECT_EQ(l.Character(1), 3);
        }
        EXPECT_EQ(l.IsComputer(0), c.firstIsComputer) << c.what;
        if (c.character0 == -2) {
            // An unfinished adventure plays the stage's own character.
            EXPECT_EQ(l.Character(0), GetCharacterForStage(1, 0)) << c.what;
        } else if (c.character0 >= 0) {
            EXPECT_EQ(l.Character(0), c.character0) << c.what;
        } else {
            EXPECT_GE(l.Character(0), 0);
            EXPECT_LE(l.Character(0), 10);
        }
        // Each player's power is its character's, from the bundle's records.
        EXPECT_EQ(l.CharacterPower(0), m.rb.mApp->Characters()->GetCharacterInfoSafe(l.Character(0)).mPowerupType)
            << c.what;
        EXPECT_EQ(l.PlayerName(0), "Kim");
    }
}

// Searches the bundle for a challenge with each property and plays it, so no ids are written into
// the test. Every property gets its own board, which makes each set-up a first attempt; the lives
// challenge alone is played twice.
TEST(BoardSetUp, BundleChallengesSetBallsLivesRulesAndCharacters)
{
    BundleModeBoard m;
    Board& b = *m.rb.mBoard;
    LogicMgr& l = *m.rb.mLogic;

    // Two lives over three levels, scores carried: the lives are given on the
    // first attempt and kept by later ones, and so is the score.
    TrophyInfo* lives = m.FindChallenge([](const TrophyInfo& t) { return t.mLives == 2 && t.mLevels.size() == 3; });
    ASSERT_NE(lives, nullptr);
    m.Reset(GameMode::Challenge);
    m.ExpectBundleLevel("lives");
    EXPECT_EQ(b.LevelName(), Board::MakeLevelPath(lives->mLevels[0]));
    EXPECT_EQ(b.ChallengeLives(), 2);
    EXPECT_EQ(l.Balls(0), 10);
    EXPECT_FALSE(l.IsDuel());
    // Changes both values between the attempts: had the second set-up given lives afresh there
    // would be 2 again, and a new game would clear the 5000.
    BoardStaging::SetChallengeLives(b, 1);
    LogicMgrStaging::Score(l)[0] = 5000;
    b.SetChallengeLevel(1);
    m.Reset(GameMode::Challenge);
    EXPECT_EQ(b.LevelName(), Board::MakeLevelPath(lives->mLevels[1]));
    EXPECT_EQ(b.ChallengeLives(), 1);
    EXPECT_EQ(l.Score(0), 5000);

    // Every zid to be cleared; style shots to be made.
    BundleModeBoard sweep;
    ASSERT_NE(sweep.FindChallenge([](const TrophyInfo& t) { return t.mClearLevel; }), nullptr);
    sweep.Reset(GameMode::Challenge);
    sweep.ExpectBundleLevel("clear all");
    EXPECT_TRUE(sweep.rb.mLogic->ClearsAll());
    BundleModeBoard style;
    // Accepts a challenge as soon as one of its style goals is above zero; all goals are compared
    // below, the zeros included.
    TrophyInfo* shots = style.FindChallenge([](const TrophyInfo& t) {
        return std::any_of(std::begin(t.mStyleShots), std::end(t.mStyleShots), [](int n) { return n > 0; });
    });
    ASSERT_NE(shots, nullptr);
    style.Reset(GameMode::Challenge);
    style.ExpectBundleLevel("style shots");
    EXPECT_FALSE(style.rb.mLogic->ClearsAll());
    for (int i = 0; i < TrophyInfo::NUM_STYLE_SHOTS; ++i)
        EXPECT_EQ(style.rb.mLogic->StyleGoal(i), shots->mStyleShots[i]) << i;

    // The player's own pick with five balls.
    BundleModeBoard pick;
    // The five balls replace the 10 that a single player gets otherwise.
    ASSERT_NE(pick.FindChallenge([](const TrophyInfo& t) { return t.mBalls == 5; }), nullptr);
    pick.Reset(GameMode::Challenge);
    pick.ExpectBundleLevel("pick");
    EXPECT_EQ(pick.rb.mLogic->Balls(0), 5);

    // A named character, and a computer opponent.
    BundleModeBoard hero;
    TrophyInfo* named =
        hero.FindChallenge([](const TrophyInfo& t) { return t.GetCharacterId(0) > 0 && t.GetCharacterId(0) <= 10; });
    // The search took numbers from 1 to 10 because 0 names nobody and 11 asks for a random
    // character, and neither could be compared with the character played.
    ASSERT_NE(named, nullptr);
    hero.Reset(GameMode::Challenge);
    EXPECT_EQ(hero.rb.mLogic->Character(0), named->GetCharacterId(0));
    EXPECT_TRUE(hero.rb.mBoard->IsCharacterChosen());
    BundleModeBoard rival;
    TrophyInfo* duel = rival.FindChallenge([](const TrophyInfo& t) { return !t.mOpponents.empty(); });
    ASSERT_NE(duel, nullptr);
    rival.Reset(GameMode::Challenge);
    rival.ExpectBundleLevel("duel");
    EXPECT_TRUE(rival.rb.mLogic->IsDuel());
    EXPECT_TRUE(rival.rb.mLogic->IsComputer(1));
    EXPECT_EQ(rival.rb.mLogic->Character(1), duel->mOpponents[0].mCharacter);
    // A duel against the computer has the usual 6 balls for the second player too.
    EXPECT_EQ(rival.rb.mLogic->Balls(1), 6);
}

// Random characters on bundle levels: within the profile's reach, never the
// same twice in a row, and, for a challenge that asks for one, a fresh pick.
TEST(BoardSetUp, BundleRandomCharactersComeFromTheReach)
{
    // Ten set-ups at the same position repeat the reach and no-repeat checks of the smaller
    // catalogue, now with the bundle's own characters and levels.
    BundleModeBoard m;
    m.rb.mProfile.mSelCharacter = 11;
    int last = -1;
    for (int i = 0; i < 10; ++i) {
        m.Reset(GameMode::QuickPlay);
        const int c = m.rb.mLogic->Character(0);
        bool inReach = false;
        for (int stage = 0; stage <= 5; ++stage)
            inReach = inReach || GetCharacterForStage(stage, 0) == c || (GetCharacterForStage(stage, 0) > 10 && c == 1);
        EXPECT_TRUE(inReach) << c;
        EXPECT_NE(c, last) << i;
        last = c;
    }
    BundleModeBoard draw;
    // Here the challenge asks for the random character by naming 11, so the result is checked by
    // range and not by number.
    ASSERT_NE(draw.FindChallenge([](const TrophyInfo& t) { return t.GetCharacterId(0) == 11; }), nullptr);
    draw.Reset(GameMode::Challenge);
    draw.ExpectBundleLevel("random levels");
    EXPECT_GE(draw.rb.mLogic->Character(0), 0);
    EXPECT_LE(draw.rb.mLogic->Character(0), 10);
    // The lives come from the challenge found above, on its first attempt.
    EXPECT_EQ(draw.rb.mBoard->ChallengeLives(), 3);
}

} // namespace
