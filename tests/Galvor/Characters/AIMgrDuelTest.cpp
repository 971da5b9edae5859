// A duel against the computer played to its end, headless, on a level of the
// generated bundle: the person's shots are taps at fixed aims, the computer
// searches, turns and fires its own. The same duel from the same seed ends
// with the same scores. Under the autoplay hook the search takes the
// person's turns as well.

#include "Galvor/Characters/AIMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const char* const DUEL_LEVEL = "arches_1";

struct DuelResult {
    bool ended = false;
    int scores[2] = {0, 0};
    int shots[2] = {0, 0};
    int computerSearches = 0;
};

DuelResult PlayDuel(uint32_t seed)
{
    DuelResult result;
    RulesBoard rb(seed);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    l.mDuel = true;
    if (!b.LoadLevel(Board::MakeLevelPath(DUEL_LEVEL)))
        return result;
    l.mComputer[1] = true;
    l.mComputerSkill[1] = 1;
    // The person's taps: aims across the field, one per shot.
    const int aims[][2] = {{250, 330}, {550, 330}, {330, 400}, {470, 400}, {180, 450}, {620, 450}};
    int personShots = 0;
    bool searching = false;
    for (int i = 0; i < 200000 && l.mState != LOGICSTATE_LEVELDONE; ++i) {
        if (l.mState == LOGICSTATE_PRESHOT && !l.IsComputerTurn() && l.mGunLoadState == 0 && l.mStateFrame > 5 &&
            !l.mFirePending) {
            const int* aim = aims[personShots % 6];
            l.MouseMove(aim[0], aim[1]);
            rb.Step();
            l.MouseDown(0, 0, 1, false, false);
            l.MouseUp(0, 0, 1, false);
            ++personShots;
        }
        const bool thinking = b.mAIMgr->mThinking;
        if (thinking && !searching)
            ++result.computerSearches;
        searching = thinking;
        rb.Step();
    }
    result.ended = l.mState == LOGICSTATE_LEVELDONE;
    for (int p = 0; p < 2; ++p) {
        result.scores[p] = l.mScore[p];
        result.shots[p] = l.mGameStats[p].mShots;
    }
    return result;
}

class AIMgrDuelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("ZINDLE_BUNDLE");
        const std::string bundle = folder ? folder : ZINDLE_BUNDLE_DIR;
        if (!std::filesystem::exists(bundle + "/levels/" + DUEL_LEVEL + ".dat"))
            GTEST_SKIP() << "no generated bundle at " << bundle;
        ResetResourceDirForTests();
        SetResourceDirOption(bundle + "/");
        mSavedPrefix = TandoAppBase::mResPathPrefix;
        TandoAppBase::mResPathPrefix = "1024x768/";
        // The duel needs no pictures.
        SetImageMgrForTests(&mCache);
        mCache.SetLoaderForTests([](const std::string&) -> MemoryImage* { return nullptr; });
    }
    void TearDown() override
    {
        mCache.Clear();
        mCache.SetLoaderForTests(nullptr);
        SetImageMgrForTests(nullptr);
        TandoAppBase::mResPathPrefix = mSavedPrefix;
        ResetResourceDirForTests();
        AIMgr::mSkillLevel = 0;
    }

    ImageMgr mCache;
    std::string mSavedPrefix;
};

TEST_F(AIMgrDuelTest, DuelAgainstTheComputerPlaysToItsEndAndRepeats)
{
    const DuelResult first = PlayDuel(4357);
    ASSERT_TRUE(first.ended);
    // Each player has six balls; free balls may add shots.
    EXPECT_GE(first.shots[0], 6);
    EXPECT_GE(first.shots[1], 6);
    EXPECT_EQ(first.computerSearches, first.shots[1]);
    EXPECT_GT(first.scores[1], 0);

    const DuelResult again = PlayDuel(4357);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(again.scores[0], first.scores[0]);
    EXPECT_EQ(again.scores[1], first.scores[1]);
    EXPECT_EQ(again.shots[1], first.shots[1]);
}

// The first turn of a single game on the duel's level: whether the search
// ran, where it left the launcher, and whether a shot left on its own or
// after the player's FIRE.
struct FirstTurn {
    bool searched = false;
    bool aimed = false;
    float aim = 0.0f;
    float chosen = 0.0f;
    bool firedAlone = false;
    bool firedOnFire = false;
    float shotAngle = 0.0f;
};

FirstTurn PlayFirstTurn(bool computerFirst)
{
    FirstTurn result;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    if (!b.LoadLevel(Board::MakeLevelPath(DUEL_LEVEL)))
        return result;
    if (computerFirst) {
        l.mComputer[0] = true;
        l.mComputerSkill[0] = 10;
    }
    // Time for a search and its turn of the launcher, and more.
    for (int i = 0; i < 2000 && l.mState != LOGICSTATE_SHOT; ++i) {
        result.searched = result.searched || b.mAIMgr->mThinking;
        rb.Step();
    }
    result.aimed = l.mAutoplayAimed;
    result.aim = b.mGun->mAngle;
    result.chosen = b.mAIMgr->mChosenAngle;
    result.firedAlone = l.mState == LOGICSTATE_SHOT;
    if (!result.firedAlone && l.mGunLoadState == 0) {
        // FIRE, as the overlay's button passes it on.
        l.MouseDown(0, 0, 1, false, false);
        l.MouseUp(0, 0, 1, false);
        for (int i = 0; i < 100 && l.mState != LOGICSTATE_SHOT; ++i) {
            result.searched = result.searched || b.mAIMgr->mThinking;
            rb.Step();
        }
        result.firedOnFire = l.mState == LOGICSTATE_SHOT;
    }
    result.shotAngle = b.mGun->mAngle;
    return result;
}

TEST_F(AIMgrDuelTest, AutoplayAimsThePersonsTurnWithTheSearchAndFireShoots)
{
    unsetenv("ZINDLE_AUTOPLAY");
    const FirstTurn computer = PlayFirstTurn(true);
    ASSERT_TRUE(computer.firedAlone);
    ASSERT_TRUE(computer.searched);

    // Without the hook nobody aims for the person.
    const FirstTurn person = PlayFirstTurn(false);
    EXPECT_FALSE(person.searched);
    EXPECT_FALSE(person.aimed);
    EXPECT_FALSE(person.firedAlone);
    EXPECT_TRUE(person.firedOnFire);

    setenv("ZINDLE_AUTOPLAY", "1", 1);
    const FirstTurn autoplay = PlayFirstTurn(false);
    unsetenv("ZINDLE_AUTOPLAY");
    EXPECT_TRUE(autoplay.searched);
    EXPECT_TRUE(autoplay.aimed);
    // One search a turn, and the shot waits for FIRE.
    EXPECT_FALSE(autoplay.firedAlone);
    ASSERT_TRUE(autoplay.firedOnFire);
    // The search's choice (the person's, without the computer-only
    // shaping), and the shot leaves along it.
    EXPECT_EQ(autoplay.aim, autoplay.chosen);
    EXPECT_EQ(autoplay.shotAngle, autoplay.chosen);
    EXPECT_NE(autoplay.aim, person.shotAngle);
}

} // namespace
