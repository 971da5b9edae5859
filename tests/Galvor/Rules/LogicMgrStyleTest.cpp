// Style shots: the banner's stacking, challenge goals, the long, double long
// and wall shots read from the zid-hit log, the duel's rising bucket bonus,
// the tally's style line and the ball bonus.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/TrophyInfo.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

const int SOUND_ID_SCORECOUNTER = 3001;

// Matches the whole raw text, colour marks included. The results point at the manager's own texts,
// not at copies, so use them while the board lives and before a text is erased.
std::vector<const FloatingText*> TextsWith(RulesBoard& rb, const std::string& text)
{
    std::vector<const FloatingText*> out;
    for (const FloatingText& each : rb.mBoard->GetFloatingTextMgr()->GetTexts()) {
        if (each.GetRawText() == text)
            out.push_back(&each);
    }
    return out;
}

// A wrong count fails the test but does not stop it: the caller then gets null for none and the
// first match for several.
const FloatingText* OnlyText(RulesBoard& rb, const std::string& text)
{
    std::vector<const FloatingText*> found = TextsWith(rb, text);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? nullptr : found.front();
}

// Three feats in one frame at nearly one spot count as a burst. Each later banner goes 50 further
// up and 50 further to the side, to the right for x 200 and to the left for x 400.
TEST(LogicMgrStyle, BurstAtOneSpotFansOutAwayFromTheNearerSide)
{
    struct Row {
        float x;
        float dir; // +1: later banners move right, -1: left
    };
    for (const Row& r : {Row{200.0f, 1.0f}, Row{400.0f, -1.0f}}) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        LogicMgrStaging::StateFrame(l) = 500;
        // With the last banner 1500 frames back the first feat belongs to no burst, so it must
        // land exactly on its own point.
        LogicMgrStaging::LastStyleFrame(l) = -1000;
        l.DoStyleShot(r.x, 300.0f, LongShot, nullptr);
        l.DoStyleShot(r.x, 300.0f, WallShot, nullptr);
        // 5 units across and 5 up still count as the same spot. For x 200 the third banner goes to
        // 200 + 5 + 100 = 305 and y 295 - 100 = 195.
        l.DoStyleShot(r.x + 5.0f, 295.0f, FlipperManiac, nullptr);
        const FloatingText* first = OnlyText(rb, "Long Shot!");
        const FloatingText* second = OnlyText(rb, "Off the Wall!");
        const FloatingText* third = OnlyText(rb, "Flipper Maniac!");
        ASSERT_TRUE(first && second && third);
        EXPECT_FLOAT_EQ(first->mX, r.x);
        EXPECT_FLOAT_EQ(first->mY, 300.0f);
        EXPECT_FLOAT_EQ(second->mX, r.x + 50.0f * r.dir);
        EXPECT_FLOAT_EQ(second->mY, 250.0f);
        // Each is placed from its own point, 100 off for the third.
        EXPECT_FLOAT_EQ(third->mX, r.x + 5.0f + 100.0f * r.dir);
        EXPECT_FLOAT_EQ(third->mY, 195.0f);
    }
}

// Stacking needs nearness in time and in place, and each later feat breaks just one of the two:
// the second comes 20 updates late at the same point, the third one update late but 20 units away.
TEST(LogicMgrStyle, FeatsApartInTimeOrPlaceDoNotStack)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::StateFrame(l) = 100;
    l.DoStyleShot(200.0f, 300.0f, LongShot, nullptr);
    LogicMgrStaging::StateFrame(l) = 120; // 20 updates later
    l.DoStyleShot(200.0f, 300.0f, WallShot, nullptr);
    LogicMgrStaging::StateFrame(l) = 121;
    l.DoStyleShot(220.0f, 300.0f, FlipperManiac, nullptr); // 20 units off
    EXPECT_FLOAT_EQ(OnlyText(rb, "Off the Wall!")->mX, 200.0f);
    EXPECT_FLOAT_EQ(OnlyText(rb, "Flipper Maniac!")->mX, 220.0f);
    EXPECT_FLOAT_EQ(OnlyText(rb, "Flipper Maniac!")->mY, 300.0f);
}

TEST(LogicMgrStyle, AnotherGamesBurstDoesNotStackBanners)
{
    // Two games in one process: the second is restored within a burst's
    // frames but has not placed a banner, so the other game's does not count.
    RulesBoard first;
    LogicMgrStaging::StateFrame(*first.mLogic) = 500;
    LogicMgrStaging::LastStyleFrame(*first.mLogic) = -1000;
    first.mLogic->DoStyleShot(200.0f, 300.0f, LongShot, nullptr);

    RulesBoard second;
    LogicMgr& l = *second.mLogic;
    // 505 against 500 and x 205 against 200 would both pass for a burst. The place of the last
    // banner therefore has to be remembered by each game, not by the process.
    LogicMgrStaging::StateFrame(l) = 505;
    LogicMgrStaging::LastStyleFrame(l) = 500;
    l.DoStyleShot(205.0f, 300.0f, WallShot, nullptr);
    const FloatingText* text = OnlyText(second, "Off the Wall!");
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->mX, 205.0f);
    EXPECT_FLOAT_EQ(text->mY, 300.0f);
}

// A feat is charged to one goal at most: its own if that is above zero, else the long-shot goal if
// it is a longer kind of long shot. With goals 2 and 1 a DoubleLongShot leaves 2 and 0; with 2 and
// 0 it leaves 1 and 0.
TEST(LogicMgrStyle, ChallengeGoalsCountDown)
{
    struct Row {
        StyleShot kind;
        int longGoal, ownGoal;   // before
        int longAfter, ownAfter; // after
    };
    const Row rows[] = {
        {DoubleLongShot, 2, 0, 1, 0},   // counts for the long-shot goal
        {ExtraLongShot, 1, 0, 0, 0},    // likewise
        {DoubleLongShot, 2, 1, 2, 0},   // its own goal first
        {DoubleLongShot, 0, 0, 0, 0},   // nothing asked
        {HatTrick, 2, 0, 2, 0},         // not a long shot
        {DoubleLongShot, 2, -1, 2, -1}, // a negative goal is left alone
    };
    for (const Row& r : rows) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        LogicMgrStaging::StyleGoals(l)[LongShot] = r.longGoal;
        LogicMgrStaging::StyleGoals(l)[r.kind] = r.ownGoal;
        l.DoStyleShot(300.0f, 300.0f, r.kind, nullptr);
        EXPECT_EQ(l.StyleGoal(LongShot), r.longAfter) << r.kind;
        EXPECT_EQ(l.StyleGoal(r.kind), r.ownAfter) << r.kind;
        EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[r.kind], 1);
        EXPECT_EQ(l.PlayerStats(0).mStyleShots[r.kind], 1);
        EXPECT_EQ(l.GetUniqueStyleShots(), 1);
    }
}

// One logged hit: zid type, ball position and update count.
struct StyleHit {
    ZidType type;
    float x, y;
    int frame;
};

struct LogCase {
    const char* name;
    std::vector<StyleHit> hits;
    int wallTouch;                  // the ball's wall-touch tick, 0 none
    std::vector<StyleShot> awarded; // in order
};

TEST(LogicMgrStyle, ZidHitLogGivesLongDoubleLongAndWallShots)
{
    // The cases lie on both sides of the limits. A leg of 200 is no feat, 300 and about 361 (300
    // across, 200 down) are long, 460 is extra long. A normal peg is forgiven when the next hit
    // follows 5 updates later, but not 10. A wall shot needs more than 40 updates since the touch:
    // 51 - 10 = 41 counts, 50 - 10 = 40 does not. In the fourth-hit case the last leg is 480 long
    // and still earns nothing.
    const LogCase cases[] = {
        {"long", {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_GOAL, 400, 300, 20}}, 0, {LongShot}},
        {"short", {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_GOAL, 300, 100, 20}}, 0, {}},
        {"extra long", {{ZIDTYPE_SCORE, 0, 100, 10}, {ZIDTYPE_POWERUP, 460, 100, 20}}, 0, {ExtraLongShot}},
        {"normal first", {{ZIDTYPE_NORMAL, 100, 100, 10}, {ZIDTYPE_GOAL, 400, 300, 20}}, 0, {}},
        {"grazed normal",
         {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_NORMAL, 300, 300, 20}, {ZIDTYPE_GOAL, 310, 310, 25}},
         0,
         {LongShot}},
        {"normal not grazed",
         {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_NORMAL, 300, 300, 20}, {ZIDTYPE_GOAL, 310, 310, 30}},
         0,
         {}},
        {"double long",
         {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_GOAL, 400, 100, 20}, {ZIDTYPE_GOAL, 100, 120, 30}},
         0,
         {LongShot, DoubleLongShot}},
        {"one long leg",
         {{ZIDTYPE_GOAL, 100, 100, 10}, {ZIDTYPE_GOAL, 400, 100, 20}, {ZIDTYPE_GOAL, 420, 100, 30}},
         0,
         {LongShot}},
        {"fourth hit",
         {{ZIDTYPE_GOAL, 100, 100, 10},
          {ZIDTYPE_GOAL, 110, 100, 20},
          {ZIDTYPE_GOAL, 120, 100, 30},
          {ZIDTYPE_GOAL, 600, 100, 40}},
         0,
         {}},
        {"off the wall", {{ZIDTYPE_GOAL, 100, 100, 51}}, 10, {WallShot}},
        {"wall too recent", {{ZIDTYPE_GOAL, 100, 100, 50}}, 10, {}},
        {"wall then normal", {{ZIDTYPE_NORMAL, 100, 100, 51}}, 10, {}},
        {"no wall", {{ZIDTYPE_GOAL, 100, 100, 500}}, 0, {}},
    };
    for (const LogCase& c : cases) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        SmartPtr<Ball> ball = new Ball(false);
        ball->mWallTouchTick = c.wallTouch;
        // Holds the counts after the previous hit; comparing with them turns running totals into
        // an ordered list of awards.
        std::vector<int> before(NUM_STYLESHOTS, 0);
        std::vector<StyleShot> awarded;
        for (const StyleHit& h : c.hits) {
            SmartPtr<PhysObj> peg = rb.AddPeg(h.x, h.y, h.type);
            ball->mX = h.x;
            ball->mY = h.y;
            LogicMgrStaging::StateFrame(l) = h.frame;
            l.CheckZidHitSkillShot(ball.get(), peg.get());
            // Within one hit the kinds come in enum order, and a kind is listed once however far
            // its count rose. In the double long case the second hit adds LongShot and the third
            // only DoubleLongShot, which gives the expected order.
            for (int k = 0; k < NUM_STYLESHOTS; ++k) {
                if (LogicMgrStaging::StyleShotCounts(l)[k] != before[k])
                    awarded.push_back(static_cast<StyleShot>(k));
            }
            before = LogicMgrStaging::StyleShotCounts(l);
        }
        EXPECT_EQ(awarded, c.awarded) << c.name;
        // Hits that earn nothing are logged too. A failure has to stop the test here, because
        // back() on an empty log is undefined.
        ASSERT_EQ(LogicMgrStaging::ZidHitLog(l).size(), c.hits.size()) << c.name;
        EXPECT_EQ(LogicMgrStaging::ZidHitLog(l).back().mUpdateCount, c.hits.back().frame);
        EXPECT_EQ(LogicMgrStaging::ZidHitLog(l).back().mZidType, c.hits.back().type);
    }
}

// With the multiball power, a power peg hit while Fever is set is logged but not judged, so two
// hits 361 apart bring no long shot. Repeating the hit with Fever off shows that nothing else held
// the feat back.
TEST(LogicMgrStyle, MultiballPowerPegDuringTheFinaleStartsNoFeat)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.SetCharacterPower(0, POWERUP_MULTIBALL);
    SmartPtr<Ball> ball = new Ball(false);
    SmartPtr<PhysObj> a = rb.AddPeg(100.0f, 100.0f, ZIDTYPE_GOAL);
    SmartPtr<PhysObj> b = rb.AddPeg(400.0f, 300.0f, ZIDTYPE_POWERUP);
    ball->mX = 100.0f;
    ball->mY = 100.0f;
    l.CheckZidHitSkillShot(ball.get(), a.get());
    LogicMgrStaging::Fever(l) = true;
    ball->mX = 400.0f;
    ball->mY = 300.0f;
    l.CheckZidHitSkillShot(ball.get(), b.get());
    EXPECT_EQ(LogicMgrStaging::ZidHitLog(l).size(), 2u);
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[LongShot], 0);
    // Outside the finale the same hits are a long shot.
    LogicMgrStaging::ZidHitLog(l).pop_back();
    // The entry popped above would otherwise stay as the second hit, and the repeat would be a
    // third at the same point, with a leg of 0 instead of 361.
    LogicMgrStaging::Fever(l) = false;
    l.CheckZidHitSkillShot(ball.get(), b.get());
    EXPECT_EQ(LogicMgrStaging::StyleShotCounts(l)[LongShot], 1);
}

TEST(LogicMgrStyle, DuelHatTrickBannerHasItsPointsLineAfterTheName)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    l.DoStyleShot(300.0f, 300.0f, HatTrick, nullptr);
    EXPECT_EQ(LogicMgrStaging::StyleScore(l), 2500);
    const FloatingText* name = OnlyText(rb, "Hat Trick!");
    const FloatingText* points = OnlyText(rb, "__10k__+2500");
    ASSERT_TRUE(name && points);
    EXPECT_EQ(name->mAge, 0);
    // A text waits while its age is below zero, so the points line comes in 15 updates after the
    // name.
    EXPECT_EQ(points->mAge, -15);
    EXPECT_EQ(name->mFontId, 8);
    EXPECT_EQ(points->mFontId, 6);
    EXPECT_FLOAT_EQ(points->mY, name->mY + static_cast<float>(Tando::Layout().LOGICMGR_STYLESHOT_SCORE_OFFSET_Y));
    // Emphasised: it spins in and lasts 250 updates.
    EXPECT_EQ(name->mDuration, 250);
    EXPECT_FLOAT_EQ(name->mSpinSpeed, 0.3f);
    EXPECT_EQ(name->mLayer, 2);
    EXPECT_EQ(name->mColor, 0x80ff80);
    EXPECT_EQ(name->mFadeOutTicks, 150);
    // A plain banner lasts 200 and does not spin.
    LogicMgrStaging::StateFrame(l) = l.StateFrame() + 100;
    l.DoStyleShot(100.0f, 100.0f, SkillShot, nullptr);
    const FloatingText* plain = OnlyText(rb, "Free Ball Skills!");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mDuration, 200);
    EXPECT_FLOAT_EQ(plain->mSpinSpeed, 0.0f);
    ASSERT_EQ(plain->mScaleKeys.size(), 3u);
}

// A shot is worth 2500 plus 2500 for each one before it. The statistics add up those earlier
// counts, so three shots and 0 + 1 + 2 bonuses make 6 * 2500 = 15000, the same as 2500 + 5000 +
// 7500.
TEST(LogicMgrStyle, EachDuelBucketBonusIsWorthMoreThanTheLast)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.SetDuel(true);
    const int expected[] = {2500, 5000, 7500};
    for (int i = 0; i < 3; ++i) {
        const int before = LogicMgrStaging::StyleScore(l);
        LogicMgrStaging::StateFrame(l) = l.StateFrame() + 100;
        l.DoStyleShot(300.0f, 300.0f, DuelShot, nullptr);
        EXPECT_EQ(LogicMgrStaging::StyleScore(l) - before, expected[i]) << i;
    }
    EXPECT_EQ(LogicMgrStaging::DuelStyleRepeat(l), 3);
    EXPECT_EQ(l.PlayerStats(0).mStyleShots[DuelShot], 3);
    EXPECT_EQ(l.PlayerStats(0).mStyleShots[DuelShotBonus], 0 + 1 + 2);
    // Outside a duel a bucket bonus is worth nothing and has no points line.
    RulesBoard single;
    single.mLogic->DoStyleShot(300.0f, 300.0f, DuelShot, nullptr);
    EXPECT_EQ(LogicMgrStaging::StyleScore(*single.mLogic), 0);
    EXPECT_EQ(single.mBoard->GetFloatingTextMgr()->GetTexts().size(), 1u);
}

// The name line depends on the power of the player who shoots, so it is set before the shot.
// POWERUP_NUDGE has no name, yet its 25000 points are still shown.
TEST(LogicMgrStyle, DoublePowerupNamesTheCharactersPower)
{
    struct Row {
        int power;
        const char* text; // null: no name line
    };
    const Row rows[] = {{POWERUP_GUIDE, "Double Guide!"},
                        {POWERUP_CHAINLIGHTNING, "Power Surge!"},
                        {POWERUP_LUCKYSPIN, "Spin Again!"},
                        {POWERUP_NUDGE, nullptr}};
    for (const Row& r : rows) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        l.SetCharacterPower(0, r.power);
        l.DoStyleShot(300.0f, 300.0f, DoublePowerup, nullptr);
        std::vector<std::string> texts;
        for (const FloatingText& each : rb.mBoard->GetFloatingTextMgr()->GetTexts())
            texts.push_back(each.GetRawText());
        if (r.text) {
            EXPECT_EQ(texts, (std::vector<std::string>{r.text, "__10k__+25000"}));
        } else {
            // The points line stands alone at the feat's x.
            ASSERT_EQ(texts, std::vector<std::string>{"__10k__+25000"});
            EXPECT_FLOAT_EQ(rb.mBoard->GetFloatingTextMgr()->GetTexts().front().mX, 300.0f);
        }
    }
}

// The line needs a style score above zero and, in a duel, also a goal peg hit. Outside a duel a
// missing goal hit does not matter, as the first row shows.
TEST(LogicMgrStyle, StyleLineOnlyWithPointsAndNotForAPenalisedDuelShot)
{
    struct Row {
        bool duel, hitGoal;
        int style;
        bool shown;
    };
    const Row rows[] = {{false, false, 25000, true},
                        {true, true, 1234567, true},
                        {true, false, 25000, false},
                        {false, true, 0, false},
                        {false, true, -5, false}};
    for (const Row& r : rows) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        l.SetDuel(r.duel);
        LogicMgrStaging::HitGoalZid(l) = r.hitGoal;
        LogicMgrStaging::StyleScore(l) = r.style;
        LogicMgrStaging::StyleTextId(l) = 0;
        l.AddStyleScoreText(325, 200);
        EXPECT_EQ(LogicMgrStaging::StyleTextId(l) != 0, r.shown) << r.style;
        if (!r.shown)
            continue;
        FloatingText* t = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::StyleTextId(l));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetRawText(), "+" + WStringToString(CommaSeperate(r.style)) + " Style Points");
        EXPECT_EQ(t->mAge, -10000);
        EXPECT_EQ(t->mVAlign, -1);
    }
}

// The ball bonus turns the balls left in the tube into points, one after another. It writes to the
// score line and finds it by its id, so SetUp has to make that line and store the id first.
class BallBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Res().SOUND_SCORECOUNTER = SOUND_ID_SCORECOUNTER;
        mScore = rb.mBoard->GetFloatingTextMgr()->AddText();
        LogicMgrStaging::ScoreTextId(*rb.mLogic) = mScore->mId;
        rb.mBoard->GetInterfaceMgr()->SetNumBalls(3);
        rb.mLogic->SetBalls(0, 3);
    }

    // Runs the bonus to its end; the pitches of its counter sounds.
    std::vector<int> RunBonus()
    {
        std::vector<int> pitches;
        // True means that there is more to do, so the loop steps the bonus until it is finished.
        // The sound manager is stepped along with it, and its log is read only afterwards.
        while (rb.mLogic->UpdateBallBonus(false))
            rb.mBoard->GetSoundMgr()->Update();
        for (const SoundMgr::Played& p : rb.mBoard->GetSoundMgr()->GetPlayed()) {
            if (p.mId == SOUND_ID_SCORECOUNTER)
                pitches.push_back(p.mPitch);
        }
        return pitches;
    }

    RulesBoard rb;
    FloatingText* mScore = nullptr;
};

TEST_F(BallBonus, EachBallInTheTubeAddsPointsOneStepHigher)
{
    // 50000 + 3 * 10000 = 80000. Starting above zero shows that the bonus adds to the shot's score
    // and does not replace it.
    LogicMgrStaging::ShotScore(*rb.mLogic) = 50000;
    EXPECT_TRUE(rb.mLogic->UpdateBallBonus(true));
    EXPECT_EQ(rb.mLogic->ShotScore(), 50000); // a check changes nothing
    EXPECT_EQ(RunBonus(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rb.mLogic->ShotScore(), 80000);
    EXPECT_EQ(LogicMgrStaging::FeverTallyShown(*rb.mLogic), 80000);
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 0);
    EXPECT_EQ(mScore->GetRawText(), WStringToString(CommaSeperate(80000)));
    EXPECT_EQ(LogicMgrStaging::FeverTallyDelay(*rb.mLogic), 10);
    EXPECT_EQ(TextsWith(rb, "+" + WStringToString(CommaSeperate(10000))).size(), 3u);
}

TEST_F(BallBonus, DuelBallsAreWorthHalf)
{
    rb.mLogic->SetDuel(true);
    RunBonus();
    // Three balls at 5000 each instead of 10000, on a shot score that starts at 0.
    EXPECT_EQ(rb.mLogic->ShotScore(), 15000);
}

TEST_F(BallBonus, NothingWithoutTheScoreLineOrUnderAFixedBallChallenge)
{
    TrophyInfo trophy;
    trophy.mBalls = 5;
    trophy.mLevels = {"a", "b"};
    // The board keeps the pointer, so the change of mLevels below takes effect at once. It is set
    // back to null before the test ends, because the fixture's board outlives this local trophy.
    PlayFieldStaging::SetTrophy(*rb.mBoard, &trophy);
    // Five fixed balls across two levels rule the bonus out; the same five on a single level do
    // not.
    EXPECT_FALSE(rb.mLogic->UpdateBallBonus(true));
    trophy.mLevels = {"a"};
    EXPECT_TRUE(rb.mLogic->UpdateBallBonus(true));
    PlayFieldStaging::SetTrophy(*rb.mBoard, nullptr);
    rb.mBoard->GetFloatingTextMgr()->EraseText(mScore->mId);
    EXPECT_FALSE(rb.mLogic->UpdateBallBonus(false));
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 3);
}

} // namespace
