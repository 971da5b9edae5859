/*
 * Draws a challenge's face on the details card and runs the timer of its badge. DrawContent picks
 * one of three pictures from the random flag and the level count, then adds the description and
 * the badge on top. Update moves the badge on only while no flip runs, first through a delay and
 * then through the fade, and DrawContent turns those two counters into visibility and opacity. The
 * fields are plain inputs that must be filled before Show, which renders the face through
 * DrawContent.
 */
#include "Galvor/Menus/TrophyDetailsDialog.h"

#include <algorithm>
#include <string>

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/LevelInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// Indexed by the count itself. Raising MAX_COUNT_TEXT needs new entries here, since the array
// would otherwise end in null pointers that CountText turns into strings.
const wchar_t* const Numbers[TrophyDetailsDialog::MAX_COUNT_TEXT + 1] = {L"0", L"1", L"2", L"3", L"4", L"5",
                                                                         L"6", L"7", L"8", L"9", L"10"};
constexpr int LEVEL_MARGIN = 2;
constexpr int OUTLINE_GREY = 0x808080;

} // namespace

TrophyDetailsDialog::TrophyDetailsDialog(MenuApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(DIALOG_ID, listener),
      mApp(app)
{
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

// Counts outside the table, negative ones included, are converted digit by digit: 12 gives "12"
// and -1 gives "-1".
std::wstring TrophyDetailsDialog::CountText(int count)
{
    if (count >= 0 && count <= MAX_COUNT_TEXT)
        return Numbers[count];
    return std::to_wstring(count);
}

void TrophyDetailsDialog::Update()
{
    // This may call the listener's Closed, and the fields are read afterwards, so the listener
    // must not delete the card there.
    ThumbnailDialog::Update();
    if (IsAnimating() || !mIsSolved)
        return;
    if (mBadgeDelay > 0) {
        --mBadgeDelay;
        // The fade still holds its final value from an earlier showing, so it restarts here. A
        // delay of 3 ends on the third counted update, and the badge is fully opaque 40 updates
        // later.
        if (mBadgeDelay == 0)
            mBadgeFade = 0;
    } else if (mBadgeFade != BADGE_FADE_STEPS) {
        ++mBadgeFade;
    }
}

void TrophyDetailsDialog::DrawLevel(Graphics* g, int slot, const TRect<int>& dest)
{
    // A slot without a level stays blank. The slot is not checked, so it must lie from 0 to
    // LEVEL_SLOTS - 1.
    const LevelInfo* level = mLevels[slot];
    if (level != nullptr)
        DrawLevelThumbnail(g, level->mStageIndex, level->mLevelIndex, dest);
}

void TrophyDetailsDialog::ThreeLevelPlaces(const TRect<int>& area, TRect<int> places[LEVEL_SLOTS])
{
    // The level sheet's cells are smaller than the area these places were
    // laid out for: shrink them alike until level 1 above and levels 2 and 3
    // below, each with its outline, fit the area without covering another.
    const int m = LEVEL_MARGIN;
    int w = Tando::Layout().TROPHY_DETAILS_W;
    int h = Tando::Layout().TROPHY_DETAILS_H;
    // The 2 taken off leaves room for the outlines between neighbours. An area of 200 by 140 gives
    // fitW 97 and fitH 66. A layout size of 120 by 80 first becomes 99 by 66, then 97 by 64. The
    // lower two then start at x 2 and 101, two pixels apart.
    const int fitW = std::max(0, (area.mWidth - 2 * m - 2) / 2);
    const int fitH = std::max(0, (area.mHeight - 3 * m - 2) / 2);
    if (h > fitH) {
        w = h > 0 ? w * fitH / h : 0;
        h = fitH;
    }
    // This second step only shrinks further, so the height fitted above still fits.
    if (w > fitW) {
        h = w > 0 ? h * fitW / w : 0;
        w = fitW;
    }
    const int right = area.mX + area.mWidth;
    const int bottom = area.mY + area.mHeight;
    places[0] = TRect<int>(area.mX + area.mWidth / 2 - w / 2, area.mY + m, w, h);
    places[1] = TRect<int>(area.mX + m, bottom - h - 2 * m, w, h);
    places[2] = TRect<int>(right - w - m, bottom - h - 2 * m, w, h);
}

void TrophyDetailsDialog::DrawContent(Graphics* g)
{
    ThumbnailDialog::DrawContent(g);
    const TRect<int>& t = mThumbRect;
    const int right = t.mX + t.mWidth;
    const int bottom = t.mY + t.mHeight;
    g->SetColor(Color::White);
    if (mIsRandom) {
        if (Res().IMAGE_DLG_QUESTIONMARK != nullptr)
            g->DrawImage(Res().IMAGE_DLG_QUESTIONMARK, t.mX, t.mY, t.mWidth, t.mHeight);
        if (Res().FONT_OVERLOAD16OUTLINE != nullptr) {
            g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
            g->SetColor(Color::White);
            // A count of two digits or more is wider and has to start further left.
            const int offset = mNumLevels > 9 ? Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X
                                              : Tando::Layout().TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X;
            g->DrawString(CountText(mNumLevels), right - offset,
                          bottom - 2 * Res().FONT_OVERLOAD16OUTLINE->GetDecorationOffset());
        }
        // Drawn after the picture and the number, since its corner pieces cover what lies beneath
        // them.
        DrawThumbFrame(g);
    } else if (mNumLevels == LEVEL_SLOTS) {
        TRect<int> places[LEVEL_SLOTS];
        ThreeLevelPlaces(t, places);
        // From last to first, so that level 1 is drawn last.
        for (int slot = LEVEL_SLOTS - 1; slot >= 0; --slot) {
            const TRect<int>& p = places[slot];
            DrawLevel(g, slot, p);
            g->SetColor(Color(OUTLINE_GREY, 255));
            g->DrawRect(p.mX - 1, p.mY - 1, p.mWidth + 1, p.mHeight + 1);
        }
    } else {
        // Other fixed counts show the first level alone.
        DrawLevel(g, 0, t);
        DrawThumbFrame(g);
    }

    if (!mText.empty() && Res().FONT_OVERLOAD12OUTLINE != nullptr) {
        g->SetFont(Res().FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(255, 255, 0));
        // Starts 30 below the content's top and ends 10 above its bottom: from y 100 and height
        // 200, the text gets 130 to 290.
        const TRect<int> area(mContentRect.mX, mContentRect.mY + 30, mContentRect.mWidth, mContentRect.mHeight - 40);
        g->WriteWordWrapped(area, mText, Res().FONT_OVERLOAD12OUTLINE->GetLineSpacing(), 0, nullptr, -1, nullptr,
                            nullptr);
    }

    // The delay is tested as well because, until it runs out, mBadgeFade may still be at full
    // strength from an earlier showing. Step 20 of 40 gives an alpha of 127, and step 40 gives
    // 255.
    if (mIsSolved && mBadgeDelay == 0 && Res().IMAGE_MASTERBADGE != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, mBadgeFade * 255 / BADGE_FADE_STEPS));
        g->DrawImage(Res().IMAGE_MASTERBADGE, t.mX, t.mY, t.mWidth, t.mHeight);
        g->SetColorizeImages(false);
    }
}

} // namespace Tando
