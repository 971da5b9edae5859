#pragma once

namespace Tando {

class Board;
class Graphics;

// The in-game overlay: the ball tube, the score display, the shot meter and
// the fever meter. Only their counts and timings stand so far; the drawing
// comes with the play field.
class InterfaceMgr {
public:
    // Updates a ball takes from the tube to the launcher, and a drop into
    // the tube.
    static constexpr int LOAD_TIME = 20;
    static constexpr int DROP_TIME = 30;

    explicit InterfaceMgr(Board* board)
        : mBoard(board)
    {
    }

    // Starts the tube's lowest ball to the launcher; the rules' load state
    // becomes 2 when it arrives, at once when the tube is empty.
    void LoadGun();
    void SetNumBalls(int n);
    int GetNumBalls() const { return mNumBalls; }
    void AddTopBalls(int n);
    void AddBottomBall(int delay);
    bool IsSettled() const { return mAnimLeft <= 0; }
    int GetBallX() const { return 40; }
    // The y of the top ball, -1 when none is shown.
    int GetTopBallY() const { return mNumBalls > 0 ? 560 - 20 * (mNumBalls > 15 ? 15 : mNumBalls) : -1; }

    void SettleDown();
    bool IsScoreAccurate() const;
    void AddScoreUpdateDelay(int n);

    void DoShotMeterBlink() { ++mShotMeterBlinks; }
    void DoFeverMultBlink() { ++mFeverMultBlinks; }
    void BeginShot();
    void EndShot() { ++mShotsEnded; }
    void DoFeverBlink() { ++mFeverBlinks; }
    void DoFever() { mFeverDisplay = true; }
    void UpdateInterfaceColor() { ++mColorChanges; }

    void Update();
    // The overlay's least form draws the launcher's backing only through the
    // board; these stand until the overlay is drawn for real.
    void UpdatePaused() {}
    void DrawBack(Graphics*) {}
    void DrawFront(Graphics*) {}
    void InitLevel() {}
    void SyncStageNum() {}
    void Clear()
    {
        mScoreDelay = 0;
        mReplayCoverCount = 0;
    }

    Board* mBoard;
    int mNumBalls = 0;
    int mAnimLeft = 0;
    bool mLoadPending = false;
    int mShownScore[2] = {0, 0};
    int mScoreDelay = 0;
    int mShotMeter = 0;
    int mShotMeterBlinks = 0;
    int mFeverMultBlinks = 0;
    int mFeverBlinks = 0;
    int mShotsEnded = 0;
    int mColorChanges = 0;
    int mShotStartGoalsHit = 0;
    bool mFeverDisplay = false;
    // Updates the instant-replay button stays covered.
    int mReplayCoverCount = 0;
};

} // namespace Tando
