// The driver that plays the person's turns, headless on the adventure's first
// level of the generated bundle: it plays the level to its end with the
// shots the game has always played from the seed, one seed plays one game
// however long the person takes to press FIRE or close the level's first
// dialog and however often something else draws the random generator
// meanwhile, as a real window's clicks and menus do, and a board made where
// the last one was plays a turn of its own. Without the driver the
// search never runs on the person's turn, the field goes on moving while the
// person waits, and the generator is left alone.

#include "Galvor/App/AutoplayDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/BundleLevelFixture.h"
#include "support/BundleLevels.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const char* const AUTOPLAY_LEVEL = "meadow_1";

// How the person and the rest of the program spend the waits: updates the
// level's first dialog stays up, then updates before each FIRE (in turn),
// and how many numbers something else draws from the generator in each.
struct AutoplayWaits {
    int dialog;
    std::vector<int> fire;
    int draws;
};

struct AutoplayPlay {
    bool ended = false;
    int score = 0;
    int shots = 0;
    int goalsLeft = 0;
    // The rules' state as each shot leaves, and the bucket's place then.
    std::vector<uint64_t> shotStates;
    std::vector<float> bucketAtShot;
};

void AutoplayDrawElsewhere(int n)
{
    for (int i = 0; i < n; ++i)
        (void)Rand();
}

AutoplayPlay AutoplayPlayLevel(const AutoplayDriver& driver, const AutoplayWaits& waits, int maxShots)
{
    AutoplayPlay play;
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    // Something drew from the generator before the level, as the menus do.
    AutoplayDrawElsewhere(waits.draws);
    if (!TandoTest::LoadBundleLevel(b, AUTOPLAY_LEVEL))
        return play;
    bool dialogDone = false;
    size_t fires = 0;
    bool inShot = false;
    for (int i = 0; i < 300000 && l.State() != LOGICSTATE_LEVELDONE; ++i) {
        if (!dialogDone && l.State() == LOGICSTATE_CHARACTERDIALOG) {
            // The level's first dialog, up for as long as the person takes.
            dialogDone = true;
            b.SetDialogUp(true);
            rb.Step(waits.dialog);
            AutoplayDrawElsewhere(waits.draws);
            b.SetDialogUp(false);
        }
        if (l.State() == LOGICSTATE_PRESHOT && driver.Aimed(b) && !l.FireRequested() && !l.FirePending()) {
            if (play.shots >= maxShots)
                break;
            rb.Step(waits.fire[fires % waits.fire.size()]);
            AutoplayDrawElsewhere(waits.draws);
            ++fires;
            // FIRE, as the overlay's button passes it on.
            l.MouseDown(0, 0, 1, false, false);
            l.MouseUp(0, 0, 1, false);
        }
        rb.Step();
        const bool shot = l.State() == LOGICSTATE_SHOT;
        if (shot && !inShot) {
            ++play.shots;
            play.shotStates.push_back(TandoTest::HashRulesState(rb));
            Hole* bucket = b.GetBucket();
            play.bucketAtShot.push_back(bucket ? bucket->GetXPos() : -1.0f);
        }
        inShot = shot;
    }
    play.ended = l.State() == LOGICSTATE_LEVELDONE;
    play.score = l.Score(0);
    play.goalsLeft = static_cast<int>(l.LeftGoalPegs().size());
    return play;
}

class AutoplayDriverTest : public TandoTest::BundleLevelFixture {
protected:
    AutoplayDriverTest()
        : BundleLevelFixture(AUTOPLAY_LEVEL)
    {
    }

    // Hands the services a driver of its own and answers it.
    AutoplayDriver& Drive()
    {
        auto driver = std::make_shared<AutoplayDriver>();
        mServices.mDriver = driver;
        return *driver;
    }
};

TEST_F(AutoplayDriverTest, PlaysTheLevelToItsEndWithTheSameShotsFromTheSeed)
{
    const AutoplayDriver& driver = Drive();
    mServices.mSeed = 7;
    const AutoplayPlay play = AutoplayPlayLevel(driver, {0, {0}, 0}, 1000);
    ASSERT_TRUE(play.ended) << "the level did not end";
    // The game the seed has always played: shots, outcome, and the rules'
    // state and the bucket's place as each shot left.
    EXPECT_EQ(play.score, 41710);
    EXPECT_EQ(play.shots, 12);
    EXPECT_EQ(play.goalsLeft, 1);
    const std::vector<uint64_t> kShotStates = {
        0x921485d30548b186ull, 0x7ba689ed7c97f627ull, 0xf0f7c78b8789f8c7ull, 0xe57a14e8aa881b85ull,
        0x1954ceccb4459901ull, 0xabae8c309ad4e8a3ull, 0x484851b0b5f0135aull, 0x66b4a43c8d54b4b7ull,
        0x68f5c66cb9fbb291ull, 0xdf430b10bbc016beull, 0x5f9a23905aa6f6d2ull, 0x145430d1d5df5c5cull,
    };
    const std::vector<float> kBucketAtShot = {
        66.2662964f, 466.279785f, 77.0141144f, 389.659393f, 150.448715f, 126.162201f,
        104.233124f, 65.0942688f, 437.809753f, 560.255005f, 269.422089f, 538.053833f,
    };
    EXPECT_EQ(play.shotStates, kShotStates);
    EXPECT_EQ(play.bucketAtShot, kBucketAtShot);
}

TEST_F(AutoplayDriverTest, OneSeedPlaysOneGameHoweverLongThePersonTakes)
{
    const AutoplayDriver& driver = Drive();
    mServices.mSeed = 7;
    // Quick and slow clicks, with and without other draws between them.
    const AutoplayWaits kAutoplayWaits[] = {
        {0, {0}, 0},
        {37, {1, 19, 64, 3}, 5},
        {250, {133, 8}, 41},
    };
    const AutoplayPlay first = AutoplayPlayLevel(driver, kAutoplayWaits[0], 1000);
    ASSERT_TRUE(first.ended) << "the level did not end";
    ASSERT_GE(first.shots, 1);
    for (const AutoplayWaits& waits : kAutoplayWaits) {
        SCOPED_TRACE(testing::Message() << "dialog " << waits.dialog << ", draws " << waits.draws);
        const AutoplayPlay again = AutoplayPlayLevel(driver, waits, 1000);
        EXPECT_TRUE(again.ended);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(again.shots, first.shots);
        EXPECT_EQ(again.goalsLeft, first.goalsLeft);
        EXPECT_EQ(again.shotStates, first.shotStates);
        EXPECT_EQ(again.bucketAtShot, first.bucketAtShot);
    }

    // Another seed is another game.
    mServices.mSeed = 8;
    const AutoplayPlay other = AutoplayPlayLevel(driver, kAutoplayWaits[0], 1000);
    EXPECT_NE(other.shotStates, first.shotStates);
}

// Without the driver the person aims and fires: the search never runs on
// the person's turn, nothing holds the field, and a later FIRE finds the
// bucket elsewhere.
TEST_F(AutoplayDriverTest, WithoutTheDriverNothingSearchesAndTheFieldMovesOnWhileThePersonWaits)
{
    struct Case {
        bool driven;
        bool sameBucket;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.driven ? "with the driver" : "without the driver");
        mServices.mDriver = nullptr;
        const AutoplayDriver* driver = c.driven ? &Drive() : nullptr;
        RulesBoard rb(4357);
        Board& b = *rb.mBoard;
        LogicMgr& l = *rb.mLogic;
        ASSERT_TRUE(TandoTest::LoadBundleLevel(b, AUTOPLAY_LEVEL));
        // The person's turn: aimed by the driver, or waiting for the person.
        bool searched = false;
        ASSERT_TRUE(rb.RunUntil([&] {
            searched = searched || b.GetAIMgr()->IsThinking();
            return l.State() == LOGICSTATE_PRESHOT && l.GunLoadState() == 0 && (!driver || driver->Aimed(b));
        }));
        // Long past the computer's own moment to search.
        rb.Step(300);
        searched = searched || b.GetAIMgr()->IsThinking();
        EXPECT_EQ(searched, c.driven);
        Hole* bucket = b.GetBucket();
        ASSERT_NE(bucket, nullptr);
        const float before = bucket->GetXPos();
        const int frame = l.StateFrame();
        rb.Step(50);
        EXPECT_EQ(bucket->GetXPos() == before, c.sameBucket);
        EXPECT_EQ(l.StateFrame() == frame, c.sameBucket);
        // FIRE lets the field go on either way.
        l.MouseDown(0, 0, 1, false, false);
        l.MouseUp(0, 0, 1, false);
        ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_SHOT; }, 100));
        const float atShot = bucket->GetXPos();
        rb.Step(5);
        EXPECT_NE(bucket->GetXPos(), atShot);
    }
}

TEST_F(AutoplayDriverTest, TheGeneratorStartsFromTheSeedAtEachPointOfPlayButNotInAReplay)
{
    AutoplayDriver driver;
    mServices.mSeed = 7;
    RulesBoard rb(4357);
    LogicMgr& l = *rb.mLogic;
    Board& b = *rb.mBoard;
    ASSERT_TRUE(TandoTest::LoadBundleLevel(b, AUTOPLAY_LEVEL));

    // Each point of play starts from the seed, whatever was drawn before;
    // the points and the shots taken give distinct draws.
    std::vector<int> firsts;
    for (FieldDriver::DrawPoint point : {FieldDriver::DRAW_LEVEL, FieldDriver::DRAW_TURN, FieldDriver::DRAW_SHOT}) {
        AutoplayDrawElsewhere(static_cast<int>(point) * 3);
        driver.BeforeDraws(b, point);
        const int drawn = Rand();
        AutoplayDrawElsewhere(11);
        driver.BeforeDraws(b, point);
        EXPECT_EQ(Rand(), drawn);
        firsts.push_back(drawn);
    }
    GameStats played = l.PlayerStats(0);
    played.mShots += 1;
    LogicMgrStaging::PlayerStats(l)[0] = played;
    driver.BeforeDraws(b, FieldDriver::DRAW_SHOT);
    firsts.push_back(Rand());
    for (size_t i = 0; i < firsts.size(); ++i)
        for (size_t j = i + 1; j < firsts.size(); ++j)
            EXPECT_NE(firsts[i], firsts[j]) << i << " " << j;

    // The level counts by its file name, not the folder the game runs from.
    const std::string level = b.LevelName();
    std::vector<int> byPath;
    for (const char* path : {"/one/build/data/levels/meadow_1.dat", "/another/levels/meadow_1.dat",
                             "/one/build/data/levels/meadow_2.dat"}) {
        b.SetLevelName(path);
        driver.BeforeDraws(b, FieldDriver::DRAW_LEVEL);
        byPath.push_back(Rand());
    }
    b.SetLevelName(level);
    EXPECT_EQ(byPath[0], byPath[1]);
    EXPECT_NE(byPath[0], byPath[2]);

    // A replay is played as it was recorded: no reseeding then.
    GetGameServices().Random().SRand(99);
    const int untouched = Rand();
    l.SetReplaying(true);
    GetGameServices().Random().SRand(99);
    driver.BeforeDraws(b, FieldDriver::DRAW_SHOT);
    EXPECT_EQ(Rand(), untouched);
    l.SetReplaying(false);
}

} // namespace

namespace {

// A level restarted while a turn is aimed (its menu's Restart Level) starts a
// new turn: the driver aims it again instead of holding the field on the
// old turn's aim, where the rules' frames never advance to the next search.
TEST_F(AutoplayDriverTest, ALevelRestartedWhileAimedIsAimedAgain)
{
    const AutoplayDriver& driver = Drive();
    RulesBoard rb(4357);
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    ASSERT_TRUE(TandoTest::LoadBundleLevel(b, AUTOPLAY_LEVEL));
    auto aimed = [&] { return l.State() == LOGICSTATE_PRESHOT && l.GunLoadState() == 0 && driver.Aimed(b); };
    ASSERT_TRUE(rb.RunUntil(aimed));
    ASSERT_TRUE(TandoTest::LoadBundleLevel(b, AUTOPLAY_LEVEL));
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() != LOGICSTATE_PRESHOT; }, 100)) << "the level starts again";
    // Aimed afresh: the search ran on the new turn's frames.
    EXPECT_TRUE(rb.RunUntil(aimed)) << "the new turn is aimed";
    EXPECT_GT(l.StateFrame(), 0) << "the rules ran on to the search";
}

} // namespace

namespace {

// A game continued on a new board that the allocator made where the last
// board was: the new board's turn is aimed afresh. A driver that knew the
// old board only by its address took the new turn for the old one, already
// aimed, and held the field for good while a walk waited for the aim.
TEST_F(AutoplayDriverTest, AGameContinuedOnABoardMadeWhereTheLastOneWasIsAimedAfresh)
{
    const AutoplayDriver& driver = Drive();
    RulesBoard rb(4357);
    ASSERT_TRUE(TandoTest::LoadBundleLevel(*rb.mBoard, AUTOPLAY_LEVEL));
    auto aimed = [&] {
        return rb.mLogic->State() == LOGICSTATE_PRESHOT && rb.mLogic->GunLoadState() == 0 && driver.Aimed(*rb.mBoard);
    };
    ASSERT_TRUE(rb.RunUntil(aimed));
    // Saved as the person leaves for the menu.
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    sync.SetVersion(0);
    rb.mBoard->SyncState(sync);
    Buffer saved;
    saved.SetData(writer->GetDataPtr(), static_cast<int>(writer->GetDataLen()));

    // The old board goes, and the continued game's board is made in its
    // place.
    Board* at = rb.mBoard.release();
    at->~Board();
    rb.mBoard.reset(new (at) Board(nullptr));
    ASSERT_EQ(rb.mBoard.get(), at);
    rb.mBoard->SetShowBackground(false);
    rb.mLogic = rb.mBoard->GetLogicMgr();
    ASSERT_TRUE(rb.mBoard->LoadGame(saved));
    ASSERT_EQ(rb.mLogic->State(), LOGICSTATE_PRESHOT);
    const int restored = rb.mLogic->StateFrame();
    EXPECT_FALSE(driver.Aimed(*rb.mBoard)) << "the new turn is not the old one";
    EXPECT_TRUE(rb.RunUntil(aimed, 2000)) << "the continued turn is aimed";
    EXPECT_GT(rb.mLogic->StateFrame(), restored) << "the field was held: the rules never ran on to the search";
}

} // namespace
