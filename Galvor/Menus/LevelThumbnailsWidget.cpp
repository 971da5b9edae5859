/*
 * Draws a grid of level thumbnails in two pack columns, turns touches on it into a selection and
 * renders the selected level's picture. LoadDisplayInfo copies the state of the catalogue and the
 * profile into one record per level index, and the drawing reads those records, so it has to run
 * again before changed progress can show. CanSelectItem asks the profile afresh at each touch.
 * Draw and MouseUp work out positions from the same layout constants, so a change to the geometry
 * of one has to be matched in the other. MouseUp marks the picture stale, and GetSelectedThumbnail
 * redraws it when next asked.
 */
#include "Galvor/Menus/LevelThumbnailsWidget.h"

#include <algorithm>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/LevelThumbnailsWidgetListener.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"

namespace Tando {

namespace {

constexpr int BAR_ALPHA = 127;
constexpr int DIM_ALPHA = 150;
constexpr int RANDOM_BAR_COLOR = 0xD033C3;
constexpr int FIRST_PACK_OUTLINE = 0xEAC76A;
constexpr int SECOND_PACK_OUTLINE = 0xFF55E9;
constexpr int PICTURE_OUTLINE = 0x808080;
// Stages are numbered through both packs, so the second pack begins at stage 11, straight after
// the first pack's 0 to 10.
constexpr int FIRST_SECOND_PACK_STAGE = LevelThumbnailsWidget::NUM_STAGES_ZINDLE;

std::wstring ThumbsText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

} // namespace

// The width of one pack column: the inset once, then five thumbnails with a gap after each, the
// last one included.
int LevelThumbnailsWidget::ThumbStageWidth()
{
    return 5 * Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP + 5 * Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W +
           Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET;
}

// The two extra pixels leave one above and one below the thumbnail, which is why cells are drawn
// at rowTop + 1.
int LevelThumbnailsWidget::RowHeight()
{
    return Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H + 2;
}

int LevelThumbnailsWidget::RowPitch()
{
    return RowHeight() + Tando::Layout().LEVEL_SCREEN_STAGE_ROW_GAP;
}

LevelThumbnailsWidget::LevelThumbnailsWidget(MenuApp* app, LevelThumbnailsWidgetListener* listener)
    : mApp(app),
      mListener(listener)
{
    LoadDisplayInfo();
}

LevelThumbnailsWidget::~LevelThumbnailsWidget()
{
    // Null when the picture was never asked for, which delete accepts.
    delete mPicture;
}

// The view holds one pack column and the label band. With a column of 300 and a grid of 900 it is
// 600 wide: the first pack takes 0 to 300, the labels 300 to 600, and the second pack starts at
// 600, which is also the value returned here.
int LevelThumbnailsWidget::GetViewWidth() const
{
    return mWidth - ThumbStageWidth();
}

// Rebuilds the records from scratch, which also ends any lock flash under way. The selection and
// the picture's stale flag are left as they were, and without an app there are still
// NUM_LEVEL_INDICES records, with null levels.
void LevelThumbnailsWidget::LoadDisplayInfo()
{
    mDisplayInfo.clear();
    mDisplayInfo.reserve(NUM_LEVEL_INDICES);
    PlayerInfo* profile = mApp != nullptr ? mApp->CurProfile() : nullptr;
    StageMgr* stages = mApp != nullptr ? mApp->Stages() : nullptr;
    // Index 57 gives stage 57 / 5 = 11 and level 57 % 5 = 2, the third level of the second pack's
    // first stage.
    for (int i = 0; i < NUM_LEVEL_INDICES; ++i) {
        LevelDisplayInfo info;
        StageInfo* stage = stages != nullptr ? stages->GetStageInfo(i / LEVELS_PER_STAGE) : nullptr;
        info.mLevel = stage != nullptr ? stage->GetLevelInfo(i % LEVELS_PER_STAGE) : nullptr;
        if (info.mLevel != nullptr) {
            // Points into the level record instead of copying the name, so the record has to
            // outlive this entry.
            info.mName = &info.mLevel->mDisplayName;
            info.mLocked = !CanSelectLevel(i / LEVELS_PER_STAGE, i % LEVELS_PER_STAGE);
            if (profile != nullptr) {
                // The level's own pack, whichever pack is active.
                const PlayerInfo::PackProgress& pack = profile->mPacks[i < FIRST_SECOND_PACK_INDEX ? 0 : 1];
                info.mCleared = pack.mClearedLevelSet.count(info.mLevel->mFileName) != 0;
                info.mAced = pack.mAcedLevelSet.count(info.mLevel->mFileName) != 0;
            }
        }
        mDisplayInfo.push_back(info);
    }
}

// Checks the range of the level only; the stage goes to the profile as it is. Without a profile
// nothing is locked.
bool LevelThumbnailsWidget::CanSelectLevel(int stage, int level) const
{
    if (level < 0 || level >= LEVELS_PER_STAGE)
        return false;
    PlayerInfo* profile = mApp != nullptr ? mApp->CurProfile() : nullptr;
    if (profile == nullptr)
        return true;
    return profile->IsLevelUnlocked(stage, level);
}

bool LevelThumbnailsWidget::CanSelectItem(int index) const
{
    if (index < 0)
        return false;
    // Level 1 is the second level of a stage, so the random bar opens once that level is unlocked
    // in the first stage of either pack.
    if (index == GetRandomLevelIndex())
        return CanSelectLevel(0, 1) || CanSelectLevel(FIRST_SECOND_PACK_STAGE, 1);
    // Only levels the catalogue holds.
    if (index >= static_cast<int>(mDisplayInfo.size()) || mDisplayInfo[index].mLevel == nullptr)
        return false;
    return CanSelectLevel(index / LEVELS_PER_STAGE, index % LEVELS_PER_STAGE);
}

// The counterpart of CanSelectItem's answer for the random index, and the two have to agree:
// without a profile the bar is enabled in both.
bool LevelThumbnailsWidget::IsRandomDisabled() const
{
    PlayerInfo* profile = mApp != nullptr ? mApp->CurProfile() : nullptr;
    return profile != nullptr && !profile->IsLevelUnlocked(0, 1) &&
           !profile->IsLevelUnlocked(FIRST_SECOND_PACK_STAGE, 1);
}

void LevelThumbnailsWidget::Update()
{
    Widget::Update();
    for (LevelDisplayInfo& info : mDisplayInfo) {
        // From 255 in steps of 8 the flash lasts 32 updates: after 31 it stands at 7, then at -1.
        // DrawCells draws the lock only above 0, so the negative value is never used as an alpha.
        if (info.mLocked && info.mLockFlash > 0)
            info.mLockFlash -= LOCK_FLASH_STEP;
    }
}

void LevelThumbnailsWidget::DrawRibbons(Graphics* g, const TRect<int>& cell, bool cleared, bool aced)
{
    const int right = cell.mX + cell.mWidth;
    const int bottom = cell.mY + cell.mHeight;
    g->SetColor(Color::White);
    if (cleared && Res().IMAGE_TINYBLUERIBBON != nullptr)
        g->DrawImage(Res().IMAGE_TINYBLUERIBBON, right - Res().IMAGE_TINYBLUERIBBON->GetWidth(),
                     bottom - Res().IMAGE_TINYBLUERIBBON->GetHeight());
    if (aced && Res().IMAGE_TINYACEDRIBBON != nullptr) {
        // With both ribbons the aced one moves left by its own width, leaving the corner to the
        // other. They stay apart as long as the cleared ribbon is no wider than the aced one.
        const int k = cleared ? 2 : 1;
        g->DrawImage(Res().IMAGE_TINYACEDRIBBON, right - k * Res().IMAGE_TINYACEDRIBBON->GetWidth(),
                     bottom - Res().IMAGE_TINYACEDRIBBON->GetHeight());
    }
}

// Paints one stage's five cells from x, the left edge of the first thumbnail. A cell goes down in
// layers: thumbnail, then either the dimming and the lock or the ribbons, and the outlines last.
void LevelThumbnailsWidget::DrawCells(Graphics* g, int stage, int x, int rowTop, int outline)
{
    const int w = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W;
    const int h = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H;
    for (int l = 0; l < LEVELS_PER_STAGE; ++l) {
        const TRect<int> cell(x + l * (w + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP), rowTop + 1, w, h);
        const int index = stage * LEVELS_PER_STAGE + l;
        const LevelDisplayInfo* info = index < static_cast<int>(mDisplayInfo.size()) ? &mDisplayInfo[index] : nullptr;
        if (info == nullptr || info->mLevel == nullptr) {
            // No such level in the catalogue: an empty, dark cell.
            g->SetColor(Color(0, 0, 0, DIM_ALPHA));
            g->FillRect(cell);
            continue;
        }
        DrawLevelThumbnail(g, stage, l, cell);
        if (info->mLocked) {
            g->SetColor(Color(0, 0, 0, DIM_ALPHA));
            g->FillRect(cell);
            // The remaining flash count doubles as the lock's alpha, so the lock fades out as
            // Update counts it down.
            if (info->mLockFlash > 0 && Res().IMAGE_LS_LOCK_SMALL != nullptr) {
                g->SetColorizeImages(true);
                g->SetColor(Color(0xFFFFFF, info->mLockFlash));
                g->DrawImage(Res().IMAGE_LS_LOCK_SMALL, cell.mX + (w - Res().IMAGE_LS_LOCK_SMALL->GetWidth()) / 2,
                             cell.mY + (h - Res().IMAGE_LS_LOCK_SMALL->GetHeight()) / 2);
                // Switched off again before the next cell, or its thumbnail would be tinted with
                // the lock's colour and alpha.
                g->SetColorizeImages(false);
            }
        } else {
            DrawRibbons(g, cell, info->mCleared, info->mAced);
        }
    }
    // A second pass over the row, after the fills, so that the dimming of locked and empty cells
    // does not darken their outlines.
    g->SetColor(Color(outline, 255));
    for (int l = 0; l < LEVELS_PER_STAGE; ++l)
        g->DrawRect(x + l * (w + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP), rowTop + 1, w - 1, h - 1);
}

// The word is placed by measureWidth, not by its own width, so the labels of both packs start at
// the same x. The number goes on a line below, centred by its real width.
void LevelThumbnailsWidget::DrawStageLabel(Graphics* g, int rowTop, int textId, int number, int measureWidth)
{
    if (Res().FONT_OVERLOAD12OUTLINE == nullptr || Res().FONT_OVERLOAD16OUTLINE == nullptr)
        return;
    const int tsw = ThumbStageWidth();
    // The middle of the band between the two columns: with a column of 300 and a view of 600, (600
    // - 300) / 2 + 300 = 450.
    const int cx = (GetViewWidth() - tsw) / 2 + tsw;
    const int baseline = rowTop + RowHeight() / 2 + Tando::Layout().LEVEL_SCREEN_STAGE_TEXT_OFFSET_Y;
    g->SetColor(Color::White);
    g->SetFont(Res().FONT_OVERLOAD12OUTLINE);
    g->DrawString(ThumbsText(textId, L"Stage"), cx - measureWidth / 2, baseline);
    const std::wstring digits = StrFormat(L"%d", number);
    g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
    g->DrawString(digits, cx - Res().FONT_OVERLOAD16OUTLINE->StringWidth(digits) / 2,
                  baseline + Res().FONT_OVERLOAD16OUTLINE->GetMaxCharHeight());
}

// Cuts a bar to what the view shows, in the grid's own coordinates. The scroll position moves mX
// below zero, so -mX is the view's left edge: at mX = -200 a view of 600 covers 200 to 800.
TRect<int> LevelThumbnailsWidget::ShownPart(const TRect<int>& bar) const
{
    // The bars span both packs' columns, wider than the view: boxed whole
    // they would show a rim cut off at the view's edge.
    return bar.Intersection(TRect<int>(-mX, bar.mY, GetViewWidth(), bar.mHeight));
}

void LevelThumbnailsWidget::Draw(Graphics* g)
{
    const int viewHeight =
        dynamic_cast<Widget*>(mParent) != nullptr ? dynamic_cast<Widget*>(mParent)->mHeight : mHeight;
    // The strip of the grid that the parent shows, at the grid's full width; rows that miss it are
    // skipped.
    const TRect<int> band(0, -mY, mWidth, viewHeight);
    const int tsw = ThumbStageWidth();
    const int view = GetViewWidth();
    // Only the thumbnails of the packs in view are held: the first pack's
    // column ends at tsw, the second's starts at view.
    if (mApp != nullptr)
        mApp->LoadQuickplayPacks(-mX<tsw, -mX + view> view);
    const int pitch = RowPitch();
    const int rowH = RowHeight();
    const int pack = GetGameServices().LevelPack();
    const int measure = Res().FONT_OVERLOAD12OUTLINE != nullptr
                            ? Res().FONT_OVERLOAD12OUTLINE->StringWidth(ThumbsText(259, L"Stage"))
                            : 0;

    const TRect<int> randomBar(0, 0, mWidth, Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H + 2);
    if (randomBar.Intersects(band)) {
        g->SetColorizeImages(true);
        g->SetColor(Color(RANDOM_BAR_COLOR, BAR_ALPHA));
        MyDrawImageBox(g, ShownPart(randomBar), Res().IMAGE_DLG_GROUPRECT);
        g->SetColorizeImages(false);
        if (Res().FONT_OVERLOAD16OUTLINE != nullptr) {
            const std::wstring text = ThumbsText(590, L"RANDOM LEVEL");
            const int textWidth = Res().FONT_OVERLOAD16OUTLINE->StringWidth(text);
            g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
            g->SetColor(mSelected == GetRandomLevelIndex() ? Color(255, 255, 0) : Color::White);
            const int baseline = randomBar.mHeight / 2 + Res().FONT_OVERLOAD16OUTLINE->GetCenteredHeight();
            // Drawn twice, centred once for the view at the far left and once for the view
            // scrolled right by a column, so the text sits in the middle with either pack in view.
            g->DrawString(text, view / 2 - textWidth / 2, baseline);
            g->DrawString(text, view / 2 + tsw - textWidth / 2, baseline);
        }
        if (IsRandomDisabled()) {
            g->SetColor(Color(0, 0, 0, DIM_ALPHA));
            g->FillRect(randomBar);
        }
    }

    // Stage i sits in row i + 1, below the random bar. This loop has to run before the second
    // pack's, because its bars span both columns and would cover thumbnails already drawn there.
    for (int i = 0; i < NUM_STAGES_ZINDLE; ++i) {
        const int rowTop = (i + 1) * pitch;
        if (i + 1 >= mRows || !TRect<int>(0, rowTop, mWidth, rowH).Intersects(band))
            continue;
        g->SetColorizeImages(true);
        g->SetColor(Color(GetColorForStage(i, pack, true), BAR_ALPHA));
        MyDrawImageBox(g, ShownPart(TRect<int>(0, rowTop, mWidth, rowH)), Res().IMAGE_DLG_GROUPRECT);
        g->SetColorizeImages(false);
        DrawCells(g, i, Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET, rowTop, FIRST_PACK_OUTLINE);
        DrawStageLabel(g, rowTop, 591, i + 1, measure);
    }

    for (int j = 0; j < NUM_STAGES_QUORLS; ++j) {
        const int rowTop = (j + 1) * pitch;
        if (j + 1 >= mRows || !TRect<int>(0, rowTop, mWidth, rowH).Intersects(band))
            continue;
        // The second pack has one row more than the first. Its other rows lie on bars and labels
        // drawn by the loop above, so only this last one needs its own, starting where the first
        // pack's column ends.
        if (j == NUM_STAGES_QUORLS - 1) {
            g->SetColorizeImages(true);
            g->SetColor(Color(GetColorForStage(FIRST_SECOND_PACK_STAGE, pack, true), BAR_ALPHA));
            MyDrawImageBox(g, ShownPart(TRect<int>(tsw, rowTop, view, rowH)), Res().IMAGE_DLG_GROUPRECT);
            g->SetColorizeImages(false);
        }
        DrawCells(g, j + FIRST_SECOND_PACK_STAGE, view, rowTop, SECOND_PACK_OUTLINE);
        if (j == NUM_STAGES_QUORLS - 1)
            DrawStageLabel(g, rowTop, 592, NUM_STAGES_QUORLS, measure);
    }
}

// Takes grid coordinates, works out the row and column, and then either selects, flashes a lock or
// does nothing. The label band ignores touches, and the random bar too answers only over the pack
// columns.
void LevelThumbnailsWidget::MouseUp(int x, int y, int)
{
    const int inset = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET;
    const int cellPitch = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP;
    const int tsw = ThumbStageWidth();
    const int view = GetViewWidth();
    if (x <= inset || y < 0)
        return;
    // Dividing by the pitch counts the gap below a row as part of it, and in the same way the gap
    // right of a thumbnail belongs to that thumbnail.
    int row = y / RowPitch();
    int column = (x - inset) / cellPitch;
    const bool random = row == 0;
    const bool secondSide = x > tsw;
    // Kept before the row is shifted for the second pack, since the row limit and the scrolling
    // need the row on the grid.
    const int touchedRow = row;
    if (secondSide) {
        if (!(x > mWidth + 2 * Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP - tsw && x < mWidth - inset))
            return;
        row += NUM_STAGES_ZINDLE;
        column = (x - view) / cellPitch;
    } else if (!(x < tsw && row <= NUM_STAGES_ZINDLE)) {
        return;
    }
    if (touchedRow >= mRows || column < 0 || column >= LEVELS_PER_STAGE)
        return;
    // Row 0 is the random bar, so one row of levels is taken off again. In the second pack row 1,
    // column 2 becomes row 12, and 12 * 5 + 2 - 5 = 57.
    const int index = random ? GetRandomLevelIndex() : row * LEVELS_PER_STAGE + column - LEVELS_PER_STAGE;

    if (!CanSelectItem(index)) {
        // Cells without a level are never marked locked, so they do not flash.
        if (!random && index >= 0 && index < static_cast<int>(mDisplayInfo.size()) && mDisplayInfo[index].mLocked)
            mDisplayInfo[index].mLockFlash = LOCK_FLASH;
        return;
    }
    // Only a change of selection redraws the picture and scrolls; the listener below hears of a
    // repeated touch as well.
    if (index != mSelected) {
        mPictureStale = true;
        mSelected = index;
        ScrollWidget* scroll = dynamic_cast<ScrollWidget*>(mParent);
        if (scroll != nullptr)
            scroll->ScrollRectIntoView(TRect<int>(secondSide ? tsw : 0, touchedRow * RowPitch(), view, RowHeight()),
                                       true);
    }
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

// Needs a level index in mSelected, since neither -1 nor the random index stands for a cell. For
// 57 the row is 12, brought back to 1, and the column is 2. In the second pack x assumes the view
// scrolled right by one column, while y stays in grid coordinates.
void LevelThumbnailsWidget::GetSelectedRect(TRect<int>* rect) const
{
    const int tsw = ThumbStageWidth();
    const int cellPitch = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W + Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_GAP;
    int row = mSelected / LEVELS_PER_STAGE + 1;
    const int column = mSelected % LEVELS_PER_STAGE;
    int x = Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_INSET + column * cellPitch;
    if (row > NUM_STAGES_ZINDLE) {
        row -= NUM_STAGES_ZINDLE;
        x = GetViewWidth() - tsw + column * cellPitch;
    }
    *rect = TRect<int>(x, row * RowPitch() + 1, Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W,
                       Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H);
}

// Returns the same image at each call and redraws it only when marked stale. The widget keeps
// ownership, so callers must not delete it.
MemoryImage* LevelThumbnailsWidget::GetSelectedThumbnail()
{
    if (mPicture != nullptr && !mPictureStale)
        return mPicture;
    Image* cell = Res().IMAGE_LS_THUMBNAILS_ZINDLE;
    const int w = cell != nullptr ? cell->GetCelWidth() : Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_W;
    const int h = cell != nullptr ? cell->GetCelHeight() : Tando::Layout().LEVEL_SCREEN_STAGE_THUMB_H;
    if (mPicture == nullptr) {
        mPicture = new MemoryImage();
        mPicture->Create(w, h, PIXEL_FORMAT_RGB565);
    }
    mPicture->Clear();
    {
        Graphics g(mPicture);
        const TRect<int> whole(0, 0, w, h);
        // With no level selected, or the random bar, the picture stays cleared but for its
        // outline.
        if (mSelected >= 0 && mSelected < static_cast<int>(mDisplayInfo.size())) {
            const LevelDisplayInfo& info = mDisplayInfo[mSelected];
            DrawLevelThumbnail(&g, mSelected / LEVELS_PER_STAGE, mSelected % LEVELS_PER_STAGE, whole);
            DrawRibbons(&g, whole, info.mCleared, info.mAced);
        }
        g.SetColor(Color(PICTURE_OUTLINE, 255));
        g.DrawRect(0, 0, w - 1, h - 1);
    }
    mPictureStale = false;
    return mPicture;
}

// Returns a copy, empty when nothing is selected or the level has no record.
std::wstring LevelThumbnailsWidget::GetSelectedLevelName() const
{
    if (mSelected < 0)
        return std::wstring();
    if (mSelected == GetRandomLevelIndex())
        return ThumbsText(262, L"Random Level");
    if (mSelected >= static_cast<int>(mDisplayInfo.size()) || mDisplayInfo[mSelected].mName == nullptr)
        return std::wstring();
    return *mDisplayInfo[mSelected].mName;
}

} // namespace Tando
