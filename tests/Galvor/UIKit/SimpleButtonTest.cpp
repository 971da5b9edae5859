// The plain image button: its tint by state, the pressed shift and its click
// sound, drawn on the GL view.

#include "Galvor/UIKit/SimpleButton.h"

#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// It keeps each id it is called with, in call order, so a test can compare the whole history at
// once. The using line keeps the other ButtonPress overloads visible, which the override below
// would otherwise hide.
class ButtonTestListener final : public ButtonListener {
public:
    ~ButtonTestListener() = default;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override { mPresses.push_back(id); }
    void ButtonDepress(int id) override { mDepresses.push_back(id); }
    std::vector<int> mPresses;
    std::vector<int> mDepresses;
};

// Each test gets a fresh button with id 12 at (100, 100). The picture is solid white because a
// tint multiplied with white gives the tint itself, so the tests can read the button's colours
// straight from the screen.
class SimpleButtonTest : public TandoTest::GameBundleTest {
protected:
    void SetUp() override
    {
        GameBundleTest::SetUp();
        std::vector<uint32_t> white(20 * 10, 0xFFFFFFFFu);
        mWhite = std::make_unique<Image>(PIXEL_FORMAT_RGBA8888, 20, 10, white.data());
        // The extras 10 and 6 are added to the 20 x 10 picture, which gives a button of 30 x 16
        // and leaves a margin of 5 on the left and right and 3 above and below.
        mButton = Own(MakeSimpleButton(12, &mListener, mWhite.get(), 10, 6));
        mButton->Move(100, 100);
        App()->mWidgetManager->AddWidget(mButton);
    }

    std::unique_ptr<Image> mWhite;
    SimpleButton* mButton = nullptr;
    ButtonTestListener mListener;
};

const Pixel kBackground{0, 0, 0, 255};

TEST_F(SimpleButtonTest, ImageIsCentredAndTintedByState)
{
    EXPECT_EQ(mButton->mWidth, 30);
    EXPECT_EQ(mButton->mHeight, 16);
    PixelImage idle = DrawScreen();
    // Centred: (5, 3) inside the button.
    EXPECT_EQ(idle.At(105, 103), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(idle.At(124, 112), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(idle.At(104, 103), kBackground);
    EXPECT_EQ(idle.At(125, 112), kBackground);

    // The state flags are set by hand, so this test checks drawing alone, without any touch
    // handling.
    mButton->mIsOver = true;
    EXPECT_EQ(DrawScreen().At(105, 103), (Pixel{0x88, 0xFF, 0x88, 255}));

    // Held: the down tint, moved by one pixel right and down.
    mButton->mIsDown = true;
    // The factory gives the over and down tints the same value, so a different one is set here to
    // show which of them is used.
    mButton->mDownColor = 0x3366CC;
    PixelImage down = DrawScreen();
    EXPECT_EQ(down.At(105, 103), kBackground);
    EXPECT_EQ(down.At(106, 104), (Pixel{0x33, 0x66, 0xCC, 255}));
    EXPECT_EQ(down.At(125, 113), (Pixel{0x33, 0x66, 0xCC, 255}));
    mButton->mIsOver = mButton->mIsDown = false;
}

TEST_F(SimpleButtonTest, EveryTouchDownClicksAndReleaseReportsTheAction)
{
    // The touch at (110, 105) lies inside the button, and each round must give one sound, one
    // press and one release.
    for (int i = 0; i < 3; ++i) {
        TouchBegan(110, 105);
        TouchEnded(110, 105);
    }
    EXPECT_EQ(App()->mPlayed, (std::vector<int>{Res().SOUND_BUTTON1, Res().SOUND_BUTTON1, Res().SOUND_BUTTON1}));
    EXPECT_EQ(mListener.mPresses, (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(mListener.mDepresses, (std::vector<int>{12, 12, 12}));
}

TEST_F(SimpleButtonTest, WithoutAnImageNothingIsDrawn)
{
    mButton->mImage = nullptr;
    EXPECT_EQ(DrawScreen().At(110, 105), kBackground);
}

} // namespace
