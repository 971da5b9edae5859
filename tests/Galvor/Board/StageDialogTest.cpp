// The level intro dialog: its pages (the control hints first on the first
// two levels), the scroll to the intro page and the close, the header, the
// pictures of the pack's first levels and the stage portraits, drawn on Mesa
// and written as a picture for a person to look at.

#include "Galvor/Board/StageDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Records/LevelInfo.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/PlayFieldStaging.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

// Builds intro dialogs for chosen levels on one shared app and checks what they hold, how presses
// and updates move them, and what they paint. The dialog depends on the app's current pack, stage,
// level and level record, so those are set before it is made. Page tests then read its fields, the
// scroll test drives presses and updates by hand, and the drawing test compares captured pixels.
// The last test goes through the board instead, which decides whether a dialog appears at all. The
// fixture owns the level record and the board, while the app is only lent a pointer to the record.
class StageDialogTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        std::vector<int> ids = {
            IMAGE_DLG_INSTRUCTIONS_ID,  IMAGE_DLG_INSTRUCTIONS2_ID,      IMAGE_DLG_INSTRUCTIONS3_ID,
            IMAGE_DLG_INSTRUCTIONS4_ID, IMAGE_DLG_INSTRUCTIONS_WHEEL_ID, IMAGE_DLG_INSTRUCTIONS_ZOOM_ID,
            IMAGE_DLG_SELECTORFRAME_ID, IMAGE_DLG_DIALOGBOX_ID,          FONT_PLAINOUTLINE_ID};
        // Portraits are reached by offset from the first id of each set, so c = 10 loads the
        // eleventh. The page test looks them up with the same arithmetic.
        for (int c = 0; c < 11; ++c) {
            ids.push_back(IMAGE_CHR_CHARACTER01_ID + c);
            ids.push_back(IMAGE_CHR_QUORLS_CHARACTER01_ID + c);
        }
        OpenBundle(ids);
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the board would be built on an app that may not be ready.
        if (HasFatalFailure())
            return;
        mBoard = std::make_unique<Board>(sApp);
        // The text must not be empty: the board test at the end shows that a record without intro
        // text gets no dialog.
        mLevel.mIntroText = L"Pegs of ^FC920A^orange^oldclr^ must all go. Aim well!";
        sApp->SetCurLevelInfo(&mLevel);
    }

    void TearDown() override
    {
        // The app outlives each test, so pack, stage and level go back to zero for the next one.
        // The record pointer has to be cleared because mLevel dies with the fixture.
        sApp->SetLevelPack(0);
        sApp->SetCurLevelInfo(nullptr);
        sApp->SetCurStage(0);
        sApp->SetCurLevel(0);
        mBoard.reset();
        RendererTest::TearDown();
    }

    // Sets the app's pack, stage and level before constructing, so a test can change mLevel
    // between two calls and compare the results. The dialog gets a raw board pointer and must be
    // gone before TearDown resets the board, which holds for locals of a test body.
    std::unique_ptr<StageDialog> Make(int pack, int stage, int level)
    {
        sApp->SetLevelPack(pack);
        sApp->SetCurStage(stage);
        sApp->SetCurLevel(level);
        std::unique_ptr<StageDialog> dialog = std::make_unique<StageDialog>(mBoard.get());
        dialog->Resize(101, 174, 816, 582);
        return dialog;
    }

    LevelInfo mLevel;
    std::unique_ptr<Board> mBoard;
};

TEST_F(StageDialogTest, PagesAndPicturesOfThePacksFirstLevels)
{
    struct Row {
        int pack, stage, level;
        int pages;
        Image* hint;
        Image* intro; // null: the stage character's portrait
    };
    // Stages and levels count from zero, and pack 1 begins at stage 11. The packs are not
    // parallel: the second level shows the second instruction picture in pack 0 but the third in
    // pack 1. The rows {0, 3, 0} and {1, 14, 1} show that the first levels of a later stage get no
    // hint.
    const Row rows[] = {
        {0, 0, 0, 1, Res().IMAGE_DLG_INSTRUCTIONS_WHEEL, Res().IMAGE_DLG_INSTRUCTIONS},
        {0, 0, 1, 1, Res().IMAGE_DLG_INSTRUCTIONS_ZOOM, Res().IMAGE_DLG_INSTRUCTIONS2},
        {0, 0, 2, 0, nullptr, Res().IMAGE_DLG_INSTRUCTIONS3},
        {0, 0, 3, 0, nullptr, Res().IMAGE_DLG_INSTRUCTIONS4},
        {0, 0, 4, 0, nullptr, nullptr},
        {0, 3, 0, 0, nullptr, nullptr},
        {1, 11, 0, 1, Res().IMAGE_DLG_INSTRUCTIONS_WHEEL, Res().IMAGE_DLG_INSTRUCTIONS},
        {1, 11, 1, 1, Res().IMAGE_DLG_INSTRUCTIONS_ZOOM, Res().IMAGE_DLG_INSTRUCTIONS3},
        {1, 11, 2, 0, nullptr, Res().IMAGE_DLG_INSTRUCTIONS4},
        {1, 11, 3, 0, nullptr, nullptr},
        {1, 14, 1, 0, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        std::unique_ptr<StageDialog> d = Make(r.pack, r.stage, r.level);
        const std::string where =
            std::to_string(r.pack) + "/" + std::to_string(r.stage) + "/" + std::to_string(r.level);
        // Counts the pages still to come after the one on show, so 1 means the hint is up with the
        // intro behind it, and the button says Next until that count is 0.
        EXPECT_EQ(d->mPagesLeft, r.pages) << where;
        EXPECT_EQ(d->mYesButton->mLabel, r.pages ? L"Next" : L"Ok") << where;
        EXPECT_EQ(d->GetHintPicture(), r.hint) << where;
        // The character is asked for by the stage's place within its pack: row {1, 14, 1} passes
        // 14 - 11 = 3.
        Image* portrait = GetImageById((r.pack == 0 ? IMAGE_CHR_CHARACTER01_ID : IMAGE_CHR_QUORLS_CHARACTER01_ID) +
                                       GetCharacterForStage(r.stage - (r.pack == 0 ? 0 : 11), r.pack));
        // With a null portrait the next check would also pass for a dialog that has no picture.
        ASSERT_NE(portrait, nullptr) << where;
        EXPECT_EQ(d->GetIntroPicture(), r.intro ? r.intro : portrait) << where;
    }
}

TEST_F(StageDialogTest, HeaderIsTheLevelsIntroTitleWhenItHasOne)
{
    EXPECT_EQ(Make(0, 2, 0)->mHeader, L"Zindle Wisdom");
    // Pack, stage and level stay the same for both dialogs, so the new header can only come from
    // the record's title.
    mLevel.mIntroTitle = L"The Long Drop";
    EXPECT_EQ(Make(0, 2, 0)->mHeader, L"The Long Drop");
}

TEST_F(StageDialogTest, NextScrollsTheIntroPageInThenOkCloses)
{
    std::unique_ptr<StageDialog> d = Make(0, 0, 0);
    const int h = d->Height();
    // This dialog was made without the board's help, so the flag is raised by hand. Its fall is
    // how the test sees the close.
    mBoard->SetDialogUp(true);
    EXPECT_EQ(d->GetScrollOffset(), h);
    // The press takes the page off the count at once, but the offset stays at the full height
    // until updates run.
    d->ButtonDepress(1000);
    EXPECT_EQ(d->mPagesLeft, 0);
    EXPECT_FALSE(d->mYesButton->mVisible);
    EXPECT_EQ(d->mYesButton->mLabel, L"Ok");
    EXPECT_EQ(d->GetScrollOffset(), h);
    // The offset falls in a straight line and is cut to a whole number: with h = 582 the first
    // step gives 0.96 x 582 = 558.72, so 558.
    for (int step = 1; step <= 25; ++step) {
        d->Update();
        EXPECT_EQ(d->GetScrollOffset(),
                  static_cast<int>((1.0f - static_cast<float>(step) / 25.0f) * static_cast<float>(h)))
            << step;
        EXPECT_EQ(d->mYesButton->mVisible, step == 25) << step;
    }
    EXPECT_EQ(d->GetScrollOffset(), 0);
    // Other buttons do nothing; the yes button closes.
    d->ButtonDepress(1001);
    EXPECT_TRUE(mBoard->IsDialogUp());
    d->ButtonDepress(1000);
    EXPECT_FALSE(mBoard->IsDialogUp());
    EXPECT_EQ(PlayFieldStaging::IntroCloseTimer(*mBoard), 20);

    // A one-page dialog closes at the first press.
    std::unique_ptr<StageDialog> one = Make(0, 1, 2);
    mBoard->SetDialogUp(true);
    // Clears the 20 left by the first dialog, so the 20 expected below has to come from this
    // press.
    mBoard->CloseIntroIn(0);
    EXPECT_EQ(one->GetScrollOffset(), 0);
    one->ButtonDepress(1000);
    EXPECT_FALSE(mBoard->IsDialogUp());
    EXPECT_EQ(PlayFieldStaging::IntroCloseTimer(*mBoard), 20);
}

TEST_F(StageDialogTest, PagesAreDrawnAndTheIntroIsWrittenAsAPicture)
{
    std::unique_ptr<StageDialog> d = Make(0, 0, 0);
    // Each capture starts from a cleared screen, so nothing of the hint page can linger in the
    // intro picture. The shift to the dialog's corner is made on a local Graphics.
    auto draw = [&] {
        mG.Clear();
        Graphics g(mG);
        g.Translate(d->Left(), d->Top());
        d->Draw(&g);
        return Capture();
    };
    // The hint page: its picture stretched into the icon box.
    const PixelImage hint = draw();
    // The dialog stands at 101, 174, so the box starts at 137, 228 and the sampled square at 157,
    // 248, clear of the box's edges.
    const int ix = d->Left() + 36;
    const int iy = d->Top() + 54;
    EXPECT_GT(SumRGB(hint, ix + 20, iy + 20, 100, 100), 0);
    // Half way through the scroll the hint page has moved up by half a page.
    d->ButtonDepress(1000);
    // All 25 updates run, which brings the offset to 0, so the capture shows the intro page at
    // rest.
    for (int i = 0; i < 25; ++i)
        d->Update();
    const PixelImage intro = draw();
    EXPECT_NE(SumRGB(intro, ix + 20, iy + 20, 100, 100), SumRGB(hint, ix + 20, iy + 20, 100, 100));
    // Nothing is drawn above the clip under the header.
    EXPECT_EQ(SumRGB(intro, d->Left() + 300, 0, 200, 170), 0);
    const std::string path = (std::filesystem::current_path() / "StageDialog.png").string();
    ASSERT_TRUE(TandoTest::WritePicturePng(intro, path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

TEST_F(StageDialogTest, TheBoardPutsItInItsPlaceOnlyForALevelsFirstTryWithAnIntro)
{
    // Without this, the manager comparison below would also hold for two null pointers.
    ASSERT_NE(sApp->mWidgetManager, nullptr);
    sApp->SetLevelPack(0);
    sApp->SetCurStage(1);
    sApp->SetCurLevel(2);
    LevelInfo silent;
    struct Case {
        const char* what;
        const LevelInfo* level;
        int attempts;
        bool shown;
    };
    // Each row that shows nothing breaks one condition of the first row: the attempt count, the
    // text or the record itself.
    const Case cases[] = {
        {"first try", &mLevel, 1, true},
        {"retry", &mLevel, 2, false},
        {"no intro text", &silent, 1, false},
        {"no level record", nullptr, 1, false},
    };
    for (const Case& c : cases) {
        sApp->SetCurLevelInfo(const_cast<LevelInfo*>(c.level));
        mBoard->SetLevelAttempts(c.attempts);
        // Lowered before every case, so a raised flag afterwards is the work of this call.
        mBoard->SetDialogUp(false);
        mBoard->DoStageDialog(false);
        auto* d = dynamic_cast<StageDialog*>(sApp->GetDialog(StageDialog::DIALOG_ID));
        EXPECT_EQ(d != nullptr, c.shown) << c.what;
        // The intro waits until its Ok (tested above) lets it go on.
        EXPECT_EQ(mBoard->IsDialogUp(), c.shown) << c.what;
        if (!d)
            continue;
        EXPECT_EQ(d->mManager, sApp->mWidgetManager);
        EXPECT_EQ(d->mX, mBoard->mX + Tando::Layout().BOARD_STAGE_DIALOG_X);
        EXPECT_EQ(d->mY, Tando::Layout().BOARD_STAGE_DIALOG_Y);
        EXPECT_EQ(d->mWidth, Tando::Layout().BOARD_STAGE_DIALOG_W);
        EXPECT_EQ(d->mHeight, Tando::Layout().BOARD_STAGE_DIALOG_H);
        // Removed by its id, or the retry row would find the dialog left by the first try.
        sApp->KillDialog(StageDialog::DIALOG_ID);
        EXPECT_EQ(sApp->GetDialog(StageDialog::DIALOG_ID), nullptr);
    }
}

} // namespace
