/*
 * Draws four statistics pages side by side, each one page width to the right of the last. A page
 * first tests itself against the clip rectangle, then draws its title, sets the row font, gets its
 * first baseline from FirstRowY and steps down by the line spacing. FirstRowY measures the font
 * set on the Graphics, so the row font must be set after the title and before that call. The two
 * score pages share BeginScorePage and DrawScoreRow, with a ScorePage carrying the columns and the
 * next baseline between them.
 */
#include "Galvor/Menus/AdventureStatsWidget.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/GameStats.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

std::wstring StatsText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

// The first "%d" of the text replaced by the number.
std::wstring FormatNumber(const std::wstring& pattern, int value)
{
    std::wstring text = pattern;
    const size_t at = text.find(L"%d");
    // A text without "%d" comes back unchanged.
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(value));
    return text;
}

const int TITLE_COLOR = 0xFFD305;
const int LABEL_COLOR = 0xFFFF00;
const int VALUE_COLOR = 0x88FF88;
const int ROW_MARGIN = 10;
const int SCORE_ROWS = 10;
// These two totals cover both packs together. They are written here rather than taken from the
// packs, so they must be kept in step with the content.
const int CHALLENGE_COUNT = 100;
const int LEVEL_COUNT = 115;

// Gives neighbouring ranks nearby hues: modulo 256, adding 245 is the same as subtracting 11.
// Ranks 1, 2 and 3 get hues 59, 48 and 37, and rank 7 wraps round to 249.
Color RankColor(int rank)
{
    const uint32_t rgb = Tando::HSLToRGB((rank * 245 + 70) % 256, 255, 128);
    return Color(static_cast<int>(rgb & 0xFFFFFF), 255);
}

// Null without an app or a high score manager; the high score page then shows bare rank numbers.
HighScoreMgr::ScoreList* AdventureScores(MenuApp* app)
{
    return app && app->HighScores() ? app->HighScores()->GetScores("_adventure", false, -1) : nullptr;
}

} // namespace

// A value of 42 with a max of 100 gives "42 / 100" with the fallback text. Only the value gets
// thousands separators; the max goes through FormatNumber as plain digits.
std::wstring StatValueText(int value, int max)
{
    std::wstring text = CommaSeperate(value);
    if (max > 0)
        text += FormatNumber(StatsText(5, L" / %d"), max);
    return text;
}

void DoDrawStat(Graphics* g, const wchar_t* label, int value, int left, int right, int y, int max)
{
    DoDrawStat(g, std::wstring(label), StatValueText(value, max), left, right, y);
}

// Draws in the font already set on the Graphics and does nothing without one. The value starts at
// right minus its width, so values of different lengths end on the same edge. The value colour
// stays set afterwards.
void DoDrawStat(Graphics* g, const std::wstring& label, const std::wstring& value, int left, int right, int y)
{
    Font* font = g->GetFont();
    if (!font)
        return;
    g->SetColor(Color(LABEL_COLOR));
    g->DrawString(label, left, y);
    g->SetColor(Color(VALUE_COLOR));
    g->DrawString(value, right - font->StringWidth(value), y);
}

// The title height is read once, here. The title font has to be bound by then, or the height stays
// 0 and titles and rows sit higher.
AdventureStatsWidget::AdventureStatsWidget(MenuApp* app, bool flag)
    : mApp(app),
      mProfile(app ? app->CurProfile() : nullptr),
      mScores(AdventureScores(app)),
      mFlag(flag),
      mTitleHeight(Res().FONT_OVERLOAD16OUTLINE ? Res().FONT_OVERLOAD16OUTLINE->GetHeight() : 0)
{
}

AdventureStatsWidget::~AdventureStatsWidget() = default;

// The multiple of the page width is the page's index, the same one the screen's bullets use, so
// the order and number of pages here must agree with AdventureScreen::PAGE_COUNT.
void AdventureStatsWidget::Draw(Graphics* g)
{
    DrawHighScores(g, 0, 0);
    DrawPersonalHighScores(g, Tando::Layout().DIALOG_STATS_PAGE_WIDTH, 0);
    DrawStats(g, 2 * Tando::Layout().DIALOG_STATS_PAGE_WIDTH, 0, true);
    DrawStats(g, 3 * Tando::Layout().DIALOG_STATS_PAGE_WIDTH, 0, false);
}

bool AdventureStatsWidget::PageInView(Graphics* g, int x, int y) const
{
    // The clip rectangle does not move with the translation, so the page is shifted by it before
    // the two are compared. With 400-wide pages and a translation of -400, page 1 lands at 0 and
    // page 2 at 400, just outside a clip from 0 to 400.
    const TRect<int> page(x + static_cast<int>(g->mTransX), y + static_cast<int>(g->mTransY),
                          Tando::Layout().DIALOG_STATS_PAGE_WIDTH, Tando::Layout().DIALOG_STATS_PAGE_HEIGHT);
    return page.Intersects(g->mClipRect);
}

// Halves the height left under the title to centre the block of rows, then moves from the top of
// the block to a baseline. With height 300, title 20, 7 rows of spacing 20, ascent 15, font height
// 18 and both y values 0, the gap is (300 - 160) / 2 = 70 and the result 20 + 70 + 15 - 20 + 18 =
// 103. Rows too tall for the page make the gap negative and start higher. The Graphics must have a
// font, as it is used without a test.
int AdventureStatsWidget::FirstRowY(Graphics* g, int y, int rows) const
{
    Font* font = g->GetFont();
    const int spacing = font->GetLineSpacing();
    const int gap = (mHeight - (mY + y + mTitleHeight + rows * spacing)) / 2;
    return mY + y + mTitleHeight + gap + font->GetAscent() - spacing + font->GetHeight();
}

// Leaves the title font and colour set, so a caller must set its row font afterwards.
void AdventureStatsWidget::DrawStatsPageTitle(Graphics* g, int x, int y, int width, int, const std::wstring& title)
{
    if (!Res().FONT_OVERLOAD16OUTLINE)
        return;
    g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
    g->SetColor(Color(TITLE_COLOR));
    g->DrawString(title, x + width / 2 - Res().FONT_OVERLOAD16OUTLINE->StringWidth(title) / 2, mY + y + mTitleHeight);
}

bool AdventureStatsWidget::BeginScorePage(Graphics* g, int x, int y, const std::wstring& title, ScorePage& page)
{
    if (!PageInView(g, x, y))
        return false;
    DrawStatsPageTitle(g, x, y, Tando::Layout().DIALOG_STATS_PAGE_WIDTH, Tando::Layout().DIALOG_STATS_PAGE_HEIGHT,
                       title);
    if (!Res().FONT_OVERLOAD10OUTLINE)
        return false;
    g->SetFont(Res().FONT_OVERLOAD10OUTLINE);
    // Each offset counts from the column before it, not from the page: offsets of 10, 30 and 300
    // put the columns at x + 10, x + 40 and x + 340. Changing one moves the columns after it.
    page.mRankX = x + Tando::Layout().ADVERNTURE_SCREEN_HS_COL1_OFFSET_X;
    page.mNameX = page.mRankX + Tando::Layout().ADVERNTURE_SCREEN_HS_COL2_OFFSET_X;
    page.mScoreRight = page.mNameX + Tando::Layout().ADVERNTURE_SCREEN_HS_COL3_OFFSET_X;
    page.mSpacing = Res().FONT_OVERLOAD10OUTLINE->GetLineSpacing();
    // Laid out for the full ten rows however many scores there are, so the list does not shift as
    // it fills.
    page.mRowY = FirstRowY(g, y, SCORE_ROWS);
    return true;
}

void AdventureStatsWidget::DrawScoreRow(Graphics* g, ScorePage& page, int rank, const std::wstring& rankText,
                                        const std::wstring* name, int score)
{
    // Set again for each row, because the row before may have left the score's font behind.
    g->SetFont(Res().FONT_OVERLOAD10OUTLINE);
    g->SetColor(RankColor(rank));
    g->DrawString(rankText, page.mRankX, page.mRowY);
    if (name != nullptr) {
        g->DrawString(*name, page.mNameX, page.mRowY);
        if (Res().FONT_OVERLOADMONO12) {
            const std::wstring text = CommaSeperate(score);
            g->SetFont(Res().FONT_OVERLOADMONO12);
            g->DrawString(text, page.mScoreRight - Res().FONT_OVERLOADMONO12->StringWidth(text), page.mRowY);
        }
    }
    // Rows without a score advance too, which keeps the ranks evenly spaced.
    page.mRowY += page.mSpacing;
}

void AdventureStatsWidget::DrawHighScores(Graphics* g, int x, int y)
{
    ScorePage page;
    if (!BeginScorePage(g, x, y, StatsText(0, L"High Scores"), page))
        return;
    // Shared by both loops: after four entries it stands at 5, and the second loop numbers the
    // empty rows 5 to 10. An eleventh entry ends the first loop.
    int rank = 1;
    if (mScores) {
        for (const HighScoreEntry& entry : *mScores) {
            if (rank > SCORE_ROWS)
                break;
            const std::wstring name = GetLocalizedPlayerName(entry.mName);
            DrawScoreRow(g, page, rank, FormatNumber(StatsText(1, L"%d."), rank), &name, entry.mScore);
            ++rank;
        }
    }
    // The last score row leaves its rank colour and perhaps the score font set, so both are put
    // back before the bare numbers.
    g->SetFont(Res().FONT_OVERLOAD10OUTLINE);
    g->SetColor(Color(0xFFFFFF));
    for (; rank <= SCORE_ROWS; ++rank, page.mRowY += page.mSpacing)
        g->DrawString(FormatNumber(StatsText(2, L"%d."), rank), page.mRankX, page.mRowY);
}

void AdventureStatsWidget::DrawPersonalHighScores(Graphics* g, int x, int y)
{
    ScorePage page;
    if (!BeginScorePage(g, x, y, StatsText(3, L"Your Best Scores"), page))
        return;
    // The set is sorted ascending, so walking it backwards gives the best score first, and equal
    // scores each keep a row. Without a profile both iterators are value-initialised and compare
    // equal, which reads as an empty list.
    auto score = mProfile ? mProfile->mAdventureHighScores.rbegin() : std::multiset<int>::reverse_iterator();
    const auto end = mProfile ? mProfile->mAdventureHighScores.rend() : std::multiset<int>::reverse_iterator();
    // Runs until the scores are used up and at least ten rows are drawn: three scores give three
    // full rows and seven with only a rank, while twelve give twelve rows.
    for (int rank = 1; score != end || rank <= SCORE_ROWS; ++rank) {
        const std::wstring rankText = FormatNumber(StatsText(4, L"%d."), rank);
        if (score == end) {
            DrawScoreRow(g, page, rank, rankText, nullptr, 0);
            continue;
        }
        // A score left to draw means there is a profile, so mProfile needs no test here.
        const std::wstring name = GetLocalizedPlayerName(mProfile->mName);
        DrawScoreRow(g, page, rank, rankText, &name, *score);
        ++score;
    }
}

void AdventureStatsWidget::DrawStats(Graphics* g, int x, int y, bool current)
{
    if (!PageInView(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, Tando::Layout().DIALOG_STATS_PAGE_WIDTH, Tando::Layout().DIALOG_STATS_PAGE_HEIGHT,
                       current ? StatsText(6, L"Your Current Adventure Stats") : StatsText(7, L"Your All-Time Stats"));
    // Without a profile the page stays empty.
    if (!Res().FONT_OVERLOAD10OUTLINE || !mProfile)
        return;
    g->SetFont(Res().FONT_OVERLOAD10OUTLINE);
    const GameStats& stats = current ? mProfile->GetmCurAdventureStats() : mProfile->mTotalStats;
    const int left = x + ROW_MARGIN;
    const int right = x + Tando::Layout().DIALOG_STATS_PAGE_WIDTH - ROW_MARGIN;
    const int spacing = Res().FONT_OVERLOAD10OUTLINE->GetLineSpacing();
    // The counts must match the draw calls below, five shared rows plus two or three, or the block
    // is no longer centred.
    int row = FirstRowY(g, y, current ? 7 : 8);
    // Captures row by reference, so each call draws one line and moves down; the order of the
    // calls is the order on the page. The label doubles as the fallback for its text id.
    auto draw = [&](int id, const wchar_t* label, int value, int max) {
        DoDrawStat(g, StatsText(id, label).c_str(), value, left, right, row, max);
        row += spacing;
    };
    draw(8, L"Shots:", stats.mShots, 0);
    draw(9, L"Free Balls:", stats.GetTotalFreeBalls(), 0);
    draw(10, L"Style Shots:", stats.GetTotalStyleShots(), 0);
    draw(11, L"Best Shot:", stats.mBestShot, 0);
    draw(12, L"Best Fever:", stats.mFeverScore, 0);
    if (current) {
        draw(13, L"Total Score:", mProfile->GetmAdventureScore(), 0);
        draw(14, L"Retries:", mProfile->GetmAdventureNumRetries(), 0);
        return;
    }
    const PlayerInfo::PackProgress* packs = mProfile->mPacks;
    // Adds up both packs' sets: 30 and 25 trophies show as "55 / 100".
    draw(15, L"Challenges Finished:", static_cast<int>(packs[0].mTrophySet.size() + packs[1].mTrophySet.size()),
         CHALLENGE_COUNT);
    draw(16, L"Levels 100% Cleared:",
         static_cast<int>(packs[0].mClearedLevelSet.size() + packs[1].mClearedLevelSet.size()), LEVEL_COUNT);
    draw(577, L"Levels Aced:", static_cast<int>(packs[0].mAcedLevelSet.size() + packs[1].mAcedLevelSet.size()),
         LEVEL_COUNT);
}

} // namespace Tando
