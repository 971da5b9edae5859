// What the rules draw: the corner caption's choice and placement with
// "Replay", the "Tap to Flip" hint, and the Electrobolt hint's glow targets.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "support/BoardPowersFixture.h"
#include "support/FixedMetricsFont.h"
#include "support/LogicMgrStaging.h"

using namespace Tando;
using TandoTest::PowerShot;

namespace {

// A font of 10-pixel characters and 20-pixel lines that notes each draw.
class RecordingFont : public TandoTest::FixedMetricsFont {
public:
    // One recorded draw. The color is kept as a packed integer so that it compares directly with
    // constants such as 0xFFFFFF00.
    struct Call {
        std::wstring text;
        int x, y;
        uint32_t color;
    };

    // The clip rectangle is ignored and nothing is painted, so a text is recorded wherever it is
    // placed.
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const TRect<int>&) override
    {
        mCalls.push_back({text, x, y, static_cast<uint32_t>(color.ToInt())});
    }

    std::vector<Call> mCalls;
};

// Fonts and the display height of a 768-pixel-high screen for one test.
class DrawTest : public ::testing::Test {
protected:
    // The resource fonts are shared by the whole program. They are swapped for the fixture's own
    // fonts and put back in TearDown, since pointers to members of this fixture would dangle in
    // later tests.
    void SetUp() override
    {
        mSaved10 = Res().FONT_OVERLOAD10OUTLINE;
        mSaved12 = Res().FONT_OVERLOAD12OUTLINE;
        Res().FONT_OVERLOAD10OUTLINE = &mFont10;
        Res().FONT_OVERLOAD12OUTLINE = &mFont12;
        mGraphics.SetClipRect(0, 0, 2000, 2000);
    }

    void TearDown() override
    {
        Res().FONT_OVERLOAD10OUTLINE = mSaved10;
        Res().FONT_OVERLOAD12OUTLINE = mSaved12;
    }

    RecordingFont mFont10;
    RecordingFont mFont12;
    Graphics mGraphics;
    Font* mSaved10 = nullptr;
    Font* mSaved12 = nullptr;
};

TEST(LogicMgrDrawCaption, OnePowerIsNamedByPriority)
{
    struct Row {
        bool tripler, hat;
        int zen, chain, fire;
        int otherPlayerZen;
        const wchar_t* caption;
    };
    // From top to bottom each row takes away the power that won the row before, giving the order
    // triple score, ZenBall, Electrobolt, Fireball, Magic Hat. In the last row the other player
    // alone has turns, and these give no caption.
    const Row rows[] = {
        {true, true, 2, 2, 2, 0, L"Triple Score"}, {false, true, 1, 1, 1, 0, L"ZenBall"},
        {false, true, 0, 3, 1, 0, L"Electrobolt"}, {false, true, 0, 0, 1, 0, L"Fireball"},
        {false, true, 0, 0, 0, 0, L"Magic Hat"},   {false, false, 0, 0, 0, 4, L""},
    };
    for (const Row& r : rows) {
        PowerShot s;
        s.rb.mDisplay->SetHeight(768); // the rules board starts at 600
        s.Start();
        // The old caption must be overwritten in every row, including the last, where the result
        // is empty.
        LogicMgrStaging::CornerText(s.l) = L"stale";
        LogicMgrStaging::TripleScore(s.l) = r.tripler;
        LogicMgrStaging::MagicHat(s.l) = r.hat;
        LogicMgrStaging::PowerTurns(s.l)[POWERUP_ZENBALL][0] = r.zen;
        LogicMgrStaging::PowerTurns(s.l)[POWERUP_CHAINLIGHTNING][0] = r.chain;
        LogicMgrStaging::PowerTurns(s.l)[POWERUP_FIREBALL][0] = r.fire;
        LogicMgrStaging::PowerTurns(s.l)[POWERUP_ZENBALL][1] = r.otherPlayerZen;
        s.l.CalcCornerDisplay();
        EXPECT_EQ(s.l.CornerText(), r.caption);
    }
}

TEST_F(DrawTest, ReplayAndCaptionShareTheCorners)
{
    struct Row {
        bool replay;
        const wchar_t* caption;
        std::vector<RecordingFont::Call> calls;
    };
    // Board at (75, 40, 650, 560) on a 768-high screen: left x 126, right
    // edge 897.28, top line 108, one 20-pixel font line lower 128.
    const std::vector<Row> rows = {
        {true, L"", {{L"Replay", 126, 108, 0xFFFFFF00u}, {L"Replay", 837, 108, 0xFFFFFF00u}}},
        {true,
         L"Fireball",
         {{L"Replay", 126, 108, 0xFFFFFF00u},
          {L"Replay", 817, 108, 0xFFFFFF00u},
          {L"Fireball", 126, 128, 0xFFFFFF00u},
          {L"Fireball", 817, 128, 0xFFFFFF00u}}},
        {true,
         L"Hat",
         {{L"Replay", 126, 108, 0xFFFFFF00u},
          {L"Replay", 837, 108, 0xFFFFFF00u},
          {L"Hat", 126, 128, 0xFFFFFF00u},
          {L"Hat", 867, 128, 0xFFFFFF00u}}},
        {false, L"Fireball", {{L"Fireball", 126, 108, 0xFFFFFF00u}, {L"Fireball", 817, 108, 0xFFFFFF00u}}},
        {false, L"", {}},
    };
    for (const Row& r : rows) {
        PowerShot s;
        s.rb.mDisplay->SetHeight(768); // the rules board starts at 600
        s.Start();
        s.l.SetReplaying(r.replay);
        LogicMgrStaging::CornerText(s.l) = r.caption;
        // The font outlives the rows, so calls from an earlier row or from starting the level have
        // to go before counting.
        mFont10.mCalls.clear();
        s.l.DrawBack(&mGraphics);
        // A mismatch stops the test here, because the loop below indexes both lists by the
        // expected length.
        ASSERT_EQ(mFont10.mCalls.size(), r.calls.size()) << r.replay << " " << r.calls.size();
        for (size_t i = 0; i < r.calls.size(); ++i) {
            EXPECT_EQ(mFont10.mCalls[i].text, r.calls[i].text);
            EXPECT_EQ(mFont10.mCalls[i].x, r.calls[i].x) << i;
            EXPECT_EQ(mFont10.mCalls[i].y, r.calls[i].y) << i;
            EXPECT_EQ(mFont10.mCalls[i].color, r.calls[i].color) << i;
        }
    }
}

TEST_F(DrawTest, FlipHintOnlyDuringALiveShot)
{
    struct Row {
        bool hint, replay;
        LogicState state;
        bool drawn;
    };
    // The first row meets all three conditions; each of the others breaks one: replaying, not yet
    // shooting, or no hint wanted.
    const Row rows[] = {{true, false, LOGICSTATE_SHOT, true},
                        {true, true, LOGICSTATE_SHOT, false},
                        {true, false, LOGICSTATE_PRESHOT, false},
                        {false, false, LOGICSTATE_SHOT, false}};
    for (const Row& r : rows) {
        PowerShot s;
        s.rb.mDisplay->SetHeight(768); // the rules board starts at 600
        s.Start();
        s.l.SetState(r.state);
        LogicMgrStaging::ShowFlipHint(s.l) = r.hint;
        s.l.SetReplaying(r.replay);
        // Cleared after the setup so that just this Draw call is counted.
        mFont12.mCalls.clear();
        s.l.Draw(&mGraphics);
        ASSERT_EQ(mFont12.mCalls.size(), r.drawn ? 2u : 0u);
        if (!r.drawn)
            continue;
        // The right margin is twice the left one.
        const int pad = Tando::Layout().LOGICMGR_TAP_TO_FLIP_PAD_X;
        EXPECT_EQ(mFont12.mCalls[0].text, L"Tap to Flip");
        // The screen is 768 / 600 = 1.28 times the board's units, so the board's sides at 75 and
        // 725 fall on 96 and 928. The right copy also gives up its own width, 11 characters of 10
        // pixels, to end at the margin.
        EXPECT_EQ(mFont12.mCalls[0].x, 96 + pad);
        EXPECT_EQ(mFont12.mCalls[1].x, 928 - 2 * pad - 110);
        EXPECT_EQ(mFont12.mCalls[0].y, Tando::Layout().LOGICMGR_TAP_TO_FLIP_Y);
        EXPECT_EQ(mFont12.mCalls[1].y, Tando::Layout().LOGICMGR_TAP_TO_FLIP_Y);
    }
}

TEST_F(DrawTest, ElectroboltHintSetsGlowTargetsEachFrame)
{
    PowerShot s;
    s.rb.mDisplay->SetHeight(768); // the rules board starts at 600
    s.rb.AddBucket(332.0f, 545.0f);
    Ball* aimed = s.Peg(325.0f, 200.0f);
    Ball* onLine = s.Peg(325.0f, 300.0f);
    Ball* far = s.Peg(100.0f, 300.0f);
    s.Start();
    // The rod 7 right of the aimed zid: the bolt's left edge runs straight
    // down through it and the peg below.
    s.l.Lightning()->mX = 332;
    s.l.Lightning()->mY = 540.0f;
    far->mZidInfo->mGlowTarget = 0.7f; // left over from an earlier frame

    // Draw rewrites the glow of all pegs: 2 for the aimed one, 1 for another peg on the bolt's
    // path, 0 for the rest. The reset is what removes the leftover 0.7; without it a peg would
    // keep glowing after the aim moved on.
    LogicMgrStaging::GuideTarget(s.l) = aimed;
    s.l.Draw(&mGraphics);
    EXPECT_EQ(aimed->mZidInfo->mGlowTarget, 2.0f);
    EXPECT_FLOAT_EQ(onLine->mZidInfo->mGlowTarget, 1.0f);
    EXPECT_EQ(far->mZidInfo->mGlowTarget, 0.0f);

    // With no target the reset still has to run, otherwise the two pegs lit by the previous call
    // would stay lit.
    LogicMgrStaging::GuideTarget(s.l) = nullptr;
    s.l.Draw(&mGraphics);
    for (Ball* peg : s.pegs)
        EXPECT_EQ(peg->mZidInfo->mGlowTarget, 0.0f);
}

TEST_F(DrawTest, BoardWithoutBucketHintsNothing)
{
    PowerShot s;
    s.rb.mDisplay->SetHeight(768); // the rules board starts at 600
    Ball* aimed = s.Peg(325.0f, 200.0f);
    Ball* onLine = s.Peg(325.0f, 300.0f);
    s.Start();
    // The rod stands in line with both pegs and a target is set, yet nothing glows. The hint
    // depends on a bucket being on the board, so drawing must cope with finding none.
    s.l.Lightning()->mY = 540.0f;
    s.l.Lightning()->mX = 325;
    LogicMgrStaging::GuideTarget(s.l) = aimed;
    s.l.Draw(&mGraphics);
    EXPECT_EQ(aimed->mZidInfo->mGlowTarget, 0.0f);
    EXPECT_EQ(onLine->mZidInfo->mGlowTarget, 0.0f);
}

} // namespace
