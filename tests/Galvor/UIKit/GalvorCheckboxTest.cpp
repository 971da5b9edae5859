// The game's check box drawn with the generated bundle's pictures and fonts:
// its four looks, the highlight fading in and out on the test clock, the
// radio behaviour, its sound, the label's colour sets and the fade alpha.

#include "Galvor/UIKit/GalvorCheckbox.h"

#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/FontData.h"
#include "TandoAppFramework/Text/FontLayer.h"
#include "TandoAppFramework/Text/ImageFont.h"
#include "TandoAppFramework/Widgets/CheckboxListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace Tando;
using TandoTest::Pixel;
using TandoTest::PixelImage;

namespace {

// Keeps the notices in the order they came, so a test can check their number as well as their
// contents.
class CheckboxTestListener final : public CheckboxListener {
public:
    ~CheckboxTestListener() = default;
    void CheckboxChecked(int id, bool checked) override { mCalls.emplace_back(id, checked); }
    std::vector<std::pair<int, bool>> mCalls;
};

// The box stands at x 100 and the reference looks at x 600, so a box drawn with Draw() must stay
// narrower than 500 pixels or it would cover them.
constexpr int CHECKBOX_BX = 100, CHECKBOX_BY = 100;
constexpr int CHECKBOX_REF_X = 600;

class GalvorCheckboxTest : public TandoTest::GameBundleTest {
protected:
    // Puts each box on the same spot and returns it for chaining. A test that needs two boxes at
    // once has to move one of them, and a loop has to remove the old box before placing the next.
    GalvorCheckbox* Place(GalvorCheckbox* box)
    {
        Own(box);
        box->Move(CHECKBOX_BX, CHECKBOX_BY);
        App()->mWidgetManager->AddWidget(box);
        return box;
    }
    // The box's frame with each of its cut looks drawn as a reference, in
    // the order unchecked, unchecked highlighted, checked, checked highlighted.
    PixelImage Draw(GalvorCheckbox* box)
    {
        return DrawScreen(Pixel{0, 0, 0, 255}, [box](Graphics& g) {
            int y = 100;
            for (const TRect<int>* rect :
                 {&box->mUncheckedRect, &box->mUncheckedHiliteRect, &box->mCheckedRect, &box->mCheckedHiliteRect}) {
                // A style may lack a look and leave its rectangle empty. Nothing is drawn then,
                // but y still advances, so look n stays at y 100 + 100 * n.
                if (rect->mWidth > 0)
                    g.DrawImage(box->mUncheckedImage, CHECKBOX_REF_X, y, *rect);
                y += 100;
            }
        });
    }
    // Mirrors the spacing used in Draw(): look 2, for example, is at y 300. The two must change
    // together.
    static int RefY(int look) { return 100 + 100 * look; }
    // Compares the whole box with one reference in the same frame, so the image has to come from
    // Draw(); a bare DrawScreen() holds no references.
    static int Mismatch(const PixelImage& image, GalvorCheckbox* box, int look)
    {
        return CountDifferences(image, CHECKBOX_BX, CHECKBOX_BY, CHECKBOX_REF_X, RefY(look), box->mWidth, box->mHeight,
                                2);
    }
    // Pixels where two looks differ clearly but the box lies outside the
    // range between them (green channel), and the number of such pixels.
    static std::pair<int, int> BetweenLooks(const PixelImage& image, GalvorCheckbox* box, int a, int b)
    {
        // A blend of two looks must lie between them in each channel, so the fade can be checked
        // without knowing the exact blend formula. With greens of 100 and 180, anything from 98 to
        // 182 passes.
        int outside = 0, compared = 0;
        for (int y = 0; y < box->mHeight; ++y) {
            for (int x = 0; x < box->mWidth; ++x) {
                Pixel got = image.At(CHECKBOX_BX + x, CHECKBOX_BY + y);
                Pixel pa = image.At(CHECKBOX_REF_X + x, RefY(a) + y);
                Pixel pb = image.At(CHECKBOX_REF_X + x, RefY(b) + y);
                // Where the looks nearly agree, a pixel says nothing about the fade and is left
                // out of both counts.
                if (std::abs(pa.g - pb.g) < 30)
                    continue;
                ++compared;
                int lo = std::min(pa.g, pb.g) - 2, hi = std::max(pa.g, pb.g) + 2;
                if (got.g < lo || got.g > hi)
                    ++outside;
            }
        }
        // Callers should look at the second number too: with no pixels compared, the first is 0
        // whatever was drawn.
        return {outside, compared};
    }
    // Reads layer 1 of the shared button font, not anything kept by the box. It shows whichever
    // recolouring came last, so it must be read straight after the Draw() under test. FONT_BUTTON
    // has to be an ImageFont here, as the cast is not checked.
    static const Color& LabelFill()
    {
        ImageFont* font = dynamic_cast<ImageFont*>(Res().FONT_BUTTON);
        return std::next(font->mFontData->mFontLayerList.begin(), 1)->mColorMult;
    }

    CheckboxTestListener mListener;
};

// The values are look numbers for RefY() and must keep the order in which Draw() lists the
// rectangles.
enum { UNCHECKED, UNCHECKED_HILITE, CHECKED, CHECKED_HILITE };

TEST_F(GalvorCheckboxTest, EachStateShowsItsCutLook)
{
    GalvorCheckbox* box = Place(MakeCheckbox(4, &mListener, 0));
    EXPECT_EQ(box->mWidth, Res().IMAGE_DLG_BUTTON1->GetWidth());
    EXPECT_EQ(box->mHeight, Res().IMAGE_DLG_BUTTON1->GetHeight() / 4);
    EXPECT_EQ(Mismatch(Draw(box), box, UNCHECKED), 0);
    EXPECT_GT(Mismatch(Draw(box), box, CHECKED), 100) << "the looks must differ for the test to mean anything";

    // A touch checks it; under the finger it shows the checked highlight.
    TouchBegan(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    // The state changes and the listener is told when the touch begins, before the finger lifts.
    EXPECT_TRUE(box->mChecked);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<int, bool>>{{4, true}}));
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED_HILITE), 0);
    TouchEnded(CHECKBOX_BX + 20, CHECKBOX_BY + 20);

    // Leaving the box started a fade-out; clearing the highlight by hand shows the plain checked
    // look without stepping through it.
    box->mHilite = 0.0;
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED), 0);
}

TEST_F(GalvorCheckboxTest, HighlightFadesInWhileTouchedAndOutAfter)
{
    GalvorCheckbox* box = Place(MakeCheckbox(4, &mListener, 0));
    box->mChecked = true;
    box->mRadio = true; // so the touch leaves it checked
    TouchBegan(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    // Fading in takes 0.2 per update, so three updates give 0.6 and five give full.
    Step(3);
    EXPECT_NEAR(box->mHilite, 0.6, 1e-9);
    auto [outside, compared] = BetweenLooks(Draw(box), box, CHECKED, CHECKED_HILITE);
    EXPECT_GT(compared, 50);
    EXPECT_EQ(outside, 0);
    // At 0.6 the box must match neither end of the fade, which rules out a plain switch from one
    // look to the other.
    EXPECT_GT(Mismatch(Draw(box), box, CHECKED), 100);
    EXPECT_GT(Mismatch(Draw(box), box, CHECKED_HILITE), 100);
    Step(2);
    EXPECT_DOUBLE_EQ(box->mHilite, 1.0);
    Step(1);
    EXPECT_DOUBLE_EQ(box->mHilite, 1.0) << "never above full";
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED_HILITE), 0);

    TouchEnded(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    // Fading out is slower, 0.08 per update: five updates go from 1.0 to 0.6. Eight more would
    // take off 0.64, so the value has to stop at 0.
    Step(5);
    EXPECT_NEAR(box->mHilite, 0.6, 1e-9);
    std::tie(outside, compared) = BetweenLooks(Draw(box), box, CHECKED, CHECKED_HILITE);
    EXPECT_EQ(outside, 0);
    Step(8);
    EXPECT_DOUBLE_EQ(box->mHilite, 0.0);
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED), 0);
}

TEST_F(GalvorCheckboxTest, LeavingStartsTheFadeOutFromFullUnlessFadingIsOff)
{
    GalvorCheckbox* box = Place(MakeCheckbox(4, &mListener, 0));
    // Calls the handlers directly, with no touch, to see what each one does to the highlight by
    // itself.
    box->MouseLeave();
    EXPECT_DOUBLE_EQ(box->mHilite, 1.0);
    // With no fade-out rate there is nothing to run down, so leaving must set the highlight to 0
    // instead of 1.
    box->mHiliteFadeOut = 0.0;
    box->MouseLeave();
    EXPECT_DOUBLE_EQ(box->mHilite, 0.0);
    box->mHilite = 0.5;
    // With no fade-in rate, entering drops the 0.5 left from before instead of building on it.
    box->mHiliteFadeIn = 0.0;
    box->MouseEnter();
    EXPECT_DOUBLE_EQ(box->mHilite, 0.0);
    // With no fade-out, an untouched box drops its highlight at once.
    box->mHilite = 0.7;
    Step(1);
    EXPECT_DOUBLE_EQ(box->mHilite, 0.0);
}

TEST_F(GalvorCheckboxTest, RadioButtonStaysCheckedAndStillClicks)
{
    GalvorCheckbox* box = Place(MakeRadioButton(5, &mListener, L"EASY", 0));
    EXPECT_TRUE(box->mRadio);
    TouchBegan(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    TouchEnded(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    TouchBegan(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    TouchEnded(CHECKBOX_BX + 20, CHECKBOX_BY + 20);
    EXPECT_TRUE(box->mChecked);
    // Two touches give one notice, because the second changes nothing, yet the click sound is
    // played for both.
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<int, bool>>{{5, true}}));
    EXPECT_EQ(App()->mPlayed, (std::vector<int>{Res().SOUND_BUTTON2, Res().SOUND_BUTTON2}));

    // A plain box toggles both ways, clicking each time.
    GalvorCheckbox* plain = Place(MakeCheckbox2(6, &mListener, L"SOUND", 0));
    // Place() put this box on top of the radio button; moving it 200 down lets the touches at y +
    // 220 reach it alone.
    plain->Move(CHECKBOX_BX, CHECKBOX_BY + 200);
    App()->mPlayed.clear();
    // The first touch checks the box and the second clears it again.
    for (int i = 0; i < 2; ++i) {
        TouchBegan(CHECKBOX_BX + 20, CHECKBOX_BY + 220);
        TouchEnded(CHECKBOX_BX + 20, CHECKBOX_BY + 220);
    }
    EXPECT_FALSE(plain->mChecked);
    EXPECT_EQ(App()->mPlayed.size(), 2u);
}

TEST_F(GalvorCheckboxTest, CheckedStyleOneBoxHasNoHighlight)
{
    GalvorCheckbox* box = Place(MakeCheckbox(4, &mListener, 1));
    // An empty rectangle stands for the missing look. Both ways of asking for a highlight, the
    // hover state and a half-run fade, must then fall back to the checked look.
    EXPECT_EQ(box->mCheckedHiliteRect.mWidth, 0);
    box->mChecked = true;
    box->mIsOver = true;
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED), 0);
    box->mHilite = 0.5;
    EXPECT_EQ(Mismatch(Draw(box), box, CHECKED), 0);
    box->mIsOver = false;
}

// In these cases style 0 uses set 14 under the finger and set 13 otherwise, checked or not. Style
// 1 starts from set 13, takes set 15 when either over or down holds, and set 16 when both do or
// when the box is checked.
TEST_F(GalvorCheckboxTest, LabelColourSetFollowsStyleAndState)
{
    struct Case {
        int style;
        bool checked, over, down;
        Color fill; // the label's main layer
    };
    // The layer 1 colours of sets 13 to 16, which differ from one another, so the fill alone tells
    // which set was used.
    const Color set13(101, 243, 248, 255), set14(255, 255, 255, 255), set15(194, 246, 255, 255),
        set16(255, 253, 228, 255);
    const Case cases[] = {
        {0, false, false, false, set13}, {0, false, true, false, set14},  {0, false, false, true, set13},
        {0, true, false, false, set13},  {1, false, false, false, set13}, {1, true, false, false, set16},
        {1, false, true, false, set15},  {1, false, false, true, set15},  {1, false, true, true, set16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " checked " << c.checked << " over " << c.over
                                        << " down " << c.down);
        GalvorCheckbox* box = Place(MakeCheckbox2(4, &mListener, L"MUSIC", c.style));
        box->mChecked = c.checked;
        box->mIsOver = c.over;
        box->mIsDown = c.down;
        // The font is recoloured while the label is drawn, so the frame has to be drawn before
        // LabelFill() is read.
        Draw(box);
        EXPECT_EQ(LabelFill(), c.fill);
        // The states were forced without touches, so they are cleared by hand before the box
        // leaves the tree and the next case takes its place.
        box->mIsOver = box->mIsDown = false;
        App()->mWidgetManager->RemoveWidget(box);
    }
}

TEST_F(GalvorCheckboxTest, LabelWidensTheBoxAndIsDrawnOnIt)
{
    GalvorCheckbox* bare = MakeCheckbox(4, &mListener, 0);
    Own(bare);
    const std::wstring label = L"SHOW HINTS";
    const int labelWidth = Res().FONT_BUTTON->StringWidth(label);
    // These two are measured but never placed: the size must be right from the factory on.
    GalvorCheckbox* wide0 = Own(MakeCheckbox2(4, &mListener, label, 0));
    GalvorCheckbox* wide1 = Own(MakeCheckbox2(4, &mListener, label, 1));
    // Style 0 adds 60 pixels to the label's width and style 1 adds 30; the height does not depend
    // on the label.
    EXPECT_EQ(wide0->mWidth, labelWidth + 60);
    EXPECT_EQ(wide1->mWidth, labelWidth + 30);
    EXPECT_EQ(wide0->mHeight, bare->mHeight);

    GalvorCheckbox* box = Place(MakeCheckbox2(4, &mListener, label, 0));
    PixelImage labelled = Draw(box);
    // Emptying the member leaves the box's size alone, so both frames cover the same area and
    // differ by the label's pixels.
    box->mLabel.clear();
    PixelImage unlabelled = Draw(box);
    int changed = 0;
    for (int y = 0; y < box->mHeight; ++y)
        for (int x = 0; x < box->mWidth; ++x)
            changed += labelled.At(CHECKBOX_BX + x, CHECKBOX_BY + y) != unlabelled.At(CHECKBOX_BX + x, CHECKBOX_BY + y);
    EXPECT_GT(changed, 200);
}

TEST_F(GalvorCheckboxTest, FullyFadedBoxDrawsNothing)
{
    GalvorCheckbox* box = Place(MakeCheckbox2(4, &mListener, L"MUSIC", 0));
    // A half-run highlight makes the box blend two looks, so the fade alpha has to silence the
    // blended look as well as the base and the label.
    box->mHilite = 0.5;
    box->SetFadeAlpha(0.0f);
    const Pixel background{20, 40, 60, 255};
    PixelImage image = DrawScreen(background);
    int drawn = 0;
    for (int y = 0; y < box->mHeight; ++y)
        for (int x = 0; x < box->mWidth; ++x)
            drawn += image.At(CHECKBOX_BX + x, CHECKBOX_BY + y) != background;
    EXPECT_EQ(drawn, 0);
}

} // namespace
