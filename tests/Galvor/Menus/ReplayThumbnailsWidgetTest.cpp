// The replay list: reading the replay folder with files of every layout and
// damaged ones, the order and the texts of the rows, fitting captions and
// splitting level lines, selecting by touch and removing rows.

#include "Galvor/Menus/ReplayThumbnailsWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/StageInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "support/FixedMetricsFont.h"
#include "support/ReplayFixtures.h"
#include "support/RulesAppFixture.h"

using namespace Tando;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

using TandoTest::PutReplay;
using TandoTest::RecordedStreamHead;
using TandoTest::ReplayFileBytes;

// Registers three stages and one trophy by hand, so the level texts of the rows can be traced back
// to known indices.
class ReplayListTest : public TandoTest::ReplayFolderTest {
protected:
    void SetUp() override
    {
        ReplayFolderTest::SetUp();
        // The row dates are local time; with the zone fixed to UTC the expected date text is the
        // same on every machine. tzset() makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        mApp.ChooseDisplay(768, 1024);
        // Two stages of the first pack and the second pack's first stage.
        for (int s : {0, 1, 11}) {
            SmartPtr<StageInfo> stage(new StageInfo());
            SmartPtr<LevelInfo> level(new LevelInfo());
            level->mFileName = "level" + std::to_string(s);
            level->mStageIndex = s;
            // Indices count from 0 and the row texts from 1, within the pack: stage 1, level 2
            // reads "Stage 2-3", and stage 11, the second pack's first, reads "Stage 1-3".
            level->mLevelIndex = 2;
            level->mDisplayName = L"Peg Garden " + std::to_wstring(s);
            stage->mLevels.push_back(level);
            mApp.Stages()->AddLevel(level);
            mApp.Stages()->AddStage(stage);
        }
        SmartPtr<TrophyInfo> challenge(new TrophyInfo());
        challenge->mId = 77;
        challenge->mName = L"Ring: Rise";
        mApp.Trophies()->AddTrophy(challenge);
    }
    TandoTest::RulesTestApp mApp;
};

} // namespace

TEST_F(ReplayListTest, AnEmptyOrMissingFolderGivesAnEmptyList)
{
    // The missing folder has to come first, because the second pass creates it. Both passes must
    // give height 0 and not the -10 that rows * 165 - 10 would yield for no rows.
    for (bool make : {false, true}) {
        if (make)
            fs::create_directories(ReplayFile::Folder());
        ReplayThumbnailsWidget list(&mApp);
        list.LoadReplayInfo();
        EXPECT_TRUE(list.mFiles.empty());
        EXPECT_EQ(list.mSelected, -1);
        EXPECT_EQ(list.GetPreferredHeight(), 0);
    }
}

TEST_F(ReplayListTest, ReadsEveryLayoutNewestFirstAndKeepsDamagedFiles)
{
    // The recorded times fall from file to file, so newest first gives the rows in the order the
    // files are written here.
    PutReplay("Replay1.qvr", ReplayFileBytes(86, L"Big bounce", 5000, {RecordedStreamHead("level1", 0, false)}));
    PutReplay("Replay2.qvr", ReplayFileBytes(86, L"Quorls duel", 4000, {RecordedStreamHead("level11", 0, true)}));
    PutReplay("Replay3.qvr", ReplayFileBytes(86, L"Challenge run", 3000, {RecordedStreamHead("level0", 77, false)}));
    // Older layouts: the name is the caption and the file's time the date.
    PutReplay("Replay4.qvr", ReplayFileBytes(70, L"", 0, {RecordedStreamHead("level0", 0, false, 60)}), 2500);
    // Only the last extension is taken off for the caption, so this one reads "Replay5.qvr".
    PutReplay("Replay5.qvr.old", ReplayFileBytes(83, L"", 0, {RecordedStreamHead("level0", 0, false)}), 2000);
    // Damaged: two blocks, a level that is gone, a header cut short.
    PutReplay("Replay6.qvr",
              ReplayFileBytes(86, L"Two blocks", 1500, {RecordedStreamHead("level0", 0, false), Bytes{1}}));
    PutReplay("Replay7.qvr", ReplayFileBytes(86, L"Gone level", 1000, {RecordedStreamHead("nowhere", 0, false)}));
    // Nothing can be read from so short a header, yet the file keeps a row: empty texts and time
    // 0, which sorts it last.
    PutReplay("Replay8.qvr", Bytes{86, 0, 0, 0, 40, 0});
    // Not replays: another extension, and a save under way.
    PutReplay("notes.txt", Bytes{1, 2});
    // With time 9000 this one would head the list if it were read, so a wrong pick-up shows in the
    // first row.
    PutReplay(".replay-abc123", ReplayFileBytes(86, L"temp", 9000, {RecordedStreamHead("level0", 0, false)}));

    ReplayThumbnailsWidget list(&mApp);
    list.LoadReplayInfo();
    struct Row {
        std::wstring caption;
        std::wstring level;
        int stage;
        int32_t time;
    };
    // A damaged file whose header is readable keeps its caption and time and loses only its level
    // text; its stage is then 0.
    const Row rows[] = {
        {L"Big bounce", L"Stage 2-3: Peg Garden 1", 1, 5000},
        {L"Quorls duel", L"Duel: Stage 1-3: Peg Garden 11", 11, 4000},
        {L"Challenge run", L"Challenge: Ring: Rise", 0, 3000},
        {L"Replay4", L"Stage 1-3: Peg Garden 0", 0, 2500},
        {L"Replay5.qvr", L"Stage 1-3: Peg Garden 0", 0, 2000},
        {L"Two blocks", L"", 0, 1500},
        {L"Gone level", L"", 0, 1000},
        {L"", L"", 0, 0},
    };
    // Fatal on a mismatch, since the loop below indexes the list by the expected rows.
    ASSERT_EQ(list.mFiles.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.mFiles[i].mCaption, rows[i].caption);
        EXPECT_EQ(list.mFiles[i].mLevelText, rows[i].level);
        EXPECT_EQ(list.mFiles[i].mStage, rows[i].stage);
        EXPECT_EQ(list.mFiles[i].mTime, rows[i].time);
    }
    // 5000 seconds after the epoch are 1 hour, 23 minutes and 20 seconds.
    EXPECT_EQ(list.mFiles[0].mDateText, L"Thursday January 01, 1970 01:23AM");
    EXPECT_EQ(list.mFiles[0].mPath, ReplayFile::Folder() + "Replay1.qvr");
    EXPECT_TRUE(list.mFiles[7].mDateText.empty());
    EXPECT_EQ(list.mSelected, 0);
    // Each row takes 165 units including a gap of 10, and the gap after the last row is left off:
    // 8 * 165 - 10 = 1310.
    EXPECT_EQ(list.GetPreferredHeight(), 8 * 165 - 10);
}

TEST_F(ReplayListTest, CaptionsAreFittedWithAnEllipsis)
{
    TandoTest::FixedMetricsFont font(10);
    struct Case {
        std::wstring caption;
        int width;
        std::wstring shown;
    };
    // With 10 units per character, ten letters fill a width of 100 exactly and stay whole. Eleven
    // need 110, so the ten places that fit become seven letters and three dots. At width 20 the
    // dots alone remain, although they are wider than the space, and at width 5 one letter is left
    // without dots.
    const Case cases[] = {
        {L"short", 550, L"short"},
        {L"abcdefghij", 100, L"abcdefghij"},
        {L"abcdefghijk", 100, L"abcdefg..."},
        // Fewer than three characters fit: never a negative cut.
        {L"abcdef", 20, L"..."},
        {L"abcdef", 5, L"a"},
        {L"", 100, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
        EXPECT_EQ(ReplayThumbnailsWidget::FitCaption(c.caption, &font, c.width), c.shown);
    }
}

TEST_F(ReplayListTest, LevelLinesSplitAfterTheirLastNamingColon)
{
    struct Case {
        std::wstring line;
        std::wstring first;
        std::wstring second;
    };
    // The cut falls two characters after the last colon, so the space stays with the first part.
    // It is held to the line's end when nothing follows the colon, and without a colon the first
    // part is just the first character.
    const Case cases[] = {
        {L"Stage 2-3: Peg Garden", L"Stage 2-3: ", L"Peg Garden"},
        {L"Duel: Stage 1-3: Peg Garden", L"Duel: Stage 1-3: ", L"Peg Garden"},
        {L"Challenge: Ring: Rise", L"Challenge: Ring: ", L"Rise"},
        {L"No colon", L"N", L"o colon"},
        {L"Stage 1-1:", L"Stage 1-1:", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        std::wstring first;
        std::wstring second;
        ReplayThumbnailsWidget::SplitLevelLine(c.line, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST_F(ReplayListTest, TapsSelectRowsAndTheGapBelongsToTheRowAbove)
{
    ReplayThumbnailsWidget list(&mApp);
    // Blank rows are enough here, as a tap is resolved by position alone. The list is not loaded,
    // so the selection is set by hand.
    list.mFiles.resize(3);
    list.mSelected = 0;
    list.Resize(0, 0, 800, list.GetPreferredHeight());
    struct Case {
        int x;
        int y;
        int selected;
    };
    // The row is y / 165, held to the last one: 200 and 323 give row 1, 350 gives row 2, and 515
    // would give row 3 but stays at 2. In the dead strip y 200 would mean row 1, yet the selection
    // stays 0.
    const Case cases[] = {
        {Tando::Layout().REPLAY_FILE_THUMB_INSET_W, 200, 0}, // the dead strip
        {50, 200, 1},
        {50, 165 + 158, 1}, // the gap under row 1
        {50, 165 * 2 + 20, 2},
        {50, 165 * 3 + 20, 2}, // below the last row
    };
    // The taps share one list, so each case starts from the selection the one before it left.
    for (const Case& c : cases) {
        list.MouseUp(c.x, c.y, 1);
        EXPECT_EQ(list.mSelected, c.selected) << c.x << "," << c.y;
    }
}

TEST_F(ReplayListTest, RemovingTheSelectedRow)
{
    ReplayThumbnailsWidget list(&mApp);
    list.mFiles.resize(3);
    list.mFiles[2].mCaption = L"last";
    list.mSelected = 2;
    // Index 2 no longer exists after the removal, so the selection moves up to the new last row.
    // The call also sets the height anew, 2 * 165 - 10 = 320, without a separate Resize.
    list.RemoveSelectedItem();
    EXPECT_EQ(list.mFiles.size(), 2u);
    EXPECT_EQ(list.mSelected, 1);
    EXPECT_EQ(list.mHeight, 2 * 165 - 10);
    // Shrinking the vector directly does not touch the selection, so it is put on the remaining
    // row before that one is removed too.
    list.mFiles.resize(1);
    list.mSelected = 0;
    list.RemoveSelectedItem();
    EXPECT_TRUE(list.mFiles.empty());
    EXPECT_EQ(list.mSelected, -1);
}
