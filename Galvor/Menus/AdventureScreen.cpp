/*
 * Builds and paints the statistics screen around a scroll view that shows one page of a four-page
 * client at a time. The constructor sizes the screen, then places the Back button and the scroll
 * view. Draw paints from back to front and asks GetPageInView, which works from the client's
 * scrolled position, which bullet to light; no page number is stored. Pressing Back slides the
 * screen off and opens the game select dialog.
 */
#include "Galvor/Menus/AdventureScreen.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/AdventureStatsWidget.h"
#include "Galvor/Menus/GameSelectDialogType.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"

#include <cstdlib>

namespace Tando {

namespace {

std::wstring Text(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

const int STRIPE_COLOR = 0x120952;
const int FILL_COLOR = 0x170B64;

} // namespace

AdventureScreen::AdventureScreen(MenuApp* app, bool flag)
    : mApp(app),
      mProfile(app ? app->CurProfile() : nullptr),
      mScores(nullptr),
      mFlag(flag)
{
    // The screen needs its size before the scroll view is placed, because the centring below reads
    // mWidth.
    if (app)
        Resize(0, 0, app->mWidth, app->mHeight);
    mBackButton = MakeButton(BACK_BUTTON, this, Text(595, L"Back"), nullptr);
    if (app && app->HighScores())
        mScores = app->HighScores()->GetScores("_adventure", false, -1);
    AddWidget(mBackButton);
    mBackButton->Resize((Tando::Layout().SCREEN_WIDTH - Tando::Layout().ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH) / 2,
                        Tando::Layout().ADVERNTURE_SCREEN_MENU_BUTTON_Y,
                        Tando::Layout().ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH, mBackButton->mHeight);

    mStatsWidget = new AdventureStatsWidget(app, flag);
    // The client is as wide as all the pages and the view as wide as one: with 400-wide pages,
    // 1600 against 400. Scrolling by one view width therefore shows the next page.
    mStatsWidget->Resize(0, 0, PAGE_COUNT * Tando::Layout().DIALOG_STATS_PAGE_WIDTH,
                         Tando::Layout().DIALOG_STATS_PAGE_HEIGHT);
    mScrollWidget = new ScrollWidget();
    mScrollWidget->Resize(mWidth / 2 - Tando::Layout().DIALOG_STATS_PAGE_WIDTH / 2,
                          Tando::Layout().ADVERNTURE_SCREEN_SCROLL_TOP_Y, Tando::Layout().DIALOG_STATS_PAGE_WIDTH,
                          Tando::Layout().DIALOG_STATS_PAGE_HEIGHT);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_MODE_HORIZONTAL);
    mScrollWidget->EnablePaging(true);
    mScrollWidget->AddWidget(mStatsWidget);
    AddWidget(mScrollWidget);
}

AdventureScreen::~AdventureScreen()
{
    // The scroll view deletes its client, the statistics widget.
    RemoveAllWidgets(false, false);
    // The call above only detaches the children, so the button and the scroll view are deleted
    // here; the statistics widget must not be, as it would be freed twice.
    delete mBackButton;
    delete mScrollWidget;
}

// Rounds to the nearest page: the client's x falls by one page width per page, and the extra half
// width moves the switch to the middle of a swipe. With 400-wide pages, x = -199 gives 399 / 400 =
// 0, x = -200 gives 400 / 400 = 1 and x = -1200 gives 1400 / 400 = 3.
int AdventureScreen::GetPageInView() const
{
    return std::abs(mStatsWidget->mX - Tando::Layout().DIALOG_STATS_PAGE_WIDTH / 2) /
           Tando::Layout().DIALOG_STATS_PAGE_WIDTH;
}

void AdventureScreen::Draw(Graphics* g)
{
    const TRect<int> screen(0, 0, mWidth, mHeight);
    DrawDialogFill(g, screen, STRIPE_COLOR, FILL_COLOR);
    // A handle is null while its group is unbound, so each picture and font is tested and only its
    // own part is left out.
    if (Res().IMAGE_DLG_DIALOGBOX)
        g->DrawImageBox(screen, Res().IMAGE_DLG_DIALOGBOX);

    if (Res().FONT_OVERLOAD24GRAD1) {
        std::wstring title = Text(19, L"%s's Stats");
        // Asked of the app at every draw, while mProfile keeps the profile found at construction.
        const PlayerInfo* profile = mApp ? mApp->CurProfile() : nullptr;
        const size_t at = title.find(L"%s");
        // Only the first "%s" is replaced, and a text without one is drawn as it is. With no
        // profile the fallback text becomes "'s Stats".
        if (at != std::wstring::npos)
            title.replace(at, 2, profile ? PlayerFile::WidenName(profile->mName) : std::wstring());
        g->SetFont(Res().FONT_OVERLOAD24GRAD1);
        g->SetColor(Color(0xFFFFFF));
        g->DrawString(title, mWidth / 2 - Res().FONT_OVERLOAD24GRAD1->StringWidth(title) / 2,
                      Tando::Layout().DIALOG_HEADER_FONT_OFFSET_Y);
    }

    const int grow = Tando::Layout().ADVERNTURE_TEXTRECT_INFLATE_OFFSET;
    // Grows the view's rectangle by the same amount on every side, hence twice the offset in width
    // and height.
    const TRect<int> textBox(mScrollWidget->mX - grow, mScrollWidget->mY - grow, mScrollWidget->mWidth + 2 * grow,
                             mScrollWidget->mHeight + 2 * grow);
    // Saved before either block below turns colouring on, and restored after both, so the blue
    // frame and later drawing get the caller's setting.
    const bool colorize = g->GetColorizeImages();
    if (Res().IMAGE_DLG_TEXTRECT) {
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g, textBox, Res().IMAGE_DLG_TEXTRECT);
    }

    if (Res().IMAGE_DLG_BULLET) {
        const int bullet = Res().IMAGE_DLG_BULLET->GetWidth();
        const int inView = GetPageInView();
        g->SetColorizeImages(true);
        for (int page = 0; page < PAGE_COUNT; ++page) {
            g->SetColor(page == inView ? Color(255, 255, 0) : Color(127, 127, 255));
            // Four bullets with three gaps of one bullet's width span seven widths, so the row
            // starts 3.5 widths left of the centre. With 10-wide bullets they start at -35, -15, 5
            // and 25 from the centre, and the last ends at 35. The 7 follows from PAGE_COUNT and
            // must change with it.
            g->DrawImage(Res().IMAGE_DLG_BULLET, mWidth / 2 - bullet * 7 / 2 + page * 2 * bullet,
                         textBox.mY + textBox.mHeight + Tando::Layout().ADVERNTURE_SCREEN_BULLET_OFFSETY);
        }
    }
    g->SetColorizeImages(colorize);

    if (Res().IMAGE_DLG_BLUEFRAME) {
        const int frame = Tando::Layout().ADVERNTURE_BLUEFRAME_INFLATE_OFFSET;
        g->DrawImageBox(
            TRect<int>(textBox.mX - frame, textBox.mY - frame, textBox.mWidth + 2 * frame, textBox.mHeight + 2 * frame),
            Res().IMAGE_DLG_BLUEFRAME);
    }
}

void AdventureScreen::ButtonDepress(int id)
{
    if (id != BACK_BUTTON || !mApp)
        return;
    // Slides away; the next screen switch removes it.
    mApp->CheckScrollOff(this, WIDGET_SCROLL_RIGHT, false);
    mApp->ShowGameSelectDialog(GAME_SELECT_STATISTICS);
}

} // namespace Tando
