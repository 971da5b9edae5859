/*
 * Drives the stage catalogue through small configuration files and checks the records, the log and
 * the random level picks that result. Read writes the text as UTF-16 into the test's scratch
 * folder, loads it and returns what was logged, so an empty string means a load without complaint.
 * Catalogue makes regular stages for the picking tests, and Picks repeats one draw many times and
 * collects the distinct results. The current pack is set through the fixture's mPack, and it
 * changes both the level count and the picks limited to that pack.
 */
#include "Galvor/Records/StageMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/LevelPackServices.h"
#include "support/LogCapture.h"
#include "support/Utf16FileFixture.h"

using namespace Tando;

namespace {

class StageMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name goes into the folder name, so tests of this suite do not share a
        // stages.cfg. The test info is null outside a running test, but SetUp runs inside one.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        mDir = Utf16FileFixture::ScratchDir(std::string("stages-") + info->name());
    }

    // Reads the text as stages.cfg; the log of the read.
    std::string Read(StageMgr& stages, const std::wstring& text)
    {
        // File names are appended straight to mDir, so it has to end with a separator.
        const std::string path = mDir + "stages.cfg";
        Utf16FileFixture::WriteUtf16(path, text);
        // The capture starts after the file is written and before Load, so that the returned text
        // covers the load alone.
        TandoTest::LogCapture log;
        stages.Load(path.c_str());
        return log.Take();
    }

    std::string mDir;
    // Lives as long as the fixture, so a pack set in the middle of a test holds until the next
    // SetPack. The tests that never call it rely on the first pack being current.
    TandoTest::LevelPackServices mPack;
};

// A catalogue of the given stage count, each of five levels named s<stage>l<level>.
std::wstring Catalogue(int stages)
{
    std::wstring text;
    for (int s = 0; s < stages; ++s) {
        // Stage names count from 0 here, but the configuration's own commands count stages from 1:
        // S2 is stage 3 to ExcludeRandStages.
        text += L"Stage S" + std::to_wstring(s) + L" {\n";
        for (int l = 0; l < 5; ++l)
            text += L" Level: s" + std::to_wstring(s) + L"l" + std::to_wstring(l) + L"\n";
        text += L"}\n";
    }
    return text;
}

// The distinct (stage, level) pairs that come up in the given number of draws. The minimum age is
// 0 and the reset is off, so earlier draws do not rule a level out. The exact sizes expected by
// callers need enough runs: with 12 equally likely levels, 400 draws miss one about once in 10^14
// times.
std::set<std::pair<int, int>> Picks(StageMgr& stages, int maxStage0, int maxLevel0, int maxStage1, int maxLevel1,
                                    int curStage, int curLevel, bool honour, bool currentPackOnly, int runs = 400)
{
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < runs; ++i) {
        // GetRandomLevel reads the current level from these two and writes its pick back into
        // them, so each run needs fresh copies. A draw that finds nothing leaves them alone, and
        // the starting pair then lands in the set and spoils its size.
        int stage = curStage;
        int level = curLevel;
        stages.GetRandomLevel(maxStage0, maxLevel0, maxStage1, maxLevel1, stage, level, honour, 0, false,
                              currentPackOnly);
        seen.insert({stage, level});
    }
    return seen;
}

} // namespace

TEST_F(StageMgrTest, LevelLinesGiveNamesAndAceScores)
{
    StageMgr stages(false);
    const std::string log = Read(stages, L"Stage One {\n"
                                         L" Level: plain\n"
                                         L" Level: named, \"Two Words\"\n"
                                         L" Level: scored, Bare, 450000\n"
                                         L" Level: split, Bare Words, 5\n"
                                         L"}\n"
                                         L"stage Two {\n level: second\n}\n");
    EXPECT_EQ(log, "");
    ASSERT_EQ(stages.GetNumStages(), 2);
    EXPECT_EQ(stages.GetNumLevels(), 5);
    struct Row {
        const char* name;
        const wchar_t* display;
        int ace;
        int stage;
        int level;
    };
    // The lookup names differ in case from the file on purpose: PLAIN finds plain. An unquoted
    // display name ends at the first space, so "Bare Words, 5" gives Bare, and the 5 is not taken
    // as a score, which leaves the default of 300000. The level index starts again at 0 in the
    // second stage.
    const Row rows[] = {
        {"PLAIN", L"plain", 300000, 0, 0}, {"named", L"Two Words", 300000, 0, 1}, {"Scored", L"Bare", 450000, 0, 2},
        {"split", L"Bare", 300000, 0, 3},  {"second", L"second", 300000, 1, 0},
    };
    for (const Row& r : rows) {
        LevelInfo* level = stages.GetLevelInfoByName(r.name);
        ASSERT_NE(level, nullptr) << r.name;
        EXPECT_EQ(level->mDisplayName, r.display) << r.name;
        EXPECT_EQ(level->mAceScore, r.ace) << r.name;
        EXPECT_EQ(level->mStageIndex, r.stage) << r.name;
        EXPECT_EQ(level->mLevelIndex, r.level) << r.name;
        // Both ways to a level must give the same object, not equal copies.
        EXPECT_EQ(stages.GetStageInfo(r.stage)->GetLevelInfo(r.level), level);
    }
    EXPECT_EQ(stages.GetLevelInfoByName("none"), nullptr);
    EXPECT_EQ(stages.GetStageInfo(2), nullptr);
    EXPECT_EQ(stages.GetStageInfo(-1), nullptr);
    // Stage One has four levels, so index 4 is the first one past the end.
    EXPECT_EQ(stages.GetStageInfo(0)->GetLevelInfo(4), nullptr);
}

TEST_F(StageMgrTest, IntroAndStoryTextsJoinOrReplace)
{
    StageMgr stages(false);
    const std::string log = Read(stages, L"Stage One {\n"
                                         L" Level: a\n"
                                         L" Level: b\n"
                                         L" Dialog: 1, Hello   there.\n"
                                         L" Dialog: 1, again, not a title\n"
                                         L" Dialog: 2, \"First\", \"Title One\"\n"
                                         L" Dialog: 2, \"Second\"\n"
                                         L" StageDialog: 1, Once\n"
                                         L" StageDialog: 1, \"more\", 4\n"
                                         L" Credit: 2, One\n"
                                         L" Credit: 2, Two, x\n"
                                         L"}\n");
    EXPECT_EQ(log, "");
    LevelInfo* a = stages.GetLevelInfoByName("a");
    LevelInfo* b = stages.GetLevelInfoByName("b");
    // Unquoted text runs to the end of the line, commas included, with runs of spaces made one. A
    // second unquoted line is joined on without a space between.
    EXPECT_EQ(a->mIntroText, L"Hello there.again, not a title");
    EXPECT_EQ(a->mIntroTitle, L"");
    // Quoted text replaces what was there, so First is gone. The title stays, because the second
    // line gives none.
    EXPECT_EQ(b->mIntroText, L"Second");
    EXPECT_EQ(b->mIntroTitle, L"Title One");
    StageInfo* stage = stages.GetStageInfo(0);
    // Two StageDialog lines end as one joined entry that takes the number 4 from the second line.
    // The two Credit lines below stay separate entries, and without a number they hold -1.
    ASSERT_EQ(stage->mStories[0].size(), 1u);
    EXPECT_EQ(stage->mStories[0][0].mText, L"Oncemore");
    EXPECT_EQ(stage->mStories[0][0].mNumber, 4);
    ASSERT_EQ(stage->mStories[1].size(), 2u);
    EXPECT_EQ(stage->mStories[1][0].mText, L"One");
    EXPECT_EQ(stage->mStories[1][1].mText, L"Two, x");
    EXPECT_EQ(stage->mStories[1][1].mNumber, -1);
}

// Each text breaks one rule after level a has been read, so a half-built catalogue exists when the
// error comes. Numbers in the configuration count from 1, which makes 0 invalid, but the message
// for a missing stage gives the index from 0: the 3 in "1, 3" is reported as 2.
TEST_F(StageMgrTest, EveryConfigurationErrorEmptiesTheCatalogue)
{
    struct Row {
        const wchar_t* text;
        const char* message;
    };
    // The reader numbers lines from 0.
    const Row rows[] = {
        {L"Stage A {\n Level: a\n Dialog: 0, x\n}\n", "Stage error: Invalid level num. (stages.cfg:2)\n"},
        {L"Stage A {\n Level: a\n Dialog: 2, x\n}\n", "Stage error: Invalid level num. (stages.cfg:2)\n"},
        {L"Stage A {\n Level: a\n StageDialog: 6, x\n}\n", "Stage error: Invalid text num. (stages.cfg:2)\n"},
        {L"Stage A {\n Level: a\n Credit: 0, x\n}\n", "Stage error: Invalid text num. (stages.cfg:2)\n"},
        {L"Stage A {\n Level: a\n}\nExcludeRandStages: 1, 3\n", "Stage error: Stage not found: 2 (stages.cfg:3)\n"},
        {L"Stage A {\n Level: a\n}\nExcludeRandLevels: a, nope\n",
         "Stage error: Level not found: nope (stages.cfg:3)\n"},
        {L"Stage A {\n Level: a\n}\nIncludeRandLevels: zzz\n", "Stage error: Level not found: zzz (stages.cfg:3)\n"},
        {L"Stage A {\n Level: a\n Tip: x\n}\n", "Stage error: Unexpected Key - Tip (stages.cfg:2)\n"},
        {L"Stage A {\n Level: a\n}\nLevel: b\n", "Stage error: Unexpected Key - Level (stages.cfg:3)\n"},
        {L"Stage A {\n Level: a\n}\nPage B {\n}\n", "Stage error: Unexpected Group - Page"},
        {L"Stage A {\n Level: a\n Stage B {\n }\n}\n", "Stage error: Unexpected Group - Stage"},
        {L"Stage A {\n Level: a\n", "Stage error: "},
        {L"Stage A {\n Level: a\n Dialog: x, y\n}\n", "Stage error: Expecting Integer"},
    };
    for (const Row& r : rows) {
        StageMgr stages(false);
        const std::string log = Read(stages, r.text);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets some rows leave out the end of the message.
        EXPECT_EQ(log.rfind(r.message, 0), 0u) << log;
        EXPECT_EQ(stages.GetNumStages(), 0) << r.message;
        EXPECT_EQ(stages.GetNumLevels(), 0) << r.message;
        EXPECT_EQ(stages.GetLevelInfoByName("a"), nullptr);
        // A walk of the empty catalogue finds nothing and changes nothing.
        int stage = 3;
        // Values that no pick wrote, so any change shows. The reset is on, so the call must also
        // come to an end when starting the use times again brings no candidate.
        int level = 4;
        stages.GetRandomLevel(22, 5, 22, 5, stage, level, true, 10, true, false);
        EXPECT_EQ(stage, 3);
        EXPECT_EQ(level, 4);
    }

    // Loaded directly, since Read would create the file first.
    StageMgr missing(false);
    TandoTest::LogCapture log;
    missing.Load((mDir + "none.cfg").c_str());
    EXPECT_EQ(log.Take().rfind("Stage error: Unable to open file: " + mDir + "none.cfg", 0), 0u);
}

TEST_F(StageMgrTest, WithTheGameTheLevelFilesMustExist)
{
    Utf16FileFixture::WriteBytes(mDir + "data/levels/here.dat", "x");
    SetResourceDirOption(std::string());
    SetResourceDirOption(mDir + "data");
    // With true, each level needs its .dat file in the levels folder under the resource folder.
    // The other tests pass false and can name levels that have no file.
    StageMgr stages(true);
    const std::string good = Read(stages, L"Stage A {\n Level: here\n}\n");
    EXPECT_EQ(good, "");
    EXPECT_EQ(stages.GetNumLevels(), 1);
    // The same object is loaded again, so the drop from 1 level to 0 shows that a failed load also
    // discards the earlier catalogue.
    const std::string bad = Read(stages, L"Stage A {\n Level: here\n Level: gone\n}\n");
    EXPECT_EQ(bad, "Stage error: Level file not found: gone (stages.cfg:2)\n");
    EXPECT_EQ(stages.GetNumLevels(), 0);
    // The resource folder outlives this object, so it is cleared for the tests that follow. The
    // checks above are all EXPECT, so a failed one does not skip this line.
    SetResourceDirOption(std::string());
}

TEST_F(StageMgrTest, ExclusionsTipsAndCounts)
{
    StageMgr stages(false);
    const std::string log = Read(stages, Catalogue(3) + L"ExcludeRandStages: 3\n"
                                                        L"IncludeRandLevels: s2l1, \"s2l3\"\n"
                                                        L"ExcludeRandLevels: S0L0\n"
                                                        L"Tip: first, ignored\n"
                                                        L"Tip: \"second, whole\"\n"
                                                        L"Tip: third\n");
    EXPECT_EQ(log, "");
    std::set<std::string> excluded;
    for (int s = 0; s < stages.GetNumStages(); ++s) {
        for (const SmartPtr<LevelInfo>& level : stages.GetStageInfo(s)->mLevels) {
            if (level->mExcludedFromRandom)
                excluded.insert(level->mFileName);
        }
    }
    // Stage 3 is index 2, so s2l0 to s2l4 are excluded first. The include line takes s2l1 and s2l3
    // back out, and s0l0 is added by name in another case.
    EXPECT_EQ(excluded, (std::set<std::string>{"s0l0", "s2l0", "s2l2", "s2l4"}));
    // The index wraps around the three tips: 7 leaves 1, the second tip. An unquoted tip stops at
    // the comma, so the first is only "first".
    EXPECT_EQ(stages.GetTip(7), L"second, whole");
    EXPECT_EQ(stages.GetTip(0), L"first");
    // Only 15 levels are loaded, so this count follows the current pack and not the catalogue.
    EXPECT_EQ(stages.GetNumLevelsCurGame(), 55);
    mPack.SetPack(1);
    EXPECT_EQ(stages.GetNumLevelsCurGame(), 60);
    StageMgr none(false);
    EXPECT_EQ(none.GetTip(7), L"");

    // Picks that honour the exclusions skip them.
    const auto picks = Picks(stages, 2, 5, 0, 0, -1, -1, true, false);
    for (const auto& [s, l] : picks)
        EXPECT_FALSE(stages.GetStageInfo(s)->GetLevelInfo(l)->mExcludedFromRandom);
    EXPECT_EQ(picks.size(), 11u); // stages 0 to 2 but s0l0, s2l0, s2l2 and s2l4
}

TEST_F(StageMgrTest, RandomPicksStayInBoundsAndAvoidTheCurrentLevel)
{
    StageMgr stages(false);
    // Stages 0 to 10 belong to the first pack and 11 to 22 to the second, which makes 23 stages in
    // all.
    Read(stages, Catalogue(23));
    // Furthest position stage 2, level 3: stages 0 and 1 whole, stage 2 up
    // to its third level; the current level s1l2 never comes.
    const auto picks = Picks(stages, 2, 3, 11, 0, 1, 2, false, false);
    // 5 + 5 + 3 levels are in bounds, less the current one. The second pack's limit of stage 11,
    // level 0 lies at its very start and adds none.
    EXPECT_EQ(picks.size(), 12u);
    EXPECT_EQ(picks.count({1, 2}), 0u);
    for (const auto& [s, l] : picks)
        EXPECT_TRUE(s < 2 || (s == 2 && l < 3)) << s << "/" << l;
    // Both packs.
    const auto both = Picks(stages, 1, 0, 12, 1, -1, -1, false, false);
    // The level limit is exclusive: stage 1 with limit 0 gives nothing, so the first pack has 5
    // levels. The second has stage 11 whole and one level of stage 12, which is 6.
    EXPECT_EQ(both.size(), 11u);
    EXPECT_EQ(both.count({12, 0}), 1u);
    mPack.SetPack(1);
    const auto second = Picks(stages, 1, 0, 12, 1, -1, -1, false, true);
    EXPECT_EQ(second.size(), 6u);
    for (const auto& [s, l] : second)
        EXPECT_GE(s, 11);
}

TEST_F(StageMgrTest, AgeingResetAndTheFallbackToBothPacks)
{
    StageMgr stages(false);
    Read(stages, Catalogue(23));
    // Two candidates, each picked then too young for 10 more picks.
    int stage = -1;
    int level = -1;
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 2; ++i) {
        stages.GetRandomLevel(0, 2, 0, 0, stage, level, false, 10, false, false);
        seen.insert({stage, level});
        // Without a current level to avoid, only the age of the first pick can keep it from coming
        // twice.
        stage = level = -1;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(stages.GetUseCounter(), 2);
    // None old enough and no reset: unchanged.
    stage = 7;
    // Both levels were used within the last two picks, less than the 10 asked for.
    level = 7;
    stages.GetRandomLevel(0, 2, 0, 0, stage, level, false, 10, false, false);
    EXPECT_EQ(stage, 7);
    // With the reset the use times start again and a level comes.
    stages.GetRandomLevel(0, 2, 0, 0, stage, level, false, 10, true, false);
    EXPECT_EQ(stage, 0);
    // The reset takes the counter from 2 to 0 and the pick that follows makes it 1.
    EXPECT_EQ(stages.GetUseCounter(), 1);
    stages.ResetLastUseTimes();
    EXPECT_EQ(stages.GetUseCounter(), 0);
    // A stamp far below 0 makes an unused level old enough at once: at counter 0 its age is 1000,
    // well over 10.
    EXPECT_EQ(stages.GetLevelInfoByName("s0l0")->mLastUseStamp, -1000);

    // The current pack holds nothing in bounds: after the reset both packs.
    mPack.SetPack(1);
    // The limit of stage 0, level 0 leaves the second pack empty, although only that pack is asked
    // for.
    stage = level = -1;
    stages.GetRandomLevel(0, 2, 0, 0, stage, level, false, 0, true, true);
    EXPECT_EQ(stage, 0);

    // The profile forms.
    PlayerInfo profile;
    profile.mPacks[0].mMaxStage = 0;
    profile.mPacks[0].mMaxLevel = 1;
    profile.mPacks[1].mMaxStage = 11;
    profile.mPacks[1].mMaxLevel = 0;
    mPack.SetPack(0);
    // The limits now leave s0l0 as the one candidate, so the result is certain. This form returns
    // the level itself, and null when nothing is in bounds, as with the level limit of 0 below.
    LevelInfo* only = stages.GetRandomLevel(&profile, false, 0, false);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->mFileName, "s0l0");
    profile.mPacks[0].mMaxLevel = 0;
    EXPECT_EQ(stages.GetRandomLevel(&profile, false, 0, false), nullptr);
}

TEST_F(StageMgrTest, AShortCatalogueIsWalkedSafely)
{
    StageMgr stages(false);
    Read(stages, Catalogue(2));
    // The limits reach stage 22 but only two stages exist, so the walk must stop at the
    // catalogue's end and find 2 * 5 levels.
    const auto picks = Picks(stages, 22, 5, 22, 5, -1, -1, true, false);
    EXPECT_EQ(picks.size(), 10u);
}
