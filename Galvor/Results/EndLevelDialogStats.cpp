// The results dialog's statistics: the level's numbers gathered at set-up,
// the tally that counts them up after a won adventure level, the statistic
// rows and the result text.

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/InterfaceMgr.h"
#include "Galvor/Field/SoundMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/PhysObj.h"
#include "Galvor/Objects/ZidInfo.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// On a first playthrough the tally stands still through tick 29 and begins at tick 30.
constexpr int FIRST_PLAYTHROUGH_WAIT = 29;
// mTingCount starts at 1, so the sound comes 49 updates after it was started.
constexpr int TING_AT = 50;
constexpr int STATS_DUEL_RACE_TICKS = 199;
// Points added per update: a part of 25000 points counts up in 17 updates, the last one adding
// only the remaining 1000.
constexpr int SCORE_STEP = 1500;
constexpr int EFFICIENCY_STEP = 100000;
// Updates for which UpdateStats holds the counters still before the next group begins.
constexpr int PAUSE_BEFORE_BONUS = 50;
constexpr int PAUSE_BEFORE_EFFICIENCY = 100;

int StatsFontHeight(Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

// Draws the value leftwards from x2, so that values in one column line up on their last digit. The
// font must be set before.
void DrawStatValue(Graphics* g, int x2, int y, int value)
{
    const std::wstring text = CommaSeperate(value);
    g->DrawString(text, x2 - ResultsTextWidth(g, text), y);
}

// Shared by both kinds of big row. The underline goes first, so the letters lie over it, and the
// aced mark is placed by the label's width, directly behind it.
void DrawBigLabelAndValue(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value, bool underline,
                          bool aced)
{
    g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
    const Color labelColor(0x66FFFF, 255);
    if (underline) {
        g->SetColor(labelColor);
        const int lineY =
            y + (Res().FONT_OVERLOAD16OUTLINE != nullptr ? Res().FONT_OVERLOAD16OUTLINE->GetDecorationOffset() : 0);
        g->FillRect(x1, lineY, x2 - x1, 1);
    }
    g->SetColor(labelColor);
    g->DrawString(label, x1, y);
    if (aced) {
        g->SetColor(Color(0xFFFF99, 255));
        g->DrawString(ResultsText(578, L" Aced!!"), x1 + ResultsTextWidth(g, label), y);
    }
    g->SetColor(Color(0xFEED00, 255));
    DrawStatValue(g, x2, y, value);
}

// The counting sound plays, a step higher, every this many updates.
constexpr int STATS_COUNTER_SOUND_INTERVAL = 10;

} // namespace

// The last step is cut so that the counter lands exactly on its target: from 4000 to 5000 with a
// step of 1500 gives 1000. Equal values give 0. A target below the current value gives a negative
// step that reaches it at once.
int GetScoreInc(int current, int target, int step)
{
    return std::min(current + step, target) - current;
}

void DrawBigStat(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value, bool underline)
{
    DrawBigLabelAndValue(g, x1, x2, y, label, value, underline, false);
}

void DrawBigStatAced(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value, bool underline)
{
    DrawBigLabelAndValue(g, x1, x2, y, label, value, underline, true);
}

void DrawSmallStat(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value)
{
    g->SetFont(Res().FONT_PLAIN);
    g->SetColor(Color(0xE3D540, 255));
    g->DrawString(label, x1, y);
    g->SetColor(Color(0xB9F811, 255));
    DrawStatValue(g, x2, y, value);
}

// Gathers the targets of the tally and sets where each shown counter begins. It reads mStage,
// mLevel and mJustWonAdventure, so those must be set before. UpdateStats then moves the shown
// values towards the targets, and DrawStats draws them.
void EndLevelDialog::ComputeStats()
{
    LogicMgr* logic = mBoard->GetLogicMgr();
    PlayerInfo* profile = mApp->Profile();
    const GameStats& stats = logic->PlayerStats(0);

    mTingCount = 0;
    // Stays 0 when the stage or level is not found, and DrawStats then leaves out the ace row.
    mAceScore = 0;
    if (StageInfo* stage = mApp->Stages()->GetStageInfo(mStage)) {
        if (LevelInfo* level = stage->GetLevelInfo(mLevel))
            mAceScore = level->mAceScore;
    }

    mTotalScoreShown = mLevelScoreShown = mTryBonusShown = 0;
    mFeverPointsShown = mStylePointsShown = mShotPointsShown = mEfficiencyBonusShown = 0;
    mEfficiencyBonus = mRetries = 0;

    const int adventure = profile != nullptr ? profile->GetmAdventureScore() : 0;
    // Bonus and retries stay 0 unless this win completed the adventure, so the efficiency counter
    // has nothing to count after other levels.
    if (mJustWonAdventure && profile != nullptr) {
        mEfficiencyBonus = profile->GetAdventureEfficiencyBonus();
        mRetries = profile->GetmAdventureNumRetries();
    }

    // The rules keep a running score, so the level's share is what was added since the level
    // began.
    mLevelScore = logic->Score(0) - logic->LevelStartScore(0);
    mTryBonus = logic->GetAdventureLevelReplayBonus();
    mTotalScore = adventure;
    // The adventure score is taken to hold this level's points and bonuses already, so they are
    // subtracted for the start. With a total of 500000, a level score of 80000 and a try bonus of
    // 25000, the display starts at 395000 and the tally brings it back to 500000.
    mTotalScoreShown = adventure - mLevelScore - mTryBonus - mEfficiencyBonus;

    mFeverPoints = stats.mFeverScore;
    mShots = stats.mShots;
    // Pegs hit over the whole level, by their own hit marks, which saved
    // games keep: the rules' hit count is the last shot's only, and a
    // cleared level sweeps the pegs still standing out of the sets left to
    // hit. A level without pegs keeps 0 per cent.
    mPercentCleared = 0;
    if (!logic->Pegs().empty()) {
        const auto hit = std::count_if(logic->Pegs().begin(), logic->Pegs().end(), [](const SmartPtr<PhysObj>& peg) {
            return peg->mZidInfo && peg->mZidInfo->mHit;
        });
        // Whole-number division rounds down: 17 of 24 pegs give 70, and 100 appears only when
        // every peg was hit.
        mPercentCleared = static_cast<int>(hit) * 100 / static_cast<int>(logic->Pegs().size());
    }

    mFreeBalls = stats.GetTotalFreeBalls();
    mStylePoints = stats.GetTotalStylePoints();
    // Shot points are whatever the other two leave over, so the three parts always add up to the
    // level score. UpdateStats relies on this to notice that the level's part of the tally is
    // complete.
    mShotPoints = mLevelScore - mFeverPoints - mStylePoints;

    // Only a beaten adventure level is counted up. In other cases the shown values start at their
    // targets, so UpdateStats finds nothing to move.
    if (!(logic->BeatLevel() && IsAdventureMode(mApp->GameMode()))) {
        mTotalScoreShown = mTotalScore;
        mLevelScoreShown = mLevelScore;
        mTryBonusShown = mTryBonus;
        mFeverPointsShown = mFeverPoints;
        mStylePointsShown = mStylePoints;
        mShotPointsShown = mShotPoints;
    }
}

// Advances the tally by one step per update. One counter moves at a time, in the order of the
// table below, and each step also goes into the total; pauses separate the level's points, the try
// bonus and the efficiency bonus.
void EndLevelDialog::UpdateStats()
{
    if (mFirstPlaythrough && mTick <= FIRST_PLAYTHROUGH_WAIT)
        return;
    // Stands before the pause check so that the summary's fade goes on while the counters wait.
    if (mCompleteTick != 0)
        ++mCompleteTick;
    // Also runs during the pause. The ting comes 49 updates into the 100 of
    // PAUSE_BEFORE_EFFICIENCY, so the summary has time to fade in before its bonus starts to
    // count.
    if (mJustWonAdventure && mTingCount > 0 && mTingCount < TING_AT) {
        ++mTingCount;
        if (mTingCount == TING_AT) {
            mApp->Services().PlaySound(Res().SOUND_TING);
            mCompleteTick = 1;
        }
    }
    SoundMgr* sounds = mBoard->GetSoundMgr();
    // Covers ticks 0 to 199, the same span as the score race in DrawTwoPlayerResult.
    if (mDuelResult && mTick <= STATS_DUEL_RACE_TICKS && sounds != nullptr)
        sounds->AddSound(Res().SOUND_SCORECOUNTER, 10);
    if (mTallyDelay > 0) {
        --mTallyDelay;
        return;
    }

    struct Counter {
        int* shown;
        int target;
        int step;
        bool levelPart;
    };
    // The order here is the order of counting. Entries marked levelPart also raise the level
    // score; the two bonuses raise only the total.
    const Counter counters[] = {
        {&mShotPointsShown, mShotPoints, SCORE_STEP, true},
        {&mFeverPointsShown, mFeverPoints, SCORE_STEP, true},
        {&mStylePointsShown, mStylePoints, SCORE_STEP, true},
        {&mTryBonusShown, mTryBonus, SCORE_STEP, false},
        {&mEfficiencyBonusShown, mEfficiencyBonus, EFFICIENCY_STEP, false},
    };
    const Counter* counter = nullptr;
    for (const Counter& c : counters) {
        if (*c.shown != c.target) {
            counter = &c;
            break;
        }
    }
    // When every counter is at its target, the sound, the overlay's score and the redraw stop as
    // well.
    if (counter == nullptr)
        return;
    const int inc = GetScoreInc(*counter->shown, counter->target, counter->step);
    if (inc == 0)
        return;
    *counter->shown += inc;
    // Adding the same increment to the total keeps it in step, so it reaches mTotalScore when the
    // last counter does.
    mTotalScoreShown += inc;
    if (counter->levelPart) {
        mLevelScoreShown += inc;
        // True once shot, fever and style points are all in, since together they make up the level
        // score.
        if (mLevelScoreShown == mLevelScore)
            mTallyDelay = PAUSE_BEFORE_BONUS;
    } else if (mTingCount == 0 && mTryBonusShown == mTryBonus) {
        // Starts the ting's countdown once only, because it needs mTingCount to be 0. That is on
        // the step that completes the try bonus or, without a try bonus, on the first efficiency
        // step. The pitch starts again from 0 for the next count.
        mTingCount = 1;
        mTallyDelay = PAUSE_BEFORE_EFFICIENCY;
        mCounterPitch = 0.0f;
    }
    if (mTick % STATS_COUNTER_SOUND_INTERVAL == 0) {
        mCounterPitch += 1.0f;
        if (sounds != nullptr)
            sounds->AddSoundPitch(Res().SOUND_SCORECOUNTER, mCounterPitch, 1);
    }
    // The overlay shows the same running total as the dialog, so both displays climb together.
    if (InterfaceMgr* overlay = mBoard->GetInterfaceMgr())
        overlay->ShowAdventureScore(mTotalScoreShown);
    mBoard->MarkDirty();
}

// Draws the big rows from the shown counters and, below them, two columns of small rows from the
// final values, which do not count up. The gap above depends on whether another section has
// already moved mDrawY.
void EndLevelDialog::DrawStats(Graphics* g)
{
    LogicMgr* logic = mBoard->GetLogicMgr();
    const bool won = logic->BeatLevel();
    if (mDrawY == 0)
        mDrawY += Tando::Layout().END_LEVEL_STATS_DRAW_Y;
    else if (mJustWonAdventure && mCompleteTick == 0 && !mFirstPlaythrough)
        mDrawY += Tando::Layout().END_LEVEL_STATS_DRAW2_Y;
    else
        mDrawY += Tando::Layout().END_LEVEL_GAP_H;

    const int x1 = Tando::Layout().END_LEVEL_STATS_X1A_X;
    const int x2 = Tando::Layout().END_LEVEL_STATS_X1B_X;
    const int bigHeight = StatsFontHeight(Res().FONT_OVERLOAD16OUTLINE);
    // Underlined rows need 5 more pixels so that the next row clears the line.
    const int bigStep = mMode == EndLevelMode::Beaten ? bigHeight + 5 : bigHeight;
    const bool underline = mMode == EndLevelMode::Beaten;
    int y = mDrawY + bigHeight - 5;

    g->SetColor(Color::White);
    // Once the summary has started, its Final Score row carries the total, so the total is not
    // drawn here and only a gap remains.
    if (mCompleteTick != 0) {
        y += Tando::Layout().END_LEVEL_GAP_H;
    } else if (mMode == EndLevelMode::Beaten) {
        DrawBigStat(g, x1, x2, y, ResultsText(134, L"Total Score:"), mTotalScoreShown, underline);
        y += bigStep;
    }
    if (won && mAceScore > 0) {
        DrawBigStat(g, x1, x2, y, ResultsText(579, L"Ace Score:"), mAceScore, underline);
        y += bigStep;
    }
    const std::wstring levelLabel =
        IsAdventureMode(mApp->GameMode()) ? ResultsText(135, L"Level Score:") : ResultsText(136, L"Score:");
    // Compares the shown score, so the mark can appear in the middle of the count, as soon as the
    // ace score is passed. Reaching it exactly is not enough.
    if (mLevelScoreShown > mAceScore && won)
        DrawBigStatAced(g, x1, x2, y, levelLabel, mLevelScoreShown, underline);
    else
        DrawBigStat(g, x1, x2, y, levelLabel, mLevelScoreShown, underline);
    y += bigStep;
    if (mMode == EndLevelMode::Beaten && mTryBonus > 0) {
        std::wstring label;
        // The replay number picks the label; numbers other than 1 to 3 get the general one.
        switch (logic->LevelReplay()) {
        case 1: label = ResultsText(137, L"Win on 1st Try:"); break;
        case 2: label = ResultsText(138, L"Win on 2nd Try:"); break;
        case 3: label = ResultsText(139, L"Win on 3rd Try:"); break;
        default: label = ResultsText(140, L"Try Bonus:"); break;
        }
        DrawBigStat(g, x1, x2, y, label, mTryBonusShown, underline);
        y += bigStep;
    }

    const int top = y;
    const int smallStep = StatsFontHeight(Res().FONT_OVERLOAD12OUTLINE);
    const int leftA = Tando::Layout().END_LEVEL_STATS_X2A_X;
    // The layout values are widths added one after another: the left column runs from leftA to
    // leftB, and the right one starts a further distance on and ends at x2 like the big rows.
    const int leftB = Tando::Layout().END_LEVEL_STATS_X2A_X + Tando::Layout().END_LEVEL_STATS_X2B_X;
    const int rightA = leftB + Tando::Layout().END_LEVEL_STATS_X3A_X;
    DrawSmallStat(g, leftA, leftB, top, ResultsText(141, L"Shots:"), mShots);
    DrawSmallStat(g, leftA, leftB, top + smallStep, ResultsText(142, L"Free Balls:"), mFreeBalls);
    DrawSmallStat(g, leftA, leftB, top + 2 * smallStep, ResultsText(143, L"% Cleared:"), mPercentCleared);
    DrawSmallStat(g, rightA, x2, top, ResultsText(144, L"Shot Points:"), mShotPoints);
    DrawSmallStat(g, rightA, x2, top + smallStep, ResultsText(145, L"Fever Points:"), mFeverPoints);
    DrawSmallStat(g, rightA, x2, top + 2 * smallStep, ResultsText(146, L"Style Points:"), mStylePoints);
    mDrawY = top + 3 * smallStep;
}

// Draws the result text centred in a box that is smaller when another section stands above it. The
// height is measured before drawing because the starting line depends on it.
void EndLevelDialog::DrawChallengeResult(Graphics* g)
{
    const int boxHeight =
        mDrawY != 0 ? Tando::Layout().END_LEVEL_CHALLENGE_TEXT_SMALL_H : Tando::Layout().END_LEVEL_CHALLENGE_TEXT_BIG_H;
    // Off the panel's rims on both sides.
    const int margin = Tando::Layout().END_LEVEL_COL_SPACING_W;
    const int width = Tando::Layout().END_LEVEL_SCROLL_W - 2 * margin;
    g->SetFont(Res().FONT_OVERLOAD24OUTLINE);
    const int h = Res().FONT_OVERLOAD24OUTLINE != nullptr ? GetWordWrappedHeight(g, width, mResultText, -1) : 0;
    // With a box of 200 and text 80 high the offset is 100 - 40 - 8 = 52. Text too tall for the
    // box gets 0 and grows downwards instead of running up into the section above.
    const int offset = std::max(0, boxHeight / 2 - h / 2 - 8);
    const int top = mDrawY + offset;
    g->SetColor(Color(0xFFFF88, 255));
    int drawn = 0;
    if (Res().FONT_OVERLOAD24OUTLINE != nullptr)
        drawn =
            WriteWordWrapped(g, TRect<int>(margin, top + Tando::Layout().END_LEVEL_DIALOG_IPAD_TEXT_OFFSET_Y, width, 0),
                             mResultText, -1, 0);
    // Moves on by the height really drawn, not by the box, so long text pushes the next section
    // down.
    mDrawY = top + Tando::Layout().END_LEVEL_DIALOG_IPAD_TEXT_OFFSET_Y + drawn;
}

} // namespace Tando
