// The results dialog without GL: its set-up by mode and condition, the button
// routing against the application and the board, the tally's timeline, the
// measured content height, the duel race, the tip choice and the naming of
// new high-score entries.

#include "Galvor/Results/EndLevelDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GameFlow.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Results/ProgressScreen.h"
#include "Galvor/Results/ResultsScrollWidget.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/BoardStaging.h"
#include "support/CharacterMgrStaging.h"
#include "support/FixedMetricsFont.h"
#include "support/GalvorAppStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;

namespace {

// The application's restart question.
constexpr int RESTART_LEVEL_DIALOG = 6;

// A measuring font that remembers what it was asked to draw.
class RecordingFont : public TandoTest::FixedMetricsFont {
public:
    // Keeps the call instead of drawing it, so tests can pass a Graphics without an image. The
    // entries stand in the order of the calls, which lets a test pick the title as the first one.
    // The clip rectangle is dropped: text outside it is recorded too.
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const TRect<int>&) override
    {
        mDrawn.push_back({text, x, y, color});
    }
    // The copy takes the entries so far and then records into its own list, so what is drawn
    // through a duplicate does not show up in the original's mDrawn.
    Font* Duplicate() override { return new RecordingFont(*this); }

    struct Drawn {
        std::wstring text;
        int x, y;
        Color color;
    };
    // Grows until a test clears it, so a test that looks at a single draw empties it first.
    std::vector<Drawn> mDrawn;
};

// Gives each test a dialog over a real board and application, with the game's fonts replaced by
// one measuring font and the buttons wired to the application's flow. A test stages the score, the
// pegs and the challenge through the staging helpers, calls Init, and then reads the dialog's
// members or presses a button. Staging that Init reads has to come before it.
class EndLevelDialogTest : public ::testing::Test {
protected:
    // The fonts and sounds are replaced before the board and the dialog are built, so whatever
    // those look up while being built is already the replacement. The default state is an
    // adventure at stage 2, level 3.
    void SetUp() override
    {
        for (Font** font : Fonts()) {
            mSavedFonts.push_back(*font);
            *font = &mFont;
        }
        mSavedSounds[0] = Res().SOUND_SCORECOUNTER;
        mSavedSounds[1] = Res().SOUND_TING;
        // Two different ids let a test tell the counter from the ting in the list of played
        // sounds.
        Res().SOUND_SCORECOUNTER = 3001;
        Res().SOUND_TING = 3002;
        mRb = std::make_unique<TandoTest::RulesAppBoard>();
        mRb->mBoard->SetLevelName("");
        App()->SetGameMode(GameMode::Adventure);
        App()->SetCurStage(2);
        App()->SetCurLevel(3);
        mDialog = std::make_unique<EndLevelDialog>(mRb->mBoard.get());
        // The game's flow acts on the buttons, as for the boards it makes.
        mDialog->mListener = &GalvorAppStaging::GetGameFlow(*App());
    }

    // Undoes SetUp in reverse. The widget manager holds a plain pointer to a shown dialog, so the
    // dialog is taken off before it is destroyed. It goes before the board it was built on, and
    // the fonts are put back last, when nothing built with mFont is left.
    void TearDown() override
    {
        if (mDialog && mDialog->mManager != nullptr)
            mDialog->mManager->RemoveWidget(mDialog.get());
        mDialog.reset();
        mRb.reset();
        // Relies on Fonts() listing the slots in the same order as in SetUp, since the saved
        // pointers are matched by position.
        size_t i = 0;
        for (Font** font : Fonts())
            *font = mSavedFonts[i++];
        Res().SOUND_SCORECOUNTER = mSavedSounds[0];
        Res().SOUND_TING = mSavedSounds[1];
    }

    // Returns the addresses of the font slots, so the same list serves for saving, replacing and
    // restoring. A font the dialog uses that is missing here would keep its real value during the
    // tests.
    static std::vector<Font**> Fonts()
    {
        return {&Res().FONT_OVERLOAD16OUTLINE, &Res().FONT_OVERLOAD12OUTLINE, &Res().FONT_PLAIN,
                &Res().FONT_OVERLOAD24OUTLINE, &Res().FONT_OVERLOADMONO12};
    }

    GalvorApp* App() { return mRb->mApp.get(); }
    Board* TheBoard() { return mRb->mBoard.get(); }
    LogicMgr* Logic() { return mRb->mLogic; }
    // The dialog declares its buttons with a base type. The cast is unchecked and relies on the
    // dialog having created a GalvorButton.
    GalvorButton* Yes() { return static_cast<GalvorButton*>(mDialog->mYesButton); }
    GalvorButton* No() { return static_cast<GalvorButton*>(mDialog->mNoButton); }

    // The level is lost: a goal peg stays.
    void LoseLevel()
    {
        // Needed before Init, which reads the outcome from the goal pegs left. The board is shared
        // by the cases of a table, so a loop has to clear the set again or the next case is lost
        // too.
        LogicMgrStaging::LeftGoalPegs(*Logic()).insert(mRb->AddPeg(100.0f, 100.0f, Tando::ZIDTYPE_GOAL));
    }

    // Shows the dialog at rest on the widget manager, as the board does.
    void Show()
    {
        // Adding sets mManager, which TearDown looks at to take the dialog off again. A test that
        // reaches this more than once has to check mManager first, as a widget is added one time.
        App()->mWidgetManager->AddWidget(mDialog.get());
        mDialog->Resize(101, 0, 816, 768);
    }

    // Declared before the board and the dialog, so it is also destroyed after them should TearDown
    // not have run.
    RecordingFont mFont;
    std::vector<Font*> mSavedFonts;
    int mSavedSounds[2] = {0, 0};
    std::unique_ptr<TandoTest::RulesAppBoard> mRb;
    std::unique_ptr<EndLevelDialog> mDialog;
    // The board is given a plain pointer to this record, so changing it between cases changes what
    // the board sees.
    TrophyInfo mTrophy;
};

// One row of the table: the fields down to challengeLevel are staged before Init, those from
// header on are what the dialog should show afterwards.
struct ModeCase {
    const char* name;
    EndLevelMode mode;
    GameMode gameMode;
    int pack;
    int stage, level; // the application's, already advanced
    bool lost;
    bool cleared;
    bool duel;
    bool showTrophy;
    bool challenge; // a current challenge record
    int lives;      // the challenge's Lives setting
    int livesLeft;  // the board's
    int levels;     // the challenge's level count
    // Counted from 0, so the levels left are levels - challengeLevel - 1: with 3 levels, index 0
    // leaves 2 and index 1 leaves 1.
    int challengeLevel;
    const wchar_t* header;
    const wchar_t* body;
    bool yesShown;
    const wchar_t* yesLabel; // null: not checked
    bool noShown;
    const wchar_t* noLabel;
    bool extraShown;
    // Expected for "Next Level" and "Next Stage", but not for "Continue" after the first stage or
    // for "Grab Trophy!".
    bool playLook;
};

// Runs Init for the modes in turn and checks title, text, labels and buttons. The mode alone does
// not decide: a failed challenge without a current record falls back to the plain "Retry Level"
// form, and the line about lives appears only when the challenge grants more than one. With 3
// lives, 2 left give "You have 2 lives left." and 1 left gives "This is your last life.", while a
// challenge with 1 life says neither.
TEST_F(EndLevelDialogTest, ModeAndConditionSetTitleBodyLabelsAndButtons)
{
    const ModeCase cases[] = {
        {"next level",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Level Complete!",
         L"",
         false,
         nullptr,
         true,
         L"Next Level",
         false,
         true},
        {"all pegs cleared",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         0,
         2,
         3,
         false,
         true,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Level Cleared!",
         L"",
         false,
         nullptr,
         true,
         L"Next Level",
         false,
         true},
        {"first stage done",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         0,
         0,
         0,
         false,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Stage Complete!",
         L"",
         false,
         nullptr,
         true,
         L"Continue",
         false,
         false},
        {"later stage done",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         0,
         4,
         0,
         false,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Stage Complete!",
         L"",
         false,
         nullptr,
         true,
         L"Next Stage",
         false,
         true},
        {"quorls trophy",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1,
         14,
         2,
         false,
         false,
         false,
         true,
         false,
         1,
         1,
         0,
         0,
         L"Level Complete!",
         L"",
         false,
         nullptr,
         true,
         L"Grab Trophy!",
         false,
         false},
        {"quick play won",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Level Complete!",
         L"",
         true,
         L"Main Menu",
         true,
         L"Replay Level",
         true,
         false},
        {"quick play lost",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Try Again!",
         L"",
         true,
         L"Main Menu",
         true,
         L"Replay Level",
         true,
         false},
        {"duel result",
         EndLevelMode::Plain,
         GameMode::Duel,
         0,
         2,
         3,
         false,
         false,
         true,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Results",
         L"",
         true,
         L"Main Menu",
         true,
         L"Replay Level",
         true,
         false},
        {"adventure failed",
         EndLevelMode::Failed,
         GameMode::Adventure,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Try Again!",
         L"",
         false,
         nullptr,
         true,
         L"Retry Level",
         false,
         false},
        {"challenge failed",
         EndLevelMode::Failed,
         GameMode::Challenge,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         true,
         3,
         0,
         3,
         1,
         L"Try Again!",
         L"You ran out of lives.\n\nWould you like to retry the challenge?",
         true,
         L"Main Menu",
         true,
         L"Retry Challenge",
         false,
         false},
        {"failed without a record",
         EndLevelMode::Failed,
         GameMode::Challenge,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Try Again!",
         L"",
         false,
         nullptr,
         true,
         L"Retry Level",
         false,
         false},
        {"lives left",
         EndLevelMode::ChallengeLost,
         GameMode::Challenge,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         true,
         3,
         2,
         3,
         0,
         L"Continue Challenge?",
         L"Don't let this level stop you.  You can do it!\n\nYou have 2 lives left.",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"last life",
         EndLevelMode::ChallengeLost,
         GameMode::Challenge,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         true,
         3,
         1,
         3,
         0,
         L"Continue Challenge?",
         L"Don't let this level stop you.  You can do it!\n\nThis is your last life.",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"one-life challenge",
         EndLevelMode::ChallengeLost,
         GameMode::Challenge,
         0,
         2,
         3,
         true,
         false,
         false,
         false,
         true,
         1,
         1,
         3,
         0,
         L"Continue Challenge?",
         L"Don't let this level stop you.  You can do it!",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"two levels left",
         EndLevelMode::ChallengeDone,
         GameMode::Challenge,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         true,
         1,
         1,
         3,
         0,
         L"Level Done",
         L"There are 2 levels left in this challenge.",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"one level left",
         EndLevelMode::ChallengeDone,
         GameMode::Challenge,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         true,
         1,
         1,
         3,
         1,
         L"Level Done",
         L"There is 1 level left in this challenge.",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"levels left without a record",
         EndLevelMode::ChallengeDone,
         GameMode::Challenge,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         false,
         1,
         1,
         0,
         0,
         L"Level Done",
         L"There are 0 levels left in this challenge.",
         true,
         L"Restart",
         true,
         L"Continue",
         false,
         false},
        {"level passed",
         EndLevelMode::ChallengePassed,
         GameMode::Challenge,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         true,
         1,
         1,
         3,
         0,
         L"Level Passed!",
         L"You're doing great.  Keep up the excellent work on the next level!",
         true,
         L"Continue",
         false,
         nullptr,
         false,
         false},
        {"level passed, quorls trophy",
         EndLevelMode::ChallengePassed,
         GameMode::Challenge,
         1,
         14,
         3,
         false,
         false,
         false,
         true,
         true,
         1,
         1,
         3,
         0,
         L"Level Passed!",
         L"You're doing great.  Keep up the excellent work on the next level!",
         true,
         L"Continue",
         true,
         L"Grab Trophy!",
         false,
         false},
        {"challenge beaten",
         EndLevelMode::ChallengeBeaten,
         GameMode::Challenge,
         0,
         2,
         3,
         false,
         false,
         false,
         false,
         true,
         1,
         1,
         3,
         2,
         L"Way to Go!",
         L"Yay!  You beat the challenge!",
         true,
         L"Trophy Menu",
         false,
         nullptr,
         false,
         false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that labels and button states of the previous mode cannot
        // satisfy the next one. The board and the application stay, which is why everything staged
        // on them is set again below.
        mDialog = std::make_unique<EndLevelDialog>(TheBoard());
        // Has to come before LoseLevel further down: it removes the goal peg of an earlier lost
        // case.
        LogicMgrStaging::LeftGoalPegs(*Logic()).clear();
        App()->SetLevelPack(c.pack);
        App()->SetGameMode(c.gameMode);
        App()->SetCurStage(c.stage);
        App()->SetCurLevel(c.level);
        LogicMgrStaging::ClearedAllPegs(*Logic()) = c.cleared;
        Logic()->SetDuel(c.duel);
        if (c.lost)
            LoseLevel();
        mTrophy = TrophyInfo();
        mTrophy.mLives = c.lives;
        mTrophy.mLevels.assign(static_cast<size_t>(c.levels), "level");
        // Null stands for having no challenge record, which the dialog must cope with in challenge
        // mode: the levels left then read 0.
        PlayFieldStaging::SetTrophy(*TheBoard(), c.challenge ? &mTrophy : nullptr);
        BoardStaging::SetChallengeLives(*TheBoard(), c.livesLeft);
        TheBoard()->SetChallengeLevel(c.challengeLevel);
        // Set ahead of Init because the "Grab Trophy!" label depends on it.
        mDialog->mShowTrophy = c.showTrophy;

        mDialog->Init(c.mode, nullptr);

        EXPECT_EQ(mDialog->mHeader, c.header);
        EXPECT_EQ(mDialog->mResultText, c.body);
        EXPECT_EQ(Yes()->mVisible, c.yesShown);
        // The flag keeps what Init chose, while mVisible is the current state. SetVisible needs
        // the flag to bring back the right buttons after hiding.
        EXPECT_EQ(mDialog->mShowYesButton, c.yesShown);
        if (c.yesLabel != nullptr) {
            EXPECT_EQ(Yes()->mLabel, c.yesLabel);
        }
        EXPECT_EQ(No()->mVisible, c.noShown);
        EXPECT_EQ(mDialog->mShowNoButton, c.noShown);
        if (c.noLabel != nullptr) {
            EXPECT_EQ(No()->mLabel, c.noLabel);
        }
        EXPECT_EQ(mDialog->mNewLevelButton->mVisible, c.extraShown);
        if (c.extraShown) {
            EXPECT_EQ(mDialog->mNewLevelButton->mLabel, L"Play New Level");
        }
        EXPECT_EQ(mDialog->mPlayButtonLook, c.playLook);
        EXPECT_EQ(mDialog->mWidth, Tando::Layout().END_LEVEL_W);
    }
}

// The reasons are tried in a fixed order: score required, score ceiling, two players, clear the
// level, lives, style points, orange pegs. The early rows therefore keep clearLevel set and 3
// lives, which would give a reason of their own if the earlier one did not win. The two-player row
// shows that a match can also mean no reason at all, with just the question left.
TEST_F(EndLevelDialogTest, ChallengeFailureReasonsFirstMatchWins)
{
    struct Case {
        const char* name;
        int scoreReq, scoreCeil;
        bool duel, clearLevel;
        int lives, styleReq;
        bool noForceWin, fever;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"score required", 50000, 0, false, true, 3, 0, false, false, L"You didn't get 50,000 points.\n\n"},
        {"ceiling", 0, 500, false, true, 3, 0, false, false, L"You didn't stay under 500 points.\n\n"},
        {"two players", 0, 0, true, true, 3, 0, false, false, L""},
        {"clear the level", 0, 0, false, true, 3, 0, false, false,
         L"You didn't clear all of the pegs on the level.\n\n"},
        {"out of lives", 0, 0, false, false, 3, 0, false, false, L"You ran out of lives.\n\n"},
        {"style points", 0, 0, false, false, 1, 20000, false, false, L"You didn't get 20,000 style points.\n\n"},
        {"no fever", 0, 0, false, false, 1, 0, false, false,
         L"You didn't clear all of the orange pegs on the level.\n\n"},
        {"fever reached", 0, 0, false, false, 1, 0, false, true, L""},
        {"no forced win", 0, 0, false, false, 1, 0, true, false, L""},
    };
    App()->SetGameMode(GameMode::Challenge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTrophy = TrophyInfo();
        mTrophy.mScoreReq = c.scoreReq;
        mTrophy.mScoreCeil = c.scoreCeil;
        mTrophy.mClearLevel = c.clearLevel;
        mTrophy.mLives = c.lives;
        mTrophy.mStyleScoreReq = c.styleReq;
        mTrophy.mNoForceWin = c.noForceWin;
        PlayFieldStaging::SetTrophy(*TheBoard(), &mTrophy);
        // The fixed scores make the staged limits fail: 1,000 is below the required 50,000 and
        // above the ceiling of 500, and the 5,000 style points set below fall short of 20,000.
        LogicMgrStaging::Score(*Logic())[0] = 1000;
        Logic()->SetDuel(c.duel);
        LogicMgrStaging::Fever(*Logic()) = c.fever;
        LogicMgrStaging::StyleScoreTotal(*Logic()) = 5000;
        // Init runs again on the same dialog, so this also checks that the text is built anew and
        // not added to the previous case's.
        mDialog->Init(EndLevelMode::Failed, nullptr);
        EXPECT_EQ(mDialog->mResultText, std::wstring(c.reason) + L"Would you like to retry the challenge?");
    }
}

// One button press: the fields down to dialogStage set up the situation, the rest is what must
// have happened after it.
struct RouteCase {
    const char* name;
    EndLevelMode mode;
    GameMode gameMode;
    // 1000 presses the yes button, 1001 the no button, 0 the extra new-level button and 1 opens
    // the character dialog.
    int button;
    int stage, level; // the application's
    int maxStage;
    bool story;
    int winCount;
    bool showTrophy, trophiesWon;
    // When not negative it is written over mStage after Init, which sets that member itself. -1
    // leaves Init's value.
    int dialogStage; // the dialog's stage after Init (Quorls rules)
    // The expected screens as text. The number in brackets is read out in the loop and compared
    // with the destination the open screen holds.
    std::vector<std::string> requests;
    // How many times the board is restarted by the press, taken as the growth of its retry count.
    int resets;
    int trophyScreens;
    int storyScreens;
    int challengeLevel; // expected, from 1
    int characterDialogs;
};

// Presses one button for each case and looks at where the application and the board ended up. What
// a button does depends on the mode as well as on its id: the no button restarts the level after a
// failure, but leads to the trophy room when a new stage was reached, or to the story when one is
// due.
TEST_F(EndLevelDialogTest, ButtonsRouteToTheApplicationAndBoard)
{
    const RouteCase cases[] = {
        {"restart asks first",
         EndLevelMode::ChallengeLost,
         GameMode::Challenge,
         1000,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {"DoConfirmRestartLevelDialog(0)"},
         0,
         0,
         0,
         1,
         0},
        {"restart of a done level asks first",
         EndLevelMode::ChallengeDone,
         GameMode::Challenge,
         1000,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {"DoConfirmRestartLevelDialog(0)"},
         0,
         0,
         0,
         1,
         0},
        {"next challenge level",
         EndLevelMode::ChallengePassed,
         GameMode::Challenge,
         1000,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         2,
         0},
        {"trophy menu",
         EndLevelMode::ChallengeBeaten,
         GameMode::Challenge,
         1000,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         0,
         1,
         0,
         1,
         0},
        {"main menu",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         1000,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {"ShowMainMenu"},
         0,
         0,
         0,
         1,
         0},
        {"retry the challenge",
         EndLevelMode::Failed,
         GameMode::Challenge,
         1001,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         0,
         0},
        {"continue the challenge",
         EndLevelMode::ChallengeDone,
         GameMode::Challenge,
         1001,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         2,
         0},
        {"new stage reached",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         1001,
         3,
         0,
         3,
         true,
         0,
         false,
         false,
         -1,
         {"ShowTrophyRoom(2)"},
         0,
         0,
         0,
         1,
         0},
        {"story due",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         1001,
         3,
         2,
         3,
         true,
         0,
         false,
         false,
         -1,
         {},
         0,
         0,
         1,
         1,
         0},
        {"next adventure level",
         EndLevelMode::Beaten,
         GameMode::Adventure,
         1001,
         3,
         2,
         3,
         false,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         1,
         0},
        {"retry adventure level",
         EndLevelMode::Failed,
         GameMode::Adventure,
         1001,
         3,
         2,
         3,
         true,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         1,
         0},
        {"replay quick play",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         1001,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         1,
         0,
         0,
         1,
         0},
        {"new level",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         0,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {"ShowLevelScreen(0,0,0)"},
         0,
         0,
         0,
         1,
         0},
        {"challenge picker",
         EndLevelMode::Plain,
         GameMode::Challenge,
         0,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         0,
         1,
         0,
         1,
         0},
        {"character dialog",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         1,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         0,
         0,
         0,
         1,
         1},
        {"other ids do nothing more",
         EndLevelMode::Plain,
         GameMode::QuickPlay,
         7,
         2,
         3,
         9,
         false,
         0,
         false,
         false,
         -1,
         {},
         0,
         0,
         0,
         1,
         0},
        {"quorls story, first time, progress room",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         14,
         2,
         14,
         true,
         0,
         false,
         false,
         14,
         {"ShowProgressScreen(1)"},
         0,
         0,
         0,
         1,
         0},
        {"quorls story, trophy won",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         14,
         2,
         14,
         true,
         0,
         true,
         true,
         14,
         {},
         1,
         0,
         1,
         1,
         0},
        {"quorls last stage, no new trophy",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         22,
         4,
         22,
         true,
         0,
         false,
         false,
         22,
         {"ShowProgressScreen(2)"},
         0,
         0,
         0,
         1,
         0},
        {"quorls story, won before",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         14,
         2,
         14,
         true,
         2,
         false,
         false,
         14,
         {},
         1,
         0,
         1,
         1,
         0},
        {"quorls trophy held, no story",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         14,
         2,
         14,
         false,
         2,
         true,
         false,
         14,
         {"ShowProgressScreen(1)"},
         1,
         0,
         0,
         1,
         0},
        {"quorls next level",
         EndLevelMode::Beaten,
         GameMode::SecondPackAdventure,
         1001,
         14,
         2,
         14,
         false,
         2,
         false,
         false,
         14,
         {},
         1,
         0,
         0,
         1,
         0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        mDialog = std::make_unique<EndLevelDialog>(TheBoard());
        // The dialog from SetUp was replaced, and its listener went with it. Without one a press
        // would route nowhere.
        mDialog->mListener = &GalvorAppStaging::GetGameFlow(*App());
        App()->SetLevelPack(c.gameMode == GameMode::SecondPackAdventure ? 1 : 0);
        App()->SetGameMode(c.gameMode);
        App()->SetCurStage(c.stage);
        App()->SetCurLevel(c.level);
        mRb->mProfile.SetmMaxStage(c.maxStage);
        mRb->mProfile.SetmNeedShowStory(c.story);
        mRb->mProfile.SetmAdventureWinCount(c.winCount);
        mTrophy = TrophyInfo();
        mTrophy.mLevels.assign(3, "level");
        PlayFieldStaging::SetTrophy(*TheBoard(), c.gameMode == GameMode::Challenge ? &mTrophy : nullptr);
        // Starting from 1 makes the three outcomes differ: going on gives 2, retrying the
        // challenge gives 0, and anything else leaves 1.
        TheBoard()->SetChallengeLevel(1);
        TheBoard()->SetLevelAttempts(4);
        if (c.mode == EndLevelMode::Failed)
            LoseLevel();
        mDialog->Init(c.mode, nullptr);
        // These come after Init, so that the press is judged on exactly the values in the table
        // and not on what Init worked out.
        if (c.dialogStage >= 0)
            mDialog->mStage = c.dialogStage;
        // Read again when the button is pressed: the last two cases differ in this value alone,
        // and one opens the progress screen while the other just goes on to the next level.
        mDialog->mShowTrophy = c.showTrophy;
        mDialog->mTrophiesWon = c.trophiesWon;
        // The board lives through all the cases and its counters keep growing, so the state before
        // the press is noted and differences are compared afterwards.
        const int retries = TheBoard()->Retries();
        const Widget* trophyScreen = GalvorAppStaging::CurTrophyScreen(*App());
        // The story screen is real: one left by an earlier case goes first.
        App()->CleanupScreen(App()->CurStoryScreen());
        GalvorAppStaging::SetCurStoryScreen(*App(), nullptr);
        // Works off the deletions left by earlier cases before the press, so that they do not mix
        // with what the press brings about.
        App()->ProcessSafeDeleteList();
        const int characterDialogs = BoardStaging::CharacterDialogsShown(*TheBoard());

        mDialog->ButtonDepress(c.button);

        // Every screen and question is the application's own now: each is
        // checked where it shows.
        int trophyRoom = -1;
        // -1 means that this screen is not expected. The same -1 stands for an absent screen in
        // the comparisons below, so a single check covers both whether the screen is there and
        // which number it carries.
        int progressScreen = -1;
        int restartAt = -1;
        for (const std::string& request : c.requests) {
            // A pattern that does not match fails at its literal text and leaves its variable
            // alone, so one request sets one of the three numbers.
            if (std::sscanf(request.c_str(), "ShowTrophyRoom(%d)", &trophyRoom) == 1 ||
                std::sscanf(request.c_str(), "ShowProgressScreen(%d)", &progressScreen) == 1 ||
                std::sscanf(request.c_str(), "DoConfirmRestartLevelDialog(%d)", &restartAt) == 1)
                continue;
            // The requests without a number to compare arrive here, and a misspelt request in the
            // table fails instead of being passed over.
            EXPECT_TRUE(request == "ShowMainMenu" || request.rfind("ShowLevelScreen", 0) == 0) << request;
        }
        EXPECT_EQ(App()->GetDialog(RESTART_LEVEL_DIALOG) != nullptr, restartAt >= 0);
        // Closes the question, if there is one, so that the next case does not find it still open.
        App()->KillDialog(RESTART_LEVEL_DIALOG, true, true);
        auto* room = dynamic_cast<TrophyRoom*>(GalvorAppStaging::CurTrophyRoom(*App()));
        auto* progress = dynamic_cast<ProgressScreen*>(GalvorAppStaging::CurProgressScreen(*App()));
        EXPECT_EQ(room != nullptr ? static_cast<int>(room->mDestination) : -1, trophyRoom);
        EXPECT_EQ(progress != nullptr ? static_cast<int>(progress->mCloseTo) : -1, progressScreen);
        // An earlier case may have left a challenge picker behind, so being present is not enough:
        // it has to be another one than before the press.
        const bool newPicker = GalvorAppStaging::CurTrophyScreen(*App()) != nullptr &&
                               GalvorAppStaging::CurTrophyScreen(*App()) != trophyScreen;
        EXPECT_EQ(newPicker, c.trophyScreens == 1);
        EXPECT_EQ(dynamic_cast<StoryScreen*>(App()->CurStoryScreen()) != nullptr ? 1 : 0, c.storyScreens);
        // Clears the screens the press opened, after they have been looked at and before the next
        // case starts.
        App()->CleanupScreens(false, false);
        EXPECT_EQ(TheBoard()->Retries() - retries, c.resets);
        EXPECT_EQ(BoardStaging::CharacterDialogsShown(*TheBoard()) - characterDialogs, c.characterDialogs);
        // Other modes do not use the challenge level, and their rows carry a filler value.
        if (c.gameMode == GameMode::Challenge) {
            EXPECT_EQ(TheBoard()->ChallengeLevel(), c.challengeLevel);
        }
        LogicMgrStaging::LeftGoalPegs(*Logic()).clear();
    }
}

// Retrying after a failure begins the whole challenge again and not the level it ended on: level 2
// goes back to 0. The attempts start over as well, from the 5 staged here to 1, where a mere
// restart would have counted on.
TEST_F(EndLevelDialogTest, RetryingAChallengeStartsItsAttemptsAgain)
{
    App()->SetGameMode(GameMode::Challenge);
    mTrophy.mLevels.assign(3, "level");
    PlayFieldStaging::SetTrophy(*TheBoard(), &mTrophy);
    TheBoard()->SetChallengeLevel(2);
    TheBoard()->SetLevelAttempts(5);
    LoseLevel();
    mDialog->Init(EndLevelMode::Failed, nullptr);
    mDialog->ButtonDepress(EndLevelDialog::ButtonIdNo);
    EXPECT_EQ(TheBoard()->ChallengeLevel(), 0);
    // The reset that follows counts the first attempt.
    EXPECT_EQ(BoardStaging::LevelAttempts(*TheBoard()), 1);
}

TEST_F(EndLevelDialogTest, AnyButtonStopsTheNewEntryFlashingAndTheMusic)
{
    std::list<HighScoreEntry> scores(3);
    scores.front().mIsNew = true;
    App()->SetGameMode(GameMode::QuickPlay);
    App()->PlayMusic(5, true);
    // Makes sure there is menu music to stop, as the check at the end would otherwise pass without
    // any effect of the press.
    App()->PlayMenuMusic();
    mDialog->Init(EndLevelMode::Plain, &scores);
    // 42 belongs to no button of the dialog, so what follows happens for a press as such and
    // before any routing by id.
    mDialog->ButtonDepress(42);
    for (const HighScoreEntry& entry : scores)
        EXPECT_FALSE(entry.mIsNew);
    // The music was stopped.
    EXPECT_FALSE(GalvorAppStaging::MenuMusicPlaying(*App()));
}

// Showing the dialog again must not simply show both buttons. A beaten adventure level offers the
// no button alone, and the hidden yes button has to stay hidden after the round trip.
TEST_F(EndLevelDialogTest, HidingAndShowingBringsBackOnlyTheButtonsInitShowed)
{
    App()->SetGameMode(GameMode::Adventure);
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    mDialog->SetVisible(false);
    EXPECT_FALSE(Yes()->mVisible);
    EXPECT_FALSE(No()->mVisible);
    mDialog->SetVisible(true);
    EXPECT_FALSE(Yes()->mVisible);
    EXPECT_TRUE(No()->mVisible);
}

TEST_F(EndLevelDialogTest, LayoutOfTheButtonRows)
{
    // Three buttons: yes and no side by side above the centred, wider extra.
    App()->SetGameMode(GameMode::QuickPlay);
    mDialog->Init(EndLevelMode::Plain, nullptr);
    mDialog->Resize(101, 0, 816, 768);
    EXPECT_EQ(Yes()->mY, No()->mY);
    EXPECT_LT(Yes()->mX, No()->mX);
    GalvorButton* extra = mDialog->mNewLevelButton;
    EXPECT_EQ(extra->mWidth, Tando::Layout().END_LEVEL_EXTRA_BUTTON_W);
    // The extra button is placed in the dialog's own coordinates, so its centre is 816 / 2 = 408
    // without the dialog's x. Yes and no are placed in screen coordinates, which is why the check
    // of the no button further down adds 101.
    EXPECT_EQ(extra->mX, 816 / 2 - Tando::Layout().END_LEVEL_EXTRA_BUTTON_W / 2);
    EXPECT_EQ(extra->mY, Yes()->mY + Yes()->mHeight + 5);
    // The scroll view is measured from the dialog and the yes button from the screen. The two can
    // be compared here because the dialog stands at y 0.
    const int scrollBottom = mDialog->mScrollWidget->mY + mDialog->mScrollWidget->mHeight;
    EXPECT_EQ(scrollBottom, Yes()->mY - Tando::Layout().END_LEVEL_SCROLL_GAP_H);
    EXPECT_EQ(mDialog->mScrollWidget->mWidth, Tando::Layout().END_LEVEL_SCROLL_W);

    // One button: the no button centred in the play-button look, raised.
    App()->SetGameMode(GameMode::Adventure);
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    // Init changes which buttons there are, and the following Resize places them anew for that
    // set.
    mDialog->Resize(101, 0, 816, 768);
    // The yes button is hidden in this mode but still laid out, so its top marks the normal row
    // above which the single button is raised.
    const int yesTop = Yes()->mY;
    EXPECT_EQ(No()->mX, 101 + 816 / 2 - Tando::Layout().END_LEVEL_BUTTON_W / 2);
    EXPECT_EQ(No()->mWidth, Tando::Layout().END_LEVEL_BUTTON_W);
    EXPECT_EQ(No()->mY, yesTop - Tando::Layout().END_LEVEL_GAP_H);
}

// The counted values and sounds of every update of a won adventure level.
struct TallyStep {
    int levelShown;
    int totalShown;
    // The updates still to wait before counting goes on.
    int delay;
};

// The profile's adventure score already contains the level just won, so the total starts at
// 104,000 - 4,000 = 100,000 and climbs together with the level score. The count goes in steps of
// 1,500, and the last step is cut to what remains: 1,500, 3,000, 4,000. Changing the step or the
// waiting time moves all the indexes below.
TEST_F(EndLevelDialogTest, TallyCountsTheLevelScoreUpThenPauses)
{
    App()->SetGameMode(GameMode::Adventure);
    App()->SetCurStage(2);
    App()->SetCurLevel(3);
    // An adventure won before keeps this from being a first playthrough, whose tally starts 30
    // updates later.
    mRb->mProfile.SetmAdventureWinCount(1);
    mRb->mProfile.SetmAdventureScore(104000);
    LogicMgrStaging::Score(*Logic())[0] = 4000;
    LogicMgrStaging::LevelReplay(*Logic()) = 0;
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    ASSERT_FALSE(mDialog->mFirstPlaythrough);
    EXPECT_EQ(mDialog->mTotalScoreShown, 100000);
    EXPECT_EQ(mDialog->mLevelScoreShown, 0);
    Show();

    std::vector<TallyStep> seen;
    for (int i = 0; i < 70; ++i) {
        mDialog->Update();
        seen.push_back({mDialog->mLevelScoreShown, mDialog->mTotalScoreShown, mDialog->mTallyDelay});
    }
    // 15 updates of waiting, then 1500, 1500 and 1000, then the 50-update pause.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)].levelShown, 0) << i;
    EXPECT_EQ(seen[15].levelShown, 1500);
    EXPECT_EQ(seen[16].levelShown, 3000);
    EXPECT_EQ(seen[17].levelShown, 4000);
    EXPECT_EQ(seen[17].totalShown, 104000);
    EXPECT_EQ(seen[17].delay, 50);
    EXPECT_EQ(seen[69].levelShown, 4000);
    // The overlay's total follows the count.
    EXPECT_EQ(TheBoard()->GetInterfaceMgr()->AdventureScore(), 104000);
}

// Drives the tally with values set by hand after Init, as the adventure's last level has a
// timeline of its own. The 3,000 points take the updates 15 and 16, 50 updates of pause follow,
// and the efficiency bonus makes its first step of 100,000 at update 67. It then rests for 100
// updates and finishes with 100,000 and the remaining 50,000.
TEST_F(EndLevelDialogTest, TallyOfTheAdventuresLastLevelPausesBeforeTheTingAndRaisesThePitch)
{
    App()->SetGameMode(GameMode::Adventure);
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    // The level completed the adventure: no try bonus, an efficiency bonus.
    mDialog->mFirstPlaythrough = false;
    mDialog->mJustWonAdventure = true;
    // The target and the shown value are set in pairs: the tally counts a shown value up until it
    // meets its target, and a pair that is already equal, such as the try bonus here, has nothing
    // to count.
    mDialog->mShotPoints = 3000;
    mDialog->mLevelScore = 3000;
    mDialog->mShotPointsShown = mDialog->mLevelScoreShown = 0;
    mDialog->mTryBonus = mDialog->mTryBonusShown = 0;
    mDialog->mFeverPoints = mDialog->mFeverPointsShown = 0;
    mDialog->mStylePoints = mDialog->mStylePointsShown = 0;
    mDialog->mEfficiencyBonus = 250000;
    mDialog->mEfficiencyBonusShown = 0;
    mDialog->mTotalScoreShown = 0;
    Show();

    std::vector<int> efficiency;
    std::vector<int> tingAt;
    for (int i = 0; i < 400; ++i) {
        mDialog->Update();
        efficiency.push_back(mDialog->mEfficiencyBonusShown);
        // mCompleteTick moves on from 1 with the following update, so this catches the one update
        // in which it starts. A single entry shows that it starts once.
        if (mDialog->mCompleteTick == 1)
            tingAt.push_back(i);
    }
    // Level score complete at update 16; 50 updates later the first step.
    EXPECT_EQ(efficiency[66], 0);
    EXPECT_EQ(efficiency[67], 100000);
    // Then a pause of 100 updates before the remaining steps.
    EXPECT_EQ(efficiency[167], 100000);
    EXPECT_EQ(efficiency[168], 200000);
    EXPECT_EQ(efficiency[169], 250000);
    // The ting sounds 49 updates after the first step.
    ASSERT_EQ(tingAt.size(), 1u);
    EXPECT_EQ(tingAt[0], 67 + 49);
    // The level's 3,000 and the efficiency bonus of 250,000, added to a total that began at 0.
    EXPECT_EQ(mDialog->mTotalScoreShown, 253000);
}

// The counter sounds on updates divisible by ten while something is being counted, and each time
// one pitch higher. The 30,000 points take 20 updates, 15 to 34, and so sound at 20 and 30. After
// the pause of 50 the try bonus is counting by update 90, which gives the third sound.
TEST_F(EndLevelDialogTest, CounterPitchRisesEveryTenUpdatesAndRestartsAfterTheTryBonus)
{
    App()->SetGameMode(GameMode::Adventure);
    mRb->mProfile.SetmAdventureWinCount(1);
    mRb->mProfile.SetmAdventureScore(500000);
    LogicMgrStaging::Score(*Logic())[0] = 30000;
    LogicMgrStaging::LevelReplay(*Logic()) = 2; // a try bonus of 50,000
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    Show();
    // A reference to the board's own list, so it grows while the loop runs. The size noted next
    // separates the tally's sounds from earlier ones.
    const std::vector<SoundMgr::Played>& played = TheBoard()->GetSoundMgr()->GetPlayed();
    const size_t earlier = played.size();
    std::vector<float> pitches;
    bool resetSeen = false;
    for (int i = 0; i < 200; ++i) {
        const float before = mDialog->mCounterPitch;
        mDialog->Update();
        // The pitch falls back to 0 within a single update, so the values before and after it are
        // compared. Looking at the end alone would not show that it had risen.
        if (before > 0.0f && mDialog->mCounterPitch == 0.0f)
            resetSeen = true;
    }
    for (size_t i = earlier; i < played.size(); ++i) {
        EXPECT_EQ(played[i].mId, Res().SOUND_SCORECOUNTER);
        pitches.push_back(played[i].mPitch);
    }
    // Shot points count at updates 15 to 34 (pitch 1 at 20, 2 at 30); the
    // try bonus after the pause (pitch 3 at 90 ...); done, the pitch is 0.
    ASSERT_GE(pitches.size(), 3u);
    EXPECT_EQ(pitches[0], 1.0f);
    EXPECT_EQ(pitches[1], 2.0f);
    EXPECT_EQ(pitches[2], 3.0f);
    EXPECT_TRUE(resetSeen);
    EXPECT_EQ(mDialog->mTryBonusShown, 50000);
    EXPECT_EQ(mDialog->mTingCount, 1); // counting towards a ting nobody hears outside the last level
}

// Results without a tally have their shown values at the final numbers right after Init. Nothing
// is then left to count, so 100 updates change no number and play no sound.
TEST_F(EndLevelDialogTest, LostOrNonAdventureResultsShowFinalNumbersAndStaySilent)
{
    struct Case {
        const char* name;
        GameMode gameMode;
        EndLevelMode mode;
        bool lost;
    };
    const Case cases[] = {{"adventure lost", GameMode::Adventure, EndLevelMode::Failed, true},
                          {"quick play won", GameMode::QuickPlay, EndLevelMode::Plain, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App()->SetGameMode(c.gameMode);
        LogicMgrStaging::LeftGoalPegs(*Logic()).clear();
        if (c.lost)
            LoseLevel();
        LogicMgrStaging::Score(*Logic())[0] = 12000;
        // A changed copy is written back through the staging helper. The fever part is taken out
        // of the level score: 12,000 - 2,000 leaves the 10,000 shot points expected below.
        GameStats played = Logic()->PlayerStats(0);
        played.mFeverScore = 2000;
        LogicMgrStaging::PlayerStats(*Logic())[0] = played;
        mDialog->Init(c.mode, nullptr);
        EXPECT_EQ(mDialog->mLevelScoreShown, 12000);
        EXPECT_EQ(mDialog->mShotPointsShown, 10000);
        EXPECT_EQ(mDialog->mFeverPointsShown, 2000);
        // Both cases use the same dialog, which is still on the widget manager the second time.
        if (mDialog->mManager == nullptr)
            Show();
        const size_t earlier = TheBoard()->GetSoundMgr()->GetPlayed().size();
        for (int i = 0; i < 100; ++i)
            mDialog->Update();
        EXPECT_EQ(TheBoard()->GetSoundMgr()->GetPlayed().size(), earlier);
        EXPECT_EQ(mDialog->mLevelScoreShown, 12000);
    }
}

// The percentage is the pegs marked as hit over all the pegs of the level, cut down to a whole
// number: 5 of 8 is 62.5 and shows 62, 3 of 8 is 37.5 and shows 37. A level without pegs gives 0
// instead of dividing by 0.
TEST_F(EndLevelDialogTest, PercentClearedCountsThePegsHitOverTheWholeLevel)
{
    struct Case {
        const char* name;
        int pegs, hit, goalsLeft; // the pegs neither hit nor goals left stand in no set
        int lastShotHits;
        int percent;
    };
    // The last shot's own hit count must not matter, nor the pegs a cleared
    // level sweeps out of the sets left to hit.
    const Case cases[] = {{"all hit", 8, 8, 0, 1, 100},
                          {"won with three pegs standing", 8, 5, 0, 2, 62},
                          {"three of eight hit", 8, 3, 2, 3, 37},
                          {"none hit", 4, 0, 1, 0, 0},
                          {"no pegs", 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicMgr* logic = Logic();
        LogicMgrStaging::ClearPegs(*logic);
        for (int i = 0; i < c.pegs; ++i) {
            // The peg has to be in the logic's list to count towards the total. A goal that is
            // left goes into the second set as well, with both holding the same object.
            SmartPtr<PhysObj> peg(mRb->AddPeg(40.0f * static_cast<float>(i), 100.0f, ZIDTYPE_NORMAL));
            LogicMgrStaging::Pegs(*logic).push_back(peg);
            if (i < c.hit)
                peg->mZidInfo->SetHit(true);
            else if (i < c.hit + c.goalsLeft)
                LogicMgrStaging::LeftGoalPegs(*logic).insert(peg);
        }
        // Staged to differ from the number of pegs hit in the mixed cases, so that a percentage
        // taken from the last shot would be noticed.
        LogicMgrStaging::PegsHitCount(*logic) = c.lastShotHits;
        mDialog->Init(c.goalsLeft > 0 ? EndLevelMode::Failed : EndLevelMode::Plain, nullptr);
        EXPECT_EQ(mDialog->mPercentCleared, c.percent);
    }
}

// Init measures the content before anything has been counted or animated, and the scroll view
// depends on that height. The test lets the animations run out, draws for real and compares where
// the drawing ended. A section added to the drawing but not to the measuring fails here.
TEST_F(EndLevelDialogTest, ContentHeightEqualsADrawWithEveryAnimationFinished)
{
    struct Case {
        const char* name;
        GameMode gameMode;
        EndLevelMode mode;
        bool duel;
        bool justWon; // the adventure's last level: its summary comes after the ting
    };
    const Case cases[] = {
        {"adventure level", GameMode::Adventure, EndLevelMode::Beaten, false, false},
        {"duel", GameMode::Duel, EndLevelMode::Plain, true, false},
        {"adventure complete", GameMode::Adventure, EndLevelMode::Beaten, false, true},
        {"challenge text", GameMode::Challenge, EndLevelMode::ChallengePassed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDialog = std::make_unique<EndLevelDialog>(TheBoard());
        App()->SetGameMode(c.gameMode);
        Logic()->SetDuel(c.duel);
        LogicMgrStaging::Score(*Logic())[0] = 20000;
        LogicMgrStaging::Score(*Logic())[1] = 15000;
        // One win and a last stage of 11 at level 0 describe the moment the adventure has just
        // been completed. The other cases use values that do not match it.
        mRb->mProfile.SetmAdventureWinCount(c.justWon ? 1 : 2);
        mRb->mProfile.SetmLastStageStage(c.justWon ? 11 : 3);
        mRb->mProfile.SetmLastStageLevel(0);
        mDialog->Init(c.mode, nullptr);
        EXPECT_EQ(mDialog->mJustWonAdventure, c.justWon);
        const int measured = mDialog->mContentHeight;
        Show();
        // Far more updates than the longest tally needs, so every count, pause and late section
        // has finished.
        for (int i = 0; i < 2000; ++i)
            mDialog->Update();
        Graphics g(nullptr);
        // Nothing has to become visible. The drawing is run for the position it leaves in mDrawY.
        g.SetClipRect(0, 0, 0, 0);
        mDialog->DrawContents(&g);
        EXPECT_EQ(mDialog->mDrawY, measured);
        if (c.justWon) {
            // Drawn at once, before the ting, the summary is missing.
            mDialog->mCompleteTick = 0;
            mDialog->DrawContents(&g);
            EXPECT_LT(mDialog->mDrawY, measured);
        }
        // The next case replaces the dialog and destroys this one, so the widget manager must let
        // go of its pointer first.
        App()->mWidgetManager->RemoveWidget(mDialog.get());
    }
}

// Both scores run up together at the same pace until the lower one is reached. With these numbers
// that is 60 a tick: 6,000 at tick 100 and 9,000 at tick 150. From there the winner goes on alone,
// 10,500 at tick 175, and stops at 12,000. The title and the rows below wait for the moment the
// lower score is reached, so the winner is not given away early.
TEST_F(EndLevelDialogTest, DuelRaceCountsBothScoresToTheLowerThenTheWinnerOn)
{
    App()->SetGameMode(GameMode::Duel);
    Logic()->SetDuel(true);
    LogicMgrStaging::Score(*Logic())[0] = 9000;
    LogicMgrStaging::Score(*Logic())[1] = 12000;
    Logic()->SetPlayerName(0, "Ann");
    Logic()->SetPlayerName(1, "Bob");
    App()->Duel().mWins[1] = 3;
    mDialog->Init(EndLevelMode::Plain, nullptr);
    mDialog->Resize(101, 0, 816, 768);
    ASSERT_TRUE(mDialog->mDuelOutsideChallenge);

    struct Frame {
        int tick;
        const wchar_t* title;
        const wchar_t* first;
        const wchar_t* second;
        bool rows;
    };
    const Frame frames[] = {
        {0, L"", L"0", L"0", false},
        {100, L"", L"6,000", L"6,000", false},
        {150, L"Bob Wins!", L"9,000", L"9,000", true},
        {175, L"Bob Wins!", L"9,000", L"10,500", true},
        {250, L"Bob Wins!", L"9,000", L"12,000", true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.tick);
        // The race depends on the tick alone, so setting it jumps to any moment without running
        // the updates between.
        mDialog->mTick = f.tick;
        mFont.mDrawn.clear();
        Graphics g(nullptr);
        mDialog->mDrawY = 0;
        mDialog->DrawTwoPlayerResult(&g);
        std::vector<std::wstring> texts;
        for (const RecordingFont::Drawn& d : mFont.mDrawn)
            texts.push_back(d.text);
        ASSERT_GE(texts.size(), 5u);
        // The title is drawn even while it is empty, so it keeps the first place in the list. The
        // first player's name and score follow it.
        EXPECT_EQ(texts[0], f.title);
        EXPECT_EQ(texts[1], L"Ann");
        EXPECT_EQ(texts[2], f.first);
        // The label of one row stands for the whole block of statistics.
        const bool rowsDrawn = std::find(texts.begin(), texts.end(), L"Wins:") != texts.end();
        EXPECT_EQ(rowsDrawn, f.rows);
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::wstring(f.second)), texts.end());
    }

    // A tie is a tie from the start.
    LogicMgrStaging::Score(*Logic())[1] = 9000;
    mDialog->mTick = 0;
    mFont.mDrawn.clear();
    Graphics g(nullptr);
    // No new Init is needed after the score was changed: the result is worked out from the logic's
    // scores while drawing.
    mDialog->DrawTwoPlayerResult(&g);
    ASSERT_FALSE(mFont.mDrawn.empty());
    EXPECT_EQ(mFont.mDrawn[0].text, L"It's a Tie!");
}

// A tip comes from the character when the number shown so far is a multiple of five other than 0,
// so 5 and 10 do and 0 and 6 do not. It falls back to the stage tips when the character has none
// or the player has not got far enough. No tip is given in a duel, beside a high-score table or
// without a profile.
TEST_F(EndLevelDialogTest, EveryFifthTipIsTheCharactersOthersComeFromTheStages)
{
    struct Case {
        const char* name;
        GameMode gameMode;
        EndLevelMode mode;
        unsigned tipsShown;
        int maxStage, maxLevel;
        bool highScores;
        bool profile;
        int expectedCharacter; // -2: no tip at all
    };
    const Case cases[] = {
        {"none shown yet", GameMode::Adventure, EndLevelMode::Failed, 0, 3, 2, false, true, -1},
        {"fifth", GameMode::Adventure, EndLevelMode::Failed, 5, 3, 2, false, true, 3},
        {"tenth", GameMode::QuickPlay, EndLevelMode::Plain, 10, 3, 2, false, true, 3},
        {"sixth", GameMode::Adventure, EndLevelMode::Failed, 6, 3, 2, false, true, -1},
        {"fifth before level 2", GameMode::Adventure, EndLevelMode::Failed, 5, 0, 1, false, true, -1},
        {"quick play high score", GameMode::QuickPlay, EndLevelMode::Plain, 5, 3, 2, true, true, -2},
        {"duel", GameMode::Duel, EndLevelMode::Plain, 5, 3, 2, false, true, -2},
        {"no profile", GameMode::Adventure, EndLevelMode::Failed, 5, 3, 2, false, false, -2},
        {"won adventure level", GameMode::Adventure, EndLevelMode::Beaten, 5, 3, 2, false, true, 3},
        {"character without tips", GameMode::Adventure, EndLevelMode::Failed, 5, 3, 2, false, true, -1},
    };
    App()->Stages()->AddTip(L"Stage tip A");
    App()->Stages()->AddTip(L"Stage tip B");
    // Characters 3 and 4 must exist for the lines below, whatever the application has loaded.
    while (App()->Characters()->Characters().size() < 11)
        CharacterMgrStaging::AddCharacter(*App()->Characters(), CharacterInfo());
    App()->Characters()->GetCharacterInfo(3)->mTips = {L"Three's first", L"Three's second"};
    App()->Characters()->GetCharacterInfo(4)->mTips.clear();
    // Both counts are 1, so the second tip of either list is due. They are set once for all the
    // cases: Init reads them without moving them on, or a later case would get another tip than
    // the one expected.
    mRb->mProfile.mTipCounts[3] = 1;
    mRb->mProfile.mOtherTipCount = 1;
    std::list<HighScoreEntry> scores(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App()->SetGameMode(c.gameMode);
        App()->SetCurProfile(c.profile ? &mRb->mProfile : nullptr);
        mRb->mProfile.mTipTotal = c.tipsShown;
        mRb->mProfile.SetmMaxStage(c.maxStage);
        mRb->mProfile.SetmMaxLevel(c.maxLevel);
        mRb->mProfile.SetmAdventureWinCount(1);
        // The staged values 13 and 14 lead to the tips of the characters 3 and 4. Character 4 has
        // an empty list and tests the fallback.
        LogicMgrStaging::Character(*Logic())[0] = std::string(c.name) == "character without tips" ? 14 : 13;
        mDialog->Init(c.mode, c.highScores ? &scores : nullptr);
        if (c.expectedCharacter == -2) {
            EXPECT_TRUE(mDialog->mTipText.empty());
            // -1 means that no character speaks. It goes with an empty text here and with a stage
            // tip in other cases, so the text is what tells whether there is a tip.
            EXPECT_EQ(mDialog->mTipCharacter, -1);
        } else {
            EXPECT_EQ(mDialog->mTipCharacter, c.expectedCharacter);
            // In each list's order: the count of tips of that kind shown so far.
            EXPECT_EQ(mDialog->mTipText, c.expectedCharacter == 3 ? L"Three's second" : L"Stage tip B");
        }
    }
    App()->SetCurProfile(&mRb->mProfile);
}

// The entered name replaces that of the entries marked as new, "Player" here, and leaves the
// others alone. The renamed list belongs to the caller and is the one given to Init, so the dialog
// works on it directly.
TEST_F(EndLevelDialogTest, NameEntryRenamesTheNewEntriesAndSavesOnce)
{
    std::list<HighScoreEntry> scores(3);
    auto it = scores.begin();
    it->mName = "old";
    (++it)->mIsNew = true;
    it->mName = "Player";
    App()->SetGameMode(GameMode::QuickPlay);
    mDialog->Init(EndLevelMode::Plain, &scores);
    mDialog->FinishHighScoreEntryDialog("Zed");
    EXPECT_EQ(scores.front().mName, "old");
    EXPECT_EQ(std::next(scores.begin())->mName, "Zed");
    EXPECT_TRUE(std::next(scores.begin())->mIsNew); // flashes until a button is pressed
    // The file on disk is the sign that the scores were saved.
    EXPECT_TRUE(std::filesystem::exists(App()->HighScores()->GetPath()));

    // Without a list nothing is renamed or saved.
    std::filesystem::remove(App()->HighScores()->GetPath());
    // Init with null also lets go of the list of the earlier Init. Removing the file first makes
    // its absence at the end say something about this second call.
    mDialog->Init(EndLevelMode::Plain, nullptr);
    mDialog->FinishHighScoreEntryDialog("Nobody");
    EXPECT_FALSE(std::filesystem::exists(App()->HighScores()->GetPath()));
}

// Draws the table at two moments and compares the colour of the new entry, the third of four. The
// colour follows the dialog's tick, so nothing but mTick has to change between the draws.
TEST_F(EndLevelDialogTest, NewHighScoreEntryCyclesColourOthersStayWhite)
{
    std::list<HighScoreEntry> scores(4);
    int score = 4000;
    for (HighScoreEntry& entry : scores) {
        entry.mName = "p";
        // The scores fall in steps of 1,000 from 3,000 to 0, so the list is in ranking order.
        entry.mScore = score -= 1000;
    }
    std::next(scores.begin(), 2)->mIsNew = true;
    App()->SetGameMode(GameMode::QuickPlay);
    mDialog->Init(EndLevelMode::Plain, &scores);
    std::vector<Color> rankThree;
    for (int tick : {10, 100}) {
        mDialog->mTick = tick;
        mDialog->mDrawY = 100;
        mFont.mDrawn.clear();
        Graphics g(nullptr);
        mDialog->DrawHighScores(&g);
        int ranks = 0;
        for (const RecordingFont::Drawn& d : mFont.mDrawn) {
            // The rank labels are told from names and scores by the dot at their end, as in "3.".
            if (d.text.size() >= 2 && d.text.back() == L'.') {
                ++ranks;
                if (d.text == L"3.")
                    rankThree.push_back(d.color);
                else
                    EXPECT_EQ(d.color, Color::White) << static_cast<int>(d.text[0]);
            }
        }
        // The table has ten places and draws the ranks of the empty ones too, though the list
        // holds four entries.
        EXPECT_EQ(ranks, 10);
    }
    ASSERT_EQ(rankThree.size(), 2u);
    // The two ticks lie far enough apart for the cycle to give different colours.
    EXPECT_FALSE(rankThree[0] == rankThree[1]);
}

TEST_F(EndLevelDialogTest, FirstPlaythroughTallyStartsThirtyUpdatesLate)
{
    App()->SetGameMode(GameMode::Adventure);
    App()->SetCurStage(10);
    App()->SetCurLevel(2); // the second level of the final stage was won
    mRb->mProfile.SetmAdventureWinCount(0);
    mDialog->Init(EndLevelMode::Beaten, nullptr);
    ASSERT_TRUE(mDialog->mFirstPlaythrough);
    // The application has already moved on to level 2, while the dialog speaks of the level just
    // played, one before it.
    EXPECT_EQ(mDialog->mStage, 10);
    EXPECT_EQ(mDialog->mLevel, 1);
    // Nothing counts before the first 30 updates of a first playthrough.
    Show();
    // Taken after Init, so the check does not depend on how long the first wait is. The first 30
    // updates leave it alone and the 31st takes one off.
    const int delay = mDialog->mTallyDelay;
    for (int i = 0; i < 30; ++i)
        mDialog->Update();
    EXPECT_EQ(mDialog->mTallyDelay, delay);
    mDialog->Update();
    EXPECT_EQ(mDialog->mTallyDelay, delay - 1);
}

// The dialog is built while the board has no application. Init has to ask the board again and not
// rely on what the constructor found, or the mode and the labels could not be worked out.
TEST_F(EndLevelDialogTest, ApplicationGivenToTheBoardLaterServesInit)
{
    TheBoard()->SetHost(nullptr);
    EndLevelDialog dialog(TheBoard());
    TheBoard()->SetHost(App());
    App()->SetGameMode(GameMode::QuickPlay);
    dialog.Init(EndLevelMode::Plain, nullptr);
    EXPECT_EQ(dialog.mApp, App());
    EXPECT_EQ(dialog.mNoButton->mLabel, L"Replay Level");
}

// The dialog only says what the player chose; the listener leads on.
TEST_F(EndLevelDialogTest, ButtonsHandTheChoiceToTheListenerAndNothingElse)
{
    // Takes the place of the game's flow and notes the choices in order. As it does nothing else,
    // any change to the board or the application would have to come from the dialog itself.
    struct Recorder : ResultsListener {
        void ResultsChosen(EndLevelDialog& dialog, ResultsChoice choice) override
        {
            from = &dialog;
            choices.push_back(choice);
        }
        EndLevelDialog* from = nullptr;
        std::vector<ResultsChoice> choices;
    } recorder;
    std::list<HighScoreEntry> scores(2);
    scores.back().mIsNew = true;
    App()->SetGameMode(GameMode::QuickPlay);
    mDialog->Init(EndLevelMode::Plain, &scores);
    mDialog->mListener = &recorder;
    const int retries = TheBoard()->Retries();
    // One id for each kind of choice, in the order of the expected list. 1 is the character
    // dialog, and 42, which belongs to no button, arrives as Other instead of being swallowed.
    for (int id : {static_cast<int>(EndLevelDialog::ButtonIdYes), static_cast<int>(EndLevelDialog::ButtonIdNo),
                   EndLevelDialog::NEW_LEVEL_BUTTON_ID, 1, 42})
        mDialog->ButtonDepress(id);
    const std::vector<ResultsChoice> expected = {ResultsChoice::Yes, ResultsChoice::No, ResultsChoice::NewLevel,
                                                 ResultsChoice::Character, ResultsChoice::Other};
    EXPECT_EQ(recorder.choices, expected);
    EXPECT_EQ(recorder.from, mDialog.get());
    EXPECT_FALSE(scores.back().mIsNew);
    // No restart, no screen: those are the listener's.
    EXPECT_EQ(TheBoard()->Retries(), retries);
    EXPECT_EQ(App()->CurMainMenu(), nullptr);
    EXPECT_EQ(GalvorAppStaging::CurLevelScreen(*App()), nullptr);

    // Without a listener a press only stops the flashing.
    mDialog->mListener = nullptr;
    // Marked again because the presses above have already cleared it. The dialog has to do this
    // part itself, with or without a listener.
    scores.back().mIsNew = true;
    mDialog->ButtonDepress(EndLevelDialog::ButtonIdNo);
    EXPECT_FALSE(scores.back().mIsNew);
    EXPECT_EQ(TheBoard()->Retries(), retries);
}

} // namespace
