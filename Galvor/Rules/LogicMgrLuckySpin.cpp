// The Lucky Spin: the wheel decides a prize (a power, the magic hat or the
// Score Tripler); the result is stored per power zid so that a replay of the
// shot gives the same prize without the wheel.

#include <algorithm>
#include <string>
#include <vector>

#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Records/CharacterInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"

namespace Tando {

namespace {

const int RESULT_POWER = 0;
const int RESULT_HAT = 1;
const int RESULT_TRIPLER = 2;
const int RESULT_FOURTH = 3;

// A power a spin can award: a real power that acts on its own. "None" would
// stand for the character's power (a Lucky Spin for its own character), and
// LuckySpin would chain into another spin.
bool IsSpinPrize(int power)
{
    return power > POWERUP_NONE && power < NUM_POWERUPS && power != POWERUP_LUCKYSPIN;
}

} // namespace

void LogicMgr::DoSlotMachine(Ball* ball, PhysObj* zid)
{
    if (!mReplaying && zid->mZidInfo)
        zid->mZidInfo->mFlashCounter = 0;
    if (ball && ball->mIsHatFollower) {
        for (SmartPtr<Ball>& other : mBoard->mBalls) {
            if (other->mHatBall.get() == ball) {
                ball = other.get();
                break;
            }
        }
    }
    if (!mReplaying) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP_07_LUCKYSPIN, 1);
        mBoard->DoSlotMachineDialog(ball, zid);
        return;
    }
    const int result = GetSlotMachineResult();
    if (result != -1) {
        DoSlotMachineResult(result, ball);
        FinishSlotMachine(ball, zid);
    }
}

void LogicMgr::DoSlotMachineResult(int result, Ball*)
{
    if (result == RESULT_FOURTH)
        result = RESULT_HAT;
    if (result == RESULT_POWER) {
        if (!mReplaying)
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_TING, 1);
    } else if (result == RESULT_HAT) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_FREEBALL, 1);
        mHatTurns[mCurPlayer] += mMagicHat ? 2 : 1;
        mMagicHat = true;
        CalcCornerDisplay();
    } else if (result == RESULT_TRIPLER) {
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_AAH, 1);
        mTriplerTurns[mCurPlayer] += mTripleScore ? 2 : 1;
        mTripleScore = true;
        CalcCornerDisplay();
    }
    SetSlotMachineResult(result);
}

void LogicMgr::FinishSlotMachine(Ball* ball, PhysObj* zid)
{
    const int result = GetSlotMachineResult();
    if (result == RESULT_HAT && ball && !ball->mHatBall)
        ball->SetHat(true, true, mBoard);
    if (result == RESULT_HAT || result == RESULT_TRIPLER) {
        const bool hat = result == RESULT_HAT;
        const std::wstring name = hat ? RulesText(707, L"Magic Hat!") : RulesText(708, L"Score Tripler");
        const int turns = hat ? mHatTurns[mCurPlayer] : mTriplerTurns[mCurPlayer];
        AddStandardText(NarrowText(MakeNextTurnString(name, turns + 1, false)), zid->GetXPos(), zid->GetYPos(), -1);
        return;
    }
    DoPowerup(ball, zid, GetSlotMachinePowerup(), true);
}

int LogicMgr::GetSlotMachineResult()
{
    return mSlotResult[mSlotMachineContext == 1 ? 0 : 1];
}

void LogicMgr::SetSlotMachineResult(int result)
{
    mSlotResult[mSlotMachineContext == 1 ? 0 : 1] = result;
}

PowerupType LogicMgr::GetSlotMachinePowerup()
{
    // The characters unlocked so far in either pack.
    PlayHost* host = mBoard->mHost;
    const PlayerInfo* profile = host ? host->Profile() : nullptr;
    const int baseStage = profile ? profile->mPacks[0].mMaxStage : 0;
    const int secondStage = profile ? profile->mPacks[1].mMaxStage : 0;
    const int a = std::min(baseStage, 10);
    int b = std::min(secondStage - 11, 11);
    if (b == 8)
        b = 9;
    const int n = std::max(a, b);

    std::vector<PowerupType> powers;
    FieldCharacters* characters = mBoard->GetCharacters();
    for (int i = 0; characters && i < n; ++i) {
        const CharacterInfo* info = characters->GetCharacterInfo(i);
        if (info && IsSpinPrize(info->mPowerupType))
            powers.push_back(info->mPowerupType);
    }
    if (powers.empty())
        return POWERUP_GUIDE;
    const int v = mSlotMachineContext == 1 ? mShotRand2 : mShotRand1;
    return powers[static_cast<size_t>(v % static_cast<int>(powers.size()))];
}

} // namespace Tando
