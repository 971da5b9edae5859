// The first pack's trophy presentation after a won level: the graduation tier
// the profile has earned against the rank the menu last gave it, and the ace
// award; judged on the generated bundle's catalogue, with a picture of the
// page it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Runs TryShowNewTrophy on made-up progress and reads the outcome from the current story screen
// and the pending ace flag. The application is shared by the tests, while gtest builds a new
// fixture, and so a new mProfile, for each one; SetUp and TearDown therefore put the level pack
// and the ace flag back.
class NewTrophyTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenusForStory(); }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        mProfile.mName = "Ada";
        sApp->SetCurProfile(&mProfile);
        sApp->SetLevelPack(0);
        sApp->SetAceTrophyPending(false);
    }

    void TearDown() override
    {
        sApp->SetAceTrophyPending(false);
        sApp->SetLevelPack(0);
        MenuBundleTest::TearDown();
    }

    // The base pack's level names, as the catalogue has them.
    static std::vector<std::string> BaseLevels()
    {
        std::vector<std::string> names;
        for (int s = 0; s <= 10; ++s) {
            // Stage numbers 0 to 10 are tried, and one without a stage is passed over.
            if (StageInfo* stage = sApp->Stages()->GetStageInfo(s)) {
                for (LevelInfo* level : stage->mLevels)
                    names.push_back(level->mFileName);
            }
        }
        return names;
    }

    // The first pack's progress: adventure wins, challenges won, and every
    // level cleared or aced when asked.
    void Progress(int wins, int challenges, bool allCleared, bool allAced)
    {
        // Only pack 0 is written. The rank and mAceAwardShown stay as they were, so a test sets
        // them itself.
        PlayerInfo::PackProgress& pack = mProfile.mPacks[0];
        pack.mAdventureWinCount = wins;
        // The sets are emptied first because one profile serves a whole table of cases; 39
        // challenges after 40 would otherwise still count as 40.
        pack.mTrophySet.clear();
        for (int id = 0; id < challenges; ++id)
            pack.mTrophySet.insert(id);
        pack.mClearedLevelSet.clear();
        pack.mAcedLevelSet.clear();
        for (const std::string& name : BaseLevels()) {
            if (allCleared)
                pack.mClearedLevelSet.insert(name);
            if (allAced)
                pack.mAcedLevelSet.insert(name);
        }
    }

    bool EndingShown() const
    {
        auto* story = dynamic_cast<StoryScreen*>(sApp->CurStoryScreen());
        // The cast also gives null when no story screen is up, so that reads as no ending shown.
        return story != nullptr && story->mShowEnding;
    }

    PlayerInfo mProfile;
};

TEST_F(NewTrophyTest, TheCatalogueHoldsEveryLevelTheTiersCount)
{
    // More names than the count are accepted; fewer would leave Progress unable to mark enough
    // levels as cleared or aced.
    EXPECT_GE(static_cast<int>(BaseLevels().size()), sApp->Stages()->GetNumLevelsCurGame());
}

// The fields from wins to rank are set on the profile before the call; shows and acePending are
// what must come of it.
struct TierCase {
    const char* what;
    int wins;
    int challenges;
    bool cleared;
    bool aced;
    bool aceShown;
    int rank;
    bool shows;
    bool acePending;
};

// A win earns tier 1, all 40 challenges tier 2, and every level cleared on top of them tier 3; the
// ending shows when the tier exceeds the rank. With 39 challenges and all levels cleared the tier
// stays 1, so rank 1 shows nothing. The ace award needs a win too and yields to a new tier: all
// aced at rank 0 shows the tier and leaves the flag down, at rank 1 it raises the flag.
TEST_F(NewTrophyTest, ShowsTheEndingForANewTierOrTheAceAward)
{
    const TierCase cases[] = {
        {"no adventure win, all done", 0, 40, true, true, false, 0, false, false},
        {"first win", 1, 0, false, false, false, 0, true, false},
        {"win already ranked", 1, 0, false, false, false, 1, false, false},
        {"every challenge", 1, 40, false, false, false, 1, true, false},
        {"one challenge short", 1, 39, true, false, false, 1, false, false},
        {"every challenge and level cleared", 1, 40, true, false, false, 2, true, false},
        {"top tier already ranked", 3, 40, true, false, false, 3, false, false},
        {"all aced, no new tier", 1, 0, false, true, false, 1, true, true},
        {"all aced with a new tier", 1, 0, false, true, false, 0, true, false},
        {"all aced, award shown", 1, 0, false, true, true, 1, false, false},
    };
    for (const TierCase& c : cases) {
        Progress(c.wins, c.challenges, c.cleared, c.aced);
        mProfile.mAceAwardShown = c.aceShown;
        mProfile.mRank = c.rank;
        // A case that raises the flag is followed by one that expects it down.
        sApp->SetAceTrophyPending(false);
        EXPECT_EQ(sApp->TryShowNewTrophy(), c.shows) << c.what;
        EXPECT_EQ(EndingShown(), c.shows) << c.what;
        EXPECT_EQ(sApp->AceTrophyPending(), c.acePending) << c.what;
        // The story screen has to go before the next case, or EndingShown could find the ending of
        // this one.
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(NewTrophyTest, NothingWithoutAProfileOrInTheSecondPack)
{
    // Progress is complete, so a refusal below comes from the absent profile or the other pack,
    // not from a lack of wins.
    Progress(1, 40, true, true);
    sApp->SetCurProfile(nullptr);
    EXPECT_FALSE(sApp->TryShowNewTrophy());
    EXPECT_EQ(sApp->CurStoryScreen(), nullptr);

    sApp->SetCurProfile(&mProfile);
    sApp->SetLevelPack(1);
    mProfile.mPacks[0].mAdventureWinCount = 1;
    EXPECT_FALSE(sApp->TryShowNewTrophy());
    EXPECT_EQ(sApp->CurStoryScreen(), nullptr);
    EXPECT_FALSE(sApp->AceTrophyPending());
}

TEST_F(NewTrophyTest, TheAceAwardPageIsWrittenAsAPicture)
{
    // One win at rank 1 leaves no new tier, so the page drawn is the ace award's.
    Progress(1, 0, false, true);
    mProfile.mRank = 1;
    ASSERT_TRUE(sApp->TryShowNewTrophy());
    ASSERT_TRUE(sApp->AceTrophyPending());
    auto* story = dynamic_cast<StoryScreen*>(sApp->CurStoryScreen());
    ASSERT_NE(story, nullptr);
    sApp->Mover()->Clear();
    // A fixed seed makes whatever the updates draw from random() the same on each run.
    srandom(3);
    for (int i = 0; i < 700; ++i)
        story->Update();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), "story_new_trophy").empty());
}

} // namespace
