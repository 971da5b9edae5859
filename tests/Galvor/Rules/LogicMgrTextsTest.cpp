// The rules' texts: the standard text, keeping it on the board, the power
// turns caption, the turn text, the tips for new players and the end of the
// intro's texts.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/FixedMetricsFont.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::FixedMetricsFont;
using TandoTest::RulesAppBoard;
using TandoTest::RulesBoard;

namespace {

// Measures the texts in the fonts the rules use: 10 pixels a character,
// 20 high, line spacing 24.
class MeasuredFonts {
public:
    // The old fonts are saved before the body puts mFont in their place. Declare this ahead of the
    // board in a test, so that it is destroyed after the board and the texts are measured with
    // mFont to the end.
    MeasuredFonts()
        : mOld6(Res().FONT_OVERLOAD12OUTLINE),
          mOldGrad(Res().FONT_OVERLOAD24GRAD2)
    {
        Res().FONT_OVERLOAD12OUTLINE = &mFont;
        Res().FONT_OVERLOAD24GRAD2 = &mFont;
    }
    // The resources are shared by the whole process; leaving &mFont in them would give later tests
    // a dangling pointer.
    ~MeasuredFonts()
    {
        Res().FONT_OVERLOAD12OUTLINE = mOld6;
        Res().FONT_OVERLOAD24GRAD2 = mOldGrad;
    }
    MeasuredFonts(const MeasuredFonts&) = delete;
    MeasuredFonts& operator=(const MeasuredFonts&) = delete;

    FixedMetricsFont mFont;
    Font* mOld6;
    Font* mOldGrad;
};

struct SidesCase {
    float x;
    const char* text;
    float expectedX;
};

// Each side keeps the full width of the widest line plus 10 free: ten characters at 10 pixels make
// 100, so x is held between 110 and 590.
TEST(LogicMgrTexts, AvoidSidesKeepsTheTextOnTheBoard)
{
    MeasuredFonts fonts;
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    const SidesCase cases[] = {
        {5.0f, "0123456789", 110.0f},                 // widest line 100
        {690.0f, "0123456789", 590.0f},               // 700 - 110
        {300.0f, "0123456789", 300.0f},               // room on both sides
        {5.0f, "abc\n0123456789\nde", 110.0f},        // the widest line counts
        {5.0f, "^00FF00^0123456789^oldclr^", 110.0f}, // colour marks take no room
    };
    for (const SidesCase& c : cases) {
        FloatingText* t = l.AddStandardText(c.text, c.x, 100.0f, -1);
        l.AvoidSides(t);
        EXPECT_FLOAT_EQ(t->mX, c.expectedX) << c.text;
    }
}

// The last argument is the font: -1 takes the default 6, while 16 is used as given.
TEST(LogicMgrTexts, StandardTextDefaults)
{
    RulesBoard rb;
    FloatingText* t = rb.mLogic->AddStandardText("Hi", 12.0f, 34.0f, -1);
    EXPECT_EQ(t->GetRawText(), "Hi");
    EXPECT_FLOAT_EQ(t->mX, 12.0f);
    EXPECT_FLOAT_EQ(t->mY, 34.0f);
    EXPECT_EQ(t->mFontId, 6);
    EXPECT_EQ(t->mColor, 0xffff00);
    EXPECT_FLOAT_EQ(t->mVelY, -0.1f);
    EXPECT_EQ(t->mDuration, 100);
    EXPECT_EQ(t->mLayer, 1);
    EXPECT_EQ(t->mShadowColor, 0u);
    EXPECT_EQ(rb.mLogic->AddStandardText("x", 0.0f, 0.0f, 16)->mFontId, 16);
}

// At zero turns or fewer there is no caption. One turn reads "Next Turn" with either flag; with
// more turns the flag decides whether "Next" stands before the number.
TEST(LogicMgrTexts, NextTurnCaption)
{
    struct Case {
        int turns;
        bool next;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, true, L""},
        {-2, false, L""},
        {1, true, L"Zen Ball\nNext Turn"},
        {1, false, L"Zen Ball\nNext Turn"},
        {3, true, L"Zen Ball\nNext 3 Turns"},
        {3, false, L"Zen Ball\n3 Turns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeNextTurnString(L"Zen Ball", c.turns, c.next), c.expected) << c.turns << c.next;
}

// A name with accents must come back as it went in, whatever the locale's
// multi-byte form: the caption is narrowed and widened one byte a character.
TEST(LogicMgrTexts, NextTurnCaptionKeepsAccents)
{
    const char* saved = std::setlocale(LC_CTYPE, nullptr);
    // setlocale returns a pointer to its own storage, which the calls below may overwrite, so the
    // name is copied.
    const std::string restore = saved ? saved : "C";
    for (const char* locale : {"C", "C.UTF-8"}) {
        if (!std::setlocale(LC_CTYPE, locale))
            continue;
        // U+00E9 fits into one byte and survives the way there and back. U+20AC does not fit, so a
        // question mark takes its place.
        EXPECT_EQ(MakeNextTurnString(L"Jos\u00e9", 1, true), L"Jos\u00e9\nNext Turn") << locale;
        EXPECT_EQ(MakeNextTurnString(L"\u20ac", 2, false), L"?\n2 Turns") << locale;
    }
    // The locale belongs to the process and would otherwise carry over into later tests.
    std::setlocale(LC_CTYPE, restore.c_str());
}

struct TurnTextCase {
    bool duel;
    int balls;
    const char* expected; // null: no text
};

// In a game for one the text comes only at three balls or fewer, and the last ball has its own
// wording. In a duel it names the player whose turn it is, at 6 balls as well as at the last.
TEST(LogicMgrTexts, TurnTextByBallsLeft)
{
    const TurnTextCase cases[] = {
        {false, 10, nullptr},     {false, 4, nullptr},     {false, 3, "3 Balls Left"},    {false, 2, "2 Balls Left"},
        {false, 1, "Last Ball!"}, {true, 6, "Ann's Turn"}, {true, 1, "Ann's Last Ball!"},
    };
    for (const TurnTextCase& c : cases) {
        RulesBoard rb;
        LogicMgr& l = *rb.mLogic;
        l.SetDuel(c.duel);
        l.SetPlayerName(1, "Ann");
        // Set before SetBalls, because the ball count goes to whoever is the current player. The
        // duel rows use player 1, so a text that took its name from player 0 would fail.
        LogicMgrStaging::CurPlayer(l) = c.duel ? 1 : 0;
        l.SetBalls(l.CurPlayer(), c.balls);
        l.DoBeginTurnText();
        FloatingText* t = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
        if (!c.expected) {
            EXPECT_EQ(t, nullptr) << c.balls;
            EXPECT_FALSE(rb.mBoard->GetFloatingTextMgr()->AnyActive());
            continue;
        }
        ASSERT_NE(t, nullptr) << c.expected;
        EXPECT_EQ(t->GetRawText(), c.expected);
        EXPECT_EQ(t->mFontId, 12);
        EXPECT_EQ(t->mDuration, 360);
        EXPECT_EQ(t->mFadeOutTicks, 30);
        EXPECT_EQ(t->mVAlign, -1);
        EXPECT_EQ(t->mColor, 0xffff00);
        ASSERT_FALSE(t->mScaleKeys.empty());
        EXPECT_FLOAT_EQ(t->mScaleKeys[0].mScale, 5.0f);
        // Starts under the launcher.
        EXPECT_FLOAT_EQ(t->mY, rb.mBoard->GetGun()->GetYPos() +
                                   static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_Y));
        // No shot yet: shows at once.
        EXPECT_EQ(t->mAge, 0);
    }
}

// There are two motions. In a game for one, after a first shot, the text waits 80 updates and then
// moves off at once. In a duel it shows without a wait but holds its place for 15 updates first.
TEST(LogicMgrTexts, TurnTextMotion)
{
    MeasuredFonts fonts;
    {
        RulesBoard rb;
        const int h = Tando::PhysicalDisplayHeight();
        LogicMgr& l = *rb.mLogic;
        l.SetBalls(0, 2);
        GameStats played = l.PlayerStats(0);
        // The shot count is what makes this text wait: with no shot taken its age starts at 0.
        played.mShots = 1;
        LogicMgrStaging::PlayerStats(l)[0] = played;
        l.DoBeginTurnText();
        FloatingText* t = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->mAge, -80);
        // From where it stands at its birth to the target in 30 updates.
        ASSERT_EQ(t->mPosKeys.size(), 2u);
        EXPECT_EQ(t->mPosKeys[0].mTick, 0);
        // "2 Balls Left" is 120 wide in the measuring font.
        EXPECT_FLOAT_EQ(t->mPosKeys[1].mPos.x, static_cast<float>(Tando::Layout().SCREEN_WIDTH / 2 - 60));
        EXPECT_FLOAT_EQ(t->mPosKeys[1].mPos.y,
                        static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_MOVETO_Y * 600 / h));
        EXPECT_EQ(t->mPosKeys[1].mTick, 30);
        ASSERT_EQ(t->mScaleKeys.size(), 2u);
        EXPECT_FLOAT_EQ(t->mScaleKeys[1].mScale, 1.0f);
        EXPECT_EQ(t->mScaleKeys[1].mTick, 29);
        EXPECT_FLOAT_EQ(t->mVelY, -0.1f);
    }
    {
        RulesBoard rb;
        const int h = Tando::PhysicalDisplayHeight();
        LogicMgr& l = *rb.mLogic;
        l.SetDuel(true);
        l.SetBalls(0, 5);
        GameStats played = l.PlayerStats(0);
        played.mShots = 4;
        LogicMgrStaging::PlayerStats(l)[0] = played;
        l.DoBeginTurnText();
        FloatingText* t = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetRawText(), "Player1's Turn");
        EXPECT_EQ(t->mAge, 0);
        // Held 15 updates, then 30 to the target.
        ASSERT_EQ(t->mPosKeys.size(), 3u);
        EXPECT_EQ(t->mPosKeys[1].mTick, 15);
        EXPECT_FLOAT_EQ(t->mPosKeys[2].mPos.x,
                        static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_MOVETO_X * 600 / h));
        EXPECT_FLOAT_EQ(t->mPosKeys[2].mPos.y,
                        static_cast<float>(Tando::Layout().LOGICMGR_BEGIN_TURN_TEXT_MOVETO_Y * 600 / h));
        EXPECT_EQ(t->mPosKeys[2].mTick, 45);
        ASSERT_EQ(t->mScaleKeys.size(), 5u);
        EXPECT_EQ(t->mScaleKeys[4].mTick, 35);
        EXPECT_FLOAT_EQ(t->mVelY, 0.0f);
    }
}

// A profile's board between turns, for the tips.
class TipBoard {
public:
    TipBoard()
    {
        // Twelve goal pegs and 8 balls lie above the counts that bring a tip: the peg tip wants 10
        // pegs or fewer, and the ball tip comes at 4 balls. Each test then adds only the condition
        // it is about.
        rb.mBoard->SetGameMode(GameMode::QuickPlay);
        for (int i = 0; i < 12; ++i)
            rb.AddPeg(60.0f + 30.0f * static_cast<float>(i), 300.0f, ZIDTYPE_GOAL);
        rb.StartLevel();
        l.SetBalls(0, 8);
    }

    // Returns whatever text the turn text id stands for. If no new tip is due but an older text is
    // still there, that older text comes back; null means there is neither.
    FloatingText* Tip()
    {
        l.DoBeginTurnTip(-1);
        return rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
    }

    RulesAppBoard rb;
    // Bound to rb's manager, so rb must stay declared before it.
    LogicMgr& l = *rb.mLogic;
};

TEST(LogicMgrTexts, NoTipWithoutAProfileInADuelOrForTheComputer)
{
    for (int which = 0; which < 3; ++which) {
        TipBoard b;
        // A free ball is reason enough for a tip, so only the case under test can hold it back.
        // The empty mask shows that a tip held back is not used up.
        LogicMgrStaging::GotFreeBall(b.l) = true;
        if (which == 0)
            b.rb.mApp->SetCurProfile(nullptr);
        if (which == 1)
            b.l.SetDuel(true);
        if (which == 2)
            b.l.SetComputer(0, true);
        EXPECT_EQ(b.Tip(), nullptr) << which;
        EXPECT_EQ(b.rb.mProfile.mTipsMask, 0u);
    }
}

// Two tips are due: the missed pegs and the 4 balls left. One call shows one tip and marks only
// that one in the profile, so the other is still free for the next call.
TEST(LogicMgrTexts, OneTipPerTurnInOrderEachOncePerProfile)
{
    TipBoard b;
    LogicMgrStaging::TotalMissShown(b.l) = true;
    b.l.SetBalls(0, 4);
    FloatingText* t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRawText().rfind("If you ^00FF00^don't hit any pegs", 0), 0u);
    // The failing condition touched nothing; tip 3 waits for a later turn.
    EXPECT_FALSE(b.rb.mProfile.IsTipSet(3));
    EXPECT_TRUE(b.rb.mProfile.IsTipSet(2));
    LogicMgrStaging::TotalMissShown(b.l) = false;
    t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRawText(), "You have ^00FF00^4 balls left!^oldclr^");
    EXPECT_EQ(t->mTipKind, 1);
    // Both shown: nothing more to say, and the last tip stays.
    const int id = LogicMgrStaging::TurnTextId(b.l);
    EXPECT_EQ(b.Tip()->mId, id);
}

TEST(LogicMgrTexts, ATipReplacesTheTurnText)
{
    TipBoard b;
    b.l.SetBalls(0, 3);
    // Three balls give a turn text, so there is one to replace. The tip removes it from the board
    // and takes over its id.
    b.l.DoBeginTurnText();
    const int turnText = LogicMgrStaging::TurnTextId(b.l);
    LogicMgrStaging::ShotScoreFreeBall(b.l) = true;
    FloatingText* t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(b.rb.mBoard->GetFloatingTextMgr()->GetTextById(turnText), nullptr);
    EXPECT_EQ(b.rb.mBoard->GetFloatingTextMgr()->GetTexts().size(), 1u);
    EXPECT_EQ(t->mColor, 0xffffff);
    EXPECT_FLOAT_EQ(t->mVelY, 0.0f);
    EXPECT_EQ(t->mDuration, 800);
    EXPECT_EQ(t->mFadeInTicks, 20);
    EXPECT_EQ(t->mFadeOutTicks, 30);
    EXPECT_TRUE(t->mBackShade);
    EXPECT_EQ(t->mTipKind, 0);
    EXPECT_EQ(t->mAge, -70);
    EXPECT_EQ(t->mFontId, 6);
    // At the launcher.
    EXPECT_FLOAT_EQ(t->mX, b.rb.mBoard->GetGun()->GetXPos());
    EXPECT_FLOAT_EQ(t->mY, b.rb.mBoard->GetGun()->GetYPos() + 110.0f);
}

TEST(LogicMgrTexts, APlacedTipHasItsTopLeftThere)
{
    MeasuredFonts fonts;
    TipBoard b;
    LogicMgrStaging::GotFreeBall(b.l) = true;
    FloatingText* t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mTipKind, 2);
    // Widest line (markup left out) and two lines of 20 high, 24 apart.
    const float widest = 10.0f * static_cast<float>(std::string("This returns the ball to the Raza-R-Udur!").size());
    // The longest line has 41 characters, so it is 410 wide. On a display 600 high the scale is 1
    // and the text lands at x = 20 + 205 = 225 and y = 110 + 22 = 132. Texts are placed by their
    // centre, hence the halves.
    const float scale = 600.0f / static_cast<float>(Tando::PhysicalDisplayHeight());
    EXPECT_FLOAT_EQ(t->mX, 20.0f + widest / 2.0f * scale);
    EXPECT_FLOAT_EQ(t->mY, 110.0f + 44.0f / 2.0f * scale);
}

TEST(LogicMgrTexts, GoalPegTipCountsThePegsLeft)
{
    // 10 is the highest count that brings the tip, 11 is already too many, and 1 has its own
    // wording.
    for (int left : {10, 1, 11}) {
        TipBoard b;
        b.rb.mBoard->SetGameMode(GameMode::Adventure);
        b.rb.mProfile.SetmMaxStage(0);
        b.rb.mProfile.SetmMaxLevel(0);
        while (static_cast<int>(b.l.LeftGoalPegs().size()) > left)
            LogicMgrStaging::RemoveLeftPeg(b.l, *b.l.LeftGoalPegs().begin());
        FloatingText* t = b.Tip();
        if (left > 10) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        if (left == 1)
            EXPECT_EQ(t->GetRawText().rfind("You have ^FF8800^ONE ORANGE ZID^oldclr^ to go!", 0), 0u);
        else
            EXPECT_EQ(t->GetRawText().rfind("You have ^FF8800^10 ORANGE PEGS^oldclr^ to go!", 0), 0u);
    }
}

TEST(LogicMgrTexts, SuperGuideTipWantsMoreThanOneTurn)
{
    TipBoard b;
    // One turn is too few. The call that finds this marks nothing, so the tip can still come when
    // the count is 2.
    LogicMgrStaging::PowerTurns(b.l)[POWERUP_GUIDE][0] = 1;
    EXPECT_EQ(b.Tip(), nullptr);
    LogicMgrStaging::PowerTurns(b.l)[POWERUP_GUIDE][0] = 2;
    FloatingText* t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRawText().rfind("Super Guide Tip:", 0), 0u);
}

TEST(LogicMgrTexts, AimTipComesTwiceAtMostOnTheFirstTenLevels)
{
    MeasuredFonts fonts;
    TipBoard b;
    // Both numbers count from zero and a stage has five levels: 1 * 5 + 4 = 9 is the tenth level,
    // the last to get the tip. Stage 2 with level 0 gives 10 and is too late.
    b.rb.mProfile.SetmMaxStage(1);
    b.rb.mProfile.SetmMaxLevel(4); // level 9
    // Marks the missed-pegs tip as already shown; it would otherwise take this turn ahead of the
    // aim tip.
    b.rb.mProfile.SetTip(2);
    LogicMgrStaging::TotalMissShown(b.l) = true;
    FloatingText* t = b.Tip();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mTipKind, 3);
    EXPECT_EQ(t->mDuration, 1500);
    EXPECT_EQ(t->GetRawText().rfind("Use your ^00ff00^finger^oldclr^", 0), 0u);
    // The arrow marks "finger" after "Use your ".
    EXPECT_EQ(t->mTipSpanStart, 90);
    // "Use your " has 9 characters, so 90 pixels, and "finger" adds 60. The colour marks count for
    // nothing.
    EXPECT_EQ(t->mTipSpanEnd, 150);
    EXPECT_EQ(t->mTipSpanHeight, 14);
    EXPECT_TRUE(b.rb.mProfile.IsTipSet(7));
    EXPECT_FALSE(b.rb.mProfile.IsTipSet(8));
    // A missed tap target can bring it once more.
    b.rb.mBoard->GetFloatingTextMgr()->Clear();
    LogicMgrStaging::TurnTextId(b.l) = 0;
    EXPECT_EQ(b.Tip(), nullptr);
    LogicMgrStaging::MissedTapTarget(b.l) = true;
    EXPECT_NE(b.Tip(), nullptr);
    EXPECT_TRUE(b.rb.mProfile.IsTipSet(8));
    b.rb.mBoard->GetFloatingTextMgr()->Clear();
    LogicMgrStaging::TurnTextId(b.l) = 0;
    EXPECT_EQ(b.Tip(), nullptr);

    // Past the tenth level it never shows.
    TipBoard later;
    later.rb.mProfile.SetmMaxStage(2);
    later.rb.mProfile.SetmMaxLevel(0);
    LogicMgrStaging::MissedTapTarget(later.l) = true;
    EXPECT_EQ(later.Tip(), nullptr);
    EXPECT_EQ(later.rb.mProfile.mTipsMask, 0u);
}

// A text still waiting is erased. One already on the screen stays but is aged past its end, so it
// goes in the next update. Both ids are cleared in either case.
TEST(LogicMgrTexts, IntroTextsEndOrGo)
{
    RulesBoard rb;
    LogicMgr& l = *rb.mLogic;
    FloatingTextMgr& texts = *rb.mBoard->GetFloatingTextMgr();
    // The pointer is read again after the second AddText, so the manager must not move its texts
    // when one is added.
    FloatingText* waiting = texts.AddText();
    waiting->mAge = -5;
    waiting->mDuration = 100;
    FloatingText* showing = texts.AddText();
    showing->mAge = 40;
    showing->mDuration = 360;
    LogicMgrStaging::TurnTextId(l) = waiting->mId;
    LogicMgrStaging::ScoreTextId(l) = showing->mId;
    const int showingId = showing->mId;
    l.FinishInitLevelText();
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
    EXPECT_EQ(LogicMgrStaging::ScoreTextId(l), 0);
    EXPECT_EQ(texts.GetTexts().size(), 1u);
    ASSERT_NE(texts.GetTextById(showingId), nullptr);
    // 1000 is past the duration of 360, so the update below ends the text.
    EXPECT_EQ(showing->mAge, 1000);
    texts.Update();
    EXPECT_FALSE(texts.AnyActive());
    // Ids of texts already gone are just forgotten.
    LogicMgrStaging::TurnTextId(l) = 999;
    l.FinishInitLevelText();
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
}

TEST(LogicMgrTexts, TheFirstTurnShowsItsTextAndLaterATip)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::QuickPlay);
    // No character dialog to wait for.
    PlayFieldStaging::MarkCharacterChosen(*rb.mBoard);
    rb.BuildLevel();
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    // Set after StartLevel, which deals out its own 10 balls. The tube keeps a count of its own
    // and is set to match.
    l.SetBalls(0, 4);
    rb.mBoard->GetInterfaceMgr()->SetNumBalls(4);
    // Runs the intro for a bounded number of updates, so a start that hangs fails the test instead
    // of looping.
    ASSERT_TRUE(rb.RunUntil([&] { return l.State() == LOGICSTATE_PRESHOT; }, 300));
    // With four balls no turn text: the tip comes at the next update.
    rb.Step();
    FloatingText* t = rb.mBoard->GetFloatingTextMgr()->GetTextById(LogicMgrStaging::TurnTextId(l));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRawText(), "You have ^00FF00^4 balls left!^oldclr^");
    // The flag drops once the tip has been handled, so later updates do not ask for it again.
    EXPECT_FALSE(LogicMgrStaging::TipPending(l));
}

} // namespace
