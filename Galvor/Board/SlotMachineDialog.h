#pragma once

// The Lucky Spin wheel of the board, in the least form the rules need: it
// shows the power a spin can award, spins four segments, books the result
// with the rules when it stops, and hands the prize over when it closes.
// Its look and touch handling come with the board's dialogs.

#include <cstdint>
#include <random>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class SlotMachineDialog {
public:
    // Updates between the wheel stopping and the dialog closing.
    static constexpr int CLOSE_DELAY = 140;

    // The wheel draws its spin from a generator of its own: a replay gives
    // the stored prize without the wheel, so the game's shared draws must
    // not depend on it.
    SlotMachineDialog(LogicMgr* logic, Ball* ball, PhysObj* zid, uint32_t seed);

    // Asks the rules which power a spin of this zid awards.
    void Init();
    // One update: the wheel slows down; once stopped, the countdown to
    // closing runs.
    void Update();
    // A tap during the spin runs it to its end at once.
    void Tap();
    // Stops the wheel at an angle in degrees and books its segment's result.
    void StopAt(float degrees);
    bool IsStopped() const { return mStopped; }
    bool IsClosed() const { return mClosed; }

    // Segments are bounded at 45, 135, 225 and 315 degrees; segment 0 spans
    // 315 to 45.
    static int SegmentAt(float degrees);
    // Segments 0, 1, 2 and 3 give results 2, 1, 0 and 3.
    static int ResultOfSegment(int segment);

    LogicMgr* mLogic;
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mZid;
    // The power-zid count of the turn when this wheel was asked for: it
    // selects the slot its result is stored in.
    int mContext;
    PowerupType mShownPower = POWERUP_NONE;
    float mAngle = 0.0f;
    float mSpeed = 0.0f;
    int mResult = -1;
    int mCloseCountdown = 0;
    bool mStopped = false;
    bool mClosed = false;

private:
    // Runs fn with the rules' power-zid count set to this wheel's.
    template <class Fn>
    void InContext(Fn fn);

    std::mt19937 mRand;
};

} // namespace Tando
