// The help pages without GL: the page clamp, the summaries, the panel
// geometry and the twenty style-shot rows as they are drawn.

#include "Galvor/Results/HelpWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "support/FixedMetricsFont.h"

using namespace Tando;

namespace {

// Swaps the game's outline font for one that records each string it is asked to draw, so help
// pages can be checked as text, position and colour without a renderer. The fixture puts the
// recorder into the shared resources before a test and restores the former font afterwards. The
// geometry functions are first held against fixed numbers, and the drawn pages are then held
// against that geometry. A drawing test chooses the page, draws it and then reads the record,
// which grows until it is cleared.
class HelpRecordingFont : public TandoTest::FixedMetricsFont {
public:
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const TRect<int>&) override
    {
        // The clip rectangle is ignored here, and the coordinates are stored as the font receives
        // them.
        mDrawn.push_back({text, x, y, color});
    }
    // The copy takes along what was recorded so far, but strings drawn through it later land in
    // its own list, not in the fixture's.
    Font* Duplicate() override { return new HelpRecordingFont(*this); }

    struct Drawn {
        std::wstring text;
        int x, y;
        Color color;
    };
    std::vector<Drawn> mDrawn;
};

class HelpWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The font slot is shared by the whole program while mFont dies with the fixture, so the
        // old pointer is kept for TearDown.
        mSaved = Res().FONT_PLAINOUTLINE;
        Res().FONT_PLAINOUTLINE = &mFont;
    }
    void TearDown() override { Res().FONT_PLAINOUTLINE = mSaved; }

    HelpRecordingFont mFont;
    Font* mSaved = nullptr;
};

TEST_F(HelpWidgetTest, PagesAreClampedToOneToThirteen)
{
    HelpWidget widget(nullptr);
    EXPECT_EQ(widget.GetCurPage(), -1);
    // Pairs of requested and resulting page: 0 and -5 rise to 1, while 14 and 20 fall to 13.
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {13, 13}, {14, 13}, {20, 13}};
    for (const auto& c : cases) {
        widget.SetCurPage(c[0]);
        EXPECT_EQ(widget.GetCurPage(), c[1]) << c[0];
    }
}

TEST_F(HelpWidgetTest, SummariesAndPanelGeometry)
{
    EXPECT_EQ(HelpWidget::GetSummaryText(2), L"There are four types of pegs in Zindle.");
    EXPECT_EQ(HelpWidget::GetSummaryText(9), HelpWidget::GetSummaryText(11));
    // Pages just outside 1 to 13 give an empty text.
    EXPECT_TRUE(HelpWidget::GetSummaryText(0).empty());
    EXPECT_TRUE(HelpWidget::GetSummaryText(14).empty());

    const int s = HelpWidget::GetSummaryHeight(2);
    EXPECT_GT(s, mFont.GetLineSpacing());
    EXPECT_EQ(HelpWidget::GetPanelRect2(0, 2, false), TRect<int>(216, s, 690, 160));
    // Plain panels are 160 high and start 208 apart, so row 3 begins 624 below the summary.
    EXPECT_EQ(HelpWidget::GetPanelRect2(3, 2, false).mY, s + 3 * 208);
    const int s9 = HelpWidget::GetSummaryHeight(9);
    // Style-shot panels are 22 taller and 22 further apart, which keeps the gap at 48: row 2
    // begins 460 below the summary.
    EXPECT_EQ(HelpWidget::GetPanelRect2(2, 9, true), TRect<int>(216, s9 + 2 * 230, 690, 182));
    EXPECT_EQ(HelpWidget::GetPanelCount(7), 3);
    EXPECT_EQ(HelpWidget::GetPanelCount(8), 4);
    // A summary of two lines (page 9) pushes every panel down by one line
    // more than a summary of one (page 2).
    EXPECT_EQ(s9 - s, mFont.GetLineSpacing());
}

TEST_F(HelpWidgetTest, TwentyStyleShotRowsWithNamePointsAndDescription)
{
    struct Row {
        int page, row;
        const wchar_t* name;
        const wchar_t* points;
    };
    const Row rows[] = {
        {9, 0, L"FREE BALL SKILLS", L"5,000 / 2,500 points"},
        {9, 1, L"LONG SHOT", L"25,000 / 5,000 points"},
        {9, 2, L"DOUBLE LONG SHOT", L"25,000 / 10,000 points"},
        {9, 3, L"SUPER LONG SHOT", L"50,000 / 10,000 points"},
        {10, 0, L"EXTREME SLIDE", L"50,000 / 5,000 points"},
        {10, 1, L"OFF THE WALL", L"25,000 / 5,000 points"},
        {10, 2, L"KICK THE BUCKET", L"25,000 / 5,000 points"},
        {10, 3, L"LUCKY BOUNCE", L"25,000 / 2,500 points"},
        {11, 0, L"MAD SKILLZ", L"25,000 / 5,000 points"},
        {11, 1, L"CRAZY MAD SKILLZ", L"100,000 /   N/A   points"},
        {11, 2, L"ORANGE ATTACK", L"50,000 / 5,000 points"},
        {11, 3, L"COOL CLEAR", L"50,000 /   N/A   points"},
        {12, 0, L"MULTIBALL MADNESS", L"25,000 / 5,000 points"},
        {12, 1, L"FREE BALL FRENZY", L"100,000 / 10,000 points"},
        {12, 2, L"FLIPPER MANIAC", L"25,000 / 5,000 points"},
        {12, 3, L"SHOCK IT TO ME", L"25,000 / 5,000 points"},
        {13, 0, L"EYE OF THE PYRAMID", L"10,000 / 5,000 points"},
        {13, 1, L"PYRAMID PICKUP", L"10,000 / 5,000 points"},
        {13, 2, L"HAT TRICK", L"10,000 / 2,500 points"},
        {13, 3, L"HOT STUFF", L"25,000 / 5,000 points"},
    };
    HelpWidget widget(nullptr);
    const int half = mFont.GetHeight() / 2;
    for (const Row& r : rows) {
        // The trace number joins page and row: page 12, row 3 reads 123.
        SCOPED_TRACE(r.page * 10 + r.row);
        widget.SetCurPage(r.page);
        // The whole page is drawn again for each row, so strings from the previous pass must go
        // first.
        mFont.mDrawn.clear();
        const TRect<int> rect = HelpWidget::GetPanelRect2(r.row, r.page, true);
        // The row on the screen, so that nothing of it is clipped away.
        Graphics g(nullptr);
        // This brings the panel's top to y 200. The recorded positions don't include the shift, so
        // the checks compare with rect.mY itself.
        g.Translate(0, 200 - rect.mY);
        widget.Draw(&g);
        bool nameSeen = false;
        bool pointsSeen = false;
        bool descriptionSeen = false;
        for (const HelpRecordingFont::Drawn& d : mFont.mDrawn) {
            if (d.text == r.name) {
                nameSeen = true;
                EXPECT_EQ(d.x, rect.mX);
                EXPECT_EQ(d.y, rect.mY + half);
                EXPECT_EQ(d.color, Color(0xFFFFAA, 255));
            } else if (d.text == r.points && d.y == rect.mY + half) {
                // The height is part of the match because rows can share a text: on page 10, rows
                // 1 and 2 both read "25,000 / 5,000 points". The text must end at the panel's
                // right edge, 216 + 690 = 906.
                pointsSeen = true;
                EXPECT_EQ(d.x + mFont.StringWidth(d.text), rect.mX + rect.mWidth);
                EXPECT_EQ(d.y, rect.mY + half);
            } else if (d.color == Color::White && d.x == rect.mX && d.y > rect.mY + half &&
                       d.y <= rect.mY + Tando::Layout().HELPSCREEN_ICON_STYLSHOT_EXTRA_H + half + mFont.GetHeight()) {
                // One white line at the left edge, just below the name, is enough; the wording
                // isn't compared.
                descriptionSeen = true;
            }
        }
        EXPECT_TRUE(nameSeen);
        EXPECT_TRUE(pointsSeen);
        EXPECT_TRUE(descriptionSeen);
    }
}

// The last page of tidbits sends the player to the options for the one mode
// the options dialog offers (it has no left-handed box), and its lines stay
// inside their panels.
TEST_F(HelpWidgetTest, TheTidbitsPromiseOnlyWhatTheOptionsOffer)
{
    HelpWidget widget(nullptr);
    widget.SetCurPage(8);
    Graphics g(nullptr);
    widget.Draw(&g);
    std::wstring options;
    for (const HelpRecordingFont::Drawn& d : mFont.mDrawn) {
        EXPECT_EQ(d.text.find(L"eft-handed"), std::wstring::npos) << "no such mode to find";
        for (int panel = 0; panel < HelpWidget::GetPanelCount(8); ++panel) {
            const TRect<int> rect = HelpWidget::GetPanelRect2(panel, 8, false);
            // A line belongs to the panel whose height range holds its y; the lower edge is
            // excluded.
            if (d.y < rect.mY || d.y >= rect.mY + rect.mHeight)
                continue;
            EXPECT_GE(d.x, rect.mX);
            EXPECT_LE(d.x + mFont.StringWidth(d.text), rect.mX + rect.mWidth);
            // The wrapped lines of the last panel are joined in drawing order, so a sentence can
            // be found across its line breaks.
            if (panel == 3)
                options += (options.empty() ? L"" : L" ") + d.text;
        }
    }
    // As read: the line breaks are spaces.
    for (size_t twice; (twice = options.find(L"  ")) != std::wstring::npos;)
        options.erase(twice, 1);
    EXPECT_NE(options.find(L"Color blind mode is available in the options menu."), std::wstring::npos) << options;
}

} // namespace
