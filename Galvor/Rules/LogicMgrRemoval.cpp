// Balls caught by holes and the bucket, and the lit pegs leaving the board
// one by one at the end of a shot.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"

namespace Tando {

namespace {

// How long the effect of a ball going into a hole lasts (updates).
constexpr int REMOVAL_HOLE_EFFECT_LIFE = 10;
// A catch is a lucky bounce when the ball first touched the cover longer ago
// than this; shorter for a ball that touched it again later (updates).
constexpr int REMOVAL_LUCKY_DELAY = 150;
constexpr int REMOVAL_LUCKY_DELAY_TOUCHED = 50;
// The catcher's glow starts after this delay (updates).
constexpr int REMOVAL_CATCHER_GLOW_DELAY = 10;
// A two-hit catch is a skill shot when the hits came closer than the gap and
// the catch followed within the window (updates).
constexpr int REMOVAL_SKILL_HIT_GAP = 20;
constexpr int REMOVAL_SKILL_CATCH_WINDOW = 50;

} // namespace

// The hole's score counts in every case. An exit hole then keeps the ball in play, and any other
// hole takes it off the board, except that a fever hole hands a ball with mWrapPending to
// DoWrapAround instead.
void LogicMgr::HoleHit(Hole* hole, Ball* ball)
{
    IncShotScore(hole->mScore);
    // Tested before mId, so a hole with an exit never reaches the free ball or fever branches; the
    // early return keeps the ball from being removed.
    if (hole->mExit) {
        Effect* effect = mBoard->GetEffectMgr()->AddEffect(BallHole, ball->mX, ball->mY, 0, true);
        effect->mObjA = ball;
        effect->mObjB = hole;
        effect->mVX = ball->mVelX;
        effect->mVY = ball->mVelY;
        effect->mEndTick = REMOVAL_HOLE_EFFECT_LIFE;
        ball->SetHoleOut(hole->mExit.get(), hole->mOutDelay);
        return;
    }
    if (hole->mId == "freeball") {
        // Must run before the ball is removed, since the catch is judged from the ball's own touch
        // and hit fields.
        FreeBallHit(hole, ball);
        mBoard->RemoveObj(ball);
    } else if (hole->mId == "fever") {
        // The doubled value only picks the sound and effect; the score was already added
        // undoubled. A 10000 hole gives strength 0, but in a duel it counts as 20000 and gives 1.
        const int value = mDuel ? hole->mScore * 2 : hole->mScore;
        const int strength = value <= 10000 ? 0 : (value <= 50000 ? 1 : 2);
        mBoard->GetSoundMgr()->AddSound(strength < 2 ? Res().SOUND_FIREWORKS1 : Res().SOUND_FIREWORKS2, 1);
        mBoard->GetEffectMgr()->AddFeverHoleEffect(hole->mX, hole->mY, strength);
        if (ball->mWrapPending)
            DoWrapAround(ball);
        else
            mBoard->RemoveObj(ball);
    } else {
        mBoard->RemoveObj(ball);
    }
}

// Judges the catch from the shot's state, awards style shots, then grants the ball. A trophy that
// forbids free balls cuts this short in one of two places: at once on a total miss outside a duel,
// or after the style shots.
void LogicMgr::FreeBallHit(Hole* hole, Ball* ball)
{
    const int now = mStateFrame;
    const int pegsHit = mPegsHitCount;
    const float x = hole->GetXPos();
    const float y = hole->GetYPos() - 10.0f;
    const float styleY = y - 90.0f;
    bool followHole = true;
    TrophyInfo* trophy = mBoard->GetTrophy();
    const bool noFreeBalls = trophy && trophy->mNoFreeballs;

    // Starts at 150 or 50 updates; a ball whose smallest Y is more than 125 short of the board's
    // height cuts that to 60 or 20.
    int luckyDelay = ball->mFreeBallTouches > 0 ? REMOVAL_LUCKY_DELAY_TOUCHED : REMOVAL_LUCKY_DELAY;
    // In 64 bits: the ball's lowest height may come from a file at any value.
    if (int64_t{mBoard->BoardRect().mHeight} - ball->mMinYSinceFreeBall > 125)
        luckyDelay = static_cast<int>(static_cast<float>(luckyDelay) * 0.4f);

    // The text of the catch, when one is made, is styled the same way below.
    FloatingText* text = nullptr;
    // Captures by reference, so it sees text and followHole as they stand when it is called, not
    // here.
    auto styleText = [&](float lastBallY) {
        if (text) {
            text->mLayer = -1;
            text->mVelY = -1.0f;
            text->mFadeOutTicks = TEXT_FADE_QUICK;
            text->AddScale(0.2f, 0);
            text->AddScale(1.0f, 10);
            text->mDuration = STANDARD_TEXT_DURATION;
            text->SetRefObj(followHole ? hole : nullptr);
        }
        // Stored even when no text was made.
        mLastBallPos = TandoVector2(x, lastBallY);
    };

    // Leaves before the glow, the streak and the free ball tally are touched, so this catch
    // changes none of them.
    if (noFreeBalls && pegsHit == 0 && !mDuel) {
        text = AddStandardText(RulesTextNarrow(550, L"Total Miss\nNo Free Ball"), x, y - 20.0f, -1);
        followHole = false;
        styleText(y - 60.0f);
        return;
    }

    int glowDelay = REMOVAL_CATCHER_GLOW_DELAY;
    // A glow still on the board comes from an earlier catch; its replacement starts without delay
    // and the new text is not tied to the hole.
    if (mBoard->GetEffectMgr()->EraseAllOfType(CatcherGlow) > 0) {
        glowDelay = 0;
        followHole = false;
    }
    mBoard->GetEffectMgr()->AddCatcherGlow(glowDelay, ball->mHitBumperHole);
    if (mFreeBallTextId != 0) {
        mBoard->GetFloatingTextMgr()->EraseText(mFreeBallTextId);
        mFreeBallTextId = 0;
    }

    const bool firstBall = ball->mBallKey == 0;
    bool skill = false;
    if (firstBall) {
        if (pegsHit == 1) {
            skill = true;
        } else if (mZidHitLog.size() == 2) {
            // With hits at 100 and 115 and the catch at 160, the gap is 15 and the wait 45, so it
            // is a skill shot. The log's counts must run on the same clock as mStateFrame.
            const int gap = mZidHitLog[1].mUpdateCount - mZidHitLog[0].mUpdateCount;
            skill = gap < REMOVAL_SKILL_HIT_GAP && now - mZidHitLog[1].mUpdateCount < REMOVAL_SKILL_CATCH_WINDOW;
        }
    }
    const bool streakGrew = firstBall && pegsHit >= 1;
    // The absolute value lets a negative streak carry on by its size: -4 becomes 5.
    if (streakGrew)
        mFreeBallStreak = std::abs(mFreeBallStreak) + 1;

    // The first match wins, so the order ranks the style shots. A streak of 5 counts only at
    // exactly 5, while every tenth catch outranks all the others. A match also replaces the plain
    // free ball text.
    bool replacesText = true;
    if (streakGrew && mFreeBallStreak % 10 == 0)
        DoStyleShot(x, styleY, CrazyMadSkills, nullptr);
    else if (ball->mHatBall && pegsHit > 0)
        DoStyleShot(x, styleY, HatTrick, nullptr);
    else if (ball->mHitFreeBallCover && HasPowerTurns(POWERUP_FIREBALL))
        DoStyleShot(x, styleY, HotStuff, nullptr);
    else if (mGotFreeBall)
        DoStyleShot(x, styleY, FreeballFrenzy, nullptr);
    else if (ball->mFreeBallTouchTick > 0 && pegsHit > 0 && now - ball->mFreeBallTouchTick > luckyDelay)
        DoStyleShot(x, styleY, LuckyBounce, nullptr);
    else if (streakGrew && mFreeBallStreak == 5)
        DoStyleShot(x, styleY, MadSkills, nullptr);
    else if (skill)
        DoStyleShot(x, styleY, SkillShot, nullptr);
    else
        replacesText = false;
    // Awarded on top of whatever the chain above chose.
    if (mDuel) {
        DoStyleShot(x, styleY, DuelShot, nullptr);
        replacesText = true;
    }
    // Leaves replacesText alone, so a pyramid shot can appear together with the plain free ball
    // text.
    if (ball->mHitBumperHole)
        DoStyleShot(x, styleY, PyramidShot, nullptr);
    else if (HasPowerTurns(POWERUP_PYRAMID) && pegsHit > 0)
        DoStyleShot(x, styleY, PyramidEyeShot, nullptr);

    // The style shots above still stand, but no ball, tally or last ball position follows.
    if (noFreeBalls)
        return;
    if (!replacesText) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_FREEBALL, 1);
        text = AddStandardText(RulesTextNarrow(551, L"Free Ball!"), x, y, 6);
        mFreeBallTextId = text->mId;
    }
    // Set only after the style chain has read it, so the first catch cannot count as a frenzy.
    mGotFreeBall = true;
    mGameStats[mCurPlayer].mFreeBalls[0] += 1;
    // A duel catch enters the statistics but adds no ball.
    if (!mDuel)
        IncNumBalls(1, 0, false);
    styleText(y - 40.0f);
}

// Does one removal step per call and sets the countdown again while more remain. Pending steps are
// used up first and take no peg from the list.
void LogicMgr::RemoveHitPegs()
{
    if (mHitPegs.empty() && mPendingRemoveSteps <= 0)
        return;
    int remaining = static_cast<int>(mHitPegs.size());
    // The count is taken before the decrement, so it includes the step now being done.
    if (mPendingRemoveSteps > 0) {
        remaining += mPendingRemoveSteps;
        --mPendingRemoveSteps;
    } else {
        SmartPtr<PhysObj> zid = mHitPegs.front();
        mLastZidPos = TandoVector2(zid->GetXPos(), zid->GetYPos());
        if (zid->mVisible) {
            if (zid->mZidInfo)
                zid->mZidInfo->DoFlash(1);
            zid->mDeactivateCnt = 4;
        }
        mHitPegs.pop_front();
        --remaining;
    }
    // Longer queues empty faster: up to 39 left waits 5 updates, 45 waits 4, and 70 or more waits
    // 1.
    if (remaining > 0)
        mRemovePegsCountdown = std::clamp(8 - remaining / 10, 1, 5);
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_PEGPOP, 3);
    ++mRemovedZidCount;

    FloatingTextMgr* texts = mBoard->GetFloatingTextMgr();
    FloatingText* scoreLine = texts->GetTextById(mScoreTextId);
    if (scoreLine) {
        // Pegs counted off so far: with 12 hit, 5 still listed and 2 steps pending, n is 5. Once
        // the goal zid is hit, the removal counter is used instead, capped at the pegs hit.
        int n = mPegsHitCount - static_cast<int>(mHitPegs.size()) - mPendingRemoveSteps;
        if (mHitGoalZid)
            n = std::min(mRemovedZidCount, mPegsHitCount);
        if (n < 1)
            n = 1;
        if (mDuel && !mHitGoalZid) {
            // Hidden until the penalty shows them.
            for (int id : {mScoreTextId, mTallyTextId, mStyleTextId}) {
                if (FloatingText* t = texts->GetTextById(id))
                    t->mAge = -1000;
            }
        } else if (!mFever) {
            // The part of the shot score not earned by pegs is shown from the start. With a score
            // of 5000 and 12 pegs at 100, extra is 3800, so the line reads 4300 at n = 5 and
            // reaches 5000 at n = 12.
            const int extra = std::max(mShotScore - mShotZidPoints * mPegsHitCount, 0);
            scoreLine->SetText(CommaText(mShotZidPoints * n + extra));
            if (FloatingText* line1 = texts->GetTextById(mTallyTextId)) {
                const std::string format =
                    n == 1 ? RulesTextNarrow(552, L"%s x %d Zid") : RulesTextNarrow(553, L"%s x %d Pegs");
                line1->SetText(FillText(format, {CommaText(mShotZidPoints), std::to_string(n)}));
            }
        }
    }

    // Each step pulls the shot clock back to this limit and clears the balls' stop counts, so
    // neither builds up from one step to the next.
    if (mShotFrames > KILLBALL_TIME3)
        mShotFrames = KILLBALL_TIME3;
    for (const SmartPtr<Ball>& ball : mBoard->Balls())
        ball->mBallStopCount = 0;
}

} // namespace Tando
