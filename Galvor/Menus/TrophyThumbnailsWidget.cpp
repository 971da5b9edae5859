/*
 * Draws the active pack's challenges as rows of five and turns taps into a selection.
 * LoadDisplayInfo flattens every catalogue page into mDisplayInfo, five records a page, and
 * drawing, tapping and the selection share that index, page * 5 + column. Rows on screen count
 * from FirstPage, so code going between rows and records must add or take off that offset. A tap
 * sets mSelected, marks the cached thumbnail stale and then tells the listener, which can ask for
 * the selected record, its rectangle and its picture. GetSelectedThumbnail redraws that picture
 * only when it is stale.
 */
#include "Galvor/Menus/TrophyThumbnailsWidget.h"

#include <algorithm>
#include <cctype>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/TrophyThumbnailsWidgetListener.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/LevelPack.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Records/TrophyPage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"

namespace Tando {

namespace {

// Indexed directly by the level count, so the table must reach MAX_COUNT_TEXT: eleven entries for
// 0 to 10.
const wchar_t* const TrophyNumbers[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"};
constexpr int MAX_COUNT_TEXT = 10;
// About half of 255, so the backdrop shows through the row's box.
constexpr int ROW_ALPHA = 127;
constexpr int THUMB_OUTLINE_GREY = 0x808080;
constexpr int STAR_INSET = 4;

// An empty prefix matches every text; a text shorter than the prefix never matches.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // The casts keep characters above 127 from reaching tolower as negative values, for which
        // its behaviour is undefined.
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool EqualsNoCase(const std::string& text, const char* word)
{
    // A matching prefix of the same length is the whole word: "Pick" passes, "picked" does not.
    return StartsWithNoCase(text, word) && text.size() == std::char_traits<char>::length(word);
}

} // namespace

int TrophyThumbnailsWidget::RowHeight()
{
    // The caption stands above the thumbnail, and two thumbnail gaps are added to the height.
    // Draw, MouseUp and GetSelectedRect place rows by RowPitch, which builds on this, so a change
    // here moves all three together.
    return Tando::Layout().TROPHY_SCR_THUMB_H + Tando::Layout().TROPHY_SCR_CAPTION_H +
           2 * Tando::Layout().TROPHY_SCR_THUMB_GAP_W;
}

int TrophyThumbnailsWidget::RowWidth()
{
    // Five thumbnails have four gaps between them, plus an inset at either end.
    return 5 * Tando::Layout().TROPHY_SCR_THUMB_W + 4 * Tando::Layout().TROPHY_SCR_THUMB_GAP_W +
           2 * Tando::Layout().TROPHY_SCR_THUMB_INSET_W;
}

int TrophyThumbnailsWidget::RowPitch()
{
    return RowHeight() + Tando::Layout().TROPHY_SCR_ROW_GAP_W;
}

int TrophyThumbnailsWidget::FirstPage()
{
    // The second pack's pages follow the first pack's in one catalogue, so its row 0 is page 8.
    return gLevelPack == 1 ? FIRST_QUORLS_PAGE : 0;
}

bool TrophyThumbnailsWidget::IsRandomLevelList(const std::vector<std::string>& levels)
{
    return !levels.empty() && (StartsWithNoCase(levels[0], "rand") || EqualsNoCase(levels[0], "pick"));
}

bool TrophyThumbnailsWidget::IsPickLevelList(const std::vector<std::string>& levels)
{
    return levels.size() == 1 && EqualsNoCase(levels[0], "pick");
}

TrophyThumbnailsWidget::TrophyThumbnailsWidget(MenuApp* app, TrophyThumbnailsWidgetListener* listener)
    : mApp(app),
      mListener(listener)
{
    LoadDisplayInfo();
}

TrophyThumbnailsWidget::~TrophyThumbnailsWidget()
{
    delete mThumbnail;
}

int TrophyThumbnailsWidget::GetPreferredWidth()
{
    return RowWidth();
}

// Rebuilds the records from the catalogue and the current profile. The won marks are copied here,
// so a win recorded later shows only after another call. Without a trophy manager the list stays
// empty, and GetNumRows then gives 0.
void TrophyThumbnailsWidget::LoadDisplayInfo()
{
    mDisplayInfo.clear();
    TrophyMgr* trophies = mApp != nullptr ? mApp->Trophies() : nullptr;
    PlayerInfo* profile = mApp != nullptr ? mApp->CurProfile() : nullptr;
    if (trophies == nullptr)
        return;
    const int pages = trophies->GetNumPages();
    // Every page gets five records even when it holds fewer challenges, which keeps page * 5 +
    // column valid for each cell; unfilled ones keep a null mTrophy.
    mDisplayInfo.resize(static_cast<size_t>(pages) * PER_PAGE);
    for (int p = 0; p < pages; ++p) {
        TrophyPage* page = trophies->GetTrophyPage(p);
        // A page holds five challenges; a short one leaves its last cells empty.
        const int count = std::min(static_cast<int>(page->mTrophies.size()), static_cast<int>(PER_PAGE));
        for (int c = 0; c < count; ++c) {
            TrophyDisplayInfo& info = mDisplayInfo[static_cast<size_t>(p * PER_PAGE + c)];
            // Set before the null check, so a page's first record carries the page even if its
            // challenge is null. A page with no challenges at all leaves it null.
            info.mPage = page;
            info.mTrophy = page->mTrophies[static_cast<size_t>(c)];
            if (info.mTrophy == nullptr)
                continue;
            // Won challenges are kept by the pack they belong to.
            info.mIsSolved = profile != nullptr &&
                             profile->mPacks[p >= FIRST_QUORLS_PAGE ? 1 : 0].mTrophySet.count(info.mTrophy->mId) != 0;
            info.mIsRandom = IsRandomLevelList(info.mTrophy->mLevels);
        }
    }
}

int TrophyThumbnailsWidget::GetNumRows() const
{
    // The pack's full number of rows; the clamp cuts it to the pages that exist. With 15 pages the
    // second pack shows 15 - 8 = 7 rows, and with 6 pages it shows none rather than -2.
    const int wanted = gLevelPack == 1 ? 12 : 8;
    const int pages = static_cast<int>(mDisplayInfo.size()) / PER_PAGE;
    return std::clamp(pages - FirstPage(), 0, wanted);
}

const TrophyThumbnailsWidget::TrophyDisplayInfo* TrophyThumbnailsWidget::GetSelectedInfo() const
{
    // Covers -1, when nothing is selected yet, and an index past a list that was reloaded shorter.
    if (mSelected < 0 || mSelected >= static_cast<int>(mDisplayInfo.size()))
        return nullptr;
    const TrophyDisplayInfo& info = mDisplayInfo[static_cast<size_t>(mSelected)];
    return info.mTrophy != nullptr ? &info : nullptr;
}

// Draws one challenge's picture into the cell, for both the grid and the details thumbnail. The
// caller must make sure info.mTrophy is not null. The level count is written only when asked for.
void TrophyThumbnailsWidget::DrawChallenge(Graphics* g, const TrophyDisplayInfo& info, const TRect<int>& cell,
                                           bool count)
{
    g->SetColor(Color::White);
    const std::vector<std::string>& levels = info.mTrophy->mLevels;
    if (info.mIsRandom) {
        if (Res().IMAGE_DLG_QUESTIONMARK != nullptr)
            g->DrawImage(Res().IMAGE_DLG_QUESTIONMARK, cell.mX, cell.mY, cell.mWidth, cell.mHeight);
    } else if (!levels.empty() && mApp != nullptr) {
        // A challenge of several fixed levels is pictured by its first. A name the stage manager
        // does not know leaves the cell without a picture.
        LevelInfo* level = mApp->Stages()->GetLevelInfoByName(levels[0]);
        if (level != nullptr)
            DrawLevelThumbnail(g, level->mStageIndex, level->mLevelIndex, cell);
    }
    const int n = static_cast<int>(levels.size());
    // A single level needs no number, and a count above 10 would run past TrophyNumbers.
    if (count && n > 1 && n <= MAX_COUNT_TEXT && Res().FONT_OVERLOAD12OUTLINE != nullptr) {
        g->SetFont(Res().FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color::White);
        // The only two-digit count, 10, has an x offset of its own.
        const int x = cell.mX + (n > 9 ? Tando::Layout().TROPHY_SCR_LEVEL_BIG_NUM_X
                                       : Tando::Layout().TROPHY_SCR_LEVEL_SMALL_NUM_X);
        g->DrawString(TrophyNumbers[n], x,
                      cell.mY + Tando::Layout().TROPHY_SCR_THUMB_H -
                          Res().FONT_OVERLOAD12OUTLINE->GetDecorationOffset());
    }
}

void TrophyThumbnailsWidget::Draw(Graphics* g)
{
    if (mApp != nullptr)
        mApp->LoadQuickplayResources();
    Widget* view = dynamic_cast<Widget*>(mParent);
    // The part of the grid visible in the scroll view, in the grid's own coordinates: scrolled
    // down by 300, mY is -300 and the band starts at 300. Rows outside it are skipped.
    const TRect<int> band(0, -mY, mWidth, view != nullptr ? view->mHeight : mHeight);
    const int rows = GetNumRows();
    const int first = FirstPage();
    for (int r = 0; r < rows; ++r) {
        // Rows are placed and coloured by r, but records are looked up by catalogue page p.
        // GetNumRows keeps p below the number of pages loaded.
        const int p = r + first;
        const TRect<int> row(0, r * RowPitch(), RowWidth(), RowHeight());
        if (!row.Intersects(band))
            continue;
        g->SetColorizeImages(true);
        g->SetColor(Color(GetColorForStage(r, gLevelPack, true), ROW_ALPHA));
        MyDrawImageBox(g, row, Res().IMAGE_DLG_GROUPRECT);
        g->SetColorizeImages(false);
        // The five records of a page share its pointer, so the first is enough for the caption.
        TrophyPage* page = mDisplayInfo[static_cast<size_t>(p * PER_PAGE)].mPage;
        if (page != nullptr && Res().FONT_CAPTION != nullptr) {
            g->SetColor(Color::White);
            g->SetFont(Res().FONT_CAPTION);
            WriteCenteredLine(g,
                              row.mY + Tando::Layout().TROPHY_SCR_CAPTION_H - Tando::Layout().TROPHY_SCR_CAPTION_GAP_H,
                              page->mName);
        }
        for (int c = 0; c < PER_PAGE; ++c) {
            const TRect<int> cell(Tando::Layout().TROPHY_SCR_THUMB_INSET_W +
                                      c * (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W),
                                  row.mY + Tando::Layout().TROPHY_SCR_CAPTION_H, Tando::Layout().TROPHY_SCR_THUMB_W,
                                  Tando::Layout().TROPHY_SCR_THUMB_H);
            const TrophyDisplayInfo& info = mDisplayInfo[static_cast<size_t>(p * PER_PAGE + c)];
            if (info.mTrophy == nullptr)
                continue;
            DrawChallenge(g, info, cell, true);
            if (info.mIsSolved && Res().IMAGE_DLG_LITTLE_GOLD_STAR != nullptr) {
                g->SetColor(Color::White);
                g->DrawImage(Res().IMAGE_DLG_LITTLE_GOLD_STAR, cell.mX + STAR_INSET, cell.mY + STAR_INSET);
            }
        }
        // The outlines go on after the pictures and stars, so that they stay on top, and round all
        // five cells, including those without a challenge.
        g->SetColor(Color(THUMB_OUTLINE_GREY, 255));
        for (int c = 0; c < PER_PAGE; ++c)
            g->DrawRect(Tando::Layout().TROPHY_SCR_THUMB_INSET_W +
                            c * (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W),
                        row.mY + Tando::Layout().TROPHY_SCR_CAPTION_H, Tando::Layout().TROPHY_SCR_THUMB_W - 1,
                        Tando::Layout().TROPHY_SCR_THUMB_H - 1);
    }
}

// Finds the tapped cell by division, so the gap after a thumbnail counts towards that thumbnail,
// and the caption and the gap below a row count towards the row.
void TrophyThumbnailsWidget::MouseUp(int x, int y, int)
{
    // Integer division rounds towards zero, so without this check a small negative coordinate
    // would land in the first row or column.
    if (x <= Tando::Layout().TROPHY_SCR_THUMB_INSET_W || y < 0)
        return;
    // The cap gives taps right of the fifth thumbnail to column 4, rather than to the next page's
    // first record.
    const int column = std::min((x - Tando::Layout().TROPHY_SCR_THUMB_INSET_W) /
                                    (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W),
                                static_cast<int>(PER_PAGE) - 1);
    const int row = y / RowPitch();
    // Rows the catalogue does not fill, and empty cells, take no tap.
    if (row >= GetNumRows())
        return;
    // In the second pack, row 2 and column 3 give (2 + 8) * 5 + 3 = 53.
    const int index = (row + FirstPage()) * PER_PAGE + column;
    if (mDisplayInfo[static_cast<size_t>(index)].mTrophy == nullptr)
        return;
    // A repeated tap on the same challenge keeps the picture already drawn.
    if (index != mSelected)
        mThumbnailStale = true;
    mSelected = index;
    ScrollWidget* scroll = dynamic_cast<ScrollWidget*>(mParent);
    if (scroll != nullptr)
        scroll->ScrollRectIntoView(TRect<int>(0, row * RowPitch(), mWidth, RowHeight()), true);
    // Comes last, when the selection and the stale mark are already set, and also for a tap on the
    // challenge already selected.
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

// The widget keeps ownership of the returned image and draws later selections into the same one,
// so callers must not delete it.
MemoryImage* TrophyThumbnailsWidget::GetSelectedThumbnail()
{
    if (mThumbnail != nullptr && !mThumbnailStale)
        return mThumbnail;
    Image* sheet = Res().IMAGE_LS_THUMBNAILS_ZINDLE;
    // The sheet's cell size is used when it is loaded, so the picture need not match the grid's
    // thumbnail size.
    const int w = sheet != nullptr ? sheet->GetCelWidth() : Tando::Layout().TROPHY_SCR_THUMB_W;
    const int h = sheet != nullptr ? sheet->GetCelHeight() : Tando::Layout().TROPHY_SCR_THUMB_H;
    if (mThumbnail == nullptr) {
        mThumbnail = new MemoryImage();
        mThumbnail->Create(w, h, PIXEL_FORMAT_RGB565);
    }
    mThumbnail->Clear();
    {
        // The inner block ends the drawing context before the image is handed out.
        Graphics g(mThumbnail);
        const TrophyDisplayInfo* info = GetSelectedInfo();
        if (info != nullptr) {
            DrawChallenge(&g, *info, TRect<int>(0, 0, w, h), false);
            Image* star = Res().IMAGE_DLG_LITTLE_GOLD_STAR;
            if (info->mIsSolved && star != nullptr) {
                g.SetColor(Color::White);
                // The star is drawn at twice its size here, unlike in the grid.
                g.DrawImage(star, STAR_INSET, STAR_INSET, 2 * star->GetWidth(), 2 * star->GetHeight());
            }
        }
        g.SetColor(Color(THUMB_OUTLINE_GREY, 255));
        g.DrawRect(0, 0, w - 1, h - 1);
    }
    mThumbnailStale = false;
    return mThumbnail;
}

// The reverse of MouseUp's index, in the grid's coordinates: 53 gives page 10, so row 2, and
// column 3. It needs a selection; -1 has no cell.
void TrophyThumbnailsWidget::GetSelectedRect(TRect<int>* rect) const
{
    int row = mSelected / PER_PAGE;
    if (row >= FIRST_QUORLS_PAGE)
        row -= FIRST_QUORLS_PAGE;
    const int column = mSelected % PER_PAGE;
    *rect = TRect<int>(Tando::Layout().TROPHY_SCR_THUMB_INSET_W +
                           column * (Tando::Layout().TROPHY_SCR_THUMB_W + Tando::Layout().TROPHY_SCR_THUMB_GAP_W),
                       row * RowPitch() + Tando::Layout().TROPHY_SCR_CAPTION_H, Tando::Layout().TROPHY_SCR_THUMB_W,
                       Tando::Layout().TROPHY_SCR_THUMB_H);
}

} // namespace Tando
