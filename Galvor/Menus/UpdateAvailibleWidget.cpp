/*
 * Shows the update notice, copied from the current profile once at construction, so later changes
 * to the profile do not reach it.
 */
#include "Galvor/Menus/UpdateAvailibleWidget.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/PlayerInfo.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

UpdateAvailibleWidget::UpdateAvailibleWidget(MenuApp* app)
    : mApp(app)
{
    if (mApp != nullptr && mApp->CurProfile() != nullptr)
        mText = mApp->CurProfile()->mUpdateMessage;
}

UpdateAvailibleWidget::~UpdateAvailibleWidget() = default;

int UpdateAvailibleWidget::GetPreferredHeight()
{
    return Tando::Layout().UPDATEAVAILSCREEN_WIN_HEIGHT;
}

void UpdateAvailibleWidget::Draw(Graphics* g)
{
    Font* font = Res().FONT_OVERLOAD16;
    if (font == nullptr || mParent == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(0xFFFFFF));
    // The parent's size is the visible pane, while the widget keeps its fixed height. In a pane
    // 200 high, text 80 high starts at (200 - 80) / 2 = 60.
    const int w = mParent->mWidth;
    const int h = mParent->mHeight;
    const int textH = GetWordWrappedHeight(g, w, mText, -1);
    WriteWordWrapped(g, TRect<int>(0, (h - textH) / 2, w, h), mText, -1, 0);
}

} // namespace Tando
