// Level intro (the pegs appear one by one, the duel rules, the stage or
// character dialog) and level end (statistics, end rewards, the results).

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Widgets/Dialog.h"

namespace Tando {

namespace {

// Updates the intro waits after the duel rules close.
const int DUEL_RULES_PAUSE = 15;
// Updates a board with its background shown waits before the pegs appear.
const int BACKGROUND_WAIT = 30;

// An id of 0 means no text. The caller's id is reset along with the erasing, so a second call does
// nothing.
void EraseTextId(FloatingTextMgr* texts, int& id)
{
    if (id != 0) {
        texts->EraseText(id);
        id = 0;
    }
}

// When a finished replay tells the player how to go on (updates into the
// level-done state).
constexpr int INTRO_REPLAY_DONE_TEXT_AT = 140;
// A ribbon younger than this still holds the replay browser back (updates).
constexpr int INTRO_YOUNG_RIBBON = 100;

// Under the intro dialog the level's opening texts end after this long
// (updates).
constexpr int INTRO_TEXT_UNDER_DIALOG = 200;

} // namespace

// A level without pegs stays in its present state. Otherwise all pegs are hidden, and
// UpdateInitLevel brings them back one at a time.
void LogicMgr::BeginInitLevel()
{
    if (mPegs.empty())
        return;
    SetState(LOGICSTATE_INITLEVEL);
    for (SmartPtr<PhysObj>& peg : mPegs)
        peg->mVisible = false;
    // The ids are only forgotten here, not erased. Texts added after this point set them again.
    mStyleTextId = 0;
    mFreeBallTextId = 0;
    mScoreTextId = 0;
    mTurnTextId = 0;
    mBoard->RefreshEmitters();
}

// Each call does one thing and returns: it shows one peg, opens the duel rules, waits, or moves on
// to the next dialog. A board with 100 collidable pegs therefore needs 100 calls before any dialog
// is considered.
void LogicMgr::UpdateInitLevel()
{
    if (mBoard->ShowsBackground() && mStateFrame < BACKGROUND_WAIT)
        return;

    for (SmartPtr<PhysObj>& peg : mPegs) {
        // Pegs that cannot be hit are passed over and stay hidden. Counting them would hold the
        // intro at the first one forever.
        if (peg->mCollidable && !peg->mVisible) {
            peg->mVisible = true;
            if (peg->mZidInfo && peg->mZidInfo->mZidType != ZIDTYPE_NORMAL)
                peg->mZidInfo->DoFlash(1);
            return;
        }
    }

    PlayHost* host = mBoard->GetHost();
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    if (mDuel && !mDuelRulesShown && profile && profile->mShowDuelRules) {
        // Set before the dialog opens, since this method runs again while it is up and would
        // otherwise open another.
        mDuelRulesShown = true;
        Dialog* dialog = host->ShowDialog(DIALOG_DUEL_NOTICE, false, RulesText(302, L"Duel Rules"), std::wstring(),
                                          RulesText(303, L"Continue"), Dialog::ButtonsFooter);
        mBoard->SetDialogUp(true);
        // The cast gives null both for a missing dialog and for one of another type, so the styled
        // settings are guarded apart from the plain ones.
        auto* styled = dynamic_cast<GalvorDialog*>(dialog);
        if (dialog) {
            // Continue keeps the button area of every footer dialog: taken
            // lower, it hung below the dialog's frame.
            dialog->mTextAlign = 0;
            if (styled) {
                styled->mFastLeave = true;
                styled->mFitFooterButton = true;
            }
            dialog->mLines += RulesText(304, L"Duel Rules\n\n");
            dialog->mLines += RulesText(305, L"Players ^00FF00^take turns^oldclr^ shooting the ball.\n\n");
            dialog->mLines +=
                RulesText(306, L"The goal is to ^00FF00^score more points^oldclr^ than your opponent.\n\n");
            dialog->mLines += RulesText(
                307, L"You are ^FF4444^penalized^oldclr^ if you ^00FF00^fail to hit an orange zid^oldclr^ on a shot!");
            dialog->Resize(mBoard->mX + Tando::Layout().LOGICMGR_DUEL_RULES_X, Tando::Layout().LOGICMGR_DUEL_RULES_Y,
                           Tando::Layout().LOGICMGR_DUEL_RULES_W, Tando::Layout().LOGICMGR_DUEL_RULES_H);
            // The board the duel is played on stays in full view behind.
            if (styled)
                styled->mDimScreen = false;
        }
        // The pause is set while the dialog opens but starts to run only once no dialog is up,
        // because that test comes before the countdown.
        mIntroCountdown = DUEL_RULES_PAUSE;
        // A skipped intro shows the dialog in place.
        if (mIntroSkipped)
            mIntroSkipped = false;
        else if (styled)
            styled->DoScroll(1);
        return;
    }

    // The intro stands still under an open dialog. Without this the character dialog could come up
    // over the duel rules.
    if (host && host->AnyDialogUp())
        return;
    if (mIntroCountdown > 0) {
        --mIntroCountdown;
        return;
    }
    CheckDoCharacterDialog();
}

void LogicMgr::CheckDoCharacterDialog()
{
    // The skip is used up by the first dialog that opens. If the duel rules took it, this one
    // slides in as usual.
    const bool slide = !mIntroSkipped;
    mIntroSkipped = false;
    if (mBoard->IsCharacterChosen()) {
        FinishInitLevel();
        return;
    }
    PlayHost* host = mBoard->GetHost();
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    // Without a profile, or in a mode not listed, no dialog opens. The state still changes below,
    // and UpdateCharacterDialog then goes on to the first turn once the overlay has settled.
    if (profile) {
        switch (mBoard->GetGameMode()) {
        case GameMode::Adventure:
        case GameMode::SecondPackAdventure:
            // The stage the adventure advances no further than is the
            // pack's last: until the player is past it, a level opens with
            // its intro.
            if (mMaxStage < profile->mLastStage)
                mBoard->DoStageDialog(slide);
            else
                mBoard->DoCharacterDialog(slide);
            break;
        case GameMode::QuickPlay:
        case GameMode::Duel:
        case GameMode::Challenge: mBoard->DoCharacterDialog(slide); break;
        default: break;
        }
    }
    SetState(LOGICSTATE_CHARACTERDIALOG);
}

// Waits for the overlay and then for the dialog. If the dialog stays open long enough, the opening
// texts are ended under it, and the turn still begins only when it closes.
void LogicMgr::UpdateCharacterDialog()
{
    if (mStateFrame <= 1 || !mBoard->GetOverlay()->IsSettled())
        return;
    if (mBoard->IsDialogUp()) {
        if (mStateFrame >= INTRO_TEXT_UNDER_DIALOG && mTurnTextId != 0)
            FinishInitLevelText();
        return;
    }
    FinishInitLevel();
}

void LogicMgr::FinishInitLevel()
{
    FinishInitLevelText();
    BeginTurn(false);
}

// Does the rest of the peg intro in one go. With every collidable peg visible, the next
// UpdateInitLevel finds nothing to show and goes on to the dialogs, and mIntroSkipped makes the
// first of them appear in place.
void LogicMgr::SpeedTransition()
{
    if (mState != LOGICSTATE_INITLEVEL)
        return;
    mIntroSkipped = true;
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (peg->mCollidable) {
            peg->mVisible = true;
            // Stops a flash already under way, so the skipped intro leaves no peg blinking.
            if (peg->mZidInfo)
                peg->mZidInfo->mFlashCounter = 0;
        }
    }
    FloatingTextMgr* texts = mBoard->GetFloatingTextMgr();
    EraseTextId(texts, mTurnTextId);
    EraseTextId(texts, mScoreTextId);
    EraseTextId(texts, mStyleTextId);
    EraseTextId(texts, mTallyTextId);
    mBoard->GetOverlay()->SettleDown();
    mBoard->GetOverlay()->SetNumBalls(mBalls[mCurPlayer]);
}

// A level without a name leaves the state unchanged. Otherwise the statistics are recorded and the
// board informed, except in a replay, and a reward is chosen from how the level ended.
void LogicMgr::DoLevelDone()
{
    const std::string name = GetFileName(mBoard->LevelName(), true);
    if (name.empty())
        return;
    PlayHost* host = mBoard->GetHost();
    LevelInfo* info = host ? host->Stages()->GetLevelInfoByName(name) : nullptr;
    // An ace needs known level data, a beaten level and a score at or above the ace score. Only
    // the first player's score is compared, and a duel never counts.
    const bool aced = mBoard->GetGameMode() != GameMode::Duel && info && BeatLevel() && mScore[0] >= info->mAceScore;

    SetState(LOGICSTATE_LEVELDONE);
    if (!mReplaying) {
        RecordStats();
        mBoard->DoLevelDone();
    }

    const EndLevelMode mode = mBoard->GetEndLevelMode();
    if (mode == EndLevelMode::None)
        return;
    if (mode == EndLevelMode::ChallengeBeaten) {
        AddEndReward(ENDREWARD_MASTER_BADGE, false);
    } else if ((mode == EndLevelMode::Beaten || mode == EndLevelMode::Plain) &&
               mBoard->GetGameMode() != GameMode::Challenge && mBoard->GetGameMode() != GameMode::DirectLaunch) {
        // The combined reward is tested first. Otherwise a level both aced and cleared would stop
        // at the plain ace.
        if (aced && mClearedAllPegs)
            AddEndReward(ENDREWARD_ACED_CLEARED, false);
        else if (aced)
            AddEndReward(ENDREWARD_ACED, false);
        else if (mClearedAllPegs)
            AddEndReward(ENDREWARD_CLEARED, false);
    }
}

// Replays and direct launches are handled first and return, so the reward wait and the closing
// sound belong to normal play only.
void LogicMgr::UpdateLevelDone()
{
    FieldOverlay* overlay = mBoard->GetOverlay();
    if (mReplaying) {
        if (!mBoard->IsReplayMode()) {
            // The equality makes the text and the blinking button come once, on a single frame.
            if (mStateFrame == INTRO_REPLAY_DONE_TEXT_AT) {
                // Each button named in the colour the replay bar draws it.
                FloatingText* t = AddStandardText(
                    RulesTextNarrow(717, L"Instant Replay Finished!\nHit ^FF0101^Stop Button^oldclr^ to Return to "
                                         L"Game.\nHit ^3CC84B^Play Button^oldclr^ to Watch Again."),
                    325.0f, 160.0f, -1);
                t->mVelY = 0.0f;
                t->mColor = 0xFFFFFF;
                t->mBackShade = true;
                t->mFadeInTicks = TEXT_FADE_IN;
                t->mDuration = 0;
                t->mLayer = 2;
                mBoard->BlinkDoneButton();
            }
        } else if (mStateFrame == LEVEL_DONE_WAIT && mBoard->SyncPoints().size() <= 1 && !mBoard->IsReplayShown()) {
            bool youngRibbon = false;
            std::vector<Effect*> ribbons;
            mBoard->GetEffectMgr()->GetEffectsByType(ribbons, Ribbon);
            for (Effect* ribbon : ribbons)
                youngRibbon = youngRibbon || ribbon->mTick < INTRO_YOUNG_RIBBON;
            if (overlay->IsScoreAccurate() && !youngRibbon) {
                mBoard->LevelPauseOver();
            } else {
                // Stepping back makes the equality test above hold again on the next update.
                // Without it the frame would move past the value and the replay would never
                // finish.
                --mStateFrame;
            }
        }
        return;
    }

    if (mBoard->GetGameMode() == GameMode::DirectLaunch) {
        // The frame is held at 0 until the displayed score has caught up, so the full wait begins
        // only then.
        if (!overlay->IsScoreAccurate())
            mStateFrame = 0;
        if (mStateFrame > LEVEL_DONE_WAIT)
            mBoard->LevelPauseOver();
        return;
    }

    // Holds the level end while a reward waits for a tap. MouseDown sets the frame to
    // LEVEL_DONE_WAIT, which this test lets through.
    if (mEndRewardWait && mStateFrame < LEVEL_DONE_WAIT)
        mStateFrame = 0;
    // The check for the dialog keeps the results and their sound from being started again on later
    // updates.
    if (mStateFrame > LEVEL_DONE_WAIT && !mBoard->IsEndLevelDialogShown() && overlay->IsScoreAccurate()) {
        mBoard->LevelPauseOver();
        int sound;
        // A duel gets the neutral sound whoever won. Otherwise a cleared level has its own sound,
        // a beaten one the neutral sound, and the rest the losing one.
        if (mDuel)
            sound = Res().SOUND_LEVELDONE;
        else if (ClearedLevel(false))
            sound = Res().SOUND_LEVELWON;
        else
            sound = BeatLevel() ? Res().SOUND_LEVELDONE : Res().SOUND_LEVELLOST;
        mBoard->GetSoundMgr()->AddSound(sound, 1);
    }
}

} // namespace Tando
