/*
 * Runs one visual effect: its clock, its movement, the behaviour of its kind and its saved form.
 * Update advances the clock by a full tick and returns false once the effect has ended. During
 * slow motion the work is split: UpdateSlowMo moves the effect by a fraction of its speed, and
 * Update with slowMo set advances the clock and the kind's behaviour without moving it again.
 * SyncState both reads and writes the record, and range-checks what it has read.
 */
#include "Galvor/Effects/Effect.h"

#include <cmath>
#include <cstdint>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Effects/EffectMgr.h"

namespace Tando {

namespace {

// Saved effects are outside input: ticks and sizes far beyond any the game
// makes would overflow their arithmetic, and positions or speeds beyond the
// board would leave the pixel range.
constexpr int MAX_SAVED_TICK = 1000000;
constexpr float MAX_SAVED_COORD = 1000000.0f;

// Negative values are allowed because a negative mTick is a start delay.
void CheckTick(int value)
{
    if (value < -MAX_SAVED_TICK || value > MAX_SAVED_TICK)
        throw DataReaderException(L"Effect record out of range.");
}

// The finite test is needed for NaN, which would pass the size comparison.
void CheckCoord(float value)
{
    if (!std::isfinite(value) || std::fabs(value) > MAX_SAVED_COORD)
        throw DataReaderException(L"Effect record out of range.");
}

} // namespace

Effect::Effect()
{
    Reset();
}

Effect::Effect(const Effect& other)
{
    CopyFrom(other);
}

Effect& Effect::operator=(const Effect& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Effect::~Effect() {}

// Null while the effect has no manager, so callers must allow for that.
EffectHost* Effect::Host() const
{
    return mMgr ? mMgr->GetHost() : nullptr;
}

// The object references and mMgr are left as they are.
void Effect::Reset()
{
    mPriority = 0;
    mType = static_cast<EffectType>(0);
    mTick = 0;
    mEndTick = 0;
    mX = 0.0f;
    mY = 0.0f;
    mVX = 0.0f;
    mVY = 0.0f;
    mGravity = 0.0f;
    mAngle = 0.0f;
    mAngleStep = 0.0f;
    mSize = 0;
    mColor = 0;
    mVariant = 0;
    mMode = 0;
    mIgnoreSlowMo = false;
}

// mMgr is not copied, so an assigned effect stays with the manager it had.
void Effect::CopyFrom(const Effect& other)
{
    mPriority = other.mPriority;
    mType = other.mType;
    mTick = other.mTick;
    mEndTick = other.mEndTick;
    mX = other.mX;
    mY = other.mY;
    mVX = other.mVX;
    mVY = other.mVY;
    mGravity = other.mGravity;
    mAngle = other.mAngle;
    mAngleStep = other.mAngleStep;
    mSize = other.mSize;
    mColor = other.mColor;
    mVariant = other.mVariant;
    mMode = other.mMode;
    mIgnoreSlowMo = other.mIgnoreSlowMo;
    mObjA = other.mObjA.get();
    mObjB = other.mObjB.get();
    mObjC = other.mObjC.get();
}

// A delay of -3 lets two calls pass idle, and the third reaches tick 0 and acts. With mEndTick at
// 50, the call that reaches tick 51 returns false; an mEndTick of 0 sets no time limit.
bool Effect::Update(bool slowMo)
{
    // Such an effect had its full tick in this step's slow-motion sub-step.
    if (slowMo && mIgnoreSlowMo)
        return true;
    ++mTick;
    if (mTick < 0) {
        // The banner's letters drift while they wait.
        if (mType == ExtremeFever)
            UpdateExtremeFever();
        return true;
    }
    if (mEndTick != 0 && mTick > mEndTick)
        return false;

    switch (mType) {
    case SparkleFever: UpdateSparkleFever(); break;
    case Ribbon: UpdateRibbon(); break;
    case CoinFlip: UpdateCoin(); break;
    case Bubble:
        // Ending at the current tick still returns true from this call; the next one returns
        // false. Hat uses the same way out below 630.
        if (mY < -20.0f)
            mEndTick = mTick;
        break;
    case SpaceStar: UpdateSpaceStar(); break;
    case FlowerSparkle:
        // Speed shrinks by 3 percent a tick, to about half after 23 ticks.
        mVX *= 0.97f;
        mVY *= 0.97f;
        break;
    case FeverStar: UpdateFeverStar(); break;
    case FeverSpark:
        // In slow motion UpdateSlowMo has already run this, and a second run would double it.
        if (!slowMo)
            UpdateFeverSpark();
        break;
    case FeverCrackle: UpdateFeverCrackle(); break;
    case CatcherMote: mVY *= 0.99f; break;
    case ExtremeFever: UpdateExtremeFever(); break;
    case Hat:
        if (mY > 630.0f)
            mEndTick = mTick;
        break;
    case DunroCameo: UpdateDunroCameo(); break;
    case BallHole:
        // It moves itself.
        UpdateBallHole();
        return true;
    case SpookyEyes: UpdateSpookyEyes(); break;
    default: break;
    }

    // UpdateSlowMo does the moving in slow motion, so a move here would count twice.
    if (slowMo)
        return true;
    // The position uses the speed from before this tick's gravity. Gravity raises mVY up to a
    // limit of 10, and a value of zero or less has no effect.
    mX += mVX;
    mY += mVY;
    if (mGravity > 0.0f) {
        mVY += mGravity;
        if (mVY > 10.0f)
            mVY = 10.0f;
    }
    return true;
}

// Leaves mTick alone, so the clock runs on Update only. At a rate of 0.25, a speed of 4 moves the
// effect by 1. An effect that ignores slow motion takes its whole tick here, and the later Update
// with slowMo set returns at once.
bool Effect::UpdateSlowMo(float rate)
{
    if (mIgnoreSlowMo)
        return Update(false);
    // A start delay runs down on full steps only.
    if (mTick < 0)
        return true;
    if (mType == FeverSpark)
        UpdateFeverSpark();
    mX += mVX * rate;
    mY += mVY * rate;
    if (mGravity > 0.0f) {
        mVY += mGravity * rate;
        if (mVY > 10.0f)
            mVY = 10.0f;
    }
    return true;
}

// One sequence of calls serves both directions, so their order is the format: a new field needs
// its own version test, or older records will be misread. Reset runs first on reading so that
// fields a record leaves out hold their defaults.
void Effect::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset();
    const int version = sync.GetVersion();

    // The kind as the int's own four bytes, lowest first.
    uint8_t typeBytes[4];
    const uint32_t typeValue = static_cast<uint32_t>(static_cast<int>(mType));
    // A kind of 258 becomes the bytes 2, 1, 0, 0, whatever the machine's byte order.
    for (int i = 0; i < 4; ++i)
        typeBytes[i] = static_cast<uint8_t>(typeValue >> (8 * i));
    sync.SyncBytes(typeBytes, 4);
    if (reading) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(typeBytes[i]) << (8 * i);
        mType = static_cast<EffectType>(static_cast<int>(value));
    }
    sync.SyncLong(mTick);
    sync.SyncLong(mEndTick);
    sync.SyncFloat(mX);
    sync.SyncFloat(mY);

    // Records up to version 16 hold speed and size outright. Later ones begin with presence bits
    // and store only the values that are not zero.
    if (version <= 16) {
        sync.SyncFloat(mVX);
        sync.SyncFloat(mVY);
        sync.SyncShort(mSize);
    } else {
        // These values matter when writing; on reading, each is replaced by the bit from the
        // record. All the bits come before the first optional field.
        bool hasVX = mVX != 0.0f;
        bool hasVY = mVY != 0.0f;
        bool hasSize = mSize != 0;
        bool hasGravity = mGravity != 0.0f;
        bool hasColor = mColor != 0;
        bool hasAngle = mAngle != 0.0f;
        bool hasAngleStep = mAngleStep != 0.0f;
        bool hasVariant = mVariant != 0;
        sync.SyncBoolBit(hasVX);
        sync.SyncBoolBit(hasVY);
        sync.SyncBoolBit(hasSize);
        sync.SyncBoolBit(hasGravity);
        sync.SyncBoolBit(hasColor);
        sync.SyncBoolBit(hasAngle);
        sync.SyncBoolBit(hasAngleStep);
        sync.SyncBoolBit(hasVariant);
        sync.EndBit();

        bool hasA = mObjA.get() != nullptr;
        bool hasB = mObjB.get() != nullptr;
        bool hasC = mObjC.get() != nullptr;
        bool hasMode = mMode != 0;
        if (version > 43) {
            sync.SyncBoolBit(hasA);
            sync.SyncBoolBit(mIgnoreSlowMo);
            sync.SyncBoolBit(hasB);
            sync.SyncBoolBit(hasMode);
            sync.SyncBoolBit(hasC);
            sync.EndBit();
        } else {
            // Versions 17 to 43 have no such bits, so the flags are cleared to keep the fields
            // below from being read or written.
            hasA = hasB = hasC = hasMode = false;
        }

        if (hasVX)
            sync.SyncFloat(mVX);
        if (hasVY)
            sync.SyncFloat(mVY);
        if (hasSize)
            sync.SyncLong(mSize);
        if (hasGravity)
            sync.SyncFloat(mGravity);
        if (hasColor)
            sync.SyncLong(mColor);
        if (hasAngle)
            sync.SyncFloat(mAngle);
        if (hasAngleStep)
            sync.SyncFloat(mAngleStep);
        if (hasVariant)
            sync.SyncByte(mVariant);
        if (hasA)
            DataSync_SyncSmartPtr<PhysObj>(sync, mObjA);
        if (hasB)
            DataSync_SyncSmartPtr<PhysObj>(sync, mObjB);
        if (hasC)
            DataSync_SyncSmartPtr<PhysObj>(sync, mObjC);
        if (hasMode)
            sync.SyncByte(mMode);
    }
    if (version >= 35)
        sync.SyncSByte(mPriority);

    // The checks run once everything has been read, so when one throws, the effect already holds
    // the rejected values. mSize shares the limit for ticks.
    if (reading) {
        CheckTick(mTick);
        CheckTick(mEndTick);
        CheckTick(mSize);
        for (float value : {mX, mY, mVX, mVY, mGravity, mAngle, mAngleStep})
            CheckCoord(value);
    }
}

} // namespace Tando
