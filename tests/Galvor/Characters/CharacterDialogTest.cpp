// The character select's pages for single play, a duel and a duel
// challenge, its radio boxes, locked characters, the fade while held, and
// what it stores in the profile and hands to the board's rules.

#include "Galvor/Characters/CharacterDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/PlayerInfo.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "support/RulesFixture.h"

using namespace Tando;

namespace {

class SoundRecordingApp : public GalvorApp {
public:
    using GalvorApp::PlaySample;
    void PlaySample(int id) override { mPlayed.push_back(id); }
    std::vector<int> mPlayed;
};

class CharacterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mApp = std::make_unique<SoundRecordingApp>();
        RestoreLayoutConstantsForTests();
        ChooseDisplayClass(*mApp, 768, 1024);
        mRules.mBoard->mApp = mApp.get();
        mRules.mBoard->mCharacterMgr = mApp->mCharacterMgr;
        mApp->mCurProfile = &mProfile;
        mProfile.mPacks[0].mMaxStage = 3; // characters of stages 0-3
        mProfile.mSelCharacter = 2;
        for (int i = 0; i < 11; ++i) {
            CharacterInfo info;
            info.mName = L"C" + std::to_wstring(i);
            info.mPowerupType = static_cast<PowerupType>(i + 1);
            mApp->mCharacterMgr->mCharacters.push_back(info);
        }
        SOUND_LEVELDONE = 700;
        SOUND_POWERUP_00_GUIDE = 800;
    }

    void TearDown() override
    {
        mDialog.reset();
        mRules.mBoard->mApp = nullptr;
        mApp.reset();
        RestoreLayoutConstantsForTests();
    }

    CharacterDialog& Open(int mode, bool duel)
    {
        mRules.mBoard->mGameMode = mode;
        mRules.mBoard->mLogicMgr->mDuel = duel;
        mRules.mBoard->mDialogUp = true;
        mDialog = std::make_unique<CharacterDialog>(mRules.mBoard.get());
        return *mDialog;
    }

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

    LogicMgr& Rules() { return *mRules.mBoard->mLogicMgr; }

    TandoTest::RulesBoard mRules;
    std::unique_ptr<SoundRecordingApp> mApp;
    PlayerInfo mProfile;
    std::unique_ptr<CharacterDialog> mDialog;
};

TEST_F(CharacterDialogTest, SinglePlayPicksOneCharacterAndStoresIt)
{
    CharacterDialog& d = Open(2, false);
    EXPECT_EQ(d.mHeader, L"Choose Character");
    EXPECT_TRUE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mNextButton->mVisible);
    EXPECT_EQ(d.mSelected[0], 2); // the profile's
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(d.mChecks[i]->mVisible);
    const int locked = FirstLocked();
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
    EXPECT_EQ(Rules().mCharacter[0], 1);
    EXPECT_EQ(Rules().mCharacterPower[0], 2);
    EXPECT_FALSE(mRules.mBoard->mDialogUp);
    EXPECT_EQ(mApp->mCharacterMgr->GetCurCharacter(), 1);
}

TEST_F(CharacterDialogTest, RandomIsStoredAndResolvedForTheRules)
{
    CharacterDialog& d = Open(2, false);
    d.ButtonPress(CharacterDialog::RANDOM, 1);
    EXPECT_EQ(mApp->mPlayed.back(), SOUND_LEVELDONE);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(mProfile.mSelCharacter, CharacterDialog::RANDOM);
    const int c = Rules().mCharacter[0];
    bool reached = false;
    for (int s = 0; s <= 3; ++s)
        reached = reached || GetCharacterForStage(s, 0) == c;
    EXPECT_TRUE(reached) << c;
}

TEST_F(CharacterDialogTest, DuelGoesThroughOpponentAndBothPlayers)
{
    Rules().mComputer[1] = false;
    CharacterDialog& d = Open(3, true);
    EXPECT_EQ(d.mHeader, L"Select Opponent");
    EXPECT_TRUE(d.mNextButton->mVisible);
    EXPECT_FALSE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mCharButtons[0]->mVisible);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked);
    EXPECT_FALSE(d.mChecks[CharacterDialog::CHECK_EASY]->mVisible);

    // The radio pairs.
    d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = true;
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
    d.ButtonPress(0, 1);
    EXPECT_EQ(d.mSelected[0], 3);
    EXPECT_EQ(d.mSelected[1], 0);

    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(mProfile.mSelCharacter, 3);
    EXPECT_EQ(Rules().mCharacter[0], 3);
    EXPECT_EQ(Rules().mCharacter[1], 0);
    EXPECT_EQ(Rules().mCharacterPower[1], 1);
    EXPECT_TRUE(Rules().mComputer[1]);
    EXPECT_EQ(Rules().mComputerSkill[1], 10); // Master
    EXPECT_EQ(Rules().mPlayerName[1], "Computer");
}

TEST_F(CharacterDialogTest, DuelLevelsMapToSkills)
{
    struct Row {
        int check;
        int skill;
    };
    for (const Row& r : {Row{CharacterDialog::CHECK_EASY, -1}, Row{CharacterDialog::CHECK_NORMAL, 0},
                         Row{CharacterDialog::CHECK_HARD, 1}}) {
        CharacterDialog& d = Open(3, true);
        for (int i = CharacterDialog::CHECK_EASY; i <= CharacterDialog::CHECK_MASTER; ++i)
            d.mChecks[i]->mChecked = i == r.check;
        d.mChecks[CharacterDialog::CHECK_FRIEND]->mChecked = true;
        d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked = false;
        for (int k = 0; k < 3; ++k)
            d.ButtonDepress(k < 2 ? CharacterDialog::NEXT_ID : CharacterDialog::DONE_ID);
        EXPECT_FALSE(Rules().mComputer[1]);
        EXPECT_EQ(Rules().mComputerSkill[1], r.skill);
        EXPECT_EQ(Rules().mPlayerName[1], "Player 2");
    }
    // The next dialog starts from what the rules now hold.
    Rules().mComputer[1] = true;
    Rules().mComputerSkill[1] = 10;
    CharacterDialog& again = Open(3, true);
    EXPECT_TRUE(again.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked);
    EXPECT_TRUE(again.mChecks[CharacterDialog::CHECK_MASTER]->mChecked);
}

TEST_F(CharacterDialogTest, DuelChallengeSkipsTheOpponentAndTheSecondPick)
{
    CharacterDialog& d = Open(4, true);
    EXPECT_EQ(d.mHeader, L"Choose Character");
    EXPECT_TRUE(d.mCharButtons[0]->mVisible);
    EXPECT_TRUE(d.mDoneButton->mVisible);
    EXPECT_FALSE(d.mNextButton->mVisible);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_COMPUTER]->mChecked);
    EXPECT_TRUE(d.mChecks[CharacterDialog::CHECK_NORMAL]->mChecked);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(d.mChecks[i]->mDisabled);
        EXPECT_FALSE(d.mChecks[i]->mVisible);
    }
    Rules().mCharacter[1] = 7;
    d.ButtonPress(1, 1);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(d.mChooser, 0);
    EXPECT_EQ(mProfile.mSelCharacter, 1);
    EXPECT_EQ(Rules().mCharacter[0], 1);
    EXPECT_EQ(Rules().mCharacter[1], 7); // the challenge's opponent stays
}

TEST_F(CharacterDialogTest, NothingChosenStoresNothing)
{
    mApp->mCurProfile = nullptr;
    Rules().mCharacter[0] = 5;
    CharacterDialog& d = Open(2, false);
    EXPECT_EQ(d.mSelected[0], -1);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(d.mCharButtons[i]->mDisabled);
    d.ButtonPress(4, 1);
    EXPECT_EQ(d.mSelected[0], -1);
    d.ButtonDepress(CharacterDialog::DONE_ID);
    EXPECT_EQ(Rules().mCharacter[0], 5);
    EXPECT_FALSE(mRules.mBoard->mDialogUp);
}

TEST_F(CharacterDialogTest, HoldingTheDialogFadesItAndReleasingBringsItBack)
{
    CharacterDialog& d = Open(2, false);
    d.mIsDown = true;
    for (int i = 0; i < 14; ++i)
        d.Update();
    EXPECT_GT(d.mFade, 0.25f);
    d.Update();
    EXPECT_FLOAT_EQ(d.mFade, 0.25f);
    d.Update();
    EXPECT_FLOAT_EQ(d.mFade, 0.25f);
    EXPECT_EQ(d.mNextButton->mColors.empty() ? 63 : d.mNextButton->mColors[0].mAlpha, 63);
    d.mIsDown = false;
    d.Update();
    EXPECT_FLOAT_EQ(d.mFade, 0.3f);
}

} // namespace
