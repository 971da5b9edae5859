#pragma once

// A rules board with a shot in flight, for the powers that act on the board:
// pegs placed where a test wants them, the shot's ball, and distinct ids for
// the powers' sounds so the queued sounds can be told apart.

#include <vector>

#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "support/LogicMgrStaging.h"
#include "support/RulesFixture.h"

namespace TandoTest {

inline void BindPowerSoundsForTests()
{
    int id = 3000;
    for (int* sound : {&Tando::Res().SOUND_POWERUP_LIGHTNING_HIT, &Tando::Res().SOUND_PEGSPARK,
                       &Tando::Res().SOUND_POWERUP_03_SPACEBLAST, &Tando::Res().SOUND_EXPLODE,
                       &Tando::Res().SOUND_POWERUP_06_FLOWERPOWER, &Tando::Res().SOUND_POWERUP_01_MULTIBALL,
                       &Tando::Res().SOUND_SPOOKYBALL2, &Tando::Res().SOUND_SPOOKYBALL3,
                       &Tando::Res().SOUND_SPOOKYBALL4, &Tando::Res().SOUND_FLIPPERUP, &Tando::Res().SOUND_FLIPPERDOWN,
                       &Tando::Res().SOUND_POWERUP_07_LUCKYSPIN, &Tando::Res().SOUND_TING})
        *sound = ++id;
}

class PowerShot {
public:
    explicit PowerShot(uint32_t seed = 4357)
        : rb(seed)
    {
        BindPowerSoundsForTests();
    }

    // A peg of the kind at (x, y); call before Start.
    Tando::Ball* Peg(float x, float y, Tando::ZidType type = Tando::ZIDTYPE_NORMAL)
    {
        Tando::Ball* peg = rb.AddPeg(x, y, type);
        pegs.push_back(peg);
        return peg;
    }

    // Puts the pegs in play with their own kinds and starts a shot with its
    // ball at (x, y). The level start is left out: the pegs stand as placed.
    void Start(float x = 325.0f, float y = 100.0f)
    {
        for (Tando::Ball* peg : pegs) {
            peg->SetActive(true);
            Tando::SmartPtr<Tando::PhysObj> ref(peg);
            Tando::LogicMgrStaging::Pegs(l).push_back(ref);
            if (peg->mZidInfo->mZidType == Tando::ZIDTYPE_GOAL)
                Tando::LogicMgrStaging::LeftGoalPegs(l).insert(ref);
            else
                Tando::LogicMgrStaging::LeftOtherPegs(l).insert(ref);
        }
        l.SetState(Tando::LOGICSTATE_SHOT);
        ball = new Tando::Ball(false);
        ball->SetPos(x, y);
        rb.mBoard->AddObj(ball);
    }

    std::vector<int> Sounds() const
    {
        std::vector<int> ids;
        for (const Tando::SoundMgr::Played& p : rb.mBoard->GetSoundMgr()->GetPlayed())
            ids.push_back(p.mId);
        return ids;
    }

    // Runs the sound queue until the delayed sounds have played.
    void FlushSounds(int updates = 60)
    {
        for (int i = 0; i < updates; ++i)
            rb.mBoard->GetSoundMgr()->Update();
    }

    RulesBoard rb;
    Tando::LogicMgr& l = *rb.mLogic;
    std::vector<Tando::Ball*> pegs;
    Tando::Ball* ball = nullptr;
};

} // namespace TandoTest
