/*
 * Feeds small trophy.cfg texts to TrophyMgr and checks the pages, the challenges and the log that
 * come out. The text goes through Read, which writes it as UTF-16 into the test's scratch
 * directory, loads it and returns what was logged meanwhile; ReadOne first wraps a few lines in
 * one page and one challenge. With an application behind the manager an empty log stands for a
 * good read, while a configuration error logs a message and leaves no pages or challenges. The
 * character names in the texts resolve against the three characters that SetUp adds, so their
 * order there fixes the ids the tests expect.
 */
#include "Galvor/Records/TrophyMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/CharacterMgrStaging.h"
#include "support/LogCapture.h"
#include "support/Utf16FileFixture.h"

using namespace Tando;

namespace {

class TrophyMgrTest : public ::testing::Test {
protected:
    // The characters get their ids from the order of adding: Bjorn 0, Kat 1, Renfield 2. The
    // resource directory is set before the application is built, and a.dat is the one level file
    // in it, so "a" is found as a level and "missing" is not.
    void SetUp() override
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        mDir = Utf16FileFixture::ScratchDir(std::string("trophies-") + info->name());
        Utf16FileFixture::WriteBytes(mDir + "data/levels/a.dat", "x");
        SetResourceDirOption(std::string());
        SetResourceDirOption(mDir + "data");
        mApp = std::make_unique<GalvorApp>();
        for (const wchar_t* name : {L"Bjorn", L"Kat", L"Renfield"}) {
            CharacterInfo character;
            character.mName = name;
            CharacterMgrStaging::AddCharacter(*mApp->Characters(), character);
        }
    }
    // The resource directory is a setting outside the fixture and would outlive the test, so it is
    // emptied again once the application is gone.
    void TearDown() override
    {
        mApp.reset();
        SetResourceDirOption(std::string());
    }

    // Reads the text as trophy.cfg; the log of the read.
    std::string Read(TrophyMgr& trophies, const std::wstring& text)
    {
        const std::string path = mDir + "trophy.cfg";
        Utf16FileFixture::WriteUtf16(path, text);
        // The capture starts after the file is written and ends with Take, so it holds what Load
        // logs and nothing of the preparation.
        TandoTest::LogCapture log;
        trophies.Load(path.c_str());
        return log.Take();
    }

    // One page holding one challenge of id 1 with the given lines.
    std::string ReadOne(TrophyMgr& trophies, const std::wstring& lines)
    {
        return Read(trophies, L"Page P {\n Trophy T {\n  Id: 1\n" + lines + L" }\n}\n");
    }

    std::string mDir;
    std::unique_ptr<GalvorApp> mApp;
};

} // namespace

// Nine pages of two challenges give the 18 expected below. The ninth page matters because the
// default of mLevelPackQuorls changes there.
TEST_F(TrophyMgrTest, PagesChallengesAndTheirTexts)
{
    TrophyMgr trophies(&mApp->Characters()->Characters());
    std::wstring text;
    for (int page = 0; page < 9; ++page) {
        text += L"Page \"Page " + std::to_wstring(page) + L"\" {\n Desc: About it\n SmallDesc: \"Short, page\"\n";
        // The decimal digits are read back as hexadecimal: page 0 writes 0x10, which is 16, and
        // page 8 writes 0x18, which is 24. They stay clear of the ids 100 to 108 of the second
        // challenges.
        text += L" Trophy \"Win " + std::to_wstring(page) + L"\" {\n  Id: 0x" + std::to_wstring(page + 10) + L"\n";
        if (page == 0)
            text += L"  SmallDesc: Own\n  Desc: Long, text\n  InGameDesc: Play\n  LevelPackQuorls: 1\n";
        if (page == 8)
            text += L"  LevelPackQuorls: 0\n";
        text += L" }\n Trophy Next {\n  Id: " + std::to_wstring(100 + page) + L"\n }\n}\n";
    }
    EXPECT_EQ(Read(trophies, text), "");
    ASSERT_EQ(trophies.GetNumPages(), 9);
    EXPECT_EQ(trophies.GetNumTrophies(), 18);
    TrophyPage* first = trophies.GetTrophyPage(0);
    EXPECT_EQ(first->mName, L"Page 0");
    EXPECT_EQ(first->mDesc, L"About it");
    EXPECT_EQ(first->mSmallDesc, L"Short, page");
    TrophyInfo* own = trophies.GetTrophyInfoById(0x10);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->mName, L"Win 0");
    EXPECT_EQ(own->mSmallDesc, L"Own");
    // Outside quotes a comma separates values and this key keeps the first one, so "Long, text"
    // becomes "Long". The page's quoted "Short, page" keeps its comma.
    EXPECT_EQ(own->mDesc, L"Long");
    EXPECT_EQ(own->mInGameDesc, L"Play");
    EXPECT_EQ(own->mLevelPackQuorls, 1);
    // The second challenge has no SmallDesc of its own and takes over its page's.
    EXPECT_EQ(trophies.GetTrophyInfoById(100)->mSmallDesc, L"Short, page");
    // Without the key, the challenge on page 7 gets 0 and the one on page 8 gets 1. A written key
    // wins over that default both ways: 1 on page 0 and 0 on page 8.
    EXPECT_EQ(trophies.GetTrophyInfoById(107)->mLevelPackQuorls, 0);
    EXPECT_EQ(trophies.GetTrophyInfoById(108)->mLevelPackQuorls, 1);
    EXPECT_EQ(trophies.GetTrophyInfoById(0x18)->mLevelPackQuorls, 0);
    EXPECT_EQ(trophies.GetTrophyPage(9), nullptr);
    EXPECT_EQ(trophies.GetTrophyInfoById(5), nullptr);
    // These totals go by the level pack and not by the file: nine pages are loaded, yet the answer
    // is 8 pages and 40 challenges, then 12 and 60 with pack 1.
    EXPECT_EQ(trophies.GetNumPagesCurGame(), 8);
    EXPECT_EQ(trophies.GetNumTrophiesCurGame(), 40);
    mApp->SetLevelPack(1);
    EXPECT_EQ(trophies.GetNumPagesCurGame(), 12);
    EXPECT_EQ(trophies.GetNumTrophiesCurGame(), 60);
}

// An entry is a name with an optional hexadecimal count, which is 1 when left out. Guide is stored
// one higher, so "Guide=a" gives 10 + 1 = 11, and repeated entries add up: "Guide, Guide=1" gives
// 2 + 2 = 4. Hats and tripler turns are stored as written.
TEST_F(TrophyMgrTest, PowerupEntries)
{
    struct Row {
        const wchar_t* line;
        int guide;
        int hats;
        int tripler;
    };
    const Row rows[] = {
        {L"Guide", 2, 0, 0},
        {L"guide=3", 4, 0, 0},
        {L"Guide=a", 11, 0, 0},
        {L"Guide, Guide=1", 4, 0, 0},
        {L"MagicHat=2, TripleScore", 0, 2, 1},
        {L"TripleScore=f", 0, 0, 15},
    };
    for (const Row& r : rows) {
        // A new manager for each row keeps counts and the repeated id 1 of earlier rows out of the
        // result.
        TrophyMgr trophies(&mApp->Characters()->Characters());
        EXPECT_EQ(ReadOne(trophies, std::wstring(L"  Powerups: ") + r.line + L"\n"), "") << r.line;
        TrophyInfo* t = trophies.GetTrophyInfoById(1);
        ASSERT_NE(t, nullptr) << r.line;
        EXPECT_EQ(t->mPowerTurns[POWERUP_GUIDE], r.guide) << r.line;
        EXPECT_EQ(t->mHatTurns, r.hats) << r.line;
        EXPECT_EQ(t->mTriplerTurns, r.tripler) << r.line;
    }
}

TEST_F(TrophyMgrTest, ChallengeKeys)
{
    // RANDOM1 and PICK pass without a level file of that name, unlike an ordinary level name.
    TrophyMgr trophies(&mApp->Characters()->Characters());
    const std::string log = ReadOne(trophies, L"  Levels: a, RANDOM1, PICK\n"
                                              L"  StyleShots: LongShot, longshot, WallShot\n"
                                              L"  Characters: kat, None\n"
                                              L"  Characters: Rand\n"
                                              L"  Opponents: Renfield, Bjorn\n"
                                              L"  OpponentDifficulty: 3, 0x10\n"
                                              L"  Balls: 5\n  NumOrange: 12\n  Lives: 2\n"
                                              L"  ScoreCeil: 100\n  StyleScoreReq: 7\n  UniqueStyleShotsReq: 3\n"
                                              L"  ScorePenaltyForNoOrange: 40\n"
                                              L"  NoGreens: y\n  FreeballCovered: TRUE\n  NoFreeballs: n\n"
                                              L"  NoForceWin: true\n  NoEndOnWin: true\n  ClearLevel: true\n"
                                              L"  GravityMod: 0.5\n  ProjSpeedMod: fast\n"
                                              L"  ThumbnailOverride: thumb, x\n  BackgroundOverride: \"back, y\"\n");
    EXPECT_EQ(log, "");
    TrophyInfo* t = trophies.GetTrophyInfoById(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mLevels, (std::vector<std::string>{"a", "RANDOM1", "PICK"}));
    EXPECT_EQ(t->mStyleShots[LongShot], 2);
    EXPECT_EQ(t->mStyleShots[WallShot], 1);
    // A second Characters line adds to the first. None and Rand are stored as the special ids -2
    // and 11, beside Kat's 1.
    EXPECT_EQ(t->mCharacters, (std::vector<int>{1, -2, 11}));
    // An index past the end gives the last entry, a negative one gives 0. Opponents clamp the same
    // way at the end but answer null below 0.
    EXPECT_EQ(t->GetCharacterId(5), 11);
    EXPECT_EQ(t->GetCharacterId(-1), 0);
    ASSERT_EQ(t->mOpponents.size(), 2u);
    EXPECT_EQ(t->GetOpponentInfo(0)->mCharacter, 2);
    EXPECT_EQ(t->GetOpponentInfo(1)->mDifficulty, 16);
    EXPECT_EQ(t->GetOpponentInfo(9), t->GetOpponentInfo(1));
    EXPECT_EQ(t->GetOpponentInfo(-1), nullptr);
    EXPECT_EQ(t->mBalls, 5);
    EXPECT_EQ(t->mNumOrange, 12);
    EXPECT_EQ(t->mLives, 2);
    EXPECT_EQ(t->mScoreCeil, 100);
    EXPECT_FALSE(t->mScoreReset);
    EXPECT_EQ(t->mStyleScoreReq, 7);
    EXPECT_EQ(t->mUniqueStyleShotsReq, 3);
    EXPECT_EQ(t->mScorePenaltyForNoOrange, 40);
    EXPECT_TRUE(t->mNoPowerupPegs);
    EXPECT_TRUE(t->mFreeballCovered);
    EXPECT_FALSE(t->mNoFreeballs);
    EXPECT_TRUE(t->mNoForceWin);
    EXPECT_TRUE(t->mNoEndOnWin);
    EXPECT_TRUE(t->mClearLevel);
    EXPECT_FLOAT_EQ(t->mGravityFactor, 0.5f);
    // A value that is no number leaves the factor at 1 and logs nothing, whereas an Id that is no
    // number is an error.
    EXPECT_FLOAT_EQ(t->mSpeedFactor, 1.0f);
    EXPECT_EQ(t->mThumbnailOverride, "thumb");
    EXPECT_EQ(t->mBackgroundOverride, "back, y");

    TrophyInfo empty;
    EXPECT_EQ(empty.GetOpponentInfo(0), nullptr);
    EXPECT_EQ(empty.GetCharacterId(0), 0);
    EXPECT_TRUE(empty.mScoreReset);
}

// One bad entry discards the whole file, including what was read correctly before it, as with the
// first challenge of the duplicate id row. OpponentDifficulty is compared with the opponents read
// so far, so it fails both when it stands first and when its count differs, as with two values for
// one opponent.
TEST_F(TrophyMgrTest, EveryConfigurationErrorEmptiesTheCatalogue)
{
    struct Row {
        const wchar_t* text;
        const char* message;
    };
    // The reader numbers lines from 0.
    const Row rows[] = {
        {L"Page P {\n Trophy T {\n  Id: 1\n  Powerups: magichat\n }\n}\n",
         "Trophy error: Powerup not found: magichat (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  Powerups: Nothing=2\n }\n}\n",
         "Trophy error: Powerup not found: Nothing (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  StyleShots: LongShot, Trick\n }\n}\n",
         "Trophy error: Style Shot not found: Trick (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  Characters: Nobody\n }\n}\n",
         "Trophy error: Character not found: Nobody (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  OpponentDifficulty: 1\n  Opponents: Kat\n }\n}\n",
         "Trophy error: OpponentDifficulty must have same number of entries as the number of opponents.  And be "
         "specified second. (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  Opponents: Kat\n  OpponentDifficulty: 1, 2\n }\n}\n",
         "Trophy error: OpponentDifficulty must have same number of entries as the number of opponents.  And be "
         "specified second. (trophy.cfg:4)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  Levels: a, missing\n }\n}\n",
         "Trophy error: Level file not found: missing (trophy.cfg:3)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n  Wobble: 1\n }\n}\n",
         "Trophy error: Unexpected Key - Wobble (trophy.cfg:3)\n"},
        {L"Page P {\n Wobble: 1\n}\n", "Trophy error: Unexpected Key - Wobble (trophy.cfg:1)\n"},
        {L"Page P {\n Trophy T {\n  Balls: 1\n }\n}\n", "Trophy error: Must specifty trophy id."},
        {L"Page P {\n Trophy T {\n  Id: 5\n }\n Trophy U {\n  Id: 5\n }\n}\n", "Trophy error: Id already exists: 5"},
        {L"Trophy T {\n Id: 1\n}\n", "Trophy error: Unexpected Group - Trophy"},
        {L"Page P {\n Page Q {\n }\n}\n", "Trophy error: Unexpected Group - Page"},
        {L"Desc: x\n", "Trophy error: Unexpected stuff (trophy.cfg:0)\n"},
        {L"Page P {\n Trophy T {\n  Id: 1\n", "Trophy error: "},
        {L"Page P {\n Trophy T {\n  Id: x\n }\n}\n", "Trophy error: Expecting Integer"},
    };
    for (const Row& r : rows) {
        TrophyMgr trophies(&mApp->Characters()->Characters());
        const std::string log = Read(trophies, r.text);
        // The message has to stand at the start of the log and more may follow, so a row can give
        // just the beginning of a longer text.
        EXPECT_EQ(log.rfind(r.message, 0), 0u) << log;
        EXPECT_EQ(trophies.GetNumPages(), 0) << r.message;
        EXPECT_EQ(trophies.GetNumTrophies(), 0) << r.message;
    }
    // Without the game nothing is logged, and no level file is looked for.
    TrophyMgr own(nullptr);
    EXPECT_EQ(Read(own, L"Page P {\n Trophy T {\n  Wobble: 1\n }\n}\n"), "");
    EXPECT_EQ(own.GetNumPages(), 0);
    // The same manager reads again after a failed read, and the good file fills it.
    EXPECT_EQ(Read(own, L"Page P {\n Trophy T {\n  Id: 2\n  Levels: elsewhere\n }\n}\n"), "");
    EXPECT_EQ(own.GetNumTrophies(), 1);
}

TEST_F(TrophyMgrTest, NameTablesIgnoreCase)
{
    EXPECT_EQ(TrophyMgr::GetPowerupByName(L"chainlightning"), POWERUP_CHAINLIGHTNING);
    // 15 is the answer for a name outside the powerup table, and 24 below is the same for style
    // shots.
    EXPECT_EQ(TrophyMgr::GetPowerupByName(L"x"), 15);
    EXPECT_EQ(TrophyMgr::GetStyleShotByName(L"SHOCKITTOME"), ShockItToMe);
    EXPECT_EQ(TrophyMgr::GetStyleShotByName(L""), 24);
}
