// The text calls of the drawing context, over a small font that records what
// it is asked to draw: runs and colours, justification, clipping, word
// wrapping with its heights and out values, and very long texts.

#include "TandoAppFramework/Graphics/Graphics.h"

#include "TandoAppFramework/Text/Font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using Tando::Color;
using Tando::Font;
using Tando::Graphics;
using Tando::TRect;

namespace {

// x and y are stored just as DrawString received them, so a test can tell the caller's own
// coordinates from translated ones.
struct DrawCall {
    int x;
    int y;
    std::wstring text;
    Color color;
};

// Every character is 10 wide except those given; a space is 5, a newline 0.
// Ascent 15, padding 0, height 20: descent 5, line spacing 20.
class RecordingFont : public Font {
public:
    // The ascent padding is not set here; HeightsOfWrappedText gives it a value of its own. With
    // these numbers a single line is 15 + 5 = 20 high, the sum from which the expected heights
    // below are built.
    RecordingFont()
    {
        mAscent = 15;
        mHeight = 20;
        mWidths[L' '] = 5;
        mWidths[L'\n'] = 0;
    }

    // prev is the character to the left, or 0 at the start of a text, where no pair can apply. The
    // pair's value is added to the plain width: with {a, b} set to -5, a 'b' after an 'a' takes 10
    // - 5 = 5.
    int CharWidthKern(wchar_t ch, wchar_t prev) override
    {
        auto it = mWidths.find(ch);
        int w = it != mWidths.end() ? it->second : 10;
        auto kern = mKerning.find({prev, ch});
        if (prev != 0 && kern != mKerning.end())
            w += kern->second;
        return w;
    }

    // Adds up CharWidthKern, so a whole text measures the same as its characters taken one by one
    // with their left neighbours. An empty text is 0 wide.
    int StringWidth(const std::wstring& text) override
    {
        int w = 0;
        wchar_t prev = 0;
        for (wchar_t c : text) {
            w += CharWidthKern(c, prev);
            prev = c;
        }
        return w;
    }

    // The Graphics and the rectangle are ignored, and nothing is clipped here. A call that is
    // absent from mCalls was therefore held back before it reached the font.
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const TRect<int>&) override
    {
        mCalls.push_back({x, y, text, color});
    }

    // The copy takes along the widths, the kerning and the calls recorded so far, then records on
    // its own: text drawn with it does not show up in this font's mCalls. The new object is the
    // receiver's to delete.
    Font* Duplicate() override { return new RecordingFont(*this); }

    // Joins the runs in call order. Run and line boundaries are lost, so tests that care about
    // them look at mCalls instead.
    std::wstring DrawnText() const
    {
        std::wstring all;
        for (const DrawCall& call : mCalls)
            all += call.text;
        return all;
    }

    std::map<wchar_t, int> mWidths;
    // The key is (left, right), so a value for {a, b} says nothing about {b, a}.
    std::map<std::pair<wchar_t, wchar_t>, int> mKerning;
    std::vector<DrawCall> mCalls;
};

class GraphicsTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test framework builds a new fixture for each test, so changed widths and recorded
        // calls do not carry over. SetFont is given the address of a member, and mFont is declared
        // before mG so that it is destroyed after it.
        mG.SetFont(&mFont);
        mG.SetColor(kStart);
    }

    // The alpha of 128 is deliberate in the checks: a colour code replaces red, green and blue,
    // and a result that still has 128 shows that the alpha was kept.
    static constexpr Color kStart{10, 20, 30, 128};
    RecordingFont mFont;
    Graphics mG;
};

TEST_F(GraphicsTextTest, DrawStringWithoutFontDrawsNothing)
{
    mG.SetFont(nullptr);
    mG.DrawString(L"abc", 10, 100);
    mG.DrawString(std::wstring(L"abc"), 10, 100);
    // The cast selects the overload for a character pointer, here with a null text as well as no
    // font.
    mG.DrawString(static_cast<const wchar_t*>(nullptr), 10, 100);
    EXPECT_TRUE(mFont.mCalls.empty());
}

TEST_F(GraphicsTextTest, DrawStringPassesUntranslatedPositionColourAndText)
{
    mG.Translate(7, 3);
    mG.DrawString(L"abc", 10, 100);
    ASSERT_EQ(mFont.mCalls.size(), 1u);
    EXPECT_EQ(mFont.mCalls[0].x, 10);
    EXPECT_EQ(mFont.mCalls[0].y, 100);
    EXPECT_EQ(mFont.mCalls[0].text, L"abc");
    EXPECT_EQ(mFont.mCalls[0].color, kStart);
}

TEST_F(GraphicsTextTest, DrawStringSkipsBaselinesOutsideTheClip)
{
    // Clip rows 100..149, ascent 15: a baseline draws from 100 up to 164.
    mG.SetClipRect(0, 100, 1024, 50);
    // The last row a text can touch is found from its top, y - 15: 164 - 15 = 149 is still inside,
    // 165 - 15 = 150 is not. The translation counts in this test although the font is handed the
    // bare y: 90 + 10 = 100 draws, 90 + 9 = 99 does not.
    const struct {
        int y;
        int translateY;
        bool drawn;
    } cases[] = {
        {99, 0, false}, {100, 0, true}, {164, 0, true}, {165, 0, false}, {90, 10, true}, {90, 9, false},
    };
    for (const auto& c : cases) {
        // A copy per case keeps the translations from adding up. It has the clip and the font of
        // mG, so its calls still land in mFont.
        Graphics g(mG);
        g.Translate(0, c.translateY);
        mFont.mCalls.clear();
        g.DrawString(L"x", 0, c.y);
        EXPECT_EQ(!mFont.mCalls.empty(), c.drawn) << "y " << c.y << " translate " << c.translateY;
    }
}

TEST_F(GraphicsTextTest, DrawStringThroughAnEmptyClipDrawsNothing)
{
    // The row test alone would let this text through, since 5 is not above row 0 and its top, 5 -
    // 15 = -10, is above the bottom. An empty clip has to be refused for being empty.
    mG.SetClipRect(0, 0, 0, 0);
    mG.DrawString(L"abc", 0, 5);
    EXPECT_TRUE(mFont.mCalls.empty());
}

TEST_F(GraphicsTextTest, ColourCodeSplitsTheTextIntoRuns)
{
    // The arguments after the position are width, justification, whether to draw, offset, length
    // and the colour for oldclr. The code itself takes no width: the second run starts at 5 + 20 =
    // 25, and the total is four characters, 40.
    int w = mG.WriteString(L"ab^FF0000^cd", 5, 50, -1, -1, true, 0, -1, -1);
    EXPECT_EQ(w, 40);
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[0].text, L"ab");
    EXPECT_EQ(mFont.mCalls[0].x, 5);
    EXPECT_EQ(mFont.mCalls[0].color, kStart);
    EXPECT_EQ(mFont.mCalls[1].text, L"cd");
    EXPECT_EQ(mFont.mCalls[1].x, 25);
    EXPECT_EQ(mFont.mCalls[1].color, Color(255, 0, 0, 128));
    // The colour is left at that of the last code.
    EXPECT_EQ(mG.GetColor(), Color(255, 0, 0, 128));
}

TEST_F(GraphicsTextTest, WithColourCodesOffEveryCaretIsACharacter)
{
    mG.mWriteColoredString = false;
    int w = mG.WriteString(L"ab^FF0000^cd", 0, 50, -1, -1, true, 0, -1, -1);
    EXPECT_EQ(w, 120);
    ASSERT_EQ(mFont.mCalls.size(), 1u);
    EXPECT_EQ(mFont.mCalls[0].text, L"ab^FF0000^cd");
    EXPECT_EQ(mG.GetColor(), kStart);
}

TEST_F(GraphicsTextTest, ColourCodeReadingRules)
{
    // A doubled caret is one caret. Otherwise a caret takes eight characters, and the eighth is
    // not compared with a caret: '?' and '7' end a code too. A code cut short by the end of the
    // text is dropped and leaves the colour alone. The digits are read as one number: "oldclq"
    // contains the hex digits d and c, yet gives black because reading stops at the 'o'.
    const struct {
        const wchar_t* text;
        int oldColor;
        std::wstring drawn; // all runs joined
        int width;
        Color after;
    } cases[] = {
        {L"a^^b", -1, L"a^b", 30, kStart},
        {L"^^", -1, L"^", 10, kStart},
        {L"^zzzzzz^x", -1, L"x", 10, Color(0, 0, 0, 128)},
        {L"abc^12", -1, L"abc", 30, kStart},
        {L"ab^123456", -1, L"ab", 20, kStart},
        {L"ab^1234567", -1, L"ab", 20, Color(0x12, 0x34, 0x56, 128)},
        {L"^0a0B0c?x", -1, L"x", 10, Color(0x0A, 0x0B, 0x0C, 128)},
        {L"^oldclq^x", -1, L"x", 10, Color(0, 0, 0, 128)},
        {L"^FF0000^a^oldclr^b", 0x00112233, L"ab", 20, Color(0x11, 0x22, 0x33, 128)},
        {L"^FF0000^a^oldclr^b", -1, L"ab", 20, kStart},
    };
    for (const auto& c : cases) {
        // WriteString leaves the colour of the last code behind, so without this a case would
        // start from the colour of the one before it.
        mG.SetColor(kStart);
        mFont.mCalls.clear();
        int w = mG.WriteString(c.text, 0, 50, -1, -1, true, 0, -1, c.oldColor);
        EXPECT_EQ(mFont.DrawnText(), c.drawn) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(mG.GetColor(), c.after) << c.text;
    }
}

TEST_F(GraphicsTextTest, MeasuringDrawsNothingAndKeepsTheColour)
{
    // With drawing off the codes are still skipped when measuring, which gives the same 40 as the
    // drawing call, but they are not applied to the colour.
    int w = mG.WriteString(L"ab^FF0000^cd", 0, 50, -1, -1, false, 0, -1, -1);
    EXPECT_EQ(w, 40);
    EXPECT_TRUE(mFont.mCalls.empty());
    EXPECT_EQ(mG.GetColor(), kStart);
}

TEST_F(GraphicsTextTest, JustificationPlacesTheTextInTheWidth)
{
    // The width of 1 makes the remainder odd: 100 - 41 = 59. Centred text moves by 59 / 2 = 29 and
    // right-justified text by 59. An unknown justification such as 7 behaves like -1, on the left.
    mFont.mWidths[L'i'] = 1; // "aaaai" is 41 wide
    const struct {
        int justification;
        int x;
    } cases[] = {{-1, 100}, {0, 129}, {1, 159}, {7, 100}};
    for (const auto& c : cases) {
        mFont.mCalls.clear();
        int w = mG.WriteString(L"aaaai", 100, 50, 100, c.justification, true, 0, -1, -1);
        EXPECT_EQ(w, 41);
        ASSERT_EQ(mFont.mCalls.size(), 1u);
        EXPECT_EQ(mFont.mCalls[0].x, c.x) << "justification " << c.justification;
    }
    // Half of an odd remainder is cut toward zero, also when the text is wider.
    mFont.mCalls.clear();
    // The remainder is 0 - 41 = -41, and half of it cut toward zero is -20, giving 80. Rounding
    // down would give 79.
    mG.WriteString(L"aaaai", 100, 50, 0, 0, true, 0, -1, -1);
    EXPECT_EQ(mFont.mCalls.at(0).x, 80);
}

TEST_F(GraphicsTextTest, OffsetAndLengthSelectTheCharacters)
{
    // A length of -1, or one past the end, means the rest of the text. A negative offset counts as
    // 0 and does not shorten the length, so {-3, 2} gives "ab". The largest int checks that the
    // length is limited without first adding the offset to it, which would overflow.
    const struct {
        int offset;
        int length;
        std::wstring drawn;
    } cases[] = {
        {2, 3, L"cde"}, {2, -1, L"cdefg"}, {2, 10, L"cdefg"}, {0, 0, L""},
        {7, 2, L""},    {50, 2, L""},      {-3, 2, L"ab"},    {2, 2147483647, L"cdefg"},
    };
    for (const auto& c : cases) {
        mFont.mCalls.clear();
        int w = mG.WriteString(L"abcdefg", 0, 50, -1, -1, true, c.offset, c.length, -1);
        EXPECT_EQ(mFont.DrawnText(), c.drawn) << c.offset << " " << c.length;
        EXPECT_EQ(w, static_cast<int>(c.drawn.size()) * 10);
    }
}

TEST_F(GraphicsTextTest, DrawStringColorRestoresTheStartColourOnOldclr)
{
    // Both codes are free of width, so "ef" starts at 3 + 40 = 43. With -1 as the last argument,
    // oldclr brings back the colour that was set before the call.
    int w = mG.DrawStringColor(L"ab^00FF00^cd^oldclr^ef", 3, 40, -1);
    EXPECT_EQ(w, 60);
    ASSERT_EQ(mFont.mCalls.size(), 3u);
    EXPECT_EQ(mFont.mCalls[1].color, Color(0, 255, 0, 128));
    EXPECT_EQ(mFont.mCalls[2].text, L"ef");
    EXPECT_EQ(mFont.mCalls[2].x, 43);
    EXPECT_EQ(mFont.mCalls[2].color, kStart);
}

TEST_F(GraphicsTextTest, RunsLongerThanTheOldFixedBufferAreWrittenWhole)
{
    std::wstring text(10000, L'a');
    int w = mG.WriteString(text, 0, 50, -1, -1, true, 0, -1, -1);
    EXPECT_EQ(w, 100000);
    ASSERT_EQ(mFont.mCalls.size(), 1u);
    EXPECT_EQ(mFont.mCalls[0].text, text);

    // A code after 6000 characters still splits the text where it stands.
    std::wstring coded = std::wstring(6000, L'a') + L"^FF0000^" + std::wstring(5000, L'b');
    mFont.mCalls.clear();
    w = mG.WriteString(coded, 0, 50, -1, -1, true, 0, -1, -1);
    EXPECT_EQ(w, 110000);
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[0].text.size(), 6000u);
    EXPECT_EQ(mFont.mCalls[1].text, std::wstring(5000, L'b'));
    EXPECT_EQ(mFont.mCalls[1].x, 60000);
}

TEST_F(GraphicsTextTest, LineWriterCutsAtTheLimit)
{
    const wchar_t* text = L"hello world";
    // The limit is a position in the whole text, not a count from the offset: a line starting at 6
    // has nothing left under a limit of 6 or 3. The result -1 means that no character was written,
    // which a caller can tell from a width.
    const struct {
        int offset;
        int length;
        int limit;
        int result;
        std::wstring drawn;
    } cases[] = {
        {0, 11, 5, 50, L"hello"}, {0, 11, 11, 105, L"hello world"}, {6, 5, 6, -1, L""}, {6, 5, 3, -1, L""},
        {0, 0, 10, -1, L""},
    };
    for (const auto& c : cases) {
        mFont.mCalls.clear();
        int r = Tando::WriteWordWrappedHelper(&mG, text, 0, 50, 500, -1, true, c.offset, c.length, -1, c.limit);
        EXPECT_EQ(r, c.result) << c.offset << " " << c.length << " " << c.limit;
        EXPECT_EQ(mFont.DrawnText(), c.drawn);
    }
    EXPECT_EQ(Tando::WriteWordWrappedHelper(&mG, nullptr, 0, 0, 0, -1, true, 0, 3, -1, 10), -1);
}

TEST_F(GraphicsTextTest, WrapsAtTheLastSpaceThatFits)
{
    // "one tw" is 55 wide: "one two" breaks before "two".
    int maxWidth = 0;
    int lines = 0;
    // The arguments after the text are line spacing, justification, widest line, character limit,
    // last width and line count; -1 asks for the default and null skips an out value. The first
    // baseline is 20 + 15 = 35 and the next is one spacing of 20 lower. The rectangle's height of
    // 0 does not cut anything.
    int h = mG.WriteWordWrapped(TRect<int>(10, 20, 55, 0), L"one two", -1, -1, &maxWidth, -1, nullptr, &lines);
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[0].text, L"one");
    EXPECT_EQ(mFont.mCalls[0].x, 10);
    EXPECT_EQ(mFont.mCalls[0].y, 35);
    EXPECT_EQ(mFont.mCalls[1].text, L"two");
    EXPECT_EQ(mFont.mCalls[1].y, 55);
    EXPECT_EQ(lines, 2);
    // The reported width can exceed the rectangle's 55, although both drawn lines are 30 wide, so
    // it must not be read as the width of the longest line.
    EXPECT_GE(maxWidth, 56);
    EXPECT_EQ(h, 15 + 5 + 20);
    EXPECT_EQ(mG.GetColor(), kStart);
}

TEST_F(GraphicsTextTest, WrapLayoutTable)
{
    const struct {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
        int lineCount; // 0: not checked
    } cases[] = {
        // A word wider than the line is cut before the character that does not fit.
        {L"abcdefgh", 35, {L"abc", L"def", L"gh"}, 3},
        // At least one character stays on a line.
        {L"abc", 5, {L"a", L"b", L"c"}, 0},
        // Spaces after a break are skipped.
        {L"ab    cd", 25, {L"ab ", L"cd"}, 2},
        {L"ab\ncd", 500, {L"ab", L"cd"}, 2},
        {L"a\n\nb", 500, {L"a", L"", L"b"}, 3},
        // Colour codes take no room.
        {L"ab^FF0000^cd", 40, {L"abcd"}, 1},
        {L"", 100, {}, 1},
    };
    // Several colour runs may share a line, so calls are grouped by baseline. The first baseline
    // is 15, which leaves -1 free to mean "no line yet". For "a\n\nb" the calls are at 15 and 55:
    // 55 > 15 + 20 adds one empty line, lastY becomes 35, and the loop stops because 55 is not
    // more than 55.
    for (const auto& c : cases) {
        mFont.mCalls.clear();
        int lines = 0;
        mG.WriteWordWrapped(TRect<int>(0, 0, c.width, 0), c.text, -1, -1, nullptr, -1, nullptr, &lines);
        std::vector<std::wstring> drawn;
        int lastY = -1;
        for (const DrawCall& call : mFont.mCalls) {
            if (call.y != lastY) {
                // Lines that write nothing still take their place.
                while (lastY != -1 && call.y > lastY + 20) {
                    drawn.push_back(L"");
                    lastY += 20;
                }
                drawn.push_back(call.text);
                lastY = call.y;
            } else {
                drawn.back() += call.text;
            }
        }
        EXPECT_EQ(drawn, c.lines) << c.text;
        if (c.lineCount != 0) {
            EXPECT_EQ(lines, c.lineCount) << c.text;
        }
    }
}

TEST_F(GraphicsTextTest, WrappedColourCodesCarryToTheNextLineAndOldclrMeansTheStartColour)
{
    mG.SetColor(Color::White);
    // In 25 pixels the lines are "ab", "cd" and "ef". Opaque white has all 32 bits set, which as
    // an int is -1, so the start colour has to survive being equal to the marker.
    mG.WriteWordWrapped(TRect<int>(0, 0, 25, 0), L"^FF0000^ab cd ^oldclr^ef", -1, -1, nullptr, -1, nullptr, nullptr);
    ASSERT_EQ(mFont.mCalls.size(), 3u);
    EXPECT_EQ(mFont.mCalls[0].color, Color(255, 0, 0, 255));
    EXPECT_EQ(mFont.mCalls[1].text, L"cd");
    EXPECT_EQ(mFont.mCalls[1].color, Color(255, 0, 0, 255));
    // Opaque white is not taken for "the colour at the call" (-1) by mistake.
    EXPECT_EQ(mFont.mCalls[2].text, L"ef");
    EXPECT_EQ(mFont.mCalls[2].color, Color::White);
    EXPECT_EQ(mG.GetColor(), Color::White);
}

TEST_F(GraphicsTextTest, HeightsOfWrappedText)
{
    mFont.mAscentPadding = 2; // baseline offset 13
    // The height is 13 + 5 plus one line spacing for each line after the first. A final newline
    // opens another line, and an empty text comes out one spacing below a single line: 13 + 5 - 20
    // = -2.
    const struct {
        const wchar_t* text;
        int lineSpacing;
        int height;
    } cases[] = {
        {L"", -1, 13 + 5 - 20},       {L"ab", -1, 13 + 5},          {L"ab\n", -1, 13 + 5 + 20},
        {L"ab\ncd", -1, 13 + 5 + 20}, {L"ab\ncd", 30, 13 + 5 + 30}, {L"ab cd ef", -1, 13 + 5 + 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            mG.WriteWordWrapped(TRect<int>(0, 0, 25, 0), c.text, c.lineSpacing, -1, nullptr, -1, nullptr, nullptr),
            c.height)
            << c.text;
    }
}

TEST_F(GraphicsTextTest, LimitDrawsOnlyTheFirstCharactersOfTheWholeLayout)
{
    int h = mG.WriteWordWrapped(TRect<int>(0, 0, 500, 0), L"hello world", -1, -1, nullptr, 5, nullptr, nullptr);
    EXPECT_EQ(mFont.DrawnText(), L"hello");
    EXPECT_EQ(h, 20);

    // Wrapped: the lines past the limit are not drawn.
    mFont.mCalls.clear();
    // The limit counts characters of the source, including the space lost at the break: "one", the
    // space and "t" make five.
    h = mG.WriteWordWrapped(TRect<int>(0, 0, 55, 0), L"one two six", -1, -1, nullptr, 5, nullptr, nullptr);
    EXPECT_EQ(mFont.DrawnText(), L"onet");
    // The last line lies wholly past the limit and adds no height.
    EXPECT_EQ(h, 40);
}

TEST_F(GraphicsTextTest, LastWidthIndentsTheFirstLineAndReportsTheLast)
{
    // The value goes in as the indent of the first line and comes out as the width of the last.
    // Here "de fgh" is 20 + 5 + 30 = 55.
    int last = 20;
    int h = mG.WriteWordWrapped(TRect<int>(0, 0, 60, 0), L"abc de fgh", -1, -1, nullptr, -1, &last, nullptr);
    // 20 + "abc de" (55) passes 60: "abc" on the indented line, then "de fgh".
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[0].text, L"abc");
    EXPECT_EQ(mFont.mCalls[0].x, 20);
    EXPECT_EQ(mFont.mCalls[1].text, L"de fgh");
    EXPECT_EQ(mFont.mCalls[1].x, 0);
    EXPECT_EQ(last, 55);
    EXPECT_EQ(h, 40);

    // After a final newline the last line is empty, so 0 comes back and neither the 7 nor the
    // width of "ab" remains.
    last = 7;
    mG.WriteWordWrapped(TRect<int>(0, 0, 60, 0), L"ab\n", -1, -1, nullptr, -1, &last, nullptr);
    EXPECT_EQ(last, 0);
}

TEST_F(GraphicsTextTest, WrappedLinesAreJustifiedInTheRectangle)
{
    mG.WriteWordWrapped(TRect<int>(100, 0, 60, 0), L"ab cd", -1, 0, nullptr, -1, nullptr, nullptr);
    ASSERT_EQ(mFont.mCalls.size(), 1u);
    EXPECT_EQ(mFont.mCalls[0].x, 100 + (60 - 45) / 2);
    mFont.mCalls.clear();
    mG.WriteWordWrapped(TRect<int>(100, 0, 60, 0), L"ab cd", -1, 1, nullptr, -1, nullptr, nullptr);
    EXPECT_EQ(mFont.mCalls.at(0).x, 115);
}

TEST_F(GraphicsTextTest, KerningDecidesWhatFits)
{
    // Without the pair "abb" would be 30 wide and be cut in two, giving three calls. Measuring
    // must therefore pass the left neighbour for each character, not add plain widths.
    mFont.mKerning[{L'a', L'b'}] = -5;
    mG.WriteWordWrapped(TRect<int>(0, 0, 25, 0), L"x abb", -1, -1, nullptr, -1, nullptr, nullptr);
    // "abb" is 10 + 5 + 10 = 25 with the pair, so it stays whole.
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[1].text, L"abb");
}

TEST_F(GraphicsTextTest, LinesBelowTheClipAreNotWrittenButStillCount)
{
    mG.SetClipRect(0, 0, 1024, 30);
    int lines = 0;
    int h = mG.WriteWordWrapped(TRect<int>(0, 0, 25, 0), L"ab cd ef gh", -1, -1, nullptr, -1, nullptr, &lines);
    // Baselines 15 and 35 pass the test (below the clip's bottom plus one
    // line spacing); 55 does not; the last line is always written and
    // skipped by DrawString's own test.
    EXPECT_EQ(mFont.DrawnText(), L"abcd");
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(h, 15 + 5 + 60);
}

TEST_F(GraphicsTextTest, GetWordWrappedHeightDrawsNothing)
{
    int maxWidth = 0;
    EXPECT_EQ(mG.GetWordWrappedHeight(25, L"ab cd", -1, &maxWidth, -1), 15 + 5 + 20);
    EXPECT_GE(maxWidth, 26);
    EXPECT_TRUE(mFont.mCalls.empty());
    // Line spacing applies between lines, so a value of 7 leaves the height of a single line at
    // 20.
    EXPECT_EQ(mG.GetWordWrappedHeight(500, L"ab cd", 7, nullptr, -1), 20);
}

TEST_F(GraphicsTextTest, LongWrappedTextsLayOutWhole)
{
    // One 10000-character word: 1000 lines of 10 characters.
    std::wstring word(10000, L'a');
    int lines = 0;
    int h = mG.WriteWordWrapped(TRect<int>(0, 0, 100, 0), word, -1, -1, nullptr, -1, nullptr, &lines);
    EXPECT_EQ(lines, 1000);
    EXPECT_EQ(h, 20 + 999 * 20);

    // Words of four letters: "aaaa " is 45; two words fit in 100.
    std::wstring words;
    for (int i = 0; i < 2500; ++i)
        words += L"aaaa ";
    // After two words and their spaces a line is at 90, and a third word passes 100 at its second
    // letter, so the break falls before it. That makes 1250 lines; the space at the very end does
    // not open another one.
    EXPECT_EQ(mG.GetWordWrappedHeight(100, words, -1, nullptr, -1), 20 + 1249 * 20);
    EXPECT_EQ(mG.StringWidth(word), 100000);
}

} // namespace
