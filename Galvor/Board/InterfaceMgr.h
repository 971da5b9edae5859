#pragma once

// The in-game overlay of one game: the frame around the play field and all on
// it that is not a level object: the ball tube with its panel and sliding
// cover, the free-ball meter, the fever meter, the shown scores, the score
// pods' texts and the skin of the frame. The board steps it once per sub-step
// and draws it in two layers; the rules drive the tube, meters and scores.
// Tube positions are design units of a 600-unit-high board.

#include <string>
#include <vector>

#include "Galvor/Field/FieldOverlay.h"
#include "TandoAppFramework/Base/TRect.h"

namespace Tando {

class Board;
class DataSync;
class PlayHost;
class GalvorButton;
class Graphics;
class Image;

// The overlay's saved fields (its block of the board stream), kept apart so
// that a damaged block can be undone as one copy.
class InterfaceMgrSaved {
public:
    struct BallInfo {
        float mY = 0.0f;    // top edge in design units; larger is lower
        float mVelY = 0.0f; // design units per step; positive is downward
    };

    // The pods' texts are built again at the next update.
    void RefreshMarquees() { mMarqueesDirty = true; }
    // The total score the pods show, as the results dialog counts it up.
    void ShowAdventureScore(int score)
    {
        mAdventureScore = score;
        mMarqueesDirty = true;
    }
    // Steps before the shown scores move on; 0 once they may.
    int ScoreUpdateDelay() const { return mScoreUpdateDelay; }
    // Balls at rest in the tube, counted and shown.
    int SettledBalls() const { return mSettledBalls; }
    int ShownSettledBalls() const { return mShownSettledBalls; }
    int FeverChaseTick() const { return mFeverChaseTick; }
    int FreeBallTarget() const { return mFreeBallTarget; }
    int FreeBallBlinkTick() const { return mFreeBallBlinkTick; }
    bool FreeBallHighlight() const { return mFreeBallHighlight; }
    int LoadTick() const { return mLoadTick; }
    int FloorOffset() const { return mFloorOffset; }
    int PendingBottomBall() const { return mPendingBottomBall; }
    // What the pods show: the score to beat, the adventure's total and the
    // 1-based stage and level; dirty until their texts are built.
    int TopScore() const { return mTopScore; }
    int AdventureScore() const { return mAdventureScore; }
    int StageNum() const { return mStageNum; }
    int LevelNum() const { return mLevelNum; }
    bool MarqueesDirty() const { return mMarqueesDirty; }
    // The fever meter: goal pegs gone when the shot began (-1 outside a
    // shot), its blink, running mark and the fever's own tick.
    int FeverLevel() const { return mFeverLevel; }
    int FeverBlinkTick() const { return mFeverBlinkTick; }
    int FeverChasePos() const { return mFeverChasePos; }
    int FeverBlinkLevel() const { return mFeverBlinkLevel; }
    int FeverTick() const { return mFeverTick; }
    int FreeBallShown() const { return mFreeBallShown; }
    int FreeBallPeak() const { return mFreeBallPeak; }
    const std::string& TopScoreName() const { return mTopScoreName; }
    // Per player (0 or 1): the score shown, the text over it and its blink.
    int DisplayScore(int player) const { return mDisplayScore[player]; }
    const std::string& PlayerText(int player) const { return mPlayerText[player]; }
    int PlayerTextTick(int player) const { return mPlayerTextTick[player]; }
    int ScoreBlinkTick(int player) const { return mScoreBlinkTick[player]; }
    const std::vector<BallInfo>& Balls() const { return mBalls; }

protected:
    // Reads or writes the block. A damaged block throws DataReaderException
    // and leaves the fields as they were.
    void SyncSaved(DataSync& sync);

    int mFeverChaseTick = 0;    // counts to 10; -30 for a pause
    int mFreeBallTarget = 0;    // value the free-ball meter moves toward
    int mFreeBallBlinkTick = 0; // 0 off, else 1..399
    int mLoadTick = 0;          // ball-loading step; 0 none
    int mFloorOffset = 0;       // extra floor depth after a bottom ball
    int mPendingBottomBall = 0; // steps until a delayed bottom ball; 0 none
    int mSettledBalls = 0;      // at most 15
    int mShownSettledBalls = 0; // at most 15
    bool mBallsSettled = true;
    bool mFreeBallHighlight = false;
    int mTopScore = 0; // the score to beat
    int mAdventureScore = 0;
    int mStageNum = 1; // 1-based
    int mLevelNum = 1; // 1-based
    bool mMarqueesDirty = true;
    int mScoreUpdateDelay = 0;
    int mFeverLevel = -1;      // goal pegs gone when the shot began; -1 outside a shot
    int mFeverBlinkTick = 0;   // 0 off, else 1..179
    int mFeverChasePos = -1;   // light the running mark is on; -1 none
    int mFeverBlinkLevel = -1; // mFeverLevel when the blink began
    int mFeverTick = 0;        // 0 outside fever
    int mFreeBallShown = 0;    // value the free-ball meter shows
    int mFreeBallPeak = 0;     // highest shot score; colour of the flash
    std::string mTopScoreName;
    int mDisplayScore[2] = {0, 0};
    std::string mPlayerText[2];
    int mPlayerTextTick[2] = {0, 0};
    int mScoreBlinkTick[2] = {0, 0};
    // Element 0 is the bottom ball.
    std::vector<BallInfo> mBalls;

private:
    void SyncBlock(DataSync& sync);
};

class InterfaceMgr : public InterfaceMgrSaved, public FieldOverlay {
public:
    explicit InterfaceMgr(Board* board);
    ~InterfaceMgr() override;

    InterfaceMgr(const InterfaceMgr&) = delete;
    InterfaceMgr& operator=(const InterfaceMgr&) = delete;

    // Where the speed-up key and the camera key stand, with their covers
    // and the board's glows: each in the slot of the skin's column at its
    // area's corner (an empty rectangle at the key's top left).
    TRect<int> FfwdCoverAt() const;
    TRect<int> ReplayCoverAt() const;

    // ---- set-up and frame ----
    void Clear();
    void InitLevel();
    void Update();
    void UpdatePaused() {}
    // Reads or writes the overlay's block of the board stream. A damaged
    // block throws DataReaderException and leaves the overlay as it was.
    void SyncState(DataSync& sync);

    // ---- ball tube ----
    void SetNumBalls(int n) override;
    void AddTopBalls(int n) override;
    void AddBottomBall(int delay) override;
    // Starts the top ball to the launcher; the rules' load state becomes 2
    // when it arrives, at once when the tube is empty.
    void LoadGun() override;
    int GetNumBalls() const override { return static_cast<int>(mBalls.size()); }
    int GetNumVisibleBalls() const;
    // -1 when the tube is empty or holds more than can be shown.
    int GetTopBallY() const override;
    int GetBallBottom() const;
    int GetBallX() const override;
    bool IsSettled() const override { return mBallsSettled; }

    // ---- meters and scores ----
    void BeginShot() override;
    void EndShot() override;
    void DoShotMeterBlink() override { mFreeBallBlinkTick = 1; }
    void DoFeverBlink() override;
    void DoFeverMultBlink() override { mFeverMultBlinkTick = 1; }
    void DoFever() override;
    void AddScoreUpdateDelay(int n) override;
    void SettleDown() override;
    bool IsScoreAccurate() const override;
    void SetFreeBallPeak(int score) override { mFreeBallPeak = score; }
    void UpdateHighScore(bool unused);
    void CheckHighScoreSync();

    // ---- score pods, skin and dial ----
    void UpdateMarquees();
    void UpdateInterfaceColor() override;
    Image* GetShooterBack() const override { return GetSkinImage(SKIN_SHOOTERBACK); }
    void SyncStageNum();
    void UpdateDial();
    void UpdateBallotron();
    void UpdateShotMeter();
    void UpdateScoreDisp();
    void UpdateBalls();

    // ---- drawing ----
    void DrawBack(Graphics* g);
    void DrawFront(Graphics* g);

    // The two pods' texts as UpdateMarquees builds them; a side whose text
    // stays as it is reports false. False overall when the texts must be
    // built again next step.
    bool MakeMarqueeTexts(std::wstring* left, bool* setLeft, std::wstring* right, bool* setRight);
    // The skin picture of slot i (0 _B, 1 _BALLOFRAME, 2 _FEVERMETER_FRAME,
    // 3 _LEFT_WINDOW_FRAME, 4 _RIGHT_WINDOW_FRAME, 5 _SHOOTERBACK); null when
    // not bound.
    Image* GetSkinImage(int slot) const;

    static constexpr int SKIN_B = 0;
    static constexpr int SKIN_BALLOFRAME = 1;
    static constexpr int SKIN_FEVERMETER_FRAME = 2;
    static constexpr int SKIN_LEFT_WINDOW_FRAME = 3;
    static constexpr int SKIN_RIGHT_WINDOW_FRAME = 4;
    static constexpr int SKIN_SHOOTERBACK = 5;

    // ---- tube panel and button covers ----
    // The two button covers: 10 closed, 0 open; each update moves them a
    // step, toward open while aiming or in an unzoomed fever.
    void SetReplayCover(int state) { mReplayCoverState = state; }
    bool IsReplayCoverOpen() const { return mReplayCoverState <= 0; }
    int Tick() const { return mTick; }

    // The application whose profile, scores and resources the overlay reads.
    void SetHost(PlayHost* host) { mHost = host; }

private:
    friend struct InterfaceMgrStaging;

    PlayHost* mHost;            // borrowed
    Board* mBoard;              // borrowed
    int mFfwdCoverState = 10;   // 10 closed, 0 open
    int mTubePanel = 0;         // 0 balls, 1 aiming dial, 2 replay controls
    int mCoverState = 0;        // 0 idle, 1 closing, 2 closed, 3 opening
    int mCoverTick = -1;        // -1 when idle
    int mReplayCoverState = 10; // 10 closed, 0 open
    int mColorStage = -1;
    int mFeverMultBlinkTick = 0; // 0 off, else 1..120
    int mFeverLights[25] = {};   // brightness timers during fever, 20 down to 0
    std::string mSkinGroup;
    int mSkinImageIds[6] = {-1, -1, -1, -1, -1, -1};
    int mTick = 0;

    int GoalsGone() const;
    int RealScore(int player) const;
    void DrawBalls(Graphics* g);
    void DrawDial(Graphics* g);
    void DrawReplayCtrls(Graphics* g);
    void DrawFeverLights(Graphics* g);
    void DrawScoreBlink(Graphics* g);
    void DrawTwoPlayer(Graphics* g);
    void DrawShotMeter(Graphics* g);
    void DrawFreeBallFlash(Graphics* g, int tick);
    void DrawBallotronCover(Graphics* g);
    void DrawSplitCover(Graphics* g, Image* image, int x, int y, int state);
    // The left hand's layout: the speed-up key and the camera follow their
    // areas to the other corners, each into the other's slot.
    void SwapSkinKeys(Graphics* g, Image* leftColumn, Image* rightColumn, const TRect<int>& replayCover);
};

// The picture of one tube ball.
Image* GetBallImage();
// The distance between two stacked tube balls (a layout constant).
int GetBallSpacing();
// Balls that are shown and move in the tube.
int GetMaxVisibleBalls();
// Draws a button of the board in the overlay's layer order.
void DrawButtonImage(Graphics* g, GalvorButton* button, bool highlight);

} // namespace Tando
