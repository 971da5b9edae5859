// The contacts of one update turned into game events, and the zid hit.

#include <cmath>
#include <vector>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/Emitter.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/CollisionMgr.h"
#include "Galvor/Objects/Hole.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

// Points of a zid before the multiplier.
int ZidBasePoints(int zidType, int scoreMult)
{
    // A score zid at multiplier 10 is worth 10 * 500 = 5000. At a multiplier of 100 its base drops
    // to 100, so it gives 10000 instead of 50000.
    switch (zidType) {
    case ZIDTYPE_GOAL: return 100;
    case ZIDTYPE_SCORE:
        // With no goal zid left the multiplier alone is large enough.
        return scoreMult > 99 ? 100 : 500;
    default: return 10;
    }
}

// The goal pegs one shot must hit for Orange Attack, by the goal pegs left
// when the turn began; 0 for none.
int OrangeAttackCount(int total)
{
    // The tests run from the highest bound down, so the first match decides. A total of 25 asks
    // for 10 hits, 8 asks for 8 - 2 = 6 and 5 asks for 5 - 1 = 4; with 4 or fewer the award is
    // off.
    if (total > 30)
        return 15;
    if (total > 20)
        return 10;
    if (total > 15)
        return 9;
    if (total > 10)
        return 8;
    if (total > 6)
        return total - 2;
    if (total > 4)
        return total - 1;
    return 0;
}

// Touches of a wall or the cover count only when they come longer than this
// after the ball's first touch (updates).
constexpr int COLLISIONS_TOUCH_GRACE = 9;
// Zid hits closer together than this make a rolling slide, which lasts as
// long again (updates).
constexpr int COLLISIONS_ROLL_HIT_WINDOW = 20;
// How long a hit's points stay, and the fever sparkles' life (updates).
constexpr int COLLISIONS_VALUE_TEXT_DURATION = 50;
constexpr int COLLISIONS_FEVER_SPARKLE_LIFE = 1000;

} // namespace

// Each contact may pass through two separate chains. The first goes by the object's id, the second
// picks one of hole, zid, bumper hole or bucket rim. An object can therefore take part in both,
// such as a named wall that also carries zid info.
void LogicMgr::CheckCollisions()
{
    CollisionMgr* collisions = mBoard->GetCollisionMgr();
    // The finale's slow motion is ramped again only once no ball is still above y 400 or faster
    // than 3 units per update (9 is the squared speed). With no ball on the board the test passes
    // at once.
    if (mFever && mBoard->IsSlowMo() && mBoard->SlowMoTarget() == 0) {
        bool settled = true;
        for (SmartPtr<Ball>& ball : mBoard->mBalls) {
            if (ball->mY < 400.0f || ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY > 9.0f) {
                settled = false;
                break;
            }
        }
        if (settled) {
            mBoard->RampSlowMo(1000, 1);
        }
    }

    // The records are taken out first: the events below may run nested hits
    // and remove objects, but never record new contacts.
    std::vector<CollisionInfo> records;
    collisions->SwapCollisions(records);
    const int now = mStateFrame;
    const float playW = static_cast<float>(mBoard->BoardRect().mWidth);
    for (CollisionInfo& record : records) {
        Ball* b = record.mBall.get();
        PhysObj* o = record.mObj.get();
        if (!o->mLogic.empty())
            o->NotifyCollision(b);
        if (o->mId == "flipper") {
            // The flag stays on the ball until its next direct hit on a fresh zid, where ZidHit
            // uses it up. The shot's frame count is only ever pulled back here, never moved
            // forward, which gives a long shot more time after a flipper touch.
            b->mHitFlipper = true;
            if (mShotFrames > KILLBALL_TIME3)
                mShotFrames = KILLBALL_TIME3;
        } else if (o->mId == "wall") {
            // A tick of 0 or less means no touch yet. The first touch only stores its time, and
            // later ones are measured from that first touch, not from the previous one: after a
            // first touch at 100, one at 109 is ignored and one at 110 counts.
            if (b->mWallTouchTick <= 0)
                b->mWallTouchTick = now;
            else if (now - b->mWallTouchTick > COLLISIONS_TOUCH_GRACE)
                b->mWallTouches += 1;
        } else if (o->mId == "freeballcover") {
            if (b->mFireball) {
                b->mHitFreeBallCover = true;
                if (!(mBoard->mTrophy && mBoard->mTrophy->mFreeballCovered))
                    o->SetActiveWithGrowAnim(false);
                mBoard->GetSoundMgr()->AddSound(Res().SOUND_FIREBALLBOUNCE, 1);
            }
        } else if (o->mId == "lbump") {
            mBoard->GetEffectMgr()->AddLevelBumper(o);
        }

        // The type is tested before the id, so a "freeball" object that is a hole goes to HoleHit
        // and does not count as a rim touch.
        if (o->mType == PHYSOBJ_TYPE_HOLE) {
            HoleHit(static_cast<Hole*>(o), b);
        } else if (o->mZidInfo) {
            ZidHit(b, o, false);
        } else if (o->mId == "bumperhole") {
            b->mHitBumperHole = true;
        } else if (o->mId == "freeball") {
            if (b->mFireball)
                mBoard->GetSoundMgr()->AddSound(Res().SOUND_FIREBALLBOUNCE, 1);
            // A touch at the very ends of the rim does not count.
            if (b->mX > 15.0f && b->mX < playW - 15.0f) {
                // Same scheme as for the wall. ZidHit also reads this first tick to award
                // BucketFever, so it must be set even when the touch itself is not counted.
                if (b->mFreeBallTouchTick <= 0)
                    b->mFreeBallTouchTick = now;
                else if (now - b->mFreeBallTouchTick > COLLISIONS_TOUCH_GRACE)
                    b->mFreeBallTouches += 1;
            }
        }

        // A rolling ball touches something on nearly every update, so the bounce sound waits until
        // more than 4 updates have passed since it last rolled. Holes are exempt.
        if (o->mSound != 0 && (b->mUpdatesSinceRoll > 4 || o->mType == PHYSOBJ_TYPE_HOLE)) {
            if (o->mSound == 4)
                mBoard->GetSoundMgr()->AddSound(b->mFireball ? Res().SOUND_FIREBALLBOUNCE : Res().SOUND_RICHOCHET, 1);
        }
        // Set after the object has been handled, so that a zid which is the shot's first contact
        // still finds the flag false in ZidHit's tap target check.
        mRicocheted = true;
    }
    // Clearing keeps the vector's storage, which goes back to the manager for reuse. The swap is
    // skipped if the manager holds contacts, since they would otherwise be lost with this local
    // vector.
    records.clear();
    if (collisions->Collisions().empty())
        collisions->SwapCollisions(records);
}

// Scores one hit, either from a contact (powerHit false) or from a power such as DoExploder
// (powerHit true). Rolls, flipper credit, skill shots and peg sounds belong to direct hits alone.
// The method can be entered again through the powers it starts at its end, so this zid's own
// bookkeeping has to be complete by then.
void LogicMgr::ZidHit(Ball* ball, PhysObj* zid, bool powerHit)
{
    // Holds a reference for the whole call, because the erasures and powers below may drop others.
    SmartPtr<PhysObj> keep(zid);
    ZidInfo* info = zid->mZidInfo.get();
    if (!info)
        return;
    const bool direct = !powerHit;
    const int now = mStateFrame;

    // Stands before the mHit return so that touching a recently hit brick still carries a slide
    // on. The first rolling contact only notes its tick; a second one less than 20 updates later,
    // at a squared speed above 2.5, starts or renews the roll timer.
    if (direct && ball->mUpdatesSinceRoll == 0 && info->mHitAge < COLLISIONS_ROLL_HIT_WINDOW &&
        zid->mType == PHYSOBJ_TYPE_POLY) {
        if (now - ball->mLastRollHitTick < COLLISIONS_ROLL_HIT_WINDOW &&
            ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY > 2.5f)
            ball->mRollHitTimer = COLLISIONS_ROLL_HIT_WINDOW;
        ball->mLastRollHitTick = now;
    }
    info->IncCrumble();
    if (info->mHit)
        return;
    if (ball && ball->mFireball && !ball->mIsHatFollower)
        zid->SetActive(false);
    ++mPegsDownCount;

    if (direct) {
        if (ball->mBallKey == 0) {
            // Only the shot's first contact is checked. The touch point is moved into board
            // coordinates first; a peg 40 across and 50 down from it is about 64 units away, so
            // the tap target counts as missed.
            if (!mRicocheted && mShowClickMarker) {
                const float tx = static_cast<float>(mFireTouchX - mBoard->BoardRect().mX);
                const float ty = static_cast<float>(mFireTouchY - mBoard->BoardRect().mY);
                const float dx = tx - zid->GetXPos();
                const float dy = ty - zid->GetYPos();
                if (std::sqrt(dx * dx + dy * dy) > 60.0f)
                    mMissedTapTarget = true;
            }
            CheckZidHitSkillShot(ball, zid);
        }
        // Clearing the flag credits one flipper touch with a single zid, however many the ball
        // hits afterwards.
        if (ball->mHitFlipper) {
            ball->mHitFlipper = false;
            ++mFlipperZidHits;
            if (mFlipperZidHits == 4)
                DoStyleShot(ball, FlipperManiac);
        }
        // Equality tests make each award fire as the count passes it. The one at 16 depends on the
        // stored mShotRand1, with remainders 0 to 19 of 100 passing, so no new random number is
        // drawn here.
        if (ball->mRollHitTimer > 0) {
            ball->mRollHitCount += 1;
            if (ball->mRollHitCount == 12)
                DoStyleShot(ball, ExtremeSlide);
            else if (ball->mRollHitCount == 16 && mShotRand1 % 100 <= 19)
                DoDunro(false);
            else if (ball->mRollHitCount == 20)
                DoDunro(false);
        }
    }

    if (mShotFrames >= KILLBALL_TIME2)
        mShotFrames = KILLBALL_TIME2;
    // Taken before this zid leaves mGoalPegsLeft, so a goal peg that raises the multiplier is
    // itself still scored at the old one.
    mScoreMult = CalcScoreMult(static_cast<int>(mGoalPegsLeft.size()));
    // Must come before any power starts: a nested ZidHit on this zid then returns early instead of
    // scoring it twice.
    info->SetHit(true);
    info->DoFlash(0);
    // Without this test, a zid with no id would trigger every emitter whose trigger name is empty.
    if (!zid->mId.empty()) {
        for (const SmartPtr<PhysObj>& obj : mBoard->GetEmitters()) {
            Emitter* emitter = dynamic_cast<Emitter*>(obj.get());
            if (emitter && emitter->mTriggerObjName == zid->mId)
                emitter->Trigger();
        }
    }

    const int zidType = info->mZidType;
    if (zidType == ZIDTYPE_GOAL) {
        mHitGoalZid = true;
        mGoalPegsLeft.erase(keep);
        const int left = static_cast<int>(mGoalPegsLeft.size());
        const int newMult = CalcScoreMult(left);
        if (newMult != mScoreMult && newMult <= 99)
            mBoard->GetOverlay()->DoFeverMultBlink();
        ++mMultStepCount;
        // Each goal hit moves one from left to the step count, so their sum stays at the turn's
        // starting total. From 8 pegs, the sixth hit gives 2 + 6 = 8, which asks for 6, and the
        // award fires.
        const int attack = OrangeAttackCount(left + mMultStepCount);
        if (attack != 0 && mMultStepCount == attack)
            DoStyleShot(ball, OrangeAttack);
        mMusicIntensity = CalcMusicIntensity(left);
    } else {
        mOtherPegsLeft.erase(keep);
    }

    if (mGoalPegsLeft.empty() && mOtherPegsLeft.empty() && !mDuel) {
        mClearedAllPegs = true;
        if (mFever || mZidHitLog.size() > 1) {
            int delay = 10;
            if (mZidHitLog.size() > 1) {
                bool goalInLog = false;
                for (const ZidHitInfo& hit : mZidHitLog)
                    goalInLog = goalInLog || hit.mZidType == ZIDTYPE_GOAL;
                if (goalInLog) {
                    DoStyleShot(ball, CoolClear);
                    delay = 30;
                }
            }
            if (mFever)
                AddExtremeFeverEffect(delay);
        }
    }

    // The increment keeps the shot's score at its summed points times its pegs hit. A 10 point peg
    // adds 10 * 0 + 10 = 10; a 100 point peg after it adds 100 * 1 + 110 = 210, making 220 = 110 *
    // 2. This works only while mPegsHitCount is raised after the call.
    const int value = mScoreMult * ZidBasePoints(zidType, mScoreMult);
    mShotZidPoints += value;
    IncShotScore(value * mPegsHitCount + mShotZidPoints);
    mHitPegs.push_back(keep);
    ++mPegsHitCount;

    TandoVector2 pos = zid->GetCenter();
    if (zid->mType == PHYSOBJ_TYPE_ZIDBALL)
        pos.y += static_cast<Ball*>(zid)->mRadius;
    if (zidType == ZIDTYPE_GOAL) {
        const int left = GetGoalPegsLeft();
        if (left >= 0 && left <= 3)
            mLevelStats.mBallsLeft[left] = mBalls[0];
    }
    FloatingText* valueText = AddStandardText(StrFormat("%d", value), pos.x, pos.y, 6);
    if (mFever) {
        valueText->AddScale(0.2f, 0);
        valueText->AddScale(1.6f, 10);
        valueText->AddScale(1.3f, 12);
        mBoard->GetEffectMgr()->AddFeverPointsBlast(pos.x, pos.y);
    } else {
        valueText->mDesignFontOffset = true;
    }
    valueText->mDuration = COLLISIONS_VALUE_TEXT_DURATION;
    valueText->mVAlign = -1;
    valueText->mVelX = 0.0f;
    valueText->mVelY = 0.0f;
    valueText->mFadeOutTicks = TEXT_FADE_QUICK;
    mTallyTextId = valueText->mId;

    const TandoVector2 centre = zid->GetCenter();
    if (zidType == ZIDTYPE_SCORE) {
        // The layout offset is in display pixels and is converted to the 600 unit design height:
        // 20 pixels on a 1200 pixel display become 10 units.
        const float y = centre.y + static_cast<float>(Tando::Layout().LOGICMGR_ZID_HIT_TEXT_OFFSET_Y) * 600.0f /
                                       static_cast<float>(Tando::PhysicalDisplayHeight());
        FloatingText* boost = AddStandardText(RulesTextNarrow(549, L"Point Boost!"), centre.x, y, -1);
        AvoidSides(boost);
        boost->mColor = 0xff88ff;
        boost->mVelY = -0.5f;
        boost->mAge = -BOOST_TEXT_DELAY;
        boost->mFadeOutTicks = TEXT_FADE_QUICK;
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_POINTBOOST, 1);
    }

    if (direct) {
        if (mShotScore > 74999) {
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_PEGHIT3, 1);
        } else {
            int sound = mShotScore > 24999 ? Res().SOUND_PEGHIT2 : Res().SOUND_PEGHIT;
            // The pitch climbs a semitone step per peg: the first peg plays at -11 and the
            // eleventh at -1. From the twelfth on the high sample takes over, starting again at
            // -12.
            int step = mPegsHitCount - 12;
            if (step >= 0) {
                sound = Res().SOUND_PEGHIT_HIGH;
                step -= 12;
            }
            mBoard->GetSoundMgr()->AddSoundPitch(sound, step, 1);
        }
    }

    if (ClearedLevel(true) && !mFever) {
        mBoard->GetEffectMgr()->AddFeverBlast(centre.x, centre.y);
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_CYMBAL, 1);
        // Eight sparkles leave at 45 degree steps. Each axis draws its own factor between 0.75 and
        // 1.2, so the directions scatter a little. These 16 draws also advance the generator, so
        // changing their number changes what follows.
        for (int i = 0; i < 8; ++i) {
            float s, c;
            StableSinCos(static_cast<float>(45 * i) * PI_F / 180.0f, s, c);
            Effect* sparkle =
                mBoard->GetEffectMgr()->AddEffect(SparkleFever, centre.x + 4.0f * c, centre.y + 4.0f * s, 2, false);
            sparkle->mEndTick = COLLISIONS_FEVER_SPARKLE_LIFE;
            sparkle->mVX = 4.0f * c * (0.75f + static_cast<float>(Rand() % 10) / 20.0f);
            sparkle->mVY = 4.0f * s * (0.75f + static_cast<float>(Rand() % 10) / 20.0f);
            sparkle->mGravity = mBoard->GetGravity();
            sparkle->mVariant = i;
        }
        // Decided before DoFever runs. Two balls in play take precedence over a bucket touch, so
        // only one of the two awards is given.
        if (mBoard->mBalls.size() == 2)
            DoStyleShot(ball, MultiballMadness);
        else if (ball->mFreeBallTouchTick > 0)
            DoStyleShot(ball, BucketFever);
        DoFever();
    }

    if (mGoalPegsLeft.empty() && mOtherPegsLeft.empty() && !mDuel) {
        for (SmartPtr<PhysObj>& obj : mBoard->mObjects) {
            if (obj->mType == PHYSOBJ_TYPE_HOLE && obj->mId == "fever")
                static_cast<Hole*>(obj.get())->mScore = 100000;
        }
    }

    // Powers come last because their nested hits change mPegsHitCount, mShotZidPoints and the peg
    // sets that the scoring above relies on.
    if (zidType == ZIDTYPE_POWERUP) {
        mZidHitFlag = true;
        mPowerupZidHit = true;
        ++mSlotMachineContext;
        DoPowerup(ball, zid, POWERUP_NONE, false);
    }
    if (ball && ball->mElectrified) {
        // Switched off before the lightning starts, so that hits made with the same ball do not
        // set off another chain.
        ball->SetElectrified(false, 0);
        DoChainLightning(ball, zid);
    }
}

} // namespace Tando
