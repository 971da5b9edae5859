#pragma once

namespace Tando {

class Image;

// One particle of an area particle effect; a new one is all zero.
struct ParticleData {
    float mX = 0.0f;
    float mY = 0.0f;
    float mVX = 0.0f;
    float mVY = 0.0f;
    int mAge = 0;
    Image* mImage = nullptr; // not owned
    int mColor = 0;          // packed 0xRRGGBB tint
    float mAccelY = 0.0f;
};

} // namespace Tando
