// Which pegs of a level are goal, score and power pegs for one play of it.
// Every draw goes through the rules' seeded generator, and both peg sets
// iterate by sort id, so one seed gives the same pegs on every run.

#include <vector>

#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"

namespace Tando {

namespace {

const int DEFAULT_GOAL_PEGS = 25;
const int SHUFFLE_ROUNDS = 1000;
// Power pegs are placed in the upper part of the board, apart from the last
// one placed.
const float POWER_ZID_MAX_Y = 350.0f;
const float POWER_ZID_MIN_DIST_SQ = 22500.0f;

// On a new profile's first levels there is no score zid (below level
// `baseLevels` of the base pack's first stage, `quorlsLevels` of the second
// pack's). Without a profile nothing is known of the player, who is taken
// to be new.
bool OnFirstLevels(PlayField* board, int baseLevels, int quorlsLevels)
{
    PlayHost* host = board->GetHost();
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    if (!profile)
        return true;
    const int gate = host->LevelPack() == 1 ? quorlsLevels : baseLevels;
    return profile->GetmMaxStage() == profile->mFirstStage && profile->GetmMaxLevel() < gate;
}

} // namespace

void ShufflePegs(std::vector<PhysObj*>& pegs)
{
    if (pegs.size() <= 1)
        return;
    const int size = static_cast<int>(pegs.size());
    for (int i = 0; i < SHUFFLE_ROUNDS; ++i) {
        const int a = Rand() % size;
        const int b = Rand() % size;
        std::swap(pegs[a], pegs[b]);
    }
}

void LogicMgr::MakeGoalPegs()
{
    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
        ZidInfo* zid = obj->mZidInfo.get();
        if (!zid)
            continue;
        zid->mCrumbleStage = 0;
        zid->SetHit(false);
        obj->SetActive(true);
        mPegs.push_back(obj);
        if (zid->mVariable) {
            obj->SetZidType(ZIDTYPE_NORMAL);
            candidates.push_back(obj.get());
        } else if (zid->mZidType == ZIDTYPE_GOAL) {
            mGoalPegsLeft.insert(obj);
        } else {
            mOtherPegsLeft.insert(obj);
        }
    }

    ShufflePegs(candidates);
    const size_t wanted = static_cast<size_t>(mGoalZidCount > 0 ? mGoalZidCount : DEFAULT_GOAL_PEGS);
    while (mGoalPegsLeft.size() < wanted && !candidates.empty()) {
        mGoalPegsLeft.insert(SmartPtr<PhysObj>(candidates.back()));
        candidates.pop_back();
    }
    for (PhysObj* peg : candidates)
        mOtherPegsLeft.insert(SmartPtr<PhysObj>(peg));

    // A level's own special pegs show only on the furthest level reached.
    PlayHost* host = mBoard->GetHost();
    const bool onMaxLevel = host && host->OnFurthestLevel();
    for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft) {
        if (peg->mZidInfo->mZidType != ZIDTYPE_NORMAL && !onMaxLevel)
            peg->SetZidType(ZIDTYPE_NORMAL);
    }
    for (const SmartPtr<PhysObj>& peg : mGoalPegsLeft)
        peg->SetZidType(ZIDTYPE_GOAL);
}

void LogicMgr::MakeScoreZid()
{
    if (OnFirstLevels(mBoard, 3, 2))
        return;

    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft) {
        const ZidType kind = peg->mZidInfo->mZidType;
        if (kind == ZIDTYPE_SCORE && peg.get() != mScoreZid.get()) {
            mScoreZid = peg;
            return;
        }
        if (kind == ZIDTYPE_NORMAL)
            candidates.push_back(peg.get());
    }
    if (candidates.empty())
        return;

    if (mScoreZid) {
        ZidInfo* old = mScoreZid->mZidInfo.get();
        if (old && old->mZidType != ZIDTYPE_GOAL && !old->mHit)
            mScoreZid->SetZidType(ZIDTYPE_NORMAL);
        mScoreZid = nullptr;
    }
    PhysObj* chosen = candidates[Rand() % static_cast<int>(candidates.size())];
    mScoreZid = chosen;
    chosen->SetZidType(ZIDTYPE_SCORE);
    if (mState != LOGICSTATE_NONE)
        chosen->mZidInfo->DoFlash(2);
}

void LogicMgr::MakePowerupZid()
{
    if (OnFirstLevels(mBoard, 2, 1))
        return;

    int needed = mDuel ? 1 : 2;
    float lastX = -1000.0f;
    float lastY = -1000.0f;
    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft) {
        const ZidType kind = peg->mZidInfo->mZidType;
        if (kind == ZIDTYPE_POWERUP) {
            --needed;
            lastX = peg->GetXPos();
            lastY = peg->GetYPos();
        } else if (kind == ZIDTYPE_NORMAL && peg->GetYPos() < POWER_ZID_MAX_Y) {
            candidates.push_back(peg.get());
        }
    }
    if (needed <= 0)
        return;
    if (candidates.empty()) {
        for (const SmartPtr<PhysObj>& peg : mOtherPegsLeft) {
            if (peg->mZidInfo->mZidType == ZIDTYPE_NORMAL && peg->mZidInfo->mVariable)
                candidates.push_back(peg.get());
        }
        if (candidates.empty())
            return;
    }
    ShufflePegs(candidates);

    auto take = [&](PhysObj* peg) {
        peg->SetZidType(ZIDTYPE_POWERUP);
        if (mState != LOGICSTATE_NONE)
            peg->mZidInfo->DoFlash(2);
        --needed;
    };
    for (PhysObj* peg : candidates) {
        if (needed <= 0)
            break;
        if (peg->mZidInfo->mZidType == ZIDTYPE_POWERUP)
            continue;
        const float x = peg->GetXPos();
        const float y = peg->GetYPos();
        if (distsqr(x, y, lastX, lastY) < POWER_ZID_MIN_DIST_SQ)
            continue;
        lastX = x;
        lastY = y;
        take(peg);
    }
    for (PhysObj* peg : candidates) {
        if (needed <= 0)
            break;
        if (peg->mZidInfo->mZidType != ZIDTYPE_POWERUP)
            take(peg);
    }
}

} // namespace Tando
