#pragma once

// The rules of the game played on one board: whose turn it is, balls and
// points of each player, the pegs left, the turn and shot state machine, the
// powers in force and the texts and sounds that go with them. The board owns
// one and drives it once per update pass; everything runs on the main thread.
//
// The operations are spread over one source per topic (LogicMgr<Topic>.cpp):
//   LogicMgr.cpp            lifecycle
//   LogicMgrTurn.cpp        the update, turn start, aiming, firing
//   LogicMgrShot.cpp        flight, shot end, tally, total miss
//   LogicMgrCollisions.cpp  contacts and zid hits
//   LogicMgrRemoval.cpp     holes, bucket catch, lit pegs leaving
//   LogicMgrScoring.cpp     points, multiplier, zid counts
//   LogicMgrIntro.cpp       level intro and end
//   LogicMgrOutcome.cpp     cleared, beaten, rewards, the level's statistics
//   LogicMgrZids.cpp        goal, score and power pegs of a play
//   LogicMgrInput.cpp       touch input, aim, the shot input log's taps
//   LogicMgrTexts.cpp       floating texts, turn texts, tips (LogicMgrText.h)
//   LogicMgrStyle.cpp       style shots
//   LogicMgrPowers.cpp      power hits, lasting powers, the magic hat
//   LogicMgrBlasts.cpp      space blast, time bomb, flower power, multiball
//   LogicMgrSpooky.cpp      the spooky ball
//   LogicMgrLightning.cpp   chain lightning and its aiming hint
//   LogicMgrLuckySpin.cpp   the Lucky Spin
//   LogicMgrFlippers.cpp    flippers
//   LogicMgrBucket.cpp      the bucket's objects and sweep
//   LogicMgrFever.cpp       the fever finale
//   LogicMgrDraw.cpp        what the rules draw themselves
//   LogicMgrSave.cpp        saved state, sync points, the shot input log
//   LogicMgrZen.cpp         the zen shot and the helper shot, through the shot search

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Objects/CollisionListener.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Records/LevelStats.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TPoint.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class Ball;
class PlayField;
class DataSync;
class Effect;
class FloatingText;
class Graphics;
class Hole;
class LightningOrb;
class RulesEffectHost;
class Poly;
class SoundInstance;
class ZidInfo;

enum LogicState : int32_t {
    LOGICSTATE_NONE = 0,
    LOGICSTATE_PRESHOT = 1,
    LOGICSTATE_SHOT = 2,
    LOGICSTATE_POSTSHOT = 3,
    LOGICSTATE_TOTALMISS = 4,
    LOGICSTATE_LEVELDONE = 5,
    LOGICSTATE_POSTPOSTSHOT = 6,
    LOGICSTATE_SHOTEXTENDER = 7,
    LOGICSTATE_INITLEVEL = 8,
    LOGICSTATE_CHARACTERDIALOG = 9,
    LOGICSTATE_ZENSHOT = 10,
};

// Orders level objects by their sort id, which the board hands out in load
// order, so that a set of pegs iterates the same way on every run.
struct PhysObjSortIdLess {
    bool operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const
    {
        if (a->mSortId != b->mSortId)
            return a->mSortId < b->mSortId;
        // Sort ids are unique on one board; this only keeps two objects
        // that share one apart.
        return std::less<const PhysObj*>()(a.get(), b.get());
    }
};

class LogicMgr {
public:
    enum EEndRewardType : int32_t {
        ENDREWARD_MASTER_BADGE = 0,
        ENDREWARD_ACED = 1,
        ENDREWARD_CLEARED = 2,
        ENDREWARD_ACED_CLEARED = 3,
    };

    // One logged tap of a shot.
    class ClickInfo {
    public:
        int32_t mUpdateCount = 0;
        bool mUp = false;
        bool mFlip = false;

        ClickInfo() = default;
        ClickInfo(int32_t count, bool up, bool flip)
            : mUpdateCount(count),
              mUp(up),
              mFlip(flip)
        {
        }
        void SyncState(DataSync& sync);
    };

    // One logged ball position of a shot.
    class BallPosInfo {
    public:
        int32_t mUpdateCount;
        int32_t mBallKey;
        float mX;
        float mY;
        bool mWritten = false;

        BallPosInfo() {}
        BallPosInfo(int32_t count, int32_t key, float x, float y)
            : mUpdateCount(count),
              mBallKey(key),
              mX(x),
              mY(y)
        {
        }
        bool operator<(const BallPosInfo& other) const
        {
            if (mUpdateCount != other.mUpdateCount)
                return mUpdateCount < other.mUpdateCount;
            return static_cast<uint32_t>(mBallKey) < static_cast<uint32_t>(other.mBallKey);
        }
        void SyncState(DataSync& sync);
    };

    // One logged direct hit of the shot's first ball.
    class ZidHitInfo {
    public:
        int32_t mUpdateCount = 0;
        int32_t mZidType = 0;
        float mX = 0.0f;
        float mY = 0.0f;

        ZidHitInfo() = default;
        ZidHitInfo(int32_t count, int32_t type, float x, float y)
            : mUpdateCount(count),
              mZidType(type),
              mX(x),
              mY(y)
        {
        }
        void SyncState(DataSync& sync);
    };

    using PegList = std::list<SmartPtr<PhysObj>>;
    using PegSet = std::set<SmartPtr<PhysObj>, PhysObjSortIdLess>;

    static constexpr int KILLBALL_TIME1 = 1500;
    static constexpr int KILLBALL_TIME2 = 1000;
    static constexpr int KILLBALL_TIME3 = 500;
    // Room of the ball-position log.
    static constexpr int MAX_BALL_POS_LOG = 60000;

    explicit LogicMgr(PlayField* board);
    virtual ~LogicMgr();
    LogicMgr(const LogicMgr&) = delete;
    LogicMgr& operator=(const LogicMgr&) = delete;

    // ---- lifecycle (LogicMgr.cpp) ----
    void Clear(bool fullReset, bool keepPegs);
    // How a level starts: a new game gives both players fresh balls and
    // scores; the starter is picked in a duel; a restored game keeps the
    // pegs it placed.
    struct LevelStart {
        bool newGame = false;
        bool pickStarter = false;
        bool keepPegs = false;
    };
    void InitLevel(const LevelStart& start);
    void ReInitLevel();
    void SetCharacters(int first, int second);
    void IncNumBalls(int count, int delay, bool fromBottom);
    void KillSlowMoSound();
    void KillSighSound();

    // ---- turn and aiming (LogicMgrTurn.cpp) ----
    void SetState(LogicState state);
    // The rules' step comes in two parts with the launch between them, which
    // the board runs: UpdateAim answers what leaves the launcher now, then
    // UpdateTurn steps the turn's state and answers whether the zen ball is
    // due (its tip check then follows the launch, in UpdateTips).
    enum class Launch { None, Ball, ZenAim };
    // The touch is the screen's last mouse point, kept where a shot is asked.
    Launch UpdateAim(TPoint<int> screenTouch);
    bool UpdateTurn();
    void UpdateTips();
    void BeginTurn(bool switchPlayer);
    void BeginTurn2();
    void UpdatePreShot();
    Launch UpdateGun(TPoint<int> screenTouch);
    // The rules' side of a launch: a ball's after it is on the field and the
    // shot has begun; the zen ball's before it is put on the field.
    void BallLaunched(Ball* ball);
    void ZenBallLaunched(Ball* ball);
    void BeginShot();

    // ---- flight and shot end (LogicMgrShot.cpp) ----
    void UpdateShot();
    bool UpdateShotBalls();
    void CheckBallStop();
    void FinishShot();
    void UpdateShotExtender();
    void UpdatePostShot();
    bool GetTotalMissIsFreeBall();
    void UpdateTotalMiss();
    void UpdatePostPostShot();

    // ---- contacts and zid hits (LogicMgrCollisions.cpp) ----
    void CheckCollisions();
    void ZidHit(Ball* ball, PhysObj* zid, bool powerHit);

    // ---- holes, bucket and removal (LogicMgrRemoval.cpp) ----
    void HoleHit(Hole* hole, Ball* ball);
    void FreeBallHit(Hole* hole, Ball* ball);
    void RemoveHitPegs();

    // ---- points (LogicMgrScoring.cpp) ----
    void IncScore(int amount, bool settle);
    void IncShotScore(int amount);
    int CalcScoreMult(int goalPegsLeft);
    int CalcMusicIntensity(int goalPegsLeft);
    bool IsShotScorePenalty();
    int GetAdventureLevelReplayBonus();
    int GetGoalPegsLeft();
    PhysObj* GetRemainingGoalZid();

    // ---- level intro and end ----
    void BeginInitLevel();
    void UpdateInitLevel();
    void CheckDoCharacterDialog();
    void UpdateCharacterDialog();
    void FinishInitLevel();
    void SpeedTransition();
    void DoLevelDone();
    void UpdateLevelDone();

    // ---- style shots ----
    void DoStyleShot(float x, float y, StyleShot kind, PhysObj* obj);
    void DoStyleShot(Ball* ball, StyleShot kind);
    void CheckZidHitSkillShot(Ball* ball, PhysObj* zid);
    void AddStyleScoreText(int x, int y);
    int GetUniqueStyleShots();
    bool UpdateBallBonus(bool checkOnly);

    // ---- level outcome ----
    bool ClearedLevel(bool strict);
    bool BeatLevel();
    Effect* AddEndReward(EEndRewardType type, bool atOnce);
    void RecordStats();

    // ---- powers ----
    void DoPowerup(Ball* ball, PhysObj* zid, PowerupType type, bool fromSpin);
    void ActivatePowerup(PowerupType type, bool on);
    void ActivatePowerups();
    void SetWearHat(bool on);
    void DoDunro(bool force);
    void DoChainLightning(Ball* ball, PhysObj* zid);
    void getLightningHintPegs(PhysObj& zid, std::vector<PhysObj*>& pegs, std::vector<float>& strengths);
    void DoExploder(Ball* ball, PhysObj* zid);
    void DoTimeBomb();
    void DoFeverTron(Ball* ball, PhysObj* zid);
    void DoMultiball(Ball* ball, PhysObj* zid);
    void UpdateWrapAroundBall();
    void DoWrapAround(Ball* ball);
    void FlipperClick(bool up);
    void CheckDoFlippers();
    void ClearFlipperSpace();
    void DoSlotMachine(Ball* ball, PhysObj* zid);
    void DoSlotMachineResult(int result, Ball* ball);
    void FinishSlotMachine(Ball* ball, PhysObj* zid);
    int GetSlotMachineResult();
    void SetSlotMachineResult(int result);
    PowerupType GetSlotMachinePowerup();

    // ---- fever finale and bucket control ----
    void DoFeverSlow();
    void DoFeverMissed();
    void DoFever();
    void AddExtremeFeverEffect(int delay);
    void AddFeverSparks(Ball* ball, bool zen);
    bool UpdateFeverScoreText();
    void AddFeverScoreText();
    void ActivateFreeBall(bool on);
    void ActivateFreeBallCover(bool on);
    void UpdateFreeBallRadius();

    // ---- zid assignment ----
    void MakeGoalPegs();
    void MakeScoreZid();
    void MakePowerupZid();

    // ---- touch input and aiming ----
    bool MouseDown(int x, int y, int clickCount, bool replayed, bool automatic);
    bool MouseUp(int x, int y, int clickCount, bool automatic);
    bool MouseDrag(int x, int y);
    bool MouseMove(int x, int y);
    bool MouseWheel(float delta);
    bool WantTapsAnywhere();
    void CalcGunAngle(bool apply);
    void SetGunAngle(float radians);

    // ---- texts ----
    FloatingText* AddStandardText(const std::string& text, float x, float y, int font);
    void AvoidSides(FloatingText* text);
    void DoBeginTurnText();
    void DoBeginTurnTip(int tip);
    void FinishInitLevelText();

    // ---- drawing ----
    void CalcCornerDisplay();
    void DrawBack(Graphics* g);
    void DrawFore(Graphics* g);
    void Draw(Graphics* g);

    // ---- save state and shot input log ----
    void SyncState(DataSync& sync);
    void SyncClickTimes(DataSync& sync);
    void WriteClickTimes();

    // ---- the computer opponent's shots ----
    // True when the zen ball is due to leave the launcher.
    bool UpdateZenShot();
    bool CheckDoStealthHelperShot();
    // Starts (stealth) or advances (zen) a search around the aim; false only
    // when a stealth search is refused under the long guide.
    bool DoHelperShot(bool stealth);
    // The zen result text from the player's own aim against the found shot.
    std::wstring ChooseZenText();

    // Helpers of the rules.
    bool IsComputerTurn() const { return mComputer[mCurPlayer]; }
    bool HasPowerTurns(PowerupType type) const { return mPowerTurns[type][mCurPlayer] > 0; }

    // ---- what the board, the screens and the opponent read ----
    LogicState State() const { return mState; }
    int StateFrame() const { return mStateFrame; }
    int ShotRand1() const { return mShotRand1; }
    bool PowerupZidHit() const { return mPowerupZidHit; }
    bool WearsHat() const { return mWearHat; }
    bool ZenTrail() const { return mZenTrail; }
    bool MagicHat() const { return mMagicHat; }
    bool FirePending() const { return mFirePending; }
    bool FireRequested() const { return mFireRequested; }
    bool IsReplaying() const { return mReplaying; }
    bool InFever() const { return mFever; }
    bool NoTapThisTurn() const { return mNoTapThisTurn; }
    bool ClearsAll() const { return mClearAll; }
    bool ClearedAllPegs() const { return mClearedAllPegs; }
    bool IsDuel() const { return mDuel; }
    int SlotMachineContext() const { return mSlotMachineContext; }
    bool ZenFlag() const { return mZenFlag; }
    int ComputerSkill(int player) const { return mComputerSkill[player]; }
    const std::wstring& CornerText() const { return mCornerText; }
    float AimAngle() const { return mAimAngle; }
    int FireCountdown() const { return mFireCountdown; }
    int StyleGoal(int kind) const { return mStyleGoals[kind]; }
    int ShotScore() const { return mShotScore; }
    int StyleScoreTotal() const { return mStyleScoreTotal; }
    int CurPlayer() const { return mCurPlayer; }
    int GoalZidCount() const { return mGoalZidCount; }
    int BucketRadiusTarget() const { return mBucketRadiusTarget; }
    int GunLoadState() const { return mGunLoadState; }
    int MaxStage() const { return mMaxStage; }
    int LevelReplay() const { return mLevelReplay; }
    int Score(int player) const { return mScore[player]; }
    int Balls(int player) const { return mBalls[player]; }
    int Character(int player) const { return mCharacter[player]; }
    const std::string& PlayerName(int player) const { return mPlayerName[player]; }
    int CharacterPower(int player) const { return mCharacterPower[player]; }
    int GrantedPower(int player) const { return mGrantedPower[player]; }
    int PowerTurns(int type, int player) const { return mPowerTurns[type][player]; }
    bool IsComputer(int player) const { return mComputer[player]; }
    const GameStats& PlayerStats(int player) const { return mGameStats[player]; }
    int LevelStartScore(int player) const { return mLevelStartScore[player]; }
    const TandoVector2& LastBallPos() const { return mLastBallPos; }
    const PegList& Pegs() const { return mPegs; }
    const PegSet& LeftGoalPegs() const { return mGoalPegsLeft; }
    const PegSet& LeftOtherPegs() const { return mOtherPegsLeft; }
    PlayField* Field() const { return mBoard; }
    LightningOrb* Lightning() const { return mLightningOrb; }

    // ---- what the board and the opponent set ----
    // Who plays, from the game mode, the profile and the challenge.
    void SetDuel(bool duel) { mDuel = duel; }
    void SetComputer(int player, bool computer) { mComputer[player] = computer; }
    void SetComputerSkill(int player, int skill) { mComputerSkill[player] = skill; }
    void SetPlayerName(int player, const std::string& name) { mPlayerName[player] = name; }
    void SetCharacterPower(int player, int power) { mCharacterPower[player] = power; }
    // A challenge's goals, set before its level starts.
    void SetGoalZidCount(int count) { mGoalZidCount = count; }
    void SetBalls(int player, int count) { mBalls[player] = count; }
    void ResetScores() { mScore[0] = mScore[1] = 0; }
    void SetClearAll(bool on) { mClearAll = on; }
    void SetStyleGoals(const int (&goals)[NUM_STYLESHOTS]);
    // A power granted outside the pegs (a code word): the turns it lasts,
    // none taking it away.
    void GrantPower(int player, PowerupType type, int turns);
    void SetReplaying(bool on) { mReplaying = on; }
    // A retaken shot is not counted.
    void TakeBackShot();
    // The slow motion of a fever ends with its sound.
    void EndFeverSlow();
    // The ball has reached the launcher.
    void BallDelivered();
    void SetSlotMachineContext(int context) { mSlotMachineContext = context; }
    // The computer opponent's aim: while it turns, and once chosen, with the
    // shot fired unless a zen shot is running.
    void SetAimAngle(float radians) { mAimAngle = radians; }
    void ComputerAimed(float radians, bool fire);
    void PlanComputerTap(int frame) { mComputerTapFrame = frame; }

    friend struct LogicMgrStaging;

private:
    // The turn's state and its flags.
    LogicState mState = LOGICSTATE_NONE;
    int mStateFrame = 0;
    int mRemovePegsCountdown = 0;
    int mPendingRemoveSteps = 0;
    int mRemovedZidCount = 0;
    int mShotFrames = 0;
    int mShotRand1 = 0;
    int mShotRand2 = 0;
    int mLastStyleFrame = -1000;
    bool mHitGoalZid = false;
    bool mGotFreeBall = false;
    bool mShotScoreFreeBall = false;
    bool mTotalMissShown = false;
    bool mPowerupZidHit = false;
    bool mShotTouchHeld = false;
    bool mAimPointChanged = false;
    bool mShowFlipHint = false;
    bool mShowClickMarker = false;
    bool mMissedTapTarget = false;
    bool mWearHat = false;
    bool mTripleScore = false;
    bool mMagicHat = false;
    bool mFirePending = false;
    bool mFireRequested = false;
    // FIRE pressed while the ball was still on its way to the launcher: the
    // shot leaves once the ball is there. Not saved; a new turn drops it.
    bool mFireWhenLoaded = false;
    bool mFever = false;
    bool mKillBallRequest = false;
    bool mShotExtenderPending = false;
    bool mNoTapThisTurn = false;
    bool mClearedAllPegs = false;
    bool mEndRewardWait = false;
    bool mDunroShown = false;
    bool mZidHitFlag = false;
    int mTurnTextId = 0;
    int mScoreTextId = 0;
    int mStyleTextId = 0;
    int mSlotMachineContext = 0;
    int mTriplerTurns[2] = {0, 0};
    int mHatTurns[2] = {0, 0};
    int mZenValue = -1;
    bool mZenFlag = false;
    float mWheelStep = 0.1f;
    std::wstring mCornerText;
    int mFireTouchX = 0;
    int mFireTouchY = 0;
    float mAimDelta = 0.0f;
    int mTapDelay = 0;
    int mFireCountdown = 0;

private:
    // The scores, the pegs in play and left, and the shot's logs.
    int mStyleGoals[NUM_STYLESHOTS] = {};
    std::vector<int> mStyleShotCounts;
    int mShotScore = 0;
    int mStyleScore = 0;
    int mStyleScoreTotal = 0;
    int mTallyTextId = 0;
    int mPegsDownCount = 0;
    int mCurPlayer = 0;
    int mPegsHitCount = 0;
    int mBucketRadiusTarget = 0;
    int mGunLoadState = 0;
    int mFlipperStamp = 0;
    int mFlipperHold = 0;
    int mNudgeFrames = 0;
    int mSlotResult[2] = {-1, -1};
    int mMaxStage = 0;
    int mLevelReplay = 0;
    int mFeverTallyShown = 0;
    int mFeverTallyDelay = 0;
    int mFeverStartFrame = 0;
    SmartPtr<PhysObj> mScoreZid;
    int mScore[2] = {0, 0};
    int mCharacter[2] = {0, 0};
    int mGrantedPower[2] = {0, 0};
    int mPowerTurns[NUM_POWERUPS][2] = {};
    GameStats mGameStats[2];
    int mFreeBallStreak = 0;
    int mDuelStyleRepeat = 0;
    int mLevelStartScore[2] = {0, 0};
    TandoVector2 mLastZidPos;
    TandoVector2 mLastBallPos;
    PegList mPegs;
    PegList mHitPegs;
    PegSet mGoalPegsLeft;
    PegSet mOtherPegsLeft;
    LevelStats mLevelStats;
    SmartPtr<PhysObj> mGuideTarget;
    std::vector<ZidHitInfo> mZidHitLog;
    std::list<ClickInfo> mClickLog;
    std::vector<BallPosInfo> mBallPosLog;
    LightningOrb* mLightningOrb = nullptr; // owned
    SoundInstance* mSlowMoSound = nullptr; // released by KillSlowMoSound
    SoundInstance* mSighSound = nullptr;   // faded out by KillSighSound
    // Nesting depth of space blasts: a blast that hits another space-blast
    // power zid runs again from inside the first. 0 outside any blast.
    int aDoExploderCount = 0;

private:
    // Where the first banner of the shot's latest burst went and how many
    // are stacked on it.
    float mLastStyleX = 0.0f;
    float mLastStyleY = 0.0f;
    int mStyleRepeatCount = 0;
    bool mKillTapUsed = false;
    bool mDuelRulesShown = false;
    bool mRicocheted = false;
    bool mZenTrail = false;
    bool mStealthHelperDone = false;
    bool mFireFlag = false;
    bool mReplaying = false;
    bool mFeverSlow = false;
    bool mClearAll = false;
    bool mFlipperSpaceCleared = false;
    bool mIntroSkipped = false;
    bool mDuel = false;
    bool mTipPending = false;

    // ---- counters, values and text ids ----
    int mExtraPowerupPegs = 0;
    int mIntroCountdown = 0;
    int mFreeBallTextId = 0;
    int mFlipperZidHits = 0;
    int mMultStepCount = 0;
    int mComputerSkill[2] = {0, 0};
    int mAimX = 400;
    int mAimY = 300;
    float mOtherAimAngle = THREE_HALF_PI_F;
    float mAimAngle = 0.0f;
    int mShotZidPoints = 0;
    int mScoreMult = 0;
    int mMusicIntensity = 0;
    int mGoalZidCount = 0;
    int mComputerTapFrame = 0;
    int mSpareCountdown = 0;
    int mTripleCounter = 0;
    int mBalls[2] = {0, 0};
    std::string mPlayerName[2];
    int mCharacterPower[2] = {1, 1};
    bool mComputer[2] = {false, false};
    // What a spooky ball's re-entry probe touches: the zid records not yet
    // hit, each counted once.
    struct SpookyProbe : public CollisionListener {
        void BallCollided(Ball* ball, PhysObj* object) override;
        std::vector<ZidInfo*> mIgnoreList;
        int mCollisions = 0;
    };
    SpookyProbe mSpookyProbe;

    // ---- owned and borrowed objects ----
    PlayField* mBoard; // not owned
    // What the board's effects read of the session; owned, lent to them.
    RulesEffectHost* mEffectHost = nullptr;
};

// The caption of a power with turns left: empty for none, the name with
// "Next Turn" for one, else with the count (as next turns when asked).
std::wstring MakeNextTurnString(const std::wstring& name, int turns, bool next);

// The base aim step of the wheel gesture, in degrees.
float GetBaseMouseWheelMove();

// Shuffles the candidates of goal and power pegs in place with 1000 random
// swaps from the rules' generator.
void ShufflePegs(std::vector<PhysObj*>& pegs);

// Whether an object lies in the corner space the flippers sweep; its own
// flipper flag (1 always, 2 never) overrides the position.
bool CheckFlipperOverlap(PhysObj* object, Poly* left, Poly* right);

} // namespace Tando
