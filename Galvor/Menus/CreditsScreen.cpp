#include "Galvor/Menus/CreditsScreen.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/CreditsWidget.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/TwoLookButton.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

#include <algorithm>

namespace Tando {

namespace {

// How far the text box reaches past the scroll view on every side.
constexpr int CREDITS_BOX_MARGIN = 6;
// The least space between BACK and the text box.
constexpr int CREDITS_BACK_GAP = 8;

} // namespace

CreditsScreen::CreditsScreen(MenuApp* app)
    : GalvorDialog(44, true, L"", L"", L"", 0),
      mApp(app)
{
    mCreditsWidget = new CreditsWidget(app);
    mScrollWidget = new GalvorScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mCreditsWidget);

    mBackButton = MakeTwoLookButton(Res().IMAGE_BUTTON_ORANGE, 0, this, app->mLocTable.GetString(1007, L"BACK"));
    AddWidget(mBackButton);
    mBackButton->Blink(GalvorButton::BLINK_UNTIL_PRESSED, true);
}

CreditsScreen::~CreditsScreen()
{
    RemoveAllWidgets(true, false);
}

void CreditsScreen::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    // BACK stands on the frame's fill, left of the box; the box's left edge
    // moves right as far as the button needs (its place put BACK across the
    // fill's border).
    const int fillLeft = mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT;
    const int left = std::max(mContentInsets.mLeft + Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_X,
                              fillLeft + mBackButton->mWidth + CREDITS_BACK_GAP + CREDITS_BOX_MARGIN);
    const int top = mContentInsets.mTop + Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_Y;
    // The right margin is kept from the frame, as the left edge is placed
    // from it: from the dialog's own edge the box ran past the frame.
    const int right = mWidth - mContentInsets.mRight - Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_W;
    // The fixed bottom edge is the frame's own on the full screen: the box
    // around the view ran past it. It keeps to the frame's fill.
    const int bottom = std::min(Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_H,
                                mHeight - mContentInsets.mBottom - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM);
    mCreditsWidget->Resize(0, 0, right - left, mCreditsWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    // BACK keeps its height and stands centred between the fill's edge and
    // the text box.
    const int room = left - CREDITS_BOX_MARGIN - fillLeft;
    const int backX = fillLeft + (room - mBackButton->mWidth) / 2;
    mBackButton->Resize(backX, Tando::Layout().CREDITS_SCR_DONE_BTN_Y, mBackButton->mWidth, mBackButton->mHeight);
}

void CreditsScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (Res().IMAGE_WEXU_LARGE != nullptr)
        g->DrawImage(Res().IMAGE_WEXU_LARGE, Tando::Layout().CREDITS_SCR_WEXU_IMG_X,
                     Tando::Layout().CREDITS_SCR_WEXU_IMG_Y);
    DrawTextBackdrop(g, mScrollWidget->GetRect(), CREDITS_BOX_MARGIN);
    if (Font* font = mHeaderFont) {
        const std::wstring header = mApp->mLocTable.GetString(70, L"Wexu Made It");
        g->SetFont(font);
        g->SetColor(Color(0x63F7FF));
        const int y = mContentInsets.mTop + mBackgroundInsets.mTop + font->GetAscent() - font->GetAscentPadding();
        // Centred on the header's plate, as every dialog's title is.
        g->DrawString(header, mWidth / 2 - font->StringWidth(header) / 2, y);
    }
    g->SetColor(Color(0xFFFFFF));
}

void CreditsScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Tando
