// Powers: the hit of a power zid, the lasting effects switched at each turn
// start with their turn counts, the magic hat on the loaded ball and the
// Multiball character's cameo.

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Objects/Poly.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"

namespace Tando {

namespace {

// Powers that last a number of turns; the others act once at the hit.
bool IsLastingPower(PowerupType type)
{
    // A type not listed counts as lasting, so a new power that acts only once must be added here
    // to stay out of mPowerTurns.
    switch (type) {
    case POWERUP_MULTIBALL:
    case POWERUP_SPACEBLAST:
    case POWERUP_SHOTEXTENDER:
    case POWERUP_FLOWERPOWER:
    case POWERUP_LUCKYSPIN: return false;
    default: return true;
    }
}

// The name a Lucky Spin shows for a power that has no text of its own.
std::wstring SpinName(PowerupType type)
{
    // The cases in DoPowerup that set their own text overwrite this name. Nudge and TimeBomb set
    // none, so they show a caption only when a spin awards them.
    switch (type) {
    case POWERUP_MULTIBALL: return RulesText(768, L"Multiball!");
    case POWERUP_SPACEBLAST: return RulesText(769, L"SpaceBlast!");
    case POWERUP_FLOWERPOWER: return RulesText(770, L"FlowerPower!");
    case POWERUP_SHOTEXTENDER: return L"ShotExtender!";
    case POWERUP_NUDGE: return L"Nudge!";
    case POWERUP_TIMEBOMB: return L"TimeBomb!";
    default: return std::wstring();
    }
}

// How long a power's name stays (updates).
constexpr int POWERS_TEXT_DURATION = 150;
// How long flippers brought in mid-shot flash (updates).
constexpr int POWERS_FLIPPER_FLASH = 180;
// How long a power's sound holds the music down (music steps, one an update).
constexpr int POWERS_PYRAMID_MUSIC_FADE = 70;
constexpr int POWERS_SPOOKY_MUSIC_FADE = 100;
constexpr int POWERS_ZEN_MUSIC_FADE = 100;
constexpr int POWERS_FIREBALL_MUSIC_FADE = 200;

} // namespace

// Applies one power: the switch either calls the power's own act or picks turns, caption, sound
// and music fade, which the shared code below it carries out. Effects and caption appear at the
// zid, else at the ball, else at 0, 0.
void LogicMgr::DoPowerup(Ball* ball, PhysObj* zid, PowerupType type, bool fromSpin)
{
    // This must come before the range check, which would turn POWERUP_NONE away; the check in turn
    // keeps the index into mPowerTurns valid.
    if (type == POWERUP_NONE)
        type = static_cast<PowerupType>(mCharacterPower[mCurPlayer]);
    if (type <= POWERUP_NONE || type >= NUM_POWERUPS)
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (zid) {
        x = zid->GetXPos();
        y = zid->GetYPos();
    } else if (ball) {
        x = ball->mX;
        y = ball->mY;
    }
    const int turns = mPowerTurns[type][mCurPlayer];
    const bool first = turns == 0;
    const int count = mSlotMachineContext;

    std::wstring text = fromSpin ? SpinName(type) : std::wstring();
    if (mBoard->GetCharacters())
        mBoard->GetCharacters()->DoPowerupBlink(type == POWERUP_MULTIBALL || type == POWERUP_SPOOKYBALL ? 4 : 2);

    int added = 0;
    int sound = 0;
    int fade = 0;
    switch (type) {
    case POWERUP_GUIDE:
        // The first hit adds one extra turn because ActivatePowerups takes one off before it
        // switches the power. A count of 4 becomes 3, 2 and 1 at the next three turn starts, all
        // on, then 0, off; the caption shows 4 - 1 = 3. A further hit at 4 adds 3 and shows 6.
        added = first ? 4 : 3;
        text = MakeNextTurnString(RulesText(714, L"Super Guide"), turns + added - 1, true);
        sound = Res().SOUND_POWERUP_00_GUIDE;
        break;
    case POWERUP_FLIPPERS:
        // Flippers work at once, so the current shot is the first of the three turns: the next two
        // turn starts leave 2 and 1, the third leaves 0 and switches them off. Pyramid counts its
        // five the same way.
        added = 3;
        text = MakeNextTurnString(RulesText(715, L"Flippers"), turns + added, false);
        sound = Res().SOUND_POWERUP_04_FLIPPERS;
        break;
    case POWERUP_MULTIBALL: DoMultiball(ball, zid); break;
    case POWERUP_PYRAMID:
        if (!mFever)
            mBoard->GetEffectMgr()->AddPyramid(x, y, false);
        added = 5;
        text = MakeNextTurnString(RulesText(716, L"Pyramid"), turns + added, false);
        sound = Res().SOUND_POWERUP_02_PYRAMID;
        fade = POWERS_PYRAMID_MUSIC_FADE;
        break;
    case POWERUP_SPACEBLAST: DoExploder(ball, zid); break;
    case POWERUP_SPOOKYBALL: {
        const bool wrapped = ball && ball->mHasWrapped;
        // The effect's last argument reads mWrapPending, so the flag may be set only after this
        // call; a second hit in the same shot then passes false.
        mBoard->GetEffectMgr()->AddSpookyBall(x, y, ball && !ball->mWrapPending && !wrapped);
        if (ball)
            ball->mWrapPending = true;
        ActivateFreeBallCover(true);
        if (zid && zid->mZidInfo)
            zid->mZidInfo->mFlashCounter = 0;
        // One turn covers just the shot in flight, since the next turn start brings the count to
        // 0.
        added = 1;
        text = RulesText(710, L"SpookyBall!");
        if (turns < 1)
            sound = wrapped ? Res().SOUND_SPOOKYBALL3 : Res().SOUND_POWERUP_05_SPOOKYBALL;
        else
            sound = Res().SOUND_SPOOKYBALL2;
        fade = POWERS_SPOOKY_MUSIC_FADE;
        break;
    }
    case POWERUP_ZENBALL:
        added = first ? 2 : 1;
        text = MakeNextTurnString(RulesText(711, L"ZenBall"), turns + added - 1, true);
        sound = Res().SOUND_POWERUP_09_ZEN;
        fade = POWERS_ZEN_MUSIC_FADE;
        break;
    case POWERUP_SHOTEXTENDER:
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_POWERUP, 1);
        mShotExtenderPending = true;
        break;
    case POWERUP_FLOWERPOWER: DoFeverTron(ball, zid); break;
    case POWERUP_NUDGE:
    case POWERUP_TIMEBOMB: added = 1; break;
    case POWERUP_FIREBALL:
        added = first ? 2 : 1;
        text = MakeNextTurnString(RulesText(712, L"Fireball"), turns + added - 1, true);
        sound = Res().SOUND_POWERUP_08_FIREBALL;
        fade = POWERS_FIREBALL_MUSIC_FADE;
        break;
    case POWERUP_LUCKYSPIN: DoSlotMachine(ball, zid); break;
    case POWERUP_CHAINLIGHTNING:
        added = first ? 2 : 1;
        text = MakeNextTurnString(RulesText(713, L"Electrobolt"), turns + added - 1, true);
        sound = Res().SOUND_POWERUP_10_LIGHTNING;
        break;
    default: break;
    }

    bool raised = false;
    if (count == 2 && !fromSpin) {
        if (ball)
            DoStyleShot(ball, DoublePowerup);
        else
            DoStyleShot(x, y - 10.0f, DoublePowerup, zid);
        raised = true;
    }

    // Fever hides captions except those of a spin. A caption that shares its place with the style
    // shot text moves up by 40.
    if (!text.empty() && (!mFever || fromSpin)) {
        FloatingText* t = AddStandardText(NarrowText(text), x, raised ? y - 40.0f : y, -1);
        AvoidSides(t);
        t->mColor = 0x88FF88;
        t->mAge = -BOOST_TEXT_DELAY;
        t->mFadeOutTicks = TEXT_FADE_QUICK;
        t->mDuration = POWERS_TEXT_DURATION;
        t->mVelY = -0.5f;
    }

    if (sound != 0)
        mBoard->GetSoundMgr()->AddSound(sound, 1);
    if (fade != 0)
        mBoard->GetSoundMgr()->FadeMusic(fade);

    // The turns must be added before the switch, because ActivatePowerup asks HasPowerTurns when
    // it picks the bucket radius.
    if (IsLastingPower(type)) {
        mPowerTurns[type][mCurPlayer] += added;
        ActivatePowerup(type, true);
    }
}

// Replaces the player's count instead of adding to it, and switches nothing on by itself. The next
// turn start takes one off first, so a grant of 3 made before it gives two turns, at counts 2 and
// 1.
void LogicMgr::GrantPower(int player, PowerupType type, int turns)
{
    mGrantedPower[player] = turns > 0 ? type : 0;
    mPowerTurns[type][player] = turns;
}

// Runs in two situations that inShot tells apart: from DoPowerup for a hit during a shot, and from
// ActivatePowerups for each power at a turn start. The off branches therefore also run for powers
// that were not on.
void LogicMgr::ActivatePowerup(PowerupType type, bool on)
{
    const bool inShot = mState == LOGICSTATE_SHOT;
    switch (type) {
    case POWERUP_GUIDE:
        if (!inShot && mBoard->mGun)
            mBoard->mGun->SetDoBouncyGuide(on);
        break;
    case POWERUP_FLIPPERS: {
        if (on) {
            ClearFlipperSpace();
            const PlayerInfo* profile = mBoard->mHost ? mBoard->mHost->Profile() : nullptr;
            const int taps = profile ? profile->mFlipperTapCount : 0;
            if (!IsComputerTurn() && !mReplaying && taps < 2)
                mShowFlipHint = true;
        } else {
            FlipperClick(false);
        }
        for (SmartPtr<PhysObj>& obj : mBoard->mObjects) {
            if (obj->mId != "flipper")
                continue;
            obj->SetActiveWithGrowAnim(on);
            if (on && inShot && obj->mType == PHYSOBJ_TYPE_POLY)
                static_cast<Poly*>(obj.get())->mFlashCounter = POWERS_FLIPPER_FLASH;
            if (!obj->mMover)
                obj->mCollidable = false;
        }
        break;
    }
    case POWERUP_PYRAMID:
        // The free ball comes only with a hit during the shot; a turn start with turns left
        // changes nothing here.
        if (on && inShot)
            ActivateFreeBall(true);
        else if (!on)
            mBoard->GetEffectMgr()->EraseAllOfType(Pyramid);
        break;
    case POWERUP_ZENBALL:
        if (on && !inShot && mBoard->GetCharacters())
            mBoard->GetCharacters()->SetYinYangEye(true);
        break;
    case POWERUP_NUDGE: mNudgeFrames = on ? 100 : 0; break;
    case POWERUP_FIREBALL:
        if (!inShot) {
            // A trophy that covers the free ball keeps the cover on without Fireball. At a turn
            // start this also takes down the cover SpookyBall raised, unless the trophy or
            // Fireball wants it.
            const TrophyInfo* trophy = mBoard->mTrophy;
            ActivateFreeBallCover((trophy && trophy->mFreeballCovered) || on);
        }
        break;
    default: break;
    }

    // Flippers win over Pyramid, so with both active the target is 130, not 200. At a turn start
    // the first of the two calls may still see the other's old count; the later call settles the
    // value.
    if (type == POWERUP_FLIPPERS || type == POWERUP_PYRAMID) {
        if (HasPowerTurns(POWERUP_FLIPPERS))
            mBucketRadiusTarget = 130;
        else if (HasPowerTurns(POWERUP_PYRAMID))
            mBucketRadiusTarget = 200;
        else
            mBucketRadiusTarget = 260;
    }
}

void LogicMgr::ActivatePowerups()
{
    for (int power = 0; power < NUM_POWERUPS; ++power) {
        int& count = mPowerTurns[power][mCurPlayer];
        // A count of 0 stays 0 and means off. A negative count would not be taken down and would
        // keep the power on.
        if (count > 0)
            --count;
        ActivatePowerup(static_cast<PowerupType>(power), count != 0);
    }
    // Unlike the powers, these counts are tested before one is taken off, so a count of 1 still
    // gives this turn. The flags are only raised here, not cleared.
    if (mTriplerTurns[mCurPlayer] != 0) {
        mTripleScore = true;
        --mTriplerTurns[mCurPlayer];
    }
    if (mHatTurns[mCurPlayer] != 0) {
        mMagicHat = true;
        --mHatTurns[mCurPlayer];
    }
}

// The wish is stored even when no ball is loaded; only the ball in the gun is changed here.
void LogicMgr::SetWearHat(bool on)
{
    mWearHat = on;
    Gun* gun = mBoard->mGun.get();
    Ball* ball = gun ? gun->mBall.get() : nullptr;
    if (!ball)
        return;
    ball->SetHat(on, false, mBoard);
    // Places the hat on the ball at once.
    if (on)
        ball->SetAbsPos(ball->mX, ball->mY);
}

// force skips only the once-only check, not fever or zoom, and a forced cameo does not use up the
// normal one.
void LogicMgr::DoDunro(bool force)
{
    if (mFever || (mDunroShown && !force) || mBoard->mZoomAmount > 0.0f)
        return;
    float minX = 100000.0f;
    float maxX = -100000.0f;
    for (const SmartPtr<Ball>& ball : mBoard->mBalls) {
        if (ball->mX < minX)
            minX = ball->mX;
        if (ball->mX > maxX)
            maxX = ball->mX;
    }
    // Balls spread over both sides leave no free side: 150 and 450 stop the cameo, 250 and 450 do
    // not. With no balls the start values fail this test, and right comes out false.
    if ((minX < 200.0f && maxX > 400.0f) || mBoard->GetEffectMgr()->GetEffectByType(DunroCameo))
        return;
    // The character pops in on the side away from the balls.
    const bool right = minX < static_cast<float>(mBoard->BoardRect().mWidth) / 2.0f;
    mBoard->GetEffectMgr()->AddDunro(right, mShotRand2, 30);
    if (!force)
        mDunroShown = true;
}

} // namespace Tando
