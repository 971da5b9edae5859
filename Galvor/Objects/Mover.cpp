/*
 * Computes a position and angle on a repeating path around an anchor, and handles the path's
 * preview, editing, saving and copying. CalcPos gets a fraction of the cycle from GetMovePos, maps
 * it by kind to a place around the anchor, then turns that place by mMoveRotation. A mover can
 * ride another: it adds whatever the base has moved since the last call, so the base has to be
 * updated first for both to move in the same step. SyncState and CopyRecordOf must agree on field
 * widths and on what an omitted field becomes.
 */
#include "Galvor/Objects/Mover.h"

#include <cmath>
#include <cstdint>

#include "DataLib/DataCommon.h"
#include "DataLib/DataSync.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Objects/ObjectCopier.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Objects/SyncNestingGuard.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

namespace {

// Float to int truncating towards zero; values a file or key may push out of
// range saturate instead of being undefined.
int TruncToInt(float v)
{
    // The negated test also catches NaN, which becomes 0. The upper test compares with 2147483648
    // because a float cannot hold INT32_MAX exactly.
    if (!(v > -2147483648.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int>(v);
}

int ClampToInt(int64_t v)
{
    if (v < INT32_MIN)
        return INT32_MIN;
    if (v > INT32_MAX)
        return INT32_MAX;
    return static_cast<int>(v);
}

// A mover's period when its level gives none (updates).
constexpr int MOVER_DEFAULT_PERIOD = 200;

} // namespace

// Wraps a into a cycle of b, giving 0 when b is not positive. MyMod(-3, 10) is 7, but a negative
// exact multiple gives b itself: MyMod(-10, 10) is 10. The 64-bit negation keeps INT32_MIN from
// overflowing.
int MyMod(int a, int b)
{
    if (b <= 0)
        return 0;
    if (a >= 0)
        return a % b;
    return static_cast<int>(b - ((-static_cast<int64_t>(a)) % b));
}

Mover::Mover()
    : mBaseLastX(0.0f),
      mBaseLastY(0.0f)
{
    InitDefaults();
}

Mover::~Mover() {}

// Shared by the constructor, reading and copying, which rely on it to clear fields the record
// leaves out. The base's last place is not reset, as it counts only while there is a base.
void Mover::InitDefaults()
{
    mType = 0;
    mOffset = 0;
    mRadius = 0;
    mTime = MOVER_DEFAULT_PERIOD;
    mPhase = 0.0f;
    mMoveRotation = 0.0f;
    mRadius2 = 0;
    mPause1 = 0;
    mPhase1 = 0;
    mPause2 = 0;
    mPhase2 = 0;
    mMaxAngle = 0.0f;
    mPostDelayPhase = 0.0f;
    mRotation = 0.0f;
    mBaseMover = nullptr;
    mX = 0.0f;
    mY = 0.0f;
    mAnchorX = 0.0f;
    mAnchorY = 0.0f;
    mAngle = 0.0f;
}

void Mover::Translate(float dx, float dy)
{
    mX += dx;
    mY += dy;
    mAnchorX += dx;
    mAnchorY += dy;
}

// Moves the anchor to (x, y); the current place shifts along and keeps its offset from the anchor.
void Mover::SetPos(float x, float y)
{
    Translate(x - mAnchorX, y - mAnchorY);
}

// Returns the fraction of the cycle reached at step, holding still during pauses. mPhase1 and
// mPhase2 are percentages of the period, and the second pause counts only when the first is set.
// With period 200, pauses of 50 at 25 and 30 at 75, the full cycle is 280 and a, b, c, d are 50,
// 100, 200, 230. Then w = 70 holds at 50 (0.25), w = 210 holds at 150 (0.75), and w = 250 gives
// 170 (0.85).
float Mover::GetMovePos(int step)
{
    const int period = mTime;
    if (period <= 0)
        return 0.0f;
    int64_t u = static_cast<int64_t>(mOffset) + step;
    if (mPause1 > 0) {
        const int64_t full = static_cast<int64_t>(period) + mPause1 + mPause2;
        if (full > 0 && full <= INT32_MAX) {
            const int64_t a = (static_cast<int64_t>(mPhase1) * period) / 100;
            const int64_t b = a + mPause1;
            const int64_t c = b + ((static_cast<int64_t>(mPhase2) - mPhase1) * period) / 100;
            const int64_t d = c + mPause2;
            // mPostDelayPhase shifts within the cycle including pauses, so it moves the pauses in
            // time; mPhase is added after them and shifts the place on the path instead.
            const int64_t w = (TruncToInt(mPostDelayPhase * static_cast<float>(full)) + u) % full;
            if (w <= a)
                u = w;
            else if (w <= b)
                u = a;
            else if (w <= c)
                u = w - mPause1;
            else if (w <= d)
                u = c - mPause1;
            else
                u = w - mPause1 - mPause2;
        }
    }
    const int v = TruncToInt(static_cast<float>(ClampToInt(u)) + mPhase * static_cast<float>(period));
    return static_cast<float>(v % period) / static_cast<float>(period);
}

void Mover::CalcPos(int step, float fraction)
{
    // Anchor and place both shift by the base's movement since the last call: a base going from x
    // = 100 to 104 adds 4. The last place must be updated here or the same movement would be added
    // again.
    if (mBaseMover) {
        Translate(mBaseMover->mX - mBaseLastX, mBaseMover->mY - mBaseLastY);
        mBaseLastX = mBaseMover->mX;
        mBaseLastY = mBaseMover->mY;
    }
    if (mType == 0 || mTime <= 0) {
        mX = mAnchorX;
        mY = mAnchorY;
        mAngle = mRotation;
        return;
    }
    const int64_t kind = mType < 0 ? -static_cast<int64_t>(mType) : mType;
    const float dir = mType < 0 ? -1.0f : 1.0f;
    // fraction is a part of one update, so with a period of 200 a fraction of 0.5 adds 0.0025 of a
    // cycle.
    const float p = GetMovePos(step) + fraction / static_cast<float>(mTime);
    const float a = p * TWO_PI_F * dir;
    const float rx = static_cast<float>(mRadius);
    const float ry = mRadius2 != 0 ? static_cast<float>(mRadius2) : rx;
    const float m = mMaxAngle != 0.0f ? mMaxAngle : PI_F;
    const float cx = mAnchorX;
    const float cy = mAnchorY;
    const float rot = mRotation;

    // Direction of travel along the ellipse; a circle given by mRadius alone
    // keeps the plain angle.
    auto tangent = [&](float e) {
        if (mRadius2 == 0 || mRadius == 0)
            return rot + e;
        // The quarter turn gives the derivative of the ellipse point, and scaling by each radius
        // before the arctangent follows the flattened curve.
        return rot + StableAtan2(StableSin(e + HALF_PI_F) * ry, StableCos(e + HALF_PI_F) * rx);
    };

    switch (kind) {
    case 1:
        mX = cx;
        mY = cy - StableSin(a) * ry;
        mAngle = rot;
        break;
    case 2:
        mX = cx + StableCos(a) * rx;
        mY = cy;
        mAngle = rot;
        break;
    case 3:
        mX = cx + StableCos(a) * rx;
        mY = cy - StableSin(a) * ry;
        mAngle = rot;
        break;
    // Doubling the angle on one axis makes a figure eight, lying down in kind 4 and upright in
    // kind 5.
    case 4:
        mX = cx + StableCos(a) * rx;
        mY = cy - StableSin(2.0f * a) * ry / 2.0f;
        mAngle = rot;
        break;
    case 5:
        mX = cx + StableSin(2.0f * a) * rx;
        mY = cy - StableSin(a) * ry;
        mAngle = rot;
        break;
    case 6:
    case 7: {
        // A swing from 0 to m and back; the sign of the kind does not turn it.
        const float b = (StableSin(p * TWO_PI_F - HALF_PI_F) + 1.0f) * m / 2.0f;
        // Kind 6 measures the swing from the positive x side, kind 7 from straight above the
        // anchor.
        if (kind == 6) {
            mX = cx + StableCos(b) * rx;
            mY = cy - StableSin(b) * ry;
        } else {
            mX = cx + StableSin(b) * rx;
            mY = cy - StableCos(b) * ry;
        }
        mAngle = rot;
        break;
    }
    case 8:
        mX = cx;
        mY = cy;
        // A set mMaxAngle gives a constant turn; without one the body spins once per cycle.
        mAngle = mMaxAngle != 0.0f ? rot + mMaxAngle * dir : rot + a;
        break;
    case 9:
        mX = cx;
        mY = cy;
        mAngle = rot + (StableSin(p * TWO_PI_F) * m + mMoveRotation) * dir;
        break;
    case 11: {
        // A straight run that jumps back to the anchor when the cycle restarts: with ry = 100, p =
        // 0.25 is 25 above it. The whole part is dropped because the added fraction can carry p to
        // 1 or past it.
        const float f = p - std::trunc(p);
        mX = cx;
        mY = cy - ry * f * dir;
        mAngle = rot;
        break;
    }
    case 12: {
        const float f = p - std::trunc(p);
        mX = cx + rx * f * dir;
        mY = cy;
        mAngle = rot;
        break;
    }
    case 13:
        mX = cx + StableCos(a) * rx;
        mY = cy - StableSin(a) * ry;
        mAngle = tangent(a);
        break;
    case 14: {
        // Swings along the ellipse around the point given by mPhase. Subtracting mPhase inside the
        // sine takes it back out of the timing, so it only chooses the middle of the swing.
        const float c =
            mPhase * TWO_PI_F * dir + (StableSin((GetMovePos(step) - mPhase) * TWO_PI_F) * m + mMoveRotation) * dir;
        mX = cx + StableCos(c) * rx;
        mY = cy - StableSin(c) * ry;
        mAngle = tangent(c);
        break;
    }
    case 15:
        // This kind sets no angle, so mAngle keeps its last value.
        mX = cx + 0.8f * rx * StableCos(4.0f * a) + 0.2f * rx * StableCos(3.0f * a);
        mY = cy - 0.8f * ry * StableSin(3.0f * a) - 0.17725f * ry * StableSin(4.0f * a);
        break;
    default:
        // Kind 10 and unknown kinds keep the last outputs.
        break;
    }
    // Turns the place about the anchor and leaves mAngle alone. A quarter turn takes the offset
    // (10,0) to (0,-10), the same sense as the kinds that subtract the sine from y.
    if (mMoveRotation != 0.0f) {
        // As RotateXY, but with the stable sine so paths match on every libm.
        float s, c;
        StableSinCos(mMoveRotation, s, c);
        const float dx = mX - cx;
        const float dy = mY - cy;
        mX = cx + c * dx + s * dy;
        mY = cy + c * dy - s * dx;
    }
}

int Mover::GetTimeTillPhase(int step, float target)
{
    const int64_t u = static_cast<int64_t>(mOffset) + step;
    if (mPause1 > 0) {
        const int64_t full = static_cast<int64_t>(mTime) + mPause1 + mPause2;
        if (mTime <= 0 || full <= 0 || full > INT32_MAX)
            return 0;
        int64_t g = TruncToInt(static_cast<float>(mTime) * target);
        if (static_cast<float>(mPhase1) / 100.0f < target)
            g += mPause1;
        if (static_cast<float>(mPhase2) / 100.0f < target)
            g += mPause2;
        return MyMod(ClampToInt(g - u), static_cast<int>(full));
    }
    if (mTime <= 0)
        return 0;
    return MyMod(ClampToInt(TruncToInt(static_cast<float>(mTime) * target) - u), mTime);
}

void Mover::DrawMovement(Graphics* g)
{
    if (mType <= 0 || mTime <= 0)
        return;
    const float savedX = mX;
    const float savedY = mY;
    const int savedPause1 = mPause1;
    // Clearing the first pause switches off both in GetMovePos, so the ten samples spread evenly
    // over the motion instead of bunching where it rests. A period of 200 samples steps 0, 20, up
    // to 180. CalcPos overwrites the place, so it is put back afterwards.
    mPause1 = 0;
    const int COUNT = 10;
    int xs[COUNT + 1];
    int ys[COUNT + 1];
    for (int i = 0; i < COUNT; ++i) {
        CalcPos(static_cast<int>((static_cast<int64_t>(mTime) * i) / COUNT), 0.0f);
        xs[i] = TruncToInt(mX);
        ys[i] = TruncToInt(mY);
    }
    xs[COUNT] = xs[0];
    ys[COUNT] = ys[0];
    for (int i = 0; i < COUNT; ++i)
        g->DrawLine(xs[i], ys[i], xs[i + 1], ys[i + 1]);
    mPause1 = savedPause1;
    mX = savedX;
    mY = savedY;
}

bool Mover::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "mover_type")
        return EditValSyncNum(mType);
    if (key == "mover_radius")
        return EditValSyncNum(mRadius);
    // These limits keep the period positive and within the 16 bits the record has for it.
    if (key == "mover_time")
        return EditValSyncNum(mTime, 20, 65000);
    if (key == "mover_radius2")
        return EditValSyncNum(mRadius2);
    if (key == "mover_offset")
        return EditValSyncNum(mOffset);
    if (key == "mover_pause1")
        return EditValSyncNum(mPause1);
    if (key == "mover_phase1")
        return EditValSyncNum(mPhase1);
    if (key == "mover_pause2")
        return EditValSyncNum(mPause2);
    if (key == "mover_phase2")
        return EditValSyncNum(mPhase2);
    if (key == "mover_phase") {
        if (set) {
            float v = static_cast<float>(GetEditValNum());
            // Wraps a percentage into one cycle: -25 becomes 75 and is stored as 0.75, and 250
            // becomes 50.
            if (v < 0.0f)
                v = 100.0f - std::fmod(-v, 100.0f);
            else
                v = std::fmod(v, 100.0f);
            mPhase = v / 100.0f;
            return true;
        }
        SetEditValNum(mPhase * 100.0f);
        return true;
    }
    if (key == "mover_postdelayphase") {
        if (set)
            mPostDelayPhase = ClampRange(static_cast<float>(GetEditValNum()) / 100.0f, -1.0f, 1.0f);
        else
            SetEditValNum(mPostDelayPhase * 100.0f);
        return true;
    }
    float* angle = nullptr;
    if (key == "mover_moverotation")
        angle = &mMoveRotation;
    else if (key == "mover_maxangle")
        angle = &mMaxAngle;
    else if (key == "mover_rotation")
        angle = &mRotation;
    if (angle) {
        if (set)
            *angle = DegToRad(static_cast<float>(GetEditValNum()));
        else
            SetEditValNum(RadToDeg(*angle));
        return true;
    }
    return EditValObj::EditGetSetValHook(key, set);
}

// Writes or reads a compact record: flags first, then only the fields they announce. The defaults
// must be set before reading, since an unannounced field is not touched again, apart from the
// place, which falls back to the anchor.
void Mover::SyncState(DataSync& sync)
{
    SyncNestingGuard nesting(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        InitDefaults();

    bool hasOffset = mOffset != 0;
    bool hasRadius = mRadius != 0;
    bool hasPhase = mPhase != 0.0f;
    bool hasMoveRotation = mMoveRotation != 0.0f;
    bool hasRadius2 = mRadius2 != 0;
    bool hasPause1 = mPause1 != 0;
    bool hasPause2 = mPause2 != 0;
    bool hasPhase1 = mPhase1 != 0;
    bool hasPhase2 = mPhase2 != 0;
    bool hasPostDelayPhase = mPostDelayPhase != 0.0f;
    bool hasMaxAngle = mMaxAngle != 0.0f;
    bool hasAngle = mAngle != 0.0f;
    bool hasBaseMover = mBaseMover != nullptr;
    bool hasPosition = mX != mAnchorX || mY != mAnchorY;
    bool hasRotation = mRotation != 0.0f;

    sync.SyncSByte(mType);
    sync.SyncFloat(mAnchorX);
    sync.SyncFloat(mAnchorY);
    sync.SyncShort(mTime);
    sync.SyncBoolBit(hasOffset);
    sync.SyncBoolBit(hasRadius);
    sync.SyncBoolBit(hasPhase);
    sync.SyncBoolBit(hasMoveRotation);
    sync.SyncBoolBit(hasRadius2);
    sync.SyncBoolBit(hasPause1);
    sync.SyncBoolBit(hasPause2);
    sync.SyncBoolBit(hasPhase1);
    sync.EndBit();
    sync.SyncBoolBit(hasPhase2);
    sync.SyncBoolBit(hasPostDelayPhase);
    sync.SyncBoolBit(hasMaxAngle);
    sync.SyncBoolBit(hasAngle);
    sync.SyncBoolBit(hasBaseMover);
    sync.SyncBoolBit(hasPosition);
    sync.SyncBoolBit(hasRotation);
    sync.EndBit();

    // The order here is part of the format and differs from the flags: mRotation comes before the
    // base and the place, although its flag is the last one.
    if (hasOffset)
        sync.SyncSShort(mOffset);
    if (hasRadius)
        sync.SyncSShort(mRadius);
    if (hasPhase)
        sync.SyncFloat(mPhase);
    if (hasMoveRotation)
        sync.SyncFloat(mMoveRotation);
    if (hasRadius2)
        sync.SyncSShort(mRadius2);
    if (hasPause1)
        sync.SyncShort(mPause1);
    if (hasPause2)
        sync.SyncShort(mPause2);
    if (hasPhase1)
        sync.SyncSByte(mPhase1);
    if (hasPhase2)
        sync.SyncSByte(mPhase2);
    if (hasPostDelayPhase)
        sync.SyncFloat(mPostDelayPhase);
    if (hasMaxAngle)
        sync.SyncFloat(mMaxAngle);
    if (hasAngle)
        sync.SyncFloat(mAngle);
    if (hasRotation)
        sync.SyncFloat(mRotation);
    if (hasBaseMover) {
        sync.SyncFloat(mBaseLastX);
        sync.SyncFloat(mBaseLastY);
        if (reading) {
            // Read into a local first, so this mover is not linked to the base until the chain is
            // known not to lead back here.
            SmartPtr<Mover> base;
            DataSync_SyncSmartPtr<Mover>(sync, base);
            // A mover that rode itself, directly or round a chain, would keep
            // itself alive for ever; the chain below is acyclic, so this walk
            // ends.
            for (Mover* m = base.get(); m; m = m->mBaseMover.get())
                if (m == this)
                    throw DataReaderException(std::wstring());
            mBaseMover = base;
        } else
            DataSync_SyncSmartPtr<Mover>(sync, mBaseMover);
    }
    if (hasPosition) {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    } else if (reading) {
        mX = mAnchorX;
        mY = mAnchorY;
    }
    if (reading)
        JudgeFloats();
}

// The phases are fractions of the cycle, a level's a little past one. The
// base's last place is only kept while there is a base.
void Mover::JudgeFloats()
{
    ObjectBounds::JudgePlace(mAnchorX, "mover's anchor x");
    ObjectBounds::JudgePlace(mAnchorY, "mover's anchor y");
    ObjectBounds::JudgeFactor(mPhase, "mover's phase");
    ObjectBounds::JudgeAngle(mMoveRotation, "mover's path turn");
    ObjectBounds::JudgeFactor(mPostDelayPhase, "mover's paused phase");
    ObjectBounds::JudgeAngle(mMaxAngle, "mover's swing");
    ObjectBounds::JudgeAngle(mAngle, "mover's angle");
    ObjectBounds::JudgeAngle(mRotation, "mover's base angle");
    if (mBaseMover) {
        ObjectBounds::JudgePlace(mBaseLastX, "mover's last base x");
        ObjectBounds::JudgePlace(mBaseLastY, "mover's last base y");
    }
    ObjectBounds::JudgePlace(mX, "mover's x");
    ObjectBounds::JudgePlace(mY, "mover's y");
    for (float* angle : {&mMoveRotation, &mMaxAngle, &mAngle, &mRotation})
        TakeAngleFromFile(*angle);
}

// Gives the result of writing from and reading it back, without a stream. The casts therefore cut
// values to the record's widths: a radius of 40000 becomes -25536. from must be another mover,
// because InitDefaults clears this one before the fields are copied.
void Mover::CopyRecordOf(const Mover& from, ObjectCopier& copier)
{
    copier.EnterRecord();
    InitDefaults();
    // The record's widths: a field left out when zero reads back as +0.
    auto carried = [](float v) { return v != 0.0f ? v : 0.0f; };
    mType = static_cast<int8_t>(from.mType);
    mAnchorX = from.mAnchorX;
    mAnchorY = from.mAnchorY;
    mTime = static_cast<uint16_t>(from.mTime);
    mOffset = static_cast<int16_t>(from.mOffset);
    mRadius = static_cast<int16_t>(from.mRadius);
    mPhase = carried(from.mPhase);
    mMoveRotation = carried(from.mMoveRotation);
    mRadius2 = static_cast<int16_t>(from.mRadius2);
    mPause1 = static_cast<uint16_t>(from.mPause1);
    mPause2 = static_cast<uint16_t>(from.mPause2);
    mPhase1 = static_cast<int8_t>(from.mPhase1);
    mPhase2 = static_cast<int8_t>(from.mPhase2);
    mPostDelayPhase = carried(from.mPostDelayPhase);
    mMaxAngle = carried(from.mMaxAngle);
    mAngle = carried(from.mAngle);
    mRotation = carried(from.mRotation);
    if (from.mBaseMover) {
        mBaseLastX = from.mBaseLastX;
        mBaseLastY = from.mBaseLastY;
        // Held by nothing until it is taken: a refused chain leaves the
        // copies to the copier.
        Mover* base = copier.CopyOf(from.mBaseMover.get());
        for (Mover* m = base; m; m = m->mBaseMover.get())
            if (m == this)
                throw DataReaderException(std::wstring());
        mBaseMover = base;
    }
    // Follows the record's rule for the place: it is carried only when it differs from the anchor.
    if (from.mX != from.mAnchorX || from.mY != from.mAnchorY) {
        mX = from.mX;
        mY = from.mY;
    } else {
        mX = mAnchorX;
        mY = mAnchorY;
    }
    JudgeFloats();
    copier.LeaveRecord();
}

} // namespace Tando
