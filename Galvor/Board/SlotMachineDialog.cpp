/*
 * Runs the bonus wheel, from the spin to the prize. Init draws a start angle and a length of free
 * spin, and Update calls Step, which moves the pointer through UpdatePointer while mState is 0.
 * When the speed runs out, ReportResult gives the segment to the LogicMgr and sets mState to 1.
 * From then on mState counts steps, timing the blinking, the slide off the screen and the removal.
 * SyncState stores a wheel at any point of this course, and Draw paints from the same fields.
 */
#include "Galvor/Board/SlotMachineDialog.h"

#include <cmath>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

const float DEG_F = PI_F / 180.0f;

// These lights straddle the segment borders: light 5 covers 40 to 49 degrees, with the border at
// 45.
bool IsBorderLight(int light)
{
    return light == 5 || light == 15 || light == 25 || light == 35;
}

} // namespace

SlotMachineDialog::SlotMachineDialog(Board* board)
    : GalvorDialog(23, false, GetGameServices().Text(368, L"Lucky Spin!"), L"", L"", 0),
      mHost(board ? board->GetHost() : nullptr),
      mBoard(board)
{
}

SlotMachineDialog::~SlotMachineDialog() = default;

// Runs fn with the logic manager switched to this wheel's context and puts the former one back
// afterwards. Without a logic manager fn is not called, so results must have a default beforehand,
// like power in Init.
template <class Fn>
void SlotMachineDialog::InContext(Fn fn)
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    if (!logic)
        return;
    const int saved = logic->SlotMachineContext();
    logic->SetSlotMachineContext(mContext);
    fn(logic);
    logic->SetSlotMachineContext(saved);
}

// Maps a power-up number to its picture on the wheel's label. The pictures have an order of their
// own, and a number not listed gets picture 0, the same as 1.
int SlotMachineDialog::RandomPowerCel(int power)
{
    switch (power) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 2: return 4;
    case 6: return 5;
    case 9: return 6;
    case 12: return 7;
    case 7: return 8;
    case 14: return 9;
    default: return 0;
    }
}

void SlotMachineDialog::Init(Ball* ball, PhysObj* zid)
{
    mPriority = 1;
    mBall = ball;
    mZid = zid;
    mState = 0;
    const int w = Res().IMAGE_SPIN_SPINNER ? Res().IMAGE_SPIN_SPINNER->GetWidth() : 0;
    const int h = Res().IMAGE_SPIN_SPINNER ? Res().IMAGE_SPIN_SPINNER->GetHeight() : 0;
    Resize(mX, mY, w, h);
    mCurLight = 0;
    mSegment = 0;
    int power = 0;
    InContext([&power](LogicMgr* logic) { power = static_cast<int>(logic->GetSlotMachinePowerup()); });
    mRandomPowerCel = RandomPowerCel(power);
    // The board's tick is the seed, so the same tick gives the same start angle and free spin.
    // Nothing random is drawn later: the result is settled here.
    mRand.SRand(static_cast<uint32_t>(mBoard ? mBoard->Tick() : 0) + 1u);
    const int degrees = static_cast<int>(mRand.Next() % 360u);
    mAngle = static_cast<float>(degrees) * DEG_F;
    // In radians a step, about 8.6 degrees. That is just under the 9 degrees of one light.
    mSpeed = 0.15f;
    // 0 to 99 moving steps pass before braking begins.
    mFreeSpin = static_cast<int>(mRand.Next() % 100u);
    for (int& light : mLights)
        light = 0;
    mDingCount = 0;
    // The pointer stands still for the first 40 steps.
    mStartHold = 40;
    mShown = true;
    CalcCurLight();
}

// The segments are quarters centred on 0, 90, 180 and 270 degrees, so segment 0 lies on both sides
// of zero. An angle just below 0, before it is wrapped, still lands there.
int SlotMachineDialog::SegmentOfAngle(float a)
{
    if (a < 45.0f * DEG_F)
        return 0;
    if (a < 135.0f * DEG_F)
        return 1;
    if (a < 225.0f * DEG_F)
        return 2;
    if (a < 315.0f * DEG_F)
        return 3;
    return 0;
}

// Turns a segment into the result number the logic manager expects: segment 0 gives 2 and segment
// 2 gives 0. A segment out of range counts as segment 0.
int SlotMachineDialog::ResultOfSegment(int segment)
{
    static const int RESULTS[4] = {2, 1, 0, 3};
    return segment >= 0 && segment < 4 ? RESULTS[segment] : 2;
}

void SlotMachineDialog::CalcCurLight()
{
    mSegment = SegmentOfAngle(mAngle);
    if (mState == 0) {
        // The angle is moved on by 5 degrees and divided by 9: 90 degrees gives 95 / 9, light 10,
        // the middle of segment 1. Near a full turn, 355 degrees gives 40, which the remainder
        // brings back to 0.
        int light = static_cast<int>((mAngle - (-5.0f * DEG_F)) * 20.0f / PI_F) % NUM_LIGHTS;
        if (light < 0)
            light += NUM_LIGHTS;
        mCurLight = light;
        // A light starts at 30 and Step takes 1 off at each step, so the lights just passed form a
        // fading trail.
        mLights[mCurLight] = 30;
        return;
    }
    for (int& light : mLights)
        light = 0;
    // After the result the winning segment blinks in spans of 20 steps: dark up to 19, lit from 20
    // to 39, dark again from 40.
    if ((mState / 20) % 2 == 1) {
        // Segment 0 crosses the end of the light ring and needs two runs. The others are one run,
        // for example 15 to 25 for segment 2.
        if (mSegment == 0) {
            for (int i = 0; i <= 5; ++i)
                mLights[i] = 30;
            for (int i = 35; i < NUM_LIGHTS; ++i)
                mLights[i] = 30;
        } else {
            for (int i = 10 * mSegment - 5; i <= 10 * mSegment + 5; ++i)
                mLights[i] = 30;
        }
    }
}

// Relies on the mSegment that CalcCurLight has just set. Clearing the speed and leaving state 0
// ends the loop in MouseDown and keeps later steps from reporting again.
void SlotMachineDialog::ReportResult()
{
    const int result = ResultOfSegment(mSegment);
    mSpeed = 0.0f;
    mState = 1;
    Ball* ball = mBall.get();
    InContext([result, ball](LogicMgr* logic) { logic->DoSlotMachineResult(result, ball); });
}

void SlotMachineDialog::UpdatePointer(bool)
{
    const int lastLight = mCurLight;
    const bool holding = mStartHold > 0;
    if (holding)
        --mStartHold;
    else
        mAngle -= mSpeed;
    // Runs before the angle is wrapped, which is harmless as a slightly negative angle still gives
    // segment 0 and light 0.
    CalcCurLight();
    if (mAngle > TWO_PI_F)
        mAngle -= TWO_PI_F;
    else if (mAngle < 0.0f)
        mAngle += TWO_PI_F;
    if (holding)
        return;
    if (mFreeSpin > 0)
        --mFreeSpin;
    // No speed is lost on a border light, so the pointer cannot come to rest between two segments
    // and the prize is never in doubt.
    if (!IsBorderLight(mCurLight)) {
        // The angle falls, so lights 6, 16, 26 and 36 are the last before a border. Arriving on
        // one sounds the ding and, once the free spin is over, brakes twice as hard as an ordinary
        // step.
        if (mCurLight % 10 == 6 && mCurLight != lastLight) {
            if (mBoard && mBoard->GetSoundMgr())
                mBoard->GetSoundMgr()->AddSoundPitch(Res().SOUND_DING, 0, 1);
            mDingCount = (mDingCount + 1) % 4;
            if (mFreeSpin == 0)
                mSpeed -= 0.0016f;
        } else if (mFreeSpin == 0) {
            mSpeed -= 0.0008f;
        }
    }
    if (mSpeed <= 0.0f)
        ReportResult();
}

void SlotMachineDialog::Step()
{
    GalvorDialog::Update();
    MarkDirty();
    for (int& light : mLights) {
        if (light > 0)
            --light;
    }
    if (mState == 0) {
        UpdatePointer(true);
        return;
    }
    ++mState;
    // Tested for equality, which works because mState grows by exactly one a step, so the slide is
    // started once.
    if (mState == SLIDE_OFF_STEP) {
        mScrollTarget = 600;
        mScrollDir = 1;
    }
    if (mState > REMOVE_STEP) {
        // Local pointers hold both objects through the removal, as FinishSlotMachine needs them
        // after it.
        SmartPtr<Ball> ball = mBall;
        SmartPtr<PhysObj> zid = mZid;
        if (mBoard)
            mBoard->RemoveSlotMachineDialog();
        if (ball && zid)
            InContext([&ball, &zid](LogicMgr* logic) { logic->FinishSlotMachine(ball.get(), zid.get()); });
        return;
    }
    CalcCurLight();
}

void SlotMachineDialog::Update()
{
    if (!mShown || (mBoard && mBoard->PauseCount() > 0))
        return;
    WidgetManager* manager = mHost ? mHost->WidgetMgr() : nullptr;
    const bool fast = mBoard && mBoard->IsShotSpeedUp() && manager && manager->IsRightButtonDown();
    // Fast play repeats whole steps and leaves the speed alone, so the wheel stops where it would
    // have stopped anyway.
    const int steps = fast ? 4 : 1;
    for (int i = 0; i < steps && mShown; ++i)
        Step();
}

// A touch on a paused board just resumes it. On a spinning wheel it runs the remaining steps at
// once, the start hold included, and arrives at the same result as waiting would.
void SlotMachineDialog::MouseDown(int, int, int)
{
    if (mBoard && mBoard->PauseCount() > 0) {
        mBoard->Pause(false);
        return;
    }
    if (mState != 0 || mSpeed <= 0.0f)
        return;
    while (mSpeed > 0.0f && mState == 0)
        UpdatePointer(false);
    for (int& light : mLights)
        light = 0;
}

void SlotMachineDialog::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
}

int SlotMachineDialog::GetPreferredHeight(int)
{
    return Res().IMAGE_SPIN_SPINNER ? Res().IMAGE_SPIN_SPINNER->GetHeight() : 0;
}

// Reading and writing share one order of calls, which is the stream's layout. Changes to it must
// keep both directions alike.
void SlotMachineDialog::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    sync.SyncLong(mSegment);
    sync.SyncLong(mState);
    DataSync_SyncSmartPtr<Ball>(sync, mBall);
    DataSync_SyncSmartPtrFactory<PhysObj>(sync, mZid);
    sync.SyncFloat(mAngle);
    sync.SyncFloat(mSpeed);
    sync.SyncLong(mCurLight);
    for (int& light : mLights)
        sync.SyncLong(light);
    sync.SyncLong(mDingCount);
    sync.SyncLong(mRandomPowerCel);
    sync.SyncLong(mFreeSpin);
    sync.SyncLong(mStartHold);
    sync.SyncLong(mScrollTarget);
    sync.SyncLong(mScrollDir);
    // The place goes through locals, so a place read from a stream can be checked before the
    // dialog takes it.
    int x = mX;
    int y = mY;
    int w = mWidth;
    int h = mHeight;
    sync.SyncLong(x);
    sync.SyncLong(y);
    sync.SyncLong(w);
    sync.SyncLong(h);
    if (!reading)
        return;
    // Indexes and angles from a stream are brought back into the wheel's
    // ranges, so drawing and stepping stay inside its tables.
    if (mSegment < 0 || mSegment > 3)
        mSegment = 0;
    // No upper limit is needed: a state past REMOVE_STEP simply removes the wheel at its next
    // step.
    if (mState < 0)
        mState = 0;
    if (!std::isfinite(mAngle) || mAngle < 0.0f || mAngle > TWO_PI_F)
        mAngle = 0.0f;
    if (!std::isfinite(mSpeed) || mSpeed > 1.0f)
        mSpeed = 0.15f;
    if (mCurLight < 0 || mCurLight >= NUM_LIGHTS)
        mCurLight = 0;
    for (int& light : mLights)
        light = light < 0 ? 0 : (light > 30 ? 30 : light);
    if (mRandomPowerCel < 0 || mRandomPowerCel > 9)
        mRandomPowerCel = 0;
    // Keeps 0 to 3, the range UpdatePointer counts in.
    mDingCount &= 3;
    if (mFreeSpin < 0)
        mFreeSpin = 0;
    if (mStartHold < 0)
        mStartHold = 0;
    if (mScrollDir != 1 && mScrollDir != -1)
        mScrollDir = -1;
    mShown = true;
    // The context is not in the stream. It is taken from the logic manager as it stands at this
    // moment.
    if (mBoard)
        mContext = mBoard->GetLogicMgr() ? mBoard->GetLogicMgr()->SlotMachineContext() : 0;
    // A place far off any screen is damaged data: the wheel keeps its own
    // (and its edges cannot overflow).
    constexpr int SLOT_PLACE_LIMIT = 1 << 14;
    const auto inside = [](int v, int low) { return v >= low && v <= SLOT_PLACE_LIMIT; };
    // With these limits an edge such as x + w is at most 16384 + 16384 = 32768.
    if (inside(x, -SLOT_PLACE_LIMIT) && inside(y, -SLOT_PLACE_LIMIT) && inside(w, 0) && inside(h, 0))
        Resize(x, y, w, h);
}

void SlotMachineDialog::Draw(Graphics* g)
{
    if (mBoard && mBoard->PauseFade() > 0)
        return;
    if (Res().IMAGE_SPIN_SPINNER)
        g->DrawImage(Res().IMAGE_SPIN_SPINNER, 0, 0);
    int lit = mSegment;
    // No segment is lit during the start hold or in the dark spans after the result; the spans
    // match those in CalcCurLight.
    if (mStartHold > 0 || (mState != 0 && (mState / 20) % 2 == 0))
        lit = -1;
    struct Quarter {
        Image* image;
        int x, y;
    };
    const Quarter quarters[4] = {
        {Res().IMAGE_SPIN_TRIPLEON, Tando::Layout().SLOT_MACHINE_SPIN_POS1_X, Tando::Layout().SLOT_MACHINE_SPIN_POS1_Y},
        {Res().IMAGE_SPIN_HATON, Tando::Layout().SLOT_MACHINE_SPIN_POS2_X, Tando::Layout().SLOT_MACHINE_SPIN_POS2_Y},
        {Res().IMAGE_SPIN_RANDOMON, Tando::Layout().SLOT_MACHINE_SPIN_POS3_X, Tando::Layout().SLOT_MACHINE_SPIN_POS3_Y},
        {Res().IMAGE_SPIN_EXTRAON, Tando::Layout().SLOT_MACHINE_SPIN_POS4_X, Tando::Layout().SLOT_MACHINE_SPIN_POS4_Y}};
    if (lit >= 0 && quarters[lit].image)
        g->DrawImage(quarters[lit].image, quarters[lit].x, quarters[lit].y);
    // The label on the random segment has its own lit picture, so it changes together with segment
    // 2.
    Image* label = lit == 2 ? Res().IMAGE_SPIN_RANDOMTEXTON : Res().IMAGE_SPIN_RANDOMTEXT;
    if (label)
        g->DrawImageCel(label, Tando::Layout().SLOT_MACHINE_RAND_IMG_X, Tando::Layout().SLOT_MACHINE_RAND_IMG_Y,
                        mRandomPowerCel);

    g->SetColorizeImages(true);
    const int scale = LayoutScaleFactor() > 0 ? LayoutScaleFactor() : 1;
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        const int t = mLights[i];
        if (t <= 0)
            continue;
        // The light's remaining count becomes its opacity: 30 gives 255 and 15 gives 127.
        g->SetColor(Color(255, 255, 255, t * 255 / 30));
        const int x = Tando::Layout().SLOT_MACHINE_LIGHTS_X[i] * scale;
        const int y = Tando::Layout().SLOT_MACHINE_LIGHTS_Y[i] * scale;
        if (IsBorderLight(i)) {
            if (Res().IMAGE_SPIN_RIMLIGHT2) {
                // Two cels serve four borders: lights 5 and 35 share cel 0, 15 and 25 share cel 1,
                // and the second of each pair is mirrored.
                const int cel = i == 15 || i == 25 ? 1 : 0;
                const int cw = Res().IMAGE_SPIN_RIMLIGHT2->GetCelWidth();
                const int ch = Res().IMAGE_SPIN_RIMLIGHT2->GetCelHeight();
                const TRect<int> src(cel * cw, 0, cw, ch);
                g->DrawImageMirror(Res().IMAGE_SPIN_RIMLIGHT2, x + Tando::Layout().IPAD_LIGHTS_OFFSET,
                                   y + Tando::Layout().IPAD_LIGHTS_OFFSET, src, i == 25 || i == 35);
            }
        } else if (Res().IMAGE_SPIN_RIMLIGHT) {
            g->DrawImage(Res().IMAGE_SPIN_RIMLIGHT, x - 13, y - 13);
        }
    }
    // Colouring and colour are put back before the arrow, which would otherwise take the opacity
    // of the last light drawn.
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
    if (Res().IMAGE_SPIN_ARROW) {
        // Turned by the angle about the pivot, the pivot placed on the arrow's
        // place on the wheel.
        g->DrawImageRotatedF(Res().IMAGE_SPIN_ARROW, static_cast<float>(Tando::Layout().SLOT_MACHINE_ARROW_X),
                             static_cast<float>(Tando::Layout().SLOT_MACHINE_ARROW_Y), mAngle,
                             static_cast<float>(Tando::Layout().SLOT_MACHINE_ARROW_ROT_X),
                             static_cast<float>(Tando::Layout().SLOT_MACHINE_ARROW_ROT_Y), nullptr);
    }
}

} // namespace Tando
