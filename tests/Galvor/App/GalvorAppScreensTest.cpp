// Screens that replace one still sliding off: the leaving screen draws to the
// end of its slide, so the pictures it draws stay until it has gone and go
// with it. Each switch is made through the application on the generated
// bundle, and a frame is drawn at once, as a frame that runs fewer updates
// than the slide has does (under the sanitizers a freed picture drawn there
// is caught). A notice that is up stays above every screen that comes.

#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Menus/MainMenu.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/Results/TrophyRoom.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"
#include "support/GalvorAppStaging.h"
#include "support/PlayBundleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace Tando;

class ScreenSwitch : public TandoTest::PlayBundleTest {
protected:
    static void SetUpTestSuite()
    {
        PlayBundleTest::SetUpTestSuite();
        if (sApp != nullptr && sFailure.empty())
            sApp->Trophies()->Load(nullptr);
    }

    // Pixels of the rectangle clearly bluer than red: the menu's sky.
    static int Sky(const TandoTest::PixelImage& image, int x0, int y0, int w, int h)
    {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += image.At(x, y).b > image.At(x, y).r + 40;
        return n;
    }

    static bool Loaded(const char* group) { return sApp->mResourceManager->IsGroupLoaded(group); }

    // The widget still slides off to go at the end of its slide.
    static bool Leaving(const Widget* widget)
    {
        for (const MovingWidget& record : sApp->Mover()->mMovingWidgets)
            if (record.mWidget == widget && record.mRemove)
                return true;
        return false;
    }

    // Updates until every slide has ended and what left is deleted.
    static void EndSlides()
    {
        ASSERT_TRUE(RunUntil([] { return sApp->Mover()->mMovingWidgets.empty(); }, 100));
        sApp->ProcessSafeDeleteList();
    }

    // The first level at its first aim, or at its second with one shot
    // played.
    Board* ToAim(bool shot)
    {
        Board* board = StartToFirstAim();
        if (board == nullptr || !shot)
            return board;
        board->ButtonPress(2);
        board->ButtonDepress(2);
        if (!RunUntil([] { return Rules()->State() == LOGICSTATE_SHOT; }) || !RunToAiming())
            return nullptr;
        return sApp->CurBoard();
    }

    // The main menu up and still.
    static void MenuUp()
    {
        sApp->ShowMainMenu();
        EndSlides();
    }
};

// The board the player leaves slides off under the screen that comes: the
// level's pegs and holes are drawn from the game's pictures to the end of
// the slide, and the pictures go with the board.
TEST_F(ScreenSwitch, ALeavingBoardDrawsWithItsPicturesUntilItHasGone)
{
    struct Case {
        const char* name;
        GameMode mode;
        std::function<void()> leave;
        bool charactersStay; // the story draws the figures of the game
        bool shot;           // the leave question comes after a shot
    };
    const std::vector<Case> cases = {
        // MENU, MAIN MENU, Leave.
        {"main menu", GameMode::Adventure,
         [] {
             sApp->CurProfile()->mMainMenuConfirmCount = 0;
             sApp->DoOptionsDialog();
             sApp->DoConfirmMainMenuDialog();
             auto* question = dynamic_cast<GalvorDialog*>(sApp->GetDialog(DIALOG_LEAVE_GAME));
             ASSERT_NE(question, nullptr);
             question->FinishScroll();
             sApp->DialogButtonDepress(DIALOG_LEAVE_GAME, Dialog::ButtonIdYes);
         },
         false, true},
        // The results' NEW LEVEL in a quick play or a duel, and in a
        // challenge; the story that follows a stage.
        {"level picker", GameMode::QuickPlay, [] { sApp->ShowLevelScreen({}); }, false, false},
        {"challenge picker", GameMode::Challenge, [] { sApp->ShowTrophyScreen(false); }, false, false},
        {"story", GameMode::Adventure, [] { sApp->ShowStoryScreen(false, false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board* board = ToAim(c.shot);
        ASSERT_NE(board, nullptr);
        sApp->SetGameMode(c.mode);
        c.leave();
        ASSERT_EQ(sApp->CurBoard(), nullptr);
        ASSERT_TRUE(Leaving(board));
        EXPECT_TRUE(Loaded("Game"));
        EXPECT_TRUE(Loaded("CharInGame"));
        // The next frame, before the slides have moved, then one a step on.
        DrawScreen();
        sApp->UpdateFrames();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), std::string("LeavingBoard-") + c.name).empty());
        ASSERT_NO_FATAL_FAILURE(EndSlides());
        EXPECT_FALSE(Loaded("Game")) << "the game's pictures went with the board";
        EXPECT_EQ(Loaded("CharInGame"), c.charactersStay);
        // The screen that came draws alone.
        DrawScreen();
        CloseAllAndSettle();
        mProfile->DeleteSavedGame(GameMode::Adventure, 0);
        mProfile->DeleteSavedGame(c.mode, 0);
    }
}

// The main menu slides off beside the screen that comes, wearing its own
// sky, hills and sun to the end; they go with it.
TEST_F(ScreenSwitch, ALeavingMainMenuDrawsWithItsPicturesUntilItHasGone)
{
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"level picker", [] { sApp->ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false}); }},
        {"challenge picker", [] { sApp->ShowTrophyScreen(true); }},
        {"story", [] { sApp->ShowStoryScreen(false, false); }},
        {"board", [] { sApp->StartAdventureGame(GameMode::Adventure); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUp();
        MainMenu* menu = sApp->CurMainMenu();
        ASSERT_NE(menu, nullptr);
        c.open();
        ASSERT_TRUE(Leaving(menu));
        EXPECT_TRUE(Loaded("MainMenuCommon"));
        EXPECT_TRUE(Loaded("MainMenuZindle"));
        DrawScreen();
        // A step on, the menu's left part shows beside the screen that
        // slides in (the board comes in place at once, over it): its sky.
        sApp->UpdateFrames();
        const TandoTest::PixelImage frame = DrawScreen();
        EXPECT_FALSE(TandoTest::WriteScreenPicture(frame, std::string("LeavingMainMenu-") + c.name).empty());
        if (sApp->CurBoard() == nullptr) {
            EXPECT_GT(Sky(frame, 0, 0, 800, 60), 800 * 60 / 2) << "the menu's sky";
        }
        ASSERT_NO_FATAL_FAILURE(EndSlides());
        EXPECT_FALSE(Loaded("MainMenuCommon")) << "the menu's pictures went with it";
        EXPECT_FALSE(Loaded("MainMenuZindle"));
        DrawScreen();
        CloseAllAndSettle();
    }
}

// The level pictures of the pickers' thumbnails stay while a picker slides
// off, and go with the last picker that shows them.
TEST_F(ScreenSwitch, ALeavingPickerKeepsTheLevelPicturesUntilItHasGone)
{
    struct Case {
        const char* name;
        std::function<void()> open; // the picker, from the main menu
        std::function<void()> next; // the screen that replaces it
        bool stay;                  // the next screen shows them too
    };
    const std::vector<Case> cases = {
        {"level picker to main menu",
         [] { sApp->ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false}); },
         [] { sApp->ShowMainMenu(); }, false},
        {"challenge picker to main menu", [] { sApp->ShowTrophyScreen(true); }, [] { sApp->ShowMainMenu(); }, false},
        {"challenge picker to its level picker", [] { sApp->ShowTrophyScreen(true); },
         [] { sApp->ShowLevelScreen({.noSlide = false, .fromMenu = false, .forChallenge = true}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUp();
        c.open();
        ASSERT_NO_FATAL_FAILURE(EndSlides());
        DrawScreen();
        ASSERT_TRUE(Loaded("LevelSelect"));
        Widget* picker = GalvorAppStaging::CurLevelScreen(*sApp) != nullptr ? GalvorAppStaging::CurLevelScreen(*sApp)
                                                                            : GalvorAppStaging::CurTrophyScreen(*sApp);
        ASSERT_NE(picker, nullptr);
        c.next();
        ASSERT_TRUE(Leaving(picker));
        EXPECT_TRUE(Loaded("LevelSelect"));
        EXPECT_FALSE(TandoTest::WriteScreenPicture(DrawScreen(), std::string("LeavingPicker-") + c.name).empty());
        ASSERT_NO_FATAL_FAILURE(EndSlides());
        EXPECT_EQ(Loaded("LevelSelect"), c.stay);
        DrawScreen();
        CloseAllAndSettle();
    }
}

// A notice said while the menu is up and the options dialog open stays on
// top of every screen that comes after it until it is answered: drawn last
// and holding the modal layer. The options dialog keeps its place: the main
// menu accepts and closes it, any other screen covers it.
TEST_F(ScreenSwitch, ANoticeUpStaysAboveEveryScreenThatComes)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        bool optionsStay; // open still, once the screen has come
        bool ownModal;    // the screen is a modal layer of its own
    };
    const std::vector<Case> cases = {
        {"main menu",
         [] {
             sApp->ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false});
             sApp->ShowMainMenu();
         },
         false, false},
        {"level picker", [] { sApp->ShowLevelScreen({.noSlide = false, .fromMenu = true, .forChallenge = false}); },
         true, false},
        {"challenge picker", [] { sApp->ShowTrophyScreen(true); }, true, false},
        {"story", [] { sApp->ShowStoryScreen(false, false); }, true, false},
        {"statistics", [] { sApp->ShowAdventureScreen(false); }, true, false},
        {"trophy room", [] { sApp->ShowTrophyRoom(TrophyRoom::TO_MAIN_MENU); }, true, false},
        {"credits", [] { sApp->ShowCreditsScreen(); }, true, false},
        {"more games", [] { sApp->ShowMoreGamesScreen(); }, true, false},
        {"update notice", [] { sApp->ShowUpdateAvailibleScreen(); }, true, false},
        {"help", [] { sApp->ShowHelpScreen(false, false); }, true, false},
        {"rate prompt", [] { sApp->ShowRateView(); }, true, true},
        {"loading screen", [] { sApp->ShowLoadingScreen(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUp();
        sApp->DoOptionsDialog();
        sApp->ShowSaveError();
        Dialog* options = sApp->GetDialog(DIALOG_OPTIONS);
        Dialog* notice = sApp->GetDialog(DIALOG_SAVE_ERROR);
        ASSERT_NE(options, nullptr);
        ASSERT_NE(notice, nullptr);
        const std::list<Widget*> before = sApp->mWidgetManager->mChildren;
        c.show();
        const std::list<Widget*>& order = sApp->mWidgetManager->mChildren;
        auto place = [&order](const Widget* widget) {
            return std::distance(order.begin(), std::find(order.begin(), order.end(), widget));
        };
        // Drawn last, but for its own button, which lies just above it.
        for (Widget* widget : order) {
            if (place(widget) > place(notice)) {
                EXPECT_EQ(widget, notice->mYesButton) << "something is drawn over the notice";
            }
        }
        // The notice takes the touches; the screen that came none, unless it
        // is a modal layer itself, under the notice.
        Widget* modal = sApp->mWidgetManager->mBaseModalWidget;
        if (c.ownModal) {
            EXPECT_LT(place(modal), place(notice));
        } else {
            EXPECT_EQ(modal, notice);
        }
        bool added = false;
        for (Widget* widget : order) {
            if (std::find(before.begin(), before.end(), widget) != before.end())
                continue;
            added = true;
            EXPECT_LT(place(widget), place(notice)) << "a new screen lies over the notice";
        }
        EXPECT_TRUE(added) << "a screen came";
        if (c.optionsStay) {
            ASSERT_EQ(sApp->GetDialog(DIALOG_OPTIONS), options);
            // Covered by the screen that came, as the help screen it opens
            // covers it.
            for (Widget* widget : order) {
                if (std::find(before.begin(), before.end(), widget) == before.end()) {
                    EXPECT_GT(place(widget), place(options)) << "the options dialog lies over the new screen";
                }
            }
        }
        sApp->UpdateFrames();
        DrawScreen();
        CloseAllAndSettle();
    }
}

} // namespace
