#pragma once

// A field of drifting particles over a rectangle or the ellipse inscribed in
// it, emitted over a run of updates and shaped by four curves: emission rate
// over the run, radial spread of the start positions, and each particle's
// scale and opacity over its age. Menu screens own one by value, set its
// fields directly, then call Update once per tick and Draw and DrawOverlay
// once per frame. Random numbers come from the C library's random().

#include <vector>

#include "Galvor/Effects/CurvedVal.h"
#include "Galvor/Effects/ParticleData.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Graphics;

class AreaParticleEffect {
public:
    AreaParticleEffect();
    ~AreaParticleEffect();
    AreaParticleEffect(const AreaParticleEffect&) = delete;
    AreaParticleEffect& operator=(const AreaParticleEffect&) = delete;

    // Empties the effect and restores every default but the area's size.
    void Reset();
    // The same id may be added more than once, weighting the random pick.
    void AddParticleImageId(int id);
    void ClearParticleImageIds();
    void cleanup();
    // One tick; true while the run is short of the rate curve's end or any
    // particle lives.
    bool Update();
    void Draw(Graphics* g);
    void DrawOverlay(Graphics* g);

    std::vector<ParticleData*> mParticles;
    TandoVector2 mCenter;
    bool mCircular = false;
    bool mAdditive = false;
    int mDuration = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mEdgeBandX = -1;
    int mEdgeBandY = -1;
    int mVelXRange = 0;
    int mVelYRange = 0;
    double mDensity = 0.00012;
    float mAlphaFactor = 1.0f;
    CurvedVal mRateCurve;
    CurvedVal mRadialCurve;
    CurvedVal mScaleCurve;
    CurvedVal mAlphaCurve;
    std::vector<int> mImageIds;
    double mEmitAccum = 0.0;
    int mTicks = 0;

    // The built-in curves: full rate over nine tenths of the run, falling to
    // none at its end (so a finished run emits no more); an even radial
    // spread; particles pop up at a third of their size, are whole by a fifth
    // of their life and shrink to half; they fade in as fast and fade out
    // over the rest of their life of 100 ticks.
    static constexpr const char* RATE_CURVE = "b#0,1,0,1,~        ~~~#";
    static constexpr const char* RADIAL_CURVE = "b#0,1,0,1,#         ~~";
    static constexpr const char* SCALE_CURVE = "b#0,1,0,1,> ~~       ~P";
    static constexpr const char* ALPHA_CURVE = "b#0,1,0,1,# ~~       ~#";

private:
    void Emit();
};

} // namespace Tando
