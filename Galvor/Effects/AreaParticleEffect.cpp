/*
 * Scatters particles over an area at a rate that follows a curve, then ages, moves, draws and
 * finally deletes them. Update works out how many particles the tick owes, has Emit create them,
 * and then ages and moves the whole list. DrawOverlay changes nothing in the particles: it turns
 * each one's age into a scale and an opacity through the curves. Nothing is emitted until both
 * sides of the area are positive.
 */
#include "Galvor/Effects/AreaParticleEffect.h"

#include <cmath>
#include <cstdlib>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"

namespace Tando {

namespace {

// Keeps a step's owed count a sound int whatever the area and density.
constexpr double AREA_PARTICLE_MAX_PER_TICK = 1.0e6;

} // namespace

AreaParticleEffect::AreaParticleEffect()
{
    Reset();
}

AreaParticleEffect::~AreaParticleEffect()
{
    cleanup();
}

void AreaParticleEffect::Reset()
{
    cleanup();
    ClearParticleImageIds();
    mParticles.reserve(256);
    mRateCurve.SetCurve(RATE_CURVE);
    mRadialCurve.SetCurve(RADIAL_CURVE);
    mScaleCurve.SetCurve(SCALE_CURVE);
    mAlphaCurve.SetCurve(ALPHA_CURVE);
    mCenter = TandoVector2(0.0f, 0.0f);
    mCircular = false;
    mAdditive = false;
    mDuration = 0;
    mEdgeBandX = -1;
    mEdgeBandY = -1;
    mVelXRange = 0;
    mVelYRange = 0;
    mDensity = 0.00012;
    mAlphaFactor = 1.0f;
    mEmitAccum = 0.0;
    mTicks = 0;
}

void AreaParticleEffect::AddParticleImageId(int id)
{
    mImageIds.push_back(id);
}

void AreaParticleEffect::ClearParticleImageIds()
{
    mImageIds.clear();
}

// mParticles owns its raw pointers, so the list is emptied right after the deletes. A second call
// then finds nothing to free, which lets both Reset and the destructor use it.
void AreaParticleEffect::cleanup()
{
    for (ParticleData* p : mParticles)
        delete p;
    mParticles.clear();
}

void AreaParticleEffect::Emit()
{
    auto* p = new ParticleData();
    mParticles.push_back(p);
    if (mCircular) {
        const double u = static_cast<double>(random()) / 2147483647.0;
        // Gives a signed radius of up to half the width; a negative one lands on the opposite side
        // of the centre. With a width of 200, a curve value of 0.75 gives 50.
        const float r = static_cast<float>(mRadialCurve.GetOutVal(u)) * static_cast<float>(mWidth) -
                        static_cast<float>(mWidth) / 2.0f;
        const float angle = static_cast<float>(static_cast<double>(random()) / 2147483647.0 * 2.0 * PI_F);
        p->mX = mCenter.x + r * std::cos(angle);
        // Height over width squashes the circle into an ellipse. The division relies on Update
        // calling Emit only for a positive width.
        p->mY = mCenter.y + r * std::sin(angle) * static_cast<float>(mHeight) / static_cast<float>(mWidth);
    } else {
        p->mX = mCenter.x + static_cast<float>(random() % mWidth) - static_cast<float>(mWidth) / 2.0f;
        p->mY = mCenter.y + static_cast<float>(random() % mHeight) - static_cast<float>(mHeight) / 2.0f;
        if (mEdgeBandX >= 0 && mEdgeBandY >= 0) {
            // A zero band would divide by zero; it puts the particle on the edge.
            auto band = [](int size) { return size > 0 ? static_cast<int>(random() % size) : 0; };
            // One coin picks the axis and the next the side, while the other coordinate keeps its
            // even spread. With a width of 800 and a band of 50, the right side gives offsets 351
            // to 400.
            if ((random() & 1) == 0) {
                if ((random() & 1) == 0)
                    p->mX = mCenter.x + static_cast<float>(mWidth / 2 - band(mEdgeBandX));
                else
                    p->mX = mCenter.x + static_cast<float>(-(mWidth / 2) + band(mEdgeBandX));
            } else {
                if ((random() & 1) == 0)
                    p->mY = mCenter.y + static_cast<float>(mHeight / 2 - band(mEdgeBandY));
                else
                    p->mY = mCenter.y + static_cast<float>(-(mHeight / 2) + band(mEdgeBandY));
            }
        }
    }
    if (!mImageIds.empty())
        p->mImage = GetImageById(mImageIds[static_cast<unsigned long>(random()) % mImageIds.size()]);
    // A range of 100 gives -50 to 49, so -0.05 to 0.049 per tick. Zero must skip this, as it
    // cannot be a modulus.
    if (mVelXRange != 0)
        p->mVX = static_cast<float>(static_cast<int>(random() % mVelXRange) - mVelXRange / 2) * 0.001f;
    if (mVelYRange != 0)
        p->mVY = static_cast<float>(static_cast<int>(random() % mVelYRange) - mVelYRange / 2) * 0.001f;
    p->mColor = 0xFFFFFF;
    p->mAccelY = 0.0f;
}

bool AreaParticleEffect::Update()
{
    // An area of 800 by 600 at the default density owes 57.6 particles a tick at full rate: 57
    // appear and 0.6 is carried over.
    const double perTick = static_cast<double>(mWidth * mHeight) * mDensity * (mCircular ? 1.5 : 1.0);
    // Without a duration the run counts as complete from its first tick.
    const double progress = mDuration != 0 ? static_cast<double>(mTicks) / mDuration : 1.0;
    mEmitAccum += mRateCurve.GetOutVal(progress) * perTick;
    // Only the fraction is carried, so the count keeps its precision over a
    // long run.
    if (!(std::fabs(mEmitAccum) < AREA_PARTICLE_MAX_PER_TICK))
        mEmitAccum = mEmitAccum > 0.0 ? AREA_PARTICLE_MAX_PER_TICK : 0.0;
    // The limit above also turns a NaN sum into 0, so this conversion is defined.
    const int owed = static_cast<int>(mEmitAccum);
    // An empty area has nowhere to put a particle.
    if (mWidth > 0 && mHeight > 0) {
        for (int i = 0; i < owed; ++i)
            Emit();
    }
    mEmitAccum -= owed;

    // The scale curve's input range doubles as the lifespan in units of 100 ticks: at 1, a
    // particle survives age 100 and goes at 101.
    const float life = static_cast<float>(mScaleCurve.mInMax);
    // Walking backwards makes the swap with the last element work: whatever moves into slot i has
    // already been handled this tick.
    for (size_t i = mParticles.size(); i-- > 0;) {
        ParticleData* p = mParticles[i];
        ++p->mAge;
        if (life < static_cast<float>(p->mAge) / 100.0f) {
            delete p;
            mParticles[i] = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p->mVY += p->mAccelY;
        p->mX += p->mVX;
        p->mY += p->mVY;
    }
    ++mTicks;
    return progress < mRateCurve.mInMax || !mParticles.empty();
}

void AreaParticleEffect::Draw(Graphics*) {}

void AreaParticleEffect::DrawOverlay(Graphics* g)
{
    for (ParticleData* p : mParticles) {
        g->SetColorizeImages(true);
        if (mAdditive)
            g->SetDrawMode(1);
        const float age = static_cast<float>(p->mAge) / 100.0f;
        const double s = mScaleCurve.GetOutVal(age);
        const double a = mAlphaCurve.GetOutVal(age);
        const int alpha = ClampRange(static_cast<int>(mAlphaFactor * a * 255.0), 0, 255);
        g->SetColor(Color(p->mColor, alpha));
        if (p->mImage != nullptr) {
            Transform transform;
            transform.Scale(static_cast<float>(s), static_cast<float>(s));
            g->DrawImageTransform(p->mImage, transform, p->mX, p->mY);
        }
        // Mode, colour and colorizing are set back after each particle, so later drawing does not
        // inherit them.
        g->SetDrawMode(0);
        g->SetColor(Color(0xFFFFFF));
        g->SetColorizeImages(false);
    }
}

} // namespace Tando
