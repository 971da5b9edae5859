// The game's scroll view: its defaults and indicator, the framework's paging
// through it, and on Mesa the tinted shadows it draws in the overlay pass
// over the content along the view's real edges, each flag on its own, the
// tint's opaque reading and the drawing state it hands back.

#include "Galvor/UIKit/GalvorScrollWidget.h"

#include <gtest/gtest.h>

#include <memory>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Widgets/ProxyWidget.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleApp.h"

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Content: a white fill over the whole widget.
class WhiteFill : public Widget {
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(255, 255, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

class ScrollTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_DLG_SCROLL_INDICATOR_ID, IMAGE_DLG_SCROLLSHADOW_TOP_ID, IMAGE_DLG_SCROLLSHADOW_BOTTOM_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        // A holder away from the screen's corner with the view inside it.
        mHolder.Resize(100, 80, 600, 500);
        mScroll = std::make_unique<GalvorScrollWidget>();
        mContent = new WhiteFill();
        mContent->Resize(0, 0, 300, 600);
        mScroll->AddWidget(mContent);
        mScroll->Resize(50, 40, 300, 200);
        mHolder.AddWidget(mScroll.get());
    }

    void TearDown() override
    {
        sApp->mWidgetManager->RemoveAllWidgets(false, false);
        mHolder.RemoveAllWidgets(false, false);
        mScroll.reset();
        RendererTest::TearDown();
    }

    PixelImage DrawScreen()
    {
        Wipe();
        sApp->mWidgetManager->AddWidget(&mHolder);
        sApp->mWidgetManager->DrawScreen();
        sApp->mWidgetManager->RemoveWidget(&mHolder);
        return Capture();
    }

    static int Brightness(Pixel p) { return p.r + p.g + p.b; }

    Widget mHolder;
    std::unique_ptr<GalvorScrollWidget> mScroll;
    Widget* mContent = nullptr; // the scroll view's client, deleted with it
    // The view's edges on the screen.
    const int mLeft = 150, mTop = 120, mRight = 450, mBottom = 320;
};

TEST_F(ScrollTest, DefaultsAndTheGamesIndicator)
{
    EXPECT_EQ(mScroll->mShadowTint, 0x100840);
    EXPECT_TRUE(mScroll->mDrawTopShadow);
    EXPECT_TRUE(mScroll->mDrawBottomShadow);
    ASSERT_NE(Res().IMAGE_DLG_SCROLL_INDICATOR, nullptr);
    EXPECT_EQ(mScroll->mIndicatorImage, Res().IMAGE_DLG_SCROLL_INDICATOR);
    EXPECT_NE(mScroll->mIndicatorProxy, nullptr);
    EXPECT_EQ(mScroll->mClient, mContent);
}

TEST_F(ScrollTest, PagingIsTheFrameworks)
{
    mScroll->EnablePaging(true);
    mScroll->SetPage(0, 2, false);
    EXPECT_EQ(mContent->mY, -400);
    mScroll->SetPage(0, 9, false);
    EXPECT_EQ(mContent->mY, -400);
    mScroll->SetPage(0, 1, false);
    EXPECT_EQ(mContent->mY, -200);
}

TEST_F(ScrollTest, ShadowsLieOverTheContentAlongTheViewsEdges)
{
    struct Case {
        bool top, bottom;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        mScroll->mDrawTopShadow = c.top;
        mScroll->mDrawBottomShadow = c.bottom;
        const PixelImage image = DrawScreen();
        const int middle = Brightness(image.At(300, (mTop + mBottom) / 2));
        EXPECT_EQ(middle, 3 * 255);
        for (int x : {mLeft, 300, mRight - 1}) {
            const int top = Brightness(image.At(x, mTop));
            const int bottom = Brightness(image.At(x, mBottom - 1));
            EXPECT_EQ(top < middle - 100, c.top) << x;
            EXPECT_EQ(bottom < middle - 100, c.bottom) << x;
        }
        // The shadow darkens towards the edge and is cut at it.
        if (c.top) {
            EXPECT_LT(Brightness(image.At(300, mTop)), Brightness(image.At(300, mTop + 10)));
            EXPECT_EQ(Brightness(image.At(300, mTop - 1)), 0);
        }
        if (c.bottom) {
            EXPECT_LT(Brightness(image.At(300, mBottom - 1)), Brightness(image.At(300, mBottom - 11)));
            EXPECT_EQ(Brightness(image.At(300, mBottom)), 0);
        }
        // Nothing beside the view.
        EXPECT_EQ(Brightness(image.At(mLeft - 1, mTop)), 0);
        EXPECT_EQ(Brightness(image.At(mRight, mTop)), 0);
    }
}

TEST_F(ScrollTest, TheTintIsOpaqueWithAZeroTopByteAndChangesAtTheNextFrame)
{
    const Pixel blue = DrawScreen().At(300, mTop);
    EXPECT_GT(blue.b, blue.r);
    mScroll->mShadowTint = 0xFF0000; // red, top byte 0: opaque
    const Pixel red = DrawScreen().At(300, mTop);
    EXPECT_GT(red.r, red.b + 100);
    EXPECT_GT(red.r, 200);
    mScroll->mShadowTint = 0x00FFFFFF; // white over white: no shadow seen
    EXPECT_EQ(Brightness(DrawScreen().At(300, mTop)), 3 * 255);
}

TEST_F(ScrollTest, TheOverlayHandsBackClipColourAndColourise)
{
    for (int flags = 0; flags < 4; ++flags) {
        mScroll->mDrawTopShadow = (flags & 1) != 0;
        mScroll->mDrawBottomShadow = (flags & 2) != 0;
        for (bool colorize : {false, true}) {
            Graphics g(mG);
            g.SetClipRect(7, 9, 500, 400);
            g.SetColor(Color(9, 8, 7, 6));
            g.SetColorizeImages(colorize);
            const TRect<int> clip = g.mClipRect;
            mScroll->DrawOverlay(&g);
            mScroll->Draw(&g);
            EXPECT_EQ(g.mClipRect, clip) << flags;
            EXPECT_EQ(g.GetColor(), Color(9, 8, 7, 6)) << flags;
            EXPECT_EQ(g.GetColorizeImages(), colorize) << flags;
        }
    }
}

} // namespace
