// The zen shot and the beginner's helper shot: who gets a helper nudge, the
// zen result texts, and the zen state played through on the fixture board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/AIMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesAppFixture.h"
#include "support/RulesFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;
using TandoTest::RulesBoard;

namespace {

// The strings are copied out, so a test can keep the list while the board steps on and its texts
// come and go.
std::vector<std::string> Texts(Board& board)
{
    std::vector<std::string> out;
    for (const FloatingText& t : board.GetFloatingTextMgr()->GetTexts())
        out.push_back(t.GetRawText());
    return out;
}

// The match is exact, down to the dots and exclamation marks. The list is read afresh on each
// call, so the answer holds for the frame at which the test stopped.
bool HasText(Board& board, const std::string& text)
{
    for (const std::string& t : Texts(board))
        if (t == text)
            return true;
    return false;
}

// The rows sit in pairs on either side of a limit. On the first level six balls get help and seven
// do not. On the later stage the limit rises with the starts: 3 starts help at 1 ball, 4 at 2, 5
// at 3. On stage 0 past the first level, 2 starts are already enough at 1 ball.
TEST(LogicMgrZen, HelperShotThresholds)
{
    struct Case {
        const char* name;
        GameMode mode;
        int stage;
        int level;
        int replays;
        int balls;
        int wins;
        // The row that sets this has only two balls, well under the six that pass on the same
        // level, so the guide alone accounts for the refusal.
        bool longGuide;
        bool helped;
    };
    const Case cases[] = {
        {"first level, six balls", GameMode::Adventure, 0, 0, 1, 6, 0, false, true},
        {"first level, seven balls", GameMode::Adventure, 0, 0, 1, 7, 0, false, false},
        {"first level under the long guide", GameMode::Adventure, 0, 0, 1, 2, 0, true, false},
        {"later stage, two starts", GameMode::Adventure, 2, 1, 2, 1, 0, false, false},
        {"later stage, three starts, one ball", GameMode::Adventure, 2, 1, 3, 1, 0, false, true},
        {"later stage, three starts, two balls", GameMode::Adventure, 2, 1, 3, 2, 0, false, false},
        {"later stage, four starts, two balls", GameMode::Adventure, 2, 1, 4, 2, 0, false, true},
        {"later stage, five starts, three balls", GameMode::SecondPackAdventure, 2, 1, 5, 3, 0, false, true},
        {"later stage, five starts, four balls", GameMode::Adventure, 2, 1, 5, 4, 0, false, false},
        {"stage 0 one count earlier", GameMode::Adventure, 0, 2, 2, 1, 0, false, true},
        {"stage 0, two starts, two balls", GameMode::Adventure, 0, 2, 2, 2, 0, false, false},
        {"adventure already won", GameMode::Adventure, 0, 0, 1, 1, 1, false, false},
        {"quick play", GameMode::QuickPlay, 0, 0, 9, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each row keeps a search started by a helped row from making the next row
        // look helped too.
        RulesAppBoard rb;
        Board& b = *rb.mBoard;
        b.SetGameMode(c.mode);
        rb.mApp->SetCurStage(c.stage);
        rb.mApp->SetCurLevel(c.level);
        rb.mProfile.SetmAdventureWinCount(c.wins);
        LogicMgr& l = *rb.mLogic;
        LogicMgrStaging::LevelReplay(l) = c.replays;
        l.SetBalls(0, c.balls);
        // The countdown is the same in each row, so it cannot be what separates a helped row from
        // a refused one.
        LogicMgrStaging::FireCountdown(l) = 8;
        b.GetGun()->SetDoBouncyGuide(c.longGuide);
        EXPECT_EQ(l.CheckDoStealthHelperShot(), c.helped);
        // The answer and the search must agree: a refusal that still left the AI thinking would
        // fail here.
        EXPECT_EQ(b.GetAIMgr()->IsThinking(), c.helped);
        if (c.helped) {
            EXPECT_EQ(AIMgrStaging::SearchMode(*b.GetAIMgr()), 2);
            EXPECT_EQ(AIMgrStaging::StepsPerFrame(*b.GetAIMgr()), 75);
            EXPECT_EQ(AIMgrStaging::AimDelay(*b.GetAIMgr()), 0);
            EXPECT_EQ(b.GetAIMgr()->SkillLevel(), 10);
        }
    }
}

// DoHelperShot is called directly, without CheckDoStealthHelperShot in front. The width changes
// between level 3 and level 4 of stage 0. The row 1/0 shows that the level is not judged alone: it
// is back at level 0 but still gets the narrow fan of five.
TEST(LogicMgrZen, HelperFanIsWiderForABeginner)
{
    struct Case {
        int stage;
        int level;
        size_t balls;
    };
    const Case cases[] = {{-1, 0, 7}, {0, 3, 7}, {0, 4, 5}, {1, 0, 5}};
    for (const Case& c : cases) {
        RulesAppBoard rb;
        rb.mProfile.mPacks[0].mLastStageStage = c.stage;
        rb.mProfile.mPacks[0].mLastStageLevel = c.level;
        LogicMgrStaging::FireCountdown(*rb.mLogic) = 8;
        // Without a started search the ball count below would say nothing, so a refusal ends the
        // test.
        ASSERT_TRUE(rb.mLogic->DoHelperShot(true));
        EXPECT_EQ(rb.mBoard->GetAIMgr()->Balls().size(), c.balls) << c.stage << "/" << c.level;
    }
}

// The percentage is the gain in the sums, not in the scores: 100 to 150 gives 50%, although the
// scores 50 and 90 would give 80%. It rounds up to the next ten, so a sum of 141 also reads 50%. A
// gain of 490% stays as it is, while 491% rounds to 500 and takes the maximum text. Where the own
// aim's sum is 0 there is nothing to divide by, and the plain text is used.
TEST(LogicMgrZen, ZenTexts)
{
    struct Case {
        const char* name;
        bool centre;
        bool chosen;
        int centreScore, centreSum, centreGoals;
        int chosenScore, chosenSum, chosenGoals;
        bool clearAll;
        std::wstring text;
    };
    const Case cases[] = {
        {"no centre ball", false, true, 0, 0, 0, 10, 10, 5, false, L"Zen Achieved!"},
        {"no chosen ball", true, false, 10, 10, 5, 0, 0, 0, false, L"No Improvement!"},
        {"own aim clears the level", true, true, 10, 10, 0, 99, 99, 0, false, L"No Improvement!"},
        {"as good", true, true, 50, 50, 5, 50, 50, 5, false, L"No Improvement!"},
        {"half again", true, true, 50, 100, 5, 90, 150, 5, false, L"50% More Zen!"},
        {"rounded up to ten", true, true, 50, 100, 5, 90, 141, 5, false, L"50% More Zen!"},
        {"490 stays", true, true, 50, 100, 5, 90, 590, 5, false, L"490% More Zen!"},
        {"rounds up to 500", true, true, 50, 100, 5, 90, 591, 5, false, L"MAXIMUM ZEN ACHIEVED!!"},
        {"better by clearing, sums equal", true, true, 90, 100, 5, 90, 100, 0, false, L"Zen Achieved!"},
        {"clearing counts not in clear-all", true, true, 90, 100, 5, 90, 100, 0, true, L"No Improvement!"},
        {"own aim scored nothing", true, true, 0, 0, 5, 90, 100, 5, false, L"Zen Achieved!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesBoard rb;
        AIMgr& ai = *rb.mBoard->GetAIMgr();
        rb.mLogic->SetClearAll(c.clearAll);
        // A pointer left empty stands for a search that produced no such ball, which the first two
        // rows rely on.
        SmartPtr<AIBall> centre;
        SmartPtr<AIBall> chosen;
        if (c.centre) {
            centre = new AIBall(&ai);
            centre->mScore = c.centreScore;
            centre->mZidSum = c.centreSum;
            centre->mGoalPegsLeft = c.centreGoals;
        }
        if (c.chosen) {
            chosen = new AIBall(&ai);
            chosen->mScore = c.chosenScore;
            chosen->mZidSum = c.chosenSum;
            chosen->mGoalPegsLeft = c.chosenGoals;
        }
        AIMgrStaging::SetOutcomeBalls(ai, centre, chosen);
        EXPECT_EQ(rb.mLogic->ChooseZenText(), c.text);
    }
}

// Each test starts from a loaded gun, a fixed seed and one zen turn, and then drives the real
// state machine with a click. The tests wait on states and frames in order, since each wait counts
// on from where the last one stopped.
class LogicMgrZenState : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRb = std::make_unique<RulesBoard>(777);
        mRb->BuildLevel();
        mRb->StartLevel();
        // A fatal failure here also skips the test body, so no test runs on a gun that is still
        // loading.
        ASSERT_TRUE(mRb->RunUntil([this] { return L().State() == LOGICSTATE_PRESHOT && L().GunLoadState() == 0; }));
        LogicMgrStaging::PowerTurns(L())[POWERUP_ZENBALL][0] = 1;
        mRb->Aim(200, 300);
    }
    void TearDown() override { mRb.reset(); }
    LogicMgr& L() { return *mRb->mLogic; }
    Board& B() { return *mRb->mBoard; }
    // One full click, press then release. Its position is not the aim point, which SetUp has
    // already fixed at 200, 300.
    void Release()
    {
        L().MouseDown(0, 0, 1, false, false);
        L().MouseUp(0, 0, 1, false);
    }

    std::unique_ptr<RulesBoard> mRb;
};

TEST_F(LogicMgrZenState, ZenSearchesThenFiresTheFoundShot)
{
    // Taken before the click, to show later that the search leaves the player's own aim as it was.
    const float own = L().AimAngle();
    Release();
    // The limit turns a state that is never reached into a failure instead of an endless loop.
    ASSERT_TRUE(mRb->RunUntil([this] { return L().State() == LOGICSTATE_ZENSHOT; }, 50));
    EXPECT_TRUE(B().GetGun()->mDoBouncyGuide);
    ASSERT_TRUE(mRb->RunUntil([this] { return L().StateFrame() == 1; }, 5));
    EXPECT_TRUE(HasText(B(), "Divining Best Shot..."));
    ASSERT_TRUE(mRb->RunUntil([this] { return L().StateFrame() == 130; }, 200));
    EXPECT_TRUE(L().ZenFlag());
    EXPECT_TRUE(B().GetAIMgr()->IsThinking());
    EXPECT_EQ(B().GetAIMgr()->Balls().size(), 241u);
    // Sparks already on the board are counted first, so that only those added at the handover are
    // measured.
    std::vector<Effect*> sparks;
    B().GetEffectMgr()->GetEffectsByType(sparks, FeverSpark);
    const size_t sparksBefore = sparks.size();
    // One simulated frame per update: the search hands over 500 updates on.
    ASSERT_TRUE(mRb->RunUntil([this] { return !L().ZenFlag(); }, 600));
    // The zen power gathers in around the loaded ball as the found aim shows.
    sparks.clear();
    B().GetEffectMgr()->GetEffectsByType(sparks, FeverSpark);
    EXPECT_EQ(sparks.size(), sparksBefore + 50);
    // The value is the frame at which the search ended. It must lie from 629 to 631, which is 500
    // updates after frame 130 with one frame of slack each way.
    const int finish = LogicMgrStaging::ZenValue(L());
    EXPECT_GE(finish, 130 + 499);
    EXPECT_LE(finish, 130 + 501);
    EXPECT_EQ(L().AimAngle(), own);
    // The found angle is held apart from the aim angle. The gun already points along it while the
    // state is still the zen shot, and the shot fired later must use the same value.
    const float found = LogicMgrStaging::AimDelta(L());
    EXPECT_EQ(B().GetGun()->mAngle, found);
    EXPECT_EQ(L().State(), LOGICSTATE_ZENSHOT);
    ASSERT_TRUE(mRb->RunUntil([this] { return L().State() == LOGICSTATE_SHOT; }, 40));
    EXPECT_EQ(LogicMgrStaging::ZenValue(L()), -1);
    ASSERT_FALSE(B().Balls().empty());
    EXPECT_EQ(B().GetGun()->mLastShotAngle, found);
}

// Replaying is switched on after the zen state begins but before frame 131, the point where a
// normal run would be searching. The result text then appears without any search.
TEST_F(LogicMgrZenState, ReplayShowsZenAchievedAndDoesNotFire)
{
    Release();
    ASSERT_TRUE(mRb->RunUntil([this] { return L().State() == LOGICSTATE_ZENSHOT; }, 50));
    L().SetReplaying(true);
    ASSERT_TRUE(mRb->RunUntil([this] { return L().StateFrame() == 131; }, 200));
    EXPECT_TRUE(HasText(B(), "Zen Achieved!"));
    EXPECT_FALSE(B().GetAIMgr()->IsThinking());
    // A hundred more updates are far beyond the 40 within which the other test fires after its
    // handover, so staying in the state means no shot comes by itself.
    mRb->Step(100);
    EXPECT_EQ(L().State(), LOGICSTATE_ZENSHOT);
}

} // namespace
