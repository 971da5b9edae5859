// The shot search's end: stepping the search per board update, judging the
// simulated balls by skill, the aiming error, turning the launcher and
// handing the angle over.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataLib/DataCommon.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// Board updates after the choice before the launcher starts to turn.
const int TURN_START = 20;

} // namespace

// Only x changes; y is the fixed target. The result is clamped to y, so x = 95 with y = 100 and
// step 10 ends at 100, and equal values stay as they are.
void MoveXToY(float& x, float& y, int step)
{
    const float s = static_cast<float>(step);
    if (x < y)
        x = std::min(x + s, y);
    else if (x > y)
        x = std::max(x - s, y);
}

// Gives no position until the count has gone past the budget, so a caller sees the eye only after
// the simulated frames are done. On false, out is left as it was.
bool AIMgr::GetEyePos(TandoVector2& out)
{
    if (!mThinking || mFrame <= mThinkBudget)
        return false;
    out = mEyePos;
    return true;
}

void AIMgr::Update()
{
    if (!mThinking)
        return;
    const bool slowMo = mBoard->IsSlowMo();
    if (mFrame < mThinkBudget) {
        // The last batch is cut to the frames left: with 500 budgeted, 498 done and 5 per update,
        // only 2 run. A step setting of zero or less still runs one.
        const int n = std::min(mThinkBudget - mFrame, std::max(1, mStepsPerFrame));
        for (int i = 0; i < n; ++i)
            UpdateOneFrame();
        // While the search runs the eye sweeps between 0 and 650, five units per update, turning
        // at each end: 648 moving right becomes 653, is set back to 650 and then heads left.
        mEyePos.x += 5.0f * static_cast<float>(mEyeDir);
        if (mEyePos.x != 0.0f) {
            if (mEyePos.x > 650.0f) {
                mEyePos.x = 650.0f;
                mEyeDir = -1;
            } else if (mEyePos.x < 0.0f) {
                mEyePos.x = 0.0f;
                mEyeDir = 1;
            }
        }
    } else if (!slowMo) {
        mFrame += 1;
    }
    // Slow motion holds back the turn and the hand-over, while the simulated frames above still
    // run.
    if (slowMo)
        return;
    if (mFrame == mThinkBudget)
        Choose();
    if (mFrame > mThinkBudget)
        Turn();
    // Turning and handing over can share an update. With the default delay of 30 the launcher has
    // the counts from 20 to 30 past the budget to turn, and HandOver then sets the exact angle
    // whatever is left of the way.
    if (mFrame >= mThinkBudget + mAimDelay)
        HandOver();
}

// Weighs each parent ball's result and keeps the highest above zero; a tie keeps the earlier ball.
// The weighted score and the changed goal counts are written back into the ball, so the outcome
// getters report them after this call.
void AIMgr::Choose()
{
    LogicMgr& logic = *mBoard->GetLogicMgr();
    const int skill = mSkillLevel;
    const bool duel = logic.IsDuel();
    const bool clearAll = logic.ClearsAll();
    const int cur = logic.CurPlayer();
    const int myScore = logic.Score(cur);
    const int theirScore = logic.Score(1 - cur);
    Gun* gun = mBoard->GetGun();

    AIBall* best = nullptr;
    int bestScore = 0;
    bool keptDirect = false;
    bool keptEarly = false;
    bool keptNear = false;
    std::vector<AIBall*> easy;

    for (SmartPtr<Ball>& b : mBalls) {
        AIBall* ball = static_cast<AIBall*>(b.get());
        if (ball->mIsChild)
            continue;
        // Widened to 64 bits because the factors below can multiply a score by 400 before it is
        // clamped back.
        int64_t s = ball->mScore;
        const int c0 = ball->mContactFrames[0];
        const int p0 = ball->mZidHitFrames[0];
        const int p1 = ball->mZidHitFrames[1];
        const int p2 = ball->mZidHitFrames[2];
        const int g0 = ball->mGoalHitFrames[0];
        const int w = ball->mPowerZidFrame;
        bool bank = p0 != c0;
        bool direct = g0 >= 0 && g0 == p0;
        // With p1 at -1 this is false, since g0 cannot be both at least 0 and at most -1. Example:
        // p0 = 100 and p1 = g0 = 110 is early but not direct.
        bool early = g0 >= 0 && g0 <= p1 && g0 < p0 + 25;
        const bool nearHit = g0 >= 0 && (p2 == -1 || g0 <= p2 + 25) && g0 - p0 < 150;
        const bool powerEarly = w >= 0 && w <= p1 && w < p0 + 20;

        if (mHasFireball && g0 >= 0 && g0 < c0 + 200) {
            direct = early = true;
            ball->mGoalHits = 1;
        }
        if (mPowerup == POWERUP_SHOTEXTENDER && powerEarly) {
            direct = early = true;
            ball->mGoalHits = 1;
        }
        // With the guide a bank costs nothing, and the window for a direct hit grows to 50 frames
        // after the first hit.
        if (mHasGuide) {
            bank = false;
            if (!direct)
                direct = g0 >= 0 && g0 <= p1 && g0 < p0 + 50;
        }
        // A bomb that scores more than the ball's own run replaces its result. Otherwise the bomb
        // frame is cleared, so that no tap is planned for it further down.
        if (ball->mBombScore > s) {
            s = ball->mBombScore;
            ball->mGoalPegsLeft = ball->mBombGoalsLeft;
            ball->mGoalHits = std::max(ball->mGoalHits, 1);
        } else {
            ball->mBombFrame = -1;
        }

        if (ball->mGoalPegsLeft == 0 && ball->mGoalHits > 0 && !clearAll) {
            int bonus = 25000;
            // A duel gets the large bonus unless the player trails by 10000 or more: 40000 against
            // 50000 keeps 25000, while 40001 gets 100000.
            if (duel && !(static_cast<int64_t>(myScore) + 10000 <= theirScore))
                bonus = 100000;
            if (skill < 10 && !(direct || early || (skill != 0 && nearHit)))
                bonus /= 20;
            s += bonus;
        } else if (!duel && best && skill == 10 && ball->mGoalHits < best->mGoalHits) {
            // Compares with the best ball so far, so the order of the balls matters. Against a
            // best of 6000, a ball with fewer goal hits needs 9000 to stay in; against 4000 it
            // needs 8000.
            const bool farBetter = s >= 8000 && static_cast<double>(s) >= 1.5 * static_cast<double>(bestScore);
            if (!farBetter && s < 25000)
                s = 0;
        }

        // At skill -1 a direct shot without a bank gains 20 x 2 x 10, so 1000 becomes 400000; with
        // a bank it gains 20 / 5 x 10, giving 40000.
        if (skill < 10) {
            bool twice = !bank;
            if (direct)
                s *= 20;
            else if (early)
                s *= 10;
            else if (nearHit)
                s *= 3;
            else
                twice = false;
            if (twice)
                s *= 2;
            else if (skill == -1)
                s /= 5;
            if (skill == -1 && direct)
                s *= 10;
        }
        // A zero score can never win, because bestScore starts at 0 and must be exceeded.
        if (duel && ball->mGoalHits == 0)
            s = 0;

        // The helper shot must agree with the aiming guide the player saw.
        if (mSearchMode == 2 && s > 0 && gun) {
            const int length = static_cast<int>(gun->GetMaxGuideLength());
            const int hit = gun->mHitStep >= 0 ? gun->mHitStep : length + 1;
            if (hit > length) {
                if (c0 <= length && !ball->mFirstContactMoving)
                    s = 0;
            } else if (std::abs(c0 - hit) > 5) {
                // A first contact more than 5 frames from the guide's is excused only when a
                // moving object may account for it. With a still hit at step 40, a contact at 30
                // passes only if that contact was moving.
                const bool explained = gun->mHitMoving ? (ball->mFirstContactMoving || c0 >= hit)
                                                       : (ball->mFirstContactMoving && c0 <= hit);
                if (!explained)
                    s = 0;
            }
            if (std::abs(ball->mHoleFrame - gun->mTeleportStep) > 5 && ball->mHoleFrame <= hit)
                s = 0;
        }

        // The limit applies to the weighted score: a raw 2 becomes 800 and qualifies, a raw 1
        // becomes 400 and does not.
        if (skill == -1 && direct && !bank && s > 500)
            easy.push_back(ball);

        ball->mScore = static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
        if (ball->mScore > bestScore) {
            best = ball;
            bestScore = ball->mScore;
            keptDirect = direct;
            keptEarly = early;
            keptNear = nearHit;
        }
    }

    if (skill == -1 && !easy.empty()) {
        // The chance is a sure one; the draw keeps the generator's order.
        (void)(Rand() % 100);
        best = easy[static_cast<size_t>(Rand()) % easy.size()];
    }

    int bombMoment = -1;
    if (!best) {
        mChosenBall = nullptr;
        mChosenPartner = nullptr;
        CalcDefAngle();
    } else {
        mChosenAngle = best->mAngle;
        mChosenBall = best;
        mChosenPartner = best->mPartner;
        if (best->mBombFrame > 0)
            bombMoment = best->mBombFrame;
    }

    // The lowest levels err unless a bomb tap is planned. Below 10, a shot that is neither direct,
    // early nor near errs as well; the others err 25 times in 100, and with the guide that draw is
    // not made.
    bool err = skill <= 0 && bombMoment < 0;
    if (skill < 10) {
        if (!keptDirect && !keptEarly && !keptNear)
            err = true;
        else if (!mHasGuide && Rand() % 100 <= 24)
            err = true;
    }
    if (err) {
        float e = skill == -1 ? 0.001f : 0.0001f;
        if (Rand() % 2 != 0)
            e = -e;
        if (mHasGuide && Rand() % 100 <= 69)
            e = 0.0f;
        mChosenAngle += e;
    }

    if (mBoard->GetCharacterMgr())
        mEyePos = mBoard->GetCharacterMgr()->GetLastLookPos();
    const float gx = gun ? gun->GetXPos() : 0.0f;
    const float gy = gun ? gun->GetYPos() : 0.0f;
    float s, c;
    StableSinCos(mChosenAngle, s, c);
    // Screen y grows downwards, so the sine is subtracted: an angle pointing straight down puts
    // the eye's target 200 units below the launcher.
    mEyeTarget = TandoVector2(gx + 200.0f * c, gy - 200.0f * s);
    if (bombMoment >= 0)
        logic.PlanComputerTap(bombMoment);
}

// Modes 1 and 2 fall back to the aim already set. Mode 0 aims at the goal peg with the most goal
// pegs within 100 units; each peg counts itself, and a tie keeps the first. With no goal pegs left
// the angle stays unchanged.
void AIMgr::CalcDefAngle()
{
    LogicMgr& logic = *mBoard->GetLogicMgr();
    if (mSearchMode != 0) {
        mChosenAngle = logic.AimAngle();
        return;
    }
    PhysObj* densest = nullptr;
    int most = 0;
    for (const SmartPtr<PhysObj>& zid : logic.LeftGoalPegs()) {
        int count = 0;
        for (const SmartPtr<PhysObj>& other : logic.LeftGoalPegs()) {
            const float dx = other->GetXPos() - zid->GetXPos();
            const float dy = other->GetYPos() - zid->GetYPos();
            if (dx * dx + dy * dy < 10000.0f)
                ++count;
        }
        if (count > most) {
            most = count;
            densest = zid.get();
        }
    }
    if (densest)
        mChosenAngle = GetAngleForZid(densest);
}

void AIMgr::Turn()
{
    Gun* gun = mBoard->GetGun();
    LogicMgr& logic = *mBoard->GetLogicMgr();
    if (gun && mFrame - mThinkBudget >= TURN_START && gun->mAngle != mChosenAngle) {
        float t = mChosenAngle;
        float c = gun->mAngle;
        // Both on the same turn, so the launcher never sweeps the forbidden
        // upward sector.
        if (t < HALF_PI_F)
            t += TWO_PI_F;
        if (c < HALF_PI_F)
            c += TWO_PI_F;
        // A tenth of the remaining gap per update, within limits: a gap of 3 turns by 0.3, a gap
        // of 0.1 by 0.02. The lower limit makes the turn arrive instead of creeping.
        const float rate = ClampRange(std::fabs(t - c) * 0.1f, 0.02f, 0.4f);
        if (c < t) {
            c += rate;
            if (c >= t)
                c = GetCanonicalAngleRad(t);
        } else {
            c -= rate;
            if (c <= t)
                c = GetCanonicalAngleRad(t);
        }
        gun->SetAngle(c, true);
        logic.SetAimAngle(c);
    }
    MoveXToY(mEyePos.x, mEyeTarget.x, 10);
    MoveXToY(mEyePos.y, mEyeTarget.y, 10);
}

void AIMgr::HandOver()
{
    Gun* gun = mBoard->GetGun();
    LogicMgr& logic = *mBoard->GetLogicMgr();
    if (gun)
        gun->SetAngle(mChosenAngle, true);
    // Cleared before the call below, so IsThinking already answers false to whatever the rules do
    // with the angle.
    mThinking = false;
    logic.ComputerAimed(mChosenAngle, mHandOverFires);
}

namespace {

// A null ball returns false and leaves out untouched.
bool AIMgrChoiceOutcome(const AIBall* ball, FieldSearch::Outcome* out)
{
    if (!ball)
        return false;
    out->mGoalPegsLeft = ball->mGoalPegsLeft;
    out->mScore = ball->mScore;
    out->mZidSum = ball->mZidSum;
    return true;
}

} // namespace

bool AIMgr::GetCentreOutcome(Outcome* out) const
{
    return AIMgrChoiceOutcome(mCentreBall.get(), out);
}

// Returns false after a choice in which no ball scored above zero, even though the launcher still
// received a default angle.
bool AIMgr::GetChosenOutcome(Outcome* out) const
{
    return AIMgrChoiceOutcome(mChosenBall.get(), out);
}

} // namespace Tando
