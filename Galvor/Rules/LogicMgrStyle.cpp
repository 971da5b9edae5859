// Style shots: awarding a feat with its banner, the long and wall shots read
// from the shot's zid-hit log, the tally's style line and the ball bonus of
// the fever finale's tally.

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
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "Galvor/Rules/RulesTiming.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// Banner name of each feat (text id, English default); id 0 has none.
struct StyleShotInfo {
    // Text id 0 goes with a null name, and DoStyleShot then leaves out the name line unless it
    // takes the name from the power.
    int mTextId;
    const wchar_t* mText;
    // An emphasised banner stays longer and spins.
    bool mEmphasised;
    // Marks the feats that have a chance of calling DoDunro.
    bool mCameo;
};

// DoStyleShot uses the feat's value as the index, so the rows must stay in the order of StyleShot.
const StyleShotInfo STYLE_SHOT_INFO[NUM_STYLESHOTS] = {
    {516, L"Long Shot!", false, false},
    {518, L"Flipper Maniac!", false, false},
    {519, L"Extreme Slide!", false, true},
    {520, L"Orange Attack!", true, true},
    {521, L"Cool Clear!", true, false},
    {522, L"Multiball Madness!", true, false},
    {523, L"Hat Trick!", true, false},
    {524, L"Hot Stuff!", true, false},
    {525, L"Free Ball Frenzy!", true, true},
    {526, L"Free Ball Skills!", false, false},
    {0, nullptr, true, true}, // by the character's power
    {536, L"Kick the Bucket!", true, false},
    {537, L"Lucky Bounce!", true, false},
    {534, L"Mad Skillz!", true, true},
    {535, L"Crazy Mad Skillz!", true, true},
    {532, L"Super Long Shot!", true, true},
    {527, L"Pyramid Pickup!", false, false},
    {529, L"Bucket Bonus!", false, false},
    {0, nullptr, false, false},
    {530, L"Mega Shot Bonus!", false, false},
    {528, L"Eye of the Pyramid!", false, false},
    {533, L"Double Long Shot!", true, true},
    {517, L"Off the Wall!", false, false},
    {531, L"Shock It to Me", false, false},
};

// A power without a line here gives an empty text, which makes DoStyleShot skip the name line.
std::string DoublePowerupText(int power)
{
    switch (power) {
    case POWERUP_GUIDE: return RulesTextNarrow(538, L"Double Guide!");
    case POWERUP_MULTIBALL: return RulesTextNarrow(539, L"Triple Play!");
    case POWERUP_PYRAMID: return RulesTextNarrow(540, L"Pyramid Pileup!");
    case POWERUP_SPACEBLAST: return RulesTextNarrow(541, L"Big Bang!");
    case POWERUP_FLIPPERS: return RulesTextNarrow(542, L"Flip Out!");
    case POWERUP_SPOOKYBALL: return RulesTextNarrow(543, L"Spooktacular!");
    case POWERUP_FLOWERPOWER: return RulesTextNarrow(544, L"Petal to the Metal!");
    case POWERUP_LUCKYSPIN: return RulesTextNarrow(545, L"Spin Again!");
    case POWERUP_FIREBALL: return RulesTextNarrow(546, L"Great Balls of Fire!");
    case POWERUP_ZENBALL: return RulesTextNarrow(547, L"Zen Maniac!");
    case POWERUP_CHAINLIGHTNING: return RulesTextNarrow(548, L"Power Surge!");
    default: return std::string();
    }
}

int TextWidth(Font* font, const std::string& text)
{
    return font ? font->StringWidth(StringToWString(text)) : 0;
}

// Leaves the distance squared to save the root, so the limits it is compared with must be squares
// as well.
float HitDistSq(const LogicMgr::ZidHitInfo& a, const LogicMgr::ZidHitInfo& b)
{
    const float dx = a.mX - b.mX;
    const float dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// The square of 200 units.
const float LONG_SHOT_DIST_SQ = 40000.0f;
// The square of 450 units.
const float EXTRA_LONG_SHOT_DIST_SQ = 202500.0f;
const int WALL_SHOT_WAIT = 40;

// Style shots at one spot within this many updates fan out.
constexpr int STYLE_BURST_WINDOW = 20;
// How long a style shot's banner stays, spins and fades; the banners of one
// shot come one after another (updates).
constexpr int STYLE_TEXT_DURATION = 200;
constexpr int STYLE_TEXT_DURATION_EMPHASISED = 250;
constexpr int STYLE_TEXT_SPIN = 10;
constexpr int STYLE_TEXT_FADE_OUT = 150;
constexpr int STYLE_TEXT_STAGGER = 15;
// A zid hit this soon before the next goal was only grazed (updates).
constexpr int STYLE_GRAZE_WINDOW = 10;
// The pause between two balls of the fever's ball bonus (updates).
constexpr int STYLE_BALL_BONUS_STEP_PAUSE = 10;

} // namespace

// Awards one feat: it counts towards the goals and statistics, its points go to mStyleScore, and
// up to two text lines are shown. UpdatePostShot later adds mStyleScore to the player's score, or
// drops it after a penalty.
void LogicMgr::DoStyleShot(float x, float y, StyleShot kind, PhysObj*)
{
    // Must come first, since the value is used as an index into several arrays.
    if (kind < 0 || kind >= NUM_STYLESHOTS)
        return;

    // A positive goal counts down to 0 and a negative one is left alone, though it still keeps the
    // next branch from running.
    if (mStyleGoals[kind] != 0) {
        if (mStyleGoals[kind] > 0)
            --mStyleGoals[kind];
    } else if ((kind == ExtraLongShot || kind == DoubleLongShot) && mStyleGoals[LongShot] > 0) {
        // The longer kinds also serve a plain long shot goal, but only when their own goal stands
        // at 0.
        --mStyleGoals[LongShot];
    }
    mStyleShotCounts[kind] += 1;

    const int now = mStateFrame;
    // A burst at one spot fans out from the first banner of the burst.
    const int dx = static_cast<int>(mLastStyleX - x);
    const int dy = static_cast<int>(mLastStyleY - y);
    // The distance is measured from the first banner of the burst, because mLastStyleX and
    // mLastStyleY are not changed while the burst goes on.
    if (now - mLastStyleFrame < STYLE_BURST_WINDOW && dx >= -19 && dx <= 19 && dy >= -19 && dy <= 19) {
        ++mStyleRepeatCount;
        // Every further banner moves 50 units higher and towards the middle. Three feats at (400,
        // 300) appear at (400, 300), (350, 250) and (300, 200).
        const float shift = 50.0f * static_cast<float>(mStyleRepeatCount);
        y -= shift;
        x += mLastStyleX > 325.0f ? -shift : shift;
    } else {
        mLastStyleX = x;
        mLastStyleY = y;
        mStyleRepeatCount = 0;
    }
    // Renewed for every feat, so a burst lasts as long as the gaps between its feats stay under 20
    // updates.
    mLastStyleFrame = now;

    int points = GetStyleShotScore(kind, mDuel, 0);
    if (mDuel && kind == DuelShot) {
        // The bonus grows with each duel shot: at a repeat count of 2 it adds two bonuses, and the
        // count then goes to 3.
        points += GetStyleShotScore(DuelShotBonus, true, 0) * mDuelStyleRepeat;
        mGameStats[mCurPlayer].mStyleShots[DuelShotBonus] += mDuelStyleRepeat;
        ++mDuelStyleRepeat;
    }

    const StyleShotInfo& info = STYLE_SHOT_INFO[kind];
    std::string lines[2];
    if (kind == DoublePowerup)
        lines[0] = DoublePowerupText(mCharacterPower[mCurPlayer]);
    else if (info.mText)
        lines[0] = RulesTextNarrow(info.mTextId, info.mText);

    // The limits are inclusive, so 20 of the 100 remainders bring the cameo, or 10 for a double
    // powerup.
    if (info.mCameo && mShotRand1 % 100 <= (kind == DoublePowerup ? 9 : 19))
        DoDunro(false);

    if (points > 0) {
        lines[1] = "__10k__+" + std::to_string(points);
        mBoard->GetOverlay()->AddScoreUpdateDelay(0);
        mStyleScore += points;
    }
    mGameStats[mCurPlayer].mStyleShots[kind] += 1;

    const bool accelerated = GetGameServices().mAccelerated;
    // Without a name line the points line stays at the feat's own x.
    float nameX = x;
    // The first line is the name and the second the points; either can be missing.
    for (int i = 0; i < 2; ++i) {
        if (lines[i].empty())
            continue;
        FloatingText* t = AddStandardText(lines[i], x, y, i == 0 ? 8 : 6);
        if (i == 0) {
            // This may push the name inwards from the edge, so its x is read afterwards and the
            // points line follows it.
            AvoidSides(t);
            nameX = t->mX;
        } else if (!lines[0].empty()) {
            // Both widths are of the name, in the larger and the smaller font. Half the
            // difference, 20 for widths of 200 and 160, moves the points line to the right.
            const int wide = TextWidth(Res().FONT_OVERLOAD16OUTLINE, lines[0]);
            const int narrow = TextWidth(Res().FONT_OVERLOAD12OUTLINE, lines[0]);
            t->mX = static_cast<float>(static_cast<int>(nameX) + (wide - narrow) / 2);
        } else {
            t->mX = nameX;
        }
        t->mLayer = 2;
        t->mDuration = info.mEmphasised ? STYLE_TEXT_DURATION_EMPHASISED : STYLE_TEXT_DURATION;
        t->mVelX = 0.0f;
        t->mVelY = 0.0f;
        if (info.mEmphasised) {
            t->mSpinSpeed = 0.3f;
            t->mSpinEndTick = STYLE_TEXT_SPIN;
        }
        // Without acceleration the emphasised banners go without this growing and shrinking; the
        // others have it in either case.
        if (!info.mEmphasised || accelerated) {
            t->AddScale(0.5f, 0);
            t->AddScale(2.0f, 10);
            t->AddScale(1.0f, 30);
        }
        t->mFadeOutTicks = STYLE_TEXT_FADE_OUT;
        t->mColor = 0x80ff80;
        t->mAge = -STYLE_TEXT_STAGGER * i;
        mBoard->GetSoundMgr()->AddSound(Res().SOUND_SKILLSHOT, 1);
        y += static_cast<float>(Tando::Layout().LOGICMGR_STYLESHOT_SCORE_OFFSET_Y);
    }
}

// Places the banner 10 units above the ball.
void LogicMgr::DoStyleShot(Ball* ball, StyleShot kind)
{
    DoStyleShot(ball->mX, ball->mY - 10.0f, kind, nullptr);
}

// Logs the hit and looks for a feat in the first three hits of the log; from the fourth on there
// is none. The log therefore has to be empty when a shot begins.
void LogicMgr::CheckZidHitSkillShot(Ball* ball, PhysObj* zid)
{
    const int now = mStateFrame;
    const int type = zid->mZidInfo ? static_cast<int>(zid->mZidInfo->mZidType) : 0;
    // The place logged is the ball's, not the peg's. The entry is made before the early return
    // below, so a hit without a feat still takes up a place in the sequence.
    mZidHitLog.emplace_back(now, type, ball->mX, ball->mY);

    // The Multiball's own power peg during the finale starts no feat.
    if (mFever && type == ZIDTYPE_POWERUP && mCharacterPower[mCurPlayer] == POWERUP_MULTIBALL)
        return;

    const std::vector<ZidHitInfo>& log = mZidHitLog;
    auto normal = [](const ZidHitInfo& r) { return r.mZidType == ZIDTYPE_NORMAL; };
    // The larger limit is tested first, or an extra long shot would count as a plain one.
    auto longShot = [this, ball](float d2) {
        if (d2 > EXTRA_LONG_SHOT_DIST_SQ)
            DoStyleShot(ball, ExtraLongShot);
        else if (d2 > LONG_SHOT_DIST_SQ)
            DoStyleShot(ball, LongShot);
    };

    switch (log.size()) {
    case 1:
        // The first hit must not be a normal zid, and the wall touch must lie more than 40 updates
        // back, so a short hop off the wall does not count.
        if (!normal(log[0]) && ball->mWallTouchTick > 0 && now - ball->mWallTouchTick > WALL_SHOT_WAIT)
            DoStyleShot(ball, WallShot);
        break;
    case 2:
        if (!normal(log[0]) && !normal(log[1]))
            longShot(HitDistSq(log[0], log[1]));
        // With two hits the feat needs both of them to be other than normal; one normal zid among
        // them leaves the decision to the third hit.
        break;
    case 3:
        if (!normal(log[0]) && normal(log[1]) && !normal(log[2])) {
            // The normal zid was only grazed on the way to the second goal.
            if (log[2].mUpdateCount - log[1].mUpdateCount < STYLE_GRAZE_WINDOW)
                longShot(HitDistSq(log[0], log[1]));
        } else if (!normal(log[0]) && !normal(log[1]) && !normal(log[2]) &&
                   HitDistSq(log[0], log[1]) > LONG_SHOT_DIST_SQ && HitDistSq(log[2], log[1]) > LONG_SHOT_DIST_SQ) {
            // Both legs, first to second and second to third, must be longer than 200 units. The
            // first leg was already judged as a long shot at the second hit, so this feat comes in
            // addition to that.
            DoStyleShot(ball, DoubleLongShot);
        }
        break;
    default: break;
    }
}

void LogicMgr::AddStyleScoreText(int x, int y)
{
    // A duel shot without a goal hit loses its style points in UpdatePostShot, so they are not
    // shown either.
    if ((mDuel && !mHitGoalZid) || mStyleScore <= 0)
        return;
    const std::string text = FillText(RulesTextNarrow(559, L"+%s Style Points"), {CommaText(mStyleScore)});
    FloatingText* t = AddStandardText(text, static_cast<float>(x), static_cast<float>(y), 8);
    t->mVAlign = -1;
    t->mVelX = 0.0f;
    t->mVelY = 0.0f;
    t->mDuration = TEXT_UNTIL_ERASED;
    t->mFadeInTicks = TEXT_FADE_IN;
    // Keeps the line hidden until UpdatePostShot sets the age for its entry just after the score
    // line.
    t->mAge = -10000;
    t->mColor = 0x88ff88;
    mStyleTextId = t->mId;
}

// Counts the kinds achieved, not the feats: three long shots and one wall shot give 2.
int LogicMgr::GetUniqueStyleShots()
{
    int unique = 0;
    for (int count : mStyleShotCounts) {
        if (count > 0)
            ++unique;
    }
    return unique;
}

// Pays for one ball per call and returns true, so the caller repeats it until no ball is left on
// the overlay. With checkOnly it just tells whether there is a ball to pay for and changes
// nothing.
bool LogicMgr::UpdateBallBonus(bool checkOnly)
{
    FieldOverlay* overlay = mBoard->GetOverlay();
    const TrophyInfo* trophy = mBoard->GetTrophy();
    FloatingText* scoreText = mBoard->GetFloatingTextMgr()->GetTextById(mScoreTextId);
    // There is no bonus in a trophy with several levels and its own number of balls, nor without a
    // score text to count up in.
    if (overlay->GetNumBalls() <= 0 || (trophy && trophy->mLevels.size() > 1 && trophy->mBalls != 0) || !scoreText)
        return false;
    if (checkOnly)
        return true;

    const int per = mDuel ? 5000 : 10000;
    const int ballWidth = Res().IMAGE_INT_BALL ? Res().IMAGE_INT_BALL->GetWidth() : 0;
    // Half the image's width is turned from display pixels into board units: 40 pixels on a
    // display 1200 high gives 20 * 600 / 1200 = 10. The fallback to 600 avoids dividing by zero.
    int x = static_cast<int>(
        static_cast<float>(overlay->GetBallX() - mBoard->BoardRect().mX) +
        static_cast<float>(ballWidth / 2 * 600 /
                           (Tando::PhysicalDisplayHeight() > 0 ? Tando::PhysicalDisplayHeight() : 600)));
    if (mReplaying)
        x += Tando::Layout().EXTREMEFEVER_BALLSCORE_OFFSET_X;
    const int y = overlay->GetTopBallY() - mBoard->BoardRect().mY;
    // With the ball above the top of the board the floating text is left out, but the points are
    // still paid.
    if (y >= 0) {
        std::string text = "+";
        text += CommaText(per);
        FloatingText* t = AddStandardText(text, static_cast<float>(x), static_cast<float>(y), -1);
        t->mDuration = STANDARD_TEXT_DURATION;
        t->mFadeOutTicks = TEXT_FADE_QUICK;
        t->mVelX = 0.0f;
        t->mVelY = -1.0f;
    }

    // Taking the ball off the overlay is what brings the sequence to its end.
    overlay->SetNumBalls(overlay->GetNumBalls() - 1);
    // Added directly and not through IncShotScore, so the bonus cannot cross a free-ball mark.
    mShotScore += per;
    mFeverTallyShown = mShotScore;
    scoreText->SetText(CommaText(mShotScore));
    mFeverTallyDelay = STYLE_BALL_BONUS_STEP_PAUSE;
    // The pitch value is the number of balls already paid: from 5 balls it runs 1, 2, 3, 4, 5 if
    // the overlay started with the same 5.
    mBoard->GetSoundMgr()->AddSoundPitch(Res().SOUND_SCORECOUNTER, mBalls[mCurPlayer] - overlay->GetNumBalls(), 1);
    return true;
}

} // namespace Tando
