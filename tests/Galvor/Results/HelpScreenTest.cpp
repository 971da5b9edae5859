// The help screen on the game's content: page turning with and without a
// board, the page heights, the layout, closing; its pages drawn on Mesa and
// written as pictures for a person to look at. The ribbons the tidbits page
// names are the colour the game draws them in.

#include "Galvor/Results/HelpScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Results/HelpWidget.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

class HelpScreenTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_HELP_ICONS_ID, IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DLG_BLUEFRAME_ID,
                    IMAGE_DLG_TEXTRECT_ID, IMAGE_DLG_LEFT_ARROW_BUTTON_ID, IMAGE_DLG_RIGHT_ARROW_BUTTON_ID,
                    IMAGE_MM_BUTTON_BLUE_ID, IMAGE_MM_QUORLS_BUTTON_PURPLE_ID, IMAGE_DLG_SCROLL_INDICATOR_ID,
                    FONT_OVERLOAD16OUTLINE_ID, FONT_PLAINOUTLINE_ID, FONT_OVERLOAD24GRAD1_ID,
                    FONT_OVERLOAD24GRAD_BLUE_ID, FONT_OVERLOAD24GRAD_PURPLE_ID, IMAGE_BLUERIBBON_ID,
                    IMAGE_DLG_ACEDRIBBON_ID, IMAGE_TINYBLUERIBBON_ID, IMAGE_TINYACEDRIBBON_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(LoadHelp());
        sApp->SetCurBoard(nullptr);
        // By day, whatever the clock says; one test also opens the evening's.
        GalvorAppStaging::SetEveningTheme(*sApp, false);
        mScreen = std::make_unique<HelpScreen>(sApp, false);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        sApp->mWidgetManager->AddWidget(mScreen.get());
    }

    void TearDown() override
    {
        if (mScreen && mScreen->mManager != nullptr)
            mScreen->mManager->RemoveWidget(mScreen.get());
        mScreen.reset();
        sApp->SetCurBoard(nullptr);
        RendererTest::TearDown();
    }

    // The screen lets the "Help" group go when it closes.
    static void LoadHelp()
    {
        ResourceManager* manager = sApp->mResourceManager;
        if (!manager->IsGroupLoaded("Help")) {
            ASSERT_TRUE(manager->LoadResources("Help"));
            ASSERT_TRUE(ExtractHelpResources(manager, true));
        }
    }

    int Page() const { return mScreen->mContent->GetCurPage(); }

    // A new screen in the given theme (its mode pictures are made as it is).
    void Reopen(bool evening)
    {
        mScreen->mManager->RemoveWidget(mScreen.get());
        mScreen.reset();
        ASSERT_NO_FATAL_FAILURE(LoadHelp());
        GalvorAppStaging::SetEveningTheme(*sApp, evening);
        mScreen = std::make_unique<HelpScreen>(sApp, false);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        sApp->mWidgetManager->AddWidget(mScreen.get());
    }

    PixelImage Draw()
    {
        mG.Clear();
        FlushGraphics();
        sApp->mWidgetManager->DrawScreen();
        return Capture();
    }

    void Write(const PixelImage& image, const std::string& name)
    {
        const std::string path = (std::filesystem::current_path() / name).string();
        ASSERT_TRUE(TandoTest::WritePicturePng(image, path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << name;
    }

    std::unique_ptr<HelpScreen> mScreen;
};

TEST_F(HelpScreenTest, OpensOnTheFirstPageLaidOutOnTheScreen)
{
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(mScreen->mPrevButton->mVisible);
    EXPECT_TRUE(mScreen->mNextButton->mVisible);
    EXPECT_EQ(mScreen->mHeader, L"How to Play");
    EXPECT_EQ(mScreen->mYesButton->mLabel, L"OK");
    EXPECT_EQ(mScreen->mScrollWidget->GetRect(), TRect<int>(48, 165, 928, 450));
    EXPECT_EQ(mScreen->mContent->mWidth, 976);
    DialogButton* ok = mScreen->mYesButton;
    EXPECT_EQ(ok->mX, (Tando::Layout().SCREEN_WIDTH - ok->mWidth) / 2);
    const Insets& bi = mScreen->mBackgroundInsets;
    const Insets& ci = mScreen->mContentInsets;
    EXPECT_EQ(ok->mY, Tando::Layout().SCREEN_HEIGHT - bi.mBottom - ci.mBottom - mScreen->mButtonHeight +
                          Tando::Layout().HELPSCREEN_BTN_Y);
}

TEST_F(HelpScreenTest, PagesSitInsideTheFrameAndOkStandsClearOfThePageButtons)
{
    // The frame is drawn at the content insets; the backdrop of the pages
    // lies inside it.
    const Insets& ci = mScreen->mContentInsets;
    const TRect<int> frame(ci.mLeft, ci.mTop, mScreen->mWidth - ci.mLeft - ci.mRight,
                           mScreen->mHeight - ci.mTop - ci.mBottom);
    const TRect<int> view = mScreen->mScrollWidget->GetRect();
    const TRect<int> backdrop(view.mX, view.mY - Tando::Layout().HELPSCREEN_SCROLL_INFLATE_OFFSET_Y, view.mWidth,
                              view.mHeight + 2 * Tando::Layout().HELPSCREEN_SCROLL_INFLATE_OFFSET_Y);
    EXPECT_LE(frame.mX, backdrop.mX);
    EXPECT_GE(frame.mX + frame.mWidth, backdrop.mX + backdrop.mWidth);
    EXPECT_LE(frame.mY, backdrop.mY);
    EXPECT_GE(frame.mY + frame.mHeight, backdrop.mY + backdrop.mHeight);

    // Previous and Next keep their outer edges and row; OK overlaps neither.
    const TRect<int> ok = mScreen->mYesButton->GetRect();
    const TRect<int> next = mScreen->mNextButton->GetRect();
    const TRect<int> prev = mScreen->mPrevButton->GetRect();
    EXPECT_EQ(prev.mX, Tando::Layout().HELPSCREEN_PREV_BTN_X);
    EXPECT_EQ(next.mX + next.mWidth, Tando::Layout().HELPSCREEN_NEXT_BTN_X + Tando::Layout().HELPSCREEN_BTN_W);
    EXPECT_EQ(prev.mY, Tando::Layout().HELPSCREEN_NEXT_BTN_Y);
    EXPECT_EQ(next.mY, Tando::Layout().HELPSCREEN_NEXT_BTN_Y);
    EXPECT_FALSE(ok.Intersects(next)) << next.mX;
    EXPECT_FALSE(ok.Intersects(prev)) << prev.mX + prev.mWidth;
    EXPECT_GT(prev.mWidth, 0);
    EXPECT_GT(next.mWidth, 0);
    EXPECT_LE(next.mX + next.mWidth, mScreen->mWidth);
    EXPECT_GE(ok.mX, 0);
    EXPECT_LE(ok.mY + ok.mHeight, Tando::Layout().SCREEN_HEIGHT);
}

TEST_F(HelpScreenTest, PagesTurnInTurnWithoutABoardAndSkipGameModesWithOne)
{
    struct Case {
        const char* name;
        bool board;
        std::vector<int> forward;  // pages after each Next from page 1
        std::vector<int> backward; // pages after each Previous from there
    };
    const std::vector<int> all = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<int> allBack = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const Case cases[] = {
        {"from the main menu", false, all, allBack},
        {"in a game", true, {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}, {12, 11, 10, 9, 8, 7, 6, 4, 3, 2, 1}},
    };
    char fakeBoard = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sApp->SetCurBoard(c.board ? reinterpret_cast<Board*>(&fakeBoard) : nullptr);
        mScreen->mContent->SetCurPage(1);
        for (int expected : c.forward) {
            mScreen->ButtonDepress(HelpScreen::NEXT_ID);
            ASSERT_EQ(Page(), expected);
            EXPECT_EQ(mScreen->mContent->mHeight, mScreen->GetScrollHeight(expected));
            EXPECT_EQ(mScreen->mScrollWidget->mScrollOffset.mY, 0.0f);
            EXPECT_EQ(mScreen->mNextButton->mVisible, expected != 13);
            EXPECT_TRUE(mScreen->mPrevButton->mVisible);
        }
        for (int expected : c.backward) {
            mScreen->ButtonDepress(HelpScreen::PREVIOUS_ID);
            ASSERT_EQ(Page(), expected);
            EXPECT_EQ(mScreen->mPrevButton->mVisible, expected != 1);
        }
    }
    sApp->SetCurBoard(nullptr);
}

TEST_F(HelpScreenTest, PageHeightsFollowThePanelBlocks)
{
    for (int page = 1; page <= 13; ++page) {
        SCOPED_TRACE(page);
        const int block = mScreen->GetScrollHeight(page) - HelpWidget::GetSummaryHeight(page);
        EXPECT_EQ(block, page >= 9 ? 920 : page == 7 ? 624 : 832);
        EXPECT_GT(HelpWidget::GetSummaryHeight(page), Res().FONT_PLAINOUTLINE->GetLineSpacing());
    }
}

TEST_F(HelpScreenTest, ScrolledDownPageTurnsBackToItsTop)
{
    mScreen->mScrollWidget->SetScrollOffset(TPoint<float>(0.0f, -200.0f), false);
    mScreen->ButtonDepress(HelpScreen::NEXT_ID);
    EXPECT_EQ(mScreen->mScrollWidget->mScrollOffset.mY, 0.0f);
    EXPECT_EQ(mScreen->mContent->mY, 0);
}

TEST_F(HelpScreenTest, OkClosesWithoutTurning)
{
    // The application owns the help screen it shows; OK hands it back to be
    // removed after the update.
    HelpScreen* screen = mScreen.release();
    GalvorAppStaging::SetCurHelpScreen(*sApp, screen);
    screen->ButtonDepress(Dialog::ButtonIdYes);
    EXPECT_EQ(screen->mContent->GetCurPage(), 1);
    EXPECT_EQ(sApp->CurHelpScreen(), nullptr);
    EXPECT_EQ(screen->mManager, nullptr);
    sApp->ProcessSafeDeleteList();
}

TEST_F(HelpScreenTest, TheApplicationShowsOneHelpScreenOverTheMenu)
{
    sApp->ShowHelpScreen(false, false);
    Widget* shown = sApp->CurHelpScreen();
    ASSERT_NE(dynamic_cast<HelpScreen*>(shown), nullptr);
    EXPECT_EQ(sApp->mWidgetManager->mFocusWidget, shown);
    sApp->ShowHelpScreen(false, true);
    EXPECT_EQ(sApp->CurHelpScreen(), shown);
    sApp->EndHelpScreen();
    EXPECT_EQ(sApp->CurHelpScreen(), nullptr);
    sApp->ProcessSafeDeleteList();
}

TEST_F(HelpScreenTest, PagesAreDrawnAndWrittenAsPictures)
{
    struct Shot {
        int page;
        const char* file;
        const wchar_t* title;
    };
    const Shot shots[] = {{1, "HelpScreen_Controls.png", L"Controls"},
                          {5, "HelpScreen_GameModes.png", L"Game Modes"},
                          {9, "HelpScreen_StyleShots.png", L"Style Shots"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.page);
        mScreen->mContent->SetCurPage(s.page);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        const PixelImage image = Draw();
        // The page title over the scroll view, the first panel's picture and
        // its text inside it.
        EXPECT_GT(SumRGB(image, 300, Tando::Layout().HELPSCREEN_TITLE_Y - 20, 424, 24), 0);
        const int top = Tando::Layout().HELPSCREEN_SCROLL_Y + HelpWidget::GetSummaryHeight(s.page);
        EXPECT_GT(SumRGB(image,
                         Tando::Layout().HELPSCREEN_SCROLL_INSET_W + Tando::Layout().HELPSCREEN_SUMMARY_ICON_GAP_X + 10,
                         top + 10, 100, 100),
                  0);
        EXPECT_GT(SumRGB(image, Tando::Layout().HELPSCREEN_SCROLL_INSET_W + Tando::Layout().HELPSCREEN_PANEL_RECT_X,
                         top, 300, 60),
                  0);
        Write(image, s.file);
    }
}

// The tidbits page scrolled to its end: the ace panel and the options panel
// show their pictures and their words inside the frame.
TEST_F(HelpScreenTest, TheTidbitsPageEndsInsideTheFrame)
{
    mScreen->mContent->SetCurPage(8);
    mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
    const int visible = mScreen->mScrollWidget->mHeight;
    const int end = mScreen->GetScrollHeight(8) - visible;
    ASSERT_GT(end, 0);
    mScreen->mScrollWidget->SetScrollOffset(TPoint<float>(0.0f, static_cast<float>(-end)), false);
    const PixelImage image = Draw();
    Write(image, "HelpScreen_TidbitsEnd.png");
    for (int panel = 2; panel < HelpWidget::GetPanelCount(8); ++panel) {
        SCOPED_TRACE(panel);
        const TRect<int> rect = HelpWidget::GetPanelRect2(panel, 8, false);
        const int top = Tando::Layout().HELPSCREEN_SCROLL_Y + rect.mY - end;
        ASSERT_GE(top, Tando::Layout().HELPSCREEN_SCROLL_Y);
        ASSERT_LE(top + rect.mHeight, Tando::Layout().HELPSCREEN_SCROLL_Y + visible);
        EXPECT_GT(SumRGB(image, Tando::Layout().HELPSCREEN_SCROLL_INSET_W + rect.mX, top, 300, 40), 0) << "words";
    }
}

// A colour the help may name a ribbon by, as a range of hues in degrees
// (from above to below wraps through red).
struct NamedHue {
    const wchar_t* name;
    int from, to;
};
const NamedHue NAMED_HUES[] = {
    {L"red", 345, 15}, {L"gold", 32, 62}, {L"green", 90, 150}, {L"blue", 195, 245}, {L"purple", 260, 300}};

// Of the clearly coloured pixels of a block, the share whose hue lies in the
// named colour's range; -1 when the block has none.
double ShareOfHue(const PixelImage& image, const TRect<int>& block, const NamedHue& colour)
{
    int coloured = 0, inRange = 0;
    for (int y = std::max(0, block.mY); y < std::min(image.height, block.mY + block.mHeight); ++y)
        for (int x = std::max(0, block.mX); x < std::min(image.width, block.mX + block.mWidth); ++x) {
            const TandoTest::Pixel p = image.At(x, y);
            const int hi = std::max({p.r, p.g, p.b});
            const int chroma = hi - std::min({p.r, p.g, p.b});
            if (chroma < 60)
                continue;
            double hue = hi == p.r   ? 60.0 * (p.g - p.b) / chroma
                         : hi == p.g ? 120.0 + 60.0 * (p.b - p.r) / chroma
                                     : 240.0 + 60.0 * (p.r - p.g) / chroma;
            if (hue < 0)
                hue += 360.0;
            ++coloured;
            inRange += colour.from <= colour.to ? hue >= colour.from && hue <= colour.to
                                                : hue >= colour.from || hue <= colour.to;
        }
    return coloured == 0 ? -1.0 : static_cast<double>(inRange) / coloured;
}

// The tidbits page's ribbon panels name each ribbon in the colour the game
// draws it: the rosette the results show and the small ribbon of the
// pickers, the details card and the board. That the panels' pictures are
// these very ribbons, HelpPictures finds.
TEST_F(HelpScreenTest, TheTidbitsNameEachRibbonInTheColourItIsDrawn)
{
    struct Case {
        int panel;
        Image* rosette;
        Image* tiny;
        const wchar_t* expected;
    };
    const Case cases[] = {{1, Res().IMAGE_BLUERIBBON, Res().IMAGE_TINYBLUERIBBON, L"blue"},
                          {2, Res().IMAGE_DLG_ACEDRIBBON, Res().IMAGE_TINYACEDRIBBON, L"gold"}};
    mScreen->mContent->SetCurPage(8);
    // The words as the page lays them out.
    std::vector<TandoTest::DrawnText> drawn;
    {
        TandoTest::RecordingFont font(&drawn);
        TandoTest::FontSwap swap({&Res().FONT_PLAINOUTLINE}, &font);
        Wipe();
        mScreen->mContent->Draw(&mG);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_NE(c.rosette, nullptr);
        ASSERT_NE(c.tiny, nullptr);
        const TRect<int> rect = HelpWidget::GetPanelRect2(c.panel, 8, false);
        std::wstring words;
        for (const TandoTest::DrawnText& d : drawn)
            if (d.y >= rect.mY && d.y < rect.mY + rect.mHeight)
                words += (words.empty() ? L"" : L" ") + d.text;
        // "... a bonus <colour> ribbon!"
        const size_t ribbon = words.find(L" ribbon");
        ASSERT_NE(ribbon, std::wstring::npos) << words;
        const size_t start = words.rfind(L' ', ribbon - 1) + 1;
        const std::wstring named = words.substr(start, ribbon - start);
        EXPECT_EQ(named, c.expected) << words;
        const NamedHue* hue = nullptr;
        for (const NamedHue& h : NAMED_HUES)
            if (named == h.name)
                hue = &h;
        ASSERT_NE(hue, nullptr) << "no colour named: " << words;

        // The ribbons as the game draws them.
        for (Image* picture : {c.rosette, c.tiny}) {
            Wipe();
            mG.DrawImage(picture, 0, 0);
            const PixelImage shot = Capture();
            EXPECT_GT(ShareOfHue(shot, TRect<int>(0, 0, picture->GetWidth(), picture->GetHeight()), *hue), 0.8)
                << picture->GetWidth() << "x" << picture->GetHeight();
        }
    }
}

TEST_F(HelpScreenTest, TheModePicturesCarryTheirLabelsByDayAndInTheEvening)
{
    // The first mode picture, centred in the first panel's picture box.
    const int top = Tando::Layout().HELPSCREEN_SCROLL_Y + HelpWidget::GetSummaryHeight(5);
    const int left = Tando::Layout().HELPSCREEN_SCROLL_INSET_W + Tando::Layout().HELPSCREEN_SUMMARY_ICON_GAP_X;
    const int box = Tando::Layout().HELPSCREEN_ICON_H;
    struct Theme {
        bool evening;
        Font** font;
        const char* file;
    };
    // The day's page is written by the test of all pages.
    const Theme themes[] = {{false, &Res().FONT_OVERLOAD24GRAD_BLUE, nullptr},
                            {true, &Res().FONT_OVERLOAD24GRAD_PURPLE, "HelpScreen_GameModesEvening.png"}};
    for (const Theme& theme : themes) {
        SCOPED_TRACE(theme.evening ? "evening" : "day");
        ASSERT_NE(*theme.font, nullptr);
        ASSERT_NO_FATAL_FAILURE(Reopen(theme.evening));
        mScreen->mContent->SetCurPage(5);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        const PixelImage labelled = Draw();
        if (theme.file)
            Write(labelled, theme.file);
        // The same pictures without their label font: only the labels go.
        Font* font = *theme.font;
        *theme.font = nullptr;
        ASSERT_NO_FATAL_FAILURE(Reopen(theme.evening));
        *theme.font = font;
        mScreen->mContent->SetCurPage(5);
        mScreen->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        const PixelImage bare = Draw();
        int inside = 0, outside = 0;
        for (int y = 0; y < labelled.height; ++y)
            for (int x = 0; x < labelled.width; ++x) {
                if (labelled.At(x, y) == bare.At(x, y))
                    continue;
                const bool first = x >= left && x < left + box && y >= top && y < top + box;
                ++(first ? inside : outside);
            }
        // A label of about a third of the picture's 144 x 81 pixels.
        EXPECT_GT(inside, 144 * 81 / 5);
        // The other labels fall in the other pictures, below the first box.
        EXPECT_GT(outside, 0);
    }
}

} // namespace
