#pragma once

// A board for the rules' tests, without an application: its launcher, a
// small level of pegs between two walls and a bucket, and helpers that play
// it update by update, tap by tap. Sounds get distinct ids so a test can tell
// the queued sounds apart.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/Line.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "support/DisplayHeightServices.h"
#include "support/LogicMgrStaging.h"

namespace TandoTest {

inline void BindRuleSoundsForTests()
{
    int id = 1000;
    for (int* sound : {&Tando::Res().SOUND_AAH,
                       &Tando::Res().SOUND_CANNONCOCK,
                       &Tando::Res().SOUND_CANNONSHOT,
                       &Tando::Res().SOUND_COINSPIN,
                       &Tando::Res().SOUND_COINSPIN_NO,
                       &Tando::Res().SOUND_CYMBAL,
                       &Tando::Res().SOUND_FIREBALLBOUNCE,
                       &Tando::Res().SOUND_FIREBALLSHOT,
                       &Tando::Res().SOUND_FIREWORKS1,
                       &Tando::Res().SOUND_FIREWORKS2,
                       &Tando::Res().SOUND_FREEBALL,
                       &Tando::Res().SOUND_PEGHIT,
                       &Tando::Res().SOUND_PEGHIT2,
                       &Tando::Res().SOUND_PEGHIT3,
                       &Tando::Res().SOUND_PEGHIT_HIGH,
                       &Tando::Res().SOUND_PEGPOP,
                       &Tando::Res().SOUND_PENALTY,
                       &Tando::Res().SOUND_POINTBOOST,
                       &Tando::Res().SOUND_RAINBOW,
                       &Tando::Res().SOUND_RICHOCHET,
                       &Tando::Res().SOUND_SKILLSHOT})
        *sound = ++id;
    // The three shot-score mark sounds follow each other.
    Tando::Res().SOUND_EXTRABALL = 2000;
    Tando::Res().SOUND_EXTRABALL2 = 2001;
    Tando::Res().SOUND_EXTRABALL3 = 2002;
}

class RulesBoard {
public:
    // The launcher's pivot on the screen (the board sits at 75, 40).
    static const int GUN_SCREEN_X = 400;
    static const int GUN_SCREEN_Y = 70;

    explicit RulesBoard(uint32_t seed = 4357)
    {
        BindRuleSoundsForTests();
        // The level objects number from 1, as after a level load.
        Tando::GetGameServices().RestartSortIds();
        // Touches in screen pixels then equal design units.
        mDisplay.emplace(600);
        Tando::GetGameServices().Random().SRand(seed);
        mBoard = std::make_unique<Tando::Board>(nullptr);
        // A level without a file name never ends.
        mBoard->SetLevelName("levels/fixture.dat");
        // The fixture levels have no background picture to fade in.
        mBoard->SetShowBackground(false);
        mLogic = mBoard->GetLogicMgr();
    }

    ~RulesBoard() { mBoard.reset(); }

    RulesBoard(const RulesBoard&) = delete;
    RulesBoard& operator=(const RulesBoard&) = delete;

    Tando::Ball* AddPeg(float x, float y, Tando::ZidType type)
    {
        Tando::Ball* peg = new Tando::Ball(true);
        peg->SetPos(x, y);
        peg->SetIsZid(true);
        peg->SetZidType(type);
        // A fixed zid, as a level file may make it: the level start keeps
        // its kind instead of drawing one.
        peg->mZidInfo->mVariable = false;
        mBoard->AddObj(peg);
        return peg;
    }

    void AddWalls()
    {
        Tando::Line* left = new Tando::Line(0.0f, 0.0f, 0.0f, 600.0f);
        left->mId = "wall";
        mBoard->AddObj(left);
        Tando::Line* right = new Tando::Line(650.0f, 600.0f, 650.0f, 0.0f);
        right->mId = "wall";
        mBoard->AddObj(right);
    }

    Tando::Hole* AddBucket(float x, float y)
    {
        Tando::Hole* bucket = new Tando::Hole();
        bucket->SetPos(x, y);
        bucket->mId = "freeball";
        bucket->mLogic = "freeball";
        bucket->mBaseObj = true;
        mBoard->AddObj(bucket);
        return bucket;
    }

    // The fixture level: two walls, goal and normal pegs on the left half, a
    // score peg among them, the right half empty, and the bucket resting
    // under the launcher.
    void BuildLevel()
    {
        AddWalls();
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 5; ++col) {
                const float x = 60.0f + 40.0f * static_cast<float>(col) + (row % 2) * 20.0f;
                const float y = 220.0f + 50.0f * static_cast<float>(row);
                Tando::ZidType type = (col + row) % 2 == 0 ? Tando::ZIDTYPE_GOAL : Tando::ZIDTYPE_NORMAL;
                if (row == 2 && col == 2)
                    type = Tando::ZIDTYPE_SCORE;
                AddPeg(x, y, type);
            }
        }
        mBucket = AddBucket(325.0f, 545.0f);
    }

    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mBoard->Update();
    }

    // Runs updates until the test holds or the limit passes; false then.
    bool RunUntil(const std::function<bool()>& test, int limit = 20000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test())
                return true;
            Step();
        }
        return test();
    }

    void StartLevel(bool duel = false)
    {
        mLogic->SetDuel(duel);
        mLogic->InitLevel({.newGame = true, .pickStarter = true, .keepPegs = false});
    }

    // Touches the screen point and lets the aim follow.
    void Aim(int screenX, int screenY)
    {
        mLogic->MouseMove(screenX, screenY);
        Step();
    }

    // Waits until the launcher can take a fire request, then taps fire and
    // runs until the ball is in flight. False when the turn never comes.
    bool Fire()
    {
        if (!RunUntil([this] { return mLogic->State() == Tando::LOGICSTATE_PRESHOT && mLogic->GunLoadState() == 0; }))
            return false;
        mLogic->MouseDown(0, 0, 1, false, false);
        mLogic->MouseUp(0, 0, 1, false);
        return RunUntil([this] { return mLogic->State() == Tando::LOGICSTATE_SHOT; }, 100);
    }

    // Runs until the turn after the shot has started aiming, the level has
    // ended, or the limit passes.
    bool FinishTurn(int limit = 20000)
    {
        return RunUntil(
            [this] {
                return (mLogic->State() == Tando::LOGICSTATE_PRESHOT && mLogic->StateFrame() > 0) ||
                       mLogic->State() == Tando::LOGICSTATE_LEVELDONE;
            },
            limit);
    }

    int CountSound(int id) const { return mBoard->GetSoundMgr()->CountPlayed(id); }

    // Takes back the services this board installed, for an application made
    // beside it to answer with its own.
    void LeaveServicesToApplication() { mDisplay.reset(); }

    // Installed before the board is made and kept until after it goes.
    std::optional<DisplayHeightServices> mDisplay;
    std::unique_ptr<Tando::Board> mBoard;
    Tando::LogicMgr* mLogic = nullptr;
    Tando::Hole* mBucket = nullptr;
};

// Adds the bits of a value to an FNV-1a hash.
class StateHash {
public:
    template <class T>
    void Mix(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            mHash ^= b;
            mHash *= 1099511628211ull;
        }
    }
    uint64_t Get() const { return mHash; }

private:
    uint64_t mHash = 1469598103934665603ull;
};

// The rules' and the balls' state after an update, as one number.
inline uint64_t HashRulesState(const RulesBoard& rb)
{
    StateHash h;
    const Tando::LogicMgr& l = *rb.mLogic;
    h.Mix(static_cast<int>(l.State()));
    h.Mix(l.StateFrame());
    h.Mix(l.ShotScore());
    h.Mix(Tando::LogicMgrStaging::ShotZidPoints(l));
    h.Mix(Tando::LogicMgrStaging::PegsHitCount(l));
    h.Mix(l.Score(0));
    h.Mix(l.Score(1));
    h.Mix(l.Balls(0));
    h.Mix(l.Balls(1));
    h.Mix(l.CurPlayer());
    h.Mix(l.ShotRand1());
    h.Mix(Tando::LogicMgrStaging::ShotRand2(l));
    h.Mix(Tando::LogicMgrStaging::RemovePegsCountdown(l));
    h.Mix(l.AimAngle());
    h.Mix(static_cast<int>(l.LeftGoalPegs().size()));
    for (const Tando::SmartPtr<Tando::PhysObj>& peg : Tando::LogicMgrStaging::HitPegs(l))
        h.Mix(peg->mSortId);
    for (const Tando::SmartPtr<Tando::Ball>& ball : rb.mBoard->Balls()) {
        h.Mix(ball->mX);
        h.Mix(ball->mY);
        h.Mix(ball->mVelX);
        h.Mix(ball->mVelY);
    }
    h.Mix(rb.mBoard->GetGun()->mAngle);
    return h.Get();
}

} // namespace TandoTest
