// The text ticker: its timing states with fixed font metrics (the pauses at
// the start, on each line and on the last line, the wrap back to the first
// line, repeats, a same-height text keeping its place), and its drawing on
// Mesa with the game's font: the line shown, the wrap's copy, the pod
// window's rows and the clip handed back.

#include "Galvor/UIKit/MarqueeWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Text/Font.h"
#include "support/FixedMetricsFont.h"
#include "support/GameBundleApp.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::FixedMetricsFont;
using TandoTest::Pixel;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

// Consecutive states of the scroll offset, counting the state before the
// first update: each run is (offset, number of states it lasted).
std::vector<std::pair<int, int>> Runs(MarqueeWidget& ticker, int updates)
{
    std::vector<std::pair<int, int>> runs{{ticker.mScrollOffset, 1}};
    for (int i = 0; i < updates; ++i) {
        ticker.Update();
        if (ticker.mScrollOffset == runs.back().first)
            ++runs.back().second;
        else
            runs.emplace_back(ticker.mScrollOffset, 1);
    }
    return runs;
}

class MarqueeTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({FONT_OVERLOAD12OUTLINE_ID}); }

    // Ten characters to a line of the 100-pixel ticker, lines 20 high; a
    // start pause of 5, a pixel every 2 updates, 3 on a line, 7 on the last.
    std::unique_ptr<MarqueeWidget> Make(const std::wstring& text)
    {
        auto ticker = std::make_unique<MarqueeWidget>(&mFont, 5, 2, 3, 7, -1);
        ticker->Resize(0, 0, 100, 20);
        ticker->SetText(text, -1);
        return ticker;
    }

    FixedMetricsFont mFont{10, 16, 20};
};

TEST_F(MarqueeTest, TimingStatesOfTwoAndThreeLines)
{
    // A pause of p lasts p + (ticks per step - 1) states; each pixel 2.
    struct Case {
        std::wstring text;
        int textHeight;
        std::vector<std::pair<int, int>> stops; // offsets held longer than one step
    };
    const Case cases[] = {
        {L"aaaa bbbb cccc", 40, {{0, 6}, {20, 8}, {0, 6}}},
        {L"aaaa bbbb cccc dddd eeee", 60, {{0, 6}, {20, 4}, {40, 8}, {0, 6}}},
    };
    for (const Case& c : cases) {
        auto ticker = Make(c.text);
        ASSERT_NE(ticker->mImage, nullptr);
        EXPECT_EQ(ticker->mTextHeight, c.textHeight);
        const auto runs = Runs(*ticker, 6 + 8 + 4 + 2 * c.textHeight + 3);
        std::vector<std::pair<int, int>> stops;
        for (size_t i = 0; i + 1 < runs.size(); ++i) {
            if (runs[i].second != 2)
                stops.push_back(runs[i]);
        }
        EXPECT_EQ(stops, c.stops) << c.textHeight;
        // Every offset from 0 to the text height less one was shown in order.
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_EQ(runs[i].first, (runs[i - 1].first + 1) % c.textHeight);
    }
}

TEST_F(MarqueeTest, TheTextHeightCountsEveryLineWhateverTheFontsAscentPadding)
{
    for (int padding : {0, 2, 5}) {
        FixedMetricsFont font(10, 16, 20, padding);
        for (int lines = 1; lines <= 3; ++lines) {
            MarqueeWidget ticker(&font, 5, 2, 3, 7, -1);
            ticker.Resize(0, 0, 100, 20);
            std::wstring text = L"aaaa";
            for (int i = 1; i < lines; ++i)
                text += L"\naaaa";
            ticker.SetText(text, -1);
            ASSERT_NE(ticker.mImage, nullptr);
            EXPECT_EQ(ticker.mTextHeight, 20 * lines) << padding << " " << lines;
            EXPECT_EQ(ticker.mImage->GetHeight(), 20 * lines - padding);
        }
    }
}

TEST_F(MarqueeTest, ARepeatCountStopsOnTheLastLine)
{
    struct Case {
        int repeats;
        bool reset;
        int stopsAtArrival; // 0: never stops
    };
    const Case cases[] = {
        {-1, true, 0}, {0, false, 0}, // set but not reset: runs on
        {0, true, 1},  {1, true, 1},  {2, true, 2},
    };
    for (const Case& c : cases) {
        auto ticker = Make(L"aaaa bbbb cccc");
        ticker->SetRepeats(c.repeats);
        if (c.reset)
            ticker->Reset();
        int arrivals = 0;
        int held = 0;
        for (int i = 0; i < 1000; ++i) {
            const int before = ticker->mScrollOffset;
            ticker->Update();
            if (ticker->mScrollOffset == 20 && before == 19)
                ++arrivals;
            held = ticker->mScrollOffset == 20 ? held + 1 : 0;
        }
        if (c.stopsAtArrival == 0) {
            EXPECT_GT(arrivals, 5) << c.repeats;
            EXPECT_LT(held, 100) << c.repeats;
        } else {
            EXPECT_EQ(arrivals, c.stopsAtArrival) << c.repeats;
            EXPECT_GT(held, 800) << c.repeats;
            EXPECT_EQ(ticker->mRepeatsLeft, 0);
        }
    }
}

TEST_F(MarqueeTest, ARunningTickerStopsAfterSetRepeatsZeroAndReset)
{
    auto ticker = Make(L"aaaa bbbb cccc");
    Runs(*ticker, 30);
    ticker->SetRepeats(0);
    Runs(*ticker, 60);
    EXPECT_NE(ticker->mScrollOffset, 20); // still running past the last line
    ticker->Reset();
    Runs(*ticker, 200);
    EXPECT_EQ(ticker->mScrollOffset, 20);
    ticker->SetRepeats(1);
    ticker->Reset();
    Runs(*ticker, 20);
    EXPECT_GT(ticker->mScrollOffset, 20);
}

TEST_F(MarqueeTest, OneLineScrollsOutAndInAndNeverUsesTheEndPause)
{
    auto ticker = Make(L"aaaa");
    EXPECT_EQ(ticker->mTextHeight, 20);
    ticker->SetRepeats(3);
    ticker->Reset();
    const auto runs = Runs(*ticker, 3 * (6 + 2 * 19));
    for (const auto& run : runs) {
        if (run.first == 0)
            EXPECT_TRUE(run.second == 6 || &run == &runs.back()) << run.second;
        else
            EXPECT_TRUE(run.second == 2 || &run == &runs.back()) << run.first;
    }
    EXPECT_EQ(ticker->mRepeatsLeft, 3);
    // With no repeats left it stays still from the start.
    auto still = Make(L"aaaa");
    still->SetRepeats(0);
    still->Reset();
    EXPECT_EQ(Runs(*still, 500).size(), 1u);
}

TEST_F(MarqueeTest, ASameHeightTextKeepsItsPlaceAnotherRestartsWithTheStandardTimings)
{
    auto ticker = Make(L"aaaa bbbb cccc");
    Runs(*ticker, 20);
    const int offset = ticker->mScrollOffset;
    ASSERT_GT(offset, 0);
    MemoryImage* image = ticker->mImage;
    ticker->SetText(L"dddd eeee ffff", -1);
    EXPECT_EQ(ticker->mScrollOffset, offset);
    EXPECT_EQ(ticker->mImage, image);
    EXPECT_EQ(ticker->mTicksPerStep, 2);
    EXPECT_EQ(ticker->mStartPause, 5);

    ticker->SetText(L"cccc dddd eeee ffff gggg", -1);
    EXPECT_EQ(ticker->mScrollOffset, 0);
    EXPECT_EQ(ticker->mTextHeight, 60);
    EXPECT_EQ(ticker->mTicksPerStep, 3);
    EXPECT_EQ(ticker->mLinePause, 30);
    EXPECT_EQ(ticker->mStartPause, 240);
    EXPECT_EQ(ticker->mEndPause, 240);
    EXPECT_EQ(ticker->mPauseCountdown, 240);
    EXPECT_EQ(ticker->mStepCountdown, 3);
}

TEST_F(MarqueeTest, PausedNothingMovesAndWithoutAFontOrTextNothingIsMade)
{
    auto ticker = Make(L"aaaa bbbb cccc");
    ticker->Pause();
    EXPECT_EQ(Runs(*ticker, 100).size(), 1u);
    ticker->Resume();
    EXPECT_GT(Runs(*ticker, 100).size(), 1u);

    MarqueeWidget bare(nullptr, 240, 3, 30, 240, -1);
    bare.Resize(0, 0, 100, 20);
    bare.SetText(L"text", 0);
    EXPECT_EQ(bare.GetText(), L"text");
    EXPECT_EQ(bare.mImage, nullptr);
    EXPECT_EQ(Runs(bare, 50).size(), 1u);
}

TEST_F(MarqueeTest, PausedInAHoldTheSameHoldGoesOnWhenResumed)
{
    auto ticker = Make(L"aaaa bbbb cccc");
    ticker->SetRepeats(2);
    ticker->Reset();
    // Into the start pause of 5: two updates gone, the rest kept.
    ticker->Update();
    ticker->Update();
    const int countdown = ticker->mPauseCountdown;
    ASSERT_GT(countdown, 0);
    ticker->Pause();
    ticker->Pause();
    for (int i = 0; i < 50; ++i)
        ticker->Update();
    EXPECT_EQ(ticker->mPauseCountdown, countdown);
    EXPECT_EQ(ticker->mScrollOffset, 0);
    EXPECT_EQ(ticker->mRepeatsLeft, 2) << "the run is not restarted";
    ticker->Resume();
    ticker->Resume();
    int held = 0;
    while (ticker->mScrollOffset == 0 && held < 50) {
        ticker->Update();
        ++held;
    }
    // What was left of the hold, then the first pixel's other update.
    EXPECT_EQ(held, countdown + 1);
    EXPECT_EQ(ticker->mRepeatsLeft, 2);
}

// Drawing with the game's font, in the pod window's rows.
class MarqueeDrawing : public MarqueeTest {
protected:
    void SetUp() override
    {
        MarqueeTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(Res().FONT_OVERLOAD12OUTLINE, nullptr);
        mLine = Res().FONT_OVERLOAD12OUTLINE->GetHeight();
        mTop = Tando::Layout().BOARD_SCORE_POD_Y + Tando::Layout().BOARD_SCORE_POD_CLIP_OFFSET_Y;
    }

    std::unique_ptr<MarqueeWidget> MakeReal(const std::wstring& text, int height)
    {
        auto ticker = std::make_unique<MarqueeWidget>(Res().FONT_OVERLOAD12OUTLINE, 240, 3, 30, 240, -1);
        ticker->Resize(200, mTop, 300, height);
        ticker->SetText(text, -1);
        return ticker;
    }

    PixelImage Draw(MarqueeWidget& ticker, int y)
    {
        Wipe();
        Graphics g(mG);
        g.Translate(ticker.mX, y);
        ticker.Draw(&g);
        return Capture();
    }

    int mLine = 0;
    int mTop = 0;
};

TEST_F(MarqueeDrawing, TheLineAtTheOffsetShowsAndTheWrapBringsTheFirstLineBack)
{
    auto ticker = MakeReal(L"WWWWWWWW\ni", mLine);
    ASSERT_EQ(ticker->mTextHeight, 2 * mLine);
    const int window = std::min(mLine, Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT);

    const long first = SumRGB(Draw(*ticker, mTop), 200, mTop, 300, window);
    ticker->mScrollOffset = mLine;
    const PixelImage second = Draw(*ticker, mTop);
    EXPECT_GT(first, 4 * SumRGB(second, 200, mTop, 300, window));
    // Nothing outside the pod window's rows, whatever lies beyond the line.
    EXPECT_EQ(SumRGB(second, 0, 0, 1024, mTop), 0);
    EXPECT_EQ(SumRGB(second, 0, mTop + Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT, 1024, 100), 0);

    // Half way from the last line on: the copy of the first line rises into
    // the lower half of the window.
    ticker->mScrollOffset = mLine + mLine / 2;
    const PixelImage wrapping = Draw(*ticker, mTop);
    EXPECT_GT(SumRGB(wrapping, 200, mTop + mLine / 2, 300, window - mLine / 2), 0);

    // Paused, it still draws where it stands.
    ticker->Pause();
    ticker->mScrollOffset = 0;
    EXPECT_EQ(SumRGB(Draw(*ticker, mTop), 200, mTop, 300, window), first);
    // Away from the pod window's rows nothing is seen.
    EXPECT_EQ(SumRGB(Draw(*ticker, 300), 0, 0, 1024, 768), 0);
}

TEST_F(MarqueeDrawing, ATextNoTallerThanTheWidgetIsDrawnOnceUnscrolled)
{
    auto ticker = MakeReal(L"WWW", mLine + 4);
    const long still = SumRGB(Draw(*ticker, mTop), 200, mTop, 300, Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT);
    EXPECT_GT(still, 0);
    ticker->mScrollOffset = mLine / 2;
    EXPECT_EQ(SumRGB(Draw(*ticker, mTop), 200, mTop, 300, Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT), still);
}

TEST_F(MarqueeDrawing, DrawingHandsBackTheClip)
{
    auto ticker = MakeReal(L"WWWWWWWW\ni", mLine);
    for (int offset : {0, mLine}) {
        ticker->mScrollOffset = offset;
        Graphics g(mG);
        g.SetClipRect(5, 300, 600, 200);
        const TRect<int> clip = g.mClipRect;
        const float transY = g.mTransY;
        ticker->Draw(&g);
        EXPECT_EQ(g.mClipRect, clip);
        EXPECT_EQ(g.mTransY, transY);
    }
}

// The board's score pods, with the bundle's pod font: a label and its number
// are two lines, and the pod's window shows one line at a time, so a number
// never stands beside the next label.
class ScorePodDrawing : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite() { OpenBundle({FONT_SMALL_DISP_ID}); }

    // Made and placed as the board makes its right pod.
    static std::unique_ptr<MarqueeWidget> MakePod(const std::wstring& text)
    {
        auto pod = std::make_unique<MarqueeWidget>(Res().FONT_SMALL_DISP, 240, 3, 30, 240, -1);
        pod->Resize(Tando::Layout().BOARD_RIGHT_SCORE_POD_X, Tando::Layout().BOARD_SCORE_POD_Y,
                    Tando::Layout().BOARD_SCORE_POD_WIDTH, Tando::Layout().BOARD_SCORE_POD_HEIGHT);
        pod->SetText(text, 0);
        return pod;
    }

    long Window(MarqueeWidget& pod)
    {
        Wipe();
        Graphics g(mG);
        g.Translate(pod.mX, pod.mY);
        pod.Draw(&g);
        return SumRGB(Capture(), pod.mX,
                      Tando::Layout().BOARD_SCORE_POD_Y + Tando::Layout().BOARD_SCORE_POD_CLIP_OFFSET_Y, pod.mWidth,
                      Tando::Layout().BOARD_SCORE_POD_CLIP_HEIGHT);
    }
};

TEST_F(ScorePodDrawing, EachLineOfThePodShowsAlone)
{
    ASSERT_NE(Res().FONT_SMALL_DISP, nullptr);
    const std::vector<std::wstring> lines = {L"Ace Score", L"60,000", L"Total Score", L"0"};
    auto pod = MakePod(lines[0] + L"\n" + lines[1] + L"\n" + lines[2] + L"\n" + lines[3]);
    ASSERT_EQ(pod->mTextHeight, 4 * pod->mLineHeight) << "a line wrapped in the pod";
    if (::testing::Test::HasFailure())
        return;
    // Resting on a line (the last one is where a finished level leaves it),
    // the window holds what that line alone would show.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        pod->mScrollOffset = static_cast<int>(i) * pod->mLineHeight;
        const long shown = Window(*pod);
        const long alone = Window(*MakePod(lines[i]));
        EXPECT_GT(alone, 0);
        EXPECT_NEAR(shown, alone, alone / 50);
    }
    Wipe();
    Graphics g(mG);
    g.Translate(pod->mX, pod->mY);
    pod->mScrollOffset = 3 * pod->mLineHeight;
    pod->Draw(&g);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(Capture(), "ScorePod-LastLine").empty());
}

} // namespace
