// The replay browser: its buttons on an empty folder, deleting and renaming
// the selected replay, a replay file that has gone, and pictures of the
// browser and of the save dialog drawn on Mesa for a person to look at.

#include "Galvor/Menus/ReplayFileDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "Galvor/Board/Board.h"
#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/ReplayDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/ReplayThumbnailsWidget.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/GalvorScrollWidget.h"
#include "Galvor/UIKit/WidgetFactories.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleApp.h"
#include "support/ReplayFixtures.h"
#include "support/RulesAppFixture.h"
#include "support/ScreenPicture.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

using PlayerFileTest::ReadFile;
using TandoTest::DialogFonts;
using TandoTest::OneGameReplay;

// Stores the bytes as the replay with that id, at the path ReplayFile gives for it. Tests do this
// before they open the browser, and take a file away afterwards when they want a row whose file is
// gone.
void Put(int id, const Bytes& bytes)
{
    PlayerFileTest::WriteFile(ReplayFile::PathForId(id), bytes);
}

// Registers the levels that the replays in these tests name, so the browser has a stage and a
// display name to go with them.
void AddLevels(GalvorApp& app)
{
    // One level for each of two stages. The file names come out as "level0" and "level12", the
    // very strings handed to OneGameReplay, so a replay made with "level12" belongs to stage 12,
    // "Quorl Cascade". A new name used in a test needs a level here too. The stage and the
    // application hold the same LevelInfo through smart pointers.
    for (int s : {0, 12}) {
        SmartPtr<StageInfo> stage(new StageInfo());
        SmartPtr<LevelInfo> level(new LevelInfo());
        level->mFileName = "level" + std::to_string(s);
        level->mStageIndex = s;
        level->mLevelIndex = 1;
        level->mDisplayName = s == 0 ? L"First Light" : L"Quorl Cascade";
        stage->mLevels.push_back(level);
        app.Stages()->AddLevel(level);
        app.Stages()->AddStage(stage);
    }
}

// Drives the browser without drawing it: buttons are pressed by calling the dialog's own handlers,
// and results are read from its list, from the application's open dialogs and from the files on
// the disk.
class ReplayBrowserTest : public TandoTest::ReplayFolderTest {
protected:
    void SetUp() override
    {
        ReplayFolderTest::SetUp();
        mApp.ChooseDisplay(768, 1024);
        AddLevels(mApp);
    }
    void TearDown() override
    {
        // Dialogs go first, then whatever is still sliding off, then the board, and the base
        // fixture's teardown comes last, while mApp is still alive for all of them.
        for (int id : {29, 31, 32, 28})
            mApp.KillDialog(id, true, true);
        FinishSlides();
        // The board Play made for a replay: the game's screens would delete
        // it; here nothing else does.
        if (mApp.CurBoard() != nullptr) {
            // The widget manager must let go of the board before it is deleted, or it would keep a
            // pointer to freed memory. Clearing the current board afterwards does the same for the
            // application.
            mApp.mWidgetManager->RemoveWidget(mApp.CurBoard());
            delete mApp.CurBoard();
            mApp.SetCurBoard(nullptr);
        }
        ReplayFolderTest::TearDown();
    }
    // Dialogs answered slide off and go at the end of their slide.
    void FinishSlides()
    {
        // A copy of the list, because a dialog that ends its slide may leave the manager's own
        // list while this loop is walking it. The delete list is run only after the walk.
        const std::list<Widget*> up = mApp.mWidgetManager->mChildren;
        for (Widget* w : up) {
            auto* d = dynamic_cast<GalvorDialog*>(w);
            // Only dialogs already on their way out are hurried along. One that is still open,
            // such as the browser itself, stays as it is, so this can be called in the middle of a
            // test.
            if (d && d->mLeaving) {
                d->FinishScroll();
                d->Update();
            }
        }
        mApp.ProcessSafeDeleteList();
    }
    // Opens the browser through the application and hands it back. The check is an EXPECT since a
    // gtest ASSERT can only stand in a function that returns void.
    ReplayFileDialog& Open()
    {
        mApp.DoReplayFileDialog(true);
        auto* browser = dynamic_cast<ReplayFileDialog*>(mApp.GetDialog(ReplayFileDialog::DIALOG_ID));
        EXPECT_NE(browser, nullptr);
        return *browser;
    }
    TandoTest::RulesTestApp mApp;
    // Declared after mApp, so it is built once the application exists and is destroyed before it.
    DialogFonts mFonts;
};

} // namespace

TEST_F(ReplayBrowserTest, AnEmptyFolderLeavesEditDeleteAndPlayWithNothingToDo)
{
    ReplayFileDialog& b = Open();
    EXPECT_TRUE(b.mThumbnails->mFiles.empty());
    // With no files there is no row to select, and -1 says so. Edit, Delete and Play must each
    // check for it before they use the selection as an index into the empty list.
    EXPECT_EQ(b.mThumbnails->mSelected, -1);
    b.ButtonDepress(ReplayFileDialog::BUTTON_EDIT);
    b.ButtonDepress(ReplayFileDialog::BUTTON_DELETE);
    EXPECT_FALSE(b.HandleYes(false));
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::RENAME_DIALOG_ID), nullptr);
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::DELETE_DIALOG_ID), nullptr);
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::FILE_ERROR_DIALOG_ID), nullptr);
    EXPECT_EQ(mApp.CurBoard(), nullptr);
}

TEST_F(ReplayBrowserTest, DeletingTheLastOfThreeSelectsTheNewLast)
{
    // The ids rise while the times fall, so the rows stand as "one", "two", "three", and row 2 is
    // the replay with id 3.
    Put(1, OneGameReplay(L"one", 300, "level0"));
    Put(2, OneGameReplay(L"two", 200, "level0"));
    Put(3, OneGameReplay(L"three", 100, "level0"));
    ReplayFileDialog& b = Open();
    ASSERT_EQ(b.mThumbnails->mFiles.size(), 3u);
    b.mThumbnails->mSelected = 2;
    b.ButtonDepress(ReplayFileDialog::BUTTON_DELETE);
    Dialog* confirm = mApp.GetDialog(ReplayFileDialog::DELETE_DIALOG_ID);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->mHeader, L"Delete Replay?");
    // Cancel keeps the file.
    b.DialogButtonDepress(ReplayFileDialog::DELETE_DIALOG_ID, Dialog::ButtonIdNo);
    EXPECT_TRUE(fs::exists(ReplayFile::PathForId(3)));
    EXPECT_EQ(b.mThumbnails->mFiles.size(), 3u);
    // Yes follows the No without a second press of Delete: the browser works from the row selected
    // at that moment, not from anything kept by the question.
    b.DialogButtonDepress(ReplayFileDialog::DELETE_DIALOG_ID, Dialog::ButtonIdYes);
    EXPECT_FALSE(fs::exists(ReplayFile::PathForId(3)));
    ASSERT_EQ(b.mThumbnails->mFiles.size(), 2u);
    // Row 2 no longer exists once two files are left, so the selection steps back to 1, the new
    // last row. Left at 2 it would point past the end of the list.
    EXPECT_EQ(b.mThumbnails->mSelected, 1);
    EXPECT_EQ(b.mThumbnails->mFiles[1].mCaption, L"two");
}

// A caption that differs only in case, or an empty one, counts as no change: the dialog closes as
// if answered, but neither the file nor the row is touched.
TEST_F(ReplayBrowserTest, RenamingRewritesTheFileUnlessOnlyTheCaseChanged)
{
    Put(1, OneGameReplay(L"Lucky Shot", 300, "level0"));
    ReplayFileDialog& b = Open();
    const std::string path = ReplayFile::PathForId(1);
    struct Case {
        std::wstring typed;
        bool rewritten;
        std::wstring caption;
    };
    const Case cases[] = {
        {L"LUCKY SHOT", false, L"Lucky Shot"},
        {L"", false, L"Lucky Shot"},
        {L"Best bounce", true, L"Best bounce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        // Read afresh for every case, so each is compared with the file as the case before left
        // it. The comparison is by content: a rewrite with identical bytes would count as not
        // rewritten.
        const Bytes before = ReadFile(path);
        b.ButtonDepress(ReplayFileDialog::BUTTON_EDIT);
        auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::RENAME_DIALOG_ID));
        ASSERT_NE(edit, nullptr);
        // The edit box starts with the selected row's present caption.
        EXPECT_EQ(edit->GetString(), b.mThumbnails->mFiles[0].mCaption);
        edit->SetString(c.typed);
        edit->ButtonDepress(Dialog::ButtonIdYes);
        // The dialog slides off: the application has let it go.
        EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::RENAME_DIALOG_ID), nullptr);
        EXPECT_EQ(ReadFile(path) != before, c.rewritten);
        EXPECT_EQ(b.mThumbnails->mFiles[0].mCaption, c.caption);
        // The answered dialog is still a widget until its slide ends. It is finished off here so
        // the next case opens its rename dialog with no old one left behind.
        FinishSlides();
    }
    // Read back from the disk, since the checks on mFiles show only the browser's copy. The time
    // must still be 300: renaming changes the caption and not when the shot was saved.
    ReplayFile file;
    ASSERT_TRUE(file.ReadFile(path));
    EXPECT_EQ(file.mCaption, L"Best bounce");
    EXPECT_EQ(file.mTime, 300u);
}

TEST_F(ReplayBrowserTest, AFailedRenameKeepsTheDialogOpen)
{
    Put(1, OneGameReplay(L"Gone soon", 300, "level0"));
    ReplayFileDialog& b = Open();
    // Taken away after the browser has read the folder, so the row is still listed and Edit still
    // opens on it. The rename then finds no file to rewrite.
    fs::remove(ReplayFile::PathForId(1));
    b.ButtonDepress(ReplayFileDialog::BUTTON_EDIT);
    auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::RENAME_DIALOG_ID));
    ASSERT_NE(edit, nullptr);
    edit->SetString(L"New name");
    edit->ButtonDepress(Dialog::ButtonIdYes);
    // The same dialog, not a new one, is still open with the typed text, so the player loses
    // nothing, and the row keeps the old caption because the disk never took the new one.
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::RENAME_DIALOG_ID), edit);
    EXPECT_EQ(b.mThumbnails->mFiles[0].mCaption, L"Gone soon");
    EXPECT_EQ(edit->GetString(), L"New name");
}

TEST_F(ReplayBrowserTest, PlayingAReplayThatHasGoneShowsTheFileError)
{
    Put(1, OneGameReplay(L"Vanishing", 300, "level0"));
    Put(2, OneGameReplay(L"Staying", 200, "level0"));
    ReplayFileDialog& b = Open();
    // Id 1 is row 0, which is selected as the browser opens, so Play goes for the missing file
    // without a row being picked first.
    fs::remove(ReplayFile::PathForId(1));
    b.ButtonDepress(Dialog::ButtonIdYes);
    Dialog* error = mApp.GetDialog(ReplayFileDialog::FILE_ERROR_DIALOG_ID);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, L"File Error");
    EXPECT_EQ(error->mLines, L"Unable to open replay file.");
    // The browser stays up under the error with its selection unmoved, so the player can choose
    // another replay once the error is answered.
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::DIALOG_ID), &b);
    EXPECT_EQ(b.mThumbnails->mSelected, 0);
    mApp.DialogButtonDepress(ReplayFileDialog::FILE_ERROR_DIALOG_ID, Dialog::ButtonIdYes);
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::FILE_ERROR_DIALOG_ID), nullptr);
}

TEST_F(ReplayBrowserTest, TheExtraButtonsStandAbovePlayAndMainMenu)
{
    ReplayFileDialog& b = Open();
    ASSERT_NE(b.mYesButton, nullptr);
    EXPECT_EQ(b.mYesButton->mLabel, L"Play");
    EXPECT_EQ(b.mNoButton->mLabel, L"Main Menu");
    EXPECT_EQ(b.mNoButton->mX, b.mYesButton->mX + b.mYesButton->mWidth);
    // Edit and Delete have positions relative to the dialog, while Play and Main Menu have theirs
    // on the screen. The dialog's own position is added to the first pair before they are
    // compared.
    EXPECT_EQ(b.mEditButton->mX + b.mX, b.mYesButton->mX);
    EXPECT_EQ(b.mEditButton->mY + b.mY + b.mEditButton->mHeight, b.mYesButton->mY);
    EXPECT_EQ(b.mDeleteButton->mX + b.mX, b.mNoButton->mX);
    // The list and the box around it (6 px wider each way) keep inside the
    // panel within the frame's rims.
    EXPECT_GE(b.mScrollWidget->mX - 6, b.mContentInsets.mLeft + Tando::Layout().DIALOG_FILL_MARGIN_LEFT);
    EXPECT_LE(b.mScrollWidget->mX + b.mScrollWidget->mWidth + 6,
              b.mWidth - b.mContentInsets.mRight - Tando::Layout().DIALOG_FILL_MARGIN_RIGHT);
    // It keeps its place; its box ends above Edit and Delete, which the
    // button picture's height puts higher than the fixed height reaches.
    EXPECT_EQ(b.mScrollWidget->mY, Tando::Layout().REPLAY_FILE_DIALOG_Y);
    EXPECT_LE(b.mScrollWidget->mHeight, Tando::Layout().REPLAY_FILE_SCROLL_H);
    EXPECT_GT(b.mScrollWidget->mHeight, Tando::Layout().REPLAY_FILE_SCROLL_H - 20);
    EXPECT_LT(b.mScrollWidget->mY + b.mScrollWidget->mHeight + 6, b.mEditButton->mY);
    EXPECT_EQ(b.mDeleteButton->mY, b.mEditButton->mY);
    EXPECT_EQ(b.mHeight, Tando::Layout().SCREEN_HEIGHT);
}

namespace {

// Draws with the game's own pictures and fonts, loaded once for the whole suite. The tests read
// pixels back from the screen as well as saving it as a picture.
class ReplayBrowserPicture : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DLG_TEXTRECT_ID, IMAGE_DLG_GROUPRECT_ID,
                    IMAGE_DLG_TEXTBOX_ID, IMAGE_DLG_REPLAY_LOGO_ZINDLE_ID, IMAGE_DLG_REPLAY_LOGO_QUORLS_ID,
                    IMAGE_LS_THUMBNAILS_ZINDLE_ID, IMAGE_LS_THUMBNAILS_QUORLS_ID, IMAGE_DLG_SCROLL_INDICATOR_ID,
                    IMAGE_DLG_SCROLLSHADOW_TOP_ID, IMAGE_DLG_SCROLLSHADOW_BOTTOM_ID, FONT_OVERLOAD16OUTLINE_ID,
                    FONT_BUTTON_ID, FONT_SMALL_ID, FONT_PLAINOUTLINE_ID, FONT_PLAIN_ID, FONT_OVERLOAD24GRAD1_ID});
    }
    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        // Replays left by an earlier run would add rows to the list and shift the ones the pixel
        // checks look at.
        fs::remove_all(PlayerFile::UserDataDir());
    }
    // Opens the browser on the replays put so far, its list at rest, and
    // draws the screen.
    void OpenAndDraw(ReplayFileDialog** browser, TandoTest::PixelImage* image)
    {
        sApp->DoReplayFileDialog(true);
        auto* b = dynamic_cast<ReplayFileDialog*>(sApp->GetDialog(ReplayFileDialog::DIALOG_ID));
        ASSERT_NE(b, nullptr);
        // Ends the slide in and lets one update settle the dialog, so the positions the tests
        // compute are the ones drawn.
        b->FinishScroll();
        b->Update();
        Wipe();
        sApp->mWidgetManager->DrawScreen();
        *image = Capture();
        *browser = b;
    }
    void TearDown() override
    {
        for (int id : {30, 31, 28})
            sApp->KillDialog(id, true, true);
        sApp->ProcessSafeDeleteList();
        fs::remove_all(PlayerFile::UserDataDir());
        RendererTest::TearDown();
    }
};

} // namespace

TEST_F(ReplayBrowserPicture, TheBrowserDrawnWithTheGamesPictures)
{
    // Dates are shown in local time; a fixed zone makes the picture the same on every machine.
    setenv("TZ", "UTC", 1);
    AddLevels(*sApp);
    Put(1, OneGameReplay(L"A very long caption for a replay that keeps going well past the row", 1700000000, "level0"));
    Put(2, OneGameReplay(L"Quorls cascade", 1700003600, "level12"));
    // A file that stops after its version word, with no caption, time or shot. Opening and drawing
    // the browser must get past it.
    Put(3, Bytes{86, 0, 0, 0});
    ReplayFileDialog* b = nullptr;
    TandoTest::PixelImage image;
    ASSERT_NO_FATAL_FAILURE(OpenAndDraw(&b, &image));
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "ReplayFileDialog").empty());
    // The selected row's yellow thumbnail frame.
    int yellow = 0;
    // Each comparison adds 1 or 0, so the sum is a count of pixels strong in red and green and
    // weak in blue.
    for (const TandoTest::Pixel& p : image.pixels)
        yellow += p.r > 200 && p.g > 200 && p.b < 60;
    EXPECT_GT(yellow, 100);
}

TEST_F(ReplayBrowserPicture, RowsStandOnBoxesInTheirStagesColour)
{
    setenv("TZ", "UTC", 1);
    AddLevels(*sApp);
    Put(1, OneGameReplay(L"First shot", 1700000000, "level0"));
    ReplayFileDialog* b = nullptr;
    TandoTest::PixelImage image;
    ASSERT_NO_FATAL_FAILURE(OpenAndDraw(&b, &image));
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "ReplayFileDialog-Row").empty());
    // Down a column of the list right of the date: the row's box edges are
    // drawn in the stage's colour over the list's own ground, which the
    // same column shows under the only row.
    const int x = b->mX + b->mScrollWidget->mX + 600;
    const int rowTop = b->mY + b->mScrollWidget->mY;
    // Stage 0 is the stage of "level0", the only replay in the list.
    const Color stage(GetColorForStage(0, 0, false));
    // The sum of the differences in the three channels: 0 for the very same colour, 765 at the
    // most.
    auto distance = [&stage](const TandoTest::Pixel& p) {
        return std::abs(p.r - stage.mRed) + std::abs(p.g - stage.mGreen) + std::abs(p.b - stage.mBlue);
    };
    const TandoTest::Pixel ground = image.At(x, rowTop + 300);
    // Starts from the ground's own distance, so a column in which no box edge is drawn leaves it
    // unchanged and the test fails. With the ground at 400, for example, some pixel of the row
    // must come under 300.
    int nearest = distance(ground);
    for (int y = rowTop + 1; y < rowTop + 160; ++y)
        nearest = std::min(nearest, distance(image.At(x, y)));
    EXPECT_LT(nearest + 100, distance(ground)) << "the ground " << ground;
}

// The date at the bottom of each row reads alike on the selected row and on
// the others: light letters on the box's dark middle.
TEST_F(ReplayBrowserPicture, TheSelectedRowsDateReadsAsTheOtherRowsDo)
{
    setenv("TZ", "UTC", 1);
    AddLevels(*sApp);
    // An hour apart, at 22:13:20 and 23:13:20 UTC of one day. In the fixed zone both rows show the
    // same day, so their letters can fairly be counted against each other.
    Put(1, OneGameReplay(L"Older", 1700000000, "level0"));
    Put(2, OneGameReplay(L"Newer", 1700003600, "level0"));
    ReplayFileDialog* b = nullptr;
    TandoTest::PixelImage image;
    ASSERT_NO_FATAL_FAILURE(OpenAndDraw(&b, &image));
    ReplayThumbnailsWidget* list = b->mThumbnails;
    ASSERT_EQ(list->mFiles.size(), 2u);
    ASSERT_EQ(list->mSelected, 0);
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "ReplayFileDialog-Dates").empty());

    // The left edge of the date on the screen: the offsets of dialog, scroll area and list added
    // up, then the thumbnail with its inset and gaps.
    const int left = b->mX + b->mScrollWidget->mX + list->mX + Tando::Layout().REPLAY_FILE_THUMB_INSET_W +
                     Tando::Layout().REPLAY_FILE_THUMB_W + Tando::Layout().REPLAY_FILE_THUMB_GAP_W +
                     Tando::Layout().REPLAY_FILE_THUMBNAIL_GAP_EXTRA_W;
    // Measured from the first row's text and used for both rows, so the two counts cover areas of
    // equal size.
    const int width = Res().FONT_SMALL->StringWidth(list->mFiles[0].mDateText);
    const int height = Res().FONT_SMALL->GetAscent() + Res().FONT_SMALL->GetDescent();
    auto lightPixels = [&](int row) {
        // The date's baseline stands its descent above the row's inner box.
        const int bottom = b->mY + b->mScrollWidget->mY + list->mY + row * ReplayThumbnailsWidget::RowPitch() +
                           ReplayThumbnailsWidget::RowHeight() - 3;
        int light = 0;
        for (int y = bottom - height; y < bottom; ++y)
            for (int x = left; x < left + width; ++x) {
                const TandoTest::Pixel p = image.At(x, y);
                light += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return light;
    };
    const int selected = lightPixels(0);
    const int other = lightPixels(1);
    // Shows that the measured area really holds letters. Without it, a misplaced area with no
    // light pixels on the other row would let a single one on the selected row pass.
    EXPECT_GT(other, 40);
    // Half is enough, as the two texts need not have the same number of lit pixels: against 100 on
    // the other row, 51 will do.
    EXPECT_GT(selected, other / 2) << "the selected row's date, against " << other << " on the other row";
}

TEST_F(ReplayBrowserPicture, TheSaveDialogDrawnWithTheGamesPictures)
{
    // Built by hand, with no board or browser behind it. The application has it from AddDialog on,
    // and TearDown kills it by the same id, 30.
    EditDialog* d = new EditDialog(30, L"Save Replay", L"Enter a description for this replay.", false);
    // The offset and the inset are set before PositionDialog, so that the layout is made with
    // them.
    d->mEditOffsetY = Tando::Layout().DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
    d->mContentInsets.mBottom /= 2;
    PositionDialog(d, Tando::Layout().SCREEN_WIDTH, false, -1);
    d->SetString(L"Triple bank shot");
    sApp->AddDialog(30, d);
    // Puts the dialog at the top of the screen at once, where a dialog at rest stands, instead of
    // running its slide.
    d->Resize(d->mX, 0, d->mWidth, d->mHeight + 50);
    Wipe();
    sApp->mWidgetManager->DrawScreen();
    const TandoTest::PixelImage image = Capture();
    EXPECT_FALSE(TandoTest::WriteScreenPicture(image, "EditDialog").empty());
    long lit = 0;
    for (const TandoTest::Pixel& p : image.pixels)
        lit += p.r + p.g + p.b > 300;
    EXPECT_GT(lit, 1000);
}

TEST_F(ReplayBrowserPicture, TheTextBoxStandsClearOfTheButtonsInBothAsks)
{
    setenv("TZ", "UTC", 1);
    AddLevels(*sApp);
    Put(1, OneGameReplay(L"Bank shot", 1700000000, "level0"));
    // Lives until the end of the test body. The save dialog it opens is killed inside the loop, so
    // that dialog is gone before the board is.
    Board board(sApp);
    struct Case {
        const char* picture;
        int id;
        std::function<void()> open;
    };
    // Both dialogs are opened by the buttons a player would press, so they get the layout the game
    // gives them and not one set up by the test.
    const Case cases[] = {
        {"SaveReplayDialog", ReplayDialog::SAVE_DIALOG_ID,
         [&] { board.GetReplayDialog()->ButtonDepress(ReplayDialog::BUTTON_SAVE); }},
        {"EditReplayDialog", ReplayFileDialog::RENAME_DIALOG_ID,
         [&] {
             sApp->DoReplayFileDialog(true);
             auto* b = dynamic_cast<ReplayFileDialog*>(sApp->GetDialog(ReplayFileDialog::DIALOG_ID));
             // A failure here leaves only the lambda. The check for the edit dialog after the call
             // is what then stops the test.
             ASSERT_NE(b, nullptr);
             b->FinishScroll();
             b->mThumbnails->mSelected = 0;
             b->ButtonDepress(ReplayFileDialog::BUTTON_EDIT);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        c.open();
        auto* d = dynamic_cast<EditDialog*>(sApp->GetDialog(c.id));
        ASSERT_NE(d, nullptr);
        // Bounded, so a dialog that never comes to rest fails the check on its position instead of
        // hanging the test.
        for (int i = 0; i < 200 && d->IsScrolling(); ++i)
            d->Update();
        d->Update();
        // With the dialog at the top, heights measured inside it and heights on the screen are the
        // same numbers, which the comparisons below rely on.
        ASSERT_EQ(d->mY, 0);
        const TRect<int> box = EditBoxRect(d->mEditWidget, 0);
        for (Widget* button : {static_cast<Widget*>(d->mYesButton), static_cast<Widget*>(d->mNoButton)}) {
            ASSERT_NE(button, nullptr);
            // Screen y grows downwards, so the box's bottom edge may touch the top of a button but
            // not pass it.
            EXPECT_GE(button->mY, box.mY + box.mHeight) << "the box runs under a button";
        }
        // The box stays inside the dialog's frame, below its prompt.
        EXPECT_LE(d->mYesButton->mY + d->mYesButton->mHeight, d->mY + d->mHeight - d->mContentInsets.mBottom);
        EXPECT_GT(box.mY, d->mY + Tando::Layout().EDIT_DIALOG_PROMT_TEXT_Y);
        Wipe();
        sApp->mWidgetManager->DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(Capture(), c.picture).empty());
        // Removed and deleted before the next case opens, so each picture shows one edit dialog.
        sApp->KillDialog(c.id, true, true);
        sApp->ProcessSafeDeleteList();
    }
}
