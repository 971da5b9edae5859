/*
 * Shows a level's intro page and, for levels 0 and 1 of a pack's first stage, a hint page before
 * it. The two pages are drawn as one tall strip, the hint one dialog height below the intro, and
 * GetScrollOffset picks the part in view. The constructor sets mPagesLeft; a button press lowers
 * it and starts the tick that Update advances, which drives the scroll and brings the button back.
 * The next press closes the dialog, releases the board and schedules the end of the intro.
 */
#include "Galvor/Board/StageDialog.h"

#include <algorithm>

#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

namespace {

std::wstring Text(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

int PackFirstStage(const PlayHost* host)
{
    // The profile's first stage wins when there is a profile. Without one, pack 0 starts at stage
    // 0 and other packs at stage 11; a null host gives 0.
    const PlayerInfo* profile = host ? host->Profile() : nullptr;
    if (profile)
        return profile->mFirstStage;
    return host && host->LevelPack() != 0 ? 11 : 0;
}

// After the intro closes, a moving character draws over the overlay this long
// (updates).
constexpr int STAGE_DIALOG_CLOSE_WAIT = 20;

} // namespace

StageDialog::StageDialog(Board* board)
    : GalvorDialog(DIALOG_ID, false, Text(369, L"Zindle Wisdom"), L"", Text(370, L"Ok"), 3),
      mHost(board ? board->GetHost() : nullptr),
      mBoard(board)
{
    mDimScreen = false;
    mFitFooterButton = true;
    // The pages' pictures and text run across the whole dialog: its panel
    // spans it.
    mContentInsets.mLeft = 0;
    mContentInsets.mRight = 0;
    const int width =
        (mHost ? mHost->ScreenWidth() : Tando::Layout().SCREEN_WIDTH) - Tando::Layout().STAGE_DIALOG_OFFSET_W;
    Resize(mX, mY, width, Tando::Layout().STAGE_DIALOG_H);
    const LevelInfo* level = mHost ? mHost->LevelRecord() : nullptr;
    if (level && !level->mIntroTitle.empty())
        mHeader = level->mIntroTitle;
    const int level0 = mHost ? mHost->Level() : 0;
    // This test has to agree with GetHintPicture: a page counted here without a picture there
    // would open on an empty hint page. A null host counts as stage 0, level 0.
    if (GetStageInPack() == 0 && (level0 == 0 || level0 == 1)) {
        mPagesLeft = 1;
        if (mYesButton)
            mYesButton->mLabel = Text(371, L"Next");
    }
}

StageDialog::~StageDialog() = default;

void StageDialog::AddedToManager(WidgetManager* manager)
{
    GalvorDialog::AddedToManager(manager);
}

void StageDialog::RemovedFromManager(WidgetManager* manager)
{
    GalvorDialog::RemovedFromManager(manager);
}

int StageDialog::GetStageInPack() const
{
    // With the fallback start of 11 for a later pack, stage 12 gives 1.
    return (mHost ? mHost->Stage() : 0) - PackFirstStage(mHost);
}

int StageDialog::GetPreferredHeight(int)
{
    return Tando::Layout().STAGE_DIALOG_H;
}

void StageDialog::MouseDown(int, int, int) {}

void StageDialog::ButtonDepress(int id)
{
    if (id != 1000)
        return;
    if (mPagesLeft > 0) {
        --mPagesLeft;
        // The button stays hidden while the page scrolls, so a second press cannot close the
        // dialog halfway. Its label changes while it is out of sight.
        if (mYesButton) {
            mYesButton->SetVisible(false);
            mYesButton->mLabel = Text(375, L"Ok");
        }
        // Restarting the tick at 0 together with the lowered mPagesLeft keeps the offset at one
        // full height at this moment, so the page does not jump.
        mButtonTick = 0;
        mButtonDelay = PAGE_SCROLL_STEPS;
        return;
    }
    // The base class handles the press first; then the board is told that no dialog is up and
    // counts down to the end of the intro. Focus goes back to the board last, so it receives input
    // again.
    GalvorDialog::ButtonDepress(id);
    if (mBoard) {
        mBoard->SetDialogUp(false);
        mBoard->CloseIntroIn(STAGE_DIALOG_CLOSE_WAIT);
    }
    // The character would move to the dialog's corner; it has no move here.
    if (mHost && mHost->WidgetMgr() && mBoard)
        mHost->WidgetMgr()->SetFocus(mBoard);
}

void StageDialog::Update()
{
    GalvorDialog::Update();
    // The tick stops at the delay, so the equality holds on one update per scroll and the button
    // is shown once. Before the first press both values are 0 and nothing happens.
    if (mButtonTick < mButtonDelay && ++mButtonTick == mButtonDelay && mYesButton)
        mYesButton->SetVisible(true);
}

int StageDialog::GetScrollOffset() const
{
    const int h = mHeight;
    // Take a height of 400. With one page left the offset is 400 and the hint page is in view.
    // After the press mPagesLeft is 0: tick 0 still gives 400, tick 10 of 25 about 240, and tick
    // 25 gives 0, the intro page.
    int d = mPagesLeft * h;
    // The test for a zero delay also keeps the division below from dividing by zero.
    if (mButtonTick != mButtonDelay && mButtonDelay != 0)
        d += static_cast<int>((1.0f - static_cast<float>(mButtonTick) / static_cast<float>(mButtonDelay)) *
                              static_cast<float>(h));
    return d;
}

Image* StageDialog::GetHintPicture() const
{
    const int level = mHost ? mHost->Level() : 0;
    if (GetStageInPack() != 0)
        return nullptr;
    if (level == 0)
        return Res().IMAGE_DLG_INSTRUCTIONS_WHEEL;
    if (level == 1)
        return Res().IMAGE_DLG_INSTRUCTIONS_ZOOM;
    return nullptr;
}

Image* StageDialog::GetIntroPicture() const
{
    const int pack = mHost ? mHost->LevelPack() : 0;
    const int s = GetStageInPack();
    const int level = mHost ? mHost->Level() : 0;
    if (s == 0) {
        // Pack 0 has four instruction levels. Other packs have three and leave out the second
        // picture, so their level 1 shows IMAGE_DLG_INSTRUCTIONS3. Later levels fall through to
        // the portrait. Draw repeats these limits to choose the frame margin, so both must change
        // together.
        if (pack == 0) {
            Image* const pictures[4] = {Res().IMAGE_DLG_INSTRUCTIONS, Res().IMAGE_DLG_INSTRUCTIONS2,
                                        Res().IMAGE_DLG_INSTRUCTIONS3, Res().IMAGE_DLG_INSTRUCTIONS4};
            if (level >= 0 && level < 4)
                return pictures[level];
        } else {
            Image* const pictures[3] = {Res().IMAGE_DLG_INSTRUCTIONS, Res().IMAGE_DLG_INSTRUCTIONS3,
                                        Res().IMAGE_DLG_INSTRUCTIONS4};
            if (level >= 0 && level < 3)
                return pictures[level];
        }
    }
    const int c = GetCharacterForStage(s, pack);
    // The portrait is found by adding the character's index to the pack's first id, so the ids of
    // each pack's portraits must be consecutive and in character order.
    const int first =
        pack == 0 ? static_cast<int>(IMAGE_CHR_CHARACTER01_ID) : static_cast<int>(IMAGE_CHR_QUORLS_CHARACTER01_ID);
    return GetImageById(first + c);
}

TRect<int> StageDialog::GetPageRect()
{
    // Below the header's plate and inside the panel's rims, above the
    // button's plate while the button shows.
    const int top = mContentInsets.mTop + Tando::Layout().DIALOG_FILL_MARGIN_TOP;
    int bottom = mHeight - mContentInsets.mBottom - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM;
    const TRect<int> plate = GetButtonPlateRect();
    // A plate without height leaves the panel's bottom rim as the limit. The clamps below keep a
    // very small dialog from giving a negative size.
    if (plate.mHeight > 0)
        bottom = std::min(bottom, plate.mY);
    const int left = mContentInsets.mLeft + PAGE_RIM;
    const int right = mWidth - mContentInsets.mRight - PAGE_RIM;
    return TRect<int>(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

int StageDialog::GetPageShift() const
{
    // The page's highest piece (the picture's frame) comes just under the
    // header's plate.
    const int highest = std::min(Tando::Layout().STAGE_DIALOG_TEXT_RECT_Y,
                                 Tando::Layout().STAGE_DIALOG_ICON_CLIP_Y - Tando::Layout().STAGE_DIALOG_ICON_FRAME_H);
    // If the plate's lower edge plus the gap is at 68 and the highest piece at 50, the page moves
    // down by 18. A piece already below 68 gives 0, so pages are not pulled up.
    return std::max(0, mContentInsets.mTop + Tando::Layout().DIALOG_FILL_MARGIN_TOP + PAGE_GAP - highest);
}

void StageDialog::DrawFramedPicture(Graphics* g, Image* image, int y, bool stretch, int marginH)
{
    if (!image)
        return;
    const int x = Tando::Layout().STAGE_DIALOG_ICON_CLIP_X + PAGE_RIM;
    int w = image->GetWidth();
    int h = image->GetHeight();
    if (stretch) {
        w = Tando::Layout().STAGE_DIALOG_ICON_CLIP_W;
        h = Tando::Layout().STAGE_DIALOG_ICON_CLIP_H;
        g->DrawImage(image, x, y, w, h);
    } else {
        g->DrawImage(image, x, y);
    }
    // The frame is drawn after the picture, so it covers the edges. A picture of 100 by 80 with
    // margins 10 and 12 gets a box of 120 by 104 that starts 10 to the left and 12 above.
    if (Res().IMAGE_DLG_SELECTORFRAME) {
        const int mw = Tando::Layout().STAGE_DIALOG_ICON_FRAME_W;
        const int mh = marginH;
        g->DrawImageBox(TRect<int>(x - mw, y - mh, w + 2 * mw, h + 2 * mh), Res().IMAGE_DLG_SELECTORFRAME);
    }
}

void StageDialog::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    const int h = mHeight;
    const int d = GetScrollOffset();
    // Clip and translation go on a copy, so the caller's Graphics keeps its own. The clip is set
    // before the translation, while the copy still draws in the dialog's coordinates; otherwise
    // the window would be placed relative to the moved page.
    Graphics page(*g);
    // The pages scroll inside the panel between the header's plate and the
    // button's, in the dialog's coordinates.
    const TRect<int> window = GetPageRect();
    page.ClipRect(window.mX, window.mY, window.mWidth, window.mHeight);
    page.Translate(0, GetPageShift() - d);
    const int textX = Tando::Layout().STAGE_DIALOG_TEXT_RECT_X + PAGE_RIM;
    // The lines wrap inside the panel, off the frame's right rim, which the
    // page window (at the content insets) leaves visible.
    const int textRight = mWidth - mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT - PAGE_RIM;
    // The narrowest of three limits wins. With the text at x 150, a layout width of 300, a window
    // ending at 392 and a text limit of 380, the width is 230. The outer clamp stops it at 0.
    const TRect<int> textRect(textX, Tando::Layout().STAGE_DIALOG_TEXT_RECT_Y,
                              std::max(0, std::min({Tando::Layout().STAGE_DIALOG_TEXT_RECT_W,
                                                    window.mX + window.mWidth - textX, textRight - textX})),
                              Tando::Layout().STAGE_DIALOG_TEXT_RECT_H);
    auto write = [&page](const TRect<int>& rect, const std::wstring& text) {
        if (!Res().FONT_PLAINOUTLINE)
            return;
        page.SetFont(Res().FONT_PLAINOUTLINE);
        page.SetColor(Color(255, 255, 255, 255));
        // The flag makes the ^RRGGBB^ marks in the texts change the color instead of being
        // printed; it is switched off again after each text.
        page.mWriteColoredString = true;
        page.WriteWordWrapped(rect, text, -1, -1, nullptr, -1, nullptr, nullptr);
        page.mWriteColoredString = false;
    };

    // The hint page is still drawn after the first press, since it has to be seen while it scrolls
    // away. Adding h to its picture and its text puts both one page below the intro.
    if (Image* hint = GetHintPicture()) {
        const int level = mHost ? mHost->Level() : 0;
        DrawFramedPicture(&page, hint, Tando::Layout().STAGE_DIALOG_ICON_CLIP_Y + h, true,
                          Tando::Layout().STAGE_DIALOG_ICON_FRAME_H);
        const std::wstring text =
            level == 0 ? Text(372, L"\nPress on the board to ^FFE078^AIM^oldclr^; drag to refine it.\n\nPress "
                                   L"^FC920A^FIRE^oldclr^ to shoot the ball.\n\nAfter an instant replay the "
                                   L"^64D8FD^DIAL^oldclr^ beside the board fine-tunes your aim.")
                       : Text(373, L"^FC920A^PRECISION!^oldclr^\n\n^64D8FD^DOUBLE TAP^oldclr^ the screen to "
                                   L"^FFE078^ZOOM IN!^oldclr^");
        write(TRect<int>(textRect.mX, textRect.mY + h, textRect.mWidth, textRect.mHeight), text);
    }

    const int pack = mHost ? mHost->LevelPack() : 0;
    const int level = mHost ? mHost->Level() : 0;
    // These are the level limits of GetIntroPicture. Instruction pictures use the frame's side
    // margin above and below as well; portraits use the taller one.
    const bool instructions = GetStageInPack() == 0 && level >= 0 && level < (pack == 0 ? 4 : 3);
    DrawFramedPicture(&page, GetIntroPicture(), Tando::Layout().STAGE_DIALOG_ICON_CLIP_Y, false,
                      instructions ? Tando::Layout().STAGE_DIALOG_ICON_FRAME_W
                                   : Tando::Layout().STAGE_DIALOG_ICON_FRAME_H);
    const LevelInfo* info = mHost ? mHost->LevelRecord() : nullptr;
    if (info)
        write(textRect, info->mIntroText);
}

} // namespace Tando
