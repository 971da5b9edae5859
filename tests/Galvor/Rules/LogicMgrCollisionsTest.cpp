// Contacts turned into game events, and the zid hit: its value, the
// multiplier, texts, sounds and the style shots it detects.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "support/InterfaceMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// A level of the given pegs in play: a shot has begun and its first ball is
// on the board.
class ShotInPlay {
public:
    // Pegs go on the board before StartLevel and the shot state, so the level starts with them and
    // the turn sees their final number. They stand fifty to a row, 12 apart, with rows 30 apart:
    // peg 0 is at (40, 200) and peg 50 at (40, 230). Index i in pegs matches index i in kinds.
    explicit ShotInPlay(const std::vector<ZidType>& kinds, bool duel = false)
    {
        for (size_t i = 0; i < kinds.size(); ++i)
            pegs.push_back(rb.AddPeg(40.0f + 12.0f * static_cast<float>(i % 50), 200.0f + 30.0f * (i / 50), kinds[i]));
        rb.StartLevel(duel);
        l.SetState(LOGICSTATE_SHOT);
        ball = new Ball(false);
        ball->SetPos(325.0f, 100.0f);
        rb.mBoard->AddObj(ball);
    }

    // A direct hit of the ball on peg i.
    void Hit(size_t i) { l.ZidHit(ball, pegs[i], false); }

    // Members are built in declaration order, and l binds to the logic inside rb, so rb has to
    // stay above it.
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    std::vector<Ball*> pegs;
    Ball* ball = nullptr;
};

// Goal pegs come first. With Kinds(16, 2), indices 0 to 15 are goals and 16 and 17 are normal
// pegs, which is what the tests rely on when they pick a peg by number.
std::vector<ZidType> Kinds(int goals, int normals)
{
    std::vector<ZidType> kinds(static_cast<size_t>(goals), ZIDTYPE_GOAL);
    kinds.insert(kinds.end(), static_cast<size_t>(normals), ZIDTYPE_NORMAL);
    return kinds;
}

TEST(LogicMgrCollisions, ShotScoreIsZidPointsTimesPegsHit)
{
    ShotInPlay s(Kinds(16, 2)); // 16 goal pegs: multiplier 1
    s.Hit(16);
    s.Hit(17);
    s.Hit(0);
    // Two normal pegs at 10 and one goal peg at 100 make 120 points; three pegs hit turn that into
    // 120 x 3 = 360. The multiplier applies to the points, the peg count to the whole shot.
    EXPECT_EQ(LogicMgrStaging::ShotZidPoints(s.l), 120);
    EXPECT_EQ(s.l.ShotScore(), 360);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(s.l), 3);
    EXPECT_EQ(LogicMgrStaging::HitPegs(s.l).size(), 3u);
    EXPECT_TRUE(LogicMgrStaging::HitGoalZid(s.l));
    EXPECT_EQ(s.l.LeftGoalPegs().size(), 15u);
    EXPECT_EQ(LogicMgrStaging::MultStepCount(s.l), 1);
    EXPECT_TRUE(s.pegs[0]->mZidInfo->mHit);
    FloatingText* text = s.rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TallyTextId(s.l));
    ASSERT_NE(text, nullptr);
    // The text shows what the last peg was worth, not the running total of 120.
    EXPECT_EQ(text->GetRawText(), "100");
    EXPECT_EQ(text->mDuration, 50);
}

TEST(LogicMgrCollisions, MultiplierIsTakenBeforeTheZidLeavesItsSet)
{
    ShotInPlay s(Kinds(11, 0));
    s.Hit(0);
    EXPECT_EQ(LogicMgrStaging::ShotZidPoints(s.l), 200); // 11 left: 2 x 100
    EXPECT_EQ(LogicMgrStaging::ScoreMult(s.l), 2);
    // 10 left gives 3: the marks blink, the next hit takes the new value.
    EXPECT_GE(InterfaceMgrStaging::FeverMultBlinkTick(*s.rb.mBoard->GetInterfaceMgr()), 1);
    // Ten goal pegs are left when this hit begins, so it is worth 3 x 100, and 200 + 300 makes
    // 500. Had the first peg left its set before the multiplier was read, that hit would have paid
    // 300 already.
    s.Hit(1);
    EXPECT_EQ(LogicMgrStaging::ShotZidPoints(s.l), 500);
}

TEST(LogicMgrCollisions, ScoreZidWithNoGoalLeftIsWorthTenThousand)
{
    ShotInPlay s({ZIDTYPE_SCORE});
    // A level's own score zid stays one only on the furthest level reached,
    // which a board without a profile is not: the turn makes it the score zid.
    s.pegs[0]->SetZidType(ZIDTYPE_SCORE);
    s.Hit(0);
    EXPECT_EQ(LogicMgrStaging::ShotZidPoints(s.l), 10000);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_POINTBOOST), 1);
    bool boost = false;
    for (const FloatingText& each : s.rb.mBoard->GetFloatingTextMgr()->GetTexts())
        boost = boost || (each.GetRawText() == "Point Boost!" && each.mAge == -35 && each.mColor == 0xff88ff);
    EXPECT_TRUE(boost);
}

TEST(LogicMgrCollisions, AHitZidOnlyCrumbles)
{
    ShotInPlay s(Kinds(2, 0));
    s.pegs[0]->mZidInfo->mCrumble = true;
    s.Hit(0);
    // Score and crumble stage are read after the first hit, so the comparison isolates what a
    // second contact with the same peg does: one stage more, with no points and no extra peg
    // counted.
    const int score = s.l.ShotScore();
    const int stage = s.pegs[0]->mZidInfo->mCrumbleStage;
    s.Hit(0);
    EXPECT_EQ(s.l.ShotScore(), score);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(s.l), 1);
    EXPECT_EQ(s.pegs[0]->mZidInfo->mCrumbleStage, stage + 1);
}

TEST(LogicMgrCollisions, HitSoundRisesWithEachZidAndPowerHitsAreSilent)
{
    ShotInPlay s(Kinds(16, 30));
    SoundMgr& sounds = *s.rb.mBoard->GetSoundMgr();
    // Indices 16 to 39 are normal pegs, so the sixteen goal pegs stay untouched while the pitch
    // climbs.
    for (size_t i = 16; i < 16 + 24; ++i) {
        sounds.Update(); // one hit per update, clear of the repeat gap
        s.Hit(i);
    }
    // This is a reference to the live list, so the checks further down also see sounds added after
    // this point.
    const std::vector<SoundMgr::Played>& played = s.rb.mBoard->GetSoundMgr()->GetPlayed();
    ASSERT_EQ(played.size(), 24u);
    // The pitch climbs by one per peg: hits 1 to 11 run from -11 to -1 on the first sound, then
    // hits 12 to 24 run from -12 to 0 on the high one.
    EXPECT_EQ(played[0].mId, Res().SOUND_PEGHIT);
    EXPECT_EQ(played[0].mPitch, -11);
    EXPECT_EQ(played[10].mPitch, -1);
    EXPECT_EQ(played[11].mId, Res().SOUND_PEGHIT_HIGH);
    EXPECT_EQ(played[11].mPitch, -12);
    EXPECT_EQ(played[23].mId, Res().SOUND_PEGHIT_HIGH);
    EXPECT_EQ(played[23].mPitch, 0);
    sounds.Update();
    // The last argument marks a hit made by a power. It adds no sound, so the list stays at 24,
    // yet the peg counts as the 25th of the shot.
    s.l.ZidHit(s.ball, s.pegs[40], true);
    EXPECT_EQ(played.size(), 24u);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(s.l), 25);
    // The score is written directly to reach the level where the next hit changes to the third
    // sound at pitch 0, whatever the number of pegs hit so far.
    LogicMgrStaging::ShotScore(s.l) = 75000;
    sounds.Update();
    s.Hit(41);
    EXPECT_EQ(played.back().mId, Res().SOUND_PEGHIT3);
    EXPECT_EQ(played.back().mPitch, 0);
}

TEST(LogicMgrCollisions, OrangeAttackByGoalPegsLeftAtTurnStart)
{
    struct Row {
        int goals, awardedOn;
    };
    // Each row pairs the goal pegs at the start of the turn with the hit that earns the award.
    // With 31 the 15th hit does it, with 5 the 4th, and with 4 all are hit without an award,
    // written as 0.
    const Row rows[] = {{31, 15}, {25, 10}, {20, 9}, {12, 8}, {8, 6}, {6, 5}, {5, 4}, {4, 0}};
    for (const Row& r : rows) {
        // A new level per row is needed because the threshold depends on the goal pegs present
        // when the turn began.
        ShotInPlay s(Kinds(r.goals, 0));
        int awardedOn = 0;
        for (int i = 0; i < r.goals && awardedOn == 0; ++i) {
            s.Hit(static_cast<size_t>(i));
            if (LogicMgrStaging::StyleShotCounts(s.l)[OrangeAttack] > 0)
                awardedOn = i + 1;
        }
        EXPECT_EQ(awardedOn, r.awardedOn) << r.goals << " goal pegs";
    }
}

TEST(LogicMgrCollisions, FireballBurnsThroughYetScores)
{
    ShotInPlay s(Kinds(3, 0));
    s.ball->mFireball = true;
    s.Hit(0);
    // The peg stops colliding at once, so the ball can pass, but it still enters the hit list.
    // With three goal pegs left the multiplier is 10, hence 10 x 100 points.
    EXPECT_FALSE(s.pegs[0]->mCollidable);
    EXPECT_EQ(LogicMgrStaging::HitPegs(s.l).size(), 1u);
    EXPECT_EQ(LogicMgrStaging::ShotZidPoints(s.l), 1000);
}

TEST(LogicMgrCollisions, FourFlipperHitsGiveFlipperManiacOnce)
{
    ShotInPlay s(Kinds(0, 6));
    for (size_t i = 0; i < 5; ++i) {
        // A peg hit uses up the flag, so it has to be set again before every hit. The fourth hit
        // earns the award; the fifth raises the count to 5 without a second one.
        s.ball->mHitFlipper = true;
        s.Hit(i);
    }
    EXPECT_EQ(LogicMgrStaging::FlipperZidHits(s.l), 5);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(s.l)[FlipperManiac], 1);
    EXPECT_FALSE(s.ball->mHitFlipper);
}

TEST(LogicMgrCollisions, FirstContactFarFromTheTappedPointIsAMissedTap)
{
    ShotInPlay s(Kinds(2, 0));
    // The tap at screen (75 + 300, 40 + 300) is far from the peg at (40, 200).
    LogicMgrStaging::MarkFireTouch(s.l, 375, 340);
    s.Hit(0);
    EXPECT_TRUE(LogicMgrStaging::MissedTapTarget(s.l));
    ASSERT_EQ(LogicMgrStaging::ZidHitLog(s.l).size(), 1u);
    EXPECT_EQ(LogicMgrStaging::ZidHitLog(s.l)[0].mZidType, ZIDTYPE_GOAL);
}

TEST(LogicMgrCollisions, LastGoalZidWinsTheLevel)
{
    struct Row {
        bool twoBalls, touchedBucket;
        StyleShot expected;
    };
    // NUM_STYLESHOTS stands for no award. The first row meets both conditions and shows that a
    // second ball takes precedence over a touched bucket.
    const Row rows[] = {{true, true, MultiballMadness}, {false, true, BucketFever}, {false, false, NUM_STYLESHOTS}};
    for (const Row& r : rows) {
        ShotInPlay s(Kinds(1, 0));
        Hole* fever = new Hole();
        fever->mId = "fever";
        fever->mScore = 5000;
        s.rb.mBoard->AddObj(fever);
        if (r.twoBalls)
            s.rb.mBoard->AddObj(new Ball(false));
        // Tick 0 means the ball has not touched the bucket; any nonzero tick counts as a touch.
        s.ball->mFreeBallTouchTick = r.touchedBucket ? 5 : 0;
        s.Hit(0);
        EXPECT_EQ(s.rb.CountSound(Res().SOUND_CYMBAL), 1);
        std::vector<Effect*> sparkles;
        s.rb.mBoard->GetEffectMgr()->GetEffectsByType(sparkles, SparkleFever);
        EXPECT_EQ(sparkles.size(), 8u);
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(s.l)[MultiballMadness], r.expected == MultiballMadness ? 1 : 0);
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(s.l)[BucketFever], r.expected == BucketFever ? 1 : 0);
        // The single goal peg is the whole level, so the win is also a full clear, and the fever
        // hole's score has gone from 5000 to 100000.
        EXPECT_TRUE(s.l.ClearedAllPegs());
        EXPECT_EQ(fever->mScore, 100000);
    }
}

TEST(LogicMgrCollisions, ContactsByObjectId)
{
    ShotInPlay s(Kinds(2, 0));
    Line* wall = new Line(0.0f, 0.0f, 0.0f, 600.0f);
    wall->mId = "wall";
    s.rb.mBoard->AddObj(wall);
    Line* rim = new Line(0.0f, 540.0f, 650.0f, 540.0f);
    rim->mId = "freeball";
    rim->mSound = 4;
    s.rb.mBoard->AddObj(rim);
    Line* flipper = new Line(0.0f, 500.0f, 50.0f, 500.0f);
    flipper->mId = "flipper";
    s.rb.mBoard->AddObj(flipper);
    CollisionMgr& records = *s.rb.mBoard->GetCollisionMgr();

    // Touch ticks are taken from this frame counter, so the test sets it by hand to control the
    // time between contacts.
    LogicMgrStaging::StateFrame(s.l) = 100;
    s.ball->mUpdatesSinceRoll = 10;
    s.ball->SetPos(10.0f, 530.0f);
    // BallCollided queues a contact and CheckCollisions handles the queue by object id, leaving it
    // empty.
    records.BallCollided(s.ball, rim);
    records.BallCollided(s.ball, wall);
    s.l.CheckCollisions();
    EXPECT_TRUE(records.Collisions().empty());
    EXPECT_EQ(s.ball->mFreeBallTouchTick, 0); // x 10 is at the rim's very end
    EXPECT_EQ(s.ball->mWallTouchTick, 100);
    EXPECT_EQ(s.rb.CountSound(Res().SOUND_RICHOCHET), 1);
    EXPECT_TRUE(LogicMgrStaging::Ricocheted(s.l));

    LogicMgrStaging::StateFrame(s.l) = 105;
    s.ball->SetPos(300.0f, 530.0f);
    records.BallCollided(s.ball, rim);
    records.BallCollided(s.ball, wall);
    s.l.CheckCollisions();
    EXPECT_EQ(s.ball->mFreeBallTouchTick, 105);
    EXPECT_EQ(s.ball->mWallTouches, 0); // within 9 updates of the first touch
    // At frame 120 the earlier contacts lie 15 or more updates back, outside the 9-update window,
    // so both touch counters go up to 1.
    LogicMgrStaging::StateFrame(s.l) = 120;
    records.BallCollided(s.ball, rim);
    records.BallCollided(s.ball, wall);
    LogicMgrStaging::ShotFrames(s.l) = 900;
    // The flipper contact is queued before the peg. It marks the ball, and the peg hit in the same
    // pass then counts as a flipper hit; in the reverse order the mark would come too late for
    // this peg. The flipper contact also replaces the shot's 900 frames with KILLBALL_TIME3.
    records.BallCollided(s.ball, flipper);
    records.BallCollided(s.ball, s.pegs[0]);
    s.l.CheckCollisions();
    EXPECT_EQ(s.ball->mFreeBallTouches, 1);
    EXPECT_EQ(s.ball->mWallTouches, 1);
    EXPECT_EQ(LogicMgrStaging::ShotFrames(s.l), LogicMgr::KILLBALL_TIME3);
    EXPECT_EQ(LogicMgrStaging::PegsHitCount(s.l), 1);
    EXPECT_EQ(LogicMgrStaging::FlipperZidHits(s.l), 1);
}

} // namespace
