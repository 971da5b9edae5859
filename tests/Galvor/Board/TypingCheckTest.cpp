// Code-word matchers and what the completed words do on the board.

#include "Galvor/Board/TypingCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "support/BoardStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;

namespace {

// Feeds the text; the number of characters that completed the phrase.
int Feed(TypingCheck& check, const std::string& text)
{
    int done = 0;
    for (char c : text)
        done += check.Check(c) ? 1 : 0;
    return done;
}

TEST(TypingCheck, MatchesWholeWordsWhateverTheirCase)
{
    struct Case {
        const char* typed;
        int completions;
    };
    // In "lexlens" the x sends the position back to 0 and the following "lens" completes. In
    // "lelens" the second l fails against n and is used up by the reset, so the remaining "ens"
    // finds no start.
    const Case cases[] = {
        {"lens", 1},  {"LeNs", 1}, {"lexlens", 1},  {"lelens", 0},
        {"llens", 0}, {"len", 0},  {"lenslens", 2}, {"xlens", 1},
    };
    for (const Case& c : cases) {
        TypingCheck check("lens");
        EXPECT_EQ(Feed(check, c.typed), c.completions) << c.typed;
    }
    // A mismatching character is not tried again as a first character, so
    // "llens" never completes; the position starts over after a word.
    TypingCheck check("lens");
    Feed(check, "le");
    EXPECT_EQ(check.mPosition, 2);
    // A new phrase drops the progress made on the old one. With the position left at 2, "comet"
    // would be compared from its third letter.
    check.SetPhrase("comet");
    EXPECT_EQ(check.mPosition, 0);
    EXPECT_EQ(Feed(check, "comet"), 1);
    // A matcher without a phrase must not count every key as a completed word.
    TypingCheck empty;
    EXPECT_EQ(Feed(empty, "anything"), 0);
}

class CodeWords : public ::testing::Test {
protected:
    void Type(const std::string& text)
    {
        for (char c : text)
            rb.mBoard->KeyChar(static_cast<wchar_t>(c));
    }
    TandoTest::RulesBoard rb;
};

TEST_F(CodeWords, OptionsToggleAndShowTheirMessage)
{
    Board& b = *rb.mBoard;
    ASSERT_TRUE(b.IsZoomEnabled());
    Type("LENS");
    EXPECT_FALSE(b.IsZoomEnabled());
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(b.GetFloatingTextMgr()->GetTexts().size(), 1u);
    const FloatingText& t = b.GetFloatingTextMgr()->GetTexts().front();
    EXPECT_EQ(t.GetRawText(), "Zoom Disabled");
    EXPECT_EQ(t.mDuration, 110);
    EXPECT_EQ(t.mColor, 0xFFFF00);
    EXPECT_EQ(t.mVAlign, -1);
    Type("lens");
    EXPECT_TRUE(b.IsZoomEnabled());
    EXPECT_FALSE(b.IsShotSpeedUp());
    Type("felix");
    EXPECT_TRUE(b.IsShotSpeedUp());
    // The starting state is remembered rather than assumed, as the word only flips it.
    const bool shown = b.ShowsBackground();
    Type("harold");
    EXPECT_NE(b.ShowsBackground(), shown);
}

TEST_F(CodeWords, PauseStopsTheWordsAndASpaceUnpauses)
{
    Board& b = *rb.mBoard;
    b.Pause(true);
    // The zoom was on at the start, so its staying on shows that the word was ignored.
    Type("lens");
    EXPECT_TRUE(b.IsZoomEnabled());
    Type(" ");
    EXPECT_FALSE(b.IsPaused());
    // The space works both ways: the first one ended the pause and this one starts it again.
    Type(" ");
    EXPECT_TRUE(b.IsPaused());
    // With the pause lifted, only the dialog flag can be what stops the next word.
    b.Pause(false);
    // An intro or character dialog owns the keys.
    b.SetDialogUp(true);
    Type("lens");
    EXPECT_TRUE(b.IsZoomEnabled());
}

TEST_F(CodeWords, PowersNeedQuickPlayAndTheAim)
{
    Board& b = *rb.mBoard;
    LogicMgr& l = *rb.mLogic;
    rb.BuildLevel();
    rb.StartLevel();
    // The powers are tried while the player is aiming, so reaching this state is a precondition
    // for all that follows.
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }));
    // The aim is already right here, so only the game mode can refuse the word.
    b.SetGameMode(GameMode::Adventure);
    Type("mabel");
    EXPECT_EQ(l.GrantedPower(0), 0);
    b.SetGameMode(GameMode::QuickPlay);
    Type("mabel");
    EXPECT_EQ(l.GrantedPower(0), POWERUP_FLIPPERS);
    EXPECT_EQ(l.PowerTurns(POWERUP_FLIPPERS, 0), 1000);
    // Typing the word again takes the power back, and its 1000 turns drop to 0 with it.
    Type("mabel");
    EXPECT_EQ(l.GrantedPower(0), 0);
    EXPECT_EQ(l.PowerTurns(POWERUP_FLIPPERS, 0), 0);
    const bool hat = l.WearsHat();
    Type("oscar");
    EXPECT_NE(l.WearsHat(), hat);
}

TEST_F(CodeWords, HiddenLevelsOnlyInQuickPlayAndDuel)
{
    Board& b = *rb.mBoard;
    for (GameMode mode : {GameMode::Adventure, GameMode::Challenge, GameMode::SecondPackAdventure}) {
        b.SetGameMode(mode);
        // Cleared for each mode, so a flag set under one cannot be mistaken for another's result.
        BoardStaging::SetEasterEggLevel(b, false);
        Type("toronto");
        Type("marblegarden");
        EXPECT_FALSE(BoardStaging::IsEasterEggLevel(b)) << ToInt(mode);
    }
    b.SetGameMode(GameMode::QuickPlay);
    // The same board that refused in the loop accepts a word once the mode is changed, so the
    // refusals came from the mode.
    Type("comet");
    EXPECT_TRUE(BoardStaging::IsEasterEggLevel(b));
}

} // namespace
