// The flight of a shot and what follows it: the stop test, the shot end, the
// tally, the total-miss coin and the pause before the next turn.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// A y of the layout in display pixels, turned into board units.
float LayoutYToBoard(int y)
{
    // The full display height stands for 600 board units, so on a display 1200 pixels high a y of
    // 300 becomes 150.
    return static_cast<float>(y) * 600.0f / static_cast<float>(Tando::PhysicalDisplayHeight());
}

// How long a fireball's flames and a sliding ball's streaks live (updates).
constexpr int SHOT_FIRE_LIFE = 60;
constexpr int SHOT_STREAK_LIFE = 25;
// A ball that has barely moved for this many updates has stopped.
constexpr int SHOT_BALL_STOP_UPDATES = 50;
// How long the shot extender's banner stays, and blinks (updates).
constexpr int SHOT_EXTENDER_TEXT_DURATION = 200;
constexpr int SHOT_EXTENDER_BLINK = 120;
// The pause before the hit pegs go, shorter after a penalty (updates).
constexpr int SHOT_REMOVE_PEGS_PAUSE = 50;
constexpr int SHOT_PENALTY_REMOVE_PAUSE = 25;
// The tripled score shows this far into its wait, which lasts the longer
// time (updates).
constexpr int SHOT_TRIPLE_SCORE_AT = 75;
// This must not be less than SHOT_TRIPLE_SCORE_AT, or the counter would stop before the step that
// triples the score.
constexpr int SHOT_TRIPLE_SCORE_UPDATES = 125;
// A penalty's texts and sound wait this long when pegs were hit (updates).
constexpr int SHOT_PENALTY_DELAY = 30;
// A duel's shot result stays at least this long (updates).
constexpr int SHOT_DUEL_RESULT_WAIT = 150;

// The style score's text follows the tally's this long after (updates).
constexpr int SHOT_STYLE_TEXT_DELAY = 20;

} // namespace

// Runs one update of the flight: computer input, nudge, time limit, then the balls. The shot ends
// when no ball is left and no peg removal is counting down.
void LogicMgr::UpdateShot()
{
    ++mShotFrames;
    if (!mReplaying && IsComputerTurn()) {
        if (HasPowerTurns(POWERUP_FLIPPERS))
            CheckDoFlippers();
        else if (mStateFrame == mComputerTapFrame)
            MouseDown(0, 0, 1, false, true);
    }
    // A held touch uses up one nudge update at a time. Since y grows downwards, taking twice the
    // gravity off the vertical speed pushes the balls up.
    if (mShotTouchHeld && mNudgeFrames > 0) {
        --mNudgeFrames;
        for (const SmartPtr<Ball>& ball : mBoard->Balls())
            ball->mVelY += -2.0f * ball->mGravity;
    }
    // The first request comes when the counter reaches KILLBALL_TIME1, where the remainder is 0.
    // The counter then restarts from KILLBALL_TIME3, so that value decides how soon the next
    // request follows. CheckBallStop uses up the request.
    if (mShotFrames >= KILLBALL_TIME1 && (mShotFrames - KILLBALL_TIME1) % 700 == 0) {
        mKillBallRequest = true;
        mShotFrames = KILLBALL_TIME3;
    }
    if (mSpareCountdown != 0)
        --mSpareCountdown;
    // UpdateShotBalls returns false only if the board had no ball when it was called. When the
    // last ball goes during that call, the shot therefore ends in a later update.
    if (!UpdateShotBalls() && mRemovePegsCountdown == 0)
        FinishShot();
}

bool LogicMgr::UpdateShotBalls()
{
    if (mBoard->Balls().empty())
        return false;
    // The loop runs over a copy of the smart pointers, so a change to the board's list cannot
    // upset it and the balls stay alive until the end.
    std::vector<SmartPtr<Ball>> balls(mBoard->Balls().begin(), mBoard->Balls().end());
    for (SmartPtr<Ball>& ballRef : balls) {
        Ball* ball = ballRef.get();
        if (mReplaying) {
            // A replay reads the log from the back, so the earliest record must be last, the
            // reverse of the order in which recording appends. Records older than this update are
            // dropped first.
            while (!mBallPosLog.empty() && mBallPosLog.back().mUpdateCount < mStateFrame)
                mBallPosLog.pop_back();
            // Several balls can have a record for the same update, so the search goes on by
            // mBallKey until it meets a record of a later update.
            for (size_t i = mBallPosLog.size(); i-- > 0;) {
                const BallPosInfo& rec = mBallPosLog[i];
                if (rec.mUpdateCount > mStateFrame)
                    break;
                if (rec.mBallKey != ball->mBallKey)
                    continue;
                ball->SetPos(rec.mX, rec.mY);
                // The first logged position just places the ball, because the jump onto it is not
                // a step of flight. From then on the speed is taken from the change of position,
                // except for a ball that has collided.
                if (!ball->mLogPosApplied)
                    ball->mLogPosApplied = true;
                else if (!ball->mCollided)
                    ball->SetVelocity(ball->mX - ball->mPrevX, ball->mY - ball->mPrevY);
                break;
            }
        } else if (mBallPosLog.size() < static_cast<size_t>(MAX_BALL_POS_LOG)) {
            // Recording adds one entry per ball and update and stops at MAX_BALL_POS_LOG, so the
            // rest of a very long shot is not logged.
            mBallPosLog.emplace_back(mStateFrame, ball->mBallKey, ball->mX, ball->mY);
        }
        // A ball with this delay running is still logged or replayed above, but gets no trail and
        // no tracking of its highest point.
        if (ball->mHoleOutDelay != 0)
            continue;
        // Held inside the int range: a ball's place may come from a file.
        if (ball->mFreeBallTouchTick > 0 && ball->mY < static_cast<float>(ball->mMinYSinceFreeBall))
            ball->mMinYSinceFreeBall = TruncClamped(ball->mY);

        // A ball shows one kind of trail at a time, and the order of these tests decides which:
        // fire, fever sparks, zen sparks, then streaks.
        if (ball->mFireball) {
            // The renderer is always hardware accelerated here: fire every update.
            Effect* fire = mBoard->GetEffectMgr()->AddEffect(FireballFire, ball->mX, ball->mY, 0, true);
            fire->mEndTick = SHOT_FIRE_LIFE;
            fire->mSize = Rand() % 360;
        } else if (mFever || mFeverSlow) {
            AddFeverSparks(ball, false);
        } else if (mZenTrail) {
            AddFeverSparks(ball, true);
        } else if (ball->mRollHitTimer != 0 && ball->mRollHitCount > 1 && ball->mCollided) {
            // Streaks grow denser as the roll goes on: 2 or 3 roll hits give one every third
            // update, 4 to 7 every second, and 8 or more one in each update.
            const int interval = std::clamp(3 - ball->mRollHitCount / 4, 1, 3);
            if (mStateFrame % interval == 0) {
                Effect* streak = mBoard->GetEffectMgr()->AddEffect(Streak, ball->mX, ball->mY, 0, true);
                streak->mEndTick = SHOT_STREAK_LIFE;
                streak->mGravity = mBoard->GetGravity() * 0.25f;
                const TandoVector2 n = ball->mLastNormal;
                const float s = std::sqrt(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
                const float k = static_cast<float>(Rand() % 1000) / 1000.0f * 0.55f;
                // The streak flies against the ball's motion, with a jitter of up to 0.3 and a
                // random push along the contact normal of up to 0.55 of the ball's speed.
                float vx = (static_cast<float>(Rand() % 1000) / -500.0f + 1.0f) * 0.3f - ball->mVelX + n.x * s * k;
                float vy = (static_cast<float>(Rand() % 1000) / -500.0f + 1.0f) * 0.3f - ball->mVelY + n.y * s * k;
                vx *= 0.25f;
                vy *= 0.25f;
                const float q = vx * vx + vy * vy;
                if (q > 3.0f) {
                    vx *= 3.0f / q;
                    vy *= 3.0f / q;
                }
                streak->mVX = vx;
                streak->mVY = vy;
                // The start is moved two steps along the streak's own path and 4.5 units against
                // the normal, away from the ball's centre.
                streak->mX += 2.0f * vx - 4.5f * n.x;
                streak->mY += 2.0f * vy - 4.5f * n.y;
            }
        }
    }
    // Wrapping comes before the last position is taken and before the stop test, so both work with
    // the ball's place and speed after the wrap.
    UpdateWrapAroundBall();
    if (!mBoard->Balls().empty()) {
        Ball* first = mBoard->Balls().front().get();
        // Positions outside these bounds are ignored, so mLastBallPos keeps the last good place of
        // the first ball when it falls out.
        if (first->mX > 0.0f && first->mX < 640.0f && first->mY > 0.0f && first->mY < 520.0f)
            mLastBallPos = TandoVector2(first->mX, first->mY);
    }
    CheckBallStop();
    return true;
}

// Decides whether the balls are stuck. Hit pegs under them are cleared first; the balls are killed
// only when there is no hit peg to clear.
void LogicMgr::CheckBallStop()
{
    // While a removal is counting down the test is skipped, and a pending kill request waits with
    // it.
    if (mRemovePegsCountdown != 0)
        return;
    bool stopped = true;
    // A kill request skips the look at the balls, so they count as stopped even while moving.
    if (mKillBallRequest) {
        mKillBallRequest = false;
    } else {
        // One ball that still moves is enough to hold back the stop for all of them.
        for (const SmartPtr<Ball>& ball : mBoard->Balls()) {
            if (!ball->mStationary && ball->mBallStopCount < SHOT_BALL_STOP_UPDATES) {
                stopped = false;
                break;
            }
        }
    }
    if (!stopped)
        return;
    // The counters start again so that balls that lay on the removed pegs get a fresh 50 updates
    // to move, unless they are marked stationary.
    for (const SmartPtr<Ball>& ball : mBoard->Balls())
        ball->mBallStopCount = 0;
    if (mHitPegs.empty()) {
        mBoard->KillAllBalls();
        return;
    }
    // Pegs that were hit but are no longer in the list have already gone: 12 hits with 5 still
    // listed gives 7.
    mRemovedZidCount = mPegsHitCount - static_cast<int>(mHitPegs.size());
    mPendingRemoveSteps = 0;
    RemoveHitPegs();
}

// Closes the flight in one of two ways: a pending shot extender goes to its own state and skips
// the tally, and otherwise the tally texts and the peg removal are set up for UpdatePostShot.
void LogicMgr::FinishShot()
{
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->SetYinYangEye(false);
    // Lets go of the flippers that the computer player is still holding.
    if (IsComputerTurn() && HasPowerTurns(POWERUP_FLIPPERS) && mFlipperHold >= 0)
        FlipperClick(false);
    mBoard->SetSlowMo(false, 250);
    WriteClickTimes();
    FloatingTextMgr* texts = mBoard->GetFloatingTextMgr();

    if (mShotExtenderPending && !mFever) {
        texts->EraseText(mTallyTextId);
        Gun* gun = mBoard->GetGun();
        const float x = gun ? gun->mCenterX : 325.0f;
        const float y = (gun ? gun->mCenterY : 30.0f) + 60.0f;
        FloatingText* banner = AddStandardText(RulesTextNarrow(555, L"Shot Extender!"), x, y, -1);
        banner->mDuration = SHOT_EXTENDER_TEXT_DURATION;
        banner->mBlinkTicks = SHOT_EXTENDER_BLINK;
        banner->mVelX = 0.0f;
        banner->mVelY = 0.0f;
        mShotExtenderPending = false;
        // The extender gives a ball to a player who has none left, or, outside a duel, for a shot
        // of at least 25000 points.
        if (mBalls[mCurPlayer] == 0 || (!mDuel && mShotScore > 24999))
            IncNumBalls(1, 0, false);
        mCornerText = L"ShotExtender";
        SetState(LOGICSTATE_SHOTEXTENDER);
        // Leaving here means that no tally is shown and no removal is started; UpdateShotExtender
        // carries on.
        return;
    }

    mBoard->GetOverlay()->DoFeverBlink();
    SetState(LOGICSTATE_POSTSHOT);
    if (mTallyTextId != 0) {
        texts->EraseText(mTallyTextId);
        mTallyTextId = 0;
    }
    texts->EraseText(mTurnTextId);
    mTurnTextId = 0;

    const bool penalty = IsShotScorePenalty();
    // A duel shows the tally even for a shot without points, since its penalty has to be
    // announced.
    if ((mShotZidPoints != 0 || mDuel) && !mFever) {
        std::string line1;
        std::string line2;
        int age = 0;
        if (!penalty) {
            line1 = FillText(RulesTextNarrow(556, L"%s x Pegs\n"), {CommaText(mShotZidPoints)});
        } else {
            line1 = RulesTextNarrow(557, L"No Orange");
            TrophyInfo* trophy = mBoard->GetTrophy();
            // The trophy's own percentage takes precedence over the usual 25, in the same order as
            // the sum in UpdatePostShot, so the text matches the points.
            if (trophy && trophy->mScorePenaltyForNoOrange != 0)
                line2 = StrFormat("%d%%", trophy->mScorePenaltyForNoOrange);
            else
                line2 = RulesTextNarrow(558, L"-25%");
            // A negative age makes a text wait. This one is long enough to hide the penalty lines
            // until UpdatePostShot sets their real delay.
            age = -1000;
        }
        const float x = static_cast<float>(Tando::Layout().BOARD_FLOATING_TEXT_POS_X);
        auto tallyLine = [&](const std::string& text, int layoutY, int font) {
            FloatingText* t = AddStandardText(text, x, LayoutYToBoard(layoutY), font);
            t->mVelX = 0.0f;
            t->mVelY = 0.0f;
            t->mVAlign = -1;
            t->mDuration = TEXT_UNTIL_ERASED;
            t->mFadeInTicks = TEXT_FADE_IN;
            t->mAge = age;
            return t->mId;
        };
        // The ids are kept because UpdatePostShot finds the texts by id to change and move them.
        // Without a penalty the second line starts out empty.
        mTallyTextId = tallyLine(line1, Tando::Layout().BOARD_FLOATING_TEXT_POS_Y, 8);
        mScoreTextId = tallyLine(
            line2, Tando::Layout().BOARD_FLOATING_TEXT_POS_Y + Tando::Layout().BOARD_FLOATING_TEXT_SCORE_OFFSET_Y, 16);
        AddStyleScoreText(Tando::Layout().BOARD_FLOATING_TEXT_POS_X,
                          static_cast<int>(LayoutYToBoard(Tando::Layout().BOARD_FLOATING_TEXT_POS_Y +
                                                          Tando::Layout().BOARD_FLOATING_TEXT_SCORE_OFFSET_Y +
                                                          Tando::Layout().BOARD_FLOATING_TEXT_STYLE_SCORE_OFFSET_Y)));
    }

    // Counted afresh from the whole list; a peg is down when it has been hit or is no longer
    // visible.
    mPegsDownCount = 0;
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if ((peg->mZidInfo && peg->mZidInfo->mHit) || !peg->mVisible)
            ++mPegsDownCount;
    }
    // On a cleared level the other pegs still standing join the hit pegs, so the same removal
    // takes them away. This has to come before the size of mHitPegs is used below.
    if (ClearedLevel(false)) {
        for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft)
            mHitPegs.push_back(peg);
        mOtherPegsLeft.clear();
    }
    // Without a hit no countdown is started here, and UpdatePostShot can go on at once.
    if (mPegsHitCount >= 1) {
        mRemovedZidCount = 0;
        const int unremoved = mPegsHitCount - static_cast<int>(mHitPegs.size());
        if (!penalty) {
            // The added pegs can make the difference negative: 10 hits against 8 listed plus 5
            // others gives -3, which is raised to 0.
            mPendingRemoveSteps = std::max(unremoved, 0);
            mRemovePegsCountdown = SHOT_REMOVE_PEGS_PAUSE;
        } else {
            mRemovePegsCountdown = SHOT_PENALTY_REMOVE_PAUSE;
            mRemovedZidCount = unremoved;
        }
    }
}

// Waits for the overlay to settle, then goes on with BeginTurn2 without passing through the tally
// states.
void LogicMgr::UpdateShotExtender()
{
    if (mBoard->GetOverlay()->IsSettled())
        BeginTurn2();
}

// Called again and again until three waits are over: the fever score text, the peg removal and the
// tripled score. After that the shot is booked once, and the change of state keeps it from being
// booked again.
void LogicMgr::UpdatePostShot()
{
    if (mFever && UpdateFeverScoreText())
        return;
    if (mRemovePegsCountdown != 0)
        return;
    FloatingTextMgr* texts = mBoard->GetFloatingTextMgr();
    // The texts are looked up anew in each update and may be gone, hence the null tests further
    // down.
    FloatingText* t1 = texts->GetTextById(mTallyTextId);
    FloatingText* t2 = texts->GetTextById(mScoreTextId);
    FloatingText* t3 = texts->GetTextById(mStyleTextId);

    // The counter starts only from 0, so the tripling does not start over once the wait has run
    // out. In a duel it also takes a goal hit.
    if (mTripleScore && mTripleCounter == 0 && (!mDuel || mHitGoalZid))
        mTripleCounter = 1;
    if (mTripleCounter >= 1 && mTripleCounter < SHOT_TRIPLE_SCORE_UPDATES) {
        ++mTripleCounter;
        if (mTripleCounter == SHOT_TRIPLE_SCORE_AT && t1) {
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_AAH, 1);
            // Twice the score is added to the one already there, so 10000 becomes 30000. Going
            // through IncShotScore also pays the mark at 25000 that this passes.
            IncShotScore(2 * mShotScore);
            t1->SetText(RulesTextNarrow(560, L"Score Tripled!"));
            mFeverTallyShown = mShotScore;
            if (t2)
                t2->SetText(CommaText(mShotScore));
        }
        return;
    }

    TrophyInfo* trophy = mBoard->GetTrophy();
    if (IsShotScorePenalty()) {
        // A trophy value of -10 gives a loss of a tenth, and a positive value turns the penalty
        // into a gain.
        double fraction = -0.25;
        if (trophy && trophy->mScorePenaltyForNoOrange != 0)
            fraction = trophy->mScorePenaltyForNoOrange / 100.0;
        if (t1) {
            const int delay = mPegsHitCount > 0 ? SHOT_PENALTY_DELAY : 0;
            // Replaces the long wait set in FinishShot, so the lines appear at once, or after 30
            // updates when pegs were hit.
            t1->mAge = -delay;
            if (t2)
                t2->mAge = -delay;
            mBoard->GetSoundMgr()->AddSoundDelay(fraction < 0.0 ? Res().SOUND_PENALTY : Res().SOUND_RAINBOW, delay, 1);
        }
        // Cleared here so that the common booking below adds nothing for this shot.
        mShotScore = 0;
        mStyleScore = 0;
        // The size is rounded down to a multiple of 5 before the sign is put on: a quarter of 1234
        // is 308.5, which becomes 305. Rounding a negative number down would make the loss larger.
        const double size = std::floor(mScore[mCurPlayer] * std::fabs(fraction) / 5.0) * 5.0;
        const int amount = static_cast<int>(fraction < 0.0 ? -size : size);
        if (amount != 0)
            IncScore(amount, false);
    } else if (mShotScore <= 0 && mPegsHitCount == 0 && !mDuel && !mGotFreeBall &&
               !(trophy && trophy->mNoTotalMissCoin)) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_COINSPIN, 1);
        mBoard->EndShot();
        mBoard->GetOverlay()->EndShot();
        // The coin must land on the same side that UpdateTotalMiss later acts on, so both ask
        // GetTotalMissIsFreeBall.
        mBoard->GetEffectMgr()->AddCoinFlip(325.0f, 280.0f, GetTotalMissIsFreeBall());
        mTotalMissShown = true;
        SetState(LOGICSTATE_TOTALMISS);
        return;
    }

    // The fever score is kept apart and does not count as a best shot.
    if (mFever)
        mGameStats[mCurPlayer].mFeverScore = mShotScore;
    else
        mGameStats[mCurPlayer].CheckBestShot(mShotScore);
    mStyleScoreTotal += mStyleScore;
    IncScore(mShotScore + mStyleScore, false);
    if (mFever)
        mBoard->GetEffectMgr()->FinishFeverRainbow();

    if (t2) {
        // A text that is still waiting has a negative age and counts as age 0 here, so its hold
        // begins when it appears.
        const int a1 = t1 ? std::max(t1->mAge, 0) : 0;
        const int a2 = std::max(t2->mAge, 0);
        int hold = t3 ? 130 : 100;
        const float flyX = mCurPlayer == 0 ? 170.0f : 530.0f;
        t2->HoldPos(hold);
        t2->MoveTo(flyX, -60.0f, 10);
        // These times are ages of the text: at age 40 with a hold of 100 it shrinks from 140 to
        // 150 and then ends.
        t2->AddScale(1.0f, a2 + hold);
        t2->AddScale(0.5f, a2 + hold + 10);
        t2->mDuration = a2 + hold + 10;
        // The real age is used here, so a wait is included: at age -30 a duration of 110 delays
        // the score by 140 updates.
        mBoard->GetOverlay()->AddScoreUpdateDelay(t2->mDuration - t2->mAge);
        if (t1)
            t1->mDuration = a1 + hold;
        if (t3) {
            // The style line starts 20 updates late and holds 20 less, so 20 + 110 equals the 130
            // of the score line and both fly off together.
            hold -= SHOT_STYLE_TEXT_DELAY;
            t3->mAge = -SHOT_STYLE_TEXT_DELAY;
            t3->HoldPos(hold);
            t3->MoveTo(flyX, -60.0f, 10);
            t3->AddScale(1.0f, hold);
            t3->AddScale(0.5f, hold + 10);
            t3->mDuration = hold + 10;
        }
    }
    mBoard->EndShot();
    mBoard->GetOverlay()->EndShot();
    SetState(LOGICSTATE_POSTPOSTSHOT);
}

// Uses the stored mShotRand2 and draws no new number, so repeated calls give the same answer while
// the ball count and the profile's tip stay the same.
bool LogicMgr::GetTotalMissIsFreeBall()
{
    PlayHost* host = mBoard->GetHost();
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    // A player's first total miss always gives the ball back.
    if (!mDuel && !mComputer[0] && profile && !profile->IsTipSet(2))
        return true;
    // The limit itself passes, so with balls left the remainders 0 to 60 win, 61 of 100; without
    // balls it is 81 of 100.
    const int limit = mBalls[mCurPlayer] <= 0 ? 80 : 60;
    return mShotRand2 % 100 <= limit;
}

void LogicMgr::UpdateTotalMiss()
{
    Effect* coin = mBoard->GetEffectMgr()->GetEffectByType(CoinFlip);
    // The coin is still turning while its effect exists and its size is not negative. A missing
    // effect counts as finished, so the game cannot hang here.
    if (coin && coin->mSize >= 0)
        return;
    if (GetTotalMissIsFreeBall()) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_FREEBALL, 1);
        IncNumBalls(1, 0, false);
        // A returned ball goes through the pause state, so the next turn waits for the overlay; a
        // lost one starts the turn directly.
        SetState(LOGICSTATE_POSTPOSTSHOT);
    } else {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_COINSPIN_NO, 1);
        BeginTurn(true);
    }
}

// The overlay has to settle before the next turn or the level's end, so the score reaches its
// final place first.
void LogicMgr::UpdatePostPostShot()
{
    if (mDuel && mStateFrame < SHOT_DUEL_RESULT_WAIT)
        return;
    if (!mBoard->GetOverlay()->IsSettled())
        return;
    if (ClearedLevel(false))
        DoLevelDone();
    else
        BeginTurn(true);
}

} // namespace Tando
