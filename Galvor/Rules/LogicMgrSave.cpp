// The rules' part of saved games and replay sync points, and the shot input
// log (taps, Lucky Spin results and ball tracks) appended to a sync point.

#include <set>

#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Objects/ObjectBounds.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

// A level object the rules keep a list or set of; such an entry is never
// null, and the peg sets order by it, so a null reference is refused.
class DataSyncFunc_SyncPegRef {
public:
    void operator()(DataSync& sync, SmartPtr<PhysObj>& obj) const
    {
        DataSync_SyncSmartPtrFactory<PhysObj>(sync, obj);
        if (sync.GetReader() && !obj)
            throw DataReaderException(L"Missing peg in saved rules state.");
    }
};

void Refuse(const wchar_t* what)
{
    throw DataReaderException(std::wstring(L"Bad saved rules state: ") + what);
}

// Reads or writes an int that indexes the rules' tables; a read value
// outside [low, high] is refused before it is stored.
void SyncIndex(DataSync& sync, int& field, int low, int high, const wchar_t* what)
{
    int value = field;
    sync.SyncLong(value);
    if (sync.GetReader() && (value < low || value > high))
        Refuse(what);
    field = value;
}

// Bounds on what a saved state may carry, past anything a real game
// reaches, chosen so that the sums and products the rules make of them
// (a peg's points times the pegs hit, a score plus a shot) stay in range.
// Frames, ticks and other counters only step by small amounts.
constexpr int MAX_COUNTER = 1 << 30;
// A level's score, and the game's that it adds to.
constexpr int MAX_SCORE = 1000000000;
// One shot's points; tripled at most once.
constexpr int MAX_SHOT_SCORE = 100000000;
// A shot's zid points: times the pegs hit, within MAX_SHOT_SCORE * 10.
constexpr int MAX_SHOT_ZID_POINTS = 1000000;
// Pegs one shot hits, and the removal steps that follow it.
constexpr int MAX_PEGS_HIT = 1000;
// The largest score multiplier.
constexpr int MAX_SCORE_MULT = 100;
// The longest wait before the hit pegs go (after a shot that scored).
constexpr int MAX_REMOVE_PEGS_PAUSE = 50;
// Balls a player holds: the overlay's tube holds one record per ball.
constexpr int MAX_BALLS = 1000;
// Duel style shots in a row, one a turn, each worth its bonus times the run:
// far above any level's turns, far below the bonus's overflow.
constexpr int MAX_DUEL_STYLE_REPEAT = 1000;

// The rules' aim in radians: the launcher brings its own angle back within
// two turns either way, and the rules' aim follows it or the shot search's.
constexpr float MAX_AIM_ANGLE = 2.0f * TWO_PI_F;

void SyncCounter(DataSync& sync, int& field, const wchar_t* what)
{
    SyncIndex(sync, field, -MAX_COUNTER, MAX_COUNTER, what);
}

// Reads or writes a float; a read value outside [low, high] (or not finite)
// is refused before it is stored.
void SyncJudged(DataSync& sync, float& field, float low, float high, const char* what)
{
    float value = field;
    sync.SyncFloat(value);
    if (sync.GetReader())
        ObjectBounds::Judge(value, low, high, what);
    field = value;
}

void SyncPlace(DataSync& sync, float& field, const char* what)
{
    SyncJudged(sync, field, -ObjectBounds::PLACE_MAX, ObjectBounds::PLACE_MAX, what);
}

bool Within(int value, int bound)
{
    return value >= -bound && value <= bound;
}

// A game's tallies, which the rules count on from.
void CheckGameStats(const GameStats& stats)
{
    bool sound =
        Within(stats.mShots, MAX_COUNTER) && Within(stats.mBestShot, MAX_SCORE) && Within(stats.mFeverScore, MAX_SCORE);
    for (int n : stats.mFreeBalls)
        sound = sound && Within(n, MAX_COUNTER);
    for (int n : stats.mStyleShots)
        sound = sound && Within(n, MAX_COUNTER);
    if (!sound)
        Refuse(L"game statistics");
}

} // namespace

void LogicMgr::ClickInfo::SyncState(DataSync& sync)
{
    sync.SyncLong(mUpdateCount);
    sync.SyncBoolBit(mUp);
    sync.SyncBoolBit(mFlip);
    sync.EndBit();
}

void LogicMgr::BallPosInfo::SyncState(DataSync& sync)
{
    sync.SyncLong(mUpdateCount);
    sync.SyncLong(mBallKey);
    SyncPlace(sync, mX, "ball track");
    SyncPlace(sync, mY, "ball track");
}

void LogicMgr::ZidHitInfo::SyncState(DataSync& sync)
{
    sync.SyncLong(mUpdateCount);
    sync.SyncLong(mZidType);
    SyncPlace(sync, mX, "zid hit place");
    SyncPlace(sync, mY, "zid hit place");
}

void LogicMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int v = sync.GetVersion();
    int dropped = 0;
    if (reading) {
        mLightningOrb->Reset();
        mBoard->SetGravity(PhysObj::mDefaultGravity);
    }

    int state = mState;
    SyncIndex(sync, state, LOGICSTATE_NONE, LOGICSTATE_ZENSHOT, L"state");
    mState = static_cast<LogicState>(state);
    // Zeroed at each new state and counted up from there.
    SyncIndex(sync, mStateFrame, 0, MAX_COUNTER, L"state frame");
    // A negative countdown would never reach its end, and the shot with it.
    SyncIndex(sync, mRemovePegsCountdown, 0, MAX_REMOVE_PEGS_PAUSE, L"peg removal countdown");

    sync.SyncBoolBit(mHitGoalZid);
    sync.SyncBoolBit(mGotFreeBall);
    sync.SyncBoolBit(mPowerupZidHit);
    sync.SyncBoolBit(mDuel);
    sync.SyncBoolBit(mFirePending);
    sync.SyncBoolBit(mFever);
    sync.SyncBoolBit(mComputer[0]);
    sync.SyncBoolBit(mComputer[1]);
    sync.EndBit();

    sync.SyncBoolBit(mFireFlag);
    sync.SyncBoolBit(mKillTapUsed);
    sync.SyncBoolBit(mShotTouchHeld);
    sync.SyncBoolBit(mShotExtenderPending);
    sync.SyncBoolBit(mNoTapThisTurn);
    sync.SyncBoolBit(mClearAll);
    sync.SyncBoolBit(mShowFlipHint);
    sync.SyncBoolBit(mFlipperSpaceCleared);
    sync.EndBit();

    if (v > 37) {
        // The fever tally's fields are stored only when they are positive.
        bool hasShown = mFeverTallyShown > 0;
        bool hasDelay = mFeverTallyDelay > 0;
        bool hasStart = mFeverStartFrame > 0;
        sync.SyncBoolBit(mClearedAllPegs);
        sync.SyncBoolBit(hasShown);
        sync.SyncBoolBit(hasDelay);
        sync.SyncBoolBit(hasStart);
        sync.SyncBoolBit(mShotScoreFreeBall);
        sync.SyncBoolBit(mTotalMissShown);
        sync.SyncBoolBit(mTripleScore);
        sync.SyncBoolBit(mMagicHat);
        sync.EndBit();
        if (hasShown)
            SyncIndex(sync, mFeverTallyShown, 0, MAX_SHOT_SCORE, L"fever tally");
        if (hasDelay)
            SyncCounter(sync, mFeverTallyDelay, L"fever tally delay");
        if (hasStart)
            SyncCounter(sync, mFeverStartFrame, L"fever start");
    } else if (reading) {
        mFeverTallyShown = 0;
        mFeverTallyDelay = 0;
        mFeverStartFrame = 0;
    }

    SyncIndex(sync, mExtraPowerupPegs, 0, MAX_PEGS_HIT, L"power-up pegs to place");
    SyncJudged(sync, mAimAngle, -MAX_AIM_ANGLE, MAX_AIM_ANGLE, "aim angle");
    SyncIndex(sync, mShotScore, -MAX_SHOT_SCORE, MAX_SHOT_SCORE, L"shot score");
    SyncIndex(sync, mShotZidPoints, 0, MAX_SHOT_ZID_POINTS, L"shot zid points");
    SyncIndex(sync, mScoreMult, 0, MAX_SCORE_MULT, L"score multiplier");
    SyncCounter(sync, mTallyTextId, L"tally text");
    SyncIndex(sync, mCurPlayer, 0, 1, L"current player");
    SyncIndex(sync, mPegsHitCount, 0, MAX_PEGS_HIT, L"pegs hit");
    if (v <= 13)
        sync.SyncLong(dropped);
    if (reading && v <= 19)
        mNoTapThisTurn = true;
    SyncIndex(sync, mGoalZidCount, 0, MAX_PEGS_HIT, L"goal zid count");
    SyncCounter(sync, mBucketRadiusTarget, L"bucket radius");

    if (v > 2) {
        sync.SyncLong(mShotRand1);
        sync.SyncLong(mShotRand2);
        SyncCounter(sync, mTurnTextId, L"turn text");
        SyncCounter(sync, mShotFrames, L"shot frames");
    }
    if (v > 4)
        SyncCounter(sync, mGunLoadState, L"launcher load");
    if (v > 7) {
        SyncCounter(sync, mCharacter[0], L"character");
        SyncCounter(sync, mCharacter[1], L"character");
    }
    if (v > 8) {
        SyncCounter(sync, mScoreTextId, L"score text");
        if (v <= 12)
            sync.SyncLong(dropped);
    }
    if (v > 9) {
        SyncCounter(sync, mComputerSkill[0], L"computer skill");
        SyncCounter(sync, mComputerSkill[1], L"computer skill");
    }
    if (v > 10) {
        SyncCounter(sync, mFlipperStamp, L"flipper stamp");
        SyncCounter(sync, mFlipperHold, L"flipper hold");
        SyncCounter(sync, mComputerTapFrame, L"computer tap");
        SyncCounter(sync, mNudgeFrames, L"nudge frames");
        sync.SyncLong(mSlotResult[0]);
        if (v > 45)
            sync.SyncLong(mSlotResult[1]);
        else if (reading)
            mSlotResult[1] = -1;
    }
    if (v > 12) {
        SyncIndex(sync, mPendingRemoveSteps, -MAX_PEGS_HIT, MAX_PEGS_HIT, L"removal steps");
        SyncIndex(sync, mRemovedZidCount, -MAX_PEGS_HIT, MAX_PEGS_HIT, L"removed zid count");
    } else if (reading) {
        mPendingRemoveSteps = 0;
        mRemovedZidCount = 0;
    }
    if (v > 16)
        SyncCounter(sync, mSpareCountdown, L"spare countdown");
    else if (reading)
        mSpareCountdown = 0;
    if (v > 19)
        SyncCounter(sync, mTripleCounter, L"tripler counter");
    else if (reading)
        mTripleCounter = 0;
    if (v > 22)
        sync.SyncString(mCornerText);
    else if (reading)
        mCornerText.clear();
    if (v > 29) {
        SyncCounter(sync, mFreeBallTextId, L"free ball text");
        SyncCounter(sync, mFlipperZidHits, L"flipper zid hits");
        DataSync_SyncSTLVectorImplSimple(sync, mZidHitLog, DataSyncFunc_SyncClass<ZidHitInfo>(), true);
    } else if (reading) {
        mFreeBallTextId = 0;
        mZidHitLog.clear();
    }
    if (v > 84) {
        LightningOrb& orb = *mLightningOrb;
        SyncCounter(sync, orb.mState, L"lightning orb state");
        SyncCounter(sync, orb.mBaseX, L"lightning orb");
        SyncPlace(sync, orb.mBaseY, "lightning orb place");
        SyncCounter(sync, orb.mX, L"lightning orb");
        SyncPlace(sync, orb.mY, "lightning orb place");
        SyncJudged(sync, orb.mVelY, -ObjectBounds::SPEED_MAX, ObjectBounds::SPEED_MAX, "lightning orb speed");
        SyncPlace(sync, orb.mTopY, "lightning orb place");
        SyncPlace(sync, orb.mRestY, "lightning orb place");
        SyncCounter(sync, orb.mStateTicks, L"lightning orb ticks");
        SyncCounter(sync, orb.mPulseTick, L"lightning orb ticks");
        SyncCounter(sync, orb.mRingTick, L"lightning orb ticks");
        DataSync_SyncSTLVectorImplSimple(sync, orb.mRings, DataSyncFunc_SyncLong(), true);
        sync.SyncBoolBit(mZenFlag);
        sync.EndBit();
        SyncCounter(sync, mZenValue, L"zen value");
    }
    if (v > 30)
        SyncIndex(sync, mMultStepCount, 0, MAX_PEGS_HIT, L"goal pegs hit");
    else if (reading)
        mMultStepCount = 0;
    if (v > 35)
        SyncCounter(sync, mMaxStage, L"furthest stage");
    else if (reading)
        mMaxStage = 10;
    if (v > 39) {
        for (int p = 0; p < 2; ++p) {
            sync.SyncByte(mTriplerTurns[p]);
            sync.SyncByte(mHatTurns[p]);
        }
    } else if (reading) {
        for (int p = 0; p < 2; ++p) {
            mTriplerTurns[p] = 0;
            mHatTurns[p] = 0;
        }
    }
    if (v > 41) {
        SyncCounter(sync, mLevelReplay, L"level replay");
        mGameStats[0].SyncState(sync);
        if (mDuel)
            mGameStats[1].SyncState(sync);
        if (reading) {
            CheckGameStats(mGameStats[0]);
            CheckGameStats(mGameStats[1]);
        }
    }
    if (v > 42)
        sync.SyncShort(mPegsDownCount);
    else if (reading)
        mPegsDownCount = 0;
    if (v > 45)
        sync.SyncByte(mSlotMachineContext);
    else if (reading)
        mSlotMachineContext = mPowerupZidHit ? 1 : 0;
    if (v > 46) {
        bool hasAimDelta = mAimDelta != 0.0f;
        sync.SyncBoolBit(hasAimDelta);
        sync.SyncBoolBit(mFeverSlow);
        sync.SyncBoolBit(mZenTrail);
        sync.SyncBoolBit(mRicocheted);
        sync.SyncBoolBit(mMissedTapTarget);
        sync.SyncBoolBit(mShowClickMarker);
        sync.SyncBoolBit(mEndRewardWait);
        sync.SyncBoolBit(mDunroShown);
        sync.EndBit();
        if (hasAimDelta)
            SyncJudged(sync, mAimDelta, -MAX_AIM_ANGLE, MAX_AIM_ANGLE, "saved aim angle");
    } else if (reading) {
        mFeverSlow = false;
        mZenTrail = false;
        mEndRewardWait = false;
        mDunroShown = false;
    }
    if (v > 50) {
        SyncCounter(sync, mFireTouchX, L"fire touch");
        SyncCounter(sync, mFireTouchY, L"fire touch");
    }
    if (v > 54) {
        dropped = 0;
        sync.SyncLong(dropped);
        SyncCounter(sync, mFreeBallStreak, L"free ball streak");
    } else if (reading) {
        mFreeBallStreak = 0;
    }
    if (v > 55) {
        dropped = 0;
        sync.SyncLong(dropped);
    }
    if (v > 58) {
        SyncIndex(sync, mLevelStartScore[0], -MAX_SCORE, MAX_SCORE, L"level start score");
        SyncIndex(sync, mLevelStartScore[1], -MAX_SCORE, MAX_SCORE, L"level start score");
    } else if (reading) {
        mLevelStartScore[0] = 0;
        mLevelStartScore[1] = 0;
    }
    if (v > 59) {
        SyncCounter(sync, mStyleTextId, L"style text");
        SyncIndex(sync, mStyleScore, -MAX_SHOT_SCORE, MAX_SHOT_SCORE, L"style score");
    } else if (reading) {
        mStyleTextId = 0;
        mStyleScore = 0;
    }
    if (v > 61)
        SyncCounter(sync, mLastStyleFrame, L"last style frame");
    else if (reading)
        mLastStyleFrame = -1000;
    if (v > 63) {
        sync.SyncBoolBit(mZidHitFlag);
        sync.EndBit();
    }
    if (v > 65)
        SyncIndex(sync, mDuelStyleRepeat, 0, MAX_DUEL_STYLE_REPEAT, L"duel style repeat");
    if (v > 84) {
        int goals = NUM_STYLESHOTS;
        sync.SyncLong(goals);
        if (goals < 0)
            Refuse(L"style goal count");
        // Goals past the known kinds are read and dropped so the stream
        // stays aligned.
        for (int i = 0; i < goals; ++i) {
            if (i < NUM_STYLESHOTS) {
                SyncCounter(sync, mStyleGoals[i], L"style goal");
            } else {
                dropped = 0;
                sync.SyncLong(dropped);
            }
        }
        if (reading) {
            std::vector<int> counts;
            DataSync_SyncSTLVectorImplSimple(sync, counts, DataSyncFunc_SyncLong(), true);
            if (counts.size() != static_cast<size_t>(NUM_STYLESHOTS))
                Refuse(L"style shot counts");
            for (int count : counts) {
                if (!Within(count, MAX_COUNTER))
                    Refuse(L"style shot count");
            }
            mStyleShotCounts.swap(counts);
        } else {
            DataSync_SyncSTLVectorImplSimple(sync, mStyleShotCounts, DataSyncFunc_SyncLong(), true);
        }
        SyncIndex(sync, mStyleScoreTotal, -MAX_SCORE, MAX_SCORE, L"style score total");
    }

    DataSync_SyncSmartPtr<PhysObj>(sync, mScoreZid);

    const int powerCount = v > 84 ? 15 : (v > 2 ? 14 : 7);
    for (int p = 0; p < 2; ++p) {
        SyncIndex(sync, mScore[p], -MAX_SCORE, MAX_SCORE, L"score");
        SyncIndex(sync, mBalls[p], 0, MAX_BALLS, L"ball count");
        sync.SyncString(mPlayerName[p]);
        SyncIndex(sync, mCharacterPower[p], POWERUP_NONE, NUM_POWERUPS - 1, L"character power");
        SyncIndex(sync, mGrantedPower[p], POWERUP_NONE, NUM_POWERUPS - 1, L"granted power");
        for (int t = 0; t < powerCount; ++t)
            SyncCounter(sync, mPowerTurns[t][p], L"power turns");
    }

    SyncPlace(sync, mLastZidPos.x, "last zid place");
    SyncPlace(sync, mLastZidPos.y, "last zid place");
    SyncPlace(sync, mLastBallPos.x, "last ball place");
    SyncPlace(sync, mLastBallPos.y, "last ball place");

    if (reading) {
        // Read apart and taken over whole, so that a stream failing half-way
        // leaves no empty entry among the pegs.
        PegList pegs;
        PegList hitPegs;
        PegSet goalPegs;
        PegSet otherPegs;
        DataSync_SyncSTLListImplSimple(sync, pegs, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLListImplSimple(sync, hitPegs, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLSetImplSimple(sync, goalPegs, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLSetImplSimple(sync, otherPegs, DataSyncFunc_SyncPegRef());
        mPegs.swap(pegs);
        mHitPegs.swap(hitPegs);
        mGoalPegsLeft.swap(goalPegs);
        mOtherPegsLeft.swap(otherPegs);
    } else {
        DataSync_SyncSTLListImplSimple(sync, mPegs, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLListImplSimple(sync, mHitPegs, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLSetImplSimple(sync, mGoalPegsLeft, DataSyncFunc_SyncPegRef());
        DataSync_SyncSTLSetImplSimple(sync, mOtherPegsLeft, DataSyncFunc_SyncPegRef());
    }

    // A replay takes the Lucky Spin results from its input log instead.
    if (reading && mReplaying) {
        mSlotResult[0] = -1;
        mSlotResult[1] = -1;
    }
}

void LogicMgr::SyncClickTimes(DataSync& sync)
{
    if (!sync.GetReader()) {
        DataSync_SyncSTLListImplSimple(sync, mClickLog, DataSyncFunc_SyncClass<ClickInfo>());
        sync.SyncLong(mSlotResult[0]);
        sync.SyncLong(mSlotResult[1]);
        DataWriter* writer = sync.GetWriter();
        // Every unwritten record of one ball key forms one track, taken as
        // consecutive update counts from its first.
        for (size_t i = 0; i < mBallPosLog.size(); ++i) {
            if (mBallPosLog[i].mWritten)
                continue;
            const size_t countPos = writer->GetPos();
            int count = 0;
            int key = mBallPosLog[i].mBallKey;
            int first = mBallPosLog[i].mUpdateCount;
            sync.SyncLong(count);
            sync.SyncLong(key);
            sync.SyncLong(first);
            for (size_t j = i; j < mBallPosLog.size(); ++j) {
                BallPosInfo& rec = mBallPosLog[j];
                if (rec.mWritten || rec.mBallKey != key)
                    continue;
                rec.mWritten = true;
                sync.SyncFloat(rec.mX);
                sync.SyncFloat(rec.mY);
                ++count;
            }
            writer->SetLong(static_cast<uint32_t>(count), countPos);
        }
        int end = 0;
        sync.SyncLong(end);
        return;
    }

    const int v = sync.GetVersion();
    DataSync_SyncSTLListImplSimple(sync, mClickLog, DataSyncFunc_SyncClass<ClickInfo>());
    mBallPosLog.clear();
    if (!sync.GetReader()->CanReadBytes(1))
        return;
    sync.SyncLong(mSlotResult[0]);
    if (v > 45)
        sync.SyncLong(mSlotResult[1]);
    if (v <= 23)
        return;
    // Old streams number their tracks in stream order.
    int renumber = v <= 28 ? 0 : -1;
    std::set<BallPosInfo> points;
    for (;;) {
        int count = 0;
        sync.SyncLong(count);
        if (count == 0)
            break;
        if (count < 0)
            throw DataReaderException(L"Bad ball track length.");
        int key = 0;
        int first = 0;
        sync.SyncLong(key);
        sync.SyncLong(first);
        if (renumber >= 0)
            key = renumber++;
        for (int k = 0; k < count; ++k) {
            BallPosInfo rec;
            SyncPlace(sync, rec.mX, "ball track");
            SyncPlace(sync, rec.mY, "ball track");
            // Update counts past the int range wrap as the recorder's do.
            rec.mUpdateCount = static_cast<int>(static_cast<uint32_t>(first) + static_cast<uint32_t>(k));
            rec.mBallKey = key;
            rec.mWritten = false;
            points.insert(rec);
        }
    }
    // The shot consumes the log from the back, earliest last.
    mBallPosLog.reserve(points.size());
    mBallPosLog.assign(points.rbegin(), points.rend());
}

void LogicMgr::WriteClickTimes()
{
    if (mBoard->SyncPoints().empty() || !mBoard->SyncPoints().back())
        return;
    DataSync sync(*mBoard->SyncPoints().back());
    sync.SetVersion(86);
    SyncClickTimes(sync);
}

} // namespace Tando
