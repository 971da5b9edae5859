// The level intro: pegs appear one per update, a tap shows them all, the
// duel rules open once, then the stage or character dialog before the first
// turn.

#include "Galvor/Rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Records/LevelInfo.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/BoardStaging.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
using TandoTest::RulesAppBoard;
using TandoTest::RulesBoard;

namespace {

std::vector<Ball*> AddRow(RulesBoard& rb, const std::vector<ZidType>& kinds)
{
    std::vector<Ball*> pegs;
    for (size_t i = 0; i < kinds.size(); ++i)
        pegs.push_back(rb.AddPeg(60.0f + 30.0f * static_cast<float>(i), 300.0f, kinds[i]));
    return pegs;
}

int CountVisible(const std::vector<Ball*>& pegs)
{
    int n = 0;
    for (Ball* peg : pegs)
        n += peg->mVisible;
    return n;
}

TEST(LogicMgrIntro, OnePegAppearsPerUpdateAndSpecialPegsFlash)
{
    for (bool background : {false, true}) {
        RulesBoard rb;
        std::vector<Ball*> pegs = AddRow(rb, {ZIDTYPE_NORMAL, ZIDTYPE_GOAL, ZIDTYPE_NORMAL, ZIDTYPE_NORMAL});
        rb.mBoard->SetShowBackground(background);
        PhysObj* emitter = new PhysObj();
        emitter->mType = PHYSOBJ_TYPE_EMITTER;
        rb.mBoard->AddObj(emitter);
        rb.StartLevel();
        LogicMgr& l = *rb.mLogic;
        // The level start finds the level's emitters.
        ASSERT_EQ(rb.mBoard->GetEmitters().size(), 1u);
        EXPECT_EQ(rb.mBoard->GetEmitters()[0].get(), emitter);
        // A zid out of play is never shown.
        pegs[2]->mCollidable = false;
        const int wait = background ? 29 : 0;
        rb.Step(wait);
        EXPECT_EQ(CountVisible(pegs), 0) << background;
        rb.Step();
        EXPECT_TRUE(pegs[0]->mVisible);
        EXPECT_EQ(pegs[0]->mZidInfo->mFlashCounter, 0);
        rb.Step();
        EXPECT_TRUE(pegs[1]->mVisible);
        EXPECT_EQ(pegs[1]->mZidInfo->mFlashKind, 1);
        rb.Step();
        EXPECT_TRUE(pegs[3]->mVisible);
        EXPECT_FALSE(pegs[2]->mVisible);
        EXPECT_EQ(l.State(), LOGICSTATE_INITLEVEL);
        // Without a profile no dialog opens: the next update leaves the intro
        // and the first turn follows in the dialog state's second update.
        rb.Step();
        EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
        ASSERT_TRUE(rb.RunUntil([&] { return rb.mBoard->GetInterfaceMgr()->IsSettled(); }, 200));
        if (l.State() == LOGICSTATE_CHARACTERDIALOG)
            rb.Step(2);
        EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
        EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard) + BoardStaging::StageDialogsShown(*rb.mBoard), 0);
    }
}

TEST(LogicMgrIntro, ATapShowsEverythingAtOnce)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::QuickPlay);
    std::vector<Ball*> pegs = AddRow(rb, {ZIDTYPE_GOAL, ZIDTYPE_GOAL, ZIDTYPE_NORMAL, ZIDTYPE_NORMAL});
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    FloatingTextMgr& texts = *rb.mBoard->GetFloatingTextMgr();
    rb.Step();
    pegs[0]->mZidInfo->mFlashCounter = 1;
    LogicMgrStaging::TurnTextId(l) = texts.AddText()->mId;
    LogicMgrStaging::ScoreTextId(l) = texts.AddText()->mId;
    LogicMgrStaging::TallyTextId(l) = texts.AddText()->mId;
    LogicMgrStaging::Score(l)[0] = 4321;
    ASSERT_FALSE(rb.mBoard->GetInterfaceMgr()->IsSettled());

    l.SpeedTransition();
    EXPECT_TRUE(LogicMgrStaging::IntroSkipped(l));
    EXPECT_EQ(CountVisible(pegs), 4);
    EXPECT_EQ(pegs[0]->mZidInfo->mFlashCounter, 0);
    EXPECT_FALSE(texts.AnyActive());
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
    EXPECT_EQ(LogicMgrStaging::ScoreTextId(l), 0);
    EXPECT_EQ(LogicMgrStaging::TallyTextId(l), 0);
    EXPECT_TRUE(rb.mBoard->GetInterfaceMgr()->IsScoreAccurate());
    EXPECT_TRUE(rb.mBoard->GetInterfaceMgr()->IsSettled());
    EXPECT_EQ(rb.mBoard->GetInterfaceMgr()->GetNumBalls(), 10);

    // The character dialog opens at the next update, in place.
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
    EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard), 1);
    EXPECT_FALSE(BoardStaging::DialogSlid(*rb.mBoard));
    EXPECT_FALSE(LogicMgrStaging::IntroSkipped(l));
}

TEST(LogicMgrIntro, ATapOnTheScreenSkipsTheIntroToTheFirstTurn)
{
    RulesBoard rb;
    std::vector<Ball*> pegs = AddRow(rb, {ZIDTYPE_GOAL, ZIDTYPE_NORMAL, ZIDTYPE_NORMAL, ZIDTYPE_GOAL, ZIDTYPE_NORMAL});
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Step();
    ASSERT_EQ(CountVisible(pegs), 1);
    l.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(CountVisible(pegs), 5);
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
    rb.Step(2);
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
}

TEST(LogicMgrIntro, ATapOutsideTheIntroDoesNothing)
{
    RulesBoard rb;
    std::vector<Ball*> pegs = AddRow(rb, {ZIDTYPE_GOAL, ZIDTYPE_NORMAL});
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    l.SetState(LOGICSTATE_CHARACTERDIALOG);
    l.SpeedTransition();
    EXPECT_FALSE(LogicMgrStaging::IntroSkipped(l));
    EXPECT_EQ(CountVisible(pegs), 0);
}

struct DialogCase {
    GameMode gameMode;
    bool profile;
    int maxStage;
    int lastStage;
    int stageDialogs;
    int characterDialogs;
};

TEST(LogicMgrIntro, TheModeChoosesTheStageOrCharacterDialog)
{
    const DialogCase cases[] = {
        {GameMode::Adventure, true, 2, 3, 1, 0},           {GameMode::Adventure, true, 3, 3, 0, 1},
        {GameMode::SecondPackAdventure, true, 1, 5, 1, 0}, {GameMode::SecondPackAdventure, true, 5, 5, 0, 1},
        {GameMode::QuickPlay, true, 0, 9, 0, 1},           {GameMode::Duel, true, 0, 9, 0, 1},
        {GameMode::Challenge, true, 0, 9, 0, 1},           {GameMode::ReplayViewing, true, 0, 9, 0, 0},
        {GameMode::DirectLaunch, true, 0, 9, 0, 0},        {GameMode::QuickPlay, false, 0, 9, 0, 0},
    };
    // A level with an intro, as the adventure's are.
    LevelInfo level;
    level.mIntroText = L"Welcome!";
    for (const DialogCase& c : cases) {
        RulesAppBoard rb;
        rb.mApp->SetCurLevelInfo(&level);
        rb.mBoard->SetGameMode(c.gameMode);
        rb.mProfile.SetmMaxStage(c.maxStage);
        rb.mProfile.mLastStage = c.lastStage;
        // The duel rules are another test's.
        rb.mProfile.mShowDuelRules = false;
        if (!c.profile)
            rb.mApp->SetCurProfile(nullptr);
        AddRow(rb, {ZIDTYPE_GOAL});
        rb.StartLevel(c.gameMode == GameMode::Duel);
        LogicMgr& l = *rb.mLogic;
        rb.Step(2);
        EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG) << ToInt(c.gameMode);
        EXPECT_EQ(BoardStaging::StageDialogsShown(*rb.mBoard), c.stageDialogs)
            << ToInt(c.gameMode) << " " << c.maxStage;
        EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard), c.characterDialogs)
            << ToInt(c.gameMode) << " " << c.maxStage;
        if (c.stageDialogs + c.characterDialogs > 0) {
            EXPECT_TRUE(BoardStaging::DialogSlid(*rb.mBoard));
        }
    }
}

TEST(LogicMgrIntro, TheTurnWaitsForTheDialogToClose)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::QuickPlay);
    AddRow(rb, {ZIDTYPE_GOAL});
    rb.StartLevel();
    LogicMgr& l = *rb.mLogic;
    rb.Step(2);
    ASSERT_TRUE(rb.mBoard->IsDialogUp());
    LogicMgrStaging::TurnTextId(l) = rb.mBoard->GetFloatingTextMgr()->AddText()->mId;
    rb.Step(199);
    EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
    EXPECT_NE(LogicMgrStaging::TurnTextId(l), 0);
    // After 200 updates the intro's texts go, the turn still waits.
    rb.Step();
    EXPECT_EQ(LogicMgrStaging::TurnTextId(l), 0);
    EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
    rb.mBoard->SetDialogUp(false);
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_PRESHOT);
}

TEST(LogicMgrIntro, AFixedCharacterGoesStraightToTheFirstTurn)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::Challenge);
    PlayFieldStaging::MarkCharacterChosen(*rb.mBoard);
    AddRow(rb, {ZIDTYPE_GOAL});
    rb.StartLevel();
    rb.Step(2);
    EXPECT_EQ(rb.mLogic->State(), LOGICSTATE_PRESHOT);
    EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard), 0);
}

TEST(LogicMgrIntro, DuelRulesOpenOnceForAProfileThatNeverSawADuel)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::Duel);
    AddRow(rb, {ZIDTYPE_GOAL, ZIDTYPE_NORMAL});
    rb.StartLevel(true);
    LogicMgr& l = *rb.mLogic;
    rb.Step(3);
    ASSERT_TRUE(LogicMgrStaging::DuelRulesShown(l));
    Dialog* dialog = rb.mApp->GetDialog(13);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mHeader, L"Duel Rules");
    EXPECT_EQ(dialog->mFooter, L"Continue");
    EXPECT_EQ(dialog->mTextAlign, 0);
    EXPECT_EQ(dialog->mLines.rfind(L"Duel Rules\n\nPlayers ^00FF00^take turns^oldclr^", 0), 0u);
    EXPECT_NE(dialog->mLines.find(L"fail to hit an orange zid"), std::wstring::npos);
    EXPECT_EQ(dialog->mX, rb.mBoard->mX + Tando::Layout().LOGICMGR_DUEL_RULES_X);
    EXPECT_EQ(dialog->mWidth, Tando::Layout().LOGICMGR_DUEL_RULES_W);
    EXPECT_EQ(dialog->mHeight, Tando::Layout().LOGICMGR_DUEL_RULES_H);
    // A game dialog: its Continue fitted to the label, a quick leave, the
    // board left undimmed; it slides in from above to its place.
    auto* styled = dynamic_cast<GalvorDialog*>(dialog);
    ASSERT_NE(styled, nullptr);
    EXPECT_TRUE(styled->mFitFooterButton);
    EXPECT_TRUE(styled->mFastLeave);
    EXPECT_FALSE(styled->mDimScreen);
    ASSERT_TRUE(styled->IsScrolling());
    EXPECT_EQ(styled->mScrollTarget, Tando::Layout().LOGICMGR_DUEL_RULES_Y);
    EXPECT_LT(dialog->mY, Tando::Layout().LOGICMGR_DUEL_RULES_Y);
    for (int i = 0; i < 200 && styled->IsScrolling(); ++i)
        styled->Update();
    EXPECT_FALSE(styled->IsScrolling());
    EXPECT_EQ(dialog->mY, Tando::Layout().LOGICMGR_DUEL_RULES_Y);
    EXPECT_TRUE(rb.mBoard->IsDialogUp());
    EXPECT_EQ(LogicMgrStaging::IntroCountdown(l), 15);

    // While it is open the intro waits.
    rb.Step(50);
    EXPECT_EQ(l.State(), LOGICSTATE_INITLEVEL);
    rb.mApp->KillDialog(13);
    rb.mBoard->SetDialogUp(false);
    rb.Step(15);
    EXPECT_EQ(l.State(), LOGICSTATE_INITLEVEL);
    rb.Step();
    EXPECT_EQ(l.State(), LOGICSTATE_CHARACTERDIALOG);
    EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard), 1);
    EXPECT_EQ(rb.mApp->GetDialog(13), nullptr);
}

TEST(LogicMgrIntro, DuelRulesStayShutOnceADuelsResultsWereSeen)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::Duel);
    rb.mProfile.mShowDuelRules = false;
    AddRow(rb, {ZIDTYPE_GOAL});
    rb.StartLevel(true);
    rb.Step(2);
    EXPECT_FALSE(LogicMgrStaging::DuelRulesShown(*rb.mLogic));
    EXPECT_EQ(rb.mApp->GetDialog(13), nullptr);
    EXPECT_EQ(rb.mLogic->State(), LOGICSTATE_CHARACTERDIALOG);
}

TEST(LogicMgrIntro, ASkippedDuelIntroOpensItsDialogsInPlace)
{
    RulesAppBoard rb;
    rb.mBoard->SetGameMode(GameMode::Duel);
    AddRow(rb, {ZIDTYPE_GOAL, ZIDTYPE_NORMAL});
    rb.StartLevel(true);
    LogicMgr& l = *rb.mLogic;
    l.SpeedTransition();
    rb.Step();
    auto* styled = dynamic_cast<GalvorDialog*>(rb.mApp->GetDialog(13));
    ASSERT_NE(styled, nullptr);
    EXPECT_FALSE(styled->IsScrolling());
    EXPECT_EQ(styled->mY, Tando::Layout().LOGICMGR_DUEL_RULES_Y);
    EXPECT_FALSE(LogicMgrStaging::IntroSkipped(l));
    rb.mApp->KillDialog(13);
    rb.mBoard->SetDialogUp(false);
    rb.Step(16);
    EXPECT_EQ(BoardStaging::CharacterDialogsShown(*rb.mBoard), 1);
    // The skip was spent on the duel rules: the character dialog slides.
    EXPECT_TRUE(BoardStaging::DialogSlid(*rb.mBoard));
}

} // namespace
