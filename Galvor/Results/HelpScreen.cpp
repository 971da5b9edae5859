/*
 * Builds the help dialog around one page widget inside a scroll view and turns its pages. The
 * current page number is kept by the page widget alone; the arrows, the title and the content
 * height are worked out from it on demand. A page turn sizes the widget for the new page, has the
 * scroll view take up the new size, switches the page and scrolls to the top. Resize repeats the
 * sizing for the page on show, and Draw puts the backdrop and title round it.
 */
#include "Galvor/Results/HelpScreen.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/Results/ResultsText.h"
#include "Galvor/Results/ScreenApp.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"

#include <algorithm>

namespace Tando {

namespace {

constexpr uint32_t HELP_SCROLL_SHADOW_TINT = 0x181439;
constexpr int BACKDROP_ALPHA = 127;
// One-based, like the page numbers of HelpWidget; its title is therefore entry 4 of PAGE_TITLES.
constexpr int GAME_MODES_PAGE = 5;
constexpr int BUTTON_GAP = 8; // between OK and the page buttons beside it

struct PageTitle {
    int id;
    const wchar_t* text;
};

// Entry n - 1 titles page n, so the order must follow the pages and the count must keep up with
// HelpWidget::LAST_PAGE.
const PageTitle PAGE_TITLES[13] = {
    {216, L"Controls"},
    {217, L"Pegs"},
    {218, L"Scoring"},
    {219, L"Free Balls"},
    {220, L"Game Modes"},
    {221, L"Duel Mode"},
    {222, L"Instant Replays"},
    {223, L"Extra Tidbits"},
    {689, L"Style Shots"},
    {690, L"More Style Shots"},
    {691, L"Still More Style Shots"},
    {692, L"Master-Specific Style Shots"},
    {693, L"Even More Master-Specific Style Shots"},
};

} // namespace

HelpScreen::HelpScreen(ScreenApp* app, bool inGame)
    : GalvorDialog(DIALOG_ID, true, ResultsText(210, L"How to Play"), L"", ResultsText(211, L""), ButtonsFooter),
      mApp(app),
      mInGame(inGame),
      mContent(nullptr),
      mScrollWidget(nullptr),
      mNextButton(nullptr),
      mPrevButton(nullptr)
{
    // The pages are wider than a dialog frame drawn at the game dialog's
    // side insets: the frame spans the screen's width, as the results
    // dialog's does.
    mContentInsets.mLeft = 0;
    mContentInsets.mRight = 0;
    mFitFooterButton = true;
    if (mYesButton != nullptr)
        mYesButton->mLabel = ResultsText(212, L"OK");
    mNextButton = MakeButton(NEXT_ID, this, ResultsText(213, L"Next"), Res().IMAGE_DLG_RIGHT_ARROW_BUTTON);
    AddWidget(mNextButton);
    mPrevButton = MakeButton(PREVIOUS_ID, this, ResultsText(214, L"Previous"), Res().IMAGE_DLG_LEFT_ARROW_BUTTON);
    AddWidget(mPrevButton);

    mContent = new HelpWidget(app);
    mScrollWidget = new GalvorScrollWidget();
    mScrollWidget->mShadowTint = static_cast<int>(HELP_SCROLL_SHADOW_TINT);
    mScrollWidget->AddWidget(mContent);
    AddWidget(mScrollWidget);

    // The page must be set before UpdateButtons: it starts as -1, which matches neither end and
    // would leave Previous showing on page 1.
    mContent->SetCurPage(1);
    UpdateButtons();
}

HelpScreen::~HelpScreen()
{
    if (mApp != nullptr && mApp->mResourceManager != nullptr) {
        mApp->mResourceManager->DeleteResources("Help");
        mApp->CleanSharedImages();
    }
    RemoveAllWidgets(true, false);
}

// Goes by the page already set in mContent, so it has to run after each SetCurPage. On page 1 only
// Next shows, on page 13 only Previous.
void HelpScreen::UpdateButtons()
{
    mNextButton->mVisible = mContent->GetCurPage() != HelpWidget::LAST_PAGE;
    mPrevButton->mVisible = mContent->GetCurPage() != HelpWidget::FIRST_PAGE;
}

// Adds up the same measures HelpWidget uses to place its panels, so a change to its PanelPitch or
// GetPanelCount must be made here too, or the scroll range no longer fits the content. With icons
// 100 high, spacing 10 and an extra of 20, the block is 440 on page 1, 330 on page 7 and 520 from
// page 9 on.
int HelpScreen::GetScrollHeight(int page)
{
    int block = 4 * (Tando::Layout().HELPSCREEN_ICON_H + Tando::Layout().HELPSCREEN_ICON_SPACING_W);
    if (page >= 9)
        block = 4 * (Tando::Layout().HELPSCREEN_ICON_H + Tando::Layout().HELPSCREEN_ICON_SPACING_W +
                     Tando::Layout().HELPSCREEN_ICON_STYLSHOT_EXTRA_H);
    else if (page == 7)
        block = 3 * (Tando::Layout().HELPSCREEN_ICON_H + Tando::Layout().HELPSCREEN_ICON_SPACING_W);
    return HelpWidget::GetSummaryHeight(page) + block;
}

// An id other than Next or Previous, OK's included, ends the help screen, and the method returns
// at once without touching the page.
void HelpScreen::ButtonDepress(int id)
{
    int step = 0;
    if (id == NEXT_ID) {
        step = 1;
    } else if (id == PREVIOUS_ID) {
        step = -1;
    } else {
        mApp->EndHelpScreen();
        return;
    }
    // In a game the game-modes page is passed over both ways.
    const int page = mContent->GetCurPage();
    // The test is for a current board, not mInGame. Next on page 4 steps by 2 to page 6, and
    // Previous on page 6 steps by -2 back to page 4.
    if (mApp->CurBoard() != nullptr) {
        if (step == 1 && page == GAME_MODES_PAGE - 1)
            step = 2;
        else if (step == -1 && page == GAME_MODES_PAGE + 1)
            step = -2;
    }
    // UpdateButtons hides the arrow that would lead past either end, which keeps the target within
    // 1 to 13.
    const int target = page + step;
    // The height is asked for the target page by number, since GetCurPage still gives the old one
    // here.
    mContent->Resize(0, 0, mApp->mWidth - Tando::Layout().HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(target));
    mScrollWidget->ClientSizeChanged();
    mContent->SetCurPage(target);
    UpdateButtons();
    // Without this a new page could open part way down, at the offset where the last one was left.
    mScrollWidget->ScrollToMin(false);
}

void HelpScreen::Resize(int x, int y, int w, int h)
{
    // The base goes first because the lines below read mWidth and shift the OK button from the
    // place it already has.
    GalvorDialog::Resize(x, y, w, h);
    mContent->Resize(0, 0, w - Tando::Layout().HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(mContent->GetCurPage()));
    mScrollWidget->Resize(Tando::Layout().HELPSCREEN_SCROLL_INSET_W, Tando::Layout().HELPSCREEN_SCROLL_Y,
                          mWidth - 2 * Tando::Layout().HELPSCREEN_SCROLL_INSET_W, Tando::Layout().HELPSCREEN_SCROLL_H);
    mScrollWidget->ClientSizeChanged();
    // Previous and Next keep their outer edges and their row, narrowed where
    // they would reach under OK, which stands between them in that row.
    int prevWidth = Tando::Layout().HELPSCREEN_BTN_W;
    int nextX = Tando::Layout().HELPSCREEN_NEXT_BTN_X;
    if (mYesButton != nullptr) {
        // Centres OK under the dialog. Its x includes the dialog's own x, while the arrows are
        // placed relative to the dialog, hence the subtraction for okLeft. The y offset is added
        // to the button's present y, so it must be applied just once per base layout.
        mYesButton->Resize(x + (mWidth - mYesButton->mWidth) / 2, mYesButton->mY + Tando::Layout().HELPSCREEN_BTN_Y,
                           mYesButton->mWidth, mYesButton->mHeight);
        const int okLeft = mYesButton->mX - x;
        // In a dialog 480 wide with OK 100 wide, okLeft is 190. Previous at x 10 and 180 wide is
        // cut to 190 - 8 - 10 = 172; Next at x 290 moves to 190 + 100 + 8 = 298 and keeps its
        // right edge at 470, so it is 172 wide as well.
        prevWidth = std::min(prevWidth, okLeft - BUTTON_GAP - Tando::Layout().HELPSCREEN_PREV_BTN_X);
        nextX = std::max(nextX, okLeft + mYesButton->mWidth + BUTTON_GAP);
    }
    mNextButton->Resize(nextX, Tando::Layout().HELPSCREEN_NEXT_BTN_Y,
                        Tando::Layout().HELPSCREEN_NEXT_BTN_X + Tando::Layout().HELPSCREEN_BTN_W - nextX,
                        mNextButton->mHeight);
    mPrevButton->Resize(Tando::Layout().HELPSCREEN_PREV_BTN_X, Tando::Layout().HELPSCREEN_NEXT_BTN_Y, prevWidth,
                        mPrevButton->mHeight);
}

void HelpScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    TRect<int> backdrop = mScrollWidget->GetRect();
    // Grows the scroll view's rectangle equally above and below: with an offset of 4, y 60 and
    // height 200 become 56 and 208.
    backdrop.mY -= Tando::Layout().HELPSCREEN_SCROLL_INFLATE_OFFSET_Y;
    backdrop.mHeight += 2 * Tando::Layout().HELPSCREEN_SCROLL_INFLATE_OFFSET_Y;
    if (Res().IMAGE_DLG_TEXTRECT != nullptr) {
        // Colorizing makes the half-transparent black apply to the box image; it is switched off
        // again so that later images keep their own colours.
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, BACKDROP_ALPHA));
        MyDrawImageBox(g, backdrop, Res().IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }
    // Stands in for a page outside the table, such as -1 before a page is set; the range test also
    // guards the index.
    std::wstring title = ResultsText(215, L"Instructions");
    const int page = mContent->GetCurPage();
    if (page >= HelpWidget::FIRST_PAGE && page <= HelpWidget::LAST_PAGE)
        title = ResultsText(PAGE_TITLES[page - 1].id, PAGE_TITLES[page - 1].text);
    if (Res().FONT_OVERLOAD16OUTLINE != nullptr) {
        g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
        g->SetColor(Color::White);
        WriteCenteredLine(g, Tando::Layout().HELPSCREEN_TITLE_Y, title);
    }
}

} // namespace Tando
