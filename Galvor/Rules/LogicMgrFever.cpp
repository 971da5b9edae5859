// The fever finale: the near-win slow motion and its sigh, the start of the
// finale when the last goal zid is hit, the rainbow sparks behind the ball
// and the points tally after the shot.

#include <algorithm>
#include <cmath>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Mover.h"
#include "Galvor/Objects/StableTrig.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Audio/SoundInstance.h"
#include "TandoAppFramework/Audio/SoundManager.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

// Distance in board units between two marks of the trail. AddFeverSparks spends the distance the
// ball has covered in pieces of this size, so the trail stays equally dense at any ball speed.
const float SPARK_SPACING = 10.0f;
const int TRAIL_LIFE = 150;

// With a non-negative Rand() the result runs from 0.0 to 0.999 in steps of 0.001 and never reaches
// 1.0, so a caller that truncates r * 10 gets 0 to 9.
float RandFraction()
{
    return static_cast<float>(Rand() % 1000) / 1000.0f;
}

// The bucket's parts slide off over this many updates.
constexpr int FEVER_BUCKET_SLIDE = 20;
// A spark of the fever ball lives this long plus up to as long again (updates).
constexpr int FEVER_SPARK_LIFE = 80;
// The rainbow comes this long before the fever star's end (updates).
constexpr int FEVER_STAR_END_LEAD = 30;
// Updates after the rainbow: the score text comes, then the tally counts.
constexpr int FEVER_SCORE_TEXT_AT = 70;
constexpr int FEVER_TALLY_START = 120;
// The pause between the finished tally and the ball bonus (updates).
constexpr int FEVER_BALL_BONUS_PAUSE = 20;
// How long the finale's start holds the music down (music steps, one an update).
constexpr int FEVER_MUSIC_FADE = 75;

} // namespace

// Drops the near-win flag and its sound only. The board's slow motion, hold and zoom stay as
// DoFeverSlow set them.
void LogicMgr::EndFeverSlow()
{
    mFeverSlow = false;
    KillSlowMoSound();
}

void LogicMgr::DoFeverSlow()
{
    mBoard->SetSlowMo(true, 100);
    mBoard->HoldSlowMo(100);
    mBoard->RequestZoom(true);
    mBoard->GetSoundMgr()->FadeMusic(FEVER_MUSIC_FADE);
    // The sigh is handed over to fade out, and the pointer is cleared so that the next
    // DoFeverMissed fetches a new instance instead of restarting one that is fading.
    if (mSighSound) {
        mBoard->GetSoundMgr()->AddFadeSound(mSighSound);
        mSighSound = nullptr;
    }
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_SLOWMO, 30);
    // The size test comes first because front() on an empty list is undefined. The speed is
    // compared squared, which spares the root: a velocity of (0.5, 0.5) gives 0.5 and leaves the
    // flag alone, (1, 0) sets it.
    if (mBoard->Balls().size() == 1 && !mFeverSlow) {
        const Ball* ball = mBoard->Balls().front().get();
        if (ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY >= 1.0f)
            mFeverSlow = true;
    }
}

// The instance is fetched once and kept, so a second miss replays the same sound until DoFeverSlow
// or DoFever gives it away. Without an instance the miss is silent.
void LogicMgr::DoFeverMissed()
{
    if (!mSighSound)
        mSighSound = GetGameServices().SoundInstanceOf(Res().SOUND_SIGH);
    if (mSighSound)
        mSighSound->Play(false, false);
}

void LogicMgr::DoFever()
{
    // A second call while the finale runs does nothing. Otherwise the tally would go back to zero
    // and the duel count would rise twice.
    if (mFever)
        return;
    SoundMgr* sounds = mBoard->GetSoundMgr();
    if (mSlowMoSound) {
        sounds->AddFadeSound(mSlowMoSound);
        mSlowMoSound = nullptr;
    }
    if (mSighSound) {
        sounds->AddFadeSound(mSighSound);
        mSighSound = nullptr;
    }
    // A replay shows a finale that was already counted, so it must not add to the duel's total
    // again.
    if (mDuel && !mReplaying && mBoard->GetHost())
        mBoard->GetHost()->AddDuelFever(mCurPlayer);
    mBoard->GetEffectMgr()->EraseAllOfType(Pyramid);
    // UpdateFeverScoreText counts up from these two fields, so they have to be zero before the
    // finale's tally begins.
    mFeverTallyShown = 0;
    mFeverTallyDelay = 0;
    mFeverStartFrame = mStateFrame;
    mBoard->GetOverlay()->DoFever();
    mFever = true;
    AddExtremeFeverEffect(10);
    // The end-to-end run pictures the finale on this line.
    if (!mReplaying && mBoard->IsAppBoard())
        Log(LogLevel::Debug, "Rules", "Fever started");

    // A tap during the turn keeps the finale at full speed.
    if (mNoTapThisTurn) {
        // MouseDown clears mNoTapThisTurn when a live press lands in slow motion. The long hold
        // set here is not final either: the same press cuts it down to 1.
        mBoard->SetSlowMo(true, 100);
        mBoard->RampSlowMo(500, 1);
        mBoard->HoldSlowMo(10000);
        mBoard->RequestZoom(true);
    }
    // DoFeverSlow may still be holding the music down from the near win. That fade is cancelled
    // before the finale's music is asked for.
    sounds->CancelFade();
    if (mBoard->GetHost())
        mBoard->GetHost()->PlayMusicSlot(0, false);

    for (const SmartPtr<PhysObj>& obj : mBoard->Objects()) {
        if (obj->mId == "fever") {
            // The fever buckets rise into place.
            obj->SetActive(true);
            obj->SetMovingPercent(0.5f, false);
        } else if (obj->mId == "freeball" || obj->mId == "bumperhole" || obj->mId == "freeballcover") {
            // Collision ends at once for the sliding parts too, so the ball cannot strike a part
            // that is on its way out.
            obj->mCollidable = false;
            Mover* mover = obj->mMover.get();
            // Parts without a mover have nothing to slide with, and those marked mForeground2 are
            // not slid either. Both are switched off on the spot.
            if (!mover || obj->mForeground2) {
                obj->SetActive(false);
                continue;
            }
            // The bucket parts slide off along a straight path from where
            // they stand.
            mover->mType = -11;
            mover->mRadius = 100;
            mover->mPhase = 0.0f;
            mover->mTime = FEVER_BUCKET_SLIDE;
            mover->mAnchorX = mover->mX;
            mover->mAnchorY = mover->mY;
            obj->mMoveUpdateCnt = 1;
            obj->SetMovingPercent(0.5f, false);
        }
    }
}

// Old effects of both kinds are erased first, so a repeated call replaces the display instead of
// stacking a second one. The cleared look needs both peg sets empty, goal pegs and others.
void LogicMgr::AddExtremeFeverEffect(int delay)
{
    EffectMgr* effects = mBoard->GetEffectMgr();
    effects->EraseAllOfType(ExtremeFever);
    effects->EraseAllOfType(Ember);
    const bool cleared = mGoalPegsLeft.empty() && mOtherPegsLeft.empty();
    effects->AddExtremeFever(325.0f, mBoard->IsZoomEnabled() ? 50.0f : 100.0f, cleared, delay);
}

// Leaves marks by distance travelled and carries the remainder over in mSparkDistance. With 5
// carried and a speed of 12 the sum is 17: one mark is set 17 units behind the ball and 7 remain.
// The next call at speed 12 starts 19 behind the new position, which on a straight path is 10 past
// the previous mark.
void LogicMgr::AddFeverSparks(Ball* ball, bool zen)
{
    const float vx = ball->mVelX;
    const float vy = ball->mVelY;
    const float speed = std::sqrt(vx * vx + vy * vy);
    // A resting ball has no direction, and the divisions below would fail. Its carried distance
    // stays untouched.
    if (speed == 0.0f)
        return;
    ball->mSparkDistance += speed;
    const float dx = vx / speed;
    const float dy = vy / speed;
    // Where the last spark was left.
    float px = ball->mX - dx * ball->mSparkDistance;
    float py = ball->mY - dy * ball->mSparkDistance;
    const float backAngle = StableAtan2(vy, vx) + PI_F;
    EffectMgr* effects = mBoard->GetEffectMgr();

    while (ball->mSparkDistance >= SPARK_SPACING) {
        ball->mSparkDistance -= SPARK_SPACING;
        Effect* trail = effects->AddEffect(FeverTrail, px, py, py < 150.0f ? 2 : 0, false);
        trail->mEndTick = TRAIL_LIFE;
        trail->mVariant = zen ? 2 : 3;
        if (zen)
            trail->mColor = 0;
        else
            trail->mColor = static_cast<int>(Tando::HSLToRGB(mStateFrame % 255, 255, 128) & 0xFFFFFF);
        trail->mTick = -1;

        const float r1 = RandFraction();
        const float r2 = RandFraction();
        // Gives one or two resting sparks and zero to nine flying ones: r1 = 0.75 makes 2.5, cut
        // to 2, and r2 = 0.37 makes 3. In zen mode no spark rests, and the division by 8 leaves
        // one flying spark only for the values 8 and 9.
        int steady = static_cast<int>(r1 * 2.0f + 1.0f);
        int flying = static_cast<int>(r2 * 10.0f);
        if (zen) {
            steady = 0;
            flying /= 8;
        }
        for (int i = 0; i < steady + flying; ++i) {
            const float ox = static_cast<float>(Rand() % 9 - 4);
            const float oy = static_cast<float>(Rand() % 9 - 4);
            Effect* spark = effects->AddEffect(FeverSpark, px + ox, py + oy, 3, false);
            spark->mGravity = 0.0f;
            spark->mEndTick = TRAIL_LIFE + 25;
            spark->mAngle = static_cast<float>(Rand() % 360);
            spark->mTick = -1;
            spark->mSize = 1;
            if (zen) {
                spark->mColor = 0xFFFF88;
                spark->mMode = Rand() % 2 + 1;
            } else {
                spark->mVariant = 1;
                spark->mColor = Rand() % 0xFFFFFF;
            }
            // The first sparks, up to steady, get no velocity here. The others fly backwards, 0.3
            // radians (about 17 degrees) to either side of the ball's path, at a speed below 1,
            // and their end tick of 175 is replaced by 80 to 159.
            if (i >= steady) {
                const float r3 = RandFraction();
                const float angle = backAngle + (Rand() % 2 == 0 ? 0.3f : -0.3f);
                float s = 0.0f;
                float c = 0.0f;
                StableSinCos(angle, s, c);
                spark->mVX = c * r3;
                spark->mVY = s * r3;
                spark->mEndTick = FEVER_SPARK_LIFE + Rand() % FEVER_SPARK_LIFE;
            }
        }
        px += dx * SPARK_SPACING;
        py += dy * SPARK_SPACING;
    }
}

void LogicMgr::AddFeverScoreText()
{
    mBoard->GetEffectMgr()->AddFeverScoreText();

    // Both texts start empty and without velocity, and stay until they are erased. Their ids are
    // kept rather than the pointers, so that a later lookup can notice when a text is gone.
    FloatingText* tally = AddStandardText("", 325.0f, 175.0f, 12);
    tally->mVAlign = -1;
    tally->mVelX = 0.0f;
    tally->mVelY = 0.0f;
    tally->mDuration = TEXT_UNTIL_ERASED;
    tally->AddScale(5.0f, 0);
    tally->AddScale(1.0f, 30);
    mTallyTextId = tally->mId;

    // The 30000 is 50 times 600, which turns 50 screen pixels into units of a 600-high board. A
    // display 1200 pixels high gives 25 and so a y of 230.
    FloatingText* score =
        AddStandardText("", 325.0f, static_cast<float>(205 + 30000 / Tando::PhysicalDisplayHeight()), 12);
    score->mVAlign = -1;
    score->mVelX = 0.0f;
    score->mVelY = 0.0f;
    score->mDuration = TEXT_UNTIL_ERASED;
    score->mAge = 0;
    mScoreTextId = score->mId;

    const float styleY = 205.0f + static_cast<float>(Tando::Layout().LOGICMGR_STYLESHOT_FEVER_SCORE_OFFSET_Y) * 600.0f /
                                      static_cast<float>(Tando::PhysicalDisplayHeight());
    AddStyleScoreText(325, static_cast<int>(styleY));
}

// Runs the finale's ending in phases chosen by mStateFrame and returns true while there is more to
// come. Below 2 it waits, up to FEVER_TALLY_START the texts appear, and after that each call adds
// one step to the tally, then hands over to UpdateBallBonus.
bool LogicMgr::UpdateFeverScoreText()
{
    if (mStateFrame < 2) {
        // Waits for the pegs to go and the fever bucket's celebration to
        // near its end.
        if (!mHitPegs.empty()) {
            // Setting the frame back holds the waiting phase. Left to run on, the count would
            // reach 2 and pass over the rainbow.
            mStateFrame = 0;
            return true;
        }
        const Effect* star = mBoard->GetEffectMgr()->GetEffectByType(FeverStar);
        // A missing star counts as finished. One that ends at tick 200 lets the rainbow start from
        // tick 170.
        if (!star || star->mEndTick - FEVER_STAR_END_LEAD <= star->mTick) {
            mStateFrame = 2;
            mBoard->GetEffectMgr()->AddFeverRainbow(100000);
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_RAINBOW, 1);
        } else {
            mStateFrame = 0;
        }
        return true;
    }
    if (mStateFrame <= FEVER_TALLY_START) {
        if (mStateFrame == FEVER_SCORE_TEXT_AT)
            AddFeverScoreText();
        return true;
    }
    if (mFeverTallyDelay > 0) {
        --mFeverTallyDelay;
        return true;
    }
    // A shot worth nothing meets this at once and goes straight to the ball bonus.
    if (mFeverTallyShown >= mShotScore)
        return UpdateBallBonus(false);

    // The step shrinks as the gap closes, so large scores count fast and still end smoothly. A
    // score of 250000 takes 30 steps of 5000, 90 of 1000, 45 of 200, 9 of 100 and 10 of 10, 184
    // updates in all.
    const int missing = mShotScore - mFeverTallyShown;
    int step = 10;
    if (missing > 100000)
        step = 5000;
    else if (missing > 10000)
        step = 1000;
    else if (missing > 1000)
        step = 200;
    else if (missing > 100)
        step = 100;
    // The cap makes the last step land exactly on the shot score, which the equality test below
    // relies on.
    mFeverTallyShown = std::min(mFeverTallyShown + step, mShotScore);
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_SCORECOUNTER, 10);

    FloatingText* score = mScoreTextId != 0 ? mBoard->GetFloatingTextMgr()->GetTextById(mScoreTextId) : nullptr;
    if (!score)
        return false;
    score->SetText(CommaText(mFeverTallyShown));
    score->mFontId = 0;
    // The bonus is asked with true once, on the step that completes the tally. If it agrees, the
    // pause runs before the calls with false take over.
    if (mFeverTallyShown == mShotScore && UpdateBallBonus(true))
        mFeverTallyDelay = FEVER_BALL_BONUS_PAUSE;
    return true;
}

} // namespace Tando
