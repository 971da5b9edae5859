// The results dialog drawn on Mesa with the game's content: its frame,
// buttons and scrolled sections in three modes, the master-stage progress
// blinking its newest segment; each mode written as a picture for a person
// to look at.

#include "Galvor/Results/EndLevelDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Records/HighScoreEntry.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Results/EndLevelWidget.h"
#include "Galvor/Results/ResultsScrollWidget.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GameBundleApp.h"
#include "support/ImageFixtures.h"
#include "support/LogicMgrStaging.h"
#include "support/PlayFieldStaging.h"
#include "support/ScreenPicture.h"

using namespace Tando;
using TandoTest::PixelImage;
using TandoTest::SumRGB;

namespace {

void WritePicture(const PixelImage& image, const std::string& name)
{
    const std::string path = (std::filesystem::current_path() / name).string();
    ASSERT_TRUE(TandoTest::WritePicturePng(image, path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << name;
}

class EndLevelDialogDrawTest : public TandoTest::GameBundleRendererTest {
protected:
    static void SetUpTestSuite()
    {
        OpenBundle({IMAGE_DLG_DIALOGBOX_ID, IMAGE_DLG_BUTTON3_ID, IMAGE_DLG_PLAYBUTTON3_ID, IMAGE_DLG_TIP_ID,
                    IMAGE_DLG_MASTERSTAGE_ID, IMAGE_DLG_MASTERSTAGEPROGBAR_ID, IMAGE_DLG_SCROLL_INDICATOR_ID,
                    FONT_OVERLOAD16OUTLINE_ID, FONT_OVERLOAD12OUTLINE_ID, FONT_PLAIN_ID, FONT_OVERLOAD24OUTLINE_ID,
                    FONT_OVERLOADMONO12_ID, FONT_OVERLOAD24GRAD1_ID, FONT_PLAINOUTLINE_ID});
    }

    void SetUp() override
    {
        GameBundleRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mProfile.SetmMaxStage(3);
        mProfile.SetmMaxLevel(2);
        mProfile.SetmAdventureWinCount(1);
        mProfile.SetmAdventureScore(1234500);
        sApp->SetCurProfile(&mProfile);
        mBoard = std::make_unique<Board>(sApp);
        // The board lets the menus' pictures go, as in the game.
        ASSERT_TRUE(sBundle.Reload());
        mBoard->mX = 101;
        LogicMgr* logic = mBoard->GetLogicMgr();
        LogicMgrStaging::Score(*logic)[0] = 84300;
        GameStats played = logic->PlayerStats(0);
        played.mShots = 11;
        played.mFeverScore = 20000;
        LogicMgrStaging::PlayerStats(*logic)[0] = played;
        mDialog = std::make_unique<EndLevelDialog>(mBoard.get());
    }

    void TearDown() override
    {
        if (mDialog && mDialog->mManager != nullptr)
            mDialog->mManager->RemoveWidget(mDialog.get());
        mDialog.reset();
        mBoard.reset();
        sApp->SetCurProfile(nullptr);
        sApp->SetGameMode(GameMode::None);
        sApp->Duel().mWins[0] = sApp->Duel().mWins[1] = 0;
        sApp->Duel().mPoints[0] = sApp->Duel().mPoints[1] = 0;
        sApp->SetLevelPack(0);
        RendererTest::TearDown();
    }

    void Open(GameMode gameMode, int stage, int level, EndLevelMode mode, std::list<HighScoreEntry>* scores)
    {
        sApp->SetGameMode(gameMode);
        sApp->SetCurStage(stage);
        sApp->SetCurLevel(level);
        mDialog->Init(mode, scores);
        sApp->mWidgetManager->AddWidget(mDialog.get());
        mDialog->Resize(mBoard->mX + Tando::Layout().BOARD_END_LEVEL_DIALOG_X - 101,
                        Tando::Layout().BOARD_END_LEVEL_DIALOG_Y, Tando::Layout().BOARD_END_LEVEL_DIALOG_W,
                        Tando::Layout().SCREEN_HEIGHT);
    }

    // A duel against the computer, lost 14,810 to 28,120, its results
    // counted up to their end.
    void OpenDuelResults()
    {
        LogicMgr* logic = mBoard->GetLogicMgr();
        logic->SetDuel(true);
        LogicMgrStaging::Score(*logic)[0] = 14810;
        LogicMgrStaging::Score(*logic)[1] = 28120;
        logic->SetPlayerName(0, "Player");
        logic->SetPlayerName(1, "Computer");
        sApp->Duel().mWins[0] = 1;
        sApp->Duel().mWins[1] = 2;
        sApp->Duel().mPoints[0] = 14810; // the last row: its comma reaches below the line
        sApp->Duel().mPoints[1] = 28120;
        Open(GameMode::Duel, 0, 0, EndLevelMode::Plain, nullptr);
        for (int i = 0; i < 250; ++i)
            mDialog->Update();
        ASSERT_TRUE(mDialog->mDuelOutsideChallenge);
    }

    PixelImage Draw()
    {
        mG.Clear();
        // The board's fill behind the dialog, as it draws it at a level end.
        DrawDialogFill(&mG, TRect<int>(0, 0, Tando::Layout().SCREEN_WIDTH, Tando::Layout().SCREEN_HEIGHT), 0x120952,
                       0x170B64);
        FlushGraphics();
        sApp->mWidgetManager->DrawScreen();
        return Capture();
    }

    PlayerInfo mProfile;
    std::unique_ptr<Board> mBoard;
    std::unique_ptr<EndLevelDialog> mDialog;
};

TEST_F(EndLevelDialogDrawTest, WonAdventureLevelShowsTheCountedStatisticsAndThePlayButton)
{
    Open(GameMode::Adventure, 2, 3, EndLevelMode::Beaten, nullptr);
    for (int i = 0; i < 400; ++i)
        mDialog->Update();
    const PixelImage image = Draw();
    // The play button in the bottom row, the statistics in the scroll view.
    DialogButton* no = mDialog->mNoButton;
    EXPECT_GT(SumRGB(image, no->mX + 20, no->mY + 10, no->mWidth - 40, no->mHeight - 20), 0);
    const int sx = mDialog->mX + mDialog->mScrollWidget->mX;
    const int sy = mDialog->mScrollWidget->mY;
    EXPECT_GT(
        SumRGB(image, sx + Tando::Layout().END_LEVEL_STATS_X1A_X, sy + Tando::Layout().END_LEVEL_STATS_DRAW_Y, 300, 60),
        0);
    WritePicture(image, "EndLevelDialog_AdventureLevel.png");
}

TEST_F(EndLevelDialogDrawTest, LostAdventureLevelIsFramedUnderItsTitle)
{
    // A goal peg left: the level is lost.
    LogicMgrStaging::LeftGoalPegs(*mBoard->GetLogicMgr()).insert(SmartPtr<PhysObj>(new Ball(true)));
    Open(GameMode::Adventure, 0, 1, EndLevelMode::Failed, nullptr);
    ASSERT_EQ(mDialog->mHeader, L"Try Again!");
    for (int i = 0; i < 150; ++i)
        mDialog->Update();
    // The board's fill alone, then the dialog over it.
    const PixelImage board = [&] {
        sApp->mWidgetManager->RemoveWidget(mDialog.get());
        PixelImage image = Draw();
        // Taken off, it hides: shown again as the board shows it.
        mDialog->SetVisible(true);
        sApp->mWidgetManager->AddWidget(mDialog.get());
        return image;
    }();
    const PixelImage image = Draw();
    const int x = mDialog->mX;
    const int w = mDialog->mWidth;
    auto changed = [&](int bx, int by, int bw, int bh) {
        int n = 0;
        for (int yy = by; yy < by + bh; ++yy)
            for (int xx = bx; xx < bx + bw; ++xx)
                n += image.At(xx, yy) != board.At(xx, yy);
        return n;
    };
    WritePicture(image, "EndLevelDialog_LostAdventureLevel.png");
    // The frame runs down both sides, beside the scroll view.
    const int side = mDialog->mScrollWidget->mX;
    ASSERT_GT(side, 2);
    EXPECT_GT(changed(x, 200, side, 200), side * 100) << "left rim";
    EXPECT_GT(changed(x + w - side, 200, side, 200), side * 100) << "right rim";
    // The title stands above the scroll view (its left half: the board's
    // character window is drawn over the middle).
    const int scrollTop = mDialog->mScrollWidget->mY;
    const int windowLeft = mBoard->mX + Tando::Layout().END_LEVEL_OVERLAY_CLIP_X;
    ASSERT_GT(windowLeft, x + w / 2 - 150);
    EXPECT_GT(changed(x + w / 2 - 150, 0, windowLeft - (x + w / 2 - 150), scrollTop), 300) << "title";
}

TEST_F(EndLevelDialogDrawTest, QuickPlayShowsThreeButtonsAndTheHighScoreTable)
{
    std::list<HighScoreEntry> scores(5);
    int score = 120000;
    for (HighScoreEntry& entry : scores) {
        entry.mName = "Player";
        entry.mScore = score -= 15000;
    }
    std::next(scores.begin())->mIsNew = true;
    std::next(scores.begin())->mName = "Zed";
    Open(GameMode::QuickPlay, 2, 3, EndLevelMode::Plain, &scores);
    mDialog->Update();
    const PixelImage image = Draw();
    for (Widget* button : {static_cast<Widget*>(mDialog->mYesButton), static_cast<Widget*>(mDialog->mNoButton)})
        EXPECT_GT(SumRGB(image, button->mX + 20, button->mY + 10, button->mWidth - 40, button->mHeight - 20), 0);
    Widget* extra = mDialog->mNewLevelButton;
    EXPECT_GT(SumRGB(image, mDialog->mX + extra->mX + 20, extra->mY + 10, extra->mWidth - 40, extra->mHeight - 20), 0);
    WritePicture(image, "EndLevelDialog_QuickPlay.png");
}

TEST_F(EndLevelDialogDrawTest, FailedChallengeShowsItsReasonCentred)
{
    TrophyInfo trophy;
    trophy.mScoreReq = 250000;
    trophy.mLevels.assign(3, "level");
    PlayFieldStaging::SetTrophy(*mBoard, &trophy);
    LogicMgrStaging::LeftGoalPegs(*mBoard->GetLogicMgr()).insert(SmartPtr<PhysObj>(new Ball(true)));
    Open(GameMode::Challenge, 2, 3, EndLevelMode::Failed, nullptr);
    const PixelImage image = Draw();
    const int sx = mDialog->mX + mDialog->mScrollWidget->mX;
    const int sy = mDialog->mScrollWidget->mY;
    // The text sits in the middle of its 325-high box, below the offset.
    EXPECT_GT(SumRGB(image, sx, sy + Tando::Layout().END_LEVEL_DIALOG_IPAD_TEXT_OFFSET_Y,
                     Tando::Layout().END_LEVEL_SCROLL_W, 200),
              0);
    // Above the offset nothing but the fill.
    EXPECT_EQ(mDialog->mResultText.find(L"You didn't get 250,000 points."), 0u);
    WritePicture(image, "EndLevelDialog_Challenge.png");
    PlayFieldStaging::SetTrophy(*mBoard, nullptr);
}

TEST_F(EndLevelDialogDrawTest, ADuelsLastStatisticRowIsNotCutAtTheContentsEnd)
{
    ASSERT_NO_FATAL_FAILURE(OpenDuelResults());
    const PixelImage shown = Draw();
    // The same content with room to spare below: every pixel of the section
    // was already on screen, the commas' tails included.
    Widget* content = mDialog->mContentWidget;
    content->Resize(content->mX, content->mY, content->mWidth, content->mHeight + 40);
    const PixelImage roomy = Draw();
    const int sx = mDialog->mX + mDialog->mScrollWidget->mX;
    const int sy = mDialog->mScrollWidget->mY;
    int differ = 0;
    for (int y = sy; y < sy + mDialog->mScrollWidget->mHeight; ++y)
        for (int x = sx; x < sx + Tando::Layout().END_LEVEL_SCROLL_W; ++x)
            differ += shown.At(x, y) != roomy.At(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0);
    WritePicture(shown, "EndLevelDialog_Duel.png");
}

// Both players' statistic rows, their rule and their yellow letters, stay
// inside the results panel's frame, the light double line down each side.
TEST_F(EndLevelDialogDrawTest, ADuelsStatisticRowsStayInsideThePanelsFrame)
{
    ASSERT_NO_FATAL_FAILURE(OpenDuelResults());
    const PixelImage image = Draw();
    const int sx = mDialog->mX + mDialog->mScrollWidget->mX;
    const int sy = mDialog->mScrollWidget->mY;
    auto isFrame = [](const TandoTest::Pixel& p) { return p.r > 120 && p.b > 230; };
    auto isRow = [](const TandoTest::Pixel& p) { return p.r > 150 && p.g > 150 && p.b < 120; };
    // The frame's columns, found above the section: the scroll view spans the
    // panel, so they stand just beside it.
    constexpr int kBeside = 6;
    int frameLeft = -1;
    int frameRight = -1;
    for (int x = sx - kBeside; x < sx + Tando::Layout().END_LEVEL_SCROLL_W + kBeside; ++x) {
        if (!isFrame(image.At(x, sy + 40)))
            continue;
        if (frameLeft < 0)
            frameLeft = x;
        frameRight = x;
    }
    ASSERT_GE(frameLeft, sx - kBeside);
    ASSERT_LT(frameLeft, sx + kBeside);
    ASSERT_GT(frameRight, sx + Tando::Layout().END_LEVEL_SCROLL_W - kBeside);
    int rowPixels = 0;
    int outside = 0;
    for (int y = sy; y < sy + mDialog->mScrollWidget->mHeight; ++y)
        for (int x = sx; x < sx + Tando::Layout().END_LEVEL_SCROLL_W; ++x) {
            if (!isRow(image.At(x, y)))
                continue;
            ++rowPixels;
            outside += x <= frameLeft + 1 || x >= frameRight - 1;
        }
    EXPECT_GT(rowPixels, 500);
    EXPECT_EQ(outside, 0) << "frame at x " << frameLeft << " and " << frameRight;
}

TEST_F(EndLevelDialogDrawTest, MasterStageProgressBlinksItsNewestSegment)
{
    mProfile.SetmAdventureWinCount(0);
    Open(GameMode::Adventure, 10, 2, EndLevelMode::Beaten, nullptr);
    ASSERT_TRUE(mDialog->mFirstPlaythrough);
    ASSERT_NE(Res().IMAGE_DLG_MASTERSTAGE, nullptr);
    const int sx = mDialog->mX + mDialog->mScrollWidget->mX;
    const int sy = mDialog->mScrollWidget->mY;
    const int x = sx + Tando::Layout().END_LEVEL_SCROLL_W / 2 - Res().IMAGE_DLG_MASTERSTAGE->GetWidth() / 2 +
                  Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_X;
    const int y = sy + Tando::Layout().END_LEVEL_ADV_WIN_DRAW_Y +
                  Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y;
    const int segW = Tando::Layout().END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[1];
    const int barH = Res().IMAGE_DLG_MASTERSTAGEPROGBAR->GetCelRect(0).mHeight;
    auto segment = [&](int tick, int index) {
        mDialog->mTick = tick;
        const PixelImage image = Draw();
        return SumRGB(image, x + index * segW + 10, y + 2, segW - 20, barH - 4);
    };
    // The first segment stays; the second is off for 40 updates, then on.
    EXPECT_EQ(segment(0, 0), segment(40, 0));
    EXPECT_NE(segment(0, 1), segment(40, 1));
    EXPECT_EQ(segment(800, 1), segment(840, 1));
    mDialog->mTick = 40;
    WritePicture(Draw(), "EndLevelDialog_MasterStage.png");
}

} // namespace
