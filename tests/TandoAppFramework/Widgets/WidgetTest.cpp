/*
 * Checks what a widget does by itself and what it does inside a managed tree. Colours, geometry,
 * click mapping and digit counts run on widgets without a manager; text goes through a font that
 * records its draw calls, and number strips are read back as pixels. Layout and tab links use the
 * tree fixture. The last tests hide, disable, move, remove or delete widgets, mostly under a
 * resting finger or a modal layer, and check the resulting events and that the manager keeps no
 * stale pointer.
 */
#include "TandoAppFramework/Widgets/Widget.h"

#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/ImageDrawTestSupport.h"
#include "support/WidgetTreeFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Tando::Color;
using Tando::TRect;
using Tando::Widget;
using TandoTest::WidgetProbe;

namespace {

using Log = std::vector<std::string>;

class WidgetTest : public TandoTest::WidgetTreeFixture {};

// ---------------------------------------------------------------------------
// Colours

// Sees every colour a SetColors call stores.
class ColorSpy : public Widget {
public:
    std::vector<int> mIndexes;
    // This sees the stored colours because SetColors goes through the virtual SetColor; forwarding
    // to the base keeps the widget's own list up to date.
    void SetColor(int index, const Color& color) override
    {
        mIndexes.push_back(index);
        Widget::SetColor(index, color);
    }
};

TEST(Widget, SetColorGrowsWithOpaqueBlackAndGetColorFallsBack)
{
    Widget w;
    w.SetColor(0, Color(1, 2, 3));
    w.SetColor(1, Color(4, 5, 6, 7));
    // Writing index 5 after two colours grows the list to six; the gap at 2 to 4 must be opaque
    // black, not transparent.
    w.SetColor(5, Color(9, 9, 9));
    ASSERT_EQ(w.mColors.size(), 6u);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(w.GetColor(i), Color(0, 0, 0, 255)) << i;
    EXPECT_EQ(w.GetColor(1), Color(4, 5, 6, 7));
    EXPECT_EQ(w.GetColor(5), Color(9, 9, 9));
    EXPECT_EQ(w.GetColor(6), Color(0, 0, 0, 255)) << "past the end: opaque black";
    EXPECT_EQ(w.GetColor(6, Color(1, 1, 1, 1)), Color(1, 1, 1, 1));
    EXPECT_EQ(w.GetColor(0, Color(1, 1, 1, 1)), Color(1, 2, 3));
}

TEST(Widget, SetColorsReplacesEveryColourThroughSetColor)
{
    static const int rgb[2][3] = {{10, 20, 30}, {40, 50, 60}};
    static const int rgba[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    ColorSpy w;
    // Leaves eight colours behind, so the size of 2 below proves that SetColors starts from an
    // empty list rather than overwriting the front.
    w.SetColor(7, Color(1, 1, 1));
    w.mIndexes.clear();

    w.SetColors(rgb, 2);
    EXPECT_EQ(w.mIndexes, (std::vector<int>{0, 1}));
    ASSERT_EQ(w.mColors.size(), 2u) << "the old colours are gone";
    EXPECT_EQ(w.GetColor(1), Color(40, 50, 60, 255));

    w.mIndexes.clear();
    int writable[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    w.SetColors(writable, 3);
    EXPECT_EQ(w.mIndexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.GetColor(2), Color(9, 10, 11, 12));
    w.SetColors(rgba, 1);
    EXPECT_EQ(w.mColors.size(), 1u);
}

// ---------------------------------------------------------------------------
// Geometry and layout

TEST(Widget, ContainsAndInsetRectUseTheParentsCoordinates)
{
    Widget w;
    // The rectangle is half open: x runs from 10 to 39 and y from 20 to 59, so 40 and 60 are
    // already outside.
    w.Resize(10, 20, 30, 40);
    EXPECT_TRUE(w.Contains(10, 20));
    EXPECT_TRUE(w.Contains(39, 59));
    EXPECT_FALSE(w.Contains(40, 20)) << "the right edge lies outside";
    EXPECT_FALSE(w.Contains(10, 60));
    EXPECT_EQ(w.GetInsetRect(), TRect<int>(10, 20, 30, 40));
    // The order is left, top, right, bottom: the origin moves by 1 and 2, the width loses 1+3 and
    // the height 2+4, giving 26 and 34.
    w.mMouseInsets = Tando::Insets(1, 2, 3, 4);
    EXPECT_EQ(w.GetInsetRect(), TRect<int>(11, 22, 26, 34));
    EXPECT_EQ(w.Left() + w.Top() + w.Width() + w.Height(), 100);
}

TEST(Widget, ResizeMoveAndTheRectangleFormAllGoThroughOneResize)
{
    class CountingResize : public Widget {
    public:
        int mCalls = 0;
        // A subclass that overrides this one form also hears of changes made through Move and the
        // rectangle form. Overriding it hides the other overloads by name, hence the
        // using-declaration below.
        void Resize(int x, int y, int w, int h) override
        {
            ++mCalls;
            Widget::Resize(x, y, w, h);
        }
        using Widget::Resize;
    };
    CountingResize w;
    w.Resize(1, 2, 3, 4);
    w.Move(5, 6);
    w.Resize(TRect<int>(7, 8, 9, 10));
    EXPECT_EQ(w.mCalls, 3);
    EXPECT_EQ(w.GetRect(), TRect<int>(7, 8, 9, 10));
    w.Move(7, 8);
    EXPECT_EQ(w.GetRect(), TRect<int>(7, 8, 9, 10));
}

TEST_F(WidgetTest, LayoutAppliesTheBitsFromTheLowestUp)
{
    // The parent (a widget) at (1000, 1000), 400 x 300; a sibling reference at (50, 60), 100 x 40.
    WidgetProbe* parent = Make("parent", 1000, 1000, 400, 300);
    WidgetProbe* sibling = Make("sibling", 50, 60, 100, 40);
    WidgetProbe* w = Make("w");
    parent->AddWidget(sibling);
    parent->AddWidget(w);

    struct Case {
        const char* name;
        int flags;
        // With the parent as reference its inside counts, from 0,0 to 400,300, so its own position
        // at 1000,1000 does not enter the result. A sibling counts with its position.
        bool relativeToParent;
        int left, top, width, height;
        TRect<int> start;
        TRect<int> expected;
    };
    using namespace Tando;
    // A size set by a low bit is the one a later alignment uses: with width 30, aligning right
    // gives 50+100-30-5 = 115, where the old width 3 would give 142. Stretching measures to the
    // reference's edge, so left 70 gives a width of 150-70-1 = 79. Centring 103 in 100 gives
    // 50+(-3)/2 = 49, since integer division truncates toward zero.
    const Case cases[] = {
        {"match size", LayoutMatchWidth | LayoutMatchHeight, false, 0, 0, -10, 5, {1, 2, 3, 4}, {1, 2, 90, 45}},
        {"set everything",
         LayoutSetLeft | LayoutSetTop | LayoutSetWidth | LayoutSetHeight,
         false,
         7,
         8,
         9,
         10,
         {1, 2, 3, 4},
         {7, 8, 9, 10}},
        {"width first, then aligned right",
         LayoutSetWidth | LayoutAlignRight,
         false,
         -5,
         0,
         30,
         0,
         {1, 2, 3, 4},
         {115, 2, 30, 4}},
        {"below and right of", LayoutBelow | LayoutRightOf, false, 2, 3, 0, 0, {0, 0, 10, 10}, {152, 103, 10, 10}},
        {"above and left of", LayoutAbove | LayoutLeftOf, false, 0, 0, 0, 0, {0, 0, 10, 10}, {40, 50, 10, 10}},
        {"aligned to the parent's inside",
         LayoutAlignRight | LayoutAlignBottom,
         true,
         0,
         0,
         0,
         0,
         {0, 0, 10, 10},
         {390, 290, 10, 10}},
        {"aligned left and top", LayoutAlignLeft | LayoutAlignTop, false, 1, 1, 0, 0, {0, 0, 10, 10}, {51, 61, 10, 10}},
        {"stretched right and down",
         LayoutSetLeft | LayoutSetTop | LayoutStretchToRight | LayoutStretchToBottom,
         false,
         70,
         65,
         -1,
         -2,
         {0, 0, 10, 10},
         {70, 65, 79, 33}},
        {"stretched left and up",
         LayoutStretchToLeft | LayoutStretchToTop,
         false,
         0,
         0,
         0,
         0,
         {10, 20, 1, 1},
         {10, 20, 40, 40}},
        {"centred in the parent",
         LayoutCenterH | LayoutCenterV,
         true,
         0,
         0,
         0,
         0,
         {0, 0, 101, 51},
         {149, 124, 101, 51}},
        {"centring truncates toward zero", LayoutCenterH, false, 0, 0, 0, 0, {0, 0, 103, 10}, {49, 0, 103, 10}},
        {"bits 0x4 and 0x8 do nothing", 0x4 | 0x8, false, 5, 5, 5, 5, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->Resize(c.start);
        w->Layout(c.flags, c.relativeToParent ? parent : sibling, c.left, c.top, c.width, c.height);
        EXPECT_EQ(w->GetRect(), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Input defaults

TEST(Widget, ClickCountsMapToButtons)
{
    struct Recorder : public Widget {
        std::vector<std::string> mCalls;
        // The three-argument form takes a signed click count and ends up here. The counts 1 and 2
        // are clicks of button 0, -1 and -2 are clicks of button 1, and 3 is a single click of
        // button 2, not a triple click.
        void MouseDown(int x, int y, int button, int count) override
        {
            mCalls.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) +
                             " c" + std::to_string(count));
        }
        void MouseUp(int, int, int button, int count) override
        {
            mCalls.push_back("up b" + std::to_string(button) + " c" + std::to_string(count));
        }
        using Widget::MouseDown;
        using Widget::MouseUp;
    };
    Recorder w;
    w.MouseDown(3, 4, 1);
    w.MouseDown(3, 4, 2);
    w.MouseDown(3, 4, -1);
    w.MouseDown(3, 4, -2);
    w.MouseDown(3, 4, 3);
    w.MouseUp(3, 4, 1);
    w.MouseUp(3, 4, -1);
    w.MouseUp(3, 4, 3);
    EXPECT_EQ(w.mCalls,
              (std::vector<std::string>{"down 3,4 b0 c1", "down 3,4 b0 c2", "down 3,4 b1 c1", "down 3,4 b1 c2",
                                        "down 3,4 b2 c1", "up b0 c1", "up b1 c1", "up b2 c1"}));
}

TEST(Widget, TouchesBecomeMouseCallsWithTruncatedPositions)
{
    Log log;
    WidgetProbe w(&log, "w");
    _Touch touch{};
    // Truncation goes toward zero, so -0.7 becomes 0 and -3.5 below becomes -3; rounding down
    // would give -1 and -4.
    touch.location = Tando::TPoint<float>(10.9f, -0.7f);
    w.TouchBegan(&touch);
    touch.location = Tando::TPoint<float>(-3.5f, 7.99f);
    w.TouchMoved(&touch);
    touch.location = Tando::TPoint<float>(4.2f, 5.8f);
    w.TouchEnded(&touch);
    w.TouchesCanceled();
    EXPECT_EQ(log, (Log{"w.Down 10,0 b0 c1", "w.Drag -3,7", "w.Up 4,5 b0 c1"}));
}

TEST_F(WidgetTest, TabMovesTheFocusAlongTheTabLinks)
{
    WidgetProbe* a = Make("a");
    WidgetProbe* b = Make("b");
    WidgetProbe* c = Make("c");
    for (WidgetProbe* w : {a, b, c})
        mManager->AddWidget(w);
    a->mTabNext = b;
    a->mTabPrev = c;
    mManager->SetFocus(a);

    a->KeyDown(Tando::KEYCODE_UP);
    EXPECT_EQ(mManager->mFocusWidget, a) << "other keys do nothing";
    a->KeyDown(Tando::KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, b);
    EXPECT_FALSE(a->mHasFocus);
    EXPECT_TRUE(b->mHasFocus);

    mManager->SetFocus(a);
    // The manager's key table is what tells Shift+Tab from Tab. The entry stays set, so the step
    // on c below looks for a backward link as well.
    mManager->mKeyDown[Tando::KEYCODE_SHIFT] = true;
    a->KeyDown(Tando::KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, c);

    c->KeyDown(Tando::KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, c) << "no link: the focus stays";
}

TEST(Widget, GetNumDigits)
{
    struct Case {
        int n;
        int digits;
    };
    // Negative numbers count as one digit whatever their size. INT_MAX tests the upper end: the
    // next power of ten, 10000000000, does not fit in a 32-bit int, so a loop that compares
    // against it would overflow.
    const Case cases[] = {{0, 1},  {9, 1},    {10, 2},       {99, 2},        {100, 3},        {12345, 5},
                          {-5, 1}, {-100, 1}, {INT_MAX, 10}, {999999999, 9}, {1000000000, 10}};
    Widget w;
    for (const Case& c : cases)
        EXPECT_EQ(w.GetNumDigits(c.n), c.digits) << c.n;
}

// ---------------------------------------------------------------------------
// Text

// A font of 10-pixel-wide characters, ascent 15 and line height 20, that
// records what it is asked to draw.
class RecordingFont : public Tando::Font {
public:
    RecordingFont()
    {
        // A line with its baseline at y therefore covers y-15 to y+5, which is where the expected
        // rectangles below come from.
        mAscent = 15;
        mHeight = 20;
    }
    int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
    int CharWidth(wchar_t) override { return 10; }
    int CharWidthKern(wchar_t, wchar_t) override { return 10; }
    // The recorded y is the baseline, and the colour includes its alpha, so a translucent shadow
    // can be told from the text.
    void DrawString(Tando::Graphics*, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>&) override
    {
        std::string narrow(text.begin(), text.end());
        mDrawn.push_back(narrow + " at " + std::to_string(x) + "," + std::to_string(y) + " in " +
                         std::to_string(color.mRed) + "," + std::to_string(color.mGreen) + "," +
                         std::to_string(color.mBlue) + "," + std::to_string(color.mAlpha));
    }
    Font* Duplicate() override { return new RecordingFont(*this); }

    std::vector<std::string> mDrawn;
};

class WidgetTextTest : public TandoTest::WidgetTreeFixture {
protected:
    WidgetTextTest()
    {
        mGraphics.SetFont(&mFont);
        mWidget.Resize(0, 0, 200, 100);
    }
    // The switch is static and shared by all widgets, and two tests turn it off; without this
    // reset the setting would leak into later tests.
    ~WidgetTextTest() override { Widget::mWriteColoredString = true; }

    // Declared before the graphics context, which is given a pointer to it, and so destroyed after
    // it.
    RecordingFont mFont;
    Tando::Graphics mGraphics;
    Widget mWidget;
};

TEST_F(WidgetTextTest, ACentredLineReportsTheRectangleItCovers)
{
    mGraphics.SetColor(Color(1, 2, 3, 4));
    // Four characters are 40 wide, so x is (200-40)/2 = 80. The 50 passed in is a baseline, so the
    // rectangle starts at 50-15 = 35 and is one line height, 20, tall.
    EXPECT_EQ(mWidget.WriteCenteredLine(&mGraphics, 50, L"abcd"), TRect<int>(80, 35, 40, 20));
    EXPECT_EQ(mWidget.WriteCenteredLine(&mGraphics, 50, L"abc"), TRect<int>(85, 35, 30, 20)) << "the half is truncated";
    EXPECT_EQ(mFont.mDrawn, (Log{"abcd at 80,50 in 1,2,3,4", "abc at 85,50 in 1,2,3,4"}));
}

TEST_F(WidgetTextTest, AShadowedLineDrawsTheShadowFirst)
{
    TRect<int> r = mWidget.WriteCenteredLine(&mGraphics, 50, L"abcd", Color(255, 255, 255), Color(0, 0, 0, 128),
                                             Tando::TPoint<int>(2, -3));
    EXPECT_EQ(mFont.mDrawn, (Log{"abcd at 82,47 in 0,0,0,128", "abcd at 80,50 in 255,255,255,255"}));
    // The union of both lines: the shadow reaches x 82+40 = 122 and starts at 47-15 = 32, while
    // the text ends at 35+20 = 55, hence 42 by 23. With a negative x offset, as below, the left
    // edge moves instead.
    EXPECT_EQ(r, TRect<int>(80, 32, 42, 23));
    EXPECT_EQ(mGraphics.GetColor(), Color(255, 255, 255));

    mFont.mDrawn.clear();
    r = mWidget.WriteCenteredLine(&mGraphics, 50, L"abcd", Color(255, 255, 255), Color(0, 0, 0),
                                  Tando::TPoint<int>(-1, 2));
    EXPECT_EQ(r, TRect<int>(79, 35, 41, 22));
}

TEST_F(WidgetTextTest, WriteStringReadsColourCodesAsTheClassSwitchSays)
{
    mGraphics.SetColor(Color(9, 9, 9));
    // The colour code is not drawn and has no width: four characters give 40, and cd starts at
    // 10+20 = 30. With the switch off the same text is twelve plain characters, 120 wide.
    EXPECT_EQ(mWidget.WriteString(&mGraphics, L"ab^FF0000^cd", 10, 20, 0, -1, true, 0, -1), 40);
    EXPECT_EQ(mFont.mDrawn, (Log{"ab at 10,20 in 9,9,9,255", "cd at 30,20 in 255,0,0,255"}));

    mFont.mDrawn.clear();
    Widget::mWriteColoredString = false;
    EXPECT_EQ(mWidget.WriteString(&mGraphics, L"ab^FF0000^cd", 10, 20, 0, -1, true, 0, -1), 120);
    EXPECT_EQ(mFont.mDrawn.size(), 1u);
    // The class switch applies to the context for the length of the call; leaving it changed would
    // alter later drawing with the same context.
    EXPECT_TRUE(mGraphics.mWriteColoredString) << "the context's own switch is put back";

    mFont.mDrawn.clear();
    EXPECT_EQ(mWidget.WriteString(&mGraphics, L"abcdefg", 0, 0, 100, 1, false, 2, 3), 30);
    EXPECT_TRUE(mFont.mDrawn.empty()) << "measuring draws nothing";
}

TEST_F(WidgetTextTest, WrappedTextAndItsHeight)
{
    // "one two" is 70 wide: in 65 it takes two lines of 20.
    EXPECT_EQ(mWidget.GetWordWrappedHeight(&mGraphics, 65, L"one two", -1), 15 + 5 + 20);
    // The spacing of 30 counts between lines only, so a single line keeps its height of 20.
    EXPECT_EQ(mWidget.GetWordWrappedHeight(&mGraphics, 500, L"one two", 30), 15 + 5);
    EXPECT_TRUE(mFont.mDrawn.empty());

    EXPECT_EQ(mWidget.WriteWordWrapped(&mGraphics, TRect<int>(0, 0, 65, 100), L"one two", -1, -1), 40);
    EXPECT_EQ(mFont.mDrawn, (Log{"one at 0,15 in 0,0,0,255", "two at 0,35 in 0,0,0,255"}));

    Widget::mWriteColoredString = false;
    mFont.mDrawn.clear();
    mWidget.WriteWordWrapped(&mGraphics, TRect<int>(0, 0, 500, 100), L"a^FF0000^b", -1, -1);
    EXPECT_EQ(mFont.mDrawn, (Log{"a^FF0000^b at 0,15 in 0,0,0,255"}));
    EXPECT_TRUE(mGraphics.mWriteColoredString);
}

// A strip of the ten digits, each 10 x 10 pixels, whose pixels tell where in
// the strip they come from.
class NumberStripTest : public TandoTest::ImageDrawTest {};

TEST_F(NumberStripTest, EachDigitIsCutFromTheStrip)
{
    std::unique_ptr<Tando::Image> strip = TandoTest::MakePatternImage(100, 10);
    Widget w;
    Tando::Graphics g(nullptr);
    g.Translate(40, 50); // the widget's drawing context
    // The first digit lands at 40+10 = 50 and 50+10 = 60 on the screen. Cells advance by the width
    // 10 plus the spacing 2, giving 50, 62 and 74.
    w.WriteNumberFromStrip(&g, 305, 10, 10, strip.get(), 2);
    TandoTest::PixelImage screen = ReadScreen();

    const int cells[3] = {50, 62, 74};
    const int digits[3] = {3, 0, 5};
    for (int i = 0; i < 3; ++i) {
        // Samples columns 0, 3, 6 and 9 in the first and last rows, so a cell that is shifted or
        // cut by one pixel shows up.
        for (int k = 0; k < 10; k += 3) {
            for (int j = 0; j < 10; j += 9) {
                SCOPED_TRACE("digit " + std::to_string(i) + " at " + std::to_string(k) + "," + std::to_string(j));
                EXPECT_EQ(screen.At(cells[i] + k, 60 + j), TandoTest::PatternPixel(digits[i] * 10 + k, j));
            }
        }
    }
    const TandoTest::Pixel nothing{};
    EXPECT_EQ(screen.At(60, 60), nothing) << "the spacing between digits stays empty";
    EXPECT_EQ(screen.At(49, 60), nothing) << "nothing of the strip shows outside the digit windows";
    EXPECT_EQ(screen.At(84, 60), nothing);
    EXPECT_EQ(screen.At(50, 70), nothing);
}

TEST_F(NumberStripTest, ZeroIsOneDigit)
{
    std::unique_ptr<Tando::Image> strip = TandoTest::MakePatternImage(100, 10);
    Widget w;
    Tando::Graphics g(nullptr);
    // Zero is an edge case: dividing by ten until nothing is left would draw no digit at all. The
    // second check below sits where another digit would start.
    w.WriteNumberFromStrip(&g, 0, 0, 0, strip.get(), 0);
    TandoTest::PixelImage screen = ReadScreen();
    EXPECT_EQ(screen.At(5, 5), TandoTest::PatternPixel(5, 5));
    EXPECT_EQ(screen.At(10, 5), TandoTest::Pixel{});
}

// ---------------------------------------------------------------------------
// Visibility, disabling and geometry changes under a resting finger

TEST_F(WidgetTest, HidingAndShowingUnderARestingFingerLeavesAndEnters)
{
    WidgetProbe* back = Make("back", 0, 0, 1024, 768);
    WidgetProbe* button = Make("button", 100, 100, 50, 50);
    mManager->AddWidget(back);
    mManager->AddWidget(button);
    // A finger that began on nothing touchable rests on the button.
    back->mMouseVisible = false;
    button->SetVisible(false);
    Began(10, 10);
    Moved(110, 110);
    TakeLog();

    // No touch event is involved: a change of visibility makes the manager test again what lies
    // under the finger, here at 110-100 on the button.
    button->SetVisible(true);
    EXPECT_EQ(TakeLog(), (Log{"button.Enter", "button.Move 10,10"}));
    EXPECT_TRUE(button->mIsOver);
    button->SetVisible(false);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave"}));
    button->SetVisible(false);
    EXPECT_TRUE(TakeLog().empty());

    // A widget added under the finger gets its enter at once, and a move
    // under the finger as well.
    button->SetVisible(true);
    TakeLog();
    WidgetProbe* popup = Make("popup", 0, 0, 20, 20);
    mManager->AddWidget(popup);
    EXPECT_TRUE(TakeLog().size() == 1) << "only the popup's attach: it is not under the finger";
    // The popup now spans 105 to 124 and, having been added later, lies above the button, so it
    // takes over the hover once the button has been left.
    popup->Move(105, 105);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave", "popup.Enter", "popup.Move 5,5"}));
}

TEST_F(WidgetTest, DisablingReleasesTheWidgetAndEnablingUnderTheFingerEntersIt)
{
    WidgetProbe* button = Make("button", 100, 100, 50, 50);
    mManager->AddWidget(button);
    button->mWantsFocus = true;
    Began(110, 120);
    TakeLog();
    ASSERT_EQ(mManager->mHeldWidget, button);

    // Disabling takes away hover, capture and focus in that order. Up is sent at the last touch
    // position although the finger is still down.
    button->SetDisabled(true);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave", "button.Up 10,20 b0 c1", "button.LostFocus"}))
        << "the hover goes first, so the forced release is not over the widget";
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    EXPECT_FALSE(button->mIsDown);
    EXPECT_EQ(mManager->mHeldButtons, 0);
    button->SetDisabled(true);
    EXPECT_TRUE(TakeLog().empty());

    Moved(120, 120);
    EXPECT_TRUE(TakeLog().empty()) << "the capture ended";
    // The finger has not lifted, so enabling hovers the button again, at 120-100. The capture is
    // not restored, which is why lifting the finger gives Leave but no Up.
    button->SetDisabled(false);
    EXPECT_EQ(TakeLog(), (Log{"button.Enter", "button.Move 20,20"}));
    Ended(120, 120);
    EXPECT_EQ(TakeLog(), (Log{"button.Leave"}));
    button->SetDisabled(true);
    button->SetDisabled(false);
    EXPECT_TRUE(TakeLog().empty()) << "no finger: nothing to enter";
}

// ---------------------------------------------------------------------------
// Leaving the tree

TEST_F(WidgetTest, RemovalForgetsTheWidgetInTheSavedModalLayers)
{
    WidgetProbe* screen = Make("screen", 0, 0, 100, 100);
    WidgetProbe* field = Make("field", 0, 0, 10, 10);
    WidgetProbe* first = Make("first", 0, 0, 50, 50);
    WidgetProbe* second = Make("second", 0, 0, 50, 50);
    mManager->AddWidget(screen);
    screen->AddWidget(field);
    mManager->SetFocus(field);
    mManager->AddWidget(first);
    mManager->AddBaseModal(first);
    mManager->AddWidget(second);
    mManager->AddBaseModal(second);
    ASSERT_EQ(mManager->mPreModalStack.size(), 2u);

    // Removal must clear the saved pointers too, or taking a layer off later would restore a
    // widget that has left the tree.
    screen->RemoveWidget(field);
    mManager->RemoveWidget(first);
    EXPECT_EQ(mManager->mPreModalStack.front().mPrevFocus, nullptr);
    EXPECT_EQ(mManager->mPreModalStack.back().mPrevBaseModal, nullptr);
    EXPECT_EQ(mManager->mPreModalStack.back().mWidget, second) << "the layer's own widget stays";

    // Second's entry restores no layer, yet first's entry is still on the stack. With no active
    // layer left to take it off, it would stay behind, so the same call pops it.
    mManager->RemoveBaseModal(second);
    EXPECT_TRUE(mManager->mPreModalStack.empty())
        << "the layer beneath restored a widget that is gone, so it is popped as well";
    EXPECT_EQ(mManager->mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
}

TEST_F(WidgetTest, DeletingAWidgetStillInTheTreeTakesItOut)
{
    WidgetProbe* panel = Make("panel", 0, 0, 200, 200);
    mManager->AddWidget(panel);
    WidgetProbe* button = MakeLoose("button", 10, 10, 50, 50);
    WidgetProbe* child = Make("child", 0, 0, 5, 5);
    panel->AddWidget(button);
    button->AddWidget(child);
    button->mWantsFocus = true;
    Began(20, 20);
    ASSERT_EQ(mManager->mHeldWidget, button);
    ASSERT_EQ(mManager->mFocusWidget, button);

    // Deletion has to do what removal does: leave the parent's list and drop hover, capture and
    // focus, which all point at the button here.
    delete button;
    EXPECT_TRUE(panel->mChildren.empty());
    EXPECT_EQ(mManager->mHeldWidget, nullptr);
    EXPECT_EQ(mManager->mOverWidget, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
    // The child is detached, not deleted along with its parent, so it can still be read.
    EXPECT_EQ(child->mParent, nullptr);
    EXPECT_EQ(child->mManager, nullptr);

    // The tree goes on working.
    Moved(30, 30);
    Ended(30, 30);
    mManager->UpdateFrame();
    mManager->DrawScreen();
}

} // namespace
