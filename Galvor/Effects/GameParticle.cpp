/*
 * Steps and draws a single particle, mixing the emitter's curves, read at age over life, with
 * values the particle carries itself. Update moves age, position, turn and scale on by one step;
 * Draw changes none of these and works out colour, spiral and facing afresh from them. Both follow
 * the emitter pointer, so the emitter must outlive its particles.
 */
#include "Galvor/Effects/GameParticle.h"

#include <cmath>

#include "Galvor/Effects/Emitter.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

} // namespace

GameParticle::GameParticle(Emitter* emitter)
    : mEmitter(emitter)
{
}

float GameParticle::LifeFraction() const
{
    // A life of 0 reads the curves at their start instead of dividing by zero.
    return mLife > 0 ? static_cast<float>(mAge) / static_cast<float>(mLife) : 0.0f;
}

bool GameParticle::Update()
{
    Emitter& e = *mEmitter;
    ++mAge;
    const double t = LifeFraction();
    mRotation += static_cast<float>(e.mRotationVelCurve.GetOutVal(t)) / 180.0f * PI_F;
    mX += static_cast<float>(e.mVelXCurve.GetOutVal(t)) + mVX;
    mY += static_cast<float>(e.mVelYCurve.GetOutVal(t)) + mVY;
    // Acceleration comes after the move, so it first shows in the next step.
    mVX += mAccelX;
    mVY += mAccelY;
    const float g = static_cast<float>(e.mScaleVelCurve.GetOutVal(t));
    // The size test runs only while the scale curve moves, since an offset still at its initial 0
    // would otherwise end the particle at once. Shrinking to 0 sets the age to the life, which
    // ends it.
    if (g != 0.0f) {
        mScaleOffset += g;
        if (mScaleOffset <= 0.0f)
            mAge = mLife;
    }
    return mAge < mLife;
}

float GameParticle::GetAlpha() const
{
    float alpha = static_cast<float>(mEmitter->mAlphaCurve.GetOutVal(LifeFraction()));
    // Fade-in wins where both fades apply. Fade-out falls evenly to 0 at the end of life: with a
    // life of 100 and a start of 80, age 90 gives 1 - 10 / 20, half the curve's alpha. A negative
    // start means no fade-out.
    if (mFadeInTicks > 0 && mAge < mFadeInTicks)
        alpha = static_cast<float>(mAge) / static_cast<float>(mFadeInTicks) * alpha;
    else if (mFadeOutAt >= 0 && mFadeOutAt <= mAge && mLife > mFadeOutAt)
        alpha = alpha * (1.0f - static_cast<float>(mAge - mFadeOutAt) / static_cast<float>(mLife - mFadeOutAt));
    return alpha;
}

void GameParticle::Draw(Graphics* g, int offX, int offY)
{
    Emitter& e = *mEmitter;
    const double t = LifeFraction();
    const float alpha = GetAlpha();
    const int red = static_cast<int>(e.mColorRCurve.GetOutVal(t) * 255.0);
    const int green = static_cast<int>(e.mColorGCurve.GetOutVal(t) * 255.0);
    const int blue = static_cast<int>(e.mColorBCurve.GetOutVal(t) * 255.0);
    const bool tinted = !(alpha == 1.0f && red == 255 && green == 255 && blue == 255);
    if (tinted) {
        const float a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
        g->SetColorizeImages(true);
        g->SetColor(Color((red * 65536 + green * 256 + blue) & 0xFFFFFF, static_cast<int>(a * 255.0f)));
    }
    float px = static_cast<float>(e.mPosXCurve.GetOutVal(t)) + static_cast<float>(offX) + mX;
    float py = static_cast<float>(e.mPosYCurve.GetOutVal(t)) + static_cast<float>(offY) + mY;
    float dx = 0.0f;
    float dy = 0.0f;
    if (mSpiralCount != 0.0f && mLife > 0) {
        // The ring tightens towards the centre over a life while the angle, counted in whole
        // turns, runs on. At age 4 of 10, a is 4.8: the radius is 0.52 of full and 0.48 of the
        // turns are done.
        float a = static_cast<float>(mAge) + 0.8f;
        a -= static_cast<float>(mLife * (static_cast<int>(a) / mLife));
        const float ring =
            (static_cast<float>(mLife) - a) / static_cast<float>(mLife) * static_cast<float>(mSpiralRadius);
        const float angle = (mSpiralPhase + a / static_cast<float>(mLife) * mSpiralCount) * PI_F * 2.0f;
        dx = ring * std::cos(angle);
        dy = ring * std::sin(angle);
        px += dx;
        py += dy;
    }
    float rot = static_cast<float>(e.mRotationCurve.GetOutVal(t)) / 180.0f * PI_F + mRotation;
    const float k = static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
    if (!mImage) {
        g->FillRect(TruncClamped(px * k), TruncClamped(py * k), 3, 3);
    } else {
        const float s = static_cast<float>(e.mScaleCurve.GetOutVal(t)) + mScaleOffset;
        const int iw = mImage->GetWidth();
        const int ih = mImage->GetHeight();
        if (rot == 0.0f && !mOrientToVel) {
            const int w = TruncClamped(static_cast<float>(iw) * s);
            const int h = TruncClamped(static_cast<float>(ih) * s);
            g->DrawImage(mImage, TruncClamped(px * k) - w / 2, TruncClamped(py * k) - h / 2, w, h);
        } else {
            if (mOrientToVel) {
                const float vx = static_cast<float>(e.mVelXCurve.GetOutVal(t)) + mVX + dx;
                const float vy = static_cast<float>(e.mVelYCurve.GetOutVal(t)) + mVY + dy;
                if (vx != 0.0f) {
                    // atan covers only half a circle, so a negative vy adds half a turn: vx 1 and
                    // vy -1 give -45 + 180 = 135 degrees.
                    rot += std::atan(vx / vy);
                    if (vy < 0.0f)
                        rot += PI_F;
                }
            }
            // Scaled, then turned, about the image's centre.
            Transform m;
            m.Scale(s, s);
            m.RotateRad(rot);
            g->DrawImageTransformF(mImage, m, px * k, py * k);
        }
    }
    // Back to white for the next draw, which would otherwise inherit the tint.
    if (tinted) {
        g->SetColorizeImages(false);
        g->SetColor(Color(0xFFFFFF));
    }
}

} // namespace Tando
