#pragma once

// What the rules and the characters drive of the in-game overlay: the ball
// tube, the meters, the shown scores and the skin. The overlay sits above the
// rules (it draws what they hold) and implements this.

namespace Tando {

class Image;

class FieldOverlay {
public:
    virtual ~FieldOverlay() = default;

    // ---- ball tube ----
    virtual void SetNumBalls(int n) = 0;
    virtual void AddTopBalls(int n) = 0;
    virtual void AddBottomBall(int delay) = 0;
    virtual void LoadGun() = 0;
    virtual int GetNumBalls() const = 0;
    virtual int GetTopBallY() const = 0;
    virtual int GetBallX() const = 0;
    virtual bool IsSettled() const = 0;

    // ---- meters and scores ----
    virtual void BeginShot() = 0;
    virtual void EndShot() = 0;
    virtual void DoShotMeterBlink() = 0;
    virtual void DoFeverBlink() = 0;
    virtual void DoFeverMultBlink() = 0;
    virtual void DoFever() = 0;
    virtual void AddScoreUpdateDelay(int n) = 0;
    virtual void SettleDown() = 0;
    virtual bool IsScoreAccurate() const = 0;
    // The highest shot score so far, the colour of the free-ball flash.
    virtual void SetFreeBallPeak(int score) = 0;
    virtual void UpdateInterfaceColor() = 0;
    // The launcher's back plate of the skin in play: only that skin's
    // pictures are bound. Null while no skin is.
    virtual Image* GetShooterBack() const = 0;
};

} // namespace Tando
