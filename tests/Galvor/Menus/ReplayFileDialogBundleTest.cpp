// A replay saved by the board from a shot on the adventure's first level,
// then damaged on the disk, taken down the replay browser's roads as a
// player takes them: Play says why and shows no board, a rename is refused,
// said, and leaves the file's bytes as they were. As written (also after it
// was watched to its end, which gives its point a second log) it renames and
// plays with nothing said.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/Board/EditDialog.h"
#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Menus/ReplayFileDialog.h"
#include "Galvor/Menus/ReplayThumbnailsWidget.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "support/BoardStaging.h"
#include "support/PlayBundleFixture.h"
#include "support/ReplayFixtures.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const int REPLAY_ID = 1000;

class DamagedReplayRoad : public TandoTest::PlayBundleTest {
protected:
    void SetUp() override
    {
        PlayBundleTest::SetUp();
        fs::remove_all(ReplayFile::Folder());
    }

    void TearDown() override
    {
        fs::remove_all(ReplayFile::Folder());
        PlayBundleTest::TearDown();
    }

    void Click(float x, float y)
    {
        Touch(x, y, 0);
        Step(3);
        Touch(x, y, 3);
    }

    // One shot on the adventure's first level, saved by the board as the
    // game saves it; then, with watched, the shot's instant replay run to its
    // end and saved again. The files' bytes, in that order.
    void RecordShot(std::vector<Bytes>* files)
    {
        Board* board = StartToFirstAim();
        ASSERT_NE(board, nullptr);
        Click(300.0f, 300.0f);
        Step(10);
        Widget* fire = BoardStaging::FireButton(*board);
        const TPoint<int> at = fire->GetAbsPos();
        Click(static_cast<float>(at.mX + fire->mWidth / 2), static_cast<float>(at.mY + fire->mHeight / 2));
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 120));
        ASSERT_TRUE(RunToAiming());
        const std::string path = ReplayFile::PathForId(REPLAY_ID);
        Bytes bytes;
        ASSERT_TRUE(board->SaveReplayFile(REPLAY_ID, L"First shot"));
        ASSERT_TRUE(PlayerFile::Read(path, bytes));
        files->push_back(bytes);
        board->ShowReplay(-1, false);
        ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 300));
        ASSERT_TRUE(RunUntil([] { return Rules()->State() != LOGICSTATE_SHOT; }));
        ASSERT_TRUE(board->SaveReplayFile(REPLAY_ID, L"First shot"));
        ASSERT_TRUE(PlayerFile::Read(path, bytes));
        files->push_back(bytes);
        board->EndReplay();
        fs::remove(path);
    }

    // The browser from the menu's road, with the replay selected.
    ReplayFileDialog* OpenBrowser()
    {
        sApp->ViewReplays();
        auto* browser = dynamic_cast<ReplayFileDialog*>(sApp->GetDialog(ReplayFileDialog::DIALOG_ID));
        if (browser == nullptr || browser->mThumbnails->mFiles.size() != 1)
            return nullptr;
        browser->FinishScroll();
        browser->mThumbnails->mSelected = 0;
        return browser;
    }

    // The notice up, at rest, drawn over the browser.
    void WritePicture(const std::string& name)
    {
        auto* notice = dynamic_cast<GalvorDialog*>(sApp->GetDialog(DIALOG_REPLAY_FILE_ERROR));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(RunUntil([notice] { return !notice->IsScrolling(); }, 300));
        const TandoTest::PixelImage image = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(image, name).empty());
        // The notice stands out from the browser's dark panel behind it.
        EXPECT_GT(TandoTest::CountBright(image, notice->mX, notice->mY, notice->mWidth, notice->mHeight, 450), 500);
    }

    static std::wstring NoticeText()
    {
        Dialog* notice = sApp->GetDialog(DIALOG_REPLAY_FILE_ERROR);
        return notice ? notice->mLines : L"";
    }

    static void CloseAll()
    {
        CloseAllAndSettle();
        sApp->SetGameMode(GameMode::None);
    }
};

// The file of one block with bytes added at its end inside that block: its
// length word, after the block count, grown to take them.
Bytes InsideTheBlock(Bytes file, size_t countAt, const Bytes& extra)
{
    file.insert(file.end(), extra.begin(), extra.end());
    file[countAt + 2] = static_cast<uint8_t>(file[countAt + 2] + extra.size());
    return file;
}

} // namespace

TEST_F(DamagedReplayRoad, PlayAndRenameSayWhyAndLeaveTheBytes)
{
    std::vector<Bytes> written;
    ASSERT_NO_FATAL_FAILURE(RecordShot(&written));
    ASSERT_EQ(written.size(), 2u);
    ReplayFile file;
    ASSERT_TRUE(file.Read(written[0].data(), written[0].size()));
    ASSERT_EQ(file.mBlocks.size(), 1u);
    // Room in the length word's low byte for what goes inside the block.
    ASSERT_LT(file.mBlocks[0].size() % 256, 240u);
    // Version, the caption "First shot" (2 + 4 x 10 bytes) and the time.
    const size_t countAt = 4 + 2 + 4 * 10 + 4;
    ASSERT_EQ(written[0][countAt], 1);

    Bytes countLowered = written[0];
    countLowered[countAt] = 0;
    Bytes appended = written[0];
    appended.insert(appended.end(), {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3});
    Bytes noShot(written[0].begin(), written[0].begin() + static_cast<long>(countAt));
    noShot.insert(noShot.end(), {0, 0});

    const std::wstring damagedPlay = L"Unable to open replay file: it is damaged.";
    const std::wstring damagedRename =
        L"This replay file is damaged, so it cannot be renamed. It has been left as it is.";
    struct Case {
        const char* name;
        Bytes bytes;
        std::wstring playNotice;   // empty: it plays
        std::wstring renameNotice; // empty: it is renamed
        const char* picture;
    };
    const Case cases[] = {
        {"as written", written[0], L"", L"", nullptr},
        {"watched, then saved", written[1], L"", L"", nullptr},
        {"count lowered", countLowered, damagedPlay, damagedRename, "ReplayFileDialog-Damaged"},
        {"bytes appended", appended, damagedPlay, damagedRename, nullptr},
        {"bytes inside the block", InsideTheBlock(written[0], countAt, {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3}), damagedPlay,
         damagedRename, nullptr},
        {"no shot", noShot, L"Unable to open replay file: it holds no shot.",
         L"This replay file holds no shot, so it cannot be renamed. It has been left as it is.",
         "ReplayFileDialog-NoShot"},
    };
    const std::string path = ReplayFile::PathForId(REPLAY_ID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayerFile::Write(path, c.bytes.data(), c.bytes.size()));

        // Edit, a new caption, OK.
        ReplayFileDialog* browser = OpenBrowser();
        ASSERT_NE(browser, nullptr);
        browser->ButtonDepress(ReplayFileDialog::BUTTON_EDIT);
        auto* edit = dynamic_cast<EditDialog*>(sApp->GetDialog(ReplayFileDialog::RENAME_DIALOG_ID));
        ASSERT_NE(edit, nullptr);
        edit->SetString(L"Renamed");
        edit->ButtonDepress(Dialog::ButtonIdYes);
        EXPECT_EQ(NoticeText(), c.renameNotice);
        if (c.renameNotice.empty()) {
            EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::RENAME_DIALOG_ID), nullptr);
            ReplayFile original;
            ASSERT_TRUE(original.Read(c.bytes.data(), c.bytes.size()));
            ReplayFile renamed;
            ASSERT_TRUE(renamed.ReadFile(path));
            EXPECT_EQ(renamed.mCaption, L"Renamed");
            EXPECT_EQ(renamed.mTime, original.mTime);
            EXPECT_EQ(renamed.mBlocks, original.mBlocks);
            EXPECT_EQ(browser->mThumbnails->mFiles[0].mCaption, L"Renamed");
        } else {
            // Refused: the rename dialog stays with the typed text, the file
            // keeps every byte.
            EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::RENAME_DIALOG_ID), edit);
            EXPECT_EQ(edit->GetString(), L"Renamed");
            EXPECT_EQ(PlayerFileTest::ReadFile(path), c.bytes);
            EXPECT_EQ(browser->mThumbnails->mFiles[0].mCaption, L"First shot");
            if (c.picture) {
                ASSERT_NO_FATAL_FAILURE(WritePicture(std::string(c.picture) + "-Rename"));
            }
            sApp->DialogButtonDepress(DIALOG_REPLAY_FILE_ERROR, Dialog::ButtonIdYes);
            edit->ButtonDepress(Dialog::ButtonIdNo);
            Step(60);
            sApp->ProcessSafeDeleteList();
        }
        EXPECT_EQ(sApp->GetDialog(DIALOG_REPLAY_LOAD_ERROR), nullptr);

        // Play.
        const Bytes before = PlayerFileTest::ReadFile(path);
        browser->ButtonDepress(Dialog::ButtonIdYes);
        Board* board = sApp->CurBoard();
        EXPECT_EQ(NoticeText(), c.playNotice);
        EXPECT_EQ(sApp->GetDialog(DIALOG_REPLAY_LOAD_ERROR), nullptr);
        if (c.playNotice.empty()) {
            EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::DIALOG_ID), nullptr);
            ASSERT_NE(board, nullptr);
            EXPECT_TRUE(board->mVisible);
            EXPECT_TRUE(board->IsReplayPlaying());
            ASSERT_TRUE(RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }, 300)) << "the shot plays";
        } else {
            EXPECT_EQ(sApp->GetDialog(ReplayFileDialog::DIALOG_ID), browser) << "the browser stays";
            EXPECT_TRUE(board == nullptr || (!board->mVisible && !board->IsReplayPlaying())) << "no board shown";
            if (c.picture) {
                ASSERT_NO_FATAL_FAILURE(WritePicture(c.picture));
            }
        }
        EXPECT_EQ(PlayerFileTest::ReadFile(path), before);
        CloseAll();
    }
}
