// The results dialog's other sections: the tip, the quick-play high-score
// table, the duel result with its score race, and the adventure's
// master-stage progress and completion summary.

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Results/EndLevelDialog.h"
#include "Galvor/Results/EndLevelWidget.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The score race runs over ticks 0 to 199 of mTick; from tick 200 on, DrawTwoPlayerResult shows
// the final scores.
constexpr int DUEL_RACE_TICKS = 200;
// Last tick at which the progress bar blinks. 799 / 40 is 19, an odd half period that shows the
// newest segment, so the bar passes from blinking to steady without a jump.
constexpr int MASTER_BLINK_TICKS = 799;
constexpr int MASTER_BLINK_PERIOD = 40;
constexpr int COMPLETE_FADE_TICKS = 20;
// The table keeps this many rows whether the list is longer or shorter.
constexpr int MAX_SCORE_ROWS = 10;

// This and the next four helpers count a null font or image as size 0, so the sections can go on
// adding up their layout without it.
int FontHeight(Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

int MaxCharHeight(Font* font)
{
    return font != nullptr ? font->GetMaxCharHeight() : 0;
}

int Descent(Font* font)
{
    return font != nullptr ? font->GetDescent() : 0;
}

int ImageWidth(Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int ImageHeight(Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

// The width is asked of g, so callers set the font before they call this.
void DrawCentred(Graphics* g, const std::wstring& text, int centre, int y)
{
    g->DrawString(text, centre - ResultsTextWidth(g, text) / 2, y);
}

} // namespace

// Chooses the tip text once per set-up and leaves it empty when no tip is due. It reads mMode,
// mShowHighScores, mFirstPlaythrough and mJustWonAdventure, so these must be set first. The
// profile's tip counts are only read here, not advanced.
void EndLevelDialog::InitTip()
{
    mTipText.clear();
    mTipCharacter = -1;
    const GameMode gameMode = mApp->GameMode();
    PlayerInfo* profile = mApp->Profile();
    const bool tipMode = IsAdventureMode(gameMode) || gameMode == GameMode::QuickPlay;
    // A level beaten for the first time, or the win that completes the adventure, gets no tip; a
    // lost level can get one in either case.
    const bool notWonFirstOrLast = mMode != EndLevelMode::Beaten || (!mFirstPlaythrough && !mJustWonAdventure);
    if (!tipMode || mShowHighScores || profile == nullptr || !notWonFirstOrLast)
        return;

    const uint32_t shown = profile->mTipTotal;
    // Totals 5, 10, 15 and so on give a character's tip, provided the profile's highest level is
    // at least 2. The test against 0 is needed because 0 % 5 is 0 too, and would make the very
    // first tip a character's.
    if (shown % 5 == 0 && shown != 0 && profile->GetMaxLevel() >= 2) {
        // The remainder keeps the index into mTipCounts within ten characters: number 12 uses the
        // tips and the count of character 2.
        const int character = mBoard->GetLogicMgr()->Character(0) % 10;
        mTipCharacter = character;
        if (mApp->Characters() != nullptr)
            mTipText = mApp->Characters()->GetCharacterTip(character, profile->mTipCounts[character]);
    }
    // Reached on ordinary turns, and also when the character manager is null or had no text. The
    // character goes back to -1 so that the tip is counted as the stage tip it now is.
    if (mTipText.empty()) {
        mTipCharacter = -1;
        mTipText = mApp->Stages()->GetTip(profile->mOtherTipCount);
    }
}

// Draws the wrapped text first, because its height is needed to centre the picture beside it. With
// text 60 high and a picture 40 high, the picture starts 10 below mDrawY and the section takes 62.
void EndLevelDialog::DrawTip(Graphics* g)
{
    g->SetFont(Res().FONT_PLAIN);
    g->SetColor(Color(0xFDFD87, 255));
    int h = 0;
    if (Res().FONT_PLAIN != nullptr)
        h = WriteWordWrapped(g,
                             TRect<int>(Tando::Layout().END_LEVEL_TEXT2_X, mDrawY,
                                        Tando::Layout().END_LEVEL_TEXT_RIGHT_X - Tando::Layout().END_LEVEL_TEXT2_X, 0),
                             mTipText, -1, -1);
    const int imageHeight = ImageHeight(Res().IMAGE_DLG_TIP);
    if (Res().IMAGE_DLG_TIP != nullptr)
        g->DrawImage(Res().IMAGE_DLG_TIP, Tando::Layout().END_LEVEL_TEXT1_X, mDrawY + (h - imageHeight) / 2);
    mDrawY += std::max(h, imageHeight) + 2;
}

// Draws the borrowed list as a ranked table of fixed height. Without a list it returns before
// moving mDrawY, so the section takes no room.
void EndLevelDialog::DrawHighScores(Graphics* g)
{
    if (mHighScores == nullptr)
        return;
    Font* font = Res().FONT_OVERLOAD12OUTLINE;
    g->SetFont(font);
    g->SetColor(Color::White);
    int y = mDrawY;
    g->FillRect(Tando::Layout().END_LEVEL_STATS_X1A_X, y,
                Tando::Layout().END_LEVEL_STATS_X1B_X - Tando::Layout().END_LEVEL_STATS_X1A_X, 1);
    y += MaxCharHeight(font);
    const std::wstring title = ResultsText(133, L"New High Score!");
    g->DrawString(title, (mWidth - ResultsTextWidth(g, title)) / 2, y);
    y += MaxCharHeight(font);

    // The second and third layout values are distances from the column before, not positions of
    // their own. c3 is the right edge of the scores, which are drawn leftwards from it.
    const int c1 = Tando::Layout().END_LEVEL_HIGHSCORE_COL1_X;
    const int c2 = c1 + Tando::Layout().END_LEVEL_HIGHSCORE_COL2_X;
    const int c3 = c2 + Tando::Layout().END_LEVEL_HIGHSCORE_COL3_X;
    const int step = FontHeight(font);
    int rank = 1;
    for (const HighScoreEntry& entry : *mHighScores) {
        if (rank > MAX_SCORE_ROWS)
            break;
        Color color = Color::White;
        // The hue follows mTick and starts over every 255 ticks, so a new entry runs through the
        // colours while the others stay white.
        if (entry.mIsNew)
            color = Color(static_cast<int>(Tando::HSLToRGB(mTick % 255, 255, 128)));
        g->SetColor(color);
        g->SetFont(font);
        g->DrawString(StrFormat(L"%d.", rank), c1, y);
        g->DrawString(GetLocalizedPlayerName(entry.mName), c2, y);
        g->SetFont(Res().FONT_OVERLOADMONO12);
        const std::wstring score = CommaSeperate(entry.mScore);
        g->DrawString(score, c3 - ResultsTextWidth(g, score), y);
        y += step;
        ++rank;
    }
    g->SetColor(Color::White);
    g->SetFont(font);
    // Ranks without an entry still get their number: with three entries, this draws 4 to 10. The
    // section's height therefore does not depend on the length of the list.
    for (; rank <= MAX_SCORE_ROWS; ++rank) {
        g->DrawString(StrFormat(L"%d.", rank), c1, y);
        y += step;
    }
    mDrawY = y + Tando::Layout().END_LEVEL_HIGHSCORE_GAP_H;
}

// Draws the duel's title and, when mDuelOutsideChallenge is set, a column for each player in which
// the scores race up. Everything follows from mTick and the scores held by the rules, so drawing
// keeps no state of the race except the advance of mDrawY.
void EndLevelDialog::DrawTwoPlayerResult(Graphics* g)
{
    LogicMgr* logic = mBoard->GetLogicMgr();
    int y = mDrawY + Tando::Layout().END_LEVEL_TWO_PLAYER_DRAW_Y;
    const int width = mContentWidget->mWidth;
    const int s1 = logic->Score(0);
    const int s2 = logic->Score(1);
    const int best = std::max(s1, s2);
    // One counter serves both players and climbs evenly to the better score: with a best of
    // 150000, it stands at 37500 at tick 50. The product is taken in long long because an int
    // would overflow for scores above about 10.7 million.
    int race = best;
    if (mTick < DUEL_RACE_TICKS)
        race = static_cast<int>(static_cast<long long>(mTick) * best / DUEL_RACE_TICKS);
    // The result is settled as soon as the counter reaches the lower score. With 40000 against
    // 100000 that is tick 80, when the title and the standings appear while the winner's number
    // climbs on to tick 200.
    const bool raceOver = mTick >= DUEL_RACE_TICKS || race >= s1 || race >= s2;
    const int winner = s1 < s2 ? 1 : 0;

    Font* big = Res().FONT_OVERLOAD24OUTLINE;
    g->SetFont(big);
    g->SetColor(Color(0x88FF88, 255));
    std::wstring title;
    // A tie is announced from the first tick. A winner is named at once only where no race is
    // shown; otherwise the title stays empty until raceOver, with its line already reserved.
    if (s1 == s2) {
        title = ResultsText(151, L"It's a Tie!");
    } else if (!mDuelOutsideChallenge || raceOver) {
        if (winner == 0) {
            title = StrFormat(ResultsText(152, L"%S Wins!").c_str(), StringToWString(logic->PlayerName(0)).c_str());
        } else {
            const std::wstring name = StringToWString(logic->PlayerName(1));
            // The second player's name is first looked up as a named text, which replaces the
            // plain name when there is one.
            const TandoString* named = GetGameServices().NamedText(logic->PlayerName(1));
            const std::wstring shown = named != nullptr ? *named : name;
            title = StrFormat(ResultsText(153, L"%S Wins!").c_str(), shown.c_str());
        }
    }
    g->DrawString(title, width / 2 - ResultsTextWidth(g, title) / 2, y);

    // Without the race the section ends below the title, and mDrawY must be set here because the
    // code at the end is not reached.
    if (!mDuelOutsideChallenge) {
        y += Descent(big) + 10;
        mDrawY = y;
        return;
    }

    const int spacing = Tando::Layout().END_LEVEL_COL_SPACING_W;
    // The outer edges keep the statistics section's margin, which stands
    // inside the panel's frame; the column spacing alone would run over it.
    const int margin = Tando::Layout().END_LEVEL_STATS_X1A_X;
    const int titleY = y;
    int endY = y;
    for (int p = 0; p < 2; ++p) {
        // Each column starts again from the title's line, so the two stand side by side. Both add
        // the same steps, so endY is the same whichever column sets it.
        y = titleY;
        // The columns mirror each other about the middle: with a width of 400 and a spacing of 20,
        // the centres are 120 and 280 and the inner edges 180 and 220.
        const int centre = p == 0 ? width / 4 + spacing : width * 3 / 4 - spacing;
        const int left = p == 0 ? margin : width / 2 + spacing;
        const int right = p == 0 ? width / 2 - spacing : width - margin;

        g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
        g->SetColor(Color(0xFFFF88, 255));
        y += MaxCharHeight(Res().FONT_OVERLOAD16OUTLINE) + Descent(big);
        DrawCentred(g, GetLocalizedPlayerName(logic->PlayerName(p)), centre, y);

        g->SetFont(big);
        y += MaxCharHeight(big);
        // The smaller of the two stops the loser's number at its own score while the shared
        // counter goes on for the winner.
        DrawCentred(g, CommaSeperate(std::min(race, logic->Score(p))), centre, y);
        y += Descent(big);

        g->SetColor(Color(0xFFFF88, 255));
        g->FillRect(left, y - 2, right - left, 1);

        g->SetFont(Res().FONT_PLAIN);
        y += MaxCharHeight(Res().FONT_PLAIN);
        const int step = FontHeight(Res().FONT_PLAIN) - 3;
        // Before the race is over these rows are not drawn and take no height, so the section is
        // shorter until then. After the last row y is not advanced: it stays on that row's
        // baseline.
        if (raceOver) {
            const PlayHost::DuelStanding standing = mApp->DuelStandingOf(p);
            const int streak = standing.mStreak;
            DrawSmallStat(g, left, right, y, ResultsText(154, L"Wins:"), standing.mWins);
            y += step;
            DrawSmallStat(g, left, right, y, ResultsText(155, L"Streak:"), streak);
            y += step;
            DrawSmallStat(g, left, right, y, ResultsText(156, L"Fevers:"), standing.mFevers);
            y += step;
            DrawSmallStat(g, left, right, y, ResultsText(157, L"Points:"), standing.mPoints);
        }
        endY = y;
    }
    // The content ends below the last row's letters, not on its line: the
    // scroll view cuts at the content's height, and a comma cut at the line
    // reads as a full stop.
    mDrawY = endY + Descent(Res().FONT_PLAIN);
}

// Shows the master-stage picture with its progress bar. Stages before the profile's last stage, or
// a missing profile, draw nothing and leave mDrawY where it was.
void EndLevelDialog::DrawAdventureWin(Graphics* g)
{
    PlayerInfo* profile = mApp->Profile();
    if (profile == nullptr || mStage < profile->mLastStage)
        return;
    Image* picture = Res().IMAGE_DLG_MASTERSTAGE;
    const int top = mDrawY + Tando::Layout().END_LEVEL_ADV_WIN_DRAW_Y;
    const int x = mContentWidget->mWidth / 2 - ImageWidth(picture) / 2;
    // Stays for the rest of the pass: the sections below are not seen, and
    // the scroll view does not scroll in this state.
    g->SetClipRect(0, top, mWidth, ImageHeight(picture));
    if (picture != nullptr)
        g->DrawImage(picture, x, top);

    // Levels count from 0, so level 0 fills one segment and level 4 or above fills all five.
    int segments = std::clamp(mLevel + 1, 1, 5);
    // During the blink the newest segment is left out in every other 40 ticks: ticks 0 to 39 show
    // one less, 40 to 79 the full count. At level 0 this gives 0, so the width table needs entries
    // for 0 to 5.
    if (mTick <= MASTER_BLINK_TICKS && (mTick / MASTER_BLINK_PERIOD) % 2 == 0)
        --segments;
    Image* bar = Res().IMAGE_DLG_MASTERSTAGEPROGBAR;
    const int barWidth = Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[segments];
    if (bar != nullptr && barWidth > 0) {
        TRect<int> cel = bar->GetCelRect(0);
        // Only the left part of the bar's image is drawn. The smaller width keeps the source
        // rectangle within the image if the layout asks for more.
        cel.mWidth = std::min(cel.mWidth, barWidth);
        g->DrawImage(bar, x + Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_X,
                     top + Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y, cel);
    }
    mDrawY = top + ImageHeight(picture) + Tando::Layout().END_LEVEL_GAP_H;
}

// Draws the summary of the whole adventure. UpdateStats sets mCompleteTick to 1 when the ting
// sounds and counts it on, and the whole section fades in with it.
void EndLevelDialog::DrawAdventureComplete(Graphics* g)
{
    int y = mDrawY + Tando::Layout().END_LEVEL_ADV_COMPLETE_DRAW_Y;
    const int width = mContentWidget->mWidth;
    // At tick 10 of the fade alpha is 10 * 255 / 20 = 127; from tick 20 it is fully opaque. At 0
    // the section is invisible but still takes its room.
    const int alpha = mCompleteTick < COMPLETE_FADE_TICKS ? mCompleteTick * 255 / COMPLETE_FADE_TICKS : 255;

    Font* big = Res().FONT_OVERLOAD24OUTLINE;
    g->SetFont(big);
    g->SetColor(Color(0xFFFF00, alpha));
    const std::wstring title = ResultsText(147, L"Adventure Complete!");
    g->DrawString(title, (mWidth - ResultsTextWidth(g, title)) / 2, y);
    y += FontHeight(big) + 10;

    Font* font = Res().FONT_OVERLOAD16OUTLINE;
    g->SetFont(font);
    const int left = Tando::Layout().END_LEVEL_COL_SPACING_W;
    const int right = width - Tando::Layout().END_LEVEL_COL_SPACING_W;
    const int spacing = GetGameServices().NamedInteger("ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", 0);
    const int step = FontHeight(font) + spacing;
    // The bonus and the final score are the shown counters, so these rows count up along with the
    // tally in UpdateStats.
    const struct {
        std::wstring label;
        std::wstring value;
    } rows[] = {
        {ResultsText(148, L"Retries:"), StrFormat(L"%d", mRetries)},
        {ResultsText(149, L"Efficiency Bonus:"), CommaSeperate(mEfficiencyBonusShown)},
        {ResultsText(150, L"Final Score:"), CommaSeperate(mTotalScoreShown)},
    };
    for (int i = 0; i < 3; ++i) {
        g->SetColor(Color(0xFFFF88, alpha));
        g->DrawString(rows[i].label, left, y);
        g->SetColor(Color(0x88FF88, alpha));
        g->DrawString(rows[i].value, right - ResultsTextWidth(g, rows[i].value), y);
        // The last row does not step, which leaves y on its baseline for the rule drawn beneath
        // it.
        if (i < 2)
            y += step;
    }
    y += font != nullptr ? font->GetDecorationOffset() : 0;
    // A white line with a black one just under it; both take the same alpha, so they fade in with
    // the text.
    g->SetColor(Color(255, 255, 255, alpha));
    g->FillRect(left, y, right - left, 1);
    g->SetColor(Color(0, 0, 0, alpha));
    g->FillRect(left, y + 1, right - left, 1);
    mDrawY = y + 1 + Tando::Layout().END_LEVEL_GAP_H;
}

} // namespace Tando
