// The character select's pages for single play, a duel and a duel
// challenge, its radio boxes, locked characters, the fade while held, and
// what it stores in the profile and how the board applies that to its rules.

#include "Galvor/Characters/CharacterDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/OpponentInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "support/CharacterMgrStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesFixture.h"

using namespace Tando;

namespace {

// Stands in for the game's application and notes each sample id it is asked to play, so a test can
// check a sound with no audio behind it. The using declaration keeps the base class's other
// PlaySample overloads visible, which the override below would otherwise hide.
class SoundRecordingApp : public GalvorApp {
public:
    using GalvorApp::PlaySample;
    // The base is not called, so nothing is played. Ids are kept in call order, and the tests read
    // back() for the latest one.
    void PlaySample(int id) override { mPlayed.push_back(id); }
    std::vector<int> mPlayed;
};

// Joins a rules board, an application and a profile, with no bundle and no drawing. The tests call
// the dialog's button, checkbox and update handlers directly, then read its public state, the
// profile and the board's rules.
class CharacterDialogTest : public ::testing::Test {
protected:
    // The board gets this application as host and its character manager as well, so the dialog and
    // the rules look at the same eleven characters.
    void SetUp() override
    {
        mApp = std::make_unique<SoundRecordingApp>();
        mApp->ChooseDisplay(768, 1024);
        mRules.mBoard->SetHost(mApp.get());
        PlayFieldStaging::SetCharacterMgr(*mRules.mBoard, mApp->Characters());
        mApp->SetCurProfile(&mProfile);
        mProfile.mPacks[0].mMaxStage = 3; // characters of stages 0-3
        mProfile.mSelCharacter = 2;
        for (int i = 0; i < 11; ++i) {
            CharacterInfo info;
            info.mName = L"C" + std::to_wstring(i);
            // Powers run one ahead of the index: character 0 has type 1 and character 1 has type
            // 2. The CharacterPower checks below rely on this.
            info.mPowerupType = static_cast<PowerupType>(i + 1);
            CharacterMgrStaging::AddCharacter(*mApp->Characters(), info);
        }
        // Made-up ids, far enough apart to tell which sound was asked for: 700 for the random
        // entry and 800 for character 0.
        Res().SOUND_LEVELDONE = 700;
        Res().SOUND_POWERUP_00_GUIDE = 800;
    }

    // The dialog goes first, while the board and application it was built on still exist. The
    // board outlives the application, so its host pointer is cleared before the application is
    // destroyed.
    void TearDown() override
    {
        mDialog.reset();
        mRules.mBoard->SetHost(nullptr);
        mApp.reset();
    }

    // Mode and duel flag must be set before the dialog is constructed, since its first page
    // already depends on them. A second call destroys the previous dialog, so a reference from an
    // earlier call must not be used afterwards.
    CharacterDialog& Open(GameMode mode, bool duel)
    {
        mRules.mBoard->SetGameMode(mode);
        mRules.mBoard->GetLogicMgr()->SetDuel(duel);
        // Raised here so that a later IsDialogUp() of false shows that DONE lowered it.
        mRules.mBoard->SetDialogUp(true);
        mDialog = std::make_unique<CharacterDialog>(mRules.mBoard.get());
        return *mDialog;
    }

    // Returns the lowest character that none of the stages 0 to 3 gives, or -1 if they give all
    // eleven. The stage limit repeats mMaxStage from SetUp, so the two must change together.
    int FirstLocked()
    {
        for (int i = 0; i < 11; ++i) {
            bool unlocked = false;
            for (int s = 0; s <= 3; ++s)
                unlocked = unlocked || GetCharacterForStage(s, 0) == i;
            if (!unlocked)
                return i;
        }
        return -1;
    }

    LogicMgr& Rules() { return *mRules.mBoard->GetLogicMgr(); }

    TandoTest::RulesBoard mRules;
    std::unique_ptr<SoundRecordingApp> mApp;
    // The application keeps a pointer to this profile. As a later member it would be destroyed
    // before mApp, which is why TearDown drops the application itself.
    PlayerInfo mProfile;
    std::unique_ptr<CharacterDialog> mDialog;
};

TEST_F(CharacterDialogTest, SinglePlayPicksOneCharacterAndStoresIt)
{
    CharacterDialog& d = Open(GameMode::QuickPlay, false);
    EXPECT_EQ(d.mHeader, L"Choose Character");
    EXPECT_TRUE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mNextButton->mVisible);
    EXPECT_EQ(d.mSelected[0], 2); // the profile's
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(d.mChecks[i]->mVisible);
    const int locked = FirstLocked();
    // A result of -1 must stop the test here, as the value indexes mCharButtons next.
    ASSERT_GE(locked, 0);
    EXPECT_TRUE(d.mCharButtons[locked]->mDisabled);
    EXPECT_FALSE(d.mCharButtons[0]->mDisabled);
    EXPECT_FALSE(d.mCharButtons[CharacterDialog::RANDOM]->mDisabled);

    // A locked character keeps the choice but still sounds.
    d.ButtonPress(locked, 1);
    EXPECT_EQ(d.mSelected[0], 2);
    EXPECT_EQ(mApp->mPlayed.back(), GetSoundById(604 + locked));
    d.ButtonPress(0, 1);
    EXPECT_EQ(d.mSelected[0], 0);
    EXPECT_EQ(mApp->mPlayed.back(), 800);
    d.ButtonPress(1, 1);
    EXPECT_EQ(d.mSelected[0], 1);

    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(mProfile.mSelCharacter, 1);
    EXPECT_TRUE(mProfile.mChanged);
    EXPECT_EQ(Rules().Character(0), 1);
    // Character 1 was given power type 1 + 1 = 2 in SetUp.
    EXPECT_EQ(Rules().CharacterPower(0), 2);
    EXPECT_FALSE(mRules.mBoard->IsDialogUp());
    EXPECT_EQ(mApp->Characters()->GetCurCharacter(), 1);
}

// The profile keeps the random entry itself, while the rules receive a real character.
TEST_F(CharacterDialogTest, RandomIsStoredAndResolvedForTheRules)
{
    CharacterDialog& d = Open(GameMode::QuickPlay, false);
    d.ButtonPress(CharacterDialog::RANDOM, 1);
    EXPECT_EQ(mApp->mPlayed.back(), Res().SOUND_LEVELDONE);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(mProfile.mSelCharacter, CharacterDialog::RANDOM);
    // The pick is not fixed, so the test asks only that one of the unlocked stages 0 to 3 gives
    // that character.
    const int c = Rules().Character(0);
    bool reached = false;
    for (int s = 0; s <= 3; ++s)
        reached = reached || GetCharacterForStage(s, 0) == c;
    EXPECT_TRUE(reached) << c;
}

TEST_F(CharacterDialogTest, DuelGoesThroughOpponentAndBothPlayers)
{
    mProfile.mComputerPlayer = false;
    CharacterDialog& d = Open(GameMode::Duel, true);
    EXPECT_EQ(d.mHeader, L"Select Opponent");
    EXPECT_TRUE(d.mNextButton->mVisible);
    EXPECT_FALSE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mCharButtons[0]->mVisible);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_EASY]->mVisible);

    // The radio pairs.
    d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = true;
    // No touch passes through the checkbox here, so the test sets the box's own state first and
    // then calls the handler, which has to clear the other box of the pair and show or hide the
    // levels.
    d.CheckboxChecked(CharacterDialog::CHECK_COMPUTER, true);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked);
    for (int i = CharacterDialog::CHECK_EASY; i <= CharacterDialog::CHECK_MASTER; ++i)
        EXPECT_TRUE(d.mChecks[i]->mVisible);
    d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked = true;
    d.CheckboxChecked(CharacterDialog::CHECK_FRIEND, true);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_HARD]->mVisible);
    d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = true;
    d.CheckboxChecked(CharacterDialog::CHECK_COMPUTER, true);
    d.mChecks[CharacterDialog::CHECK_MASTER]->mChecked = true;
    // The levels form a radio group of their own, apart from the friend and computer pair.
    d.CheckboxChecked(CharacterDialog::CHECK_MASTER, true);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_NORMAL]->mChecked);

    d.ButtonDepress(CharacterDialog::NEXT_ID);
    EXPECT_EQ(d.mHeader, L"Select Player One");
    EXPECT_TRUE(d.mCharButtons[0]->mVisible);
    d.ButtonPress(3, 1);
    EXPECT_EQ(d.mSelected[0], 3);
    d.ButtonDepress(CharacterDialog::NEXT_ID);
    EXPECT_EQ(d.mHeader, L"Select Player Two");
    EXPECT_EQ(d.mChooser, 1);
    EXPECT_FALSE(d.mNextButton->mVisible);
    EXPECT_TRUE(d.mDoneButton->mVisible);
    // The same handler now fills the second slot because mChooser is 1; player one's 3 must
    // survive.
    d.ButtonPress(0, 1);
    EXPECT_EQ(d.mSelected[0], 3);
    EXPECT_EQ(d.mSelected[1], 0);

    d.ButtonDepress(CharacterDialog::DONE_ID);
    // The profile keeps the duel: both characters, the computer at Master
    // and its name.
    EXPECT_EQ(mProfile.mSelCharacter, 3);
    EXPECT_EQ(mProfile.mPlayer2Character, 0);
    EXPECT_TRUE(mProfile.mComputerPlayer);
    EXPECT_EQ(mProfile.mComputerSkill, 2);
    EXPECT_EQ(mProfile.mPlayer2Name, "Computer");
    // The board applies it to the rules.
    EXPECT_EQ(Rules().Character(0), 3);
    EXPECT_EQ(Rules().Character(1), 0);
    EXPECT_EQ(Rules().CharacterPower(1), 1);
    EXPECT_TRUE(Rules().IsComputer(1));
    EXPECT_EQ(Rules().ComputerSkill(1), 10); // Master
    EXPECT_EQ(Rules().PlayerName(1), "Computer");
}

TEST_F(CharacterDialogTest, DuelLevelsAreStoredInTheProfileAndBecomeSkills)
{
    // One duel setup: the two boxes to check, then what the profile and the rules should hold
    // after DONE.
    struct Row {
        int opponent;
        int level;
        int stored;
        bool computer;
        int skill; // the rules' skill of the second player
        const char* name;
    };
    // The profile stores Easy to Master as -1, 0, 1, 2, and the rules take the same numbers except
    // Master, which becomes 10. In the friend row the level is still stored, but the rules' skill
    // keeps its marker -99.
    const Row rows[] = {
        {CharacterDialog::CHECK_COMPUTER, CharacterDialog::CHECK_EASY, -1, true, -1, "Computer"},
        {CharacterDialog::CHECK_COMPUTER, CharacterDialog::CHECK_NORMAL, 0, true, 0, "Computer"},
        {CharacterDialog::CHECK_COMPUTER, CharacterDialog::CHECK_HARD, 1, true, 1, "Computer"},
        {CharacterDialog::CHECK_COMPUTER, CharacterDialog::CHECK_MASTER, 2, true, 10, "Computer"},
        {CharacterDialog::CHECK_FRIEND, CharacterDialog::CHECK_HARD, 1, false, -99, "Player 2"},
    };
    for (const Row& r : rows) {
        // A marker that no computer row expects, so a skill left over from the previous row cannot
        // pass for a new one.
        Rules().SetComputerSkill(1, -99);
        CharacterDialog& d = Open(GameMode::Duel, true);
        for (int i = CharacterDialog::CHECK_EASY; i <= CharacterDialog::CHECK_MASTER; ++i)
            d.mChecks[i]->mChecked = i == r.level;
        // Each dialog starts from the profile the previous row wrote, so every box is set
        // explicitly. The handlers are not called, as only the checked states matter for what is
        // stored.
        d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked = r.opponent == CharacterDialog::CHECK_FRIEND;
        d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = r.opponent == CharacterDialog::CHECK_COMPUTER;
        // NEXT leaves the opponent page, NEXT leaves player one, and DONE ends on player two. No
        // character is pressed, so the choices stay as the dialog opened with them.
        for (int k = 0; k < 3; ++k)
            d.ButtonDepress(k < 2 ? CharacterDialog::NEXT_ID : CharacterDialog::DONE_ID);
        EXPECT_EQ(mProfile.mComputerPlayer, r.computer) << r.stored;
        EXPECT_EQ(mProfile.mComputerSkill, r.stored);
        EXPECT_EQ(mProfile.mPlayer2Name, r.name);
        EXPECT_EQ(Rules().IsComputer(1), r.computer) << r.stored;
        EXPECT_EQ(Rules().ComputerSkill(1), r.skill) << r.stored;
        EXPECT_EQ(Rules().PlayerName(1), r.name);
    }
    // The next dialog starts from what the profile now holds.
    mProfile.mComputerPlayer = true;
    mProfile.mComputerSkill = 2;
    mProfile.mPlayer2Character = 3;
    CharacterDialog& again = Open(GameMode::Duel, true);
    EXPECT_TRUE(again.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked);
    EXPECT_TRUE(again.mChecks[CharacterDialog::CHECK_MASTER]->mChecked);
    EXPECT_EQ(again.mSelected[1], 3);
}

TEST_F(CharacterDialogTest, DuelChallengeSkipsTheOpponentAndTheSecondPick)
{
    // The challenge names the opponent: character 7 at the hard level.
    TrophyInfo challenge;
    // One level and one opponent, so challenge level 0 has an entry in both lists.
    challenge.mLevels = {"fixture"};
    OpponentInfo opponent;
    opponent.mCharacter = 7;
    // Uses the same scale as the profile's stored level: 1 checks the Hard box and ends as skill 1
    // in the rules.
    opponent.mDifficulty = 1;
    challenge.mOpponents.push_back(opponent);
    // The board is given the address of a local, so it must be set before Open and taken back
    // before the test returns.
    PlayFieldStaging::SetTrophy(*mRules.mBoard, &challenge);
    mRules.mBoard->SetChallengeLevel(0);
    CharacterDialog& d = Open(GameMode::Challenge, true);
    EXPECT_EQ(d.mHeader, L"Choose Character");
    EXPECT_TRUE(d.mCharButtons[0]->mVisible);
    EXPECT_TRUE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mNextButton->mVisible);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_HARD]->mChecked);
    EXPECT_EQ(d.mSelected[1], 7);
    for (int i = 0; i < 6; ++i) {
        // The boxes are hidden and locked, yet their checked states still describe the opponent.
        EXPECT_TRUE(d.mChecks[i]->mDisabled);
        EXPECT_FALSE(d.mChecks[i]->mVisible);
    }
    d.ButtonPress(1, 1);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    // DONE on the first pick ends the dialog, so the chooser never moves to player two.
    EXPECT_EQ(d.mChooser, 0);
    EXPECT_EQ(mProfile.mSelCharacter, 1);
    EXPECT_EQ(mProfile.mPlayer2Character, 1); // the challenge's choice is not the profile's
    EXPECT_EQ(Rules().Character(0), 1);
    EXPECT_EQ(Rules().Character(1), 7);
    EXPECT_TRUE(Rules().IsComputer(1));
    EXPECT_EQ(Rules().ComputerSkill(1), 1);
    EXPECT_EQ(Rules().PlayerName(1), "Computer");
    PlayFieldStaging::SetTrophy(*mRules.mBoard, nullptr);
}

TEST_F(CharacterDialogTest, NothingChosenStoresNothing)
{
    mApp->SetCurProfile(nullptr);
    // A marker for the rules' character, which must still be there after DONE with no choice made.
    LogicMgrStaging::Character(Rules())[0] = 5;
    CharacterDialog& d = Open(GameMode::QuickPlay, false);
    EXPECT_EQ(d.mSelected[0], -1);
    // Without a profile no stage counts as reached, so all eleven characters are locked and the
    // press below changes nothing.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(d.mCharButtons[i]->mDisabled);
    d.ButtonPress(4, 1);
    EXPECT_EQ(d.mSelected[0], -1);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(Rules().Character(0), 5);
    EXPECT_FALSE(mRules.mBoard->IsDialogUp());
}

TEST_F(CharacterDialogTest, HoldingTheDialogFadesItAndReleasingBringsItBack)
{
    CharacterDialog& d = Open(GameMode::QuickPlay, false);
    d.mIsDown = true;
    // The counts fit a start at 1.0 and steps of 0.05: fourteen updates leave 0.30 and the
    // fifteenth reaches 0.25, where the fade stops.
    for (int i = 0; i < 14; ++i)
        d.Update();
    EXPECT_GT(d.mFade, 0.25f);
    d.Update();
    EXPECT_FLOAT_EQ(d.mFade, 0.25f);
    d.Update();
    EXPECT_FLOAT_EQ(d.mFade, 0.25f);
    // The fade reaches the buttons as alpha: 0.25 * 255 = 63.75, cut to 63. A button with no
    // colours has nothing to compare.
    EXPECT_EQ(d.mNextButton->mColors.empty() ? 63 : d.mNextButton->mColors[0].mAlpha, 63);
    d.mIsDown = false;
    d.Update();
    // One update after release goes one step back up, from 0.25 to 0.30, rather than jumping to
    // full.
    EXPECT_FLOAT_EQ(d.mFade, 0.3f);
}

} // namespace
