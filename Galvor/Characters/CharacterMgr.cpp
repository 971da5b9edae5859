// The running state: current character, look point, pupils, turning,
// blinks and the saved state.

#include "Galvor/Characters/CharacterMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "Galvor/Characters/AIMgr.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Rules/LogicMgr.h"
#include "ImageLib/Image.h"
#include "TandoAppFramework/Graphics/Image.h"

namespace Tando {

namespace {

// Largest blink counters a saved board may hold: DoPowerupCountBlink's, and
// the banner blinks of 100 powers at once.
constexpr int MAX_COUNT_BLINK = 239;
// DoPowerupBlink(100) sets 100 * 40 - 1 = 3999, so this bound admits it. SyncState rejects
// anything larger.
constexpr int MAX_BLINK = 100 * 40;

int CurrentOrientation()
{
    return GetGameServices().Orientation();
}

} // namespace

CharacterMgr::CharacterMgr()
    : mImageMgr(new ImageMgr()),
      mShooterImageOrientation(CurrentOrientation())
{
}

// The clearing is spelled out because members are destroyed only after this body, which would be
// after mImageMgr is gone. Records and strip textures therefore go first and the image manager
// last.
CharacterMgr::~CharacterMgr()
{
    mCharacters.clear();
    mStrips.clear();
    delete mImageMgr;
}

// Without all, only the blinks, counts and yin-yang state are reset, while the records and the
// current index stay. The -2 marks a count as not yet seen, so the next CalcPowerupActive stores
// it without a blink.
void CharacterMgr::Clear(bool all)
{
    mPowerupBlink = 0;
    mPowerupCountBlink = 0;
    mLastPowerupCount[0] = mLastPowerupCount[1] = -2;
    mYinYangEye = false;
    mYinYangFade = 0.0f;
    if (all) {
        mCharacters.clear();
        mStrips.clear();
        mImageMgr->Clear();
        mDeleteItems.clear();
    }
}

// The second modulo handles negative indices: with 11 records, -1 becomes 10 and 12 becomes 1. The
// update count restarts even for the same character, but the eyes snap to new places only when the
// index really changes.
void CharacterMgr::SetCurCharacter(int index)
{
    const int n = static_cast<int>(mCharacters.size());
    if (n == 0)
        return;
    mCharUpdateCount = 0;
    const int wrapped = ((index % n) + n) % n;
    const bool changed = wrapped != mCurCharacter;
    mCurCharacter = wrapped;
    if (changed)
        CalcEyePos(true);
}

int TruncSat(double v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also enters here.
    // The range must be checked before the cast, as converting an out-of-range double to int is
    // undefined.
    if (!(v > -2147483648.0))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(v);
}

// The counters run down before the eyes are computed, so a hold of 20 allows the next turning step
// on the twentieth update.
void CharacterMgr::Update()
{
    if (mEyeHold != 0)
        --mEyeHold;
    if (mPowerupCountBlink != 0)
        --mPowerupCountBlink;
    if (mPowerupBlink != 0)
        --mPowerupBlink;
    ++mCharUpdateCount;
    if (mYinYangEye && mYinYangFade < 1.0f)
        mYinYangFade = std::clamp(mYinYangFade + 0.1f, 0.0f, 1.0f);
    else if (!mYinYangEye && mYinYangFade > 0.0f)
        mYinYangFade = std::clamp(mYinYangFade - 0.1f, 0.0f, 1.0f);
    CalcEyePos(false);
}

// Completes a half-made turn at once: frame 0 is the figure facing left, the last frame facing
// right. The pupils are then placed without gliding.
void CharacterMgr::UpdatePaused()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    if (!info || !info->GetCurImage())
        return;
    const int last = static_cast<int>(info->mFrames.size()) - 1;
    if (info->mCurFrame != 0 && info->mCurFrame != last)
        info->mCurFrame = info->mFacingLeft ? 0 : last;
    mEyeHold = 1;
    CalcEyePos(true);
    // Drops the hold that CalcEyePos(true) has just set, so the first Update afterwards may turn
    // the figure without waiting.
    mEyeHold = 0;
}

// Touches neither blinks nor fades. The eyes and the turn advance only on the call that brings the
// hold to 0; if that leaves the hold at 0, later calls do nothing until it is set again.
void CharacterMgr::UpdateSlowMo()
{
    if (mEyeHold > 0) {
        const bool last = mEyeHold == 1;
        --mEyeHold;
        if (last)
            CalcEyePos(false);
    }
}

// Picks a point in board coordinates by the state of play. Each early return leaves the previous
// look point in place, so the eyes rest where they were.
void CharacterMgr::CalcLookPos(PlayField* board, bool immediate)
{
    if (!board || !board->GetLogicMgr())
        return;
    LogicMgr& rules = *board->GetLogicMgr();
    const LogicState state = rules.State();
    if (state == LOGICSTATE_ZENSHOT)
        return;
    const TPoint<int> touch = board->TouchOnBoard();
    // The touch position is the fallback, replaced below when a ball, the gun's aim or the
    // computer's search gives a better point.
    TandoVector2 point(static_cast<float>(touch.mX), static_cast<float>(touch.mY));
    bool fromTouch = false;
    if (state == LOGICSTATE_SHOT && !board->Balls().empty()) {
        Ball* ball = board->Balls().front().get();
        point = TandoVector2(ball->GetXPos(), ball->GetYPos());
    } else if (state == LOGICSTATE_SHOT || state == LOGICSTATE_POSTSHOT || state == LOGICSTATE_TOTALMISS) {
        point = rules.LastBallPos();
    } else if (state == LOGICSTATE_PRESHOT && board->GetGun() && board->GetGun()->mBall) {
        Gun& gun = *board->GetGun();
        const TandoVector2 pos(gun.GetXPos(), gun.GetYPos());
        // Extends the line from the gun to its launch point to four times its length: gun at (100,
        // 0) and launch at (100, 30) give (100, 120).
        point = pos + (TandoVector2(gun.mLaunchX, gun.mLaunchY) - pos) * 4.0f;
    } else {
        if (rules.IsReplaying() && !immediate)
            return;
        TandoVector2 eye;
        if (rules.IsComputerTurn() && board->GetAIMgr() && board->GetAIMgr()->GetEyePos(eye)) {
            // The computer's eyes follow its shot search.
            point = eye;
        } else {
            // Without an eye point yet the computer's eyes keep their place.
            if (rules.IsComputerTurn() && !immediate)
                return;
            fromTouch = true;
        }
    }
    // Only a look point taken from the touch can ask for the fix. Balls, aim and computer search
    // are followed with the full pupil walk.
    mCrossEyeFix = false;
    if (fromTouch && board->GetGameMode() == GameMode::DirectLaunch)
        mCrossEyeFix = true;
    else if (fromTouch)
        CheckCrossEyeFix();
    // Adding the board's corner turns board coordinates into the display pixels LookAt expects.
    LookAt(point + TandoVector2(static_cast<float>(board->BoardRect().mX), static_cast<float>(board->BoardRect().mY)),
           mCrossEyeFix);
}

// Sets the fix when mLookPos is close to the face, where the direction to it would be unsteady.
// Without a frame the flag stays as the caller left it.
void CharacterMgr::CheckCrossEyeFix()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info ? info->GetCurImage() : nullptr;
    if (!frame)
        return;
    const float ox =
        info->mCharPosX - static_cast<float>(frame->mFrameRect.mWidth / 2) + static_cast<float>(frame->mCharOffX);
    const float oy =
        info->mCharPosY - static_cast<float>(frame->mFrameRect.mHeight / 2) + static_cast<float>(frame->mCharOffY);
    const TandoVector2& e1 = frame->mEyeCentre;
    const TandoVector2& e2 = frame->mEyeCentre2;
    // The box reaches 12 pixels beyond the eyes and is 22 high. With eyes at x 40 and 70, y 50,
    // and origin (300, 60), it spans x 328 to 382 and y 98 to 120.
    const double xMin = TruncSat(static_cast<double>(e1.x) - 12.0 + ox);
    const double xMax = TruncSat(static_cast<double>(e2.x) + 12.0 + ox);
    const double yMin = TruncSat(static_cast<double>(e1.y) - 12.0 + oy);
    const double yMax = yMin + 22.0;
    const float lx = mLookPos.x;
    const float ly = mLookPos.y;
    // The first area is everything above the origin within 37 pixels to either side; the second is
    // the box around the eyes.
    mCrossEyeFix =
        (ly <= oy && lx >= ox - 37.0f && lx <= ox + 37.0f) || (lx >= xMin && lx <= xMax && ly >= yMin && ly <= yMax);
}

TandoVector2 CharacterMgr::GetOrigin(const CharacterInfo& info, const CharacterImage& frame) const
{
    // Positions are given for a display 600 high and scale with it, but frame sizes and offsets do
    // not. At height 1200, position 320 becomes 640, and a frame 100 wide with no offset starts at
    // 590.
    const double scale = static_cast<double>(Tando::PhysicalDisplayHeight()) / 600.0;
    const double x = info.mCharPosX * scale - frame.mFrameRect.mWidth / 2 + frame.mCharOffX;
    const double y = info.mCharPosY * scale - frame.mFrameRect.mHeight / 2 + frame.mCharOffY +
                     Tando::Layout().CHAR_MGR_CHAR_POS_OFFSET_Y;
    return TandoVector2(static_cast<float>(x), static_cast<float>(y));
}

// Finds the pupil targets for the current frame, moves the drawn pupils there, then takes at most
// one turning step itself. A step calls this method again for the new frame.
void CharacterMgr::CalcEyePos(bool immediate)
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info ? info->GetCurImage() : nullptr;
    if (!frame)
        return;
    const TandoVector2 origin = GetOrigin(*info, *frame);
    const TandoVector2 mid = (frame->mEyeCentre + frame->mEyeCentre2) * 0.5f;
    // A negative x means the frame lacks that eye. With one eye the pupil may use the whole mask
    // (0); with two, each is kept to its own half (1 and 2).
    if (frame->mEyeCentre.x >= 0.0f) {
        const int which = frame->mEyeCentre2.x < 0.0f ? 0 : 1;
        mEyeTargetPos = FindEyePos(frame->mEyeMask, info->mEyeImage, frame->mEyeCentre, mid, origin, mLookPos,
                                   mEyeTargetPos, mCrossEyeFix, frame->mEyeMaskRect, frame->mEyeMaskOffset, which);
    }
    if (frame->mEyeCentre2.x >= 0.0f) {
        mEyeTargetPos2 = FindEyePos(frame->mEyeMask, info->mEyeImage2, frame->mEyeCentre2, mid, origin, mLookPos,
                                    mEyeTargetPos2, mCrossEyeFix, frame->mEyeMaskRect, frame->mEyeMaskOffset, 2);
    }
    const int frames = static_cast<int>(info->mFrames.size());
    if (immediate) {
        const bool between = frames > 2 && info->mCurFrame != 0 && info->mCurFrame != frames - 1;
        // In mid-turn the hold paces the frames by mTweenSpeed; at either end it makes the figure
        // rest for 20 updates. A negative speed is raised to 0 because Update decrements any
        // non-zero hold, and a negative one would run away from 0.
        mEyeHold = between ? std::max(info->mTweenSpeed, 0) : 20;
        mEyeDrawPos = mEyeTargetPos;
        mEyeDrawPos2 = mEyeTargetPos2;
    } else {
        ConvergeVectors(mEyeDrawPos, mEyeTargetPos);
        ConvergeVectors(mEyeDrawPos2, mEyeTargetPos2);
    }

    // mTurning stops the nested call below from stepping again when the tween speed is 0 and no
    // hold is set. The height check also guards the division that follows.
    if (frames < 2 || mEyeHold != 0 || mTurning || Tando::PhysicalDisplayHeight() <= 0)
        return;
    double turnX = TruncSat((static_cast<float>(frame->mFrameRect.mWidth / 2) + origin.x) * 600.0f /
                            static_cast<float>(Tando::PhysicalDisplayHeight()));
    // Shifts the threshold against the current facing, so small moves near the middle don't flip
    // the figure. With the middle at 400 and a turn line of 30, a left-facing figure turns at 430
    // or more, a right-facing one below 370.
    if (!immediate)
        turnX += info->mFacingLeft ? info->mTurnLine : -static_cast<double>(info->mTurnLine);
    const int before = info->mCurFrame;
    const bool left = mLookPos.x < turnX;
    if (left && info->mCurFrame > 0)
        --info->mCurFrame;
    else if (!left && info->mCurFrame < frames - 1)
        ++info->mCurFrame;
    // The new frame has its own eye centres, so the pupils are placed at once instead of gliding
    // from the old frame's. The nested call also sets the hold before the next step.
    if (info->mCurFrame != before) {
        info->mFacingLeft = left;
        mTurning = true;
        CalcEyePos(true);
        mTurning = false;
    }
}

TandoVector2 FindEyePos(ImageLib::Image* eyeMask, Image* pupil, const TandoVector2& centre, const TandoVector2& mid,
                        const TandoVector2& origin, const TandoVector2& look, const TandoVector2& previous,
                        bool crossEyeFix, const TRect<int>& maskRect, const TPoint<int>& maskOffset, int which)
{
    const TandoVector2 d = (look + TandoVector2(0.0f, 250.0f) - origin - mid).Normalize();
    // A unit vector has a component of at least about 0.7, so only a direction that could not be
    // normalised ends here, and the pupil keeps its place.
    if (std::fabs(d.x) <= 0.1f && std::fabs(d.y) <= 0.1f)
        return previous;
    // Converts the eye centre from the frame to the mask picture: centre (40, 50), offset (30, 45)
    // and mask rectangle at (200, 0) start the walk at (210, 5).
    const TandoVector2 s = centre - TandoVector2(static_cast<float>(maskOffset.mX), static_cast<float>(maskOffset.mY)) +
                           TandoVector2(static_cast<float>(maskRect.mX), static_cast<float>(maskRect.mY));
    int xMin = maskRect.mX;
    int xMax = maskRect.mX + maskRect.mWidth;
    if (which == 1)
        xMax = maskRect.mX + maskRect.mWidth / 2;
    else if (which == 2)
        xMin = maskRect.mX + maskRect.mWidth / 2;
    const int yMin = maskRect.mY;
    const int yMax = maskRect.mY + maskRect.mHeight;
    int n = 0;
    // The walk reads only pixels inside both the allowed range and the mask.
    if (!crossEyeFix && eyeMask) {
        xMax = std::min(xMax, eyeMask->mWidth);
        const int yEnd = std::min(yMax, eyeMask->mHeight);
        for (;;) {
            const TandoVector2 p = s + d * static_cast<float>(n);
            // Checked before the casts, which are undefined outside the int range. NaN fails the
            // test too and ends the walk.
            if (!(p.x >= -2147483648.0f && p.x < 2147483647.0f && p.y >= -2147483648.0f && p.y < 2147483647.0f))
                break;
            const int x = static_cast<int>(p.x);
            const int y = static_cast<int>(p.y);
            if (x < xMin || x < 0 || x >= xMax || y < yMin || y < 0 || y >= yEnd)
                break;
            // The top byte is the mask's alpha: the pupil may move where it is below 100, and the
            // walk stops at the first pixel at or above that.
            if ((eyeMask
                     ->mBits[static_cast<size_t>(y) * static_cast<size_t>(eyeMask->mWidth) + static_cast<size_t>(x)] >>
                 24) >= 100)
                break;
            ++n;
        }
    }
    const int pw = pupil ? pupil->GetWidth() : 0;
    const int ph = pupil ? pupil->GetHeight() : 0;
    // Pulls back by about the pupil's radius so that its edge, not its centre, meets the border:
    // 20 steps with a 16 by 12 pupil leave 20 - 4 - 3 - 1 = 12. With the fix or no mask the walk
    // is 0 steps, so the minimum of 5 applies.
    n = n - pw / 4 - ph / 4 - 1;
    if (n <= 4)
        n = 5;
    return origin + centre + d * static_cast<float>(n);
}

void ConvergeVectors(TandoVector2& current, const TandoVector2& target)
{
    const TandoVector2 v = target - current;
    const float len2 = v.MagnitudeSquared();
    // Snapping ends the approach, which halving alone would never finish, and keeps the division
    // by len away from zero.
    if (len2 < 1.0f) {
        current = target;
        return;
    }
    const float len = std::sqrt(len2);
    // A distance of 10 moves 3, a distance of 4 moves 2.
    const float step = std::clamp(len / 2.0f, 0.5f, 3.0f);
    current += v * (step / len);
}

// Works out whether the current player's character power is in effect and how many turns it has
// left. A counter of -1 means the power has no count to show.
void CharacterMgr::CalcPowerupActive(PlayField* board)
{
    if (!board || !board->GetLogicMgr())
        return;
    LogicMgr& rules = *board->GetLogicMgr();
    const int p = rules.CurPlayer() == 1 ? 1 : 0;
    const int t = rules.CharacterPower(p);
    auto turns = [&](int k) { return k >= 0 && k < NUM_POWERUPS ? rules.PowerTurns(k, p) : 0; };
    const bool outside = rules.State() != LOGICSTATE_PRESHOT;
    bool active = false;
    int counter = -1;
    switch (t) {
    case POWERUP_GUIDE:
    case POWERUP_CHAINLIGHTNING:
        counter = turns(t);
        // Outside PRESHOT the count reads one lower, so a stored 1 already shows as 0 and
        // inactive.
        if (outside && counter > 0)
            --counter;
        active = counter > 0;
        break;
    case POWERUP_FLIPPERS:
    case POWERUP_PYRAMID:
    case POWERUP_SPOOKYBALL:
        counter = turns(t);
        active = counter > 0;
        break;
    case POWERUP_MULTIBALL:
    case POWERUP_SPACEBLAST:
    case POWERUP_FLOWERPOWER: active = rules.PowerupZidHit(); break;
    case POWERUP_ZENBALL:
    case POWERUP_FIREBALL:
        // Activity here follows the corner text, not the count, which is still tracked for the
        // blink.
        active = !rules.CornerText().empty();
        counter = turns(t);
        if (outside && counter > 0)
            --counter;
        break;
    case POWERUP_LUCKYSPIN: {
        int guide = turns(POWERUP_GUIDE);
        if (outside && guide > 0)
            --guide;
        // Takes the smallest positive count of the three, with 0 meaning none: guide 3 outside
        // PRESHOT counts as 2, and with pyramid 0 and flippers 4 the result is 2.
        counter = 0;
        for (int value : {guide, turns(POWERUP_PYRAMID), turns(POWERUP_FLIPPERS)}) {
            if (value > 0 && (counter == 0 || value < counter))
                counter = value;
        }
        active = counter > 0;
        break;
    }
    default: break;
    }
    mPowerupActive = active;
    // Counts are kept per player, so a change of turn is not mistaken for a change of count. The
    // first count after a reset is stored silently.
    if (counter != mLastPowerupCount[p]) {
        if (mLastPowerupCount[p] != -2)
            DoPowerupCountBlink();
        mLastPowerupCount[p] = counter;
    }
}

// Works on local copies in both directions, and members are assigned only after the range check,
// so a throw changes nothing. The order of the fields and their version limits are the saved
// format. For older versions, the yin-yang eye and orientation keep their current values.
void CharacterMgr::SyncState(DataSync& sync)
{
    const int version = sync.GetVersion();
    int cur = mCurCharacter;
    int blink = mPowerupBlink;
    int countBlink = mPowerupCountBlink;
    bool yinYang = mYinYangEye;
    int orientation = mShooterImageOrientation;
    sync.SyncLong(cur);
    if (version >= 39) {
        sync.SyncLong(blink);
        sync.SyncLong(countBlink);
    } else if (sync.GetReader()) {
        blink = 0;
        countBlink = 0;
    }
    if (version >= 48) {
        sync.SyncBoolBit(yinYang);
        sync.EndBit();
    }
    if (version >= 86)
        sync.SyncLong(orientation);
    if (!sync.GetReader())
        return;
    // The character index is not checked here because any value is wrapped into the records below.
    if (blink < 0 || blink > MAX_BLINK || countBlink < 0 || countBlink > MAX_COUNT_BLINK ||
        orientation < UI_ORIENTATION_UNKNOWN || orientation > UI_ORIENTATION_FACE_DOWN)
        throw DataReaderException(L"Character state out of range");
    mPowerupBlink = blink;
    mPowerupCountBlink = countBlink;
    ShowYinYangEye(yinYang);
    mShooterImageOrientation = orientation;
    // Forgetting the counts keeps the restored board's first count from blinking as if it had
    // changed.
    mLastPowerupCount[0] = mLastPowerupCount[1] = -2;
    mCharUpdateCount = 0;
    // An index beyond the records is wrapped (and the eyes follow); without
    // records it reads as 0.
    mCurCharacter = cur;
    // With 11 records, 13 wraps to 2 and the eyes are recomputed. An index in range is already
    // stored, so SetCurCharacter sees no change and leaves the eyes alone.
    if (mCharacters.empty())
        mCurCharacter = 0;
    else
        SetCurCharacter(cur);
}

} // namespace Tando
