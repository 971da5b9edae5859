#include "Galvor/Menus/UpdateAvailibleScreen.h"

#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Menus/UpdateAvailibleWidget.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

#include <algorithm>

namespace Tando {

namespace {

// How far the pane's box reaches past the pane on every side.
constexpr int PANE_BOX_MARGIN = 6;

Image* UpdatePortrait()
{
    return GetImageById(IMAGE_CHARSEL_08_BRUSKO_LARGE_ID);
}

} // namespace

UpdateAvailibleScreen::UpdateAvailibleScreen(MenuApp* app)
    : GalvorDialog(44, true, app->mLocTable.GetString(763, L"Update Availible!"), L"", L"", 0),
      mApp(app)
{
    // The large portraits are loaded per screen when groups load on demand.
    ResourceManager* manager = app->mResourceManager;
    if (app->LoadGroupsOnDemand() && manager != nullptr && !manager->IsGroupLoaded("CharSelect")) {
        app->LoadAndBindGroup("CharSelect", true);
        mLoadedPortraits = true;
    }
    mPane = new UpdateAvailibleWidget(app);
    mScrollWidget = new GalvorScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mPane);
    mMenuButton = MakeButton(1, this, app->mLocTable.GetString(767, L"Main Menu"), nullptr);
    AddWidget(mMenuButton);
}

UpdateAvailibleScreen::~UpdateAvailibleScreen()
{
    RemoveAllWidgets(true, false);
    if (mLoadedPortraits && mApp->mResourceManager != nullptr) {
        mApp->mResourceManager->DeleteResources("CharSelect");
        mApp->CleanSharedImages();
    }
}

void UpdateAvailibleScreen::Resize(int x, int y, int width, int height)
{
    GalvorDialog::Resize(x, y, width, height);
    // The fixed places are a frameless screen's: here the pane starts right
    // of the portrait and below the header, keeps its height, and its right
    // margin is kept from the frame to the pane's box (that margin is the
    // rim's width: kept to the pane, the box ended on the rim); the button
    // stands inside the frame.
    const int portraitRight = PortraitPlace().mX + (UpdatePortrait() != nullptr ? UpdatePortrait()->GetWidth() : 0);
    const int left = std::max(mContentInsets.mLeft + Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_LEFT,
                              portraitRight + PANE_BOX_MARGIN);
    const int placedTop = mContentInsets.mTop + Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_TOP;
    const int top = std::max(placedTop, GetTop() - mY);
    const int bottom = Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_BTM + top - placedTop;
    const int right =
        mWidth - mContentInsets.mRight - Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT - PANE_BOX_MARGIN;
    mPane->Resize(0, 0, right - left, mPane->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    mMenuButton->Resize((mWidth - mMenuButton->mWidth) / 2,
                        mHeight - mContentInsets.mBottom - mMenuButton->mHeight - mContentInsets.mBottom / 2,
                        mMenuButton->mWidth, mMenuButton->mHeight);
}

TPoint<int> UpdateAvailibleScreen::PortraitPlace() const
{
    // The story screen's place for the portrait, from the frame's corner.
    return TPoint<int>(mContentInsets.mLeft + Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7],
                       mContentInsets.mTop + Tando::Layout().CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[7]);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (Image* portrait = UpdatePortrait())
        g->DrawImage(portrait, PortraitPlace().mX, PortraitPlace().mY);
    DrawTextBackdrop(g, mScrollWidget->GetRect(), PANE_BOX_MARGIN);
    g->SetColor(Color(0xFFFFFF));
}

void UpdateAvailibleScreen::ButtonDepress(int id)
{
    if (id != 1)
        return;
    MenuApp* app = mApp; // the menu may take this screen away
    PlayerInfo* profile = app->CurProfile();
    bool saveFailed = false;
    // The notice is dismissed for good, so at once on disk too.
    if (profile != nullptr && profile->mUpdateNoticeCount != 0) {
        profile->mUpdateNoticeCount = 0;
        saveFailed = !profile->SaveDetails();
    }
    app->ShowMainMenu();
    if (saveFailed)
        app->ShowSaveError();
}

} // namespace Tando
