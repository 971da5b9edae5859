// The powers that act on the board at once: the space blast around a power
// zid, the time bomb a tap sets off, the flower power that picks the nearest
// goal pegs, and the second ball of the multiball.

#include <algorithm>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

// The level's pegs that can still be hit, in list order. A copy, because
// the hits may start powers that hit pegs themselves.
std::vector<SmartPtr<PhysObj>> PegsInPlay(const LogicMgr::PegList& pegs)
{
    std::vector<SmartPtr<PhysObj>> out;
    out.reserve(pegs.size());
    for (const SmartPtr<PhysObj>& peg : pegs) {
        if (peg->mZidInfo && !peg->mZidInfo->mHit && peg->IsVisible())
            out.push_back(peg);
    }
    return out;
}

// Whether the peg can still be hit now: an earlier hit of the same power
// may have reached it meanwhile.
bool StillInPlay(const SmartPtr<PhysObj>& peg)
{
    return !peg->mZidInfo->mHit && peg->IsVisible();
}

} // namespace

void LogicMgr::DoExploder(Ball* ball, PhysObj* zid)
{
    SmartPtr<PhysObj> keep(zid);
    ++aDoExploderCount;
    const bool nested = aDoExploderCount > 1;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    if (zid->mZidInfo)
        zid->mZidInfo->mFlashCounter = 0;
    mBoard->GetEffectMgr()->AddSpaceBlast(x, y, std::clamp(aDoExploderCount * 30 - 30, 0, 50));

    for (SmartPtr<PhysObj>& peg : PegsInPlay(mPegs)) {
        if (!StillInPlay(peg))
            continue;
        const TandoVector2 c = peg->GetCenter();
        if (distsqr(c.x, c.y, x, y) <= 10000.0f)
            ZidHit(ball, peg.get(), true);
    }

    mBoard->ShakeFor(std::max(mBoard->ShakeTime(), nested ? 50 : 20));
    if (nested)
        mBoard->GetSoundMgr()->AddSoundPitch(Res().SOUND_EXPLODE, -24, 1);
    else
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP_03_SPACEBLAST, 1);
    --aDoExploderCount;
}

void LogicMgr::DoTimeBomb()
{
    if (mBoard->mBalls.empty())
        return;
    SmartPtr<Ball> ball = mBoard->mBalls.front();
    const float x = ball->mX;
    const float y = ball->mY;
    Effect* blast = mBoard->GetEffectMgr()->AddEffect(Explosion, x, y, 2, true);
    blast->mSize = 80;

    for (SmartPtr<PhysObj>& peg : PegsInPlay(mPegs)) {
        if (!StillInPlay(peg))
            continue;
        const TandoVector2 c = peg->GetCenter();
        if (distsqr(c.x, c.y, x, y) > 6400.0f)
            continue;
        mBoard->GetSoundMgr()->AddSoundPitchDelay(Res().SOUND_PEGHIT, mPegsHitCount - 12, 2, 1);
        ZidHit(ball.get(), peg.get(), true);
    }

    mBoard->RemoveObj(ball.get());
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_EXPLODE, 1);
}

void LogicMgr::DoFeverTron(Ball* ball, PhysObj* zid)
{
    SmartPtr<PhysObj> keep(zid);
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();

    struct Near {
        SmartPtr<PhysObj> mPeg;
        float mDistSq;
    };
    std::vector<Near> goals;
    for (SmartPtr<PhysObj>& peg : PegsInPlay(mPegs)) {
        if (peg->mZidInfo->mZidType != ZIDTYPE_GOAL)
            continue;
        const TandoVector2 c = peg->GetCenter();
        goals.push_back(Near{peg, distsqr(c.x, c.y, x, y)});
    }
    std::stable_sort(goals.begin(), goals.end(), [](const Near& a, const Near& b) { return a.mDistSq < b.mDistSq; });

    // A fifth of the goal pegs left, rounded up, and at least two while two
    // are left. Counted in whole pegs so that no rounding adds one.
    const int left = static_cast<int>(mGoalPegsLeft.size());
    int n = (left + 4) / 5;
    if (n < 2 && left > 1)
        n = 2;
    n = std::min(n, static_cast<int>(goals.size()));

    int delay = 2;
    for (int i = 0; i < n; ++i) {
        SmartPtr<PhysObj>& peg = goals[static_cast<size_t>(i)].mPeg;
        mBoard->GetSoundMgr()->AddSoundPitchDelay(Res().SOUND_PEGHIT, mPegsHitCount - 12, delay, 1);
        ZidHit(ball, peg.get(), true);
        peg->mZidInfo->mShowFlower = true;
        const TandoVector2 c = peg->GetCenter();
        mBoard->GetEffectMgr()->AddFlowerSparkles(c.x, c.y);
        delay += 2;
    }
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP_06_FLOWERPOWER, 1);
}

void LogicMgr::DoMultiball(Ball* ball, PhysObj* zid)
{
    SmartPtr<PhysObj> keep(zid);
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    float vx;
    if (x < ball->mX)
        vx = -0.5f;
    else if (x > ball->mX)
        vx = 0.5f;
    else
        vx = mShotRand1 % 2 == 0 ? -0.5f : 0.5f;

    Ball* extra = new Ball(false);
    extra->SetPos(x, y);
    extra->SetVelocity(vx, -3.0f);
    mBoard->AddObj(extra);
    if (ball->mWearsHat || ball->mHatBall || ball->mIsHatFollower)
        extra->SetHat(true, true, mBoard);
    zid->SetActive(false);

    if (mFever && mBoard->mBalls.size() == 2)
        DoStyleShot(ball, MultiballMadness);
    else
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP_01_MULTIBALL, 1);
}

} // namespace Tando
