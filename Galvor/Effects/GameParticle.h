#pragma once

namespace Tando {

class Emitter;
class Graphics;
class Image;

// One particle of an emitter's pool, reused for the pool's whole life. Its
// look over its life comes from the emitter's curves, read at age / life.
class GameParticle {
public:
    explicit GameParticle(Emitter* emitter);

    // One step; true while alive.
    bool Update();
    // Draws at its position plus the offset, in board units.
    void Draw(Graphics* g, int offX, int offY);
    // Its opacity now: the alpha curve through the fade-in and fade-out.
    float GetAlpha() const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mAccelX = 0.0f;
    float mAccelY = 0.0f;
    Image* mImage = nullptr;
    int mAge = 0;
    int mLife = 0;
    Emitter* mEmitter;
    float mVX = 0.0f;
    float mVY = 0.0f;
    int mFadeOutAt = -1;
    int mFadeInTicks = 0;
    float mRotation = 0.0f;
    float mScaleOffset = 0.0f;
    bool mOrientToVel = false;
    float mSpiralCount = 0.0f;
    int mSpiralRadius = 0;
    float mSpiralPhase = 0.0f;

private:
    float LifeFraction() const;
};

} // namespace Tando
