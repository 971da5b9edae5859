// The update notice on the generated bundle: the text taken from the
// profile when the pane is made, the pane's fixed height and the layout,
// the button that ends the offer, and its picture for a person to look at.

#include "Galvor/Menus/UpdateAvailibleScreen.h"

#include <gtest/gtest.h>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Menus/UpdateAvailibleWidget.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

class UpdateAvailibleScreenTest : public TandoTest::MenuProfileTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    UpdateAvailibleScreenTest()
    {
        mProfile.mName = "Ada";
        mProfile.mUpdateNoticeCount = 3;
        mProfile.mUpdateMessage = L"Version 2 is here!\nSixty new levels wait for you.";
    }

    UpdateAvailibleScreen* Show()
    {
        sApp->ShowUpdateAvailibleScreen();
        sApp->Mover()->Clear();
        return dynamic_cast<UpdateAvailibleScreen*>(GalvorAppStaging::CurUpdateAvailibleScreen(*sApp));
    }
};

TEST_F(UpdateAvailibleScreenTest, PaneKeepsTheTextItWasMadeWith)
{
    UpdateAvailibleScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mPane->mText, mProfile.mUpdateMessage);
    mProfile.mUpdateMessage = L"changed";
    EXPECT_NE(screen->mPane->mText, mProfile.mUpdateMessage);
    EXPECT_EQ(screen->mPane->GetPreferredHeight(), Tando::Layout().UPDATEAVAILSCREEN_WIN_HEIGHT);
    EXPECT_EQ(screen->mPane->mHeight, Tando::Layout().UPDATEAVAILSCREEN_WIN_HEIGHT);
    // The pane starts right of the portrait, below the header, with the
    // height its fixed places give it, and the box drawn 6 px around it ends
    // the right margin inside the frame.
    EXPECT_GE(screen->mScrollWidget->mX,
              screen->mContentInsets.mLeft + Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_LEFT);
    EXPECT_GE(screen->mScrollWidget->mX,
              screen->PortraitPlace().mX + GetImageById(IMAGE_CHARSEL_08_BRUSKO_LARGE_ID)->GetWidth());
    EXPECT_GE(screen->mScrollWidget->mY, screen->GetTop() - screen->mY);
    EXPECT_EQ(screen->mScrollWidget->mHeight, Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_BTM -
                                                  screen->mContentInsets.mTop -
                                                  Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_TOP);
    EXPECT_EQ(screen->mScrollWidget->mX + screen->mScrollWidget->mWidth + 6,
              screen->mWidth - screen->mContentInsets.mRight - Tando::Layout().UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT);
    EXPECT_EQ(screen->mMenuButton->mX, (screen->mWidth - screen->mMenuButton->mWidth) / 2);
    EXPECT_LE(screen->mMenuButton->mY + screen->mMenuButton->mHeight, screen->mHeight - screen->mContentInsets.mBottom);
}

TEST_F(UpdateAvailibleScreenTest, MainMenuButtonEndsTheOffer)
{
    for (int count : {3, 0, -2}) {
        UpdateAvailibleScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        mProfile.mUpdateNoticeCount = count;
        screen->ButtonDepress(7); // not the button: nothing
        EXPECT_EQ(mProfile.mUpdateNoticeCount, count);
        EXPECT_EQ(GalvorAppStaging::CurUpdateAvailibleScreen(*sApp), screen);
        // What was on disk before: the offer still up.
        mProfile.mUpdateNoticeCount = 3;
        ASSERT_TRUE(mProfile.SaveDetails());
        mProfile.mUpdateNoticeCount = count;
        screen->ButtonDepress(1);
        EXPECT_EQ(mProfile.mUpdateNoticeCount, 0);
        // Ended on disk at once: a run killed now does not offer it again.
        PlayerInfo stored;
        stored.mId = mProfile.mId;
        stored.LoadDetails();
        EXPECT_EQ(stored.mUpdateNoticeCount, count == 0 ? 3 : 0) << count;
        EXPECT_EQ(GalvorAppStaging::CurUpdateAvailibleScreen(*sApp), nullptr);
        EXPECT_NE(sApp->CurMainMenu(), nullptr);
        sApp->ProcessSafeDeleteList();
    }
}

TEST_F(UpdateAvailibleScreenTest, NoticeIsWrittenAsAPicture)
{
    sApp->mResourceManager->DeleteResources("CharSelect");
    Show();
    // The portrait's group comes with the screen.
    EXPECT_NE(GetImageById(IMAGE_CHARSEL_08_BRUSKO_LARGE_ID), nullptr);
    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "update_notice").empty());
    // White text in the middle of the pane.
    UpdateAvailibleScreen* screen =
        dynamic_cast<UpdateAvailibleScreen*>(GalvorAppStaging::CurUpdateAvailibleScreen(*sApp));
    int white = 0;
    for (int y = screen->mScrollWidget->mY; y < screen->mScrollWidget->mY + screen->mScrollWidget->mHeight; ++y)
        for (int x = screen->mScrollWidget->mX; x < screen->mScrollWidget->mX + screen->mScrollWidget->mWidth; x += 3) {
            const TandoTest::Pixel p = image.At(x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220 ? 1 : 0;
        }
    EXPECT_GT(white, 20);
}

} // namespace
