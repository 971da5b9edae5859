// The level details card's face: the top five of a score table of any
// length, the ace score, the ribbons, and the explanations that replace the
// scores in a duel and when a challenge's level is picked; a picture of the
// open card for a person to look at.

#include "Galvor/Menus/LevelDetailsDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ThumbnailDialogListener.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "support/GameBundleApp.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::DrawnText;

namespace {

// Tests the level details card by driving it directly, with no picker around it. The fixture
// builds a fresh card for each test on the shared application, with an owner that hands over a
// fixed thumbnail, and fills in the level and ace texts by hand. Text checks swap a recording font
// into the game's font slots, draw the content once and read back what was written and where.
// Ribbon and picture checks draw real pixels and sample them. The game mode is shared application
// state, so drawing depends on it being set first, and it is cleared after the test.
struct Owner final : ThumbnailDialogListener {
    // Gives the same picture and rectangle on every call, so the card can be built and flipped
    // without a grid behind it.
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = Res().IMAGE_LS_THUMBNAILS_ZINDLE;
        *rect = TRect<int>(40, 120, 113, 100);
    }
};

// Builds a table already in descending order, 25,000 apart: Scores(3) gives 500,000, 475,000 and
// 450,000. With n at 0 the list is empty, which is a different case from a null table.
std::list<HighScoreEntry> Scores(int n)
{
    std::list<HighScoreEntry> scores;
    for (int i = 0; i < n; ++i) {
        HighScoreEntry e;
        e.mName = "Player" + std::to_string(i + 1);
        e.mScore = 500000 - i * 25000;
        scores.push_back(e);
    }
    return scores;
}

class LevelDetailsDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    // Runs once for the suite. The four fonts that Face replaces and the ribbons that are measured
    // are among the resources opened here.
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_MM_BUTTON_BLUE_ID, IMAGE_BUTTON_ORANGE_ID, IMAGE_LS_THUMBNAILS_ZINDLE_ID,
                    IMAGE_DLG_SELECTORFRAME_ID, IMAGE_DLG_THUMBFRAME_ID, IMAGE_TINYBLUERIBBON_ID,
                    IMAGE_TINYACEDRIBBON_ID, FONT_OVERLOAD16_ID, FONT_BUTTON_ID, FONT_OVERLOAD12OUTLINE_ID,
                    FONT_OVERLOAD10_ID, FONT_OVERLOAD10OUTLINE_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before sApp is used.
        if (HasFatalFailure())
            return;
        sApp->SetGameMode(GameMode::QuickPlay);
        mCard = new LevelDetailsDialog(sApp, &mOwner);
        mCard->SetCaption(L"Peg Valley");
        // The tests read mContentRect and mThumbRect without setting them, so the card gets its
        // full-screen size before any drawing.
        mCard->Resize(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT);
        mCard->mStage = 1;
        mCard->mLevel = 2;
        mCard->mAceScoreLabel = L"Ace Score: ";
        mCard->mAceScoreText = L"300,000";
    }

    // mCard is still null when SetUp stopped early, and deleting null does nothing.
    void TearDown() override
    {
        delete mCard;
        sApp->SetGameMode(GameMode::None);
        RendererTest::TearDown();
    }

    // The face drawn with the recording font in the given slots.
    std::vector<DrawnText> Face(std::initializer_list<Font**> slots)
    {
        // The order of these three locals matters: they are destroyed in reverse, so the swap ends
        // before the font it points at, and the font before the log it writes to.
        std::vector<DrawnText> log;
        TandoTest::RecordingFont font(&log);
        TandoTest::FontSwap swap(slots, &font);
        mCard->DrawContent(&mG);
        return log;
    }

    static std::vector<std::wstring> Texts(const std::vector<DrawnText>& log)
    {
        std::vector<std::wstring> texts;
        for (const DrawnText& t : log)
            texts.push_back(t.text);
        return texts;
    }

    // Compares whole strings, so asking for Player1 does not count Player10.
    static int Count(const std::vector<DrawnText>& log, const std::wstring& text)
    {
        int n = 0;
        for (const DrawnText& t : log)
            n += t.text == text ? 1 : 0;
        return n;
    }

    Owner mOwner;
    LevelDetailsDialog* mCard = nullptr;
};

TEST_F(LevelDetailsDialogTest, QuickPlayShowsAtMostTheTopFiveInRankColours)
{
    struct Case {
        int entries, rows;
    };
    // An empty table, a short one, an exact fit and an overflow: ten entries must still give five
    // rows.
    const Case cases[] = {{0, 0}, {3, 3}, {5, 5}, {10, 5}};
    for (const Case& c : cases) {
        // The card is given the address of this local list, so the list has to stay alive while
        // Face draws.
        std::list<HighScoreEntry> scores = Scores(c.entries);
        mCard->mHighScores = &scores;
        const std::vector<DrawnText> log = Face({&Res().FONT_OVERLOAD10OUTLINE, &Res().FONT_OVERLOAD10,
                                                 &Res().FONT_OVERLOAD12OUTLINE, &Res().FONT_OVERLOAD16});
        // The heading is expected even when the table is empty.
        EXPECT_EQ(Count(log, L"Top Five Scores"), 1) << c.entries;
        int rows = 0;
        int lastY = -1;
        // Goes by rank rather than by drawing order, so the growing y proves that rank 1 is on
        // top. All rank numbers share the left edge of the content.
        for (int r = 1; r <= 5; ++r) {
            for (const DrawnText& t : log) {
                if (t.text != std::to_wstring(r) + L".")
                    continue;
                ++rows;
                EXPECT_EQ(t.x, mCard->mContentRect.mX);
                EXPECT_GT(t.y, lastY);
                lastY = t.y;
            }
        }
        EXPECT_EQ(rows, c.rows) << c.entries;
        // The loop above looks no further than rank 5; this catches a sixth row, which the
        // ten-entry table could supply.
        EXPECT_EQ(Count(log, L"Player6"), 0);
        if (c.rows > 0) {
            // The score's right edge on the score column.
            const int x2 = mCard->mContentRect.mX + Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X +
                           Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X;
            for (const DrawnText& t : log) {
                if (t.text == L"500,000") {
                    // The recorded x is the left edge, and the check takes ten pixels a character:
                    // the seven characters of 500,000 must start 70 pixels left of x2.
                    EXPECT_EQ(t.x + 10 * static_cast<int>(t.text.size()), x2);
                }
                if (t.text == L"Player1") {
                    EXPECT_EQ(t.x, mCard->mContentRect.mX +
                                       Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X);
                }
            }
            // One colour a rank, red-orange first.
            const DrawnText* first = nullptr;
            for (const DrawnText& t : log)
                if (t.text == L"1.")
                    first = &t;
            // Stops the test before the pointer is followed if no first rank was drawn.
            ASSERT_NE(first, nullptr);
            EXPECT_GT(first->color.mRed, first->color.mBlue);
        }
        // The ace score still shows under the thumbnail.
        EXPECT_EQ(Count(log, L"Ace Score: "), 1);
        EXPECT_EQ(Count(log, L"300,000"), 1);
    }
}

TEST_F(LevelDetailsDialogTest, WithoutAScoreTableOnlyTheAceScoreShows)
{
    mCard->mHighScores = nullptr;
    const std::vector<DrawnText> log = Face(
        {&Res().FONT_OVERLOAD10OUTLINE, &Res().FONT_OVERLOAD10, &Res().FONT_OVERLOAD12OUTLINE, &Res().FONT_OVERLOAD16});
    // Comparing the full list in drawing order also proves that neither the heading nor an
    // explanation was written.
    EXPECT_EQ(Texts(log), (std::vector<std::wstring>{L"Peg Valley", L"Ace Score: ", L"300,000"}));
}

TEST_F(LevelDetailsDialogTest, DuelAndChallengePickingExplainInsteadOfScores)
{
    struct Case {
        GameMode mode;
        const wchar_t* first; // the explanation starts so
    };
    const Case cases[] = {{GameMode::Duel, L"Face off"}, {GameMode::Challenge, L"Pick a level"}};
    for (const Case& c : cases) {
        sApp->SetGameMode(c.mode);
        std::list<HighScoreEntry> scores = Scores(5);
        mCard->mHighScores = &scores;
        // Set again for each mode, because the drawing is expected to leave this text empty;
        // without it the second round would prove nothing.
        mCard->mAceScoreText = L"300,000";
        const std::vector<DrawnText> log = Face({&Res().FONT_OVERLOAD10OUTLINE, &Res().FONT_OVERLOAD10,
                                                 &Res().FONT_OVERLOAD12OUTLINE, &Res().FONT_OVERLOAD16});
        EXPECT_TRUE(mCard->mAceScoreText.empty());
        EXPECT_EQ(Count(log, L"Ace Score: "), 0) << ToInt(c.mode);
        // The table holds five entries here, so missing rows are due to the mode and not to
        // missing scores.
        EXPECT_EQ(Count(log, L"1."), 0) << ToInt(c.mode);
        EXPECT_EQ(Count(log, L"Top Five Scores"), 0) << ToInt(c.mode);
        bool explained = false;
        // rfind with position 0 can match only at the start, so this asks whether any drawn text
        // begins with the expected words.
        for (const DrawnText& t : log)
            explained = explained || t.text.rfind(c.first, 0) == 0;
        EXPECT_TRUE(explained) << ToInt(c.mode);
    }
}

TEST_F(LevelDetailsDialogTest, RibbonsSitAtTheThumbnailsBottomRight)
{
    ASSERT_NE(Res().IMAGE_TINYBLUERIBBON, nullptr);
    ASSERT_NE(Res().IMAGE_TINYACEDRIBBON, nullptr);
    const int rw = Res().IMAGE_TINYBLUERIBBON->GetWidth();
    const int rh = Res().IMAGE_TINYBLUERIBBON->GetHeight();
    const TRect<int> t = mCard->mThumbRect;
    const int right = t.mX + t.mWidth;
    // Half a ribbon above the thumbnail's bottom edge, which is the middle row of a ribbon resting
    // on that edge.
    const int y = t.mY + t.mHeight - rh / 2;
    // Blue ribbon: blue is its strongest channel; the ace ribbon is gold.
    auto blue = [](const TandoTest::Pixel& p) { return p.b > p.r + 40; };
    auto gold = [](const TandoTest::Pixel& p) { return p.r > p.b + 40 && p.g > p.b + 40; };
    struct Case {
        bool cleared, aced;
    };
    // A single ribbon of either kind takes the right-hand place. With both, blue keeps that place
    // and gold moves one ribbon width to the left.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        sApp->SetGameMode(GameMode::Duel); // the ribbons show in a duel too
        mCard->mCleared = c.cleared;
        mCard->mAced = c.aced;
        // Clears the previous round's ribbons, which could otherwise be sampled again.
        Wipe();
        mCard->DrawContent(&mG);
        const TandoTest::PixelImage shot = Capture();
        // Both samples are at the middle of a ribbon's place: with a right edge at 200 and ribbons
        // 20 wide, x is 190 here and 170 for the left one.
        const TandoTest::Pixel edge = shot.At(right - rw / 2, y);
        const TandoTest::Pixel left = shot.At(right - rw - rw / 2, y);
        EXPECT_TRUE(c.cleared ? blue(edge) : gold(edge)) << c.cleared << c.aced;
        EXPECT_EQ(gold(left), c.cleared && c.aced) << c.cleared << c.aced;
    }
}

TEST_F(LevelDetailsDialogTest, PictureOfTheOpenCard)
{
    std::list<HighScoreEntry> scores = Scores(7);
    mCard->mHighScores = &scores;
    mCard->mCleared = true;
    mCard->mAced = true;
    mCard->Show();
    // Runs the whole flip, so the picture shows the card open and not in mid-turn.
    for (int i = 0; i < ThumbnailDialog::FLIP_TICKS; ++i)
        mCard->Update();
    Wipe();
    mCard->Draw(&mG);
    // A button draws in its own coordinates, so the origin is moved to its corner and back again;
    // without the way back the second button would be offset by the first. The casts give the list
    // one element type.
    for (Widget* button : {static_cast<Widget*>(mCard->mBackButton), static_cast<Widget*>(mCard->mPlayButton)}) {
        mG.Translate(button->mX, button->mY);
        button->Draw(&mG);
        mG.Translate(-button->mX, -button->mY);
    }
    const TandoTest::PixelImage shot = Capture();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(shot, "LevelDetailsDialog").empty());
    // PLAY is the blue button, at rest.
    const GalvorButton* play = mCard->mPlayButton;
    // Sampled halfway across and a quarter of the way down: 15 pixels below the top of a button 60
    // high.
    const TandoTest::Pixel face = shot.At(play->mX + play->mWidth / 2, play->mY + play->mHeight / 4);
    EXPECT_GT(face.b, 150);
    EXPECT_GT(face.b, face.r + 50);
    // The flip picture and the open card are one face.
    EXPECT_EQ(mCard->mPicture->GetWidth(), mCard->mCardRect.mWidth);
}

} // namespace
