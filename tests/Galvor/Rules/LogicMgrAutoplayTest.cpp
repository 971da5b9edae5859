// The autoplay test hook played headless on the adventure's first level of
// the generated bundle: one seed plays one game however long the person
// takes to press FIRE or close the level's first dialog and however often
// something else draws the random generator meanwhile, as a real window's
// clicks and menus do. Without the hook the field goes on moving while the
// person waits, and the generator is left alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/BundleLevelFixture.h"
#include "support/BundleLevels.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const char* const FIRST_LEVEL = "meadow_1";

// How the person and the rest of the program spend the waits: updates the
// level's first dialog stays up, then updates before each FIRE (in turn),
// and how many numbers something else draws from the generator in each.
struct Waits {
    int dialog;
    std::vector<int> fire;
    int draws;
};

struct Play {
    bool ended = false;
    int score = 0;
    int shots = 0;
    int goalsLeft = 0;
    // The rules' state as each shot leaves, and the bucket's place then.
    std::vector<uint64_t> shotStates;
    std::vector<float> bucketAtShot;
};

void DrawElsewhere(int n)
{
    for (int i = 0; i < n; ++i)
        (void)Rand();
}

Play PlayLevel(const Waits& waits, int maxShots)
{
    Play play;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    // Something drew from the generator before the level, as the menus do.
    DrawElsewhere(waits.draws);
    if (!TandoTest::LoadBundleLevel(b, FIRST_LEVEL))
        return play;
    bool dialogDone = false;
    size_t fires = 0;
    bool inShot = false;
    for (int i = 0; i < 300000 && l.mState != LOGICSTATE_LEVELDONE; ++i) {
        if (!dialogDone && l.mState == LOGICSTATE_CHARACTERDIALOG) {
            // The level's first dialog, up for as long as the person takes.
            dialogDone = true;
            b.mDialogUp = true;
            rb.Step(waits.dialog);
            DrawElsewhere(waits.draws);
            b.mDialogUp = false;
        }
        if (l.mState == LOGICSTATE_PRESHOT && l.mAutoplayAimed && !l.mFireRequested && !l.mFirePending) {
            if (play.shots >= maxShots)
                break;
            rb.Step(waits.fire[fires % waits.fire.size()]);
            DrawElsewhere(waits.draws);
            ++fires;
            // FIRE, as the overlay's button passes it on.
            l.MouseDown(0, 0, 1, false, false);
            l.MouseUp(0, 0, 1, false);
        }
        rb.Step();
        const bool shot = l.mState == LOGICSTATE_SHOT;
        if (shot && !inShot) {
            ++play.shots;
            play.shotStates.push_back(TandoTest::HashRulesState(rb));
            Hole* bucket = b.GetBucket();
            play.bucketAtShot.push_back(bucket ? bucket->GetXPos() : -1.0f);
        }
        inShot = shot;
    }
    play.ended = l.mState == LOGICSTATE_LEVELDONE;
    play.score = l.mScore[0];
    play.goalsLeft = static_cast<int>(l.mGoalPegsLeft.size());
    return play;
}

class LogicMgrAutoplayTest : public TandoTest::BundleLevelFixture {
protected:
    LogicMgrAutoplayTest()
        : BundleLevelFixture(FIRST_LEVEL)
    {
    }
};

TEST_F(LogicMgrAutoplayTest, OneSeedPlaysOneGameHoweverLongThePersonTakes)
{
    mServices.mAutoplay = true;
    mServices.mSeed = 7;
    // Quick and slow clicks, with and without other draws between them.
    const Waits kWaits[] = {
        {0, {0}, 0},
        {37, {1, 19, 64, 3}, 5},
        {250, {133, 8}, 41},
    };
    const Play first = PlayLevel(kWaits[0], 1000);
    ASSERT_TRUE(first.ended) << "the level did not end";
    ASSERT_GE(first.shots, 1);
    for (const Waits& waits : kWaits) {
        SCOPED_TRACE(testing::Message() << "dialog " << waits.dialog << ", draws " << waits.draws);
        const Play again = PlayLevel(waits, 1000);
        EXPECT_TRUE(again.ended);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(again.shots, first.shots);
        EXPECT_EQ(again.goalsLeft, first.goalsLeft);
        EXPECT_EQ(again.shotStates, first.shotStates);
        EXPECT_EQ(again.bucketAtShot, first.bucketAtShot);
    }

    // Another seed is another game.
    mServices.mSeed = 8;
    const Play other = PlayLevel(kWaits[0], 1000);
    EXPECT_NE(other.shotStates, first.shotStates);
}

// Without the hook the person aims and fires: nothing holds the field, and
// a later FIRE finds the bucket elsewhere. The generator goes on from where
// the rest of the program left it, so the level's pegs differ too.
TEST_F(LogicMgrAutoplayTest, WithoutTheHookTheFieldMovesOnWhileThePersonWaits)
{
    mServices.mAutoplay = false;
    struct Case {
        bool hook;
        bool sameBucket;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.hook ? "with the hook" : "without the hook");
        if (c.hook)
            mServices.mAutoplay = true;
        else
            mServices.mAutoplay = false;
        RulesBoard rb(4357);
        Board& b = *rb.mBoard;
        LogicMgr& l = *rb.mLogic;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(b, FIRST_LEVEL));
        // The person's turn: aimed by the hook, or waiting for the person.
        ASSERT_TRUE(rb.RunUntil(
            [&] { return l.mState == LOGICSTATE_PRESHOT && l.mGunLoadState == 0 && (!c.hook || l.mAutoplayAimed); }));
        Hole* bucket = b.GetBucket();
        ASSERT_NE(bucket, nullptr);
        const float before = bucket->GetXPos();
        const int frame = l.mStateFrame;
        rb.Step(50);
        EXPECT_EQ(bucket->GetXPos() == before, c.sameBucket);
        EXPECT_EQ(l.mStateFrame == frame, c.sameBucket);
        // FIRE lets the field go on either way.
        l.MouseDown(0, 0, 1, false, false);
        l.MouseUp(0, 0, 1, false);
        ASSERT_TRUE(rb.RunUntil([&] { return l.mState == LOGICSTATE_SHOT; }, 100));
        const float atShot = bucket->GetXPos();
        rb.Step(5);
        EXPECT_NE(bucket->GetXPos(), atShot);
    }
}

TEST_F(LogicMgrAutoplayTest, TheGeneratorIsReseededOnlyUnderTheHook)
{
    mServices.mSeed = 7;
    RulesBoard rb(4357);
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(TandoTest::LoadBundleLevel(*rb.mBoard, FIRST_LEVEL));
    // Without the hook the generator runs on.
    GetGameServices().Random().SRand(99);
    const int untouched = Rand();
    GetGameServices().Random().SRand(99);
    l.AutoplayReseed(LogicMgr::AUTOPLAY_TURN);
    EXPECT_EQ(Rand(), untouched);

    // Under it each point of play starts from the seed, whatever was drawn
    // before; the points and the shots taken give distinct draws.
    mServices.mAutoplay = true;
    std::vector<int> firsts;
    for (LogicMgr::AutoplayPoint point : {LogicMgr::AUTOPLAY_LEVEL, LogicMgr::AUTOPLAY_TURN, LogicMgr::AUTOPLAY_SHOT}) {
        DrawElsewhere(static_cast<int>(point) * 3);
        l.AutoplayReseed(point);
        const int drawn = Rand();
        DrawElsewhere(11);
        l.AutoplayReseed(point);
        EXPECT_EQ(Rand(), drawn);
        firsts.push_back(drawn);
    }
    l.mGameStats[0].mShots += 1;
    l.AutoplayReseed(LogicMgr::AUTOPLAY_SHOT);
    firsts.push_back(Rand());
    for (size_t i = 0; i < firsts.size(); ++i)
        for (size_t j = i + 1; j < firsts.size(); ++j)
            EXPECT_NE(firsts[i], firsts[j]) << i << " " << j;

    // The level counts by its file name, not the folder the game runs from.
    Board& b = *rb.mBoard;
    const std::string level = b.mLevelName;
    std::vector<int> byPath;
    for (const char* path : {"/one/build/data/levels/meadow_1.dat", "/another/levels/meadow_1.dat",
                             "/one/build/data/levels/meadow_2.dat"}) {
        b.mLevelName = path;
        l.AutoplayReseed(LogicMgr::AUTOPLAY_LEVEL);
        byPath.push_back(Rand());
    }
    b.mLevelName = level;
    EXPECT_EQ(byPath[0], byPath[1]);
    EXPECT_NE(byPath[0], byPath[2]);

    // A replay is played as it was recorded: no reseeding then.
    l.mReplaying = true;
    GetGameServices().Random().SRand(99);
    l.AutoplayReseed(LogicMgr::AUTOPLAY_SHOT);
    EXPECT_EQ(Rand(), untouched);
    l.mReplaying = false;
}

} // namespace
