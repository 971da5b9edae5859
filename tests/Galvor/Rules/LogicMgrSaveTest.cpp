// The rules' saved state: a round trip at the current version, the presence
// bits, what older streams give, damaged and hostile streams, and the shot
// input log written after a shot and read back in replay order.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "support/LogicMgrStaging.h"
#include "support/ObjectStreams.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using DataLibTest::Bytes;
using TandoTest::RulesBoard;

namespace {

using ObjectList = std::list<SmartPtr<PhysObj>>;

// A saved game as the board writes it: the level objects first, then the
// rules, so the rules' pegs are references to objects already in the stream.
Bytes WriteGame(RulesBoard& rb, int version = 86)
{
    // Both helpers run the same SyncState; the direction comes from the stream that ObjectTest
    // sets up. The version is passed on, so the tests can also make the shorter streams of older
    // versions.
    return ObjectTest::WriteStream(
        [&](DataSync& sync) {
            rb.mBoard->WriteObjects(sync);
            rb.mLogic->SyncState(sync);
        },
        version);
}

// The caller owns the objects list, which is filled before the rules are read so that their peg
// references can be resolved. Nothing is added to a board here: a test that wants to save the
// restored game again must first add the objects to the board itself.
void ReadGame(const Bytes& bytes, LogicMgr& l, ObjectList& objects, int version = 86)
{
    ObjectTest::ReadStream(
        bytes,
        [&](DataSync& sync) {
            DataSync_SyncSTLListImplSimple(sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
            l.SyncState(sync);
        },
        version);
}

// A game in the middle of a level with most fields away from their defaults.
void FillGame(RulesBoard& rb)
{
    // Each field gets a value that can be told from its neighbours, so a swapped or skipped field
    // shows up in the round trip. A new saved field should be staged here and compared in
    // CurrentStreamRestoresTheWholeState.
    LogicMgr& l = *rb.mLogic;
    Ball* goal = rb.AddPeg(100.0f, 200.0f, ZIDTYPE_GOAL);
    Ball* normal = rb.AddPeg(150.0f, 250.0f, ZIDTYPE_NORMAL);
    Ball* score = rb.AddPeg(200.0f, 300.0f, ZIDTYPE_SCORE);
    Ball* hit = rb.AddPeg(250.0f, 350.0f, ZIDTYPE_GOAL);
    // The pegs go in the order in which they were added to the board. The round trip relies on
    // this when it walks the restored pegs and the object list side by side.
    for (Ball* peg : {goal, normal, score, hit})
        LogicMgrStaging::Pegs(l).push_back(peg);
    // The hit peg is also in Pegs and LeftGoalPegs, so one object is referenced from three
    // containers. All of them must come back pointing at the same object, not at copies.
    LogicMgrStaging::HitPegs(l).push_back(hit);
    LogicMgrStaging::LeftGoalPegs(l).insert(goal);
    LogicMgrStaging::LeftGoalPegs(l).insert(hit);
    LogicMgrStaging::LeftOtherPegs(l).insert(normal);
    LogicMgrStaging::LeftOtherPegs(l).insert(score);
    LogicMgrStaging::ScoreZid(l) = score;

    l.SetState(LOGICSTATE_POSTSHOT);
    // Set after SetState, so that 321 stands whatever the state change does to the frame count.
    LogicMgrStaging::StateFrame(l) = 321;
    LogicMgrStaging::RemovePegsCountdown(l) = 7;
    LogicMgrStaging::HitGoalZid(l) = true;
    l.SetDuel(true);
    LogicMgrStaging::Fever(l) = true;
    l.SetComputer(1, true);
    LogicMgrStaging::NoTapThisTurn(l) = false;
    LogicMgrStaging::ShowFlipHint(l) = true;
    LogicMgrStaging::ClearedAllPegs(l) = true;
    LogicMgrStaging::FeverTallyShown(l) = 12345;
    LogicMgrStaging::FeverTallyDelay(l) = 4;
    LogicMgrStaging::FeverStartFrame(l) = 99;
    LogicMgrStaging::MagicHat(l) = true;
    l.SetAimAngle(4.25f);
    LogicMgrStaging::ShotScore(l) = 54321;
    LogicMgrStaging::CurPlayer(l) = 1;
    LogicMgrStaging::BucketRadiusTarget(l) = 200;
    LogicMgrStaging::ShotRand1(l) = 11;
    LogicMgrStaging::ShotRand2(l) = 22;
    LogicMgrStaging::Character(l)[0] = 3;
    LogicMgrStaging::Character(l)[1] = 7;
    LogicMgrStaging::SlotResult(l)[0] = 2;
    LogicMgrStaging::SlotResult(l)[1] = 1;
    LogicMgrStaging::CornerText(l) = L"Corner";
    LogicMgrStaging::ZidHitLog(l).push_back({5, ZIDTYPE_GOAL, 1.5f, 2.5f});
    l.Lightning()->mState = 4;
    l.Lightning()->mRings = {3, 6, 9};
    LogicMgrStaging::ZenFlag(l) = true;
    LogicMgrStaging::ZenValue(l) = 17;
    LogicMgrStaging::TriplerTurns(l)[1] = 2;
    LogicMgrStaging::HatTurns(l)[0] = 3;
    // The stats are copied, changed in one field and put back whole. Each player gets a different
    // field, so mixing up the two players would be noticed.
    GameStats first = l.PlayerStats(0);
    first.mShots = 8;
    LogicMgrStaging::PlayerStats(l)[0] = first;
    GameStats second = l.PlayerStats(1);
    second.mStyleShots[HatTrick] = 2;
    LogicMgrStaging::PlayerStats(l)[1] = second;
    // Needs more than 16 bits on purpose: 70000 - 65536 = 4464 is what the stream can carry, and
    // the reader is checked for that value.
    LogicMgrStaging::PegsDownCount(l) = 70000;
    l.SetSlotMachineContext(2);
    LogicMgrStaging::AimDelta(l) = 0.125f;
    LogicMgrStaging::DunroShown(l) = true;
    LogicMgrStaging::FreeBallStreak(l) = 4;
    LogicMgrStaging::LevelStartScore(l)[1] = 1000;
    LogicMgrStaging::StyleScore(l) = 25000;
    LogicMgrStaging::LastStyleFrame(l) = 300;
    LogicMgrStaging::ZidHitFlag(l) = true;
    LogicMgrStaging::DuelStyleRepeat(l) = 2;
    // Two tables of the same length get different patterns: the goals run 0, 1, 2, 0, ... and the
    // counts 100, 101, ... Reading one into the other would fail.
    for (int i = 0; i < NUM_STYLESHOTS; ++i) {
        LogicMgrStaging::StyleGoals(l)[i] = i % 3;
        LogicMgrStaging::StyleShotCounts(l)[i] = 100 + i;
    }
    LogicMgrStaging::StyleScoreTotal(l) = 75000;
    for (int p = 0; p < 2; ++p) {
        LogicMgrStaging::Score(l)[p] = 1000 * (p + 1);
        l.SetBalls(p, 5 + p);
        l.SetPlayerName(p, p ? "Two" : "One");
        l.SetCharacterPower(p, p ? POWERUP_CHAINLIGHTNING : POWERUP_GUIDE);
        LogicMgrStaging::GrantedPower(l)[p] = POWERUP_PYRAMID;
        // No two cells are equal: player 0 gets 0 to 14 and player 1 gets 20 to 34. Reading the
        // table with turns and players exchanged would therefore be caught.
        for (int t = 0; t < NUM_POWERUPS; ++t)
            LogicMgrStaging::PowerTurns(l)[t][p] = t + 20 * p;
    }
    LogicMgrStaging::LastZidPos(l) = TandoVector2(1.0f, 2.0f);
    LogicMgrStaging::LastBallPos(l) = TandoVector2(3.0f, 4.0f);
}

// Fills a game, writes it, reads it into a fresh board and compares field by field. It then writes
// the restored game again and compares bytes, which also covers stored fields that have no check
// of their own here.
TEST(LogicMgrSave, CurrentStreamRestoresTheWholeState)
{
    RulesBoard src;
    FillGame(src);
    const Bytes bytes = WriteGame(src);

    RulesBoard dst;
    ObjectList objects;
    ReadGame(bytes, *dst.mLogic, objects);
    const LogicMgr& a = *src.mLogic;
    const LogicMgr& b = *dst.mLogic;
    EXPECT_EQ(b.State(), a.State());
    EXPECT_EQ(b.StateFrame(), a.StateFrame());
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(b), 7);
    // Only player 1 was made a computer player, so the check on player 0 shows that the flag is
    // kept per player.
    EXPECT_TRUE(LogicMgrStaging::HitGoalZid(b) && b.IsDuel() && b.InFever() && b.IsComputer(1) && !b.IsComputer(0));
    EXPECT_FALSE(b.NoTapThisTurn());
    EXPECT_TRUE(LogicMgrStaging::ShowFlipHint(b) && b.ClearedAllPegs() && b.MagicHat());
    EXPECT_EQ(LogicMgrStaging::FeverTallyShown(b), 12345);
    EXPECT_EQ(LogicMgrStaging::FeverTallyDelay(b), 4);
    EXPECT_EQ(LogicMgrStaging::FeverStartFrame(b), 99);
    EXPECT_FLOAT_EQ(b.AimAngle(), 4.25f);
    EXPECT_EQ(b.ShotScore(), 54321);
    EXPECT_EQ(b.CurPlayer(), 1);
    EXPECT_EQ(b.BucketRadiusTarget(), 200);
    EXPECT_EQ(LogicMgrStaging::ShotRand2(b), 22);
    EXPECT_EQ(b.Character(1), 7);
    EXPECT_EQ(LogicMgrStaging::SlotResult(b)[0], 2);
    EXPECT_EQ(LogicMgrStaging::SlotResult(b)[1], 1);
    EXPECT_EQ(b.CornerText(), L"Corner");
    ASSERT_EQ(LogicMgrStaging::ZidHitLog(b).size(), 1u);
    EXPECT_EQ(LogicMgrStaging::ZidHitLog(b)[0].mZidType, ZIDTYPE_GOAL);
    EXPECT_FLOAT_EQ(LogicMgrStaging::ZidHitLog(b)[0].mY, 2.5f);
    EXPECT_EQ(b.Lightning()->mState, 4);
    EXPECT_EQ(b.Lightning()->mRings, (std::vector<int>{3, 6, 9}));
    EXPECT_TRUE(b.ZenFlag());
    EXPECT_EQ(LogicMgrStaging::ZenValue(b), 17);
    EXPECT_EQ(LogicMgrStaging::TriplerTurns(b)[1], 2);
    EXPECT_EQ(LogicMgrStaging::HatTurns(b)[0], 3);
    EXPECT_EQ(b.PlayerStats(0).mShots, 8);
    EXPECT_EQ(b.PlayerStats(1).mStyleShots[HatTrick], 2);
    EXPECT_EQ(LogicMgrStaging::PegsDownCount(b), 70000 & 0xFFFF); // a short: 4464
    EXPECT_EQ(b.SlotMachineContext(), 2);
    EXPECT_FLOAT_EQ(LogicMgrStaging::AimDelta(b), 0.125f);
    EXPECT_TRUE(LogicMgrStaging::DunroShown(b));
    EXPECT_EQ(LogicMgrStaging::FreeBallStreak(b), 4);
    EXPECT_EQ(b.LevelStartScore(1), 1000);
    EXPECT_EQ(LogicMgrStaging::StyleScore(b), 25000);
    EXPECT_EQ(LogicMgrStaging::LastStyleFrame(b), 300);
    EXPECT_TRUE(LogicMgrStaging::ZidHitFlag(b));
    EXPECT_EQ(LogicMgrStaging::DuelStyleRepeat(b), 2);
    for (int i = 0; i < NUM_STYLESHOTS; ++i) {
        EXPECT_EQ(b.StyleGoal(i), i % 3);
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(b)[i], 100 + i);
    }
    EXPECT_EQ(b.StyleScoreTotal(), 75000);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(b.Score(p), a.Score(p));
        EXPECT_EQ(b.Balls(p), a.Balls(p));
        EXPECT_EQ(b.PlayerName(p), a.PlayerName(p));
        EXPECT_EQ(b.CharacterPower(p), a.CharacterPower(p));
        EXPECT_EQ(b.GrantedPower(p), POWERUP_PYRAMID);
        for (int t = 0; t < NUM_POWERUPS; ++t)
            EXPECT_EQ(b.PowerTurns(t, p), t + 20 * p);
    }
    EXPECT_FLOAT_EQ(b.LastBallPos().y, 4.0f);

    // The pegs are the objects read before the rules.
    ASSERT_EQ(objects.size(), 4u);
    // Sizes are asserted first because the loop below advances an iterator over objects once per
    // peg and would run past its end if there were more pegs than objects.
    ASSERT_EQ(b.Pegs().size(), 4u);
    auto obj = objects.begin();
    // Pointers are compared, not positions, so a peg restored as a separate but equal object
    // fails.
    for (const SmartPtr<PhysObj>& peg : b.Pegs())
        EXPECT_EQ(peg.get(), (obj++)->get());
    ASSERT_EQ(LogicMgrStaging::HitPegs(b).size(), 1u);
    // The hit peg was the fourth one added, so it is the last object in the list.
    EXPECT_EQ(LogicMgrStaging::HitPegs(b).front().get(), objects.back().get());
    EXPECT_EQ(b.LeftGoalPegs().size(), 2u);
    EXPECT_EQ(b.LeftOtherPegs().size(), 2u);
    ASSERT_TRUE(LogicMgrStaging::ScoreZid(b));
    EXPECT_FLOAT_EQ(LogicMgrStaging::ScoreZid(b)->GetXPos(), 200.0f);
    // The score peg was the third one added, hence two steps from the beginning.
    EXPECT_EQ(LogicMgrStaging::ScoreZid(b).get(), std::next(objects.begin(), 2)->get());

    // Writing the restored state again gives the same bytes.
    for (const SmartPtr<PhysObj>& o : objects)
        dst.mBoard->AddObj(o.get());
    // The objects had to be added to the board first, or the object part of the second stream
    // would lack them. The count cut to 4464 by the first write fits in 16 bits, so it causes no
    // difference here.
    EXPECT_EQ(DataLibTest::Hex(WriteGame(dst)), DataLibTest::Hex(bytes));
}

// Measures the stream's length instead of its content: each row sets one field on a fresh board,
// and the growth over an untouched game must be exactly the size of that field. The presence bits
// themselves add nothing.
TEST(LogicMgrSave, OptionalFieldsAreStoredOnlyWhenSet)
{
    struct Row {
        const char* name;
        std::function<void(LogicMgr&)> set;
        // Bytes by which the stream grows over that of a plain game.
        size_t extra;
    };
    // The rows show two kinds of condition. A tally of -5 adds nothing, so a tally has to be
    // positive to be stored, while an aim delta of -0.5 is stored although it is negative. A duel
    // adds 1 + 28 + 4 + 96 = 129 bytes for the second player's stats.
    const Row rows[] = {
        {"fever tally shown", [](LogicMgr& l) { LogicMgrStaging::FeverTallyShown(l) = 1; }, 4},
        {"fever tally delay", [](LogicMgr& l) { LogicMgrStaging::FeverTallyDelay(l) = 1; }, 4},
        {"fever start", [](LogicMgr& l) { LogicMgrStaging::FeverStartFrame(l) = 1; }, 4},
        {"negative tally", [](LogicMgr& l) { LogicMgrStaging::FeverTallyShown(l) = -5; }, 0},
        {"aim delta", [](LogicMgr& l) { LogicMgrStaging::AimDelta(l) = -0.5f; }, 4},
        {"second player's stats in a duel", [](LogicMgr& l) { l.SetDuel(true); }, 1 + 7 * 4 + 4 + 24 * 4},
    };
    RulesBoard plain;
    const size_t base = WriteGame(plain).size();
    for (const Row& r : rows) {
        RulesBoard rb;
        r.set(*rb.mLogic);
        EXPECT_EQ(WriteGame(rb).size(), base + r.extra) << r.name;
    }
}

// Writes and reads at the same old version, then checks which power counts came through and which
// kept the reader's own value.
TEST(LogicMgrSave, OlderStreamsHoldFewerPowerCounts)
{
    struct Row {
        int version;
        int stored; // power counts per player
    };
    // The versions sit on both sides of each change: 7 counts become 14 at version 3, and 14
    // become 15 at version 85. Version 86 is the one the helpers use by default.
    for (const Row& r : {Row{2, 7}, Row{3, 14}, Row{84, 14}, Row{85, 15}, Row{86, 15}}) {
        RulesBoard src;
        for (int t = 0; t < NUM_POWERUPS; ++t) {
            // Values 1 to 15, so a stored count is neither 0 nor the reader's 99.
            LogicMgrStaging::PowerTurns(*src.mLogic)[t][0] = t + 1;
            LogicMgrStaging::PowerTurns(*src.mLogic)[t][1] = t + 1;
        }
        const Bytes bytes = WriteGame(src, r.version);
        RulesBoard dst;
        // 99 marks the counts the stream does not hold. SyncState must leave those alone, not
        // clear them.
        for (int t = 0; t < NUM_POWERUPS; ++t) {
            LogicMgrStaging::PowerTurns(*dst.mLogic)[t][0] = 99;
            LogicMgrStaging::PowerTurns(*dst.mLogic)[t][1] = 99;
        }
        ObjectList objects;
        ReadGame(bytes, *dst.mLogic, objects, r.version);
        // At version 2, for example, entries 0 to 6 come back as 1 to 7, and entries 7 to 14 are
        // still 99.
        for (int t = 0; t < NUM_POWERUPS; ++t) {
            for (int p = 0; p < 2; ++p)
                EXPECT_EQ(dst.mLogic->PowerTurns(t, p), t < r.stored ? t + 1 : 99) << r.version << " " << t;
        }
    }
}

// One writer setup serves all the rows. Each row saves it at a version that lacks the named field
// and checks what the reader is left with, which is either a fixed default or, for some fields,
// the value it had before the read.
TEST(LogicMgrSave, OlderStreamsGiveTheirDefaults)
{
    struct Row {
        int version;
        const char* name;
        // Where it sets a field, the value differs from the expected default, so the check proves
        // that the read itself put the default there.
        std::function<void(LogicMgr&)> prepare; // on the reader before the read
        std::function<void(const LogicMgr&)> check;
    };
    const Row rows[] = {
        {37, "fever tally fields",
         [](LogicMgr& l) {
             LogicMgrStaging::FeverTallyShown(l) = 5;
             LogicMgrStaging::FeverTallyDelay(l) = 5;
             LogicMgrStaging::FeverStartFrame(l) = 5;
         },
         [](const LogicMgr& l) {
             // All three fields were staged as 5 on the reader, so a sum of 0 shows that the read
             // cleared them, not that they were never set.
             EXPECT_EQ(LogicMgrStaging::FeverTallyShown(l) + LogicMgrStaging::FeverTallyDelay(l) +
                           LogicMgrStaging::FeverStartFrame(l),
                       0);
             EXPECT_FALSE(l.MagicHat()); // the flags of that group stay as they were
         }},
        {40, "slot context from the power hit", [](LogicMgr&) {},
         [](const LogicMgr& l) { EXPECT_EQ(l.SlotMachineContext(), 1); }},
        {45, "second spin result", [](LogicMgr& l) { LogicMgrStaging::SlotResult(l)[1] = 3; },
         [](const LogicMgr& l) {
             // The first result comes from the stream. The second becomes -1, which is neither the
             // writer's 1 nor the 3 staged on the reader.
             EXPECT_EQ(LogicMgrStaging::SlotResult(l)[0], 2);
             EXPECT_EQ(LogicMgrStaging::SlotResult(l)[1], -1);
         }},
        {19, "no tap this turn", [](LogicMgr&) {}, [](const LogicMgr& l) { EXPECT_TRUE(l.NoTapThisTurn()); }},
        {29, "zid-hit log",
         [](LogicMgr& l) {
             // A leftover entry on the reader. An old stream has no log to replace it with, so the
             // read has to clear it.
             LogicMgrStaging::ZidHitLog(l).push_back({1, 2, 3.0f, 4.0f});
         },
         [](const LogicMgr& l) { EXPECT_TRUE(LogicMgrStaging::ZidHitLog(l).empty()); }},
        {35, "max stage", [](LogicMgr&) {}, [](const LogicMgr& l) { EXPECT_EQ(l.MaxStage(), 10); }},
        {61, "last style frame", [](LogicMgr& l) { LogicMgrStaging::LastStyleFrame(l) = 5; },
         [](const LogicMgr& l) { EXPECT_EQ(LogicMgrStaging::LastStyleFrame(l), -1000); }},
        {84, "style goals and orb unchanged",
         [](LogicMgr& l) {
             // Staged on the reader and expected to survive: unlike the tally fields, these keep
             // their values when the stream lacks them.
             LogicMgrStaging::StyleGoals(l)[3] = 9;
             LogicMgrStaging::StyleShotCounts(l)[3] = 8;
             LogicMgrStaging::ZenValue(l) = 6;
         },
         [](const LogicMgr& l) {
             EXPECT_EQ(l.StyleGoal(3), 9);
             EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[3], 8);
             EXPECT_EQ(LogicMgrStaging::ZenValue(l), 6);
             // The table must keep its full length after an old stream, because the rules index it
             // by the kind of style shot.
             EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l).size(), static_cast<size_t>(NUM_STYLESHOTS));
         }},
        {12, "removal counts",
         [](LogicMgr& l) {
             // The writer holds 1 and the reader 3 in both counts, so 0 can come from neither of
             // them.
             LogicMgrStaging::PendingRemoveSteps(l) = 3;
             LogicMgrStaging::RemovedZidCount(l) = 3;
         },
         [](const LogicMgr& l) {
             EXPECT_EQ(LogicMgrStaging::PendingRemoveSteps(l) + LogicMgrStaging::RemovedZidCount(l), 0);
         }},
    };
    for (const Row& r : rows) {
        RulesBoard src;
        LogicMgr& s = *src.mLogic;
        // At version 40 the slot context is not taken from the stream but derived from this flag,
        // which is why that row expects 1 and not the 5 set below.
        LogicMgrStaging::PowerupZidHit(s) = true;
        s.SetSlotMachineContext(5);
        LogicMgrStaging::SlotResult(s)[0] = 2;
        LogicMgrStaging::SlotResult(s)[1] = 1;
        LogicMgrStaging::NoTapThisTurn(s) = false;
        // This and the values around it differ from the defaults the rows expect: stage 4 against
        // 10, style frame 50 against -1000, no tap false against true. A default therefore cannot
        // be confused with a value that was stored after all.
        LogicMgrStaging::MaxStage(s) = 4;
        LogicMgrStaging::LastStyleFrame(s) = 50;
        LogicMgrStaging::MagicHat(s) = true;
        LogicMgrStaging::PendingRemoveSteps(s) = 1;
        LogicMgrStaging::RemovedZidCount(s) = 1;
        const Bytes bytes = WriteGame(src, r.version);
        RulesBoard dst;
        // Must run before the read; afterwards it would overwrite the very result the check looks
        // at.
        r.prepare(*dst.mLogic);
        ObjectList objects;
        ReadGame(bytes, *dst.mLogic, objects, r.version);
        // The checks are lambdas shared by one loop, so without this a failure would not tell
        // which row it belongs to.
        SCOPED_TRACE(r.name);
        r.check(*dst.mLogic);
    }
}

// The stream holds the results 1 and 2, yet a manager that is replaying must end up with -1 in
// both slots. The results then come from the shot input log, which SyncClickTimes reads.
TEST(LogicMgrSave, RestoringDuringAReplayLeavesTheSpinResultsToTheLog)
{
    RulesBoard src;
    LogicMgrStaging::SlotResult(*src.mLogic)[0] = 1;
    LogicMgrStaging::SlotResult(*src.mLogic)[1] = 2;
    const Bytes bytes = WriteGame(src);
    RulesBoard dst;
    // Has to be set before the read, since SyncState looks at it while reading.
    dst.mLogic->SetReplaying(true);
    ObjectList objects;
    ReadGame(bytes, *dst.mLogic, objects);
    EXPECT_EQ(LogicMgrStaging::SlotResult(*dst.mLogic)[0], -1);
    EXPECT_EQ(LogicMgrStaging::SlotResult(*dst.mLogic)[1], -1);
}

// A version 80 stream has nothing to say about the orb, so its state can only return to 0 if the
// read resets it first. Without that, an orb left over from the game in progress would go on after
// a restore.
TEST(LogicMgrSave, ReadingResetsTheOrbAndGravity)
{
    RulesBoard src;
    const Bytes bytes = WriteGame(src, 80); // no orb fields
    RulesBoard dst;
    dst.mLogic->Lightning()->mState = 4;
    dst.mBoard->SetGravity(0.5f);
    ObjectList objects;
    ReadGame(bytes, *dst.mLogic, objects, 80);
    EXPECT_EQ(dst.mLogic->Lightning()->mState, 0);
    EXPECT_EQ(dst.mBoard->GetGravity(), PhysObj::mDefaultGravity);
}

// Reads a stream that must be refused; the fields that index tables keep
// their values.
void ExpectRefused(const Bytes& bytes, const char* name)
{
    // A fresh reader with valid starting values, so that an invalid value found after the
    // exception can only have come from the refused stream.
    RulesBoard dst;
    LogicMgr& l = *dst.mLogic;
    LogicMgrStaging::CurPlayer(l) = 0;
    l.SetState(LOGICSTATE_PRESHOT);
    ObjectList objects;
    // Only DataReaderException counts as a refusal. The stream is read at the current version, so
    // the bytes passed in must have been written at that version too.
    EXPECT_THROW(ReadGame(bytes, l, objects), DataReaderException) << name;
    // The checks from here on test ranges, not exact values: fields read before the refused one
    // may already have been replaced, but what is left must still be usable as an index.
    EXPECT_TRUE(l.CurPlayer() == 0 || l.CurPlayer() == 1) << name;
    EXPECT_TRUE(l.State() >= LOGICSTATE_NONE && l.State() <= LOGICSTATE_ZENSHOT) << name;
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(l.CharacterPower(p) >= 0 && l.CharacterPower(p) < NUM_POWERUPS) << name;
        EXPECT_TRUE(l.GrantedPower(p) >= 0 && l.GrantedPower(p) < NUM_POWERUPS) << name;
    }
    // Code that indexes this table relies on its length, so a refused stream must not leave it
    // shorter or longer.
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l).size(), static_cast<size_t>(NUM_STYLESHOTS)) << name;
}

// The bad value is staged on the writer, which stores it unchecked. The stream is therefore well
// formed apart from that one value, and it is the reader's own check that must refuse it.
TEST(LogicMgrSave, ValuesThatIndexTheRulesTablesAreRefused)
{
    struct Row {
        const char* name;
        std::function<void(LogicMgr&)> damage; // on the writer
    };
    // The power and player rows use the first value past each end of the valid range. The two null
    // rows hold no bad index, but a null reference in a peg list is refused in the same way.
    const Row rows[] = {
        {"player 2", [](LogicMgr& l) { LogicMgrStaging::CurPlayer(l) = 2; }},
        {"player -1", [](LogicMgr& l) { LogicMgrStaging::CurPlayer(l) = -1; }},
        {"state 11", [](LogicMgr& l) { l.SetState(static_cast<LogicState>(11)); }},
        {"state -1", [](LogicMgr& l) { l.SetState(static_cast<LogicState>(-1)); }},
        {"character power 15", [](LogicMgr& l) { l.SetCharacterPower(1, 15); }},
        {"character power -1", [](LogicMgr& l) { l.SetCharacterPower(0, -1); }},
        {"granted power 15", [](LogicMgr& l) { LogicMgrStaging::GrantedPower(l)[0] = NUM_POWERUPS; }},
        {"23 style counts",
         [](LogicMgr& l) {
             // One entry short of the 24 that are needed. The length of this table must match
             // exactly, whereas the style goals accept a different count, as
             // StyleGoalsPastTheKnownKindsAreReadAndDropped shows.
             std::vector<int> counts = LogicMgrStaging::StyleShotCounts(l);
             counts.pop_back();
             LogicMgrStaging::StyleShotCounts(l) = counts;
         }},
        {"25 style counts",
         [](LogicMgr& l) {
             std::vector<int> counts = LogicMgrStaging::StyleShotCounts(l);
             counts.push_back(1);
             LogicMgrStaging::StyleShotCounts(l) = counts;
         }},
        {"no style counts", [](LogicMgr& l) { LogicMgrStaging::StyleShotCounts(l) = {}; }},
        {"null peg", [](LogicMgr& l) { LogicMgrStaging::Pegs(l).push_back(SmartPtr<PhysObj>()); }},
        {"null hit peg", [](LogicMgr& l) { LogicMgrStaging::HitPegs(l).push_back(SmartPtr<PhysObj>()); }},
    };
    for (const Row& r : rows) {
        // A new writer for each row, so that a stream has one bad value and the refusal can be put
        // down to it.
        RulesBoard src;
        r.damage(*src.mLogic);
        ExpectRefused(WriteGame(src), r.name);
    }
}

TEST(LogicMgrSave, CountsAndScoresPastAnyGameAreRefused)
{
    // Each would overflow a sum or a product of the rules, ask for memory by
    // the value, or keep a shot from ending.
    struct Row {
        const char* name;
        std::function<void(LogicMgr&)> damage; // on the writer
    };
    // Only 47 below the largest int, 2147483647, so adding as little as 48 would overflow.
    const int big = 2147483600;
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // the literal with a minus sign would not have that type. The countdown row uses 51, one more
    // than the value accepted further down.
    const Row rows[] = {
        {"pegs hit near the int's end", [&](LogicMgr& l) { LogicMgrStaging::PegsHitCount(l) = big; }},
        {"pegs hit below zero", [](LogicMgr& l) { LogicMgrStaging::PegsHitCount(l) = -1; }},
        {"shot score near the int's end", [&](LogicMgr& l) { LogicMgrStaging::ShotScore(l) = big; }},
        {"style score near the int's end", [&](LogicMgr& l) { LogicMgrStaging::StyleScore(l) = big; }},
        {"style score total at the int's start",
         [](LogicMgr& l) { LogicMgrStaging::StyleScoreTotal(l) = -2147483647 - 1; }},
        {"score near the int's end", [&](LogicMgr& l) { LogicMgrStaging::Score(l)[1] = big; }},
        {"level start score near the int's end", [&](LogicMgr& l) { LogicMgrStaging::LevelStartScore(l)[0] = big; }},
        {"state frame near the int's end", [&](LogicMgr& l) { LogicMgrStaging::StateFrame(l) = big; }},
        // A touch would then stamp a ball with a tick the next save refuses.
        {"state frame below zero", [](LogicMgr& l) { LogicMgrStaging::StateFrame(l) = -100000; }},
        {"state frame -1", [](LogicMgr& l) { LogicMgrStaging::StateFrame(l) = -1; }},
        {"ball count 2147483647", [](LogicMgr& l) { l.SetBalls(0, 2147483647); }},
        {"ball count below zero", [](LogicMgr& l) { l.SetBalls(0, -3); }},
        {"removal countdown -1", [](LogicMgr& l) { LogicMgrStaging::RemovePegsCountdown(l) = -1; }},
        {"removal countdown past its longest pause", [](LogicMgr& l) { LogicMgrStaging::RemovePegsCountdown(l) = 51; }},
        {"removal steps near the int's end", [&](LogicMgr& l) { LogicMgrStaging::PendingRemoveSteps(l) = big; }},
        {"power turns near the int's end",
         [&](LogicMgr& l) { LogicMgrStaging::PowerTurns(l)[POWERUP_GUIDE][1] = big; }},
        {"free-ball streak at the int's start",
         [](LogicMgr& l) { LogicMgrStaging::FreeBallStreak(l) = -2147483647 - 1; }},
        {"shots played near the int's end",
         [&](LogicMgr& l) {
             // The stats go back as a whole struct, with all the fields but the shot count
             // unchanged.
             GameStats stats = l.PlayerStats(0);
             stats.mShots = big;
             LogicMgrStaging::PlayerStats(l)[0] = stats;
         }},
    };
    for (const Row& r : rows) {
        RulesBoard src;
        r.damage(*src.mLogic);
        ExpectRefused(WriteGame(src), r.name);
    }

    // The largest values a game may hold read back.
    RulesBoard src;
    // The counterpart to the rows above: one game holds several values at their upper limits
    // together, and none may be refused. If a limit in the reader changes, the matching number
    // here and the row beyond it must change too.
    LogicMgr& s = *src.mLogic;
    LogicMgrStaging::PegsHitCount(s) = 1000;
    LogicMgrStaging::ShotScore(s) = 100000000;
    LogicMgrStaging::Score(s)[0] = 1000000000;
    s.SetBalls(0, 1000);
    LogicMgrStaging::RemovePegsCountdown(s) = 50;
    // 1 << 30 is 1073741824, about half the int range, so a long stretch of further frames can
    // still be counted without overflow.
    LogicMgrStaging::StateFrame(s) = 1 << 30;
    RulesBoard dst;
    ObjectList objects;
    // An assertion, not an expectation: after an exception the manager would be only partly read,
    // and the comparisons below would mean nothing.
    ASSERT_NO_THROW(ReadGame(WriteGame(src), *dst.mLogic, objects));
    EXPECT_EQ(LogicMgrStaging::StateFrame(*dst.mLogic), 1 << 30);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(*dst.mLogic), 1000);
    EXPECT_EQ(dst.mLogic->ShotScore(), 100000000);
    EXPECT_EQ(dst.mLogic->Score(0), 1000000000);
    EXPECT_EQ(dst.mLogic->Balls(0), 1000);
    EXPECT_EQ(LogicMgrStaging::RemovePegsCountdown(*dst.mLogic), 50);
}

// What a damaged or hostile file may hold where a float lies on the board:
// no number at all, or a place far off it.
const float kOffTheBoard[] = {1e30f,
                              -1e30f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              1e8f};

// Tests each float field twice over: values off the board or not a number must be refused, and the
// limit itself must be accepted at both signs and come back unchanged.
TEST(LogicMgrSave, FloatsOffTheBoardAreRefusedAndTheBoardsEdgesKept)
{
    using Field = std::function<float&(LogicMgr&)>;
    struct Row {
        const char* name;
        // Returns a reference, so the same function stages the value on the writer and fetches it
        // from the reader.
        Field field;
        float edge; // read back at either sign
    };
    const float place = ObjectBounds::PLACE_MAX;
    // The launcher's angle stays within two turns either way.
    const float turns = 2.0f * TWO_PI_F;
    // Adds an entry when the log is empty, so that a fresh writer has something to damage. On the
    // reader the entry from the stream is already there. Were it missing, the made-up one would
    // hold 1.5 or 2.5 and not match the edge, so the loss would still be noticed.
    const auto zidHit = [](LogicMgr& l) -> LogicMgr::ZidHitInfo& {
        if (LogicMgrStaging::ZidHitLog(l).empty())
            LogicMgrStaging::ZidHitLog(l).push_back({5, ZIDTYPE_GOAL, 1.5f, 2.5f});
        return LogicMgrStaging::ZidHitLog(l).front();
    };
    // The rows differ only in the accessor and the limit. The orb's speed has a limit of its own,
    // and the two aim angles are bounded by turns, not by a place on the board.
    const Row rows[] = {
        {"aim angle", [](LogicMgr& l) -> float& { return LogicMgrStaging::AimAngle(l); }, turns},
        {"saved aim angle", [](LogicMgr& l) -> float& { return LogicMgrStaging::AimDelta(l); }, turns},
        {"zid hit x", [&](LogicMgr& l) -> float& { return zidHit(l).mX; }, place},
        {"zid hit y", [&](LogicMgr& l) -> float& { return zidHit(l).mY; }, place},
        {"orb base y", [](LogicMgr& l) -> float& { return l.Lightning()->mBaseY; }, place},
        {"orb y", [](LogicMgr& l) -> float& { return l.Lightning()->mY; }, place},
        {"orb speed", [](LogicMgr& l) -> float& { return l.Lightning()->mVelY; }, ObjectBounds::SPEED_MAX},
        {"orb top", [](LogicMgr& l) -> float& { return l.Lightning()->mTopY; }, place},
        {"orb rest", [](LogicMgr& l) -> float& { return l.Lightning()->mRestY; }, place},
        {"last zid x", [](LogicMgr& l) -> float& { return LogicMgrStaging::LastZidPos(l).x; }, place},
        {"last zid y", [](LogicMgr& l) -> float& { return LogicMgrStaging::LastZidPos(l).y; }, place},
        {"last ball x", [](LogicMgr& l) -> float& { return LogicMgrStaging::LastBallPos(l).x; }, place},
        {"last ball y", [](LogicMgr& l) -> float& { return LogicMgrStaging::LastBallPos(l).y; }, place},
    };
    for (const Row& r : rows) {
        // NaN is the special case: it compares false with every bound, so a check written as
        // "below the minimum or above the maximum" would let it through.
        for (float value : kOffTheBoard) {
            RulesBoard src;
            r.field(*src.mLogic) = value;
            // The temporary string lives until the end of this statement, so the pointer from
            // c_str stays valid throughout the call.
            ExpectRefused(WriteGame(src), (std::string(r.name) + " " + std::to_string(value)).c_str());
        }
        // The limits are inclusive on both sides, so a check that used "greater or equal" to
        // refuse would fail here.
        for (float value : {r.edge, -r.edge}) {
            RulesBoard src;
            r.field(*src.mLogic) = value;
            RulesBoard dst;
            ObjectList objects;
            ASSERT_NO_THROW(ReadGame(WriteGame(src), *dst.mLogic, objects)) << r.name << " " << value;
            // Exact equality is right for these floats, because the value is stored and read back
            // without any arithmetic on it.
            EXPECT_EQ(r.field(*dst.mLogic), value) << r.name;
        }
    }
}

// The offset of the style goals' count in a stream whose goals are
// 1001, 1002, ...
size_t GoalsOffset(const Bytes& bytes)
{
    // The count alone could match some other 24 in the stream. Together with the first goal, 1001,
    // it marks the one place that is wanted.
    const Bytes marker = DataLibTest::Concat({DataLibTest::Long(24), DataLibTest::Long(1001)});
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    // If the marker is not found, search returns the end and the offset equals the stream's size.
    // The caller has to check for that before it patches anything.
    return static_cast<size_t>(at - bytes.begin());
}

// Patches the goal count of a valid stream by hand, since the writer always stores 24. The count
// may be larger or smaller than the table, and the reader must stay in step with the fields that
// follow.
TEST(LogicMgrSave, StyleGoalsPastTheKnownKindsAreReadAndDropped)
{
    RulesBoard src;
    for (int i = 0; i < NUM_STYLESHOTS; ++i)
        LogicMgrStaging::StyleGoals(*src.mLogic)[i] = 1001 + i;
    // This total and the ball count below are compared after each patched read. If the reader took
    // too many or too few goals, the stream would be out of step and they would not come back as
    // 4242 and 9.
    LogicMgrStaging::StyleScoreTotal(*src.mLogic) = 4242;
    src.mLogic->SetBalls(1, 9);
    Bytes bytes = WriteGame(src);
    const size_t at = GoalsOffset(bytes);
    ASSERT_LT(at, bytes.size());

    // 26 goals: two more longs after the 24.
    Bytes more = bytes;
    const Bytes count26 = DataLibTest::Long(26);
    // Overwrites the four bytes of the count in place, so the offsets behind it do not move yet.
    std::copy(count26.begin(), count26.end(), more.begin() + static_cast<long>(at));
    const Bytes extra = DataLibTest::Concat({DataLibTest::Long(77), DataLibTest::Long(88)});
    // The insertion point is behind the count and the 24 goals: at + 4 + 96 = at + 100.
    more.insert(more.begin() + static_cast<long>(at + 4 + 24 * 4), extra.begin(), extra.end());
    RulesBoard dst;
    ObjectList objects;
    ReadGame(more, *dst.mLogic, objects);
    // The last known kind still has its own value, 1001 + 23 = 1024. The extra 77 and 88 were read
    // but stored nowhere.
    EXPECT_EQ(dst.mLogic->StyleGoal(23), 1024);
    EXPECT_EQ(dst.mLogic->StyleScoreTotal(), 4242);
    EXPECT_EQ(dst.mLogic->Balls(1), 9);

    // Fewer goals leave the rest as they were.
    Bytes fewer = bytes;
    const Bytes count2 = DataLibTest::Long(2);
    std::copy(count2.begin(), count2.end(), fewer.begin() + static_cast<long>(at));
    // Keeps the count and two goals, 12 bytes, and removes everything up to at + 100. That is 88
    // bytes, the other 22 goals.
    fewer.erase(fewer.begin() + static_cast<long>(at + 4 + 2 * 4), fewer.begin() + static_cast<long>(at + 4 + 24 * 4));
    RulesBoard dst2;
    // Goal 5 is beyond the two in the stream, so this value must still be there after the read.
    LogicMgrStaging::StyleGoals(*dst2.mLogic)[5] = -3;
    ObjectList objects2;
    ReadGame(fewer, *dst2.mLogic, objects2);
    EXPECT_EQ(dst2.mLogic->StyleGoal(1), 1002);
    EXPECT_EQ(dst2.mLogic->StyleGoal(5), -3);
    EXPECT_EQ(dst2.mLogic->StyleScoreTotal(), 4242);

    // A negative count is refused.
    Bytes negative = bytes;
    // The bits of -1 in a signed 32-bit long.
    const Bytes minus = DataLibTest::Long(0xFFFFFFFFu);
    std::copy(minus.begin(), minus.end(), negative.begin() + static_cast<long>(at));
    ExpectRefused(negative, "negative goal count");
}

// Breaks a full game in two ways: by cutting it at every length and by changing each byte in turn.
// Starting from FillGame matters, because the optional parts and the lists are then in the stream
// and get damaged as well.
TEST(LogicMgrSave, CutOrDamagedStreamsRaiseOnlyTheDataLibrarysException)
{
    RulesBoard src;
    FillGame(src);
    const Bytes bytes = WriteGame(src);
    auto readBack = [](const Bytes& damaged, bool mustFail) {
        RulesBoard dst;
        ObjectList objects;
        bool failed = false;
        // Only the data library's exception is caught. Anything else leaves the lambda and makes
        // the test fail, which is the point of the test.
        try {
            ReadGame(damaged, *dst.mLogic, objects);
        } catch (const DataReaderException&) {
            failed = true;
        }
        // A cut stream has to fail, as the read needs every byte. A changed byte may still give a
        // valid value, so there both outcomes are accepted.
        if (mustFail) {
            EXPECT_TRUE(failed) << damaged.size();
        }
        const LogicMgr& l = *dst.mLogic;
        // These hold whether or not the read failed: the indexes are in range, the table has its
        // full length and no peg is null.
        EXPECT_TRUE(l.CurPlayer() == 0 || l.CurPlayer() == 1);
        EXPECT_TRUE(l.State() >= LOGICSTATE_NONE && l.State() <= LOGICSTATE_ZENSHOT);
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l).size(), static_cast<size_t>(NUM_STYLESHOTS));
        for (const SmartPtr<PhysObj>& peg : l.Pegs())
            EXPECT_TRUE(peg);
    };
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        readBack(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)), true);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Three replacements per byte: all bits inverted, only the top bit set, and a small
        // number. Where a byte already is 0x80 or 0x02 the stream stays intact and simply reads
        // back, another reason why failure is not demanded.
        for (uint8_t value : {uint8_t(bytes[i] ^ 0xFF), uint8_t(0x80), uint8_t(0x02)}) {
            Bytes damaged = bytes;
            damaged[i] = value;
            readBack(damaged, false);
        }
    }
}

// ---- the shot input log ----

Bytes WriteLog(LogicMgr& l)
{
    // Writing changes the manager: the ball records are marked as written, so a second call on the
    // same manager gives a log without tracks.
    return ObjectTest::WriteStream([&](DataSync& sync) { l.SyncClickTimes(sync); });
}

void ReadLog(const Bytes& bytes, LogicMgr& l, int version = 86)
{
    ObjectTest::ReadStream(
        bytes, [&](DataSync& sync) { l.SyncClickTimes(sync); }, version);
}

// Records as the shot's recorder leaves them: per update, per ball.
void RecordTwoBalls(LogicMgr& l)
{
    // Key 1 is recorded before key 0 in each update, so the order after reading shows whether the
    // records were sorted. The x tells ball and update apart: 110 to 112 for key 1 and 310 to 312
    // for key 0.
    for (int frame = 10; frame < 13; ++frame) {
        LogicMgrStaging::BallPosLog(l).push_back({frame, 1, 100.0f + frame, 200.0f});
        LogicMgrStaging::BallPosLog(l).push_back({frame, 0, 300.0f + frame, 400.0f});
    }
}

TEST(LogicMgrSave, InputLogComesBackInReplayOrder)
{
    RulesBoard src;
    LogicMgr& s = *src.mLogic;
    LogicMgrStaging::ClickLog(s).push_back({4, false, false});
    LogicMgrStaging::ClickLog(s).push_back({9, true, true});
    LogicMgrStaging::SlotResult(s)[0] = 3;
    LogicMgrStaging::SlotResult(s)[1] = 0;
    RecordTwoBalls(s);
    // The length is 4 + 10 + 8 + 72 + 4 = 98 bytes. A click takes five bytes, so its two flags
    // share one. A track has a header of three longs and eight bytes per point; a point's update
    // number is not stored but follows from the track's first one.
    const Bytes bytes = WriteLog(s);
    // Clicks, spin results, two tracks of three points, the closing 0.
    EXPECT_EQ(bytes.size(), 4 + 2 * 5 + 8 + 2 * (12 + 3 * 8) + 4u);

    RulesBoard dst;
    LogicMgr& d = *dst.mLogic;
    ReadLog(bytes, d);
    ASSERT_EQ(LogicMgrStaging::ClickLog(d).size(), 2u);
    EXPECT_EQ(LogicMgrStaging::ClickLog(d).back().mUpdateCount, 9);
    EXPECT_TRUE(LogicMgrStaging::ClickLog(d).back().mUp && LogicMgrStaging::ClickLog(d).back().mFlip);
    EXPECT_EQ(LogicMgrStaging::SlotResult(d)[0], 3);
    EXPECT_EQ(LogicMgrStaging::SlotResult(d)[1], 0);
    // Latest first; the last record is the earliest, key 0 before key 1.
    ASSERT_EQ(LogicMgrStaging::BallPosLog(d).size(), 6u);
    // Replay takes records from the back, so the list runs from the latest update to the earliest.
    // Within an update key 1 stands before key 0, which makes key 0 the first to be taken.
    const int frames[] = {12, 12, 11, 11, 10, 10};
    const int keys[] = {1, 0, 1, 0, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(LogicMgrStaging::BallPosLog(d)[i].mUpdateCount, frames[i]) << i;
        EXPECT_EQ(LogicMgrStaging::BallPosLog(d)[i].mBallKey, keys[i]) << i;
        EXPECT_FALSE(LogicMgrStaging::BallPosLog(d)[i].mWritten);
        EXPECT_FLOAT_EQ(LogicMgrStaging::BallPosLog(d)[i].mX,
                        (keys[i] ? 100.0f : 300.0f) + static_cast<float>(frames[i]));
    }

    // The records stay marked written: a second write has no track.
    EXPECT_EQ(WriteLog(s).size(), 4 + 2 * 5 + 8 + 4u);
}

// Tracks are grouped by key alone. The seventh record therefore does not start a third track but
// is added to that of key 0, and its own update number is lost.
TEST(LogicMgrSave, LaterBallWithAnEarlierKeyJoinsThatTrack)
{
    RulesBoard src;
    LogicMgr& s = *src.mLogic;
    RecordTwoBalls(s);
    LogicMgrStaging::BallPosLog(s).push_back({20, 0, 1.0f, 2.0f}); // a third ball, key 0 again
    const Bytes bytes = WriteLog(s);
    // Two headers and seven points: 4 + 8 + 24 + 56 + 4 = 96 bytes. A third track would have added
    // 12 more.
    EXPECT_EQ(bytes.size(), 4 + 8 + 2 * 12 + 7 * 8 + 4u);
    RulesBoard dst;
    ReadLog(bytes, *dst.mLogic);
    // Its point is taken as the update after the track's last.
    int keyZero = 0;
    // Walks from the latest record to the earliest, so the key 0 records must have updates 13, 12,
    // 11 and 10. The point recorded at update 20 comes back as 13, the one after 12.
    for (const LogicMgr::BallPosInfo& rec : LogicMgrStaging::BallPosLog(*dst.mLogic)) {
        if (rec.mBallKey == 0) {
            EXPECT_EQ(rec.mUpdateCount, 13 - keyZero) << keyZero;
            ++keyZero;
        }
    }
    // Makes sure that the loop really met all four points; without it, missing records would pass
    // unnoticed.
    EXPECT_EQ(keyZero, 4);
}

// A hand-made input log: no clicks, spin results, then tracks of
// (key, first, points).
struct Track {
    int key, first;
    std::vector<float> xs;
};

// Builds the bytes through DataSync itself, so a test can have tracks that the recorder would not
// leave, such as two with the same key. Without results the log ends right after the click count.
Bytes MakeLog(const std::vector<Track>& tracks, bool withResults = true)
{
    return ObjectTest::WriteStream([&](DataSync& sync) {
        // Serves both as the number of clicks and as the closing track count. It is a variable
        // because the sync calls take their argument by reference, and the track's fields are
        // copied below for the same reason.
        int zero = 0;
        sync.SyncLong(zero);
        if (!withResults)
            return;
        int r0 = 1, r1 = 2;
        sync.SyncLong(r0);
        sync.SyncLong(r1);
        for (const Track& t : tracks) {
            int count = static_cast<int>(t.xs.size());
            int key = t.key, first = t.first;
            sync.SyncLong(count);
            sync.SyncLong(key);
            sync.SyncLong(first);
            for (float x : t.xs) {
                float y = 0.0f;
                sync.SyncFloat(x);
                sync.SyncFloat(y);
            }
        }
        // A track begins with its point count, so a count of 0 ends the list.
        sync.SyncLong(zero);
    });
}

TEST(LogicMgrSave, OldInputLogsRenumberOrLackTracks)
{
    // Both tracks start at update 10, so only the key decides their order. Key 7 is first in the
    // log but must be taken after key 3.
    const Bytes bytes = MakeLog({{7, 10, {1.0f}}, {3, 10, {2.0f}}});
    struct Row {
        int version;
        std::vector<int> keys; // from the back (the earliest) on
        int result1;
    };
    // From version 29 on the stored keys are kept. Versions 25 and 28 ignore them and number the
    // tracks as they come, so 7 becomes 0 and 3 becomes 1. At version 23 no track is read and the
    // list ends up empty.
    const Row rows[] = {{86, {3, 7}, 2}, {29, {3, 7}, 2}, {28, {0, 1}, 2}, {25, {0, 1}, 2}, {23, {}, -1}};
    for (const Row& r : rows) {
        RulesBoard dst;
        LogicMgr& d = *dst.mLogic;
        LogicMgrStaging::SlotResult(d)[1] = -1;
        // A leftover record that each version must clear, including version 23, which reads no
        // tracks to replace it.
        LogicMgrStaging::BallPosLog(d).push_back({1, 1, 1.0f, 1.0f});
        // Versions up to 45 have one spin result: the second long is then
        // the first track's count.
        if (r.version <= 45) {
            Bytes oneResult(bytes);
            // Bytes 0 to 3 are the click count and 4 to 7 the first result, so 8 to 11 hold the
            // second one.
            oneResult.erase(oneResult.begin() + 8, oneResult.begin() + 12);
            ReadLog(oneResult, d, r.version);
        } else {
            ReadLog(bytes, d, r.version);
        }
        std::vector<int> keys;
        // Collected from the back, in the order in which replay would take the records.
        for (auto it = LogicMgrStaging::BallPosLog(d).rbegin(); it != LogicMgrStaging::BallPosLog(d).rend(); ++it)
            keys.push_back(it->mBallKey);
        EXPECT_EQ(keys, r.keys) << r.version;
        EXPECT_EQ(LogicMgrStaging::SlotResult(d)[0], 1);
        EXPECT_EQ(LogicMgrStaging::SlotResult(d)[1], r.version > 45 ? 2 : -1) << r.version;
    }
}

// The first track covers updates 10 and 11, the second 11 and 12, both with key 0. Update 11
// occurs twice: its 2.0 is kept and the later 9.0 is dropped, which leaves three records.
TEST(LogicMgrSave, SamePointTwiceKeepsTheFirstRead)
{
    RulesBoard dst;
    ReadLog(MakeLog({{0, 10, {1.0f, 2.0f}}, {0, 11, {9.0f, 3.0f}}}), *dst.mLogic);
    const std::vector<LogicMgr::BallPosInfo>& log = LogicMgrStaging::BallPosLog(*dst.mLogic);
    ASSERT_EQ(log.size(), 3u);
    // The latest record is at the front, so index 2 is update 10.
    EXPECT_FLOAT_EQ(log[2].mX, 1.0f);
    EXPECT_FLOAT_EQ(log[1].mX, 2.0f); // update 11 from the first track
    EXPECT_FLOAT_EQ(log[0].mX, 3.0f);
}

// A log that ends after its clicks is accepted without an exception. The spin result already on
// the manager stays, but the old ball records are still cleared.
TEST(LogicMgrSave, InputLogWithoutDataAfterTheClicksKeepsTheSpinResults)
{
    RulesBoard dst;
    LogicMgrStaging::SlotResult(*dst.mLogic)[0] = 3;
    LogicMgrStaging::BallPosLog(*dst.mLogic).push_back({1, 1, 1.0f, 1.0f});
    ReadLog(MakeLog({}, false), *dst.mLogic);
    EXPECT_EQ(LogicMgrStaging::SlotResult(*dst.mLogic)[0], 3);
    EXPECT_TRUE(LogicMgrStaging::BallPosLog(*dst.mLogic).empty());
}

TEST(LogicMgrSave, DamagedInputLogsRaiseOnlyTheDataLibrarysException)
{
    Bytes negative = MakeLog({{0, 10, {1.0f}}});
    const Bytes minus = DataLibTest::Long(0x80000000u);
    // Offset 12 is behind the click count and the two spin results, so this overwrites the first
    // track's point count with the smallest int. It must be refused before it is used as a size.
    std::copy(minus.begin(), minus.end(), negative.begin() + 12);
    RulesBoard dst;
    EXPECT_THROW(ReadLog(negative, *dst.mLogic), DataReaderException);

    RulesBoard src;
    LogicMgrStaging::ClickLog(*src.mLogic).push_back({4, true, false});
    RecordTwoBalls(*src.mLogic);
    const Bytes bytes = WriteLog(*src.mLogic);
    // No exception is demanded here: a cut right behind the clicks leaves a valid short log. What
    // matters is that nothing but the data library's exception comes out.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        RulesBoard r;
        try {
            ReadLog(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)), *r.mLogic);
        } catch (const DataReaderException&) {
        }
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        Bytes damaged = bytes;
        // Inverts one byte at a time, so counts, keys, update numbers and coordinates are all hit
        // in turn.
        damaged[i] ^= 0xFF;
        RulesBoard r;
        try {
            ReadLog(damaged, *r.mLogic);
        } catch (const DataReaderException&) {
        }
    }
}

TEST(LogicMgrSave, BallTracksOffTheBoardAreRefusedAndTheBoardsEdgesKept)
{
    // One point of the second ball's track, its x or its y.
    const auto point = [](LogicMgr& l, bool y) -> float& {
        // Index 3 is the fourth record made by RecordTwoBalls: update 11 of key 0. It lies in the
        // middle of its track, so the check must cover more than the first point.
        LogicMgr::BallPosInfo& rec = LogicMgrStaging::BallPosLog(l)[3];
        return y ? rec.mY : rec.mX;
    };
    for (bool y : {false, true}) {
        for (float value : kOffTheBoard) {
            RulesBoard src;
            RecordTwoBalls(*src.mLogic);
            point(*src.mLogic, y) = value;
            RulesBoard dst;
            EXPECT_THROW(ReadLog(WriteLog(*src.mLogic), *dst.mLogic), DataReaderException)
                << (y ? "y " : "x ") << value;
        }
        for (float value : {ObjectBounds::PLACE_MAX, -ObjectBounds::PLACE_MAX}) {
            RulesBoard src;
            RecordTwoBalls(*src.mLogic);
            point(*src.mLogic, y) = value;
            RulesBoard dst;
            ASSERT_NO_THROW(ReadLog(WriteLog(*src.mLogic), *dst.mLogic));
            const auto& log = LogicMgrStaging::BallPosLog(*dst.mLogic);
            // Searched for by value, because the read puts the records into its own order.
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const LogicMgr::BallPosInfo& rec) {
                return (y ? rec.mY : rec.mX) == value;
            })) << value;
        }
    }
}

// Goes through the three cases in turn: no replay point at all, a newest point that is null, and a
// newest point that already holds data.
TEST(LogicMgrSave, ShotLogGoesIntoTheNewestReplayPoint)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::ClickLog(l).push_back({4, false, false});
    l.WriteClickTimes(); // no replay point: nothing happens
    PlayFieldStaging::AddSyncPoint(*rb.mBoard, std::make_unique<DataWriter>());
    rb.mBoard->SyncPoints().back()->OpenMemory(16);
    PlayFieldStaging::AddSyncPoint(*rb.mBoard, nullptr);
    l.WriteClickTimes(); // the newest is empty
    // The log must not fall back to an older point when the newest one is null, so the first point
    // is still empty.
    EXPECT_EQ(rb.mBoard->SyncPoints().front()->GetDataLen(), 0u);
    // Removes the null point, which makes the real writer the newest again.
    PlayFieldStaging::DropNewestSyncPoint(*rb.mBoard);
    DataWriter& point = *rb.mBoard->SyncPoints().back();
    int before = 1234;
    // Stands for a state saved earlier. The log has to be added behind it, not written over it.
    point.WriteLong(static_cast<uint32_t>(before));
    RecordTwoBalls(l);
    l.WriteClickTimes();
    const Bytes written = DataLibTest::MemoryBytes(point);
    // 4 bytes of state, 4 + 5 for one click, 8 for the spin results, 72 for the two tracks and 4
    // for the end: 97 in all. The two earlier calls have left no bytes behind.
    EXPECT_EQ(written.size(), 4 + 4 + 5 + 8 + 2 * (12 + 3 * 8) + 4u);
    // Read back after the state that was already there.
    RulesBoard dst;
    ObjectTest::ReadStream(written, [&](DataSync& sync) {
        int state = 0;
        sync.SyncLong(state);
        EXPECT_EQ(state, 1234);
        dst.mLogic->SyncClickTimes(sync);
    });
    // One click and six records show that the calls without a usable point did not use up the log.
    EXPECT_EQ(LogicMgrStaging::ClickLog(*dst.mLogic).size(), 1u);
    EXPECT_EQ(LogicMgrStaging::BallPosLog(*dst.mLogic).size(), 6u);
}

} // namespace
