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
    int RemovePegsCountdown() const { return mRemovePegsCountdown; }
    int PendingRemoveSteps() const { return mPendingRemoveSteps; }
    int RemovedZidCount() const { return mRemovedZidCount; }
    int ShotFrames() const { return mShotFrames; }
    int ShotRand1() const { return mShotRand1; }
    int ShotRand2() const { return mShotRand2; }
    int LastStyleFrame() const { return mLastStyleFrame; }
    bool HitGoalZid() const { return mHitGoalZid; }
    bool GotFreeBall() const { return mGotFreeBall; }
    bool ShotScoreFreeBall() const { return mShotScoreFreeBall; }
    bool TotalMissShown() const { return mTotalMissShown; }
    bool PowerupZidHit() const { return mPowerupZidHit; }
    bool ShotTouchHeld() const { return mShotTouchHeld; }
    bool AimPointChanged() const { return mAimPointChanged; }
    bool ShowFlipHint() const { return mShowFlipHint; }
    bool DuelRulesShown() const { return mDuelRulesShown; }
    bool Ricocheted() const { return mRicocheted; }
    bool MissedTapTarget() const { return mMissedTapTarget; }
    bool WearsHat() const { return mWearHat; }
    bool ZenTrail() const { return mZenTrail; }
    bool TripleScore() const { return mTripleScore; }
    bool MagicHat() const { return mMagicHat; }
    bool FirePending() const { return mFirePending; }
    bool FireRequested() const { return mFireRequested; }
    bool FireWhenLoaded() const { return mFireWhenLoaded; }
    bool IsReplaying() const { return mReplaying; }
    bool InFever() const { return mFever; }
    bool KillBallRequested() const { return mKillBallRequest; }
    bool ShotExtenderPending() const { return mShotExtenderPending; }
    bool NoTapThisTurn() const { return mNoTapThisTurn; }
    bool FeverSlow() const { return mFeverSlow; }
    bool ClearsAll() const { return mClearAll; }
    bool ClearedAllPegs() const { return mClearedAllPegs; }
    bool EndRewardWait() const { return mEndRewardWait; }
    bool DunroShown() const { return mDunroShown; }
    bool FlipperSpaceCleared() const { return mFlipperSpaceCleared; }
    bool IntroSkipped() const { return mIntroSkipped; }
    bool ZidHitFlag() const { return mZidHitFlag; }
    bool IsDuel() const { return mDuel; }
    bool TipPending() const { return mTipPending; }
    int ExtraPowerupPegs() const { return mExtraPowerupPegs; }
    int IntroCountdown() const { return mIntroCountdown; }
    int TurnTextId() const { return mTurnTextId; }
    int ScoreTextId() const { return mScoreTextId; }
    int StyleTextId() const { return mStyleTextId; }
    int FreeBallTextId() const { return mFreeBallTextId; }
    int FlipperZidHits() const { return mFlipperZidHits; }
    int MultStepCount() const { return mMultStepCount; }
    int SlotMachineContext() const { return mSlotMachineContext; }
    int TriplerTurns(int player) const { return mTriplerTurns[player]; }
    int HatTurns(int player) const { return mHatTurns[player]; }
    int ZenValue() const { return mZenValue; }
    bool ZenFlag() const { return mZenFlag; }
    float WheelStep() const { return mWheelStep; }
    int ComputerSkill(int player) const { return mComputerSkill[player]; }
    const std::wstring& CornerText() const { return mCornerText; }
    int AimX() const { return mAimX; }
    int AimY() const { return mAimY; }
    float OtherAimAngle() const { return mOtherAimAngle; }
    float AimAngle() const { return mAimAngle; }
    float AimDelta() const { return mAimDelta; }
    int TapDelay() const { return mTapDelay; }
    int FireCountdown() const { return mFireCountdown; }
    int StyleGoal(int kind) const { return mStyleGoals[kind]; }
    const std::vector<int>& StyleShotCounts() const { return mStyleShotCounts; }
    int ShotScore() const { return mShotScore; }
    int ShotZidPoints() const { return mShotZidPoints; }
    int StyleScore() const { return mStyleScore; }
    int StyleScoreTotal() const { return mStyleScoreTotal; }
    int ScoreMult() const { return mScoreMult; }
    int TallyTextId() const { return mTallyTextId; }
    int PegsDownCount() const { return mPegsDownCount; }
    int CurPlayer() const { return mCurPlayer; }
    int PegsHitCount() const { return mPegsHitCount; }
    int GoalZidCount() const { return mGoalZidCount; }
    int BucketRadiusTarget() const { return mBucketRadiusTarget; }
    int GunLoadState() const { return mGunLoadState; }
    int FlipperStamp() const { return mFlipperStamp; }
    int FlipperHold() const { return mFlipperHold; }
    int NudgeFrames() const { return mNudgeFrames; }
    int SlotResult(int player) const { return mSlotResult[player]; }
    int TripleCounter() const { return mTripleCounter; }
    int MaxStage() const { return mMaxStage; }
    int LevelReplay() const { return mLevelReplay; }
    int FeverTallyShown() const { return mFeverTallyShown; }
    int FeverTallyDelay() const { return mFeverTallyDelay; }
    int FeverStartFrame() const { return mFeverStartFrame; }
    const SmartPtr<PhysObj>& ScoreZid() const { return mScoreZid; }
    int Score(int player) const { return mScore[player]; }
    int Balls(int player) const { return mBalls[player]; }
    int Character(int player) const { return mCharacter[player]; }
    const std::string& PlayerName(int player) const { return mPlayerName[player]; }
    int CharacterPower(int player) const { return mCharacterPower[player]; }
    int GrantedPower(int player) const { return mGrantedPower[player]; }
    int PowerTurns(int type, int player) const { return mPowerTurns[type][player]; }
    bool IsComputer(int player) const { return mComputer[player]; }
    const GameStats& PlayerStats(int player) const { return mGameStats[player]; }
    int FreeBallStreak() const { return mFreeBallStreak; }
    int DuelStyleRepeat() const { return mDuelStyleRepeat; }
    int LevelStartScore(int player) const { return mLevelStartScore[player]; }
    const TandoVector2& LastZidPos() const { return mLastZidPos; }
    const TandoVector2& LastBallPos() const { return mLastBallPos; }
    const PegList& Pegs() const { return mPegs; }
    const PegList& HitPegs() const { return mHitPegs; }
    const PegSet& LeftGoalPegs() const { return mGoalPegsLeft; }
    const PegSet& LeftOtherPegs() const { return mOtherPegsLeft; }
    const LevelStats& LevelStatistics() const { return mLevelStats; }
    const std::vector<ZidHitInfo>& ZidHitLog() const { return mZidHitLog; }
    const std::list<ClickInfo>& ClickLog() const { return mClickLog; }
    const std::vector<BallPosInfo>& BallPosLog() const { return mBallPosLog; }
    PlayField* Field() const { return mBoard; }
    LightningOrb* Lightning() const { return mLightningOrb; }
    SoundInstance* SlowMoSound() const { return mSlowMoSound; }
    SoundInstance* SighSound() const { return mSighSound; }
    int ExploderDepth() const { return aDoExploderCount; }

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

    // Operations on the turn's state and its flags.
    // A state resumed part-way (a restored game, a staged one): the updates
    // spent in it, the removal's pace and the shot's own draws.
    void SetStateFrame(int frame) { mStateFrame = frame; }
    void SetRemovePegsCountdown(int updates) { mRemovePegsCountdown = updates; }
    void SetPendingRemoveSteps(int steps) { mPendingRemoveSteps = steps; }
    void SetRemovedZidCount(int count) { mRemovedZidCount = count; }
    void SetShotFrames(int frames) { mShotFrames = frames; }
    void SetShotRand1(int value) { mShotRand1 = value; }
    void SetShotRand2(int value) { mShotRand2 = value; }
    void SetLastStyleFrame(int frame) { mLastStyleFrame = frame; }
    // What the shot has done so far.
    void SetHitGoalZid(bool hit) { mHitGoalZid = hit; }
    void SetGotFreeBall(bool got) { mGotFreeBall = got; }
    void SetShotScoreFreeBall(bool got) { mShotScoreFreeBall = got; }
    void SetTotalMissShown(bool shown) { mTotalMissShown = shown; }
    void SetPowerupZidHit(bool hit) { mPowerupZidHit = hit; }
    void SetMissedTapTarget(bool missed) { mMissedTapTarget = missed; }
    void SetZidHitFlag(bool hit) { mZidHitFlag = hit; }
    void SetClearedAllPegs(bool cleared) { mClearedAllPegs = cleared; }
    void SetKillBallRequest(bool requested) { mKillBallRequest = requested; }
    void SetShotExtenderPending(bool pending) { mShotExtenderPending = pending; }
    // The touch and the launcher's trigger.
    void SetShotTouchHeld(bool held) { mShotTouchHeld = held; }
    void SetAimPointChanged(bool changed) { mAimPointChanged = changed; }
    void SetFirePending(bool pending) { mFirePending = pending; }
    void SetFireCountdown(int updates) { mFireCountdown = updates; }
    void SetNoTapThisTurn(bool none) { mNoTapThisTurn = none; }
    void SetWheelStep(float radians) { mWheelStep = radians; }
    void SetTapDelay(int updates) { mTapDelay = updates; }
    void SetAimDelta(float radians) { mAimDelta = radians; }
    // The shot was fired by a tap at this screen point, marked where it landed.
    void MarkFireTouch(int x, int y);
    // The powers in force this turn and the turns they have left.
    void SetFever(bool on) { mFever = on; }
    void SetTripleScore(bool on) { mTripleScore = on; }
    void SetMagicHat(bool on) { mMagicHat = on; }
    void SetTriplerTurns(int player, int turns) { mTriplerTurns[player] = turns; }
    void SetHatTurns(int player, int turns) { mHatTurns[player] = turns; }
    void SetZenFlag(bool on) { mZenFlag = on; }
    void SetZenValue(int value) { mZenValue = value; }
    // The level's end and what is shown.
    void SetEndRewardWait(bool waiting) { mEndRewardWait = waiting; }
    void SetDunroShown(bool shown) { mDunroShown = shown; }
    void SetShowFlipHint(bool show) { mShowFlipHint = show; }
    void SetCornerText(const std::wstring& text) { mCornerText = text; }
    void SetTurnTextId(int id) { mTurnTextId = id; }
    void SetScoreTextId(int id) { mScoreTextId = id; }
    void SetStyleTextId(int id) { mStyleTextId = id; }

    // Operations on the scores, pegs and logs.
    // A player's standing, as a saved game or a challenge brings it.
    void SetScore(int player, int score) { mScore[player] = score; }
    void SetCurPlayer(int player) { mCurPlayer = player; }
    void SetCharacter(int player, int character) { mCharacter[player] = character; }
    void SetPowerTurns(int type, int player, int turns) { mPowerTurns[type][player] = turns; }
    void SetGrantedPower(int player, int type) { mGrantedPower[player] = type; }
    void SetPlayerStats(int player, const GameStats& stats) { mGameStats[player] = stats; }
    void SetLevelStartScore(int player, int score) { mLevelStartScore[player] = score; }
    void SetLevelStatistics(const LevelStats& stats) { mLevelStats = stats; }
    void SetFreeBallStreak(int streak) { mFreeBallStreak = streak; }
    void SetDuelStyleRepeat(int count) { mDuelStyleRepeat = count; }
    void SetLevelReplay(int replays) { mLevelReplay = replays; }
    void SetMaxStage(int stage) { mMaxStage = stage; }
    // The shot's points and style shots so far.
    void SetShotScore(int points) { mShotScore = points; }
    void SetStyleScore(int points) { mStyleScore = points; }
    void SetStyleScoreTotal(int points) { mStyleScoreTotal = points; }
    void SetStyleGoal(int kind, int goal) { mStyleGoals[kind] = goal; }
    void SetStyleShotCounts(const std::vector<int>& counts) { mStyleShotCounts = counts; }
    void SetStyleShotCount(int kind, int count) { mStyleShotCounts[kind] = count; }
    void SetPegsHitCount(int count) { mPegsHitCount = count; }
    void SetPegsDownCount(int count) { mPegsDownCount = count; }
    void SetTallyTextId(int id) { mTallyTextId = id; }
    void SetFeverTallyShown(int points) { mFeverTallyShown = points; }
    void SetFeverTallyDelay(int frames) { mFeverTallyDelay = frames; }
    void SetFeverStartFrame(int frame) { mFeverStartFrame = frame; }
    // The launcher, the bucket, the flippers and the spin.
    void SetGunLoadState(int state) { mGunLoadState = state; }
    void SetBucketRadiusTarget(int radius) { mBucketRadiusTarget = radius; }
    void SetFlipperStamp(int frame) { mFlipperStamp = frame; }
    void SetFlipperHold(int frames) { mFlipperHold = frames; }
    void SetNudgeFrames(int frames) { mNudgeFrames = frames; }
    void SetSlotResult(int player, int result) { mSlotResult[player] = result; }
    void SetExploderDepth(int depth) { aDoExploderCount = depth; }
    void SetLastZidPos(const TandoVector2& pos) { mLastZidPos = pos; }
    void SetLastBallPos(const TandoVector2& pos) { mLastBallPos = pos; }
    // The pegs of the level, those left of each kind and those hit this shot.
    void AddPeg(const SmartPtr<PhysObj>& peg) { mPegs.push_back(peg); }
    void AddLeftGoalPeg(const SmartPtr<PhysObj>& peg) { mGoalPegsLeft.insert(peg); }
    void AddLeftOtherPeg(const SmartPtr<PhysObj>& peg) { mOtherPegsLeft.insert(peg); }
    // Takes a peg out of those left, whatever its kind; by value, as it may
    // be one of theirs.
    void RemoveLeftPeg(SmartPtr<PhysObj> peg);
    void ClearLeftGoalPegs() { mGoalPegsLeft.clear(); }
    void ClearLeftOtherPegs() { mOtherPegsLeft.clear(); }
    // Forgets the level's pegs and those left.
    void ClearPegs();
    void AddHitPeg(const SmartPtr<PhysObj>& peg) { mHitPegs.push_back(peg); }
    void ClearHitPegs() { mHitPegs.clear(); }
    void SetScoreZid(const SmartPtr<PhysObj>& peg) { mScoreZid = peg; }
    // The peg the long guide points at, for the lightning hint.
    void SetGuideTarget(const SmartPtr<PhysObj>& peg) { mGuideTarget = peg; }
    // The shot's logs, as a replay or a saved game brings them.
    void LogZidHit(const ZidHitInfo& hit) { mZidHitLog.push_back(hit); }
    void DropLastZidHit() { mZidHitLog.pop_back(); }
    void LogClick(const ClickInfo& click) { mClickLog.push_back(click); }
    void ClearClickLog() { mClickLog.clear(); }
    void LogBallPos(const BallPosInfo& pos) { mBallPosLog.push_back(pos); }
    void SetBallPosLog(const std::vector<BallPosInfo>& log) { mBallPosLog = log; }
    // The fever's slow-motion and sigh sounds, held until they are let go.
    void SetSlowMoSound(SoundInstance* sound) { mSlowMoSound = sound; }
    void SetSighSound(SoundInstance* sound) { mSighSound = sound; }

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
