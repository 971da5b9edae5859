// The ball's presentation: the loop sounds of a fireball and a lightning
// ball, the sparks round a lightning ball, and the drawing of round pegs,
// balls, fireballs and the hat.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/FieldHost.h"
#include "Galvor/Objects/LightningSparkEffect.h"
#include "Galvor/Objects/ZidInfo.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// Both axes scale by the display's height against a 600-unit board, so shapes keep their
// proportions: on a display 1200 high, 300 becomes 600.
float ToScreen(float v)
{
    return v * static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

// Starts a loop into the slot, asking for an instance first when the ball
// has none. Replays and probe balls make no sound.
void StartLoop(const std::weak_ptr<FieldHost>& field, SoundInstance*& slot, int soundId, bool live)
{
    const std::shared_ptr<FieldHost> heard = field.lock();
    if (!heard || !heard->LoopsAudible())
        return;
    if (!slot && live)
        slot = GetGameServices().SoundInstanceOf(soundId);
    // The ball holds the instance until it hands it over, so the sound system
    // must not free it when it stops (a pause stops every sound).
    if (slot && !slot->IsPlaying())
        slot->Play(true, false);
}

// Hands the loop to the field's sound queue to fade out; without a field the
// ball keeps it.
void StopLoop(const std::weak_ptr<FieldHost>& field, SoundInstance*& slot)
{
    if (!slot)
        return;
    const std::shared_ptr<FieldHost> heard = field.lock();
    if (heard && heard->FadeOutLoop(slot))
        slot = nullptr;
}

// Frees at once, without a fade or a field. Clearing the slot makes a second call do nothing.
void ReleaseLoop(SoundInstance*& slot)
{
    if (!slot)
        return;
    slot->Stop();
    slot->Release();
    slot = nullptr;
}

} // namespace

void Ball::StartFireballSound()
{
    StartLoop(mLoopField, mFireballSound, Res().SOUND_FIREBALLLOOP, mLive);
}

void Ball::StartLightningSound()
{
    StartLoop(mLoopField, mLightningSound, Res().SOUND_LIGHTNING_LOOP, mLive);
}

void Ball::StopFireballSound()
{
    StopLoop(mLoopField, mFireballSound);
}

void Ball::StopLightningSound()
{
    StopLoop(mLoopField, mLightningSound);
    // A start still being counted down must be called off too, or UpdateLightningSound would begin
    // the loop after the stop.
    mLightningSoundDelay = 0;
}

void Ball::HearLoopsOn(std::weak_ptr<FieldHost> field)
{
    // The field has to be stored before the starts below, because StartLoop reads it.
    mLoopField = std::move(field);
    // A follower's fire is its look only.
    if (mIsHatFollower)
        return;
    if (mFireball)
        StartFireballSound();
    // While the delay runs, UpdateLightningSound does the starting.
    if (mElectrified && mLightningSoundDelay <= 0)
        StartLightningSound();
}

void Ball::ReleaseLoopSounds()
{
    ReleaseLoop(mFireballSound);
    ReleaseLoop(mLightningSound);
}

void Ball::UpdateLightningSound()
{
    // Zero means nothing is pending, so the loop is asked for once, on the step from 1 to 0. A
    // delay of 3 starts it on the third update.
    if (mLightningSoundDelay <= 0)
        return;
    mLightningSoundDelay -= 1;
    if (mLightningSoundDelay == 0)
        StartLightningSound();
}

void Ball::UpdateEffects()
{
    UpdateLightningSound();
    // The effect is made on the first charged update and belongs to the ball.
    if (mElectrified) {
        if (!mSparkEffect)
            mSparkEffect = new LightningSparkEffect();
        mSparkEffect->Update(true);
        return;
    }
    if (!mSparkEffect)
        return;
    // Old sparks die out after the charge has gone.
    if (mSparkEffect->GetSparkCount() > 0)
        mSparkEffect->Update(false);
    // Counted again, since the update just made may have ended the last spark. The pointer must be
    // cleared because Draw tests it.
    if (mSparkEffect->GetSparkCount() == 0) {
        delete mSparkEffect;
        mSparkEffect = nullptr;
    }
}

void Ball::Draw(Graphics* g)
{
    Draw(g, BallDrawContext{});
}

void Ball::Draw(Graphics* g, const BallDrawContext& context)
{
    if (mType == PHYSOBJ_TYPE_ZIDBALL) {
        if (mZidInfo)
            mZidInfo->DrawBall(this, g, false);
        else if (mImage)
            DrawImage(g, mX, mY, 0.0f, g->Is3D(), false);
        return;
    }
    if (mIsHatFollower)
        return;
    const bool onBoard = context.mOnScreen;
    const int T = context.mTick;
    const float H = static_cast<float>(Tando::PhysicalDisplayHeight());
    // DoCollideUpdate returns before it touches mDrawX for a stationary ball, so that one is drawn
    // at its real position.
    const float px = mStationary ? mX : mDrawX;
    const float py = mStationary ? mY : mDrawY;

    // The ball's picture is used at the default radius alone, compared exactly. At another size a
    // fireball gets its own picture, and an ordinary ball shows nothing here but its spark effect.
    if (mRadius == mDefRadius) {
        if (mWearsHat)
            DrawHat(g);
        Image* ball = Res().IMAGE_BALL;
        const float sx = ToScreen(px) - static_cast<float>(ball ? ball->GetWidth() / 2 : 0);
        const float sy = ToScreen(py) - static_cast<float>(ball ? ball->GetHeight() / 2 : 0);
        if (Res().IMAGE_BALLSHADOW) {
            g->SetColorizeImages(true);
            g->SetColor(Color(0, 0, 0, 0x60));
            g->DrawImageF(Res().IMAGE_BALLSHADOW, sx - 2.0f, sy + 2.0f);
            g->SetColorizeImages(false);
        }
        if (ball)
            g->DrawImageF(ball, sx, sy);
        Image* spark = Res().IMAGE_LIGHTNING_SPARK;
        if (mElectrified && onBoard && spark) {
            g->SetColorizeImages(true);
            for (int i = 0; i < 6; ++i) {
                // Neighbouring sparks sit 1371 * 0.00125, about 1.71 radians, apart on their
                // circle and turn with the tick.
                const float a = static_cast<float>(T + 1371 * i) * -0.00125f;
                // Values 4 to 23 are pauses, so a spark shows for a sixth of its cycle, and each
                // runs at its own rate. For i = 0, tick 15 gives 105 / 50 = 2, drawn; tick 100
                // gives 14, skipped.
                const int cel = ((T * (3 * i + 7)) / 50) % 24;
                if (cel > 3)
                    continue;
                const TRect<int> src = spark->GetCelRect(cel);
                const float x = ToScreen(px) - static_cast<float>(spark->GetCelWidth() / 2) + 7.0f * H / 600.0f +
                                9.0f * std::sin(a);
                const float y = ToScreen(py) - static_cast<float>(spark->GetCelHeight() / 2) + 7.0f * H / 600.0f +
                                9.0f * std::cos(a);
                g->SetDrawMode(1);
                g->SetColor(Color(255, 255, 255, 200));
                g->DrawImageRotatedF(spark, x, y, static_cast<double>(a), &src);
                g->SetDrawMode(0);
            }
            g->SetColorizeImages(false);
        }
    } else if (mFireball) {
        if (mWearsHat)
            DrawHat(g);
        if (Res().IMAGE_FIREBALL) {
            // The corner is worked out from the radius, not from the image size. At 0.05 radians a
            // tick, a full turn takes about 126 ticks.
            const float cx = ToScreen(px - (mRadius + 5.0f));
            const float cy = ToScreen(py - (mRadius + 5.0f));
            g->DrawImageRotatedF(Res().IMAGE_FIREBALL, cx, cy, static_cast<double>(static_cast<float>(T) * 0.05f),
                                 nullptr);
        }
    }

    if (mSparkEffect) {
        // The effect is handed board units, not screen pixels. The scale set afterwards counts
        // from the next draw.
        mSparkEffect->Draw(g, TruncClamped(mDrawX), TruncClamped(mDrawY));
        mSparkEffect->SetScale(mFireball ? 0.65f : 0.4f);
    }
}

void Ball::DrawHat(Graphics* g)
{
    Image* hat = mHatBall ? Res().IMAGE_MAGICHAT : Res().IMAGE_HAT;
    if (!hat)
        return;
    // The hat keeps its offset from the ball's real position but is carried over to the drawn one.
    const float hx = mDrawX + mHatX - mX;
    const float hy = mDrawY + mHatY - mY;
    // Full lean is an eighth of a turn, reached at a sideways speed of 3; 1.5 gives half of that.
    const float tilt = std::clamp(mVelX / 3.0f, -1.0f, 1.0f) * 0.7853982f;
    const float x = ToScreen(hx) - static_cast<float>(hat->GetWidth() / 2);
    const float y = ToScreen(hy) - static_cast<float>(hat->GetHeight() / 2) - 20.0f;
    g->DrawImageRotatedF(hat, x, y, static_cast<double>(tilt), nullptr);
}

} // namespace Tando
