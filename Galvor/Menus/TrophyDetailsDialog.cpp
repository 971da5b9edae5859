#include "Galvor/Menus/TrophyDetailsDialog.h"

#include <string>

#include "Galvor/App/LevelInfo.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

const wchar_t* const Numbers[TrophyDetailsDialog::MAX_COUNT_TEXT + 1] = {L"0", L"1", L"2", L"3", L"4", L"5",
                                                                         L"6", L"7", L"8", L"9", L"10"};
constexpr int LEVEL_MARGIN = 2;
constexpr int OUTLINE_GREY = 0x808080;

} // namespace

TrophyDetailsDialog::TrophyDetailsDialog(GalvorApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(DIALOG_ID, listener),
      mApp(app)
{
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

std::wstring TrophyDetailsDialog::CountText(int count)
{
    if (count >= 0 && count <= MAX_COUNT_TEXT)
        return Numbers[count];
    return std::to_wstring(count);
}

void TrophyDetailsDialog::Update()
{
    ThumbnailDialog::Update();
    if (IsAnimating() || !mIsSolved)
        return;
    if (mBadgeDelay > 0) {
        --mBadgeDelay;
        if (mBadgeDelay == 0)
            mBadgeFade = 0;
    } else if (mBadgeFade != BADGE_FADE_STEPS) {
        ++mBadgeFade;
    }
}

void TrophyDetailsDialog::DrawLevel(Graphics* g, int slot, const TRect<int>& dest)
{
    const LevelInfo* level = mLevels[slot];
    if (level != nullptr)
        DrawLevelThumbnail(g, level->mStageIndex, level->mLevelIndex, dest);
}

void TrophyDetailsDialog::DrawContent(Graphics* g)
{
    ThumbnailDialog::DrawContent(g);
    const TRect<int>& t = mThumbRect;
    const int right = t.mX + t.mWidth;
    const int bottom = t.mY + t.mHeight;
    g->SetColor(Color::White);
    if (mIsRandom) {
        if (IMAGE_DLG_QUESTIONMARK != nullptr)
            g->DrawImage(IMAGE_DLG_QUESTIONMARK, t.mX, t.mY, t.mWidth, t.mHeight);
        if (FONT_OVERLOAD16OUTLINE != nullptr) {
            g->SetFont(FONT_OVERLOAD16OUTLINE);
            g->SetColor(Color::White);
            const int offset =
                mNumLevels > 9 ? TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X : TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X;
            g->DrawString(CountText(mNumLevels), right - offset,
                          bottom - 2 * FONT_OVERLOAD16OUTLINE->GetDecorationOffset());
        }
        DrawThumbFrame(g);
    } else if (mNumLevels == LEVEL_SLOTS) {
        const int w = TROPHY_DETAILS_W;
        const int h = TROPHY_DETAILS_H;
        const int m = LEVEL_MARGIN;
        const TRect<int> places[LEVEL_SLOTS] = {
            TRect<int>(t.mX + t.mWidth / 2 - w / 2, t.mY + m, w, h),
            TRect<int>(t.mX + m, bottom - h - 2 * m, w, h),
            TRect<int>(right - w - m, bottom - h - 2 * m, w, h),
        };
        // Level 1 ends on top where they overlap.
        for (int slot = LEVEL_SLOTS - 1; slot >= 0; --slot) {
            DrawLevel(g, slot, places[slot]);
            g->SetColor(Color(OUTLINE_GREY, 255));
            g->DrawRect(places[slot].mX - 1, places[slot].mY - 1, w + 1, h + 1);
        }
    } else {
        DrawLevel(g, 0, t);
        DrawThumbFrame(g);
    }

    if (!mText.empty() && FONT_OVERLOAD12OUTLINE != nullptr) {
        g->SetFont(FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(255, 255, 0));
        const TRect<int> area(mContentRect.mX, mContentRect.mY + 30, mContentRect.mWidth, mContentRect.mHeight - 40);
        g->WriteWordWrapped(area, mText, FONT_OVERLOAD12OUTLINE->GetLineSpacing(), 0, nullptr, -1, nullptr, nullptr);
    }

    if (mIsSolved && mBadgeDelay == 0 && IMAGE_MASTERBADGE != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, mBadgeFade * 255 / BADGE_FADE_STEPS));
        g->DrawImage(IMAGE_MASTERBADGE, t.mX, t.mY, t.mWidth, t.mHeight);
        g->SetColorizeImages(false);
    }
}

} // namespace Tando
