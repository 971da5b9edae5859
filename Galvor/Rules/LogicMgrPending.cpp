// The least form of the rules' operations that the level intro and end, the
// style shots, the level outcome, the powers, the fever finale, the bucket
// control, the zid assignment, the touch input, the texts, the drawing, the
// save state and the computer opponent will fill in. Each does what a plain
// turn of a level needs and no more; replace it with the whole operation.

#include <cmath>

#include "DataLib/DataCommon.h"
#include "Galvor/App/TrophyInfo.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/SoundMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

namespace {

// Style points outside a duel and in a duel, by style shot.
const int STYLE_SHOT_POINTS[NUM_STYLESHOTS][2] = {
    {25000, 5000}, {25000, 5000}, {50000, 5000},   {50000, 5000},  {50000, 5000}, {25000, 5000},
    {10000, 2500}, {25000, 5000}, {100000, 10000}, {5000, 2500},   {25000, 2500}, {25000, 5000},
    {25000, 2500}, {25000, 5000}, {100000, 10000}, {50000, 10000}, {10000, 5000}, {0, 2500},
    {0, 2500},     {0, 2500},     {10000, 5000},   {25000, 10000}, {25000, 5000}, {25000, 5000},
};

} // namespace

// ---- style shots ----

void LogicMgr::DoStyleShot(float, float, StyleShot kind, PhysObj*)
{
    if (kind < 0 || kind >= NUM_STYLESHOTS)
        return;
    mStyleShotCounts[kind] += 1;
    int points = STYLE_SHOT_POINTS[kind][mDuel ? 1 : 0];
    if (mDuel && kind == DuelShot) {
        points += STYLE_SHOT_POINTS[DuelShotBonus][1] * mDuelStyleRepeat;
        mGameStats[mCurPlayer].mStyleShots[DuelShotBonus] += mDuelStyleRepeat;
        ++mDuelStyleRepeat;
    }
    if (points > 0)
        mStyleScore += points;
    mGameStats[mCurPlayer].mStyleShots[kind] += 1;
    mBoard->mSoundMgr->AddSound(SOUND_SKILLSHOT, 1);
}

void LogicMgr::DoStyleShot(Ball* ball, StyleShot kind)
{
    DoStyleShot(ball->mX, ball->mY - 10.0f, kind, nullptr);
}

void LogicMgr::CheckZidHitSkillShot(Ball* ball, PhysObj* zid)
{
    mZidHitLog.emplace_back(mStateFrame, zid->mZidInfo ? static_cast<int>(zid->mZidInfo->mZidType) : 0, ball->mX,
                            ball->mY);
}

void LogicMgr::AddStyleScoreText(int x, int y)
{
    if ((mDuel && !mHitGoalZid) || mStyleScore <= 0)
        return;
    const std::string text = FillText(RulesTextNarrow(559, L"+%s Style Points"), {CommaText(mStyleScore)});
    FloatingText* t = AddStandardText(text, static_cast<float>(x), static_cast<float>(y), 8);
    t->mVAlign = -1;
    t->mVelX = 0.0f;
    t->mVelY = 0.0f;
    t->mDuration = 100000;
    t->mFadeIn = 20;
    t->mAge = -10000;
    t->mColor = 0x88ff88;
    mStyleTextId = t->mId;
}

// ---- powers ----

void LogicMgr::ActivatePowerups() {}

void LogicMgr::DoPowerup(Ball*, PhysObj*, PowerupType, bool) {}

void LogicMgr::SetWearHat(bool on)
{
    mWearHat = on;
}

void LogicMgr::DoDunro(bool) {}

// ---- fever finale and bucket control ----

void LogicMgr::DoFeverSlow() {}

void LogicMgr::DoFeverMissed() {}

void LogicMgr::DoFever() {}

void LogicMgr::AddExtremeFeverEffect(int) {}

void LogicMgr::AddFeverSparks(Ball*, bool) {}

bool LogicMgr::UpdateFeverScoreText()
{
    return false;
}

void LogicMgr::ActivateFreeBall(bool) {}

void LogicMgr::ActivateFreeBallCover(bool) {}

void LogicMgr::UpdateFreeBallRadius()
{
    mBucketRadiusTarget = 0;
}

// ---- shot input log ----

void LogicMgr::WriteClickTimes() {}

// ---- the computer opponent's shots ----

void LogicMgr::UpdateZenShot()
{
    // Without the search the zen shot fires along the current aim.
    Gun* gun = mBoard->mGun.get();
    if (!gun || !gun->CanFire())
        return;
    SmartPtr<Ball> ball = gun->Fire(true);
    mBoard->AddObj(ball.get());
    mFirePending = false;
    BeginShot(true);
}

bool LogicMgr::CheckDoStealthHelperShot()
{
    return false;
}

} // namespace Tando
