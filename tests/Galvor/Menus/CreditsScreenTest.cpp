// The credits page on the generated bundle: the marker rule and the
// widget's height, the lines' colours and places, the layout, BACK, and
// its picture for a person to look at.

#include "Galvor/Menus/CreditsScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/CreditsWidget.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/MenuBundleFixture.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Makes one entry of the credits list. In these tests 1 goes with a heading and 0 with a name; the
// default -1 is used for the title and the blank lines.
StoryData Line(const wchar_t* text, int number = -1)
{
    StoryData data;
    data.mText = text;
    data.mNumber = number;
    return data;
}

// Tests put their own lines in the application's live credits list. SetUp keeps a copy and
// TearDown puts it back, so a test may overwrite the list freely.
class CreditsScreenTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite()
    {
        OpenMenus();
        // The stages must be loaded before List can reach stage 10. The check is needed because a
        // failed opening does not stop this function by itself.
        if (sApp != nullptr)
            sApp->Stages()->Load(nullptr);
    }

    void SetUp() override
    {
        MenuBundleTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // List would go on to use an application that may not be there.
        if (HasFatalFailure())
            return;
        mSaved = List();
    }

    void TearDown() override
    {
        // The list is put back while the base fixture is still set up.
        List() = mSaved;
        MenuBundleTest::TearDown();
    }

    // Gives a reference to the second story list of stage 10, so assigning to it changes what the
    // next widget reads.
    static std::vector<StoryData>& List() { return sApp->Stages()->GetStageInfo(10)->mStories[1]; }

    std::vector<StoryData> mSaved;
};

TEST_F(CreditsScreenTest, LinesAfterTheFirstBlankLineAreShown)
{
    Font* font = Res().FONT_OVERLOAD16OUTLINE;
    ASSERT_NE(font, nullptr);
    const int h = font->GetHeight();
    // The first blank line, a single space, divides the title from the shown lines. Title, blank,
    // heading, name gives 2; without a blank line nothing is shown, and an empty list gives 0 too.
    const struct {
        std::vector<StoryData> lines;
        int shown;
    } cases[] = {
        {{Line(L"Title"), Line(L" "), Line(L"Heading", 1), Line(L"Name", 0)}, 2},
        {{Line(L"Title"), Line(L" "), Line(L" "), Line(L"Name", 0)}, 2}, // the second blank is a line
        {{Line(L"Title"), Line(L"Name", 0)}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        List() = c.lines;
        CreditsWidget widget(sApp);
        EXPECT_EQ(widget.CountShownLines(), c.shown);
        // Each shown line takes h - 2, on top of one full font height. With h = 20, two lines give
        // 20 + 36 = 56, and no lines still give 20.
        EXPECT_EQ(widget.GetPreferredHeight(), h + (h - 2) * c.shown);
    }
}

TEST_F(CreditsScreenTest, HeadingAndNameAreDrawnInTheirColoursAndPlaces)
{
    // Both lines have the same text, so only their colour and row can tell them apart.
    List() = {Line(L"Title"), Line(L" "), Line(L"WWWW", 1), Line(L"WWWW", 0)};
    CreditsWidget widget(sApp);
    const int h = Res().FONT_OVERLOAD16OUTLINE->GetHeight();
    widget.Resize(0, 0, 400, widget.GetPreferredHeight());
    EXPECT_EQ(widget.mHeight, 3 * h - 4);
    // Painting the area black first keeps pixels of earlier drawing from being counted as text.
    mG.SetColor(Color(0, 0, 0));
    mG.FillRect(0, 0, 1024, 768);
    widget.Draw(&mG);
    const TandoTest::PixelImage image = Capture();
    // The heading's row is yellow without blue; the name's row pale yellow.
    int heading = 0, name = 0;
    for (int x = 150; x < 250; ++x) {
        // The second band lies h - 2 below the first, which is the step between lines. With h = 20
        // the rows are 10 to 17 for the heading and 28 to 35 for the name. The columns 150 to 249
        // surround the middle of the 400 wide widget.
        for (int y = h - 10; y < h - 2; ++y) {
            const TandoTest::Pixel p = image.At(x, y);
            // Blue alone separates the two colours, below 60 here and above 90 for the name;
            // values between count for neither.
            heading += p.r > 200 && p.g > 200 && p.b < 60 ? 1 : 0;
        }
        for (int y = 2 * h - 12; y < 2 * h - 4; ++y) {
            const TandoTest::Pixel p = image.At(x, y);
            name += p.r > 200 && p.g > 200 && p.b > 90 ? 1 : 0;
        }
    }
    EXPECT_GT(heading, 10);
    EXPECT_GT(name, 10);
}

TEST_F(CreditsScreenTest, TheNameMarkShowsThePlayersNameAndLeavesTheListAlone)
{
    List() = {Line(L"Title"), Line(L" "), Line(L"Thank you for playing", 1), Line(L"@", 0)};
    std::vector<TandoTest::DrawnText> drawn;
    TandoTest::RecordingFont font(&drawn);
    // The swap is declared after the font and so is destroyed before it. Keep this order, since
    // the swap refers to the font.
    TandoTest::FontSwap swap({&Res().FONT_OVERLOAD16OUTLINE}, &font);
    PlayerInfo profile;
    profile.mName = "Ada";
    const struct {
        PlayerInfo* profile;
        const wchar_t* shown;
    } cases[] = {{&profile, L"Ada"}, {nullptr, L""}};
    for (const auto& c : cases) {
        sApp->SetCurProfile(c.profile);
        // The recorder adds to the same vector in each round, so it is emptied before the next
        // widget draws.
        drawn.clear();
        CreditsWidget widget(sApp);
        widget.Resize(0, 0, 400, widget.GetPreferredHeight());
        widget.Draw(&mG);
        // Without a profile the name's line is still drawn, as empty text, so two records are
        // expected in both cases. The assertion guards the indexing below.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].text, L"Thank you for playing");
        EXPECT_EQ(drawn[1].text, c.shown);
    }
    // The profile is a local of this test, so the application must let go of it before the test
    // ends.
    sApp->SetCurProfile(nullptr);
    // The mark is replaced while drawing and stays in the list, so another profile's name can be
    // shown later.
    EXPECT_EQ(List()[3].mText, L"@");
}

TEST_F(CreditsScreenTest, LayoutBackAndPicture)
{
    // The main menu is opened first because the credits lie over it, and BACK has to lead to it
    // again.
    sApp->ShowMainMenu();
    sApp->ShowCreditsScreen();
    auto* screen = dynamic_cast<CreditsScreen*>(GalvorAppStaging::CurCreditsScreen(*sApp));
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(sApp->CurMainMenu(), nullptr); // stays below
    // The mover is cleared before any position is read, so no pending movement takes part in the
    // layout checks.
    sApp->Mover()->Clear();
    EXPECT_GE(screen->mScrollWidget->mX, screen->mContentInsets.mLeft + Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_X);
    EXPECT_EQ(screen->mScrollWidget->mY, screen->mContentInsets.mTop + Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_Y);
    // The right edge is fixed exactly, while the left edge above only has a lower bound, so the
    // width may vary with the room needed beside BACK.
    EXPECT_EQ(screen->mScrollWidget->mX + screen->mScrollWidget->mWidth,
              screen->mWidth - screen->mContentInsets.mRight - Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_W);
    // The text box (the view grown by 6) stays inside the frame, which is
    // drawn at the content insets, and inside the window.
    EXPECT_LE(screen->mScrollWidget->mX + screen->mScrollWidget->mWidth + 6,
              screen->mWidth - screen->mContentInsets.mRight);
    EXPECT_LE(screen->mX + screen->mScrollWidget->mX + screen->mScrollWidget->mWidth + 6, sApp->mWidth);
    // Its bottom keeps to the frame's fill (the fixed edge is the frame's).
    EXPECT_EQ(screen->mScrollWidget->mY + screen->mScrollWidget->mHeight,
              screen->mHeight - screen->mContentInsets.mBottom - Tando::Layout().DIALOG_FILL_MARGIN_BOTTOM);
    EXPECT_LE(screen->mScrollWidget->mY + screen->mScrollWidget->mHeight, Tando::Layout().CREDITS_SCR_SCROLL_WIDGET_H);
    // BACK keeps its height and stands on the frame's fill (clear of the
    // border drawn round it), left of the box.
    EXPECT_EQ(screen->mBackButton->mY, Tando::Layout().CREDITS_SCR_DONE_BTN_Y);
    EXPECT_GE(screen->mBackButton->mX, screen->mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT + 2);
    EXPECT_LE(screen->mBackButton->mX + screen->mBackButton->mWidth, screen->mScrollWidget->mX - 6);
    EXPECT_GT(screen->mBackButton->mBlinkCounter, 0);
    EXPECT_EQ(screen->mCreditsWidget->mHeight, screen->mCreditsWidget->GetPreferredHeight());
    // This test leaves the list as it was loaded, so the count is about the bundle's own credits.
    EXPECT_GT(screen->mCreditsWidget->CountShownLines(), 3);

    const TandoTest::PixelImage image = DrawScreen();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "credits_screen").empty());

    // The picture is taken before this, as BACK takes the screen away. The screen pointer is not
    // used afterwards.
    screen->ButtonDepress(0);
    EXPECT_EQ(GalvorAppStaging::CurCreditsScreen(*sApp), nullptr);
    EXPECT_NE(sApp->CurMainMenu(), nullptr);
}

} // namespace
