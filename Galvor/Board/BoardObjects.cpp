// The board's reload, the launcher's hand-over of the session and the
// near-win look-ahead.

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Effects/Effect.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Rules/LogicMgr.h"

namespace Tando {

namespace {

// CheckForFever moves its probe ball at most this many updates ahead.
const int FEVER_LOOKAHEAD_STEPS = 4;
// A squared distance, 100 units each way, so reach can be tested without a square root.
const float SPACE_BLAST_REACH_SQ = 10000.0f;

// A peg without a ZidInfo, or one already hit, never counts.
bool IsWinningPowerZid(PhysObj* peg)
{
    ZidInfo* info = peg->mZidInfo.get();
    return info && info->mZidType == ZIDTYPE_POWERUP && !info->mHit;
}

} // namespace

void Board::Reload()
{
    if (!mGun)
        return;
    Ball* ball = new Ball(false);
    // Holds a reference until the method returns, so a callee that takes and drops its own cannot
    // delete the ball before the launcher has it.
    SmartPtr<Ball> keep(ball);
    ball->mGravity = GetGravity();
    if (mLogicMgr && mLogicMgr->MagicHat())
        ball->SetHat(true, true, this);
    ball->HearLoopsOn(mLoopField);
    mGun->Reload(ball);
}

// Gives the launcher a fresh copy of the state it works from. UpdateObjects calls this just before
// the launcher's own update; without a LogicMgr the rule fields keep GunPlay's defaults.
void Board::HandGunPlay()
{
    if (!mGun)
        return;
    GunPlay play;
    if (mLogicMgr) {
        switch (mLogicMgr->State()) {
        case LOGICSTATE_PRESHOT: play.mPhase = GunPlay::Aiming; break;
        case LOGICSTATE_ZENSHOT: play.mPhase = GunPlay::ZenAiming; break;
        case LOGICSTATE_SHOT: play.mPhase = GunPlay::Shot; break;
        default: play.mPhase = GunPlay::Other; break;
        }
        play.mStateFrame = mLogicMgr->StateFrame();
        play.mGunLoadState = mLogicMgr->GunLoadState();
        play.mZenTrail = mLogicMgr->ZenTrail();
    }
    play.mLightningBall = IsLightningBallActive();
    play.mCollisionMgr = mCollisionMgr;
    play.mFieldHeight = mBoardRect.mHeight;
    play.mSlowMo = mSlowMo;
    play.mGravity = GetGravity();
    mGun->SetPlay(play);
}

// True when no peg still needed lies beyond the blast around zid. One far peg is enough to refuse,
// and empty lists pass. When the level must be cleared entirely, the full peg list is tested as
// well as the goals.
bool Board::CheckExploderForFever(PhysObj* zid)
{
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    auto farAway = [x, y](PhysObj* peg) {
        ZidInfo* info = peg->mZidInfo.get();
        // Hit or invisible pegs are no longer needed, so they cannot veto the blast.
        if ((info && info->mHit) || !peg->IsVisible())
            return false;
        const float dx = peg->GetXPos() - x;
        const float dy = peg->GetYPos() - y;
        // Exactly 100 away is still in reach: dx 60 and dy 80 give 3600 + 6400 = 10000, which is
        // not greater.
        return dx * dx + dy * dy > SPACE_BLAST_REACH_SQ;
    };
    if (mLogicMgr->ClearsAll()) {
        for (const SmartPtr<PhysObj>& peg : mLogicMgr->Pegs())
            if (farAway(peg.get()))
                return false;
    }
    for (const SmartPtr<PhysObj>& peg : mLogicMgr->LeftGoalPegs())
        if (farAway(peg.get()))
            return false;
    return true;
}

// Predicts a winning hit by running a throwaway copy of the ball through the real collision code
// for a few steps. The targets are the last goal peg and any power pegs whose effect would finish
// the level.
bool Board::CheckForFever(Ball* ball)
{
    LogicMgr* l = mLogicMgr;
    const int power = l->CharacterPower(l->CurPlayer());
    const int goalsLeft = static_cast<int>(l->LeftGoalPegs().size());
    const int othersLeft = static_cast<int>(l->LeftOtherPegs().size());
    SmartPtr<PhysObj> lastZid;
    if (l->GetGoalPegsLeft() == 1)
        lastZid = l->GetRemainingGoalZid();
    std::vector<SmartPtr<PhysObj>> targets;
    // When everything must go, one other peg may remain beside the last goal, since the power peg
    // is itself taken from the other pegs.
    const bool flowerWins =
        power == POWERUP_FLOWERPOWER && (l->ClearsAll() ? goalsLeft == 1 && othersLeft < 2 : l->GetGoalPegsLeft() == 1);
    if (power == POWERUP_SPACEBLAST || flowerWins) {
        for (const SmartPtr<PhysObj>& peg : l->LeftOtherPegs()) {
            if (targets.size() >= 2)
                break;
            if (!IsWinningPowerZid(peg.get()))
                continue;
            // Only the blast depends on distance; the flower power needs no reach test.
            if (power == POWERUP_SPACEBLAST && !CheckExploderForFever(peg.get()))
                continue;
            targets.push_back(peg);
        }
    }
    if (!lastZid && targets.empty())
        return false;

    // The probe is never added to the board, so the real ball stays where it is and the copy is
    // freed on return.
    SmartPtr<Ball> probe(new Ball(false));
    probe->mGravity = GetGravity();
    probe->SetRadius(ball->mRadius);
    probe->SetAbsPos(ball->mX, ball->mY);
    probe->mVelX = ball->mVelX;
    probe->mVelY = ball->mVelY;
    probe->mLive = false;
    // The collision manager is shared with the real balls, so this setting must be switched off
    // again on every way out, exceptions included.
    mCollisionMgr->SetIgnorePegs(ball->mFireball);
    mCollisionMgr->SetListener(nullptr);
    bool hit = false;
    try {
        mCollisionMgr->BeginUpdateOneBall(probe.get());
        const float bottom = static_cast<float>(mBoardRect.mHeight + 20);
        for (int step = 0; step < FEVER_LOOKAHEAD_STEPS && !hit; ++step) {
            probe->Update();
            mCollisionMgr->UpdateOneBall(probe.get(), nullptr);
            // Further steps are pointless once the probe is over 20 units below the field: with a
            // height of 600, past 620.
            if (probe->mY > bottom)
                break;
            if (lastZid && probe->CheckCollision(lastZid.get(), 1.0f, 10.0f))
                hit = true;
            for (SmartPtr<PhysObj>& target : targets)
                if (!hit && probe->CheckCollision(target.get(), 1.0f, 10.0f))
                    hit = true;
        }
    } catch (...) {
        mCollisionMgr->SetIgnorePegs(false);
        throw;
    }
    mCollisionMgr->SetIgnorePegs(false);
    return hit;
}

// Runs one step in a fixed order: objects, launcher, collisions, then balls. With mSlowMoSkip set,
// that motion is left out, but the slow-motion update and the collision check below still run.
void Board::UpdateObjects(bool moreStepsFollow)
{
    bool stoppedEarly = false;
    if (!mSlowMoSkip) {
        for (auto it = mObjects.begin(); it != mObjects.end();) {
            if (Ball::StepIdlePeg(it->get())) {
                ++it;
                continue;
            }
            // An update may take its own object out of play.
            SmartPtr<PhysObj> obj = *it;
            // Advancing first keeps the iterator usable if the update removes this object from the
            // list.
            ++it;
            obj->Update();
        }
        // Outside a shot, only the last of several steps goes on to the launcher, collisions and
        // balls.
        if (moreStepsFollow && mLogicMgr->State() != LOGICSTATE_SHOT) {
            stoppedEarly = true;
        } else {
            if (mGun) {
                HandGunPlay();
                mGun->Update();
            }
            mCollisionMgr->Update(true);

            LogicMgr* l = mLogicMgr;
            const int power = l->CharacterPower(l->CurPlayer());
            const bool feverPending = !l->InFever();
            // A cheap test made once per step, so the costly look-ahead runs only when a win is
            // close.
            bool candidate = feverPending && (l->GetGoalPegsLeft() == 1 ||
                                              (power == POWERUP_FLOWERPOWER && l->ClearsAll() &&
                                               l->LeftGoalPegs().size() == 1 && l->LeftOtherPegs().size() == 1) ||
                                              (power == POWERUP_SPACEBLAST && l->LeftGoalPegs().size() <= 5));
            const float w = static_cast<float>(mBoardRect.mWidth);
            const float h = static_cast<float>(mBoardRect.mHeight);
            for (auto it = mBalls.begin(); it != mBalls.end();) {
                SmartPtr<Ball> ball = *it;
                ++it;
                if (!ball->mMoved)
                    ball->DoNonCollideUpdate();
                const float r = ball->mRadius;
                // A ball marked to wrap comes back at the top with the rules'
                // next step however fast it fell out of the bottom.
                const bool wraps = ball->mWrapPending && ball->mY > h && ball->mY - r < h + 100.0f;
                // A ball goes only when its whole circle is 10 units outside. With height 600 and
                // radius 6 that is below 616, while a wrapping ball is spared between 600 and 706.
                if (!wraps && (ball->mY - r > h + 10.0f || ball->mX - r > w + 10.0f || ball->mX + r < -10.0f ||
                               ball->mY + r < -10.0f)) {
                    RemoveObj(ball.get());
                    continue;
                }
                if (candidate && mBalls.size() <= 3 && CheckForFever(ball.get())) {
                    // One predicted win is enough; the remaining balls skip the look-ahead in this
                    // step.
                    candidate = false;
                    if (mSlowMo)
                        mZoomHold = std::max(mZoomHold, 20);
                    else
                        l->DoFeverSlow();
                }
            }
        }
    }
    if (mSlowMo && !stoppedEarly) {
        // The accumulator counts thousandths of a step, so 250 gives 0.25.
        const float fraction = static_cast<float>(mSlowMoAccum) / 1000.0f;
        for (SmartPtr<PhysObj>& obj : mObjects)
            obj->UpdateSlowMo(fraction);
    }
    if (!stoppedEarly)
        mLogicMgr->CheckCollisions();
}

} // namespace Tando
