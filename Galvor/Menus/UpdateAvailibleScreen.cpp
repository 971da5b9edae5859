#include "Galvor/Menus/UpdateAvailibleScreen.h"

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/UpdateAvailibleWidget.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Resources/ResourceManager.h"

namespace Tando {

UpdateAvailibleScreen::UpdateAvailibleScreen(GalvorApp* app)
    : GalvorDialog(44, true, app->mLocTable.GetString(763, L"Update Availible!"), L"", L"", 0),
      mApp(app)
{
    // The large portraits are loaded per screen when groups load on demand.
    ResourceManager* manager = app->mResourceManager;
    if (app->mLoadGroupsOnDemand && manager != nullptr && !manager->IsGroupLoaded("CharSelect")) {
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
    const int left = mContentInsets.mLeft + UPDATEAVAILSCREEN_WIN_OFFSET_LEFT;
    const int top = mContentInsets.mTop + UPDATEAVAILSCREEN_WIN_OFFSET_TOP;
    const int right = mWidth - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT;
    mPane->Resize(0, 0, right - left, mPane->GetPreferredHeight());
    mScrollWidget->Resize(left, top, right - left, UPDATEAVAILSCREEN_WIN_OFFSET_BTM - top);
    mMenuButton->Resize((mWidth - mMenuButton->mWidth) / 2, mHeight - mMenuButton->mHeight - mContentInsets.mBottom / 2,
                        mMenuButton->mWidth, mMenuButton->mHeight);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    GalvorDialog::Draw(g);
    if (Image* portrait = GetImageById(IMAGE_CHARSEL_08_BRUSKO_LARGE_ID))
        g->DrawImage(portrait, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[7], CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[7]);
    DrawTextBackdrop(g, mScrollWidget->GetRect(), 6);
    g->SetColor(Color(0xFFFFFF));
}

void UpdateAvailibleScreen::ButtonDepress(int id)
{
    if (id != 1)
        return;
    GalvorApp* app = mApp; // the menu may take this screen away
    PlayerInfo* profile = app->mCurProfile;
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
