#pragma once

// Golden particles that rise in a spiral round the adventure trophy while it
// is awarded; drawn in two passes so the spiral passes behind and in front of
// the trophy. Not a widget. Main thread only.

#include <vector>

namespace Tando {

class Graphics;

class HelixEffect {
public:
    struct ParticleInfo {
        int mAge = 0;
        int mLife = 0;
        int mPhase = 0;
        int mPeriod = 0;
        bool mMirrored = false;
    };

    HelixEffect() = default;

    // Spawns only while active; living particles finish their life either way.
    void Update(bool active);
    void Draw(Graphics* g, bool front);

    std::vector<ParticleInfo> mParticles;
    int mSpawnTimer = 0;
    int mTickCount = 0;
};

} // namespace Tando
