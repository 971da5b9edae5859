#pragma once

namespace Tando {

// One spark or smoke puff of the story ending's fireworks.
struct Particle {
    float mX = 0.0f;
    float mY = 0.0f;
    float mVX = 0.0f;
    float mVY = 0.0f;
    int mAge = 0;
    int mLife = 0;
    // 0 big sparkle, 1 rocket smoke, 2 and 4 small streak, 3 oriented fire streak.
    int mKind = 0;
    int mColor = 0; // 0xRRGGBB

    // One update: older, moved, pulled down.
    void Update();
};

// A spark's life: 70 to 99 updates.
int GetParticleDuration();

} // namespace Tando
