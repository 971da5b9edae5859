// The game's push button drawn with the generated bundle's pictures and
// fonts: its looks by state, the label's colour sets, blinking and the
// highlight fade on the test clock, the glow, the fade alpha, its sound and
// its release flag.

#include "Galvor/UIKit/GalvorButton.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

class Listener final : public ButtonListener {
public:
    ~Listener() = default;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override { mPresses.push_back(id); }
    void ButtonDepress(int id) override { mDepresses.push_back(id); }
    std::vector<int> mPresses;
    std::vector<int> mDepresses;
};

// Where the button stands, and where the references of its three looks are drawn.
constexpr int BX = 100, BY = 100;
constexpr int REF_X = 600, NORMAL_Y = 100, OVER_Y = 200, DOWN_Y = 300;
// The opaque inside of a 360 x 72 look, clear of its rounded ends.
constexpr int IN_X = 40, IN_Y = 12, IN_W = 280, IN_H = 48;

class GalvorButtonTest : public TandoTest::GameBundleTest {
protected:
    GalvorButton* Place(GalvorButton* button)
    {
        Own(button);
        button->Move(BX, BY);
        App()->mWidgetManager->AddWidget(button);
        return button;
    }
    // A label-less standard button, so its looks can be compared whole.
    GalvorButton* PlainButton() { return Place(MakeButton(7, &mListener, L"", nullptr)); }

    // The button's frame, with the three looks of its image drawn as references.
    PixelImage Draw(GalvorButton* button)
    {
        return DrawScreen(Pixel{0, 0, 0, 255}, [button](Graphics& g) {
            g.DrawImage(button->mComponentImage, REF_X, NORMAL_Y, button->mNormalRect);
            g.DrawImage(button->mComponentImage, REF_X, OVER_Y, button->mOverRect);
            g.DrawImage(button->mComponentImage, REF_X, DOWN_Y, button->mDownRect);
        });
    }
    // Whether the inside of the button shows the reference look at refY.
    static int Mismatch(const PixelImage& image, int refY)
    {
        return CountDifferences(image, BX + IN_X, BY + IN_Y, REF_X + IN_X, refY + IN_Y, IN_W, IN_H, 2);
    }
    // Inside pixels off look `top` at alpha over look `base` drawn at baseScale.
    static int BlendMismatch(const PixelImage& image, int baseY, int topY, double alpha, double baseScale = 1.0)
    {
        int count = 0;
        for (int y = IN_Y; y < IN_Y + IN_H; ++y) {
            for (int x = IN_X; x < IN_X + IN_W; ++x) {
                Pixel got = image.At(BX + x, BY + y);
                Pixel base = image.At(REF_X + x, baseY + y);
                Pixel top = image.At(REF_X + x, topY + y);
                auto off = [&](int g, int b, int t) {
                    return std::abs(g - static_cast<int>(t * alpha + b * baseScale * (1.0 - alpha) + 0.5)) > 3;
                };
                if (off(got.r, base.r, top.r) || off(got.g, base.g, top.g) || off(got.b, base.b, top.b))
                    ++count;
            }
        }
        return count;
    }
    static const Color& LabelLayer(int layer)
    {
        ImageFont* font = dynamic_cast<ImageFont*>(Res().FONT_BUTTON);
        return std::next(font->mFontData->mFontLayerList.begin(), layer)->mColorMult;
    }

    Listener mListener;
};

TEST_F(GalvorButtonTest, StandardButtonIsOneLookOfTheThreeStateImage)
{
    GalvorButton* button = PlainButton();
    ASSERT_NE(Res().IMAGE_DLG_BUTTON3, nullptr);
    EXPECT_EQ(button->mComponentImage, Res().IMAGE_DLG_BUTTON3);
    EXPECT_EQ(button->mWidth, Res().IMAGE_DLG_BUTTON3->GetWidth());
    EXPECT_EQ(button->mHeight, Res().IMAGE_DLG_BUTTON3->GetHeight() / 3);
    EXPECT_EQ(button->mClickSound, Res().SOUND_BUTTON1);
    EXPECT_EQ(button->mFontColor, 3);

    PixelImage idle = Draw(button);
    EXPECT_EQ(Mismatch(idle, NORMAL_Y), 0);
    EXPECT_GT(Mismatch(idle, DOWN_Y), IN_W * IN_H / 2) << "the looks must differ for the test to mean anything";

    // Held with the finger over it: the pressed look, not shifted.
    TouchBegan(BX + 50, BY + 30);
    PixelImage held = Draw(button);
    EXPECT_EQ(Mismatch(held, DOWN_Y), 0);
    TouchEnded(BX + 50, BY + 30);
}

TEST_F(GalvorButtonTest, HighlightFadesOutOverUpdatesAfterTheFingerLeaves)
{
    GalvorButton* button = PlainButton();
    TouchBegan(BX + 50, BY + 30);
    TouchEnded(BX + 50, BY + 30);
    // Leaving starts the highlight at full; each update takes 0.08 off.
    EXPECT_DOUBLE_EQ(button->mOverAlpha, 1.0);
    EXPECT_EQ(Mismatch(Draw(button), OVER_Y), 0);
    Step(5);
    EXPECT_NEAR(button->mOverAlpha, 0.6, 1e-9);
    EXPECT_EQ(BlendMismatch(Draw(button), NORMAL_Y, OVER_Y, 0.6), 0);
    Step(8);
    EXPECT_DOUBLE_EQ(button->mOverAlpha, 0.0);
    EXPECT_EQ(Mismatch(Draw(button), NORMAL_Y), 0);
}

TEST_F(GalvorButtonTest, LabelTakesTheIdleHoverAndPressedColourSets)
{
    GalvorButton* button = Place(MakeButton(7, &mListener, L"PLAY", nullptr));
    PixelImage idle = Draw(button);
    EXPECT_EQ(LabelLayer(1), Color(255, 243, 163, 255));
    // The label is drawn over the idle look.
    EXPECT_GT(Mismatch(idle, NORMAL_Y), 50);

    TouchBegan(BX + 50, BY + 30);
    Draw(button);
    EXPECT_EQ(LabelLayer(0), Color(229, 94, 4, 255));
    EXPECT_EQ(LabelLayer(1), Color(255, 255, 255, 255));

    // Held with the finger moved off: the hover set.
    TouchMoved(BX + 500, BY + 300);
    Draw(button);
    EXPECT_EQ(LabelLayer(1), Color(255, 250, 218, 255));
    TouchEnded(BX + 500, BY + 300);

    // A button that asks for no recolouring leaves the font as it is.
    button->mFontColor = BUTTON_FONT_COLOR_NONE;
    SetButtonFontColor(16, 1.0f);
    Draw(button);
    EXPECT_EQ(LabelLayer(1), Color(255, 253, 228, 255));
}

TEST_F(GalvorButtonTest, TouchPlaysTheClickSoundAndReleaseReportsTheAction)
{
    GalvorButton* button = PlainButton();
    TouchBegan(BX + 10, BY + 10);
    EXPECT_EQ(App()->mPlayed, std::vector<int>{Res().SOUND_BUTTON1});
    EXPECT_EQ(mListener.mPresses, std::vector<int>{7});
    TouchEnded(BX + 10, BY + 10);
    EXPECT_EQ(mListener.mDepresses, std::vector<int>{7});
    EXPECT_FALSE(button->mAltRelease);

    // A release with the alternate button (negative count) is flagged.
    button->MouseUp(5, 5, -1);
    EXPECT_TRUE(button->mAltRelease);
    button->MouseUp(5, 5, 1);
    EXPECT_FALSE(button->mAltRelease);

    // No sound set, none played; the corners take touches too.
    button->SetClickSound(-1);
    App()->mPlayed.clear();
    EXPECT_TRUE(button->IsPointVisible(0, 0));
    TouchBegan(BX + 1, BY + 1);
    TouchEnded(BX + 1, BY + 1);
    EXPECT_TRUE(App()->mPlayed.empty());
    EXPECT_EQ(mListener.mDepresses.size(), 2u);
}

TEST_F(GalvorButtonTest, BlinkCounterRunsDownOnUpdates)
{
    GalvorButton* button = PlainButton();
    struct Case {
        int periods;
        bool startLit;
        int counter;
    };
    for (Case c :
         {Case{10, true, 1199}, Case{10, false, 1259}, Case{1, true, 119}, Case{0, true, 0}, Case{-3, false, 0}}) {
        SCOPED_TRACE(c.periods);
        button->Blink(c.periods, c.startLit);
        EXPECT_EQ(button->mBlinkCounter, c.counter);
    }
    button->Blink(1, true);
    Step(100);
    EXPECT_EQ(button->mBlinkCounter, 19);
    Step(30);
    EXPECT_EQ(button->mBlinkCounter, 0) << "the counter stops at 0";
    button->Blink(2, true);
    button->StopBlink();
    EXPECT_EQ(button->mBlinkCounter, 0);
}

TEST_F(GalvorButtonTest, HardBlinkShowsTheHoverLookInOddHalfPeriods)
{
    GalvorButton* button = PlainButton();
    button->mSmoothBlink = false;
    struct Case {
        int counter;
        int look;
    };
    for (Case c : {Case{59, NORMAL_Y}, Case{60, OVER_Y}, Case{119, OVER_Y}, Case{120, NORMAL_Y}, Case{181, OVER_Y}}) {
        SCOPED_TRACE(c.counter);
        button->mBlinkCounter = c.counter;
        EXPECT_EQ(Mismatch(Draw(button), c.look), 0);
    }
    // The blink borrows the hover state only while drawing.
    EXPECT_FALSE(button->mIsOver);
}

TEST_F(GalvorButtonTest, SmoothBlinkFadesThePressedLookInHoldsAndFadesOut)
{
    GalvorButton* button = PlainButton();
    // Period 120: a cycle of 150 updates, lit 30 of them at level 0.7 at most.
    struct Case {
        int counter;
        double alpha;
    };
    for (Case c : {Case{150, 0.0}, Case{180, 0.25 * 0.7}, Case{210, 0.7}, Case{239, 0.7}, Case{270, 0.25 * 0.7}}) {
        SCOPED_TRACE(c.counter);
        button->mBlinkCounter = c.counter;
        EXPECT_EQ(BlendMismatch(Draw(button), NORMAL_Y, DOWN_Y, c.alpha), 0);
    }
    // The fade alpha scales the look and the blink alike.
    button->mBlinkCounter = 210;
    button->SetFadeAlpha(0.5f);
    EXPECT_EQ(BlendMismatch(Draw(button), NORMAL_Y, DOWN_Y, 0.35, 0.5), 0);
    EXPECT_EQ(button->mOverAlpha, 0.0) << "the blink leaves the highlight as it was";
}

TEST_F(GalvorButtonTest, TouchedBlinkingButtonDrawsItsStateWhileTheCounterRuns)
{
    GalvorButton* button = PlainButton();
    button->mSmoothBlink = false;
    button->mBlinkCounter = 100; // a lit half period
    TouchBegan(BX + 50, BY + 30);
    EXPECT_EQ(Mismatch(Draw(button), DOWN_Y), 0);
    Step(3);
    EXPECT_EQ(button->mBlinkCounter, 97);
    TouchEnded(BX + 50, BY + 30);
}

TEST_F(GalvorButtonTest, BlinkPeriodTooShortForAHalfStillDraws)
{
    GalvorButton* button = PlainButton();
    for (int period : {1, 0}) {
        SCOPED_TRACE(period);
        for (bool smooth : {true, false}) {
            button->mBlinkPeriod = period;
            button->mSmoothBlink = smooth;
            button->mBlinkCounter = 7;
            Draw(button); // no division by a zero half period
        }
    }
}

TEST_F(GalvorButtonTest, HiddenAndFullyFadedButtonsDrawNothingButTakeTouches)
{
    GalvorButton* button = Place(MakeButton(7, &mListener, L"PLAY", nullptr));
    const Pixel background{20, 40, 60, 255};
    auto blank = [&](const PixelImage& image) {
        int count = 0;
        for (int y = 0; y < button->mHeight; ++y)
            for (int x = 0; x < button->mWidth; ++x)
                count += image.At(BX + x, BY + y) != background;
        return count;
    };
    button->SetDraw(false);
    EXPECT_EQ(blank(DrawScreen(background)), 0);
    TouchBegan(BX + 5, BY + 5);
    TouchEnded(BX + 5, BY + 5);
    EXPECT_EQ(mListener.mDepresses, std::vector<int>{7});

    // Fully faded, the highlight the touch left included.
    button->SetDraw(true);
    button->SetFadeAlpha(0.0f);
    EXPECT_GT(button->mOverAlpha, 0.0);
    EXPECT_EQ(blank(DrawScreen(background)), 0);
    button->SetFadeAlpha(1.0f);
    EXPECT_GT(blank(DrawScreen(background)), 1000);
}

TEST_F(GalvorButtonTest, GlowingEmbeddedButtonAddsDarkGreyWhilePressed)
{
    // A single-cell picture: every look is the whole picture.
    Image* picture = Res().IMAGE_DLG_SLIDERORB;
    ASSERT_NE(picture, nullptr);
    GalvorButton* button = Place(MakeEmbeddedButton(9, &mListener, picture, true));
    EXPECT_EQ(button->mWidth, picture->GetWidth());
    EXPECT_EQ(button->mHeight, picture->GetHeight());
    const int cx = BX + button->mWidth / 2;
    const int cy = BY + button->mHeight / 2;
    Pixel idle = DrawScreen().At(cx, cy);
    TouchBegan(cx, cy);
    Pixel pressed = DrawScreen().At(cx, cy);
    TouchEnded(cx, cy);
    // The second, additive pass adds the picture tinted by 64 of 255.
    auto glowed = [](int channel) { return std::min(255, channel + channel * 64 / 255); };
    EXPECT_NEAR(pressed.r, glowed(idle.r), 2);
    EXPECT_NEAR(pressed.g, glowed(idle.g), 2);
    EXPECT_NEAR(pressed.b, glowed(idle.b), 2);
    EXPECT_GT(pressed.r + pressed.g + pressed.b, idle.r + idle.g + idle.b + 40);
    // Drawing leaves the context in normal blending without colourising.
    EXPECT_EQ(DrawScreen().At(cx, cy), idle);
}

TEST_F(GalvorButtonTest, ColouredButtonDrawsItsCaption)
{
    ASSERT_NE(Res().IMAGE_BUTTON_ORANGE, nullptr);
    GalvorButton* button = Place(MakeButton(3, &mListener, L"", Res().IMAGE_BUTTON_ORANGE));
    EXPECT_TRUE(button->mHasColorVariant);
    EXPECT_EQ(button->mColorVariant, Tando::Layout().BUTTON_ORANGE_INDEX);
    PixelImage plain = DrawScreen();
    button->mCaption = L"PLAY";
    PixelImage single = DrawScreen();
    button->mCaption = L"ADVENTURE MODE";
    PixelImage wrapped = DrawScreen();
    const int w = button->mWidth, h = button->mHeight;
    // Pixels of the button that differ between two frames.
    auto changed = [&](const PixelImage& a, const PixelImage& b) {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                count += a.At(BX + x, BY + y) != b.At(BX + x, BY + y);
        return count;
    };
    EXPECT_GT(changed(single, plain), 100);
    EXPECT_GT(changed(wrapped, plain), 100);
    EXPECT_GT(changed(wrapped, single), 100);
    // A faded coloured button leaves its caption out.
    button->SetFadeAlpha(0.5f);
    PixelImage fadedCaption = DrawScreen();
    button->mCaption.clear();
    EXPECT_EQ(changed(fadedCaption, DrawScreen()), 0);
    // The other coloured pictures are recognised too; a null image is none.
    EXPECT_EQ(GalvorButton(Res().IMAGE_MM_BUTTON_BLUE, 1, &mListener).mColorVariant, Tando::Layout().BUTTON_BLUE_INDEX);
    EXPECT_EQ(GalvorButton(Res().IMAGE_MM_QUORLS_BUTTON_PURPLE, 1, &mListener).mColorVariant,
              Tando::Layout().BUTTON_PURPLE_INDEX);
    EXPECT_FALSE(GalvorButton(nullptr, 1, &mListener).mHasColorVariant);
}

} // namespace
