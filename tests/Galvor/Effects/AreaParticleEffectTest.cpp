// The area particle effect: emission counts from the rate curve and the
// carried fraction, the ellipse's larger share, particle life from the
// scale curve, the edge bands, velocities, the run's end, Reset; and the
// particles drawn on Mesa.

#include "Galvor/Effects/AreaParticleEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "support/ImageDrawTestSupport.h"

using namespace Tando;

namespace {

// A 50 x 50 rectangle at (100, 100) that owes `perTick` particles a tick at
// a constant full rate, over a run of 1000 ticks.
void Area(AreaParticleEffect& effect, double perTick)
{
    // Equal ends make the curve flat, so the rate is 1.0 at whatever point of the run a test
    // samples it. Tests wanting another rate overwrite these fields after calling Area.
    effect.mRateCurve.mOutMin = effect.mRateCurve.mOutMax = 1.0;
    effect.mCenter = TandoVector2(100.0f, 100.0f);
    effect.mWidth = 50;
    effect.mHeight = 50;
    effect.mDuration = 1000;
    // Density is particles per unit of area per tick, and the area is 50 x 50 = 2500. With perTick
    // 1.0 the density is 0.0004, and 0.0004 x 2500 gives back one particle a tick.
    effect.mDensity = perTick / 2500.0;
    effect.AddParticleImageId(IMAGE_CHR_QUORLS_PARTICLE1_ID);
}

// How many particles each of the first `ticks` updates emitted.
std::vector<int> Emitted(AreaParticleEffect& effect, int ticks)
{
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i) {
        // The growth in size equals the number emitted only while no particle dies, so keep
        // `ticks` below the 100-tick life checked further down.
        const size_t before = effect.mParticles.size();
        effect.Update();
        out.push_back(static_cast<int>(effect.mParticles.size() - before));
    }
    return out;
}

TEST(AreaParticleEffect, RateCurveAndCarriedFractionSetTheEmission)
{
    srandom(7);
    struct Case {
        double perTick;
        double rate; // the rate curve's output
        std::vector<int> expected;
    };
    // At 1.0 x 0.25 the carried count goes 0.25, 0.5, 0.75, 1.0, so the fourth tick emits one and
    // the cycle restarts. Rate and density multiply, which is why 0.25 x 1.0 gives the same row.
    const Case cases[] = {
        {1.0, 0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0, 0.25, {0, 0, 0, 1, 0, 0, 0, 1}},
        {0.25, 1.0, {0, 0, 0, 1, 0, 0, 0, 1}},
        {2.0, 1.0, {2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        AreaParticleEffect effect;
        Area(effect, c.perTick);
        effect.mRateCurve.mOutMin = c.rate;
        effect.mRateCurve.mOutMax = c.rate;
        EXPECT_EQ(Emitted(effect, 8), c.expected) << c.perTick << " x " << c.rate;
        int total = 0;
        for (int n : c.expected)
            total += n;
        EXPECT_EQ(static_cast<int>(effect.mParticles.size()), total);
    }
}

TEST(AreaParticleEffect, EmissionStaysEvenOverALongRun)
{
    // A third of a particle a tick for a million ticks: the carried count
    // stays a fraction, and a late stretch emits a third a tick.
    srandom(5);
    AreaParticleEffect effect;
    Area(effect, 1.0 / 3.0);
    // A duration of 0 keeps the effect emitting without an end; Area's 1000 ticks would run out
    // long before the million updates below.
    effect.mDuration = 0;
    for (int i = 0; i < 1000000; ++i)
        effect.Update();
    EXPECT_GE(effect.mEmitAccum, 0.0);
    EXPECT_LT(effect.mEmitAccum, 1.0);
    int emitted = 0;
    for (int i = 0; i < 300; ++i) {
        effect.Update();
        // Births and deaths now happen side by side, so the change in size no longer counts
        // emissions. A new particle has age 1 after the update that made it and is older after the
        // next, so it is counted once. 300 ticks at a third give 100, give or take one for the
        // fraction carried in.
        for (const ParticleData* p : effect.mParticles)
            emitted += p->mAge == 1 ? 1 : 0;
    }
    EXPECT_NEAR(emitted, 100, 1);
}

TEST(AreaParticleEffect, EllipseEmitsHalfAsManyAgainAsTheRectangle)
{
    srandom(11);
    AreaParticleEffect rect, ellipse;
    Area(rect, 1.0);
    Area(ellipse, 1.0);
    ellipse.mCircular = true;
    // Forty ticks are fewer than a particle's life, so the sizes below are running totals: 40 x 1
    // for the rectangle and 40 x 1.5 for the ellipse.
    for (int i = 0; i < 40; ++i) {
        rect.Update();
        ellipse.Update();
    }
    EXPECT_EQ(rect.mParticles.size(), 40u);
    EXPECT_EQ(ellipse.mParticles.size(), 60u);
    // Inside the ellipse inscribed in the area.
    for (const ParticleData* p : ellipse.mParticles) {
        // Dividing by the half-width 25 maps the ellipse to a unit circle: an offset of (20, 15)
        // becomes (0.8, 0.6), whose squares sum to 1.0, right on the rim. The extra 0.0001 allows
        // for float rounding.
        const float dx = (p->mX - 100.0f) / 25.0f;
        const float dy = (p->mY - 100.0f) / 25.0f;
        EXPECT_LE(dx * dx + dy * dy, 1.0001f);
    }
}

TEST(AreaParticleEffect, ParticleLivesAsLongAsTheScaleCurveRuns)
{
    srandom(3);
    AreaParticleEffect effect;
    Area(effect, 1.0);
    effect.Update(); // one particle, already age 1
    ASSERT_EQ(effect.mParticles.size(), 1u);
    EXPECT_EQ(effect.mParticles[0]->mAge, 1);
    // Stopping emission after the first birth leaves a single particle whose age can be followed
    // at index 0.
    effect.mRateCurve.mOutMax = 0.0; // nothing new
    effect.mRateCurve.mOutMin = 0.0;
    for (int age = 2; age <= 100; ++age)
        effect.Update();
    ASSERT_EQ(effect.mParticles.size(), 1u);
    EXPECT_EQ(effect.mParticles[0]->mAge, 100);
    effect.Update(); // the update in which its age becomes 101
    EXPECT_TRUE(effect.mParticles.empty());
}

TEST(AreaParticleEffect, EdgeBandsOnlyWhenBothAreSet)
{
    struct Case {
        int bandX, bandY;
        bool banded;
    };
    // A value of -1 switches a band off, and one band alone has no effect.
    const Case cases[] = {{5, 5, true}, {-1, 5, false}, {5, -1, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        // Reseeding per case gives each the same random sequence, whatever ran before it.
        srandom(5);
        AreaParticleEffect effect;
        Area(effect, 4.0);
        effect.mEdgeBandX = c.bandX;
        effect.mEdgeBandY = c.bandY;
        // 4 a tick for 50 ticks makes 200 particles, none old enough to die. Spread evenly, about
        // (40 / 50) squared, or 64 percent, would fall in the inner part, so the bound of 50 below
        // leaves wide room.
        for (int i = 0; i < 50; ++i)
            effect.Update();
        int inner = 0;
        for (const ParticleData* p : effect.mParticles) {
            EXPECT_GE(p->mX, 75.0f);
            EXPECT_LE(p->mX, 125.0f);
            EXPECT_GE(p->mY, 75.0f);
            EXPECT_LE(p->mY, 125.0f);
            // The area spans 75 to 125, so a band of 5 reaches in to 80 on one side and 120 on the
            // other.
            const bool nearEdge = p->mX <= 80.0f || p->mX >= 120.0f || p->mY <= 80.0f || p->mY >= 120.0f;
            inner += nearEdge ? 0 : 1;
        }
        if (c.banded)
            EXPECT_EQ(inner, 0) << c.bandX << "," << c.bandY;
        else
            EXPECT_GT(inner, 50) << c.bandX << "," << c.bandY;
    }
}

TEST(AreaParticleEffect, ParticlesMoveOnlyWithAVelocitySpread)
{
    srandom(9);
    AreaParticleEffect still, moving;
    Area(still, 1.0);
    Area(moving, 1.0);
    moving.mVelXRange = 200;
    moving.mVelYRange = 200;
    still.Update();
    moving.Update();
    // A copy, because the particle behind the pointer keeps being updated and the birth position
    // is needed for comparison.
    const ParticleData born = *still.mParticles[0];
    for (int i = 0; i < 20; ++i)
        still.Update();
    EXPECT_EQ(still.mParticles[0]->mX, born.mX);
    EXPECT_EQ(still.mParticles[0]->mY, born.mY);
    bool anyMoving = false;
    for (const ParticleData* p : moving.mParticles) {
        // A range of 200 is centred on zero and scaled by a thousandth: -100 to 100 becomes -0.1
        // to 0.1, upper end excluded.
        EXPECT_GE(p->mVX, -0.1f);
        EXPECT_LT(p->mVX, 0.1f);
        anyMoving = anyMoving || p->mVX != 0.0f || p->mVY != 0.0f;
    }
    EXPECT_TRUE(anyMoving);
}

TEST(AreaParticleEffect, UpdateIsFalseOnlyAfterTheRunAndTheLastParticle)
{
    srandom(1);
    AreaParticleEffect effect;
    Area(effect, 1.0);
    effect.mRateCurve.SetCurve(AreaParticleEffect::RATE_CURVE);
    effect.mDuration = 10;
    int ticks = 0;
    size_t lastCount = 0;
    // The tick limit stops the loop if Update keeps answering true. The final false update is not
    // counted, so lastCount holds the size just before it.
    while (effect.Update() && ticks < 1000) {
        ++ticks;
        lastCount = effect.mParticles.size();
    }
    // The run's ten ticks, then the last particle's 100 ticks of life: the
    // update that removes it is the first to answer false.
    EXPECT_GE(ticks, 100);
    // A last birth on tick 10 would give 109 true updates, since that particle is still there at
    // age 100 and goes on the update after.
    EXPECT_LT(ticks, 1000);
    EXPECT_GT(lastCount, 0u);
    EXPECT_TRUE(effect.mParticles.empty());
    EXPECT_GE(effect.mTicks, effect.mDuration);
}

TEST(AreaParticleEffect, ResetRestoresTheDefaultsButTheSize)
{
    srandom(2);
    AreaParticleEffect effect;
    Area(effect, 3.0);
    effect.mCircular = true;
    effect.mAdditive = true;
    effect.mEdgeBandX = effect.mEdgeBandY = 4;
    effect.mVelXRange = 10;
    effect.mAlphaFactor = 0.5f;
    // One update gives Reset live particles and a tick count to clear.
    effect.Update();
    ASSERT_FALSE(effect.mParticles.empty());
    effect.Reset();
    EXPECT_TRUE(effect.mParticles.empty());
    EXPECT_TRUE(effect.mImageIds.empty());
    EXPECT_EQ(effect.mWidth, 50);
    EXPECT_EQ(effect.mHeight, 50);
    EXPECT_FALSE(effect.mCircular);
    EXPECT_FALSE(effect.mAdditive);
    EXPECT_EQ(effect.mDuration, 0);
    EXPECT_EQ(effect.mEdgeBandX, -1);
    EXPECT_EQ(effect.mEdgeBandY, -1);
    EXPECT_EQ(effect.mVelXRange, 0);
    EXPECT_DOUBLE_EQ(effect.mDensity, 0.00012);
    EXPECT_FLOAT_EQ(effect.mAlphaFactor, 1.0f);
    EXPECT_EQ(effect.mEmitAccum, 0.0);
    EXPECT_EQ(effect.mTicks, 0);
    // Three particles would not grow the vector this far, so the room comes from the effect's own
    // reservation, which has to survive Reset.
    EXPECT_GE(effect.mParticles.capacity(), 256u);
}

class AreaParticleDrawTest : public TandoTest::ImageDrawTest {};

TEST_F(AreaParticleDrawTest, ParticlesAreDrawnAtTheirPlaceInTheirImage)
{
    std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00u);
    Image dot(PIXEL_FORMAT_RGBA8888, 16, 16, pixels.data());
    Image* saved = Res().IMAGE_CHR_QUORLS_PARTICLE1;
    // Area registers this image's id, so the effect draws the plain green square in place of the
    // real art.
    Res().IMAGE_CHR_QUORLS_PARTICLE1 = &dot;
    srandom(4);
    AreaParticleEffect effect;
    Area(effect, 1.0);
    // Full size and opacity at every age.
    effect.mScaleCurve.mOutMin = effect.mScaleCurve.mOutMax = 1.0;
    effect.mAlphaCurve.mOutMin = effect.mAlphaCurve.mOutMax = 1.0;
    effect.Update();
    ASSERT_EQ(effect.mParticles.size(), 1u);
    const ParticleData p = *effect.mParticles[0];
    Graphics g(nullptr);
    effect.Draw(&g);
    effect.DrawOverlay(&g);
    // Drawing has to leave the shared Graphics state at its defaults, or later drawing would
    // inherit the tint or blend mode.
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.GetDrawMode(), 0);
    const TandoTest::Pixel at = ScreenPixel(static_cast<int>(p.mX), static_cast<int>(p.mY));
    EXPECT_GT(at.g, 200);
    EXPECT_LT(at.r, 40);
    // Thirty pixels is more than the 16-pixel image is wide, so this spot must still show the
    // background.
    const TandoTest::Pixel away = ScreenPixel(static_cast<int>(p.mX) + 30, static_cast<int>(p.mY));
    EXPECT_LT(away.g, 40);
    // `dot` is local to this test, so the shared pointer must be put back before it goes out of
    // scope.
    Res().IMAGE_CHR_QUORLS_PARTICLE1 = saved;
}

} // namespace
