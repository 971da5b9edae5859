/*
 * Draws glowing particles that climb and wind in a helix, each with a fading trail. Update makes
 * and ages the particles, and Draw works out each trail from age and phase alone, so no past
 * positions are stored. Draw handles one half per call; the whole helix takes one call with front
 * false and one with front true.
 */
#include "Galvor/Results/HelixEffect.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tando {

namespace {

constexpr int TRAIL_POINTS = 55;

// A particle lives its life plus up to the spread and turns once a period;
// a new one comes after the gap plus up to its spread (updates).
constexpr int HELIX_PARTICLE_LIFE = 100;
// The remainder is 0 to 49, so a particle lives 100 to 149 updates.
constexpr int HELIX_PARTICLE_LIFE_SPREAD = 50;
constexpr int HELIX_PERIOD = 100;
constexpr int HELIX_SPAWN_GAP = 5;
// Gives 5 to 14 updates between particles.
constexpr int HELIX_SPAWN_GAP_SPREAD = 10;

} // namespace

// When not active, no particles are added, but those already there live out their time and the
// timer keeps running.
void HelixEffect::Update(bool active)
{
    --mSpawnTimer;
    if (mSpawnTimer < 1) {
        if (active) {
            ParticleInfo particle;
            particle.mAge = 0;
            particle.mLife = HELIX_PARTICLE_LIFE + static_cast<int>(random() % HELIX_PARTICLE_LIFE_SPREAD);
            particle.mPhase = static_cast<int>(random() % HELIX_PERIOD);
            particle.mPeriod = HELIX_PERIOD;
            particle.mMirrored = random() % 2 == 0;
            mParticles.push_back(particle);
        }
        mSpawnTimer = HELIX_SPAWN_GAP + static_cast<int>(random() % HELIX_SPAWN_GAP_SPREAD);
    }
    // The predicate also ages the particles that stay; this works because remove_if tests each one
    // exactly once.
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                    [](ParticleInfo& p) {
                                        if (p.mAge >= p.mLife)
                                            return true;
                                        ++p.mAge;
                                        return false;
                                    }),
                     mParticles.end());
    ++mTickCount;
}

void HelixEffect::Draw(Graphics* g, bool front)
{
    Image* image = Res().IMAGE_TR_QUORLS_PARTICLE_WHITE_MED_ROUND;
    if (image == nullptr)
        return;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    const double H = Tando::PhysicalDisplayHeight();
    for (const ParticleInfo& p : mParticles) {
        float w = static_cast<float>(image->GetWidth()) * 0.22f;
        float h = static_cast<float>(image->GetHeight()) * 0.22f;
        float a = static_cast<float>(p.mAge);
        // Full strength until 60 updates of life are left, then an even fall: 0.5 at 30.
        float fade = std::min(1.0f, static_cast<float>(p.mLife - p.mAge) / 60.0f);
        for (int point = 0; point < TRAIL_POINTS; ++point) {
            // t lifts the point by 150 units per period. u falls by 1 every 66 updates, which is
            // half a turn of the sine.
            const double t = a / p.mPeriod;
            const double u = (p.mPhase + a) / (p.mPeriod * -0.66) + 1.0;
            // Quarter of the turn, 0 to 3. Adding 200, a multiple of 4, keeps the value positive
            // when u is negative, without changing the quarter.
            const int q = static_cast<int>(2.0 * u + 200.0) % 4;
            const bool frontPoint = q == 1 || q == 2;
            // The trail ends where it crosses to the other half.
            if (frontPoint != front)
                break;
            double x, y;
            if (p.mMirrored) {
                x = 455.0;
                y = 420.0 - 150.0 * t + 10.0 * std::sin(u * PI_D + PI_D / 2.0);
            } else {
                x = 455.0 + 80.0 * std::sin(u * PI_D);
                y = 420.0 - 150.0 * t - 10.0 * std::cos(u * PI_D);
            }
            // Positions are laid out for a height of 600 and scaled to the display.
            const int X = static_cast<int>(H * x / 600.0 - 80.0);
            const int Y = static_cast<int>(H * y / 600.0 - h / 2.0);
            g->SetColor(Color(0xAAAA00, std::clamp(static_cast<int>(fade * 200.0f), 0, 255)));
            g->DrawImage(image, X, Y, static_cast<int>(w), static_cast<int>(h));
            // Each further point lies 0.8 updates back, smaller and dimmer; even a full-strength
            // trail is gone after about 50 points.
            fade -= 0.02f;
            w -= 0.15f;
            h -= 0.15f;
            a -= 0.8f;
            if (a < 0.0f || fade <= 0.0f || w <= 0.0f)
                break;
        }
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

} // namespace Tando
