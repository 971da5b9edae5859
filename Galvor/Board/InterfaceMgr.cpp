/*
 * Steps the in-game overlay: the tube of waiting balls, the fever lights, the free ball meter, the
 * shown scores, the skin and the texts of the two pods. Update moves the shown values toward those
 * the rules hold, so the display runs behind the real figures until SettleDown or enough updates
 * bring them together. LoadGun starts a ball on its way out of the tube, UpdateBalls carries it
 * and then tells the rules through BallDelivered. The tube's rest is kept in mBallsSettled, which
 * whatever disturbs the balls must clear, or UpdateBalls skips its physics. The saved part is read
 * into a copy and clamped before the overlay takes it.
 */
#include "Galvor/Board/InterfaceMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/BoardTiming.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/HighScoreMgr.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/MarqueeWidget.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

namespace Tando {

namespace {

// Only this many balls from the bottom of the tube are moved by UpdateBalls; those beyond wait in
// mBalls without moving until one leaves.
const int MAX_VISIBLE_BALLS = 25;
// Each ball at rest lowers the tube's floor by 3 pixels, so this cap limits the sinking to 45.
const int MAX_SETTLED_BALLS = 15;
const float TUBE_GRAVITY = 0.15f;
// Pixels per update: far above what falling, the load's kick and a bounce
// give a ball, so a game never meets it; a saved tube of overlapping balls
// thrown hard would otherwise feed each push into the next without end.
const float MAX_TUBE_SPEED = 100.0f;

// The order is the slot number GetSkinImage takes: with group IP_3, slot 0 is IMAGE_IP_3_B.
const char* const SKIN_SUFFIXES[6] = {
    "_B", "_BALLOFRAME", "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME", "_SHOOTERBACK"};

[[noreturn]] void Refuse(const wchar_t* what)
{
    throw DataReaderException(std::wstring(L"Bad saved overlay: ") + what);
}

// The level's file name without folders and extension.
std::string LevelName(const std::string& path)
{
    // Only the last dot is cut, so "levels/a.b.dat" gives "a.b". A path without slash or dot comes
    // back whole.
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Fills a text's "%d" marks from the values in order. The localised text is
// never used as a printf format, so a bad entry cannot read past the values.
std::wstring Fill(const std::wstring& format, std::initializer_list<int> values)
{
    std::wstring out;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            // Once the values run out, a further "%d" stays in the text as it is, and values left
            // over are ignored. "Chal. %d/%d" with 2 and 5 gives "Chal. 2/5", and "%%" gives one
            // percent sign.
            if (format[i + 1] == L'd' && value != values.end()) {
                out += std::to_wstring(*value++);
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace

Image* GetBallImage()
{
    return Res().IMAGE_INT_BALL;
}

int GetBallSpacing()
{
    return Tando::Layout().BALL_SPACING;
}

int GetMaxVisibleBalls()
{
    return MAX_VISIBLE_BALLS;
}

InterfaceMgr::InterfaceMgr(Board* board)
    : mHost(board ? board->GetHost() : nullptr),
      mBoard(board)
{
    Clear();
}

InterfaceMgr::~InterfaceMgr()
{
    if (!mHost || mSkinGroup.empty())
        return;
    // A board that left the screen goes after the one that replaced it was
    // made: that one may wear the same skin, which must stay.
    const Board* current = mHost->CurrentBoard();
    if (current && current != mBoard && current->GetInterfaceMgr() && current->GetInterfaceMgr() != this &&
        current->GetInterfaceMgr()->mSkinGroup == mSkinGroup)
        return;
    mHost->ResourceMgr()->DeleteResources(mSkinGroup);
    mHost->ReleaseSharedImages();
}

// Brings the running state back to a fresh board's. The skin and the stage and level numbers stay,
// since UpdateInterfaceColor and InitLevel set those.
void InterfaceMgr::Clear()
{
    mTick = 0;
    // Starting on the panel the board wants keeps UpdateBallotron from playing its cover animation
    // at once.
    mTubePanel = mBoard ? mBoard->BallotronPanel() : 0;
    mCoverState = 0;
    mCoverTick = -1;
    // -1 means that no shot is under way; 0 cannot serve, as it is a real count of goals gone.
    mFeverLevel = -1;
    mFeverChasePos = -1;
    mFeverBlinkLevel = -1;
    mFeverChaseTick = 0;
    mFeverBlinkTick = 0;
    mFeverMultBlinkTick = 0;
    mFeverTick = 0;
    mFreeBallShown = 0;
    mFreeBallTarget = 0;
    mFreeBallPeak = 0;
    mFreeBallBlinkTick = 0;
    mLoadTick = 0;
    mFloorOffset = 0;
    mPendingBottomBall = 0;
    mTopScore = 0;
    mTopScoreName.clear();
    mBallsSettled = true;
    mFreeBallHighlight = false;
    for (int p = 0; p < 2; ++p) {
        mDisplayScore[p] = 0;
        mPlayerText[p].clear();
        mPlayerTextTick[p] = 0;
        mScoreBlinkTick[p] = 0;
    }
    mScoreUpdateDelay = 0;
    mSettledBalls = 0;
    mShownSettledBalls = 0;
    mAdventureScore = 0;
    mBalls.clear();
}

void InterfaceMgr::InitLevel()
{
    UpdateHighScore(false);
    // The host counts stages and levels from 0, the pod's text from 1.
    mStageNum = (mHost ? mHost->Stage() : 0) + 1;
    mLevelNum = (mHost ? mHost->Level() : 0) + 1;
}

int InterfaceMgr::GoalsGone() const
{
    // Counts cleared goals out of 25, the same number as the fever lights: 18 left gives 7.
    // Without rules it is 0.
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    return logic ? 25 - logic->GetGoalPegsLeft() : 0;
}

int InterfaceMgr::RealScore(int player) const
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    return logic ? logic->Score(player) : 0;
}

void InterfaceMgr::Update()
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    // Going back to 0 at the largest int avoids a signed overflow.
    mTick = mTick == 2147483647 ? 0 : mTick + 1;
    for (int p = 0; p < 2; ++p) {
        // In these timers 0 means off and a start sets 1, so a timer only advances once started. A
        // text's tick runs through 300 and then switches itself off.
        if (mPlayerTextTick[p] != 0 && ++mPlayerTextTick[p] > 300)
            mPlayerTextTick[p] = 0;
        if (mScoreBlinkTick[p] != 0 && ++mScoreBlinkTick[p] > 119)
            mScoreBlinkTick[p] = 0;
    }
    UpdateScoreDisp();
    // The waiting ball comes in before UpdateBalls runs, so it takes part in this same update's
    // movement.
    if (mPendingBottomBall != 0 && --mPendingBottomBall == 0)
        AddBottomBall(0);
    UpdateShotMeter();
    UpdateBalls();
    UpdateDial();
    if (mFeverBlinkTick != 0 && ++mFeverBlinkTick >= OVERLAY_FEVER_BLINK)
        mFeverBlinkTick = 0;
    if (mFeverMultBlinkTick != 0 && ++mFeverMultBlinkTick > OVERLAY_FEVER_MULT_BLINK)
        mFeverMultBlinkTick = 0;

    // The running mark over the lights earned in this shot.
    if (mFeverLevel != -1 && ++mFeverChaseTick == OVERLAY_FEVER_CHASE_STEP) {
        mFeverChaseTick = 0;
        const int n = GoalsGone();
        // The mark runs from the shot's starting count to the last light earned and starts over.
        // With 5 goals gone at the start and 8 now it shows 5, 6, 7, then returns to 5; the tick
        // set to -30 holds it there for 40 updates before the next step.
        if (mFeverLevel < n) {
            mFeverChasePos = mFeverChasePos == -1 ? mFeverLevel : mFeverChasePos + 1;
            if (mFeverChasePos >= n) {
                mFeverChasePos = mFeverLevel;
                mFeverChaseTick = -OVERLAY_FEVER_CHASE_REST;
            }
        } else {
            mFeverChasePos = -1;
        }
    }

    const bool fever = logic && logic->InFever();
    // The fast-forward and replay covers open before a shot, and in the fever while the board is
    // not zoomed. A state of 0 is fully open and 10 fully shut, so a full swing takes ten updates.
    const bool open =
        (logic && logic->State() == LOGICSTATE_PRESHOT) || (fever && (!mBoard || mBoard->ZoomAmount() == 0.0f));
    const int step = open ? -1 : 1;
    mFfwdCoverState = std::clamp(mFfwdCoverState + step, 0, 10);
    mReplayCoverState = std::clamp(mReplayCoverState + step, 0, 10);

    // One call in five updates slows the panel's cover to a fifth of the update rate.
    if (mTick % 5 == 0)
        UpdateBallotron();

    if (mFeverTick != 0) {
        ++mFeverTick;
        // Every sixth light is held at 20 while its phase lasts and then fades by 1 an update.
        // Phase 2 lights 2, 8, 14 and 20 for ten updates; they need twenty more to go dark, so the
        // two lit before them still glow as a tail.
        const int phase = (mFeverTick / OVERLAY_FEVER_LIGHT_STEP) % 6;
        for (int i = 0; i < 25; ++i) {
            if (i % 6 == phase)
                mFeverLights[i] = 20;
            else if (mFeverLights[i] > 0)
                --mFeverLights[i];
        }
    }

    // This comes last so that the texts take the scores this update has just moved.
    if (mMarqueesDirty)
        UpdateMarquees();
}

// ---- saved block ----

void InterfaceMgr::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading) {
        // The lights are not in the saved block; they start dark and Update rebuilds them from
        // mFeverTick.
        for (int& light : mFeverLights)
            light = 0;
    }
    // Saves up to version 4 hold no overlay block. Reading on here would take bytes that belong to
    // whatever follows.
    if (sync.GetVersion() <= 4)
        return;
    SyncSaved(sync);
}

void InterfaceMgrSaved::SyncSaved(DataSync& sync)
{
    // A reader fills a copy; the overlay takes it only when the whole block
    // was read and sound.
    if (sync.GetReader()) {
        InterfaceMgrSaved staged = *this;
        staged.SyncBlock(sync);
        *this = std::move(staged);
    } else {
        SyncBlock(sync);
    }
}

// Reading and writing share these calls, so their order is the save format. A new field needs its
// own version test at the end of the block, and a value for older saves where the one already held
// will not do.
void InterfaceMgrSaved::SyncBlock(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    const int v = sync.GetVersion();
    sync.SyncBoolBit(mBallsSettled);
    sync.SyncBoolBit(mFreeBallHighlight);
    sync.EndBit();
    sync.SyncLong(mFeverLevel);
    sync.SyncLong(mFeverBlinkTick);
    sync.SyncLong(mTopScore);
    sync.SyncLong(mFreeBallShown);
    sync.SyncLong(mFreeBallTarget);
    sync.SyncLong(mFreeBallBlinkTick);
    sync.SyncLong(mLoadTick);
    sync.SyncLong(mFloorOffset);
    sync.SyncLong(mPendingBottomBall);

    uint32_t count = static_cast<uint32_t>(mBalls.size());
    sync.SyncLong(count);
    if (reading) {
        // Each ball is two floats: a count the bytes left cannot hold is
        // refused before anything is made for it.
        DataReader* reader = sync.GetReader();
        // The first test also keeps count * 8 within an int: 0x0FFFFFFF * 8 is 2147483640, just
        // below the largest one.
        if (count > 0x0FFFFFFFu || !reader->CanReadBytes(static_cast<int>(count * 8u)))
            Refuse(L"ball count");
        mBalls.assign(count, BallInfo());
    }
    for (BallInfo& ball : mBalls) {
        sync.SyncFloat(ball.mY);
        sync.SyncFloat(ball.mVelY);
        // The finite test is needed beside the limits because a NaN compares false with everything
        // and would slip through both them and the clamp below.
        if (reading && (!std::isfinite(ball.mY) || !std::isfinite(ball.mVelY) || std::fabs(ball.mY) > 1.0e6f ||
                        std::fabs(ball.mVelY) > 1.0e6f))
            Refuse(L"ball position");
        if (reading)
            ball.mVelY = std::clamp(ball.mVelY, -MAX_TUBE_SPEED, MAX_TUBE_SPEED);
    }

    // A block too old for these fields leaves them as they were before the read, since the staged
    // copy starts from the present overlay. The later else branches are for fields that must not
    // carry over.
    if (v > 6) {
        sync.SyncLong(mFeverChasePos);
        sync.SyncLong(mFeverChaseTick);
        sync.SyncLong(mFeverBlinkLevel);
    }
    if (v > 7) {
        sync.SyncString(mTopScoreName);
        sync.SyncLong(mStageNum);
        sync.SyncLong(mLevelNum);
    }
    if (v > 8) {
        sync.SyncLong(mDisplayScore[0]);
        sync.SyncLong(mDisplayScore[1]);
        sync.SyncLong(mScoreUpdateDelay);
    }
    if (v > 26) {
        for (int p = 0; p < 2; ++p) {
            sync.SyncLong(mPlayerTextTick[p]);
            sync.SyncString(mPlayerText[p]);
        }
        sync.SyncLong(mSettledBalls);
        sync.SyncLong(mShownSettledBalls);
    }
    if (v > 33)
        sync.SyncLong(mFeverTick);
    else if (reading)
        mFeverTick = 0;
    if (v > 40) {
        sync.SyncShort(mScoreBlinkTick[0]);
        sync.SyncShort(mScoreBlinkTick[1]);
    } else if (reading) {
        mScoreBlinkTick[0] = 0;
        mScoreBlinkTick[1] = 0;
    }
    if (v > 41)
        sync.SyncLong(mAdventureScore);
    else if (reading)
        mAdventureScore = 0;
    // Older saves have no peak, so it starts level with the meter and not at one left from the
    // game before.
    if (v > 53)
        sync.SyncLong(mFreeBallPeak);
    else if (reading)
        mFreeBallPeak = mFreeBallShown;

    if (reading) {
        // The stack never counts more balls at rest than the tube shows.
        mSettledBalls = std::clamp(mSettledBalls, 0, MAX_SETTLED_BALLS);
        mShownSettledBalls = std::clamp(mShownSettledBalls, 0, MAX_SETTLED_BALLS);
        // Waits count down to 0; a ball loads over at most 61 ticks; the
        // floor sinks a ball's spacing for each ball added below and rises
        // back: a tube's worth of balls is more than any game adds.
        mScoreUpdateDelay = std::max(mScoreUpdateDelay, 0);
        mPendingBottomBall = std::clamp(mPendingBottomBall, 0, OVERLAY_BOTTOM_BALL_MAX_WAIT);
        mLoadTick = std::clamp(mLoadTick, 0, 61);
        mFloorOffset = std::clamp(mFloorOffset, 0, MAX_VISIBLE_BALLS * GetBallSpacing());
        // Blinks and texts run their ticks up to their ends; the fever's
        // marks are indexes from -1 (none), its tick counts the fever's
        // updates: bounds far above any game's, far below overflow.
        for (int p = 0; p < 2; ++p) {
            mPlayerTextTick[p] = std::clamp(mPlayerTextTick[p], 0, 300);
            mScoreBlinkTick[p] = std::clamp(mScoreBlinkTick[p], 0, 119);
        }
        mFeverBlinkTick = std::clamp(mFeverBlinkTick, 0, 179);
        mFreeBallBlinkTick = std::clamp(mFreeBallBlinkTick, 0, 399);
        // Update tests this tick for being equal to 10. A value already past 9 would step over the
        // test and the mark would stand still, so the range ends at 9; -30 is where a rest begins.
        mFeverChaseTick = std::clamp(mFeverChaseTick, -30, 9);
        mFeverTick = std::clamp(mFeverTick, 0, 1 << 30);
        mFeverLevel = std::clamp(mFeverLevel, -1, 1 << 20);
        mFeverChasePos = std::clamp(mFeverChasePos, -1, 1 << 20);
        mFeverBlinkLevel = std::clamp(mFeverBlinkLevel, -1, 1 << 20);
    }
    // The pods' texts are not saved; the next Update makes them again from the values read.
    mMarqueesDirty = true;
}

// ---- ball tube ----

int InterfaceMgr::GetNumVisibleBalls() const
{
    return std::min(MAX_VISIBLE_BALLS, GetNumBalls());
}

int InterfaceMgr::GetTopBallY() const
{
    // With more than 25 balls the last one is outside the moving part and its position means
    // nothing on screen, so -1 is given as for an empty tube.
    if (mBalls.empty() || GetNumBalls() > MAX_VISIBLE_BALLS)
        return -1;
    return static_cast<int>(mBalls.back().mY);
}

int InterfaceMgr::GetBallBottom() const
{
    // Y grows downward, so a larger value is a lower floor. During a load the floor sinks 2 pixels
    // a tick to 40 at tick 20, stands at 18 on tick 21 and is back at tick 30. With 10 balls at
    // rest and tick 15 the result is 410 + 30 + 30 = 470.
    int bottom = 410 + 3 * mShownSettledBalls + mFloorOffset;
    if (mLoadTick != 0) {
        if (mLoadTick <= OVERLAY_BALL_LOAD_KICK)
            bottom += 2 * mLoadTick;
        else if (mLoadTick < OVERLAY_BALL_LOAD_RISE_END)
            bottom += 2 * (OVERLAY_BALL_LOAD_RISE_END - mLoadTick);
    }
    return bottom;
}

int InterfaceMgr::GetBallX() const
{
    return Tando::Layout().INTERFACE_MGR_GETBALL_X;
}

void InterfaceMgr::SetNumBalls(int n)
{
    n = std::max(n, 0);
    mBalls.assign(static_cast<size_t>(n), BallInfo());
    // The counts at rest and the floor offset must be set before GetBallBottom is asked, as it
    // works from them. 20 balls give 15 at rest and, with no load running, a floor at 455.
    mSettledBalls = std::min(n, MAX_SETTLED_BALLS);
    mShownSettledBalls = mSettledBalls;
    mFloorOffset = 0;
    float y = static_cast<float>(GetBallBottom());
    // Index 0 is the lowest ball and each further one stands a spacing higher. The whole file
    // relies on this order.
    for (BallInfo& ball : mBalls) {
        ball.mY = y;
        ball.mVelY = 0.0f;
        y -= static_cast<float>(GetBallSpacing());
    }
    mBallsSettled = true;
}

void InterfaceMgr::AddTopBalls(int n)
{
    if (n <= 0)
        return;
    mBallsSettled = false;
    // The fuller the tube, the shorter the fall and the earlier the sound. One ball added to 5
    // gives (9 - 5 + 1) * 4 + 20 = 40; added to 15 it gives 0, and beyond that the negative delay
    // drops the sound. Three or more balls at once make none.
    const int delay = (9 - GetNumBalls() + n) * 4 + 20;
    if (delay >= 0 && n <= 2 && mBoard && mBoard->GetSoundMgr())
        mBoard->GetSoundMgr()->AddSoundDelay(Res().SOUND_ADD_BALL, delay, 1);
    // New balls start above the tube's top, a spacing apart, and fall in through UpdateBalls.
    float y = 100.0f;
    for (int i = 0; i < n; ++i) {
        BallInfo ball;
        ball.mY = y;
        mBalls.push_back(ball);
        y -= static_cast<float>(GetBallSpacing());
    }
}

void InterfaceMgr::AddBottomBall(int delay)
{
    mBallsSettled = false;
    // There is room for one waiting ball only, so an earlier one comes in now and is not lost. The
    // wait is cleared before the inner call, which therefore does not recurse again.
    if (mPendingBottomBall != 0) {
        mPendingBottomBall = 0;
        AddBottomBall(0);
    }
    if (delay > 0) {
        mPendingBottomBall = delay;
        return;
    }
    // Added at the back and turned to the front: inserting at the front
    // trips a false null-dereference warning of the optimising build.
    mBalls.emplace_back();
    // This turns the order from a, b, c, new into new, a, b, c, keeping the rest of the stack in
    // order.
    std::rotate(mBalls.rbegin(), mBalls.rbegin() + 1, mBalls.rend());
    // The floor sinks by one spacing to make room under the stack, and UpdateBalls raises it
    // again, lifting the balls. The new ball's position is read after this line so that it lies on
    // the sunken floor.
    mFloorOffset += GetBallSpacing();
    mBalls[0].mY = static_cast<float>(GetBallBottom());
    const int visible = GetNumVisibleBalls();
    for (int i = 0; i < visible; ++i)
        mBalls[static_cast<size_t>(i)].mVelY = -1.0f;
}

void InterfaceMgr::LoadGun()
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    // With no ball to travel, the rules hear of the delivery at once; otherwise no later update
    // would report it.
    if (mBalls.empty()) {
        if (logic)
            logic->BallDelivered();
        return;
    }
    // Without clearing this flag UpdateBalls would take its early way out and end the load without
    // moving a ball.
    mBallsSettled = false;
    mLoadTick = 1;
}

// Moves the tube by one update: floor, load kick, lowest ball, then the others upward, so each
// ball is tested against the one below at its new place. After that come the count at rest, the
// leaving ball and the test for rest.
void InterfaceMgr::UpdateBalls()
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    if (mBalls.empty() || mBallsSettled) {
        if (mLoadTick != 0) {
            if (logic)
                logic->BallDelivered();
            mLoadTick = 0;
        }
        // An empty tube is at rest once no ball waits to come in below: the
        // shot's end waits for it.
        if (mPendingBottomBall == 0)
            mBallsSettled = true;
        return;
    }
    // The floor added for a ball from below comes back 3 pixels an update, so a spacing of 18 is
    // made up in six.
    mFloorOffset = std::max(mFloorOffset - 3, 0);
    const int visible = GetNumVisibleBalls();
    // At tick 20 the top visible ball is thrown up at 15 pixels an update while the others only
    // hop at 1.5. Negative speeds go up.
    if (mLoadTick != 0 && ++mLoadTick == OVERLAY_BALL_LOAD_KICK) {
        for (int i = 0; i < visible; ++i)
            mBalls[static_cast<size_t>(i)].mVelY = i == visible - 1 ? -15.0f : -1.5f;
    }
    const float floor = static_cast<float>(GetBallBottom());
    // This is the most balls that may count as resting. From the kick on the leaving ball is taken
    // off: 10 balls give 10 and then 9, 20 balls give 15 and then 14.
    int c = std::min(GetNumBalls(), MAX_SETTLED_BALLS);
    if (mLoadTick >= OVERLAY_BALL_LOAD_KICK)
        --c;
    if (c == 0)
        mSettledBalls = 0;

    bool falling = false;
    BallInfo& bottom = mBalls[0];
    bottom.mY += bottom.mVelY;
    if (bottom.mY > floor) {
        bottom.mY = floor;
        // A landing returns 35 percent of the speed upward: 4 becomes -1.4. Below 1 the ball
        // stops, or it would bounce in ever smaller steps and never come to rest.
        bottom.mVelY = std::fabs(bottom.mVelY) < 1.0f ? 0.0f : bottom.mVelY * -0.35f;
        mSettledBalls = std::max(mSettledBalls, 1);
    } else if (bottom.mY < floor) {
        bottom.mVelY += TUBE_GRAVITY;
        falling = true;
    }
    const float spacing = static_cast<float>(GetBallSpacing());
    for (int i = 1; i < visible; ++i) {
        BallInfo& b = mBalls[static_cast<size_t>(i - 1)];
        BallInfo& a = mBalls[static_cast<size_t>(i)];
        // What is left between the lower ball and this one after its move, beyond the spacing.
        // With a spacing of 18, the lower ball resting at 440 and this one at 420 falling at 3, it
        // is 440 - 423 - 18 = -1, an overlap. This ball is then set to 422 and u is 3 * 0.375 =
        // 1.125, which pushes it up and the lower one down.
        const float gap = b.mY - (a.mY + a.mVelY) - spacing;
        if (gap < 0.0f) {
            a.mY = b.mY - spacing;
            float u = (std::fabs(a.mVelY) + std::fabs(b.mVelY)) * 0.375f;
            // Weak pushes are dropped so that a stack in contact can lose its last speed; the test
            // for rest asks for exactly 0.
            if (u < 1.0f)
                u = 0.0f;
            if (a.mVelY > 0.0f)
                a.mVelY = 0.0f;
            if (b.mVelY < 0.0f)
                b.mVelY = 0.0f;
            a.mVelY = std::max(a.mVelY - u, -MAX_TUBE_SPEED);
            b.mVelY = std::min(b.mVelY + u, MAX_TUBE_SPEED);
            // A ball counts as resting only while nothing below it is falling; a gap above 5
            // pixels marks the fall for all those higher up.
            if (!falling)
                mSettledBalls = std::max(mSettledBalls, i + 1);
        } else {
            if (gap > 5.0f)
                falling = true;
            a.mVelY += TUBE_GRAVITY;
            a.mY += a.mVelY;
        }
    }
    // The count is cut to its limit, and one more than 3 behind jumps up to it: with a limit of
    // 10, a count of 6 becomes 10 while 7 waits for contacts.
    if (mSettledBalls > c)
        mSettledBalls = c;
    else if (mSettledBalls > 0 && c - mSettledBalls > 3)
        mSettledBalls = c;

    // The ball leaves once it has risen above 130 after the kick. The tick limit lets it go even
    // if it never gets there, so the rules do not wait for it without end.
    if ((mLoadTick > OVERLAY_BALL_LOAD_KICK && mBalls[static_cast<size_t>(visible - 1)].mY < 130.0f) ||
        mLoadTick > OVERLAY_BALL_LOAD_LIMIT) {
        mLoadTick = 0;
        mBalls.erase(mBalls.begin() + (visible - 1));
        // In a tube of more than 25 the erase moves the first hidden ball into the visible part.
        // It has not been simulated, so it gets a place at the top and no speed.
        if (GetNumBalls() >= MAX_VISIBLE_BALLS) {
            BallInfo& shown = mBalls[MAX_VISIBLE_BALLS - 1];
            shown.mY = 130.0f;
            shown.mVelY = 0.0f;
        }
        if (logic)
            logic->BallDelivered();
    }

    // The tube rests only with its floor back, no load, no ball waiting and no speed among the
    // visible balls. An empty tube passes the speed test.
    if (mFloorOffset == 0 && mLoadTick == 0 && mPendingBottomBall == 0) {
        bool still = true;
        const int shown = GetNumVisibleBalls();
        for (int i = 0; i < shown; ++i)
            still = still && mBalls[static_cast<size_t>(i)].mVelY == 0.0f;
        mBallsSettled = still;
    }
    if (mShownSettledBalls != mSettledBalls) {
        // The shown count follows one ball an update, so the floor moves 3 pixels at a time and
        // does not jump. Each step moves the floor, which is why the tube is marked unsettled
        // again.
        mShownSettledBalls += mShownSettledBalls < mSettledBalls ? 1 : -1;
        if (mShownSettledBalls == mSettledBalls && mShownSettledBalls > c)
            mSettledBalls = c;
        mBallsSettled = false;
    }
}

// ---- meters and scores ----

void InterfaceMgr::BeginShot()
{
    // The count at the shot's start is what the running mark and the fever blink measure from.
    mFeverLevel = GoalsGone();
    mFreeBallBlinkTick = 0;
    mFreeBallHighlight = false;
    mFeverChasePos = -1;
}

void InterfaceMgr::EndShot()
{
    mFeverLevel = -1;
    mFeverChasePos = -1;
    // Only the target drops; UpdateShotMeter then drains the shown value step by step.
    mFreeBallTarget = 0;
}

void InterfaceMgr::DoFeverBlink()
{
    if (mFeverLevel == -1)
        return;
    mFeverBlinkTick = 1;
    // The level is copied because EndShot sets mFeverLevel to -1 while the blink may still be
    // running.
    mFeverBlinkLevel = mFeverLevel;
}

void InterfaceMgr::DoFever()
{
    mFeverTick = 1;
    for (int& light : mFeverLights)
        light = 0;
}

void InterfaceMgr::AddScoreUpdateDelay(int n)
{
    // Delays do not add up, the longer one stands: 50 followed at once by 30 stays 50.
    if (n > mScoreUpdateDelay)
        mScoreUpdateDelay = n;
}

void InterfaceMgr::SettleDown()
{
    // The shown scores jump to the real ones without counting. The high score is checked
    // afterwards because it compares the shown score.
    mDisplayScore[0] = RealScore(0);
    mDisplayScore[1] = RealScore(1);
    CheckHighScoreSync();
}

bool InterfaceMgr::IsScoreAccurate() const
{
    return mDisplayScore[0] == RealScore(0) && mDisplayScore[1] == RealScore(1);
}

void InterfaceMgr::UpdateScoreDisp()
{
    // The wait holds both players' scores.
    if (mScoreUpdateDelay > 0) {
        --mScoreUpdateDelay;
        return;
    }
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    const bool levelDone = logic && logic->State() == LOGICSTATE_LEVELDONE;
    for (int p = 0; p < 2; ++p) {
        // A saved game's scores may be any numbers: the gap is taken wide,
        // and the shown score only moves between its old value and the real one.
        int64_t s = mDisplayScore[p];
        const int64_t r = RealScore(p);
        if (s < r) {
            const int64_t g = r - s;
            // The step shrinks with the gap, so a score runs fast and lands slowly. A gap of 250
            // goes 150, 50 and then down by tens, seven updates in all. A finished level uses 5000
            // throughout, and std::min stops at the real score.
            int add = 10;
            if (levelDone || g > 100000)
                add = 5000;
            else if (g > 10000)
                add = 1000;
            else if (g > 1000)
                add = 200;
            else if (g > 100)
                add = 100;
            s = std::min(s + add, r);
        } else if (s > r) {
            // A large fall takes two steps in one update: a gap of 101000 loses 5000 and then
            // 1000. std::max keeps it from passing the real score.
            int64_t g = s - r;
            if (g > 100000) {
                s -= 5000;
                g = s - r;
            }
            s -= g > 10000 ? 1000 : g > 1000 ? 200 : g > 100 ? 100 : 10;
            s = std::max(s, r);
        }
        mDisplayScore[p] = static_cast<int>(s);
        if (p == 0)
            CheckHighScoreSync();
        if (s == r)
            mMarqueesDirty = true;
    }
}

void InterfaceMgr::UpdateShotMeter()
{
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    if (logic && logic->State() == LOGICSTATE_SHOT && !logic->InFever()) {
        const int v = logic->ShotScore();
        // The highest mark is tested first, so a shot passing several goes straight to the top
        // one. A meter at 30000 with a shot of 80000 jumps to 75000; the next update sets the
        // target to 80000 and it climbs from there. The second half of each test makes the jump
        // happen once on the way up.
        if (v > 124999 && mFreeBallShown <= 124999) {
            mFreeBallShown = mFreeBallTarget = 125000;
            mFreeBallHighlight = true;
        } else if (v > 74999 && mFreeBallShown <= 74999) {
            mFreeBallShown = mFreeBallTarget = 75000;
            mFreeBallHighlight = true;
        } else if (v > 24999 && mFreeBallShown <= 24999) {
            mFreeBallShown = mFreeBallTarget = 25000;
            mFreeBallHighlight = true;
        } else {
            mFreeBallTarget = v;
        }
        if (v > mFreeBallPeak)
            mFreeBallPeak = v;
    }
    if (mFreeBallBlinkTick != 0 && ++mFreeBallBlinkTick >= OVERLAY_FREE_BALL_BLINK) {
        mFreeBallBlinkTick = 0;
        if (mFreeBallShown == 0)
            mFreeBallPeak = 0;
    }
    // Taken wide as the score's: a saved game's values may be any numbers.
    int64_t shown = mFreeBallShown;
    const int64_t target = mFreeBallTarget;
    if (shown < target) {
        const int64_t g = target - shown;
        const int add = g > 100000 ? 5000 : g > 25000 ? 1000 : g > 1000 ? 200 : g > 100 ? 100 : 10;
        shown = std::min(shown + add, target);
    } else if (shown > target) {
        int64_t g = shown - target;
        if (g > 100000) {
            shown -= 5000;
            g = shown - target;
        }
        // Draining has two speeds: from 26000 to 0 one update takes 1000 and the remaining 25000
        // go in steps of 200, another 125 updates.
        shown -= g > 25000 ? 1000 : 200;
        shown = std::max(shown, target);
    }
    mFreeBallShown = static_cast<int>(shown);
    if (mFreeBallShown == 0) {
        mFreeBallHighlight = false;
        // While the free ball blink runs the peak outlives an empty meter; the end of the blink
        // above clears it then.
        if (mFreeBallBlinkTick == 0)
            mFreeBallPeak = 0;
    } else if (mFreeBallShown > 24999) {
        mFreeBallHighlight = true;
    }
}

void InterfaceMgr::UpdateHighScore(bool)
{
    const PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    mAdventureScore = profile ? profile->GetmAdventureScore() : 0;
    // Set before the early returns, so a board without a name or scores is left with 0, which
    // MakeMarqueeTexts takes as no top score to show.
    mTopScore = 0;
    mTopScoreName.clear();
    if (!mBoard || !mHost || !mHost->HighScores())
        return;
    const std::string name = LevelName(mBoard->LevelName());
    if (name.empty())
        return;
    const HighScoreMgr::ScoreList* list = mHost->HighScores()->GetScores(name, false, -1);
    if (!list || list->empty())
        return;
    // The first entry is taken as the best, so this depends on the order of the list GetScores
    // gives.
    mTopScore = list->front().mScore;
    mTopScoreName = list->front().mName;
}

void InterfaceMgr::CheckHighScoreSync()
{
    // A level without a recorded top score stays at 0. Otherwise the top score rises together with
    // the shown score once that has passed it, not when the real score does.
    if (mTopScore <= 0 || mDisplayScore[0] <= mTopScore)
        return;
    if (mBoard && mBoard->GetGameMode() == GameMode::DirectLaunch)
        return;
    mTopScore = mDisplayScore[0];
    const PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    if (profile)
        mTopScoreName = profile->mName;
}

// ---- panel, dial, skin and stage colour ----

void InterfaceMgr::UpdateBallotron()
{
    const int wanted = mBoard ? mBoard->BallotronPanel() : 0;
    // A cover already moving is let finish even if the wanted panel has changed back.
    if (mTubePanel == wanted && mCoverTick < 0)
        return;
    const int closed = static_cast<int>(Tando::Layout().INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED);
    // The states are start, closing, swapped and opening; the panel changes only in the call that
    // finds the cover shut. With a closed position of 3 a change takes ten calls: one to start,
    // three to close, one to swap, one to turn round, three to open and one to end.
    switch (mCoverState) {
    case 0:
        mCoverState = 1;
        mCoverTick = 0;
        break;
    case 1:
        if (mCoverTick < closed) {
            ++mCoverTick;
        } else {
            mCoverState = 2;
            mTubePanel = wanted;
        }
        break;
    case 2: mCoverState = 3; break;
    default:
        if (mCoverTick > 0) {
            --mCoverTick;
        } else {
            mCoverState = 0;
            mCoverTick = -1;
        }
        break;
    }
}

void InterfaceMgr::UpdateDial()
{
    if (!mBoard || !mBoard->Dial())
        return;
    Board::DialObj& dial = *mBoard->Dial();
    if (mTubePanel != 1) {
        dial.mLastY = -1;
        return;
    }
    LogicMgr* logic = mBoard->GetLogicMgr();
    // A dial let go keeps turning the aim, at a fifth of the rate in the zoom, and loses about 6
    // percent an update: 100, 94, 88, 82. Integer division cuts toward 0, so it does stop, from
    // either direction.
    if (!dial.mHeld && dial.mDelta != 0) {
        if (logic) {
            const float turn = static_cast<float>(dial.mDelta);
            logic->MouseWheel(mBoard->IsZindleZoom() ? turn * 0.2f : turn);
        }
        dial.mDelta = dial.mDelta * 94 / 100;
    }
    if (mBoard->GetGun()) {
        // The gun's angle in whole degrees sets the dial's picture: 40 becomes -40 and a scroll of
        // -80, 170 becomes 190 and a scroll of 380, and negative angles are only doubled.
        int a = static_cast<int>(mBoard->GetGun()->mAngle * 180.0f / PI_F);
        if (a > 150)
            a = 360 - a;
        else if (a > 0)
            a = -a;
        dial.mScroll = 2 * a;
    }
}

void InterfaceMgr::UpdateInterfaceColor()
{
    CharacterMgr* characters = mBoard ? mBoard->GetCharacterMgr() : nullptr;
    const int c = characters ? characters->GetCurCharacter() : 0;
    // 16 characters hold "IP_", the ten digits of the largest int and the end mark.
    char group[16];
    if (c > 0)
        std::snprintf(group, sizeof group, "IP_%d", c);
    else
        std::snprintf(group, sizeof group, "IP");
    ResourceManager* manager = mHost ? mHost->ResourceMgr() : nullptr;
    if (manager) {
        if (manager->IsGroupLoaded(group)) {
            // With the same skin already loaded the image ids still hold, so calling this often
            // costs little. A group loaded by someone else is not loaded again, only its ids are
            // looked up below.
            if (mSkinGroup == group)
                return;
        } else {
            if (!mSkinGroup.empty()) {
                manager->DeleteResources(mSkinGroup);
                mHost->ReleaseSharedImages();
            }
            if (!manager->LoadResources(group))
                Log(LogLevel::Error, "Overlay", "skin group %s failed to load: %s", group,
                    manager->GetErrorText().c_str());
            if (!ExtractResourcesByName(manager, group, true))
                Log(LogLevel::Error, "Overlay", "skin group %s failed to bind", group);
        }
    }
    mSkinGroup = group;
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::string("IMAGE_") + group + SKIN_SUFFIXES[i];
        mSkinImageIds[i] = GetIdByStringId(name.c_str());
    }
}

Image* InterfaceMgr::GetSkinImage(int slot) const
{
    if (slot < 0 || slot >= 6)
        return nullptr;
    return GetImageById(mSkinImageIds[slot]);
}

// Finds the level's stage by name, falling back to the first stage of the range, and has the skin
// follow the character.
void InterfaceMgr::SyncStageNum()
{
    const int pack = mHost ? mHost->LevelPack() : 0;
    const PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
    const int first = profile ? profile->mFirstStage : (pack == 0 ? 0 : 11);
    const int last = profile ? profile->mLastStage : (pack == 0 ? 10 : 22);
    int s = first;
    if (mHost && mHost->Stages() && mBoard) {
        const LevelInfo* level = mHost->Stages()->GetLevelInfoByName(LevelName(mBoard->LevelName()));
        if (level)
            s = level->mStageIndex;
    }
    // The last stage is exclusive: without a profile, pack 0 gives 0 to 9 and other packs 11 to
    // 21. The std::max keeps the upper bound from dropping below the lower, which std::clamp does
    // not allow.
    s = std::clamp(s, first, std::max(first, last - 1));
    if (s == mColorStage) {
        // An unchanged stage still needs this call, as the skin depends on the character and that
        // can change by itself.
        UpdateInterfaceColor();
        return;
    }
    mColorStage = s;
    UpdateInterfaceColor();
    // The launcher's picture takes the colour of the stage, or of the
    // character when the launcher follows it; repainting it is the
    // character panel's.
}

// ---- score pods ----

bool InterfaceMgr::MakeMarqueeTexts(std::wstring* left, bool* setLeft, std::wstring* right, bool* setRight)
{
    *setLeft = false;
    *setRight = false;
    LogicMgr* logic = mBoard ? mBoard->GetLogicMgr() : nullptr;
    // The return value says whether the texts are complete; without rules there is nothing to
    // write and nothing to wait for.
    if (!logic)
        return true;
    auto text = [](int id, const wchar_t* fallback) { return GetGameServices().Text(id, fallback); };
    auto widen = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    const TrophyInfo* trophy = mBoard->GetTrophy();
    const int levels = trophy ? static_cast<int>(trophy->mLevels.size()) : 0;
    const std::string levelName = LevelName(mBoard->LevelName());
    const LevelInfo* level =
        mHost && mHost->Stages() && !levelName.empty() ? mHost->Stages()->GetLevelInfoByName(levelName) : nullptr;

    // A duel is tested before the modes because it needs both pods for its players, whatever the
    // mode. In a duel with a trophy the left pod shows the challenge and its balls or lives in
    // place of the first player's name.
    if (logic->IsDuel()) {
        if (trophy) {
            *left = levels == 1 ? text(240, L"Challenge")
                                : Fill(text(241, L"Chal. %d/%d"), {mBoard->ChallengeLevel() + 1, levels});
            *left += L"\n";
            if (trophy->mLives < 2)
                *left += Fill(text(244, L"Balls %d"), {logic->Balls(0)});
            else if (mBoard->ChallengeLives() != 1)
                *left += Fill(text(243, L"Lives: %d"), {mBoard->ChallengeLives()});
            else
                *left += text(242, L"Last Life");
        } else {
            *left = widen(logic->PlayerName(0)) + L"\n" + Fill(text(245, L"Balls %d"), {logic->Balls(0)});
        }
        *left += L"\n" + CommaSeperate(mDisplayScore[0]);
        *right = widen(logic->PlayerName(1)) + L"\n" + Fill(text(246, L"Balls %d"), {logic->Balls(1)}) + L"\n" +
                 CommaSeperate(mDisplayScore[1]);
        *setLeft = *setRight = true;
        return true;
    }

    const GameMode mode = mBoard->GetGameMode();
    const std::wstring shown = CommaSeperate(mDisplayScore[0]);
    bool done = true;
    if (IsAdventureMode(mode)) {
        const int pack = mHost ? mHost->LevelPack() : 0;
        const PlayerInfo* profile = mHost ? mHost->Profile() : nullptr;
        // Stages are shown from 1 within their pack. Host stage 11 in a pack starting at 11 is
        // held as 12 and shown as 12 - 11 = 1.
        const int first = profile ? profile->mFirstStage : (pack == 0 ? 0 : 11);
        *left = Fill(text(247, L"Stage: %d-%d"), {mStageNum - first, mLevelNum}) + L"\n" + shown;
        *setLeft = true;
        if (levelName.empty()) {
            // The level has no name yet, so its ace score cannot be looked up. The false result
            // leaves the texts marked dirty and the next Update tries again.
            done = false;
        } else {
            if (level)
                *right = text(586, L"Ace Score\n") + CommaSeperate(level->mAceScore) + L"\n" +
                         text(587, L"Total Score") + L"\n" + CommaSeperate(mAdventureScore);
            else
                *right = text(248, L"Total Score") + L"\n" + CommaSeperate(mAdventureScore);
            *setRight = true;
        }
        return done;
    }
    if (mode == GameMode::Challenge && trophy) {
        *left = text(249, L"Challenge Score\n") + shown;
        // One kind of progress is shown, in this order: lives, style points, unique style shots. A
        // requirement of 0 still shows the last, so only a negative value turns it off.
        if (trophy->mLives >= 2) {
            if (mBoard->ChallengeLives() != 1)
                *left += L"\n" + Fill(text(251, L"Lives: %d"), {mBoard->ChallengeLives()});
            else
                *left += L"\n" + text(250, L"Last Life");
        } else if (trophy->mStyleScoreReq != 0) {
            *left += text(698, L"\nStyle Shot Points\n") + CommaSeperate(logic->StyleScoreTotal());
        } else if (trophy->mUniqueStyleShotsReq >= 0) {
            *left += Fill(text(699, L"\nUnique Style Shots\n%d"), {logic->GetUniqueStyleShots()});
        }
        *right = levels == 1 ? text(700, L"Challenge")
                             : Fill(text(252, L"Chal. %d/%d"), {mBoard->ChallengeLevel() + 1, levels});
        if (!trophy->mName.empty())
            *right += L"\n" + trophy->mName;
        *setLeft = *setRight = true;
        return true;
    }
    *left = mode == GameMode::DirectLaunch ? text(253, L"Demo\n") + shown : text(254, L"Quick Play\n") + shown;
    *setLeft = true;
    // With no top score the right pod keeps the text it has, and the texts still count as done.
    if (mTopScore >= 1) {
        if (levelName.empty()) {
            done = false;
        } else {
            *right = text(588, L"Top Score\n") + widen(mTopScoreName) + L"\n" + CommaSeperate(mTopScore);
            if (level)
                *right += L"\n" + text(589, L"Ace Score\n") + CommaSeperate(level->mAceScore);
            *setRight = true;
        }
    }
    return done;
}

void InterfaceMgr::UpdateMarquees()
{
    std::wstring left;
    std::wstring right;
    bool setLeft = false;
    bool setRight = false;
    const bool done = MakeMarqueeTexts(&left, &setLeft, &right, &setRight);
    // A pod is written only if its text was made and the pod exists, so an unfinished text never
    // blanks one.
    if (mBoard && setLeft && mBoard->LeftPod())
        mBoard->LeftPod()->SetText(left, 0);
    if (mBoard && setRight && mBoard->RightPod())
        mBoard->RightPod()->SetText(right, 0);
    if (done)
        mMarqueesDirty = false;
}

} // namespace Tando
