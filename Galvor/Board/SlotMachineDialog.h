#pragma once

// The prize wheel of the Lucky Spin power: a pointer starts at a random
// angle, turns for a while, slows down and stops on a quarter of the wheel,
// whose prize (score tripler, magic hat, a random power, an extra ball) goes
// to the rules. The winning quarter blinks, the wheel slides off and the
// board takes it down; then the rules hand the prize out. A tap runs the spin
// to its stop at once.

#include <cstdint>

#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Base/MTRand.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

class Board;
class DataSync;
class PlayHost;
class Graphics;

class SlotMachineDialog : public GalvorDialog {
public:
    static constexpr int NUM_LIGHTS = 40;
    // Steps after the stop at which the wheel slides off, and is taken down.
    static constexpr int SLIDE_OFF_STEP = 120;
    static constexpr int REMOVE_STEP = 140;

    explicit SlotMachineDialog(Board* board);
    ~SlotMachineDialog() override;

    // Prepares one spin for the ball and the zid that triggered it.
    void Init(Ball* ball, PhysObj* zid);
    // One step, or four while the speed-up code word is on and the right
    // button is held.
    void Update() override;
    void Draw(Graphics* g) override;
    // Resumes a paused board; else, while spinning, runs the spin to its stop.
    using GalvorDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;

    // The quarter and the rim lights from the angle and the state.
    void CalcCurLight();
    // One step of the pointer; the flag has no effect.
    void UpdatePointer(bool unused);
    // The dialog's block of the board stream (only while it is shown).
    void SyncState(DataSync& sync);

    // Quarter 0 spans 315..45 degrees, 1 45..135, 2 135..225, 3 225..315.
    static int SegmentOfAngle(float radians);
    // The prize of a quarter: 0 random power, 1 magic hat, 2 score tripler,
    // 3 extra ball.
    static int ResultOfSegment(int segment);
    // The label cel of a power the random prize can give.
    static int RandomPowerCel(int power);

    bool IsSpinning() const { return mState == 0; }
    // Between Init and its removal by the board.
    bool IsShown() const { return mShown; }

    PlayHost* mHost; // borrowed
    Board* mBoard;   // borrowed
    int mSegment = 0;
    int mState = 0; // 0 spinning; then steps since the stop
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mZid;
    float mAngle = 0.0f; // radians, 0 .. 2 pi
    float mSpeed = 0.0f; // radians per step; the angle decreases
    int mCurLight = 0;
    int mLights[NUM_LIGHTS] = {};
    int mDingCount = 0;
    int mRandomPowerCel = 0;
    int mFreeSpin = 0;
    int mStartHold = 0;
    // The rules' power-zid count when this spin was asked for: it selects
    // the slot the result is stored in.
    int mContext = 0;
    bool mShown = false;

private:
    void Step();
    void ReportResult();
    template <class Fn>
    void InContext(Fn fn);

    // The wheel draws from a generator of its own: a replay gives the stored
    // prize without the wheel, so the game's shared draws must not depend on
    // whether a wheel was shown.
    MTRand mRand;
};

} // namespace Tando
