/*
 * Runs a particle emitter: each update turns a rate into a number of new particles, gives them a
 * start from the emitter's settings, steps the live ones and draws them. The particles sit in a
 * pool whose live part is the front, slots 0 to mLastActive; dead ones stay behind it for reuse.
 * Counters shared by all emitters hold the allocated particles and the emitters alive, and they
 * limit both new allocations and the work of running ahead. The settings come from a saved record
 * or from text keys, and a record read resets the live state, so the next update runs the flow
 * ahead before its normal step.
 */
#include "Galvor/Effects/Emitter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DataLib/DataReader.h"
#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Effects/GameParticle.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The version written to new records. SyncState still reads version 1, so a change of layout needs
// a higher number here and a branch there that keeps the older forms readable.
constexpr int RECORD_VERSION = 2;

// U: a uniform value from 0 to 1 from the C library's generator.
float U()
{
    // Both ends can come up: a draw of 2147483647 gives exactly 1, so callers must bear the top
    // value as well as 0. The generator is shared by the whole process, so an added or removed
    // call shifts each value drawn after it.
    return static_cast<float>(static_cast<double>(random()) / 2147483647.0);
}

// A float truncated to an int, held inside the int range (NaN gives 0).
int TruncInt(double value)
{
    // NaN is the one value unequal to itself. It and the two range ends are caught before the
    // cast, since casting a value that doesn't fit in an int is undefined in C++. Within the range
    // the fraction is cut towards zero: 74.9 gives 74 and -2.7 gives -2.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Not the constant c: a data curve, or a constant of another value.
bool NotConstant(CurvedVal& curve, double c)
{
    // SyncState uses this to leave out groups that hold their defaults. A scale curve that is the
    // constant 1.0 gives false against 1.0 and needs no storing, while a data curve gives true
    // whatever its values.
    return !curve.IsLinear() || curve.GetOutVal() != c;
}

// Moves a rate curve on by many steps at once, as that many IncInVal calls
// would, up to rounding.
void EmitterAdvanceRate(CurvedVal& rate, int steps)
{
    // Nothing to move: no steps, a constant with no input range, or an input that stands still.
    if (steps <= 0 || (rate.IsLinear() && rate.mInMax == 0.0) || rate.mInIncrement == 0.0)
        return;
    // For an increment of 0.01, an mInMax of 1 and 250 steps this is 2.5, which the fmod below
    // cuts to 0.5 for a wrapping curve. A clamped curve gets the full distance. The tests on
    // mInMax and isfinite keep fmod from yielding NaN.
    double step = rate.mInIncrement * steps;
    // Less than one turn: a wrapping curve lands where the steps would.
    if (rate.mMode == CurvedVal::MODE_WRAP && rate.mInMax != 0.0 && std::isfinite(step))
        step = std::fmod(step, rate.mInMax);
    rate.IncInVal(step);
}

} // namespace

// Counts the particles allocated across the emitters, idle pool slots included: the counter moves
// when a slot is created or deleted, not when a particle starts or dies.
int Emitter::GetParticlesInAll()
{
    return GetGameServices().mParticles->mParticles.load();
}

// The constructor and destructor keep this count in step. FastForward divides its work by it.
int Emitter::GetEmittersAlive()
{
    return GetGameServices().mParticles->mEmitters.load();
}

// A factory in the form of a plain function returning the base type. Nothing here keeps the
// pointer, so the new emitter is the caller's to look after.
PhysObj* Emitter::Make()
{
    return new Emitter();
}

Emitter::Emitter()
    : mPosX(0.0f),
      mPosY(0.0f),
      mVelX(0.0f),
      mVelY(0.0f),
      mEmitAccum(0.0f),
      mWidth(150),
      mHeight(150),
      mCircular(false),
      mLastActive(-1),
      mMaxParticles(0),
      mPeakParticles(0),
      mImageName("images/game/feverglowstar"),
      mEmitImage(nullptr),
      mRotationRand(0.0f),
      mRandRate(0.0f),
      mFastForward(100),
      mPendingFastForward(100),
      mSleeping(false),
      mTriggerSleep(true),
      mRateIsLooping(true),
      mAttached(false),
      mAdditive(true),
      mOrientRotToVel(false),
      mRandomStart(true),
      mSpiralCount(0.0f),
      mScaleRand(0.0f),
      mAlphaFadeAt(0.5f),
      mAlphaInto(0.1f),
      mDuration(0.75f),
      mSoftwareRate(0.0f),
      mHardwareRate(1.0f),
      mPolarVel(0.0f),
      mPolarVelRand(0.0f),
      mPolarAcc(0.0f),
      mVelRot(0.0f),
      mVelRotRand(0.0f),
      mVelXRand(0.0f),
      mVelYRand(0.0f),
      mAccX(0.0f),
      mGravity(0.0f)
{
    // Set before anything that can touch the pool, because SetMaxParticles changes the counters
    // through this pointer. The destructor uses the same pointer, so the counts go up and down in
    // one place.
    mCounts = GetGameServices().mParticles;
    CurvedVal* curves[] = {&mRateCurve,   &mDistribCurve, &mAlphaCurve,  &mScaleCurve,    &mScaleVelCurve,
                           &mColorRCurve, &mColorGCurve,  &mColorBCurve, &mRotationCurve, &mRotationVelCurve,
                           &mVelXCurve,   &mVelYCurve,    &mPosXCurve,   &mPosYCurve};
    // The curves must hold on to the text they are built from: syncCurve writes that text to
    // records and CurveKey shows it for editing.
    for (CurvedVal* c : curves)
        c->mKeepCurveText = true;
    // These defaults are the ones SyncState restores when a record leaves a group out. The rate is
    // 0.1 particles a step, so at a rate factor of 1 a new particle comes every tenth step or so.
    mRateCurve = 0.1;
    mRateCurve.SetMode(CurvedVal::MODE_WRAP);
    mDistribCurve = 1.0;
    mAlphaCurve = 1.0;
    mScaleCurve = 1.0;
    mScaleVelCurve = 0.0;
    mColorRCurve = 1.0;
    mColorGCurve = 1.0;
    mColorBCurve = 1.0;
    mRotationCurve = 0.0;
    mRotationVelCurve = 0.0;
    mVelXCurve = 0.0;
    mVelYCurve = 0.0;
    mPosXCurve = 0.0;
    mPosYCurve = 0.0;
    mType = PHYSOBJ_TYPE_EMITTER;
    SetMaxParticles(100);
    // SetSize goes first because it works out the four edges from the position. SetPos then only
    // shifts them, so it needs edges that already hold values.
    SetSize(150, 150);
    SetPos(300.0f, 200.0f);
    ++mCounts->mEmitters;
}

Emitter::~Emitter()
{
    // Emptying the pool deletes the particles and takes each one off the shared count, which a
    // plain delete loop would leave too high.
    SetMaxParticles(0);
    --mCounts->mEmitters;
}

// Moves by the difference, so the edges follow the centre without being worked out again.
void Emitter::SetPos(float x, float y)
{
    Translate(x - mPosX, y - mPosY);
}

// mPosX and mPosY are the centre, and the edges must move with them or the bounds drift away from
// the emitter. Live particles are not touched: attached ones follow because Draw adds the
// position, the others stay where they are.
void Emitter::Translate(float dx, float dy)
{
    mPosX += dx;
    mPosY += dy;
    mLeft += dx;
    mRight += dx;
    mTop += dy;
    mBottom += dy;
}

// Rebuilds the edges around the centre. Code that writes mWidth or mHeight directly, as the record
// and the edit keys do, has to call this afterwards.
void Emitter::SetSize(int w, int h)
{
    mWidth = w;
    mHeight = h;
    const float hw = static_cast<float>(w) / 2.0f;
    const float hh = static_cast<float>(h) / 2.0f;
    mLeft = mPosX - hw;
    mRight = mPosX + hw;
    mTop = mPosY - hh;
    mBottom = mPosY + hh;
}

void Emitter::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

// Sets the limit and shrinks the pool to it, but never fills it: CreateParticle allocates slots as
// they are needed. Slots go from the back, so idle ones are deleted before live ones. With 100
// slots, 60 of them live, a limit of 40 deletes 60 slots and leaves mLastActive at 39. A negative
// limit counts as 0, which leaves mLastActive at -1, meaning none alive.
void Emitter::SetMaxParticles(int n)
{
    if (n < 0)
        n = 0;
    while (static_cast<int>(mParticles.size()) > n) {
        delete mParticles.back();
        mParticles.pop_back();
        --mCounts->mParticles;
    }
    mMaxParticles = n;
    if (mLastActive > n - 1)
        mLastActive = n - 1;
}

// What a trigger does depends on mTriggerSleep. When true, the emitter starts awake and the
// trigger stops it. When false, it starts asleep and the trigger wakes it, with the rate curve set
// back to its beginning. Stopping only ends the emission: particles already alive live on.
void Emitter::Trigger()
{
    mSleeping = mTriggerSleep;
    if (!mSleeping)
        mRateCurve.SetInVal(0.0);
}

// Scales the emission of each step and the number of steps run ahead. A factor of 0 therefore
// stops both.
float Emitter::GetRateFactor() const
{
    return GetGameServices().mAccelerated ? mHardwareRate : mSoftwareRate;
}

void Emitter::Update()
{
    PhysObj::Update();
    // The run ahead happens once, at the first update awake. An emitter that starts asleep keeps
    // its pending steps until a trigger wakes it.
    if (!mSleeping && mPendingFastForward > 0) {
        double runs = static_cast<double>(mPendingFastForward) * static_cast<double>(GetRateFactor());
        // Written as a negated test so that NaN also becomes 0. With the upper bound below, the
        // cast to int always gets a value that fits.
        if (!(runs > 0.0))
            runs = 0.0;
        if (runs > MAX_FAST_FORWARD)
            runs = MAX_FAST_FORWARD;
        FastForward(static_cast<int>(runs));
        mPendingFastForward = 0;
    }
    updateSingle();
}

// Simulates the flow up to now without drawing. With a duration of 0.75 a particle lives 75 steps,
// so of 100 steps the first 25 only move the rate curve and the last 75 are really run. The
// shortcut needs an empty emitter, since particles already alive would have to age through the
// skipped steps too.
void Emitter::FastForward(int steps)
{
    // With no particle alive yet, the steps more than a particle's life
    // before the end leave nothing on screen: they only move the rate on.
    if (mLastActive < 0) {
        const int life = std::max(TruncInt(mDuration * 100.0f), 1);
        if (steps > life) {
            EmitterAdvanceRate(mRateCurve, steps - life);
            steps = life;
        }
    }
    // The rest stops at this emitter's share of the work: a large pool shows
    // fewer steps of its flow rather than holding up the frame.
    const int share = MAX_FAST_FORWARD_WORK / std::max(mCounts->mEmitters.load(), 1);
    // Each step costs 1 plus the particles it updated, so steps with nothing alive also use up the
    // share and the cost grows with the pool. The test comes before a step, so the last one may go
    // over.
    int work = 0;
    for (int i = 0; i < steps && work < share; ++i)
        work += 1 + updateSingle();
}

// One step: emit what is due, then update the live particles, the new ones included. Returns how
// many were updated, which FastForward counts as work. While asleep it only updates, and the rate
// curve stands still.
int Emitter::updateSingle()
{
    if (mSleeping)
        return updateParticles();
    // The rate is read before the curve moves on, so the first step uses the curve's first value.
    // The random part is drawn from 0 up to mRandRate, so it shifts the rate in one direction
    // only.
    float r = static_cast<float>(mRateCurve.GetOutVal()) + U() * mRandRate;
    if (mCircular)
        r *= 1.33f;
    mRateCurve.IncInVal();
    r *= GetRateFactor();
    // With a rate of 0.1 and a factor of 1, nothing is owed until the sum reaches a whole 1. A sum
    // of 2.4 owes two particles and carries 0.4. A negative sum owes none, as the loop doesn't
    // run, and keeps its negative fraction.
    mEmitAccum += r;
    // The whole particles are owed this step, emitted or dropped; only the
    // fraction is carried, so the count keeps its precision over long play.
    const int owed = TruncInt(mEmitAccum);
    for (int i = 0; i < owed; ++i) {
        GameParticle* p = CreateParticle();
        // A full pool or an image that won't load ends the loop early. The rest of the owed
        // particles are dropped by the subtraction below, so no burst builds up for when room
        // returns.
        if (!p)
            break;
        PlaceParticle(p);
    }
    mEmitAccum -= static_cast<float>(owed);
    // Catches NaN, and what is left when the sum was too large for TruncInt. Either would
    // otherwise stay in the sum and spoil each later step.
    if (!(std::fabs(mEmitAccum) < 1.0f))
        mEmitAccum = 0.0f;
    return updateParticles();
}

// Gives each particle alive at the start one update and returns their number, those that die in
// this step included.
int Emitter::updateParticles()
{
    const int updated = mLastActive + 1;
    for (int i = 0; i <= mLastActive;) {
        if (mParticles[static_cast<size_t>(i)]->Update()) {
            ++i;
            continue;
        }
        // The last live particle takes the dead one's slot, and i stays put so that it gets its
        // own update. With five alive and slot 1 dying, slot 4 moves into slot 1, is updated next,
        // and mLastActive falls to 3. This keeps the live ones together at the front without
        // shifting the rest, but their order, and so the drawing order, changes.
        std::swap(mParticles[static_cast<size_t>(i)], mParticles[static_cast<size_t>(mLastActive)]);
        --mLastActive;
    }
    return updated;
}

bool Emitter::ResolveImage()
{
    // The image is loaded once, at the first particle that needs it. A new name must set
    // mEmitImage to null, or the old image stays in use.
    if (mEmitImage)
        return true;
    // Only the part after the last slash or backslash is kept, so "images/game/feverglowstar"
    // becomes "feverglowstar". The member itself is shortened, so a record written later holds the
    // short name.
    const size_t cut = mImageName.find_last_of("/\\");
    if (cut != std::string::npos)
        mImageName = mImageName.substr(cut + 1);
    // A bare file name: a name that climbs out of the folder is refused.
    if (mImageName.empty() || mImageName == "." || mImageName == "..")
        return false;
    ImageMgr* cache = GetImageMgr();
    if (!cache)
        return false;
    mEmitImage =
        cache->GetImage(GetResourceDir() + "images/" + ResPathPrefix() + "emitters/" + mImageName, nullptr, true);
    return mEmitImage != nullptr;
}

// Takes the first slot past the live ones, allocating it only if the pool hasn't grown that far,
// and fills in all but the place. Returns null when this emitter's limit is reached, the image is
// lacking, or a new slot would pass the limit for all emitters. PlaceParticle must follow, as a
// reused slot still holds its old position.
GameParticle* Emitter::CreateParticle()
{
    const int index = mLastActive + 1;
    if (index >= mMaxParticles)
        return nullptr;
    if (!ResolveImage())
        return nullptr;
    if (index >= static_cast<int>(mParticles.size())) {
        // The overall limit holds back only new allocations. An emitter can go on reusing slots it
        // already has while the total stands at the limit.
        if (mCounts->mParticles.load() >= MAX_PARTICLES_IN_ALL)
            return nullptr;
        mParticles.push_back(new GameParticle(this));
        ++mCounts->mParticles;
    }
    if (index > mPeakParticles)
        mPeakParticles = index;
    mLastActive = index;
    GameParticle* p = mParticles[static_cast<size_t>(index)];
    // Durations are in seconds and turn into steps at 100 a second: the defaults 0.5, 0.1 and 0.75
    // become 50, 10 and 75.
    p->mFadeOutAt = TruncInt(mAlphaFadeAt * 100.0f);
    p->mFadeInTicks = TruncInt(mAlphaInto * 100.0f);
    p->mLife = TruncInt(mDuration * 100.0f);
    p->mOrientToVel = mOrientRotToVel;
    // A reused slot still has the age at which it last died, so it must start from 0 again.
    p->mAge = 0;
    p->mScaleOffset = U() * mScaleRand;
    // A random turn from 0 up to mRotationRand degrees, stored in radians: 90 gives at most about
    // 1.57.
    p->mRotation = U() * mRotationRand / 180.0f * PI_F;
    p->mSpiralCount = mSpiralCount;
    if (mSpiralCount != 0.0f) {
        // The mean of half the width and half the height: 75 for a box of 150 by 150.
        p->mSpiralRadius = (mWidth + mHeight) / 4;
        p->mSpiralPhase = U();
    }
    // The spread runs from 0 to the given value, not to both sides of 0. A negative value spreads
    // the other way.
    p->mVX = U() * mVelXRand;
    p->mVY = U() * mVelYRand;
    p->mAccelX = mAccX;
    p->mAccelY = mGravity;
    // A speed along a direction in degrees, added to the spread above. A speed of 2 at 90 degrees
    // adds nothing to x and 2 to y. The outward pull uses the same random direction, so it speeds
    // up or slows down the particle along its own path.
    if (mPolarVel != 0.0f || mPolarVelRand != 0.0f || mPolarAcc != 0.0f) {
        const float speed = mPolarVel + U() * mPolarVelRand;
        const float dir = (mVelRot + U() * mVelRotRand) / 180.0f * PI_F;
        p->mVX += speed * std::cos(dir);
        p->mVY += speed * std::sin(dir);
        p->mAccelX += mPolarAcc * std::cos(dir);
        p->mAccelY += mPolarAcc * std::sin(dir);
    }
    p->mImage = mEmitImage;
    return p;
}

// Sets where a new particle starts. For an attached emitter the place is relative to the centre,
// and Draw adds the position, so the particles move with it. Otherwise the place is absolute, and
// they stay behind when the emitter moves.
void Emitter::PlaceParticle(GameParticle* p)
{
    // Held to at least 1 because the remainder and the divisions below would fail on 0.
    const int w = mWidth > 0 ? mWidth : 1;
    const int h = mHeight > 0 ? mHeight : 1;
    if (!mRandomStart) {
        p->mX = mAttached ? 0.0f : mPosX;
        p->mY = mAttached ? 0.0f : mPosY;
        return;
    }
    if (!mCircular) {
        // One draw scales both axes alike, drawing the point towards the centre when it is below
        // 1. At a width of 150 the offset runs from -75 to 74; with a scale of 0.5 it runs from
        // -37.5 to 37.
        const float s = static_cast<float>(mDistribCurve.GetOutVal(U()));
        float x = static_cast<float>(w / 2) + static_cast<float>(static_cast<int>(random() % w) - w / 2) * s;
        float y = static_cast<float>(h / 2) + static_cast<float>(static_cast<int>(random() % h) - h / 2) * s;
        if (mAttached) {
            x -= static_cast<float>(w / 2);
            y -= static_cast<float>(h / 2);
        } else {
            x += mPosX - static_cast<float>(w / 2);
            y += mPosY - static_cast<float>(h / 2);
        }
        p->mX = x;
        p->mY = y;
        return;
    }
    // A signed distance from the centre. For a distribution that is the constant 1 and a width of
    // 150 it lies between -75 and 75, and a negative one lands on the opposite side of the angle
    // drawn below. Even distances crowd the points towards the centre.
    float d;
    if (mDistribCurve.IsLinear() && mDistribCurve.GetOutVal() == 1.0) {
        d = U() * static_cast<float>(w) - static_cast<float>(w / 2.0);
    } else {
        const double v = mDistribCurve.GetOutVal(U());
        const double m0 = mDistribCurve.mOutMin;
        const double m1 = mDistribCurve.mOutMax;
        d = static_cast<float>((m0 + (m1 - m0) * v) * w - w / 2.0);
    }
    const float a = U() * PI_F * 2.0f;
    float x = d * std::cos(a) * static_cast<float>(w) / static_cast<float>(h);
    float y = d * std::sin(a) * static_cast<float>(h) / static_cast<float>(w);
    if (!mAttached) {
        x += mPosX;
        y += mPosY;
    }
    p->mX = x;
    p->mY = y;
}

// Draws the emitter's own shape and particle count over the scene. An outline colour of 0 turns
// this off, and only the low 24 bits of the colour are used.
void Emitter::DrawEmitter(Graphics* g, uint32_t, uint32_t outline)
{
    if (outline == 0)
        return;
    const int x0 = static_cast<int>(mPosX);
    const int y0 = static_cast<int>(mPosY);
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(Color(static_cast<int>(outline & 0xFFFFFF)));
    if (mCircular) {
        DrawEllipse(g, x0, y0, static_cast<int>(w / 2.0), static_cast<int>(h / 2.0), 5, 32);
    } else {
        // Three rectangles, each one pixel further in, make a thick frame, and a black one just
        // outside sets it off from the background.
        for (int i = 0; i < 3; ++i)
            g->DrawRect(x0 - w / 2 + i, y0 - h / 2 + i, w - 2 * i, h - 2 * i);
        g->SetColor(Color(0x000000));
        g->DrawRect(x0 - w / 2 - 1, y0 - h / 2 - 1, w + 2, h + 2);
    }
    Font* font = Res().FONT_PLAIN;
    if (!font)
        return;
    char text[64];
    g->SetFont(font);
    g->SetColor(Color(0xFFFFFF));
    std::snprintf(text, sizeof text, "%d particles", mLastActive + 1);
    g->DrawString(StringToWString(text), w / 2 + x0 + 15, y0);
    std::snprintf(text, sizeof text, "(%d peak)", mPeakParticles);
    g->DrawString(StringToWString(text), w / 2 + x0 + 15, y0 + 15);
}

void Emitter::EditDrawOutline(Graphics* g)
{
    // The frame stands 3 pixels outside each edge, so width and height grow by 6: a box of 150
    // gets a frame of 156.
    g->DrawRect(static_cast<int>(mLeft - 3.0f), static_cast<int>(mTop - 3.0f), static_cast<int>(mRight - mLeft + 6.0f),
                static_cast<int>(mBottom - mTop + 6.0f));
}

void Emitter::Draw(Graphics* g)
{
    // A software rate of 0 means the emitter isn't shown at all without acceleration, its outline
    // included.
    if (!GetGameServices().mAccelerated && mSoftwareRate == 0.0f)
        return;
    DrawEmitter(g, mSolidColor, mOutlineColor);
    if (mAdditive)
        g->SetDrawMode(1);
    const int offX = mAttached ? static_cast<int>(mPosX) : 0;
    const int offY = mAttached ? static_cast<int>(mPosY) : 0;
    for (int i = 0; i <= mLastActive; ++i)
        mParticles[static_cast<size_t>(i)]->Draw(g, offX, offY);
    // The drawing state is put back to plain white, uncoloured and draw mode 0, so that what is
    // drawn next doesn't inherit the particles' settings.
    g->SetColorizeImages(false);
    g->SetColor(Color(0xFFFFFF));
    if (mAdditive)
        g->SetDrawMode(0);
}

// ---- the record ----

void Emitter::syncCurve(DataSync& sync, CurvedVal& curve)
{
    // The same calls serve reading and writing. On reading, SyncBool replaces this flag with the
    // stored one, so the record decides which form follows, not the curve held until then. A
    // constant is stored as a float, a data curve as its source text.
    bool constant = curve.IsLinear();
    sync.SyncBool(constant);
    if (constant) {
        float value = static_cast<float>(curve.mOutMin);
        sync.SyncFloat(value);
        if (sync.GetReader())
            curve.SetConstant(value);
        return;
    }
    std::string text = curve.mCurveText;
    sync.SyncString(text);
    if (sync.GetReader()) {
        // Checked before the text is parsed, so an overlong one never reaches the curve.
        if (text.size() > static_cast<size_t>(MAX_TEXT))
            throw DataReaderException(L"Emitter curve text too long.");
        curve.SetCurve(text, nullptr);
    }
}

// Reads or writes the whole emitter through one run of calls, so the order of the calls is the
// record's format and both directions must share it. Groups that hold their defaults are left out,
// marked by a flag, and set back to those defaults on reading. Bad versions, sizes and lengths
// throw part of the way through, leaving the emitter half read.
void Emitter::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading) {
        // With the image dropped, the next particle loads the one the record names. Setting
        // mLastActive to -1 retires the live particles but keeps their slots for reuse.
        mEmitImage = nullptr;
        mLastActive = -1;
    }
    int version = RECORD_VERSION;
    sync.SyncLong(version);
    if (reading && (version < 1 || version > RECORD_VERSION))
        throw DataReaderException(L"Unknown emitter record version.");

    // When writing, the flags are worked out from the present settings. When reading, the stored
    // bits replace them. Each test must name the same defaults as its else branch below, or a
    // setting left out of the record comes back with another value. An emitter on a mover doesn't
    // store its place.
    bool posStored = !mMover;
    bool hasVel = mVelX != 0.0f || mVelY != 0.0f;
    bool hasScale = NotConstant(mScaleCurve, 1.0) || NotConstant(mScaleVelCurve, 0.0) || mScaleRand != 0.0f;
    bool hasColor = NotConstant(mColorRCurve, 1.0) || NotConstant(mColorGCurve, 1.0) || NotConstant(mColorBCurve, 1.0);
    bool hasAlpha = NotConstant(mAlphaCurve, 1.0);
    bool hasMotion = NotConstant(mVelXCurve, 0.0) || NotConstant(mVelYCurve, 0.0) || mVelXRand != 0.0f ||
                     mVelYRand != 0.0f || mAccX != 0.0f || mGravity != 0.0f;
    bool hasPolar =
        mPolarVel != 0.0f || mPolarVelRand != 0.0f || mPolarAcc != 0.0f || mVelRot != 0.0f || mVelRotRand != 0.0f;
    bool hasRotation = NotConstant(mRotationCurve, 0.0) || NotConstant(mRotationVelCurve, 0.0) || mRotationRand != 0.0f;
    bool hasPosCurves = NotConstant(mPosXCurve, 0.0) || NotConstant(mPosYCurve, 0.0);
    sync.SyncBoolBit(mCircular);
    sync.SyncBoolBit(mAttached);
    sync.SyncBoolBit(mAdditive);
    sync.SyncBoolBit(mOrientRotToVel);
    sync.SyncBoolBit(mRandomStart);
    sync.SyncBoolBit(posStored);
    sync.SyncBoolBit(hasVel);
    sync.SyncBoolBit(hasScale);
    sync.SyncBoolBit(hasColor);
    sync.SyncBoolBit(hasAlpha);
    sync.SyncBoolBit(hasMotion);
    sync.SyncBoolBit(hasPolar);
    sync.SyncBoolBit(hasRotation);
    sync.SyncBoolBit(hasPosCurves);
    sync.SyncBoolBit(mTriggerSleep);
    sync.EndBit();

    auto syncName = [&](std::string& name) {
        sync.SyncString(name);
        if (reading && name.size() > static_cast<size_t>(MAX_TEXT))
            throw DataReaderException(L"Emitter name too long.");
    };
    syncName(mImageName);
    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    // Zero or negative sizes are stopped here, ahead of SetSize and the placing of particles,
    // which work from them.
    if (reading && (mWidth < 1 || mWidth > 100000 || mHeight < 1 || mHeight > 100000))
        throw DataReaderException(L"Emitter size out of range.");
    // A version 1 record has none of these fields, so nothing is read for them and they keep the
    // values the emitter already has.
    if (version >= 2) {
        sync.SyncLong(mFastForward);
        // The steps run ahead are bounded where they are run; a record asking
        // for more keeps its level, with the count held to that bound.
        if (reading)
            mFastForward = std::clamp(mFastForward, 0, MAX_FAST_FORWARD);
        sync.SyncFloat(mHardwareRate);
        syncName(mTriggerObjName);
        sync.SyncBool(mRateIsLooping);
        if (hasPosCurves) {
            syncCurve(sync, mPosXCurve);
            syncCurve(sync, mPosYCurve);
        } else if (reading) {
            mPosXCurve = 0.0;
            mPosYCurve = 0.0;
        }
    }
    if (posStored) {
        sync.SyncFloat(mPosX);
        sync.SyncFloat(mPosY);
    } else if (reading && mMover) {
        // The place comes from the mover instead. With no mover the emitter stays where it was.
        mPosX = mMover->mX;
        mPosY = mMover->mY;
    }
    syncName(mImageName);
    sync.SyncFloat(mRandRate);
    sync.SyncFloat(mSoftwareRate);
    sync.SyncFloat(mSpiralCount);
    // Goes through a local, so that the new limit passes the range check and then SetMaxParticles,
    // which also trims the pool. Writing mMaxParticles directly would leave slots beyond it.
    int maxParticles = mMaxParticles;
    sync.SyncLong(maxParticles);
    if (reading) {
        if (maxParticles < 0 || maxParticles > MAX_POOL)
            throw DataReaderException(L"Emitter pool size out of range.");
        SetMaxParticles(maxParticles);
    }
    sync.SyncFloat(mAlphaFadeAt);
    sync.SyncFloat(mAlphaInto);
    sync.SyncFloat(mDuration);
    syncCurve(sync, mRateCurve);
    syncCurve(sync, mDistribCurve);
    if (hasRotation) {
        syncCurve(sync, mRotationCurve);
        syncCurve(sync, mRotationVelCurve);
        sync.SyncFloat(mRotationRand);
    } else if (reading) {
        mRotationCurve = 0.0;
        mRotationVelCurve = 0.0;
        mRotationRand = 0.0f;
    }
    if (hasScale) {
        syncCurve(sync, mScaleCurve);
        syncCurve(sync, mScaleVelCurve);
        sync.SyncFloat(mScaleRand);
    } else if (reading) {
        mScaleCurve = 1.0;
        mScaleVelCurve = 0.0;
        mScaleRand = 0.0f;
    }
    if (hasColor) {
        syncCurve(sync, mColorRCurve);
        syncCurve(sync, mColorGCurve);
        syncCurve(sync, mColorBCurve);
    } else if (reading) {
        mColorRCurve = 1.0;
        mColorGCurve = 1.0;
        mColorBCurve = 1.0;
    }
    if (hasAlpha)
        syncCurve(sync, mAlphaCurve);
    else if (reading)
        mAlphaCurve = 1.0;
    if (hasMotion) {
        syncCurve(sync, mVelXCurve);
        syncCurve(sync, mVelYCurve);
        sync.SyncFloat(mVelXRand);
        sync.SyncFloat(mVelYRand);
        sync.SyncFloat(mAccX);
        sync.SyncFloat(mGravity);
    } else if (reading) {
        mVelXCurve = 0.0;
        mVelYCurve = 0.0;
        mVelXRand = mVelYRand = mAccX = mGravity = 0.0f;
    }
    if (hasPolar) {
        sync.SyncFloat(mPolarVel);
        sync.SyncFloat(mPolarVelRand);
        sync.SyncFloat(mPolarAcc);
        sync.SyncFloat(mVelRot);
        sync.SyncFloat(mVelRotRand);
    } else if (reading) {
        mPolarVel = mPolarVelRand = mPolarAcc = mVelRot = mVelRotRand = 0.0f;
    }
    if (hasVel) {
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
    } else if (reading) {
        mVelX = mVelY = 0.0f;
    }
    // Runs after the last field is read and before the edges are worked out from the place.
    if (reading)
        JudgeFloats();
    SetSize(mWidth, mHeight);
    if (reading) {
        if (version == 1)
            mTriggerSleep = true;
        // Starts the emitter's run afresh: the steps to run ahead are due again, and it is awake
        // only if a trigger is meant to put it to sleep. Version 1 counts as that kind whatever
        // its bit says, so such emitters start awake.
        mPendingFastForward = mFastForward;
        mSleeping = !mTriggerSleep;
        mRateCurve.SetMode(mRateIsLooping ? CurvedVal::MODE_WRAP : CurvedVal::MODE_CLAMP);
    }
}

namespace {

// A curve's ends and steps, as its text or constant gave them.
void JudgeCurve(const CurvedVal& curve, const char* what)
{
    // The negated test refuses NaN as well as values that are too large, since no comparison with
    // NaN is true.
    for (double v : {curve.mOutMin, curve.mOutMax, curve.mInIncrement, curve.mInMax}) {
        if (!(std::fabs(v) <= static_cast<double>(ObjectBounds::FACTOR_MAX)))
            ObjectBounds::Refuse(what);
    }
}

} // namespace

// Rates, counts and times (in seconds) are factors; the random spreads and
// the pulls are speeds like the ones they spread.
void Emitter::JudgeFloats() const
{
    // Covers the groups left out of the record too, which by now hold their defaults. A new float
    // or curve in the record needs its own line here, with the kind of limit that suits it.
    ObjectBounds::JudgePlace(mPosX, "emitter's x");
    ObjectBounds::JudgePlace(mPosY, "emitter's y");
    ObjectBounds::JudgeSpeed(mVelX, "emitter's speed x");
    ObjectBounds::JudgeSpeed(mVelY, "emitter's speed y");
    ObjectBounds::JudgeFactor(mHardwareRate, "emitter's rate");
    ObjectBounds::JudgeFactor(mSoftwareRate, "emitter's software rate");
    ObjectBounds::JudgeFactor(mRandRate, "emitter's random rate");
    ObjectBounds::JudgeFactor(mSpiralCount, "emitter's spiral count");
    ObjectBounds::JudgeFactor(mAlphaFadeAt, "emitter's fade time");
    ObjectBounds::JudgeFactor(mAlphaInto, "emitter's fade-in time");
    ObjectBounds::JudgeFactor(mDuration, "emitter's particle life");
    ObjectBounds::JudgeAngle(mRotationRand, "emitter's random turn");
    ObjectBounds::JudgeFactor(mScaleRand, "emitter's random scale");
    ObjectBounds::JudgeSpeed(mVelXRand, "emitter's random speed x");
    ObjectBounds::JudgeSpeed(mVelYRand, "emitter's random speed y");
    ObjectBounds::JudgeSpeed(mAccX, "emitter's pull x");
    ObjectBounds::JudgeSpeed(mGravity, "emitter's gravity");
    ObjectBounds::JudgeSpeed(mPolarVel, "emitter's outward speed");
    ObjectBounds::JudgeSpeed(mPolarVelRand, "emitter's random outward speed");
    ObjectBounds::JudgeSpeed(mPolarAcc, "emitter's outward pull");
    ObjectBounds::JudgeAngle(mVelRot, "emitter's turn of speed");
    ObjectBounds::JudgeAngle(mVelRotRand, "emitter's random turn of speed");
    JudgeCurve(mPosXCurve, "emitter's x curve");
    JudgeCurve(mPosYCurve, "emitter's y curve");
    JudgeCurve(mRateCurve, "emitter's rate curve");
    JudgeCurve(mDistribCurve, "emitter's spread curve");
    JudgeCurve(mRotationCurve, "emitter's turn curve");
    JudgeCurve(mRotationVelCurve, "emitter's turning speed curve");
    JudgeCurve(mScaleCurve, "emitter's scale curve");
    JudgeCurve(mScaleVelCurve, "emitter's scaling speed curve");
    JudgeCurve(mColorRCurve, "emitter's red curve");
    JudgeCurve(mColorGCurve, "emitter's green curve");
    JudgeCurve(mColorBCurve, "emitter's blue curve");
    JudgeCurve(mAlphaCurve, "emitter's alpha curve");
    JudgeCurve(mVelXCurve, "emitter's speed x curve");
    JudgeCurve(mVelYCurve, "emitter's speed y curve");
}

// ---- the property vocabulary ----

CurvedVal* Emitter::CurveForKey(const std::string& key)
{
    struct Entry {
        const char* key;
        CurvedVal Emitter::*curve;
    };
    // Pairs each key with a member rather than an object, so one static table serves all emitters.
    // The pointer returned leads into this emitter's own curve, and null tells the caller to try
    // its other keys.
    static const Entry ENTRIES[] = {
        {"emitter_rate", &Emitter::mRateCurve},         {"emitter_distrib", &Emitter::mDistribCurve},
        {"emitter_alpha", &Emitter::mAlphaCurve},       {"emitter_scale", &Emitter::mScaleCurve},
        {"emitter_scalevel", &Emitter::mScaleVelCurve}, {"emitter_colorr", &Emitter::mColorRCurve},
        {"emitter_colorg", &Emitter::mColorGCurve},     {"emitter_colorb", &Emitter::mColorBCurve},
        {"emitter_rotation", &Emitter::mRotationCurve}, {"emitter_rotationvel", &Emitter::mRotationVelCurve},
        {"emitter_velx", &Emitter::mVelXCurve},         {"emitter_vely", &Emitter::mVelYCurve},
        {"emitter_posx", &Emitter::mPosXCurve},         {"emitter_posy", &Emitter::mPosYCurve},
    };
    for (const Entry& e : ENTRIES) {
        if (key == e.key)
            return &(this->*e.curve);
    }
    return nullptr;
}

bool Emitter::CurveKey(const std::string&, CurvedVal& curve)
{
    // Without a value to exchange, the call only confirms that the key is known.
    if (!mEditVal)
        return true;
    if (!mEditSetting) {
        if (curve.IsLinear()) {
            char text[64];
            // Five decimals: a constant of 0.1 shows as "0.10000". A finer constant loses digits
            // if the shown text is set again.
            std::snprintf(text, sizeof text, "%.5f", curve.mOutMin);
            *mEditVal = EditVal(std::string(text));
        } else {
            *mEditVal = EditVal(curve.mCurveText);
        }
        return true;
    }
    const std::string text = mEditVal->ToString();
    // A comma marks a data curve; text without one is a constant. "0.5" sets the constant 0.5, and
    // text that doesn't begin with a number sets 0.
    if (text.find(',') == std::string::npos) {
        double value = 0.0;
        if (std::sscanf(text.c_str(), "%lf", &value) != 1)
            value = 0.0;
        curve.SetConstant(value);
    } else {
        curve.SetCurve(text, nullptr);
    }
    return true;
}

// Gets or sets one setting by its text key. The base class is asked first, so its keys win. Keys
// whose change has further effects are handled one by one, and the plain ones go through the
// tables at the end. Returns false for an unknown key.
bool Emitter::EditGetSetValHook(const std::string& key, bool set)
{
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height") {
        // The value goes straight into the member, with the same range that SyncState accepts, so
        // the edges have to be rebuilt after a set.
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, 1, 100000);
        if (set)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (CurvedVal* curve = CurveForKey(key))
        return CurveKey(key, *curve);
    if (key == "emitter_max") {
        int n = mMaxParticles;
        EditValSyncNum(n, 0, MAX_POOL);
        if (set)
            SetMaxParticles(n);
        return true;
    }
    if (key == "emitter_fastforward")
        return EditValSyncNum(mFastForward, 0, MAX_FAST_FORWARD);
    if (key == "emitter_image") {
        EditValSyncString(mImageName);
        // Dropping the image makes the next new particle load the new one. Those already alive
        // keep the image they were given.
        if (set)
            mEmitImage = nullptr;
        return true;
    }
    if (key == "emitter_triggerobj")
        return EditValSyncString(mTriggerObjName);
    if (key == "emitter_rateislooping") {
        EditValSyncBool(mRateIsLooping);
        if (set)
            mRateCurve.SetMode(mRateIsLooping ? CurvedVal::MODE_WRAP : CurvedVal::MODE_CLAMP);
        return true;
    }
    if (key == "emitter_triggersleep") {
        EditValSyncBool(mTriggerSleep);
        // Puts the emitter at once into the state it would start in, as after reading a record.
        if (set)
            mSleeping = !mTriggerSleep;
        return true;
    }
    struct BoolKey {
        const char* key;
        bool Emitter::*member;
    };
    static const BoolKey BOOLS[] = {
        {"emitter_circular", &Emitter::mCircular},       {"emitter_attached", &Emitter::mAttached},
        {"emitter_additive", &Emitter::mAdditive},       {"emitter_orientrottovel", &Emitter::mOrientRotToVel},
        {"emitter_randomstart", &Emitter::mRandomStart},
    };
    for (const BoolKey& b : BOOLS) {
        if (key == b.key)
            return EditValSyncBool(this->*b.member);
    }
    struct FloatKey {
        const char* key;
        float Emitter::*member;
    };
    // Settings that are read afresh when used, so a set needs no further step. A new one needs a
    // row here to be edited and a place in SyncState to be saved.
    static const FloatKey FLOATS[] = {
        {"emitter_rotationrand", &Emitter::mRotationRand},
        {"emitter_randrate", &Emitter::mRandRate},
        {"emitter_spiralcount", &Emitter::mSpiralCount},
        {"emitter_scalerand", &Emitter::mScaleRand},
        {"emitter_alphafadeat", &Emitter::mAlphaFadeAt},
        {"emitter_alphainto", &Emitter::mAlphaInto},
        {"emitter_duration", &Emitter::mDuration},
        {"emitter_softwarerate", &Emitter::mSoftwareRate},
        {"emitter_hardwarerate", &Emitter::mHardwareRate},
        {"emitter_polarvel", &Emitter::mPolarVel},
        {"emitter_polarvelrand", &Emitter::mPolarVelRand},
        {"emitter_polaracc", &Emitter::mPolarAcc},
        {"emitter_velrot", &Emitter::mVelRot},
        {"emitter_velrotrand", &Emitter::mVelRotRand},
        {"emitter_velxrand", &Emitter::mVelXRand},
        {"emitter_velyrand", &Emitter::mVelYRand},
        {"emitter_accx", &Emitter::mAccX},
        {"emitter_gravity", &Emitter::mGravity},
    };
    for (const FloatKey& f : FLOATS) {
        if (key == f.key)
            return EditValSyncNum(this->*f.member);
    }
    return false;
}

} // namespace Tando
