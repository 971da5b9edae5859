// The game's list box: sorted and plain insertion, chained columns, sorting
// by padded keys, selection, highlight and the hit test of a touch, the
// optimal size and page size, and its drawing on Mesa: the selection box,
// the row colours, the margins' clip and the state it hands back.

#include "Galvor/UIKit/GalvorListWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ListListener.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/FixedMetricsFont.h"
#include "support/GameBundleApp.h"

using namespace Tando;
using TandoTest::FixedMetricsFont;
using TandoTest::Pixel;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

// Writes each callback as one line of text, such as "hilite 7 -1 1" for id, old row and new row,
// so a single vector comparison checks both the arguments and the order of events.
struct RecordingListener final : ListListener {
    std::vector<std::string> mLog;
    void ListClicked(int id, int index, int clicks) override
    {
        mLog.push_back("clicked " + std::to_string(id) + " " + std::to_string(index) + " " + std::to_string(clicks));
    }
    void ListClosed(int id) override { mLog.push_back("closed " + std::to_string(id)); }
    void ListHiliteChanged(int id, int from, int to) override
    {
        mLog.push_back("hilite " + std::to_string(id) + " " + std::to_string(from) + " " + std::to_string(to));
    }
};

// Tests the half-open block from (x0, y0) up to but not including (x0 + w, y0 + h). There is no
// bounds check here, so the caller must keep the block inside the image.
int Count(const PixelImage& image, int x0, int y0, int w, int h, const std::function<bool(Pixel)>& test)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            count += test(image.At(x, y)) ? 1 : 0;
    }
    return count;
}

// Returns a copy, so a result kept by a test would not follow later changes to the list.
std::vector<std::wstring> Lines(GalvorListWidget& list)
{
    return list.mLines;
}

// Rows of 20 pixels from a font 20 high.
class ListLogic : public ::testing::Test {
protected:
    // Each character is 10 wide, which gives the widths in OptimalSizeAndPageSize: seven
    // characters make 70, plus 16.
    FixedMetricsFont mFont{10, 16, 20};
    // GoogleTest builds a new fixture for each test, so the log starts empty. Tests that loop over
    // cases have to clear it themselves.
    RecordingListener mListener;
};

TEST_F(ListLogic, SortedInsertionPlacesEachLineBeforeTheFirstGreaterOne)
{
    struct Case {
        std::wstring text;
        bool sorted;
        int index;
        std::vector<std::wstring> after;
    };
    // Every case starts from the lines b and d. A sorted "c" passes b, stops before d and lands at
    // index 1; a sorted "e" finds nothing greater and lands at the end, index 2.
    const Case cases[] = {
        {L"c", true, 1, {L"b", L"c", L"d"}},  {L"a", true, 0, {L"a", L"b", L"d"}},
        {L"e", true, 2, {L"b", L"d", L"e"}},  {L"d", true, 2, {L"b", L"d", L"d"}}, // equal goes after
        {L"Z", true, 0, {L"Z", L"b", L"d"}},                                       // upper case sorts first
        {L"a", false, 2, {L"b", L"d", L"a"}},                                      // unsorted: at the end
        {L"", true, 0, {L"", L"b", L"d"}},
    };
    for (const Case& c : cases) {
        GalvorListWidget list(1, &mFont, nullptr);
        list.AddLine(L"b", false);
        list.AddLine(L"d", false);
        EXPECT_EQ(list.AddLine(c.text, c.sorted), c.index);
        EXPECT_EQ(Lines(list), c.after);
        // The colours run parallel to the lines, so two starting lines plus one insertion must
        // give three colours, wherever the new line went.
        EXPECT_EQ(list.mLineColors.size(), 3u);
    }
}

TEST_F(ListLogic, NewLinesTakeColourTwoOfTheListCalled)
{
    GalvorListWidget list(1, &mFont, nullptr);
    EXPECT_EQ(list.GetColor(2), Color(0, 0, 0));
    // Has to come before AddLine, because the line receives its colour when it is added.
    list.SetColor(2, Color(10, 20, 30));
    list.AddLine(L"x", false);
    ASSERT_EQ(list.mLineColors.size(), 1u);
    EXPECT_EQ(list.mLineColors[0], Color(10, 20, 30));
    // This overload finds the line by its text and changes that line's own colour, not one of the
    // list's numbered colours.
    list.SetColor(L"x", Color(1, 2, 3));
    EXPECT_EQ(list.mLineColors[0], Color(1, 2, 3));
    // Unknown texts and indices change nothing.
    list.SetColor(L"none", Color(9, 9, 9));
    // With a single line, 1 is the first index past the end and -1 the last before the start, so
    // both edges of the range are tried.
    list.SetLineColor(1, Color(9, 9, 9));
    list.SetLineColor(-1, Color(9, 9, 9));
    EXPECT_EQ(list.mLineColors[0], Color(1, 2, 3));
}

TEST_F(ListLogic, ChainedListsKeepTheirRowsAligned)
{
    GalvorListWidget names(1, &mFont, nullptr);
    GalvorListWidget scores(2, &mFont, nullptr);
    GalvorListWidget dates(3, &mFont, nullptr);
    // Each link is set in both directions. Later steps start from the middle or the last list and
    // still expect the first one to change, which needs the parent pointers as well as the child
    // pointers.
    names.mChildList = &scores;
    scores.mParentList = &names;
    scores.mChildList = &dates;
    dates.mParentList = &scores;
    scores.SetColor(2, Color(200, 0, 0));

    names.AddLine(L"bo", true);
    // The sorted column decides the row, and the other columns get a "-" placeholder so that all
    // three keep the same number of lines.
    names.AddLine(L"al", true);
    EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"al", L"bo"}));
    EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"-", L"-"}));
    EXPECT_EQ(Lines(dates), (std::vector<std::wstring>{L"-", L"-"}));
    // SetLine fills a cell of its own column only; the names stay as they were. This is how a
    // placeholder is replaced by a real value.
    scores.SetLine(0, L"20");
    scores.SetLine(1, L"100");
    EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"al", L"bo"}));

    // A line added through the middle list: its colour 2 everywhere.
    EXPECT_EQ(scores.AddLine(L"5", false), 2);
    EXPECT_EQ(Lines(names)[2], L"-");
    EXPECT_EQ(names.mLineColors[2], Color(200, 0, 0));
    EXPECT_EQ(dates.mLineColors[2], Color(200, 0, 0));

    // Called on the last list, so the selection has to travel up through scores to names.
    dates.SetSelect(1);
    EXPECT_EQ(names.mSelectIdx, 1);
    EXPECT_EQ(scores.mSelectIdx, 1);
    scores.SetLineColor(0, Color(1, 1, 1));
    EXPECT_EQ(names.mLineColors[0], Color(1, 1, 1));
    EXPECT_EQ(dates.mLineColors[0], Color(1, 1, 1));

    // Row 0 goes from every column. Scores held 20, 100, 5 and keeps 100, 5; names held al, bo, -
    // and keeps bo, -. The selection stays at index 1, which was bo's row and is now the
    // placeholder's.
    dates.RemoveLine(0);
    EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"bo", L"-"}));
    EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"100", L"5"}));
    EXPECT_EQ(names.mSelectIdx, 1); // not moved with its row
    // Two rows are left, so -1 and 2 lie just outside the range, and neither call may remove
    // anything.
    names.RemoveLine(-1);
    names.RemoveLine(2);
    EXPECT_EQ(dates.GetLineCount(), 2);

    names.ScrollPosition(0, 1.5);
    EXPECT_EQ(scores.mPosition, 1.5);
    EXPECT_EQ(dates.mPosition, 1.5);
    dates.ScrollPosition(0, 0.5);
    EXPECT_EQ(names.mPosition, 1.5); // the call goes down the chain only

    // Clearing through the middle list empties the whole chain and puts the selected index, which
    // was 1, back to -1 in each column.
    scores.RemoveAll();
    for (GalvorListWidget* list : {&names, &scores, &dates}) {
        EXPECT_EQ(list->GetLineCount(), 0);
        EXPECT_TRUE(list->mLineColors.empty());
        EXPECT_EQ(list->mSelectIdx, -1);
        EXPECT_EQ(list->mHiliteIdx, -1);
    }
}

TEST_F(ListLogic, SortOrdersByPaddedKeysAndLeavesTheSelection)
{
    struct Case {
        int keyWidth;
        bool ascending;
        std::vector<std::wstring> in, out;
    };
    // Padding to width 3 turns 7 into 007 and 12 into 012, so comparing text gives numeric order.
    // Without it, "100" comes before "12" because 0 is less than 2 at the second character, and
    // "7" comes last.
    const Case cases[] = {
        {3, true, {L"100", L"7", L"12"}, {L"7", L"12", L"100"}},
        {0, true, {L"100", L"7", L"12"}, {L"100", L"12", L"7"}}, // unpadded: as text
        {3, false, {L"100", L"7", L"12"}, {L"100", L"12", L"7"}},
        {0, true, {L"b", L"B", L"a"}, {L"B", L"a", L"b"}},
        {0, true, {}, {}},
        {0, true, {L"only"}, {L"only"}},
    };
    for (const Case& c : cases) {
        GalvorListWidget list(1, &mFont, nullptr);
        list.mKeyWidth = c.keyWidth;
        for (const std::wstring& line : c.in)
            list.AddLine(line, false);
        // Selecting before the sort shows that the index stays while the rows move: in the first
        // case index 0 goes from "100" to "7". The empty list keeps 0 too, so SetSelect stores an
        // index even when no such row exists.
        list.SetSelect(0);
        list.Sort(c.ascending);
        EXPECT_EQ(Lines(list), c.out);
        EXPECT_EQ(list.mSelectIdx, 0);
    }
}

TEST_F(ListLogic, EqualKeysKeepTheirOrderAndColoursMoveWithTheirRows)
{
    GalvorListWidget list(1, &mFont, nullptr);
    list.AddLine(L"b", false);
    list.AddLine(L"a", false);
    list.AddLine(L"b", false);
    // The red values 1, 2 and 3 mark the original rows, which is the only way to tell the two "b"
    // lines apart after sorting.
    list.SetLineColor(0, Color(1, 0, 0));
    list.SetLineColor(1, Color(2, 0, 0));
    list.SetLineColor(2, Color(3, 0, 0));
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"a", L"b", L"b"}));
    EXPECT_EQ(list.mLineColors, (std::vector<Color>{Color(2, 0, 0), Color(1, 0, 0), Color(3, 0, 0)}));
    // Descending order is not the ascending result reversed. Reversal would give 3, 1, 2, but the
    // equal keys must keep their order, so the marks are 1, 3, 2.
    list.Sort(false);
    EXPECT_EQ(list.mLineColors, (std::vector<Color>{Color(1, 0, 0), Color(3, 0, 0), Color(2, 0, 0)}));
}

TEST_F(ListLogic, ChainSortsByTheColumnsKeysInOrder)
{
    // Names with scores: the child's key decides first with sort-from-child.
    for (bool fromChild : {false, true}) {
        GalvorListWidget names(1, &mFont, nullptr);
        GalvorListWidget scores(2, &mFont, nullptr);
        names.mChildList = &scores;
        scores.mParentList = &names;
        // Only the scores are padded. In the joined key 300 becomes 0300, while "al" is left as it
        // is.
        scores.mKeyWidth = 4;
        names.mSortFromChild = fromChild;
        const wchar_t* rows[][2] = {{L"al", L"300"}, {L"bo", L"20"}, {L"al", L"5"}};
        for (auto& row : rows) {
            // AddLine creates the row in both columns and returns its index, which SetLine then
            // uses to fill in the score. The row must exist first, since SetLine ignores an index
            // out of range.
            const int at = names.AddLine(row[0], false);
            scores.SetLine(at, row[1]);
        }
        // Checked before the sort, while row 0 is still al with 300. Name first, the keys order as
        // al0005, al0300, bo0020; score first, as 0005al, 0020bo, 0300al.
        EXPECT_EQ(names.GetSortKey(0), fromChild ? L"0300al" : L"al0300");
        names.Sort(true);
        if (fromChild) {
            EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"al", L"bo", L"al"}));
            EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"5", L"20", L"300"}));
        } else {
            EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"al", L"al", L"bo"}));
            EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"5", L"300", L"20"}));
        }
    }
}

TEST_F(ListLogic, ATouchHighlightsTheRowUnderItAndReportsEveryClick)
{
    struct Case {
        double position;
        int y, clicks;
        int hilite;
        bool reported;
    };
    // The expected rows agree with position + (y - 4) / 20, fraction dropped. At position 1.5, y
    // 14 gives 1.5 + 0.5 = 2, row 2; at position 0, y 84 gives 4, one past the last of four rows.
    const Case cases[] = {
        {0, 0, 1, 0, true},                           // the top margin counts as the first row
        {0, 23, 1, 0, true},                          // last pixel of row 0
        {0, 24, 2, 1, true},                          // first of row 1, a double tap
        {0, 64, 1, 3, true},                          // last row
        {0, 84, 1, -1, false},                        // below the last row
        {1.5, 4, 1, 1, true},                         // scrolled: the fraction counts
        {1.5, 14, 1, 2, true}, {-2, 4, 1, -1, false}, // a row above the first
    };
    for (const Case& c : cases) {
        GalvorListWidget list(7, &mFont, &mListener);
        for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
            list.AddLine(text, false);
        // Set directly, so positions such as -2 reach the hit test without passing through
        // ScrollPosition.
        list.mPosition = c.position;
        list.MouseDown(10, c.y, c.clicks);
        EXPECT_EQ(list.mHiliteIdx, c.hilite) << c.y << " at " << c.position;
        // The highlight change must be logged before the click. A miss logs neither, because a new
        // list already has -1 as its highlight.
        std::vector<std::string> expected;
        if (c.hilite != -1)
            expected.push_back("hilite 7 -1 " + std::to_string(c.hilite));
        if (c.reported)
            expected.push_back("clicked 7 " + std::to_string(c.hilite) + " " + std::to_string(c.clicks));
        EXPECT_EQ(mListener.mLog, expected) << c.y << " at " << c.position;
        // All cases share one listener, so events left here would show up in the next case's
        // comparison.
        mListener.mLog.clear();
    }
}

TEST_F(ListLogic, ATouchOnTheHighlightedRowStillReportsAndAMissClearsIt)
{
    GalvorListWidget names(7, &mFont, &mListener);
    GalvorListWidget scores(8, &mFont, &mListener);
    names.mChildList = &scores;
    scores.mParentList = &names;
    names.AddLine(L"a", false);
    names.AddLine(L"b", false);
    // y 30 falls in row 1, as (30 - 4) / 20 is 1.3. Both columns report the new highlight, the
    // parent first, but only the touched list reports the click. The second touch changes no
    // highlight and logs just its click.
    names.MouseDown(0, 30, 1);
    names.MouseDown(0, 30, 1);
    EXPECT_EQ(mListener.mLog,
              (std::vector<std::string>{"hilite 7 -1 1", "hilite 8 -1 1", "clicked 7 1 1", "clicked 7 1 1"}));
    EXPECT_EQ(scores.mHiliteIdx, 1);
    mListener.mLog.clear();
    // Far below the two rows, so the highlight is cleared in both columns and no click is
    // reported.
    names.MouseDown(0, 200, 1);
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"hilite 7 1 -1", "hilite 8 1 -1"}));
    names.MouseDown(0, 10, 1);
    mListener.mLog.clear();
    // Leaving the child clears the parent too, and the parent is still the first to report.
    scores.MouseLeave();
    EXPECT_EQ(names.mHiliteIdx, -1);
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"hilite 7 0 -1", "hilite 8 0 -1"}));
    // Without notice, or without a change, the listener hears nothing.
    mListener.mLog.clear();
    // The first call moves the highlight silently because its flag is false. The second asks for
    // notice but finds row 1 already highlighted, so there is nothing to report.
    names.SetHilite(1, false);
    names.SetHilite(1, true);
    EXPECT_TRUE(mListener.mLog.empty());
}

TEST_F(ListLogic, OptimalSizeAndPageSize)
{
    GalvorListWidget list(1, &mFont, nullptr);
    // An empty list still needs its margins: 8 in height and 16 in width. Two rows then give 2 *
    // 20 + 8 = 48, and the longest line, not the last or the sum, sets the width.
    EXPECT_EQ(list.GetOptimalHeight(), 8);
    EXPECT_EQ(list.GetOptimalWidth(), 16);
    list.AddLine(L"abc", false);
    list.AddLine(L"abcdefg", false);
    EXPECT_EQ(list.GetOptimalHeight(), 48);
    EXPECT_EQ(list.GetOptimalWidth(), 86);
    // A row height set by hand takes the place of the font's 20: 2 * 30 + 8 = 68.
    list.mRowHeight = 30;
    EXPECT_EQ(list.GetOptimalHeight(), 68);

    struct Case {
        int rowHeight, height;
        double page;
    };
    // The page size is (height - 8) / row height, fractions kept: 58 gives 50 / 20 = 2.5. It does
    // not drop below 1, so 10 with rows of 30 gives 1 and not 2 / 30. A row height of -1 uses the
    // font's 20, so 48 gives 2.
    const Case cases[] = {{20, 108, 5.0}, {20, 58, 2.5}, {20, 28, 1.0}, {20, 29, 1.05}, {-1, 48, 2.0}, {30, 10, 1.0}};
    for (const Case& c : cases) {
        list.mRowHeight = c.rowHeight;
        // The row height must be set first, as the page size is checked for the value that Resize
        // leaves behind.
        list.Resize(0, 0, 100, c.height);
        EXPECT_DOUBLE_EQ(list.mPageSize, c.page) << c.rowHeight << " " << c.height;
    }
    // Without a font a row height of -1 has no rows at all.
    GalvorListWidget bare(1, nullptr, nullptr);
    EXPECT_EQ(bare.mRowHeight, -1);
    bare.AddLine(L"x", false);
    bare.MouseDown(0, 10, 1);
    EXPECT_EQ(bare.mHiliteIdx, -1);
    // One line is present, yet the height is that of the margins alone.
    EXPECT_EQ(bare.GetOptimalHeight(), 8);
}

TEST_F(ListLogic, LookupsByIndexAndText)
{
    GalvorListWidget list(1, &mFont, nullptr);
    list.AddLine(L"x", false);
    list.AddLine(L"y", false);
    list.AddLine(L"x", false);
    // With two equal lines the first index is returned. The comparison respects case, so "X" is
    // not found.
    EXPECT_EQ(list.GetLineIdx(L"x"), 0);
    EXPECT_EQ(list.GetLineIdx(L"y"), 1);
    EXPECT_EQ(list.GetLineIdx(L"X"), -1);
    EXPECT_EQ(list.GetStringAt(1), L"y");
    // An index past the end yields an empty string, so a caller cannot tell it from a line that is
    // empty.
    EXPECT_EQ(list.GetStringAt(3), L"");
    list.SetLine(5, L"z"); // out of range: nothing
    EXPECT_EQ(list.GetLineCount(), 3);
}

// Drawing on Mesa with the game's own list font and box picture.
class ListDrawing : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({IMAGE_DLG_GROUPRECT_ID, FONT_OVERLOAD12OUTLINE_ID}); }

    // Empties the app's widget manager before the base class tears down, so that no widget of this
    // test stays registered.
    void TearDown() override
    {
        sApp->mWidgetManager->RemoveAllWidgets(false, false);
        RendererTest::TearDown();
    }

    // Draws the list on a wiped surface with its origin moved to (x, y). The lists are sized at 0,
    // 0, so pixel (x, y) of the capture is the widget's top left corner.
    PixelImage DrawList(GalvorListWidget& list, int x, int y)
    {
        Wipe();
        Graphics g(mG);
        g.Translate(x, y);
        list.Draw(&g);
        return Capture();
    }

    // Pixels of the block whose colour is near the colour.
    static int CountNear(const PixelImage& image, int x0, int y0, int w, int h, Pixel c, int tolerance = 40)
    {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const Pixel p = image.At(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++count;
            }
        }
        return count;
    }

    RecordingListener mListener;
};

TEST_F(ListDrawing, RowsBoxAndColoursOfAFactoryList)
{
    std::unique_ptr<GalvorListWidget> list(MakeListWidget(3, &mListener));
    ASSERT_NE(list->mFont, nullptr);
    for (const wchar_t* name : {L"WWWWWW", L"WWWWWW", L"WWWWWW", L"WWWWWW"})
        list->AddLine(name, false);
    // The height comes from the real font, so every position below is derived from it instead of
    // being a fixed number.
    const int row = list->mRowHeight;
    // Leaves room for exactly three rows between the two margins of 4, so the fourth line must not
    // appear.
    list->Resize(0, 0, 300, row * 3 + 8);
    list->SetSelect(1);
    // Two pixels into row 2, below the top margin and two full rows.
    list->MouseDown(10, 4 + row * 2 + 2, 1);
    ASSERT_EQ(list->mHiliteIdx, 2);
    const PixelImage image = DrawList(*list, 100, 100);

    // Row 0 in the new-line yellow, row 1 (selected) keeps its own yellow on
    // the blue box, row 2 (highlighted) white; nothing below the last row
    // that fits, nothing in the margins.
    const Pixel yellow{255, 255, 80, 255}, white{255, 255, 255, 255};
    const int top = 100 + 4;
    EXPECT_GT(CountNear(image, 100, top, 300, row, yellow), 20);
    EXPECT_EQ(CountNear(image, 100, top, 300, row, white, 10), 0);
    EXPECT_GT(CountNear(image, 100, top + row, 300, row, yellow), 20);
    // The box counts as blue when blue is above 100 and more than 60 above red. The yellow text
    // has red at 255 and cannot pass, so the count measures the box alone.
    EXPECT_GT(Count(image, 100, top + row, 300, row, [](Pixel p) { return p.b > 100 && p.b > p.r + 60; }), 50);
    EXPECT_EQ(Count(image, 100, top, 300, row, [](Pixel p) { return p.b > 100 && p.b > p.r + 60; }), 0);
    EXPECT_GT(CountNear(image, 100, top + 2 * row, 300, row, white, 10), 20);
    EXPECT_EQ(CountNear(image, 100, top + 2 * row, 300, row, yellow, 10), 0);
    // These are the 4 pixels of the bottom margin, where the fourth line would show if drawing
    // were not clipped.
    EXPECT_EQ(SumRGB(image, 100, 100 + row * 3 + 4, 300, 4), 0);
    EXPECT_EQ(SumRGB(image, 100, 100, 300, 4), 0);

    // Centred rows move right; the row box spans the widget.
    list->mJustify = 1;
    const PixelImage centred = DrawList(*list, 100, 100);
    // Row 0 has no box, so any light in it is text. The plain list has some in its first 40
    // columns, while the centred one leaves at least the first 20 black.
    EXPECT_EQ(SumRGB(centred, 100, top, 20, row), 0);
    EXPECT_GT(SumRGB(image, 100, top, 40, row), 0);
}

TEST_F(ListDrawing, SixColoursGiveTheSelectedRowColourFiveAndTheOutlineColourOne)
{
    GalvorListWidget list(1, Res().FONT_OVERLOAD12OUTLINE, nullptr);
    list.SetColor(0, Color(0, 0, 0));
    // Both lines take this red when they are added, so it has to be set before AddLine. The
    // selected row must then show colour 5 in place of its own red, and the other row stays red.
    list.SetColor(2, Color(255, 0, 0));
    list.SetColor(1, Color(0, 255, 0));
    list.SetColor(5, Color(255, 255, 255));
    list.SetColor(4, Color(0, 0, 0, 0)); // an invisible box
    list.AddLine(L"WWWW", false);
    list.AddLine(L"WWWW", false);
    list.SetSelect(0);
    const int row = list.mRowHeight;
    list.Resize(0, 0, 200, 2 * row + 8);
    const PixelImage image = DrawList(list, 50, 50);
    EXPECT_GT(CountNear(image, 50, 54, 200, row, Pixel{255, 255, 255, 255}, 10), 10);
    EXPECT_EQ(CountNear(image, 50, 54, 200, row, Pixel{255, 0, 0, 255}, 10), 0);
    EXPECT_GT(CountNear(image, 50, 54 + row, 200, row, Pixel{255, 0, 0, 255}, 10), 10);
    // The outline covers the widget's edge pixels.
    EXPECT_EQ(image.At(50, 50), (Pixel{0, 255, 0, 255}));
    // The last pixel inside the widget: 50 + 200 - 1 = 249 across, and 50 + (2 * row + 8) - 1
    // down.
    EXPECT_EQ(image.At(249, 50 + 2 * row + 7), (Pixel{0, 255, 0, 255}));
}

TEST_F(ListDrawing, DrawingHandsBackTheColourClipAndColourise)
{
    std::unique_ptr<GalvorListWidget> list(MakeListWidget(3, &mListener));
    list->AddLine(L"a", false);
    list->AddLine(L"b", false);
    // A selection and the frame flag make Draw go through more than plain text, so more of its
    // colour and clip changes have to be undone.
    list->SetSelect(0);
    list->mFrame = true;
    list->Resize(0, 0, 200, 100);
    // Both values are tried because a Draw that simply left the flag at one fixed value would pass
    // with that value alone.
    for (bool colorize : {false, true}) {
        Graphics g(mG);
        g.SetClipRect(10, 20, 300, 400);
        g.SetColor(Color(1, 2, 3, 4));
        g.SetColorizeImages(colorize);
        // Read back after SetClipRect, so the comparison holds in whatever form Graphics stores
        // the rectangle.
        const TRect<int> clip = g.mClipRect;
        list->Draw(&g);
        EXPECT_EQ(g.mClipRect, clip);
        EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
        EXPECT_EQ(g.GetColorizeImages(), colorize);
    }
}

TEST_F(ListDrawing, RemovalFromTheManagerTellsTheListenerAndTheChildStaysInFront)
{
    GalvorListWidget names(4, nullptr, &mListener);
    GalvorListWidget scores(5, nullptr, nullptr);
    names.mChildList = &scores;
    scores.mParentList = &names;
    WidgetManager* manager = sApp->mWidgetManager;
    manager->AddWidget(&names);
    manager->AddWidget(&scores);
    // The child has to follow its parent: names moves forward, but scores must end up last in
    // mChildren, with names directly before it.
    manager->BringToFront(&names);
    ASSERT_EQ(manager->mChildren.back(), &scores);
    auto namesAt = std::find(manager->mChildren.begin(), manager->mChildren.end(), &names);
    ASSERT_NE(namesAt, manager->mChildren.end());
    EXPECT_EQ(*std::next(namesAt), &scores);
    // Scores has no listener of its own, and its removal is not reported to the parent's listener
    // either. Only removing names logs "closed 4".
    manager->RemoveWidget(&scores);
    EXPECT_TRUE(mListener.mLog.empty());
    manager->RemoveWidget(&names);
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"closed 4"}));
}

} // namespace
