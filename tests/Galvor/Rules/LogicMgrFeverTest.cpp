// The fever finale: the near-win slow motion and the sigh, the finale's
// start with the bucket leaving and the fever buckets rising, the banner,
// the rainbow sparks and the post-shot tally with its ball bonus.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Objects/Mover.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesBoard;

namespace {

// Written into the shared resources below so that CountSound can find the slow-motion sound by a
// known number.
const int SOUND_ID_SLOWMO = 3101;

// A sound that counts calls instead of playing. Release does not delete the object, so a test can
// keep it on the stack and read the count after the board is gone.
class FakeSound : public SoundInstance {
public:
    void Release() override { ++mReleased; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool) override { return true; }
    bool Play(bool looping, bool autoRelease) override
    {
        ++mPlays;
        mLooping = looping;
        mAutoRelease = autoRelease;
        return true;
    }
    void Stop() override {}
    // Stop does nothing, so after the first two-argument Play this stays true for good.
    bool IsPlaying() override { return mPlays > 0; }
    bool IsDormant() override { return false; }
    double GetVolume() override { return 1.0; }

    int mPlays = 0;
    int mReleased = 0;
    // Both flags start out true, so reading false later proves that Play was called with false and
    // did not merely leave the defaults.
    bool mLooping = true;
    bool mAutoRelease = true;
};

// With a mover the part runs (time 300) around a known place, (300, 550), which the finale test
// later expects as the anchor. Type 1 is the value that shows whether the path was replaced.
PhysObj* AddPart(RulesBoard& rb, const char* id, bool withMover)
{
    PhysObj* obj = new Line(0.0f, 0.0f, 10.0f, 0.0f);
    obj->mId = id;
    if (withMover) {
        obj->mMover = new Mover();
        obj->mMover->mType = 1;
        obj->mMover->mRadius = 260;
        obj->mMover->mTime = 300;
        obj->mMover->mX = 300.0f;
        obj->mMover->mY = 550.0f;
    }
    rb.mBoard->AddObj(obj);
    return obj;
}

TEST(LogicMgrFever, NearWinSlowsDownAndZoomsAndMarksALoneFastBall)
{
    struct Row {
        std::vector<float> speeds; // per ball in play
        bool feverSlow;
    };
    // The fever mark needs exactly one ball and enough speed: 3.0 gets it, while 0.5, two fast
    // balls or an empty board do not. Slow motion, zoom and music hold are expected in all four
    // rows.
    const Row rows[] = {{{3.0f}, true}, {{0.5f}, false}, {{3.0f, 3.0f}, false}, {{}, false}};
    for (const Row& r : rows) {
        RulesBoard rb;
        Res().SOUND_SLOWMO = SOUND_ID_SLOWMO;
        for (float s : r.speeds) {
            Ball* ball = new Ball(false);
            ball->SetPos(300.0f, 300.0f);
            ball->mVelY = s;
            rb.mBoard->AddObj(ball);
        }
        rb.mLogic->DoFeverSlow();
        Board& b = *rb.mBoard;
        EXPECT_TRUE(b.IsSlowMo());
        EXPECT_EQ(PlayFieldStaging::SlowMoRate(b), 100);
        EXPECT_EQ(b.SlowMoHold(), 100);
        EXPECT_TRUE(b.IsZoomRequested() && b.IsSlowZoom());
        EXPECT_EQ(b.GetSoundMgr()->GetMusicHold(), 75);
        EXPECT_EQ(rb.CountSound(SOUND_ID_SLOWMO), 1);
        EXPECT_EQ(LogicMgrStaging::FeverSlow(*rb.mLogic), r.feverSlow);
        // The sound has a 30-update gap.
        rb.mLogic->DoFeverSlow();
        EXPECT_EQ(rb.CountSound(SOUND_ID_SLOWMO), 1);
    }
}

TEST(LogicMgrFever, SighPlaysOnceMissedAndFadesWhenTheNextNearWinStarts)
{
    // Declared before the board so that it is destroyed after it; the board still releases the
    // sound while shutting down.
    FakeSound sigh;
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    l.DoFeverMissed(); // no sound device: nothing to play
    EXPECT_EQ(LogicMgrStaging::SighSound(l), nullptr);
    LogicMgrStaging::SighSound(l) = &sigh;
    l.DoFeverMissed();
    EXPECT_EQ(sigh.mPlays, 1);
    EXPECT_FALSE(sigh.mLooping);
    EXPECT_FALSE(sigh.mAutoRelease);
    l.DoFeverSlow();
    EXPECT_EQ(LogicMgrStaging::SighSound(l), nullptr); // handed to the sound queue to fade
    // Destroying the board makes the sound queue let go of what it was fading. One release shows
    // that ownership moved over whole, neither lost nor released twice.
    rb.mBoard.reset();
    EXPECT_EQ(sigh.mReleased, 1);
}

TEST(LogicMgrFever, FinaleSendsTheBucketAwayAndRaisesTheFeverBuckets)
{
    FakeSound slowMo;
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    PhysObj* feverBucket = AddPart(rb, "fever", true);
    // The fever bucket starts switched off, so finding it collidable later is the work of DoFever.
    feverBucket->SetActive(false);
    PhysObj* bucket = AddPart(rb, "freeball", true);
    PhysObj* lid = AddPart(rb, "freeballcover", true);
    // This flag makes the lid vanish in place although it has a mover, unlike the bucket, which
    // slides out.
    lid->mForeground2 = true;
    PhysObj* bumper = AddPart(rb, "bumperhole", false);
    PhysObj* wall = AddPart(rb, "wall", true);
    rb.mBoard->GetEffectMgr()->AddPyramid(1.0f, 1.0f, false);
    LogicMgrStaging::SlowMoSound(l) = &slowMo;
    // DoFever copies the state frame as the finale's start, so 77 is a value that cannot come from
    // a default.
    LogicMgrStaging::StateFrame(l) = 77;
    // Slow motion in the finale depends on this flag; with false the finale would start at full
    // speed.
    LogicMgrStaging::NoTapThisTurn(l) = true;
    // A leftover from an earlier count. DoFever has to set it back to 0, or the tally would begin
    // at the wrong number.
    LogicMgrStaging::FeverTallyShown(l) = 5;

    l.DoFever();
    EXPECT_TRUE(l.InFever());
    EXPECT_EQ(LogicMgrStaging::FeverStartFrame(l), 77);
    EXPECT_EQ(LogicMgrStaging::FeverTallyShown(l), 0);
    // The pointer is cleared because the sound has been handed on to fade out; its release is
    // checked at the end, after the board is destroyed.
    EXPECT_EQ(LogicMgrStaging::SlowMoSound(l), nullptr);
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->FeverTick(), 1);
    EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(Pyramid), nullptr);
    Effect* banner = rb.mBoard->GetEffectMgr()->GetEffectByType(ExtremeFever);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->mTick, -10);
    // Slow motion rising to half speed and held.
    EXPECT_EQ(PlayFieldStaging::SlowMoRate(*rb.mBoard), 100);
    // The rate starts at 100 and climbs by 1 at a time to 500, with the long hold keeping it from
    // ending on its own meanwhile.
    EXPECT_EQ(rb.mBoard->SlowMoTarget(), 500);
    EXPECT_EQ(PlayFieldStaging::SlowMoStep(*rb.mBoard), 1);
    EXPECT_EQ(rb.mBoard->SlowMoHold(), 10000);

    EXPECT_TRUE(feverBucket->mCollidable);
    // The bucket slides off along a straight path from where it stands.
    EXPECT_FALSE(bucket->mCollidable);
    EXPECT_EQ(bucket->mMover->mType, -11);
    EXPECT_EQ(bucket->mMover->mRadius, 100);
    EXPECT_EQ(bucket->mMover->mTime, 20);
    EXPECT_FLOAT_EQ(bucket->mMover->mAnchorX, 300.0f);
    EXPECT_FLOAT_EQ(bucket->mMover->mAnchorY, 550.0f);
    // Parts without a mover or in the second foreground just go.
    EXPECT_FALSE(lid->mVisible);
    EXPECT_EQ(lid->mMover->mType, 1);
    EXPECT_FALSE(bumper->mVisible);
    EXPECT_EQ(wall->mMover->mType, 1);
    EXPECT_TRUE(wall->mCollidable);

    // A second start in the same shot changes nothing.
    LogicMgrStaging::StateFrame(l) = 90;
    rb.mBoard->HoldSlowMo(3);
    l.DoFever();
    EXPECT_EQ(LogicMgrStaging::FeverStartFrame(l), 77);
    EXPECT_EQ(rb.mBoard->SlowMoHold(), 3);
    rb.mBoard.reset();
    EXPECT_EQ(slowMo.mReleased, 1);
}

TEST(LogicMgrFever, TapDuringTheTurnKeepsTheFinaleAtFullSpeed)
{
    RulesBoard rb;
    // The finale itself does not depend on the tap; the flag decides about the slow motion alone.
    LogicMgrStaging::NoTapThisTurn(*rb.mLogic) = false;
    rb.mLogic->DoFever();
    EXPECT_TRUE(rb.mLogic->InFever());
    EXPECT_FALSE(rb.mBoard->IsSlowMo());
}

TEST(LogicMgrFever, BannerIsTheClearedOneOnlyWithNothingLeft)
{
    struct Row {
        int goals, others;
        bool zoom;
        bool cleared;
        float y;
    };
    // Leftover goal pegs and leftover other pegs are tried separately, since either kind must rule
    // out the cleared banner.
    const Row rows[] = {{3, 2, true, false, 50.0f}, {0, 2, true, false, 50.0f}, {0, 0, false, true, 100.0f}};
    for (const Row& r : rows) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        // No level is started here, so the sets of remaining pegs are filled by hand.
        for (int i = 0; i < r.goals; ++i)
            LogicMgrStaging::LeftGoalPegs(l).insert(rb.AddPeg(10.0f * i, 10.0f, ZIDTYPE_GOAL));
        for (int i = 0; i < r.others; ++i)
            LogicMgrStaging::LeftOtherPegs(l).insert(rb.AddPeg(10.0f * i, 50.0f, ZIDTYPE_NORMAL));
        PlayFieldStaging::EnableZoom(*rb.mBoard, r.zoom);
        // An effect from play that the banner must sweep away; it is looked up again at the end.
        rb.mBoard->GetEffectMgr()->AddEffect(Ember, 0.0f, 0.0f, 0, true);
        l.AddExtremeFeverEffect(0);
        // The second call replaces the first banner. The letters are counted once, and their tick
        // is -5, the negated argument of this call, not 0.
        l.AddExtremeFeverEffect(5);
        std::vector<Effect*> banners;
        rb.mBoard->GetEffectMgr()->GetEffectsByType(banners, ExtremeFever);
        // One effect a letter: "extreme fever", or with "ultra" on top.
        ASSERT_EQ(banners.size(), r.cleared ? 17u : 12u);
        // The three-line banner's top letters carry mode 1.
        EXPECT_EQ(banners[0]->mMode == 1, r.cleared);
        // The position is worked out for a height of 600, cut to a whole number and then scaled to
        // the display: 50 + 20 = 70 or 100 + 20 = 120, unchanged on a screen 600 high.
        EXPECT_FLOAT_EQ(banners[0]->mY, static_cast<float>(Tando::PhysicalDisplayHeight()) *
                                            static_cast<float>(static_cast<int>(r.y + 20.0f)) / 600.0f);
        EXPECT_EQ(banners[0]->mTick, -5);
        EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(Ember), nullptr);
    }
}

int CountEffects(RulesBoard& rb, EffectType type)
{
    std::vector<Effect*> found;
    rb.mBoard->GetEffectMgr()->GetEffectsByType(found, type);
    return static_cast<int>(found.size());
}

TEST(LogicMgrFever, SparksEveryTenUnitsWithTheRemainderCarried)
{
    for (bool zen : {false, true}) {
        RulesBoard rb;
        // The ball is not put on the board, so the smart pointer keeps it alive for the length of
        // the pass.
        SmartPtr<Ball> ball = new Ball(false);
        ball->SetPos(100.0f, 100.0f);
        ball->mVelX = 15.0f;
        ball->mVelY = 20.0f; // speed 25
        // At speed 25 the first update covers two full tens and carries 5, the second has 30 and
        // uses up three, and then the pattern repeats. Four updates cover 100 units and leave ten
        // pieces with no remainder.
        const int expected[] = {2, 3, 2, 3};
        int before = 0;
        for (int u = 0; u < 4; ++u) {
            // The ball is moved by hand before the call, because the trail is laid behind it, over
            // the stretch it has just covered.
            ball->mX += ball->mVelX;
            ball->mY += ball->mVelY;
            rb.mLogic->AddFeverSparks(ball.get(), zen);
            const int now = CountEffects(rb, FeverTrail);
            EXPECT_EQ(now - before, expected[u]) << u;
            before = now;
        }
        EXPECT_FLOAT_EQ(ball->mSparkDistance, 0.0f);
        std::vector<Effect*> trail;
        rb.mBoard->GetEffectMgr()->GetEffectsByType(trail, FeverTrail);
        ASSERT_EQ(trail.size(), 10u);
        // Pieces low on the board sit in the back layer; order them along the path.
        std::sort(trail.begin(), trail.end(), [](const Effect* a, const Effect* b) { return a->mX < b->mX; });
        // Pieces lie 10 apart along the path, from where the ball was.
        for (size_t i = 0; i < trail.size(); ++i) {
            // The direction is (15, 20) / 25 = (0.6, 0.8), so a spacing of 10 is 6 across and 8
            // down. An even spacing over all ten pieces also shows that the carried remainder
            // leaves no gap between updates.
            EXPECT_NEAR(trail[i]->mX, 100.0f + 6.0f * static_cast<float>(i), 1e-3f);
            EXPECT_NEAR(trail[i]->mY, 100.0f + 8.0f * static_cast<float>(i), 1e-3f);
            EXPECT_EQ(trail[i]->mEndTick, 150);
            EXPECT_EQ(trail[i]->mTick, -1);
            EXPECT_EQ(trail[i]->mVariant, zen ? 2 : 3);
            if (zen) {
                EXPECT_EQ(trail[i]->mColor, 0u);
            }
        }
        // For ten pieces the bounds are 10 x (2 + 9) = 110 sparks at most and 10 x 1 at least. The
        // numbers are random, so the test checks limits and not an exact count.
        std::vector<Effect*> sparks;
        rb.mBoard->GetEffectMgr()->GetEffectsByType(sparks, FeverSpark);
        // Each piece brings 1 to 2 steady sparks and 0 to 9 flying ones; a
        // zen trail only a few flying ones.
        EXPECT_LE(sparks.size(), zen ? 10u : 110u);
        if (!zen) {
            EXPECT_GE(sparks.size(), 10u);
        }
        for (Effect* s : sparks) {
            EXPECT_EQ(s->mTick, -1);
            if (zen) {
                EXPECT_EQ(s->mColor, 0xFFFF88);
                // A zen spark swirls one way or the other.
                EXPECT_TRUE(s->mMode == 1 || s->mMode == 2);
            }
        }
    }
}

// A ball without velocity has no direction to lay pieces along, so the call must add nothing and
// leave the remainder a plain 0.
TEST(LogicMgrFever, StillBallLeavesNoSparks)
{
    RulesBoard rb;
    SmartPtr<Ball> ball = new Ball(false);
    rb.mLogic->AddFeverSparks(ball.get(), false);
    EXPECT_EQ(CountEffects(rb, FeverTrail), 0);
    EXPECT_FLOAT_EQ(ball->mSparkDistance, 0.0f);
}

class Tally : public ::testing::Test {
protected:
    // One post-shot update: the tally and its clock.
    bool Step()
    {
        // The tally runs before the clock moves on, so it sees the frame value left by the
        // previous step. The sound manager is updated as well to let its own time pass. The result
        // is true while the tally still has work to do.
        const bool busy = rb.mLogic->UpdateFeverScoreText();
        LogicMgrStaging::StateFrame(*rb.mLogic) = rb.mLogic->StateFrame() + 1;
        rb.mBoard->GetSoundMgr()->Update();
        return busy;
    }

    RulesBoard rb;
};

TEST_F(Tally, WaitsForThePegsAndTheFeverStar)
{
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::Fever(l) = true;
    // One hit peg not yet removed is enough to hold the tally back.
    LogicMgrStaging::HitPegs(l).push_back(rb.AddPeg(10.0f, 10.0f, ZIDTYPE_GOAL));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Step());
    // Five steps leave the clock at 1, not 5: the waiting tally puts it back to 0 each time, and
    // the step then adds one.
    EXPECT_EQ(l.StateFrame(), 1);
    LogicMgrStaging::HitPegs(l).clear();
    Effect* star = rb.mBoard->GetEffectMgr()->AddEffect(FeverStar, 0.0f, 0.0f, 0, true);
    // The far end keeps the star from coming near its last 30 updates until the test moves it
    // there.
    star->mEndTick = 1000000;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Step());
    EXPECT_EQ(l.StateFrame(), 1);
    EXPECT_EQ(rb.mBoard->GetEffectMgr()->GetEffectByType(FeverRainbow), nullptr);
    // Within 30 updates of its end the rainbow starts.
    star->mTick = star->mEndTick - 30;
    EXPECT_TRUE(Step());
    EXPECT_EQ(l.StateFrame(), 3);
    EXPECT_NE(rb.mBoard->GetEffectMgr()->GetEffectByType(FeverRainbow), nullptr);
    EXPECT_EQ(rb.CountSound(Res().SOUND_RAINBOW), 1);
}

TEST_F(Tally, CountsUpInShrinkingStepsEndsOnTheShotThenTurnsBallsIntoPoints)
{
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::Fever(l) = true;
    LogicMgrStaging::ShotScore(l) = 234567;
    LogicMgrStaging::StyleScore(l) = 30000;
    // The interface and the logic keep separate ball counts, so both are set to 2 to agree.
    rb.mBoard->GetInterfaceMgr()->SetNumBalls(2);
    l.SetBalls(0, 2);
    std::vector<int> shown;
    int updates = 0;
    // Step is evaluated first, so the last update, which reports the end, is not recorded in the
    // loop. The limit stops a tally that would run on.
    while (Step() && updates < 5000) {
        ++updates;
        // Step has already advanced the clock, so the tally has just worked on frame 70, and by
        // then the shot, style and score texts must all be up.
        if (l.StateFrame() == 71) {
            ASSERT_NE(rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TallyTextId(l)), nullptr);
            ASSERT_NE(rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(l)), nullptr);
            EXPECT_NE(LogicMgrStaging::StyleTextId(l), 0);
            EXPECT_NE(rb.mBoard->GetEffectMgr()->GetEffectByType(FeverScoreText), nullptr);
        }
        // Repeated values are skipped, which makes neighbors in the list differ by exactly one
        // counting step.
        if (shown.empty() || shown.back() != LogicMgrStaging::FeverTallyShown(l))
            shown.push_back(LogicMgrStaging::FeverTallyShown(l));
    }
    ASSERT_LT(updates, 5000);
    // The count up to the shot, step by step.
    std::vector<int> steps;
    for (size_t i = 1; i < shown.size(); ++i)
        steps.push_back(shown[i] - shown[i - 1]);
    // If the shot score was skipped over, find returns the end and the assertion below stops the
    // test before an index runs past the list.
    const int shotEnd = static_cast<int>(std::find(shown.begin(), shown.end(), 234567) - shown.begin());
    ASSERT_LT(shotEnd, static_cast<int>(shown.size()));
    for (int i = 1; i <= shotEnd; ++i) {
        const int missing = 234567 - shown[i - 1];
        // The step depends on what is still missing and the limits are strict. From 0 it takes 27
        // steps of 5000 (99567 left), 90 of 1000 (9567), 43 of 200 (967), 9 of 100 (67) and 6 of
        // 10, and the last step is cut to the remaining 7.
        const int step = missing > 100000  ? 5000
                         : missing > 10000 ? 1000
                         : missing > 1000  ? 200
                         : missing > 100   ? 100
                                           : 10;
        EXPECT_EQ(shown[i] - shown[i - 1], std::min(step, missing)) << i;
    }
    EXPECT_EQ(shown[shotEnd - 1], 234560);
    // Then two balls of 10000 each.
    EXPECT_EQ(shown.back(), 254567);
    // Only the balls add to the shot: 234567 + 2 x 10000. The style score of 30000 is shown but
    // not added here.
    EXPECT_EQ(l.ShotScore(), 254567);
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 0);
    EXPECT_EQ(rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::ScoreTextId(l))->GetRawText(),
              WStringToString(CommaSeperate(254567)));
}

TEST_F(Tally, EndsWhenTheScoreLineIsGone)
{
    LogicMgr& l = *rb.mLogic;
    LogicMgrStaging::Fever(l) = true;
    LogicMgrStaging::ShotScore(l) = 1000;
    // The clock is set late in the tally and no score text exists, so the count has begun but has
    // no line to show it on.
    LogicMgrStaging::StateFrame(l) = 121;
    LogicMgrStaging::ScoreTextId(l) = 0;
    // The call reports the end although 900 points are still uncounted, so a vanished line cannot
    // keep the game waiting. It still made one step first: 1000 missing is not above 1000, which
    // gives a step of 100.
    EXPECT_FALSE(l.UpdateFeverScoreText());
    EXPECT_EQ(LogicMgrStaging::FeverTallyShown(l), 100);
}

} // namespace
