// The two shots the board's shot search finds for a person: the zen power,
// which freezes the game, searches a wide fan around the player's aim and
// fires the best shot itself, and the beginner's silent helper shot, which
// nudges a released aim by a few thousandths of a radian.

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Base/MathConstants.h"

namespace Tando {

namespace {

// The zen texts' font, the outlined overlay font.
const int ZEN_FONT = 8;
// State frame on which the search starts. The state's first frame only sounds the gong and puts up
// the divining text.
const int ZEN_SEARCH_FRAME = 130;
// Updates between showing the result and reporting the shot ready, so the player can read the text
// and see the new aim.
const int ZEN_FIRE_DELAY = 30;

// How long "Divining Best Shot..." stays (updates).
constexpr int ZEN_DIVINING_TEXT_DURATION = 120;

} // namespace

// Decides by balls left and earlier tries whether a beginner gets the silent shot. The more tries,
// the more balls may still be left when help sets in. With mLevelReplay at 3 on a later level of
// stage 0, tries is 2 + 1 = 3, so help is 2 and the search runs once mBalls is 2 or less.
bool LogicMgr::CheckDoStealthHelperShot()
{
    if (!IsAdventureMode(mBoard->mGameMode))
        return false;
    PlayHost* host = mBoard->mHost;
    PlayerInfo* profile = host ? host->Profile() : nullptr;
    if (!profile || profile->GetmAdventureWinCount() > 0)
        return false;
    int tries = mLevelReplay - 1;
    int help = 0;
    if (host->Stage() == 0) {
        tries += 1;
        // The very first level starts at 6, which none of the steps below can lower because each
        // only raises a smaller value.
        if (host->Level() == 0)
            help = 6;
    }
    if (tries > 3 && help <= 2)
        help = 3;
    else if (tries > 2 && help <= 1)
        help = 2;
    else if (tries > 1 && help <= 0)
        help = 1;
    if (mBalls[mCurPlayer] <= help)
        return DoHelperShot(true);
    return false;
}

// Starts a search from the current aim and returns true unless the silent shot is turned down. The
// silent call only starts it; the zen call comes again on each update and also steps it, so a
// search already thinking must not be started anew.
bool LogicMgr::DoHelperShot(bool stealth)
{
    Gun* gun = mBoard->mGun.get();
    if (stealth && gun && gun->mDoBouncyGuide)
        return false;
    // Saved before the search can move mAimAngle. While the two stay equal, the swap at the end
    // changes nothing.
    mAimDelta = mAimAngle;
    FieldSearch* ai = mBoard->GetSearch();
    if (ai && (stealth || (mZenFlag && !ai->IsThinking()))) {
        ai->SetSkillLevel(10);
        ai->SetAimDelay(0);
        ai->SetStepsPerFrame(10000);
        // Zen takes one step per frame. The silent search spreads about 600 steps over the
        // countdown, 20 a frame when 30 updates remain. With no countdown left it keeps the 10000
        // set above, which also avoids dividing by zero.
        if (!stealth)
            ai->SetStepsPerFrame(1);
        else if (mFireCountdown > 0)
            ai->SetStepsPerFrame(600 / mFireCountdown);
        if (stealth)
            ai->BeginThinking(false, mAimAngle, 2, mFireCountdown);
        else
            ai->BeginThinking(false, mAimAngle, 1, -1);
    }
    if (!stealth && ai)
        ai->Update();
    // After a zen hand-over the saved angle holds the found shot and the
    // launcher angle the player's own aim.
    std::swap(mAimAngle, mAimDelta);
    return true;
}

// Words the result by comparing the player's own aim, the centre outcome, with the shot the search
// chose.
std::wstring LogicMgr::ChooseZenText()
{
    FieldSearch* ai = mBoard->GetSearch();
    FieldSearch::Outcome centreShot;
    FieldSearch::Outcome chosenShot;
    const FieldSearch::Outcome* centre = ai && ai->GetCentreOutcome(&centreShot) ? &centreShot : nullptr;
    const FieldSearch::Outcome* chosen = ai && ai->GetChosenOutcome(&chosenShot) ? &chosenShot : nullptr;
    bool better;
    // The order matters: a missing outcome is settled before either pointer is read, and an aim
    // that already leaves no goal pegs can't be improved, whatever the scores.
    if (!centre)
        better = true;
    else if (!chosen)
        better = false;
    else if (centre->mGoalPegsLeft == 0)
        better = false;
    else if (centre->mScore < chosen->mScore)
        better = true;
    else
        better = chosen->mGoalPegsLeft == 0 && !mClearAll;
    if (!better)
        return RulesText(564, L"No Improvement!");
    // The nonzero test guards the division, and the strict comparison keeps the gain from being
    // negative.
    if (centre && chosen && centre->mZidSum != 0 && centre->mZidSum < chosen->mZidSum) {
        // Percentage gain, rounded up to the next ten: 300 against 400 gives 133 - 100 = 33, shown
        // as 40. Widening to 64 bits before multiplying keeps large sums from overflowing.
        int64_t gain = static_cast<int64_t>(chosen->mZidSum) * 100 / centre->mZidSum - 100;
        if (gain % 10 != 0)
            gain += 10 - gain % 10;
        // Tested after rounding, so 490 is the largest figure shown; a gain of 491 becomes 500 and
        // gets the maximum text.
        if (gain <= 499) {
            const std::string format = WStringToString(RulesText(566, L"%d%% More Zen!"));
            return StringToWString(FillText(format, {std::to_string(gain)}));
        }
        return RulesText(565, L"MAXIMUM ZEN ACHIEVED!!");
    }
    return RulesText(563, L"Zen Achieved!");
}

// Runs one update of the zen state and returns true on the update when the shot is due. mZenFlag
// stays set while the search runs, and mZenValue then holds the frame it ended on.
bool LogicMgr::UpdateZenShot()
{
    Gun* gun = mBoard->mGun.get();
    if (!gun)
        return false;
    if (mStateFrame == 1) {
        mBoard->GetSoundMgr()->AddSoundPitch(Res().SOUND_GONG, 5.0f, 5);
        FloatingText* text = AddStandardText(RulesTextNarrow(562, L"Divining Best Shot..."), gun->GetXPos(),
                                             gun->GetYPos() + 110.0f, ZEN_FONT);
        text->mFadeInTicks = TEXT_FADE_QUICK;
        text->mFadeOutTicks = TEXT_FADE_QUICK;
        text->mDuration = ZEN_DIVINING_TEXT_DURATION;
        text->mLayer = 3;
    }
    // The first test starts the search; the second brings later frames back here until the flag is
    // cleared.
    if (mStateFrame == ZEN_SEARCH_FRAME || (mStateFrame > ZEN_SEARCH_FRAME && mZenFlag)) {
        std::wstring result = RulesText(563, L"Zen Achieved!");
        // A replay runs no search: it keeps the general text and takes the angle already in
        // mAimDelta.
        if (!mReplaying) {
            mZenFlag = true;
            DoHelperShot(false);
            if (!mZenFlag) {
                mZenValue = mStateFrame;
                result = ChooseZenText();
            }
        }
        if (!mZenFlag) {
            FloatingText* text =
                AddStandardText(WStringToString(result), gun->GetXPos(), gun->GetYPos() + 110.0f, ZEN_FONT);
            text->mFadeInTicks = TEXT_FADE_QUICK;
            text->mFadeOutTicks = TEXT_FADE_QUICK;
            text->mLayer = 3;
            mBoard->GetSoundMgr()->AddSound(Res().SOUND_GONG, 1);
            // After the swap in DoHelperShot the found angle is in mAimDelta, not mAimAngle.
            gun->SetAngle(mAimDelta, true);
            gun->UpdateBouncyGuide();
            if (gun->mBall && mBoard->GetEffectMgr()) {
                // Just ahead of the loaded ball along the chosen aim.
                const double a = static_cast<double>(mAimDelta) + PI_D / 2.0;
                // The quarter turn makes sine and cosine give the aim's direction with y growing
                // downwards: angle 0 puts the effect 24 to the right, a quarter turn puts it 24
                // above.
                mBoard->GetEffectMgr()->AddZenPowerup(static_cast<float>(gun->mBall->mX + 24.0 * std::sin(a)),
                                                      static_cast<float>(gun->mBall->mY + 24.0 * std::cos(a)));
            }
        }
    }
    // A search that ended on frame 150 fires on frame 180.
    if (mZenValue > 0 && mStateFrame >= mZenValue + ZEN_FIRE_DELAY) {
        if (mBoard->GetCharacters())
            mBoard->GetCharacters()->SetYinYangEye(false);
        // Fails the test above from now on, so one search reports only one shot.
        mZenValue = -1;
        return true;
    }
    return false;
}

// Gives the launch its sound and blast, and clears both fire flags so that no earlier request is
// left standing after this shot.
void LogicMgr::ZenBallLaunched(Ball* ball)
{
    mBoard->GetSoundMgr()->AddSound(Res().SOUND_CANNONSHOT, 1);
    mBoard->GetEffectMgr()->AddCannonBlast(ball->mX, ball->mY, mBoard->mGun->mAngle);
    mFireRequested = false;
    mFirePending = false;
}

} // namespace Tando
