// The makers of the game's standard controls: sizes and looks cut from their
// pictures, fonts, colours, sounds and field settings, and the edit field's
// frame drawn on the GL view.

#include "Galvor/UIKit/WidgetFactories.h"

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorCheckbox.h"
#include "Galvor/UIKit/GalvorListWidget.h"
#include "Galvor/UIKit/SimpleButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ButtonListener.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/EditListener.h"
#include "TandoAppFramework/Widgets/EditWidget.h"
#include "TandoAppFramework/Widgets/ListListener.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// One object can serve as listener for every maker under test. It overrides no callback, because
// these tests look at how the controls are built and never at what they report.
class FactoryTestListener final : public ButtonListener,
                                  public CheckboxListener,
                                  public EditListener,
                                  public ListListener {
public:
    ~FactoryTestListener() = default;
};

// A picture of the size and cel grid, with no texture (sizes only).
std::unique_ptr<Image> Picture(int width, int height, int columns = 1, int rows = 1)
{
    // Only the size and the grid are filled in. That is enough for code that computes source
    // rectangles, but a test that reads back drawn pixels needs an Image built from pixel data, as
    // the edit box test does.
    auto image = std::make_unique<Image>();
    image->mWidth = width;
    image->mHeight = height;
    image->mColumns = columns;
    image->mRows = rows;
    return image;
}

class WidgetFactoriesTest : public TandoTest::GameBundleTest {
protected:
    FactoryTestListener mListener;
};

TEST_F(WidgetFactoriesTest, ButtonWithoutAnImageIsTheStandardDialogButton)
{
    GalvorButton* button = Own(MakeButton(21, &mListener, L"OK", nullptr));
    // The dialog picture holds three looks stacked on top of each other, in the order normal,
    // over, down. The expected sizes are computed from the loaded picture, so replacing it with
    // one of another size does not break the test.
    const int w = Res().IMAGE_DLG_BUTTON3->GetWidth(), third = Res().IMAGE_DLG_BUTTON3->GetHeight() / 3;
    EXPECT_EQ(button->mComponentImage, Res().IMAGE_DLG_BUTTON3);
    EXPECT_EQ(button->mId, 21);
    EXPECT_EQ(button->mLabel, L"OK");
    EXPECT_EQ(button->mWidth, w);
    EXPECT_EQ(button->mHeight, third);
    EXPECT_EQ(button->mNormalRect, TRect<int>(0, 0, w, third));
    EXPECT_EQ(button->mOverRect, TRect<int>(0, third, w, third));
    EXPECT_EQ(button->mDownRect, TRect<int>(0, 2 * third, w, third));
    EXPECT_EQ(button->mFontColor, 3);
    EXPECT_EQ(button->mClickSound, Res().SOUND_BUTTON1);
    // Its own copy of the button font, labels white in both states.
    ASSERT_NE(button->mFont, nullptr);
    // The pointers must differ while the text widths agree: the button has a font object of its
    // own that still measures like the shared one.
    EXPECT_NE(button->mFont, Res().FONT_BUTTON);
    EXPECT_EQ(button->mFont->StringWidth(L"OK"), Res().FONT_BUTTON->StringWidth(L"OK"));
    EXPECT_EQ(button->GetColor(0), Color(255, 255, 255));
    EXPECT_EQ(button->GetColor(1), Color(255, 255, 255));
    // The button's defaults: fading highlight, no label shift.
    EXPECT_DOUBLE_EQ(button->mOverAlphaFadeOutSpeed, 0.08);
    EXPECT_DOUBLE_EQ(button->mOverAlphaFadeInSpeed, 0.2);
    EXPECT_EQ(button->mPressTranslateX, 0);
    EXPECT_EQ(button->mPressTranslateY, 0);
}

TEST_F(WidgetFactoriesTest, SetupButtonCutsThreeLooksEitherWay)
{
    // Neither side divides evenly by three, which pins down the rounding: 301 / 3 gives 100 and 62
    // / 3 gives 20. The leftover pixels at the right or bottom edge belong to no look.
    std::unique_ptr<Image> strip = Picture(301, 62);
    DialogButton button(strip.get(), 1, &mListener);
    // These values match no cut of the picture, so any write to the disabled rectangle would show
    // up in the check at the end.
    button.mDisabledRect = TRect<int>(1, 2, 3, 4);
    SetupButton(&button, true);
    EXPECT_EQ(button.mNormalRect, TRect<int>(0, 0, 100, 62));
    EXPECT_EQ(button.mOverRect, TRect<int>(100, 0, 100, 62));
    EXPECT_EQ(button.mDownRect, TRect<int>(200, 0, 100, 62));
    SetupButton(&button, false);
    EXPECT_EQ(button.mNormalRect, TRect<int>(0, 0, 301, 20));
    EXPECT_EQ(button.mOverRect, TRect<int>(0, 20, 301, 20));
    EXPECT_EQ(button.mDownRect, TRect<int>(0, 40, 301, 20));
    EXPECT_EQ(button.mDisabledRect, TRect<int>(1, 2, 3, 4)) << "the disabled look is left alone";
    // A null button must be accepted and ignored; getting past this call is the whole check.
    SetupButton(nullptr, true);
}

TEST_F(WidgetFactoriesTest, EmbeddedButtonCutsItsLooksFromItsCels)
{
    // One row gives the picture's size, its grid and the glow flag, followed by the expected
    // button rectangle and its three source rectangles.
    struct Case {
        int width, height, columns, rows;
        bool glow;
        TRect<int> size, normal, over, down;
    };
    const Case cases[] = {
        // Side by side: the pressed look is the right half.
        {200, 60, 2, 1, false, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}, {100, 0, 100, 60}},
        // Stacked: the pressed look is the lower half.
        {100, 120, 1, 2, false, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 60, 100, 60}},
        // One column and one row, no glow: still taken as stacked.
        {100, 120, 1, 1, false, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 60, 100, 60}},
        // A single cell with glow: every look is the whole picture.
        {100, 60, 1, 1, true, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}},
        // Glow on a stacked picture: pressed shows the normal look.
        {100, 120, 1, 2, true, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}, {0, 0, 100, 60}},
    };
    // Without glow the picture always holds two looks, and one cel gives the size of the button.
    // With glow the grid is taken at its word, so a 1 x 1 picture of 100 x 60 stays 60 high, while
    // a 1 x 1 picture of 100 x 120 without glow is halved to 60. In all rows the over look equals
    // the normal one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.columns << "x" << c.rows
                                        << (c.glow ? " glow" : ""));
        std::unique_ptr<Image> picture = Picture(c.width, c.height, c.columns, c.rows);
        std::unique_ptr<GalvorButton> button(MakeEmbeddedButton(8, &mListener, picture.get(), c.glow));
        EXPECT_EQ(button->GetRect(), c.size);
        EXPECT_EQ(button->mNormalRect, c.normal);
        EXPECT_EQ(button->mOverRect, c.over);
        EXPECT_EQ(button->mDownRect, c.down);
        EXPECT_EQ(button->mGlow, c.glow);
        EXPECT_EQ(button->mFontColor, BUTTON_FONT_COLOR_NONE);
        EXPECT_EQ(button->mClickSound, Res().SOUND_BUTTON1);
        EXPECT_TRUE(button->mLabel.empty());
    }
}

TEST_F(WidgetFactoriesTest, SimpleButtonIsItsImageGrownByTheExtras)
{
    std::unique_ptr<Image> picture = Picture(40, 30);
    // The extras may be negative: 40 + 8 gives a width of 48 and 30 - 4 a height of 26. The
    // picture itself is referenced as it is, not resized.
    std::unique_ptr<SimpleButton> button(MakeSimpleButton(3, &mListener, picture.get(), 8, -4));
    EXPECT_EQ(button->GetRect(), TRect<int>(0, 0, 48, 26));
    EXPECT_EQ(button->mImage, picture.get());
    EXPECT_EQ(button->mNormalColor, 0xFFFF00);
    EXPECT_EQ(button->mOverColor, 0x88FF88);
    EXPECT_EQ(button->mDownColor, 0x88FF88);
}

TEST_F(WidgetFactoriesTest, CheckBoxesCutTheirLooksByStyle)
{
    // Style 0 has four stacked looks: unchecked, unchecked highlighted, checked and checked
    // highlighted. A quarter of the picture's height is therefore the height of one look and of
    // the box itself.
    const int w0 = Res().IMAGE_DLG_BUTTON1->GetWidth(), c0 = Res().IMAGE_DLG_BUTTON1->GetHeight() / 4;
    GalvorCheckbox* box0 = Own(MakeCheckbox(31, &mListener, 0));
    EXPECT_EQ(box0->mUncheckedImage, Res().IMAGE_DLG_BUTTON1);
    EXPECT_EQ(box0->mCheckedImage, Res().IMAGE_DLG_BUTTON1);
    EXPECT_EQ(box0->mUncheckedRect, TRect<int>(0, 0, w0, c0));
    EXPECT_EQ(box0->mUncheckedHiliteRect, TRect<int>(0, c0, w0, c0));
    EXPECT_EQ(box0->mCheckedRect, TRect<int>(0, 2 * c0, w0, c0));
    EXPECT_EQ(box0->mCheckedHiliteRect, TRect<int>(0, 3 * c0, w0, c0));
    EXPECT_EQ(box0->GetRect(), TRect<int>(0, 0, w0, c0));
    EXPECT_EQ(box0->mStyle, 0);
    EXPECT_EQ(box0->mClickSound, Res().SOUND_BUTTON2);
    EXPECT_EQ(box0->mFont, Res().FONT_BUTTON);
    EXPECT_FALSE(box0->mRadio);

    // Style 1 has only three looks, so the height is divided by three and the checked box has no
    // highlight of its own. Its highlight rectangle keeps a width of 0 to say so.
    const int w1 = Res().IMAGE_DLG_BUTTON2->GetWidth(), c1 = Res().IMAGE_DLG_BUTTON2->GetHeight() / 3;
    GalvorCheckbox* box1 = Own(MakeCheckbox(32, &mListener, 1));
    EXPECT_EQ(box1->mUncheckedImage, Res().IMAGE_DLG_BUTTON2);
    EXPECT_EQ(box1->mUncheckedRect, TRect<int>(0, 0, w1, c1));
    EXPECT_EQ(box1->mUncheckedHiliteRect, TRect<int>(0, c1, w1, c1));
    EXPECT_EQ(box1->mCheckedRect, TRect<int>(0, 2 * c1, w1, c1));
    EXPECT_EQ(box1->mCheckedHiliteRect.mWidth, 0);
    EXPECT_EQ(box1->GetRect(), TRect<int>(0, 0, w1, c1));
    EXPECT_EQ(box1->mStyle, 1);

    GalvorCheckbox* radio = Own(MakeRadioButton(33, &mListener, L"HARD", 1));
    EXPECT_TRUE(radio->mRadio);
    EXPECT_EQ(radio->mLabel, L"HARD");
    // A radio button is as wide as its label in the button font plus 30 pixels, unlike the plain
    // boxes above, which are as wide as their picture.
    EXPECT_EQ(radio->mWidth, Res().FONT_BUTTON->StringWidth(L"HARD") + 30);
}

TEST_F(WidgetFactoriesTest, EditFieldIsStyledForTheDialogThatFramesIt)
{
    struct Case {
        bool compact;
        int height;
    };
    // The compact flag changes the height alone, 64 instead of 84; the id, font, colours and
    // keyboard settings must be the same for both.
    for (Case c : {Case{false, 84}, Case{true, 64}}) {
        SCOPED_TRACE(c.compact);
        EditWidget* field = Own(CreateEditWidget(41, &mListener, c.compact));
        EXPECT_EQ(field->mId, 41);
        EXPECT_EQ(field->mHeight, c.height);
        ASSERT_NE(field->mFont, nullptr);
        EXPECT_NE(field->mFont, Res().FONT_PLAIN);
        // The first two colours have an alpha of 0, so nothing drawn with them shows. The visible
        // frame is painted separately by DrawEditBox.
        EXPECT_EQ(field->GetColor(0), Color(0, 0, 0, 0));
        EXPECT_EQ(field->GetColor(1), Color(0, 0, 0, 0));
        EXPECT_EQ(field->GetColor(2), Color(0, 0, 0));
        EXPECT_EQ(field->GetColor(3), Color(0, 0, 128));
        EXPECT_EQ(field->GetColor(4), Color(255, 255, 255));
        EXPECT_EQ(field->mReturnKeyType, 9);
        EXPECT_EQ(field->mAutoCapitalizationType, 1);
    }
}

TEST_F(WidgetFactoriesTest, EditBoxFrameLandsAroundTheFieldWhateverTheTranslation)
{
    // A solid white frame picture, so the box's bounds read back exactly.
    std::vector<uint32_t> pixels(9 * 9, 0xFFFFFFFFu);
    Image frame(PIXEL_FORMAT_RGBA8888, 9, 9, pixels.data());
    // The shared resource is swapped for a local picture, so the old pointer has to be put back
    // before this function returns. Otherwise later tests would find a pointer to a destroyed
    // Image.
    Image* saved = Res().IMAGE_DLG_TEXTBOX;
    Res().IMAGE_DLG_TEXTBOX = &frame;
    EditWidget* field = Own(CreateEditWidget(41, &mListener, true));
    // From this rectangle the box reaches 29 pixels out on the left and right, 35 above and 2
    // below. So x runs from 100 - 29 = 71 to 400 + 29 = 429, and y from 200 - 35 = 165 to 264 + 2
    // = 266.
    field->Resize(100, 200, 300, 64);
    struct Case {
        int tx, ty, shift;
    };
    for (Case c : {Case{0, 0, 0}, Case{50, 20, 0}, Case{0, 0, 10}}) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty << " shift " << c.shift);
        // The translation is set before the call, yet the expected box is the same for (50, 20) as
        // for (0, 0). DrawEditBox therefore has to cancel whatever offset the Graphics already
        // carries, while the shift still moves the box up.
        PixelImage image = DrawScreen(Pixel{0, 0, 0, 255}, [&](Graphics& g) {
            g.Translate(c.tx, c.ty);
            DrawEditBox(&g, field, c.shift);
        });
        // (71, 165) sized 358 x 101, raised by the shift.
        const int top = 165 - c.shift;
        const Pixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
        // The first two reads are the top left and bottom right pixels inside the box. The other
        // four lie one pixel outside each edge, so a box that is off by one in position or size
        // fails at least one of them.
        EXPECT_EQ(image.At(71, top), white);
        EXPECT_EQ(image.At(71 + 357, top + 100), white);
        EXPECT_EQ(image.At(70, top), black);
        EXPECT_EQ(image.At(71, top - 1), black);
        EXPECT_EQ(image.At(71 + 358, top + 100), black);
        EXPECT_EQ(image.At(71 + 357, top + 101), black);
    }
    // No check above is an ASSERT that would leave the function early, so this line is reached
    // even when an expectation fails. Keep it that way when adding checks.
    Res().IMAGE_DLG_TEXTBOX = saved;
}

TEST_F(WidgetFactoriesTest, ListIsFramelessWithTheGameRowsAndColours)
{
    GalvorListWidget* list = Own(MakeListWidget(51, &mListener));
    EXPECT_EQ(list->mId, 51);
    EXPECT_EQ(list->mListener, &mListener);
    ASSERT_NE(list->mFont, nullptr);
    // The font is compared by height alone, so the list is free to use a copy of the shared font.
    EXPECT_EQ(list->mFont->GetHeight(), Res().FONT_OVERLOAD12OUTLINE->GetHeight());
    EXPECT_FALSE(list->mFrame);
    EXPECT_EQ(list->mRowHeight, Tando::Layout().DIALOG_LIST_ITEM_HEIGHT);
    EXPECT_EQ(list->GetColor(0), Color(0, 0, 0, 0));
    EXPECT_EQ(list->GetColor(1), Color(128, 0, 0));
    EXPECT_EQ(list->GetColor(2), Color(255, 255, 80));
    EXPECT_EQ(list->GetColor(3), Color(255, 255, 255));
    EXPECT_EQ(list->GetColor(4), Color(0, 67, 244));
    // Five entries is the exact count, so the indices 0 to 4 checked above cover the whole colour
    // table.
    EXPECT_EQ(list->mColors.size(), 5u);
}

} // namespace
