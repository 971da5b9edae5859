// The main menu on the generated bundle: its layout, the profile sync and
// rank, the buttons' dispatch and the locked modes, the hidden sequence, the
// achievement sync, the screen switch that brings it on, and its picture by
// day and by night.

#include "Galvor/Menus/MainMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Menus/LoadingScreen.h"
#include "Galvor/Menus/MoreGamesScreen.h"
#include "Galvor/Menus/NewUserDialog.h"
#include "Galvor/Menus/StoryScreen.h"
#include "Galvor/Menus/UpdateAvailibleScreen.h"
#include "Galvor/UIKit/GalvorButton.h"
#include "Galvor/UIKit/SimpleButton.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Platform/PlatformBackend.h"
#include "TandoAppFramework/Platform/TandoTracker.h"
#include "TandoAppFramework/Widgets/Dialog.h"
#include "support/CharacterMgrStaging.h"
#include "support/GalvorAppStaging.h"
#include "support/GameBundleApp.h"
#include "support/MenuBundleFixture.h"
#include "support/RecordingFont.h"
#include "support/ScreenPicture.h"

using namespace Tando;

namespace {

// Drives the menu inside one running application that is opened once for the whole suite. A test
// stages a profile, level pack or game mode on sApp, takes the menu from Menu(), and sends it
// button presses, button enters, updates or StartGame. It then reads the outcome back from sApp:
// the current screen, the dialogs by number, the game mode and the menu's own fields. Since the
// application is shared, tests put back what they changed, such as the level pack, the platform
// back end or a file on disk, and run the delete list to free widgets that have left.
class MainMenuTest : public TandoTest::MenuBundleTest {
protected:
    static void SetUpTestSuite() { OpenMenus(); }

    // ShowMainMenu starts a slide-in, and clearing the mover drops it so that later frames do not
    // go on moving the menu. If a menu is already current, the same object comes back with its
    // update count reset, so a test that needs a new one must clear the screens first.
    MainMenu* Menu()
    {
        sApp->ShowMainMenu();
        sApp->Mover()->Clear();
        return sApp->CurMainMenu();
    }

    // The application keeps a pointer to this profile and not a copy, so changes made after
    // SetCurProfile are seen by the menu. Each test has its own fixture object and so starts with
    // a new profile.
    PlayerInfo mProfile;
};

TEST_F(MainMenuTest, LayoutPlacesTheModeColumnAndTheSmallButtons)
{
    mProfile.mName = "Ada";
    sApp->SetCurProfile(&mProfile);
    MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    const int h = menu->mAdventureButton->mHeight;
    // With no height the gap sums below would still work out but would prove nothing about the
    // layout.
    ASSERT_GT(h, 0);
    // Five buttons of one height leave six equal gaps, above, between and below them. For example,
    // a screen 768 high with buttons of 100 gives 268 / 6 = 44, so the tops are at 44, 188, 332,
    // 476 and 620; the remainder of 4 is left at the bottom.
    const int gap = (Tando::Layout().SCREEN_HEIGHT - 5 * h) / 6;
    EXPECT_EQ(menu->mAdventureButton->mY, gap);
    EXPECT_EQ(menu->mQuickPlayButton->mY, 2 * gap + h);
    EXPECT_EQ(menu->mChallengeButton->mY, 3 * gap + 2 * h);
    EXPECT_EQ(menu->mDuelButton->mY, 4 * gap + 3 * h);
    // The column's fifth place holds the quit button.
    EXPECT_EQ(menu->mQuitButton->mY, 5 * gap + 4 * h);
    EXPECT_EQ(menu->mQuitButton->mX, Tando::Layout().MAINMENU_VERTICAL_BUTTONS_X);
    EXPECT_EQ(menu->mQuitButton->mLabel, L"QUIT");
    EXPECT_EQ(menu->mAdventureButton->mX, Tando::Layout().MAINMENU_VERTICAL_BUTTONS_X);
    const int hs = menu->mStatsButton->mHeight;
    // The small buttons stand in two rows that touch, 10 above the bottom edge. With a height of
    // 50, this row starts 110 above the edge and the options row 60 above it.
    EXPECT_EQ(menu->mStatsButton->mY, Tando::Layout().SCREEN_HEIGHT - 2 * hs - 10);
    EXPECT_EQ(menu->mOptionsButton->mX,
              Tando::Layout().MAINMENU_HORIZONTAL_BUTTONS_X + Tando::Layout().MAINMENU_HORIZONTAL_BUTTONS_GAP);
    EXPECT_EQ(menu->mOptionsButton->mY, Tando::Layout().SCREEN_HEIGHT - hs - 10);
    EXPECT_EQ(menu->mAdventureButton->mLabel, L"ADVENTURE");
    EXPECT_FALSE(menu->mUpdateButton->mVisible);
    EXPECT_TRUE(GalvorAppStaging::MenuMusicPlaying(*sApp));
    EXPECT_EQ(sApp->MusicSlot(), GalvorApp::MUSIC_MENU);
}

TEST_F(MainMenuTest, TheGreetingWelcomesANewPlayerOfEitherPackAndGreetsOthersBack)
{
    struct Case {
        int pack;
        int lastStage; // -2: as a new profile has it
        int starts;    // starts of the current level, and retries
        int retries;
        const wchar_t* line;
    };
    // The first-time line is expected only while the position is unset and both counters are zero.
    // Any one of the three is enough for the other greeting, whichever pack is current.
    const Case cases[] = {
        {0, -2, 0, 0, L"Welcome to Zindle,"},
        {1, -2, 0, 0, L"Welcome to Zindle,"},
        {0, 0, 0, 0, L"Welcome Back,"},
        {1, 11, 0, 0, L"Welcome Back,"},
        {1, 14, 0, 0, L"Welcome Back,"},
        // Played the first level, never won it: the position is still unset.
        {0, -2, 1, 0, L"Welcome Back,"},
        {1, -2, 2, 1, L"Welcome Back,"},
        {0, -2, 0, 3, L"Welcome Back,"},
    };
    MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        PlayerInfo profile;
        profile.Reset(false);
        profile.mName = "Ada";
        // Only this pack's progress is written below, so the bubble has to read the pack that is
        // current, not pack 0 by habit.
        sApp->SetLevelPack(c.pack);
        // Skipping the write keeps whatever Reset stored as the unset position, so the new-player
        // rows do not depend on a copy of that value here.
        if (c.lastStage != -2)
            profile.mPacks[c.pack].mLastStageStage = c.lastStage;
        profile.mPacks[c.pack].mAdventureLevelReplay = c.starts;
        profile.mPacks[c.pack].mAdventureNumRetries = c.retries;
        sApp->SetCurProfile(&profile);
        std::vector<TandoTest::DrawnText> drawn;
        TandoTest::RecordingFont font(&drawn);
        {
            // For this block the recording font stands in for FONT_SMALL and notes each drawn
            // string in order, which lets the test read the bubble's text without looking at
            // pixels.
            TandoTest::FontSwap swap({&Res().FONT_SMALL}, &font);
            Graphics g;
            menu->DrawSpeechBubble(&g, 0, 255, true);
        }
        // The bubble draws two strings, the greeting and then the name with an exclamation mark;
        // the count is asserted first because both are indexed next.
        ASSERT_EQ(drawn.size(), 2u) << c.pack << "/" << c.lastStage;
        EXPECT_EQ(drawn[0].text, c.line) << c.pack << "/" << c.lastStage;
        EXPECT_EQ(drawn[1].text, L"Ada!");
        // The profile goes with this pass.
        sApp->SetCurProfile(nullptr);
    }
    sApp->SetLevelPack(0);
}

TEST_F(MainMenuTest, SyncCopiesPositionsAndRankOnlyRises)
{
    MainMenu* menu = Menu(); // no profile: the name dialog opens too
    EXPECT_NE(sApp->GetDialog(10), nullptr);
    EXPECT_EQ(menu->mStage, 0);
    EXPECT_EQ(menu->mQuorlsStage, 11);

    sApp->SetCurProfile(&mProfile);
    // Out-of-range positions are raised to the first stage of their pack, which is 0 for pack 0
    // and 11 for pack 1. So -1 becomes 0, 10 becomes 11 and a level of -2 becomes 0, while the
    // valid level 3 is copied as it is.
    mProfile.mPacks[0].mLastStageStage = -1;
    mProfile.mPacks[0].mLastStageLevel = 3;
    mProfile.mPacks[1].mLastStageStage = 10;
    mProfile.mPacks[1].mLastStageLevel = -2;
    menu->SyncPlayerInfo();
    EXPECT_EQ(menu->mStage, 0);
    EXPECT_EQ(menu->mLevel, 3);
    EXPECT_EQ(menu->mQuorlsStage, 11);
    EXPECT_EQ(menu->mQuorlsLevel, 0);

    struct Case {
        int wins, challenges, cleared, before, want;
    };
    // The ranks build on each other: a win gives 1, a win with 40 trophies gives 2, and 55 cleared
    // levels on top give 3. A missing lower step blocks the higher ones, so 60 cleared levels
    // without a win stay at 0, and 39 trophies with 60 cleared stay at 1. The last row has earned
    // nothing but keeps its earlier 3.
    const Case cases[] = {
        {0, 0, 60, 0, 0}, {1, 0, 0, 0, 1}, {1, 40, 0, 0, 2}, {1, 39, 60, 0, 1}, {1, 40, 55, 0, 3}, {0, 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        PlayerInfo::PackProgress& base = mProfile.mPacks[0];
        base.mAdventureWinCount = c.wins;
        base.mTrophySet.clear();
        // Both collections are sets, so the entries must differ for their sizes to reach the
        // wanted counts.
        for (int i = 0; i < c.challenges; ++i)
            base.mTrophySet.insert(i);
        base.mClearedLevelSet.clear();
        for (int i = 0; i < c.cleared; ++i)
            base.mClearedLevelSet.insert("level" + std::to_string(i));
        mProfile.mRank = c.before;
        menu->SyncPlayerInfo();
        EXPECT_EQ(mProfile.mRank, c.want) << c.wins << "/" << c.challenges << "/" << c.cleared;
    }
}

TEST_F(MainMenuTest, TheReplaysButtonOpensTheReplayBrowser)
{
    sApp->SetCurProfile(&mProfile);
    // Past the replays tip of the first visit, with a replay saved.
    mProfile.SetTip(9);
    // This does nothing when the folder is already there, and without the folder the file below
    // could not be written.
    std::filesystem::create_directories(ReplayFile::Folder());
    const std::string replay = ReplayFile::PathForId(1000);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the button looks for it.
    std::ofstream(replay) << "x";
    MainMenu* menu = Menu();
    // Starting from None shows that the button itself sets the replay mode.
    sApp->SetGameMode(GameMode::None);
    menu->ButtonDepress(MainMenu::REPLAYS);
    EXPECT_NE(sApp->GetDialog(28), nullptr);
    EXPECT_EQ(sApp->GameMode(), GameMode::ReplayViewing);
    // The menu slides off and goes.
    EXPECT_EQ(sApp->CurMainMenu(), nullptr);
    // The browser goes first, then the unfinished slides, and then the widgets waiting for
    // deletion. The mode and the file are put back as well, so that no later test finds a replay
    // it did not save.
    sApp->KillDialog(28, true, true);
    sApp->Mover()->Clear();
    sApp->ProcessSafeDeleteList();
    sApp->SetGameMode(GameMode::None);
    std::filesystem::remove(replay);
}

TEST_F(MainMenuTest, ButtonsAskTheApplicationAndLockedModesSaySo)
{
    sApp->SetCurProfile(&mProfile);
    MainMenu* menu = Menu();
    // The level picker replaces the menu: it is checked on the screen.
    static const char* const LEVEL_PICKER = "level picker";
    struct Case {
        int button;
        int baseWins, secondWins, baseMax, secondMax;
        const char* request; // the level picker, or null: a locked notice or a dialog
        GameMode mode;       // the game mode afterwards, set from None
        int dialog;          // the dialog the application opens, -1 none
    };
    // Duel opens once pack 0 has passed stage 0 or pack 1 has passed its first stage, 11: 0/11 is
    // locked, while 1/11 and 0/12 open. Its mode is set even when locked. Challenge needs a win,
    // and here one in pack 1 is enough. Four buttons expect dialog 45, so that number alone does
    // not tell which of them was pressed.
    const Case cases[] = {
        {MainMenu::ADVENTURE, 0, 0, 0, 0, nullptr, GameMode::None, 45},
        {MainMenu::QUICK_PLAY, 0, 0, 0, 0, LEVEL_PICKER, GameMode::QuickPlay, -1},
        {MainMenu::DUEL, 0, 0, 0, 11, nullptr, GameMode::Duel, -1},
        {MainMenu::DUEL, 0, 0, 1, 11, LEVEL_PICKER, GameMode::Duel, -1},
        {MainMenu::DUEL, 0, 0, 0, 12, LEVEL_PICKER, GameMode::Duel, -1},
        {MainMenu::CHALLENGE, 0, 0, 0, 0, nullptr, GameMode::None, -1},
        {MainMenu::CHALLENGE, 0, 1, 0, 0, nullptr, GameMode::None, 45},
        {MainMenu::OPTIONS, 0, 0, 0, 0, nullptr, GameMode::None, 19},
        {MainMenu::STATS, 0, 0, 0, 0, nullptr, GameMode::None, 45},
        {MainMenu::TROPHIES, 0, 0, 0, 0, nullptr, GameMode::None, 45},
        {MainMenu::USER_LINK, 0, 0, 0, 0, nullptr, GameMode::None, 24},
    };
    for (const Case& c : cases) {
        // A row that opened the level picker has replaced the menu, so the pointer must be fetched
        // again on each pass.
        menu = Menu();
        // A locked notice left by the row before would hide a missing one, or fail a row that
        // expects none.
        sApp->KillDialog(38, true, true);
        sApp->SetGameMode(GameMode::None);
        mProfile.mPacks[0].mAdventureWinCount = c.baseWins;
        mProfile.mPacks[1].mAdventureWinCount = c.secondWins;
        mProfile.mPacks[0].mMaxStage = c.baseMax;
        mProfile.mPacks[1].mMaxStage = c.secondMax;
        menu->ButtonDepress(c.button);
        const std::string where = std::to_string(c.button) + "/" + std::to_string(c.baseMax) + "/" +
                                  std::to_string(c.secondMax) + "/" + std::to_string(c.secondWins);
        // This compares pointers, not text. It works because the table stores this very constant;
        // a literal with the same words need not match.
        if (c.request == LEVEL_PICKER) {
            EXPECT_NE(GalvorAppStaging::CurLevelScreen(*sApp), nullptr) << where;
            EXPECT_EQ(sApp->CurMainMenu(), nullptr) << where;
        } else if (c.dialog >= 0) {
            EXPECT_NE(sApp->GetDialog(c.dialog), nullptr) << where;
            // A dialog row must also show no locked notice, or a button that did both would pass.
            EXPECT_EQ(sApp->GetDialog(38), nullptr) << where;
            sApp->KillDialog(c.dialog, true, true);
        } else {
            Dialog* notice = sApp->GetDialog(38);
            ASSERT_NE(notice, nullptr) << where;
            EXPECT_EQ(notice->mHeader, L"Locked");
            EXPECT_NE(notice->mLines.find(L"LOCKED!"), std::wstring::npos);
        }
        EXPECT_EQ(sApp->GameMode(), c.mode) << where;
    }
    sApp->KillDialog(38, true, true);

    // Challenge starts by pack; without a profile straight to the screen.
    struct Start {
        bool profile;
        int pack, wins;
        bool locked;
    };
    // With a profile, the win count of the current pack decides: none gives the notice, one opens
    // the trophy screen. The last row has no profile to ask and so is not locked.
    const Start starts[] = {{true, 0, 0, true}, {true, 1, 0, true}, {true, 0, 1, false}, {false, 0, 0, false}};
    for (const Start& s : starts) {
        menu = Menu();
        sApp->KillDialog(38, true, true);
        sApp->SetCurProfile(s.profile ? &mProfile : nullptr);
        sApp->SetLevelPack(s.pack);
        mProfile.mPacks[s.pack].mAdventureWinCount = s.wins;
        sApp->SetGameMode(GameMode::Challenge);
        menu->StartGame();
        EXPECT_EQ(sApp->GetDialog(38) != nullptr, s.locked) << s.pack << "/" << s.wins;
        EXPECT_EQ(GalvorAppStaging::CurTrophyScreen(*sApp) != nullptr, !s.locked) << s.pack << "/" << s.wins;
    }
    sApp->SetLevelPack(0);
    sApp->KillDialog(38, true, true);
}

// Counts the quit requests and hands every other call to the back end it
// stands in for.
class QuitRecorder final : public PlatformBackend {
public:
    // Keeps a reference only, so the wrapped back end must outlive the recorder.
    explicit QuitRecorder(PlatformBackend& inner)
        : mInner(inner)
    {
    }
    void* GetMainGLContext() override { return mInner.GetMainGLContext(); }
    unsigned int GetMainFrameBuffer() override { return mInner.GetMainFrameBuffer(); }
    bool IsMainFrameBufferTurned() override { return mInner.IsMainFrameBufferTurned(); }
    void* GetCurrentGLContext() override { return mInner.GetCurrentGLContext(); }
    void SetCurrentGLContext(void* context) override { mInner.SetCurrentGLContext(context); }
    void* CreateGLContext() override { return mInner.CreateGLContext(); }
    void DestroyGLContext(void* context) override { mInner.DestroyGLContext(context); }
    void* GetGLProcAddress(const char* name) override { return mInner.GetGLProcAddress(name); }
    void SetIdleTimerDisabled(bool disabled) override { mInner.SetIdleTimerDisabled(disabled); }
    TextField* GetSharedTextField() override { return mInner.GetSharedTextField(); }
    // The one call that is not passed on: the request is counted and the test process keeps
    // running.
    void RequestQuit() override { ++mQuits; }

    // Also used at the end of the test to put the real back end in place again.
    PlatformBackend& mInner;
    int mQuits = 0;
};

// Quit asks first; no leaves the game running, yes hands the ending to the
// shell instead of shutting down inside the dialog's own button.
TEST_F(MainMenuTest, QuitAsksFirstAndOnYesAsksTheShellToClose)
{
    sApp->SetCurProfile(&mProfile);
    MainMenu* menu = Menu();
    // The current back end is fetched before the recorder is installed; the other way round, the
    // recorder would forward to itself without end.
    QuitRecorder recorder(PlatformBackend::Get());
    PlatformBackend::Set(&recorder);
    // The order matters because the count is never reset: no must leave it at 0 before yes raises
    // it to 1.
    for (bool yes : {false, true}) {
        menu->ButtonDepress(MainMenu::QUIT);
        Dialog* question = sApp->GetDialog(5);
        ASSERT_NE(question, nullptr) << yes;
        EXPECT_EQ(question->mHeader, L"Quit Zindle?");
        EXPECT_EQ(question->mX, 235);
        EXPECT_TRUE(question->IsModal());
        // Button 1000 is yes and 1001 is no.
        sApp->DialogButtonDepress(5, yes ? 1000 : 1001);
        EXPECT_EQ(recorder.mQuits, yes ? 1 : 0);
        EXPECT_FALSE(sApp->mShutdownRequested);
        EXPECT_EQ(sApp->CurMainMenu(), menu);
        EXPECT_EQ(sApp->GetDialog(5), nullptr);
        // A no leaves the question sliding away: it goes now.
        if (!yes) {
            ASSERT_NE(question->mParent, nullptr);
            question->mParent->RemoveWidget(question);
            sApp->SafeDeleteWidget(question);
        }
        sApp->ProcessSafeDeleteList();
    }
    // The recorder is a local object, so the application must stop pointing at it before the test
    // returns.
    PlatformBackend::Set(&recorder.mInner);
}

TEST_F(MainMenuTest, HiddenSequenceNeedsFifteenMatchesInARow)
{
    MainMenu* menu = Menu();
    // Enters all but the last entry, which brings the index one short of opening the page. The
    // step after it relies on the list's last entry differing from its first; otherwise that enter
    // would complete the sequence.
    for (int i = 0; i < MainMenu::NOTE_COUNT - 1; ++i)
        menu->ButtonMouseEnter(MainMenu::NOTE_LIST[i]);
    EXPECT_EQ(menu->mNoteIndex, MainMenu::NOTE_COUNT - 1);
    // A wrong button starts again, even when it is the first entry.
    menu->ButtonMouseEnter(MainMenu::NOTE_LIST[0]);
    EXPECT_EQ(menu->mNoteIndex, 0);
    EXPECT_EQ(sApp->CurStoryScreen(), nullptr);
    for (int i = 0; i < MainMenu::NOTE_COUNT; ++i)
        menu->ButtonMouseEnter(MainMenu::NOTE_LIST[i]);
    // The ending page.
    auto* story = dynamic_cast<StoryScreen*>(sApp->CurStoryScreen());
    // The cast gives null both when no screen opened and when it is of another type.
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->mIsWinScreen);
}

TEST_F(MainMenuTest, MoreGamesAndUpdateButtonsShowTheirScreens)
{
    MainMenu* menu = Menu();
    menu->ButtonDepress(MainMenu::MORE_GAMES);
    EXPECT_NE(dynamic_cast<MoreGamesScreen*>(GalvorAppStaging::CurMoreGamesScreen(*sApp)), nullptr);
    EXPECT_EQ(sApp->CurMainMenu(), nullptr);
    sApp->ProcessSafeDeleteList();
    sApp->ShowMainMenu();
    sApp->ProcessSafeDeleteList();
    ASSERT_NE(sApp->CurMainMenu(), nullptr);
    // The menu is asked for again because the first one was replaced and its pointer may no longer
    // be used.
    sApp->CurMainMenu()->ButtonDepress(MainMenu::UPDATE);
    EXPECT_NE(dynamic_cast<UpdateAvailibleScreen*>(GalvorAppStaging::CurUpdateAvailibleScreen(*sApp)), nullptr);
    EXPECT_EQ(GalvorAppStaging::CurMoreGamesScreen(*sApp), nullptr);
}

TEST_F(MainMenuTest, AchievementsSyncEveryHundredUpdatesWithoutDialogs)
{
    mProfile.mName = "Ada";
    mProfile.mBadgeCount = 1;
    sApp->SetCurProfile(&mProfile);
    MainMenu* menu = Menu();
    // A file left from an earlier run would make the check after the hundredth update meaningless.
    std::filesystem::remove(GalvorApp::AchievementsPath());
    TandoTracker::SharedInstance().AppDidLoadGameCenterAchievements();
    // Showing the menu sets its update count to 0, so 99 updates stop just short of the sync and
    // the next one reaches it.
    for (int i = 0; i < 99; ++i)
        menu->Update();
    EXPECT_FALSE(std::filesystem::exists(GalvorApp::AchievementsPath()));
    menu->Update();
    EXPECT_TRUE(std::filesystem::exists(GalvorApp::AchievementsPath()));
    // The sync clears the loaded notice.
    EXPECT_FALSE(TandoTracker::SharedInstance().IsGameCenterAchievementsLoaded());
}

TEST_F(MainMenuTest, MenuReplacesTheLoadingScreenAndIsKeptWhenShownAgain)
{
    sApp->SetCurProfile(&mProfile);
    // Clears the trace of earlier switches, so the direction read below can only come from this
    // one.
    GalvorAppStaging::SetLastScroll(*sApp, WIDGET_SCROLL_NONE);
    sApp->ShowLoadingScreen();
    LoadingScreen* loading = GalvorAppStaging::CurLoadingScreen(*sApp);
    sApp->ShowMainMenu();
    // The loading screen slides off to the left; the menu enters from the right.
    EXPECT_EQ(GalvorAppStaging::CurLoadingScreen(*sApp), nullptr);
    // The old screen is no longer current but still exists until its slide ends, so its pointer is
    // used only here, before any frame runs.
    EXPECT_TRUE(sApp->Mover()->WillRemove(loading));
    EXPECT_EQ(GalvorAppStaging::LastScroll(*sApp), WIDGET_SCROLL_LEFT);
    MainMenu* menu = sApp->CurMainMenu();
    ASSERT_NE(menu, nullptr);
    // After one frame the menu is still on its way in from the right; ten more are enough to bring
    // it to rest at 0.
    sApp->UpdateFrames();
    EXPECT_GT(menu->mX, 0);
    for (int i = 0; i < 10; ++i)
        sApp->UpdateFrames();
    EXPECT_EQ(menu->mX, 0);

    // Any value other than 0 would do: it shows that showing the menu again keeps the object but
    // restarts its count.
    menu->mUpdateCnt = 55;
    sApp->ShowMainMenu();
    EXPECT_EQ(sApp->CurMainMenu(), menu);
    EXPECT_EQ(menu->mUpdateCnt, 0);

    // With nothing to leave, a new menu comes from the top.
    sApp->CleanupScreens(true, true);
    sApp->ProcessSafeDeleteList();
    sApp->ShowMainMenu();
    EXPECT_EQ(GalvorAppStaging::LastScroll(*sApp), WIDGET_SCROLL_DOWN);
    sApp->UpdateFrames();
    // A negative position after the first frame confirms the entry from above.
    EXPECT_LT(sApp->CurMainMenu()->mY, 0);
    sApp->Mover()->Clear();
}

// The figures' strips are megabytes and no menu draws a figure: the menu
// that follows a game lets go of them; a board drawing a figure again makes
// its strip again.
TEST_F(MainMenuTest, TheMenuLetsGoOfTheFiguresStrips)
{
    CharacterMgr* characters = sApp->Characters();
    ASSERT_NE(characters, nullptr);
    characters->Load();
    // The test needs two different figures to show that strips are counted one by one.
    ASSERT_GT(characters->Characters().size(), 1u);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*characters), 0) << "reading the figures makes no strip";
    // These refer to frames held by the character manager, so the figures must not be loaded again
    // while the references are in use.
    const CharacterImage& first = characters->Characters()[0].mFrames.at(0);
    const CharacterImage& second = characters->Characters()[1].mFrames.at(0);
    ASSERT_NE(CharacterMgrStaging::StripTexture(*characters, first), nullptr);
    ASSERT_NE(CharacterMgrStaging::StripTexture(*characters, second), nullptr);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*characters), 2);

    // Without this, a menu that is already current would just be kept, and the test would not
    // cover a newly made one.
    sApp->CleanupScreens(true, true);
    sApp->ProcessSafeDeleteList();
    sApp->ShowMainMenu();
    ASSERT_NE(sApp->CurMainMenu(), nullptr);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*characters), 0);
    // The strip is made again on request, and only the one asked for, so the count is 1 and not 2.
    EXPECT_NE(CharacterMgrStaging::StripTexture(*characters, first), nullptr);
    EXPECT_EQ(CharacterMgrStaging::StripTexturesHeld(*characters), 1);
    sApp->Mover()->Clear();
    characters->ReleaseStripTextures();
}

TEST_F(MainMenuTest, PicturesByDayAndByNight)
{
    mProfile.mName = "Ada";
    mProfile.mPacks[0].mLastStageStage = 2;
    for (bool evening : {false, true}) {
        // The theme is set on both sides of SetUp, so it holds while the set-up runs and also
        // afterwards, whatever the set-up does to it.
        GalvorAppStaging::SetEveningTheme(*sApp, evening);
        SetUp();
        GalvorAppStaging::SetEveningTheme(*sApp, evening);
        sApp->SetCurProfile(&mProfile);
        MainMenu* menu = Menu();
        // The bubble is turned on for the night picture only, so the two pictures cover the menu
        // with and without it.
        menu->mShowRateBubble = evening;
        const TandoTest::PixelImage image = DrawScreen();
        // Button positions are relative to the menu, so the menu's own offset is added to find the
        // pixel on the screen. The point lies 100 inside the left edge at half the button's
        // height.
        const TandoTest::Pixel button =
            image.At(menu->mX + Tando::Layout().MAINMENU_VERTICAL_BUTTONS_X + 100,
                     menu->mY + menu->mAdventureButton->mY + menu->mAdventureButton->mHeight / 2);
        // The three channels add up to at most 765; more than 60 only rules out a button that is
        // missing on black.
        EXPECT_GT(button.r + button.g + button.b, 60);
        const std::string path = TandoTest::WriteScreenPicture(image, evening ? "MainMenuEvening" : "MainMenu");
        ASSERT_FALSE(path.empty());
        EXPECT_GT(std::filesystem::file_size(path), 20000u);
        // Removes this pass's menu, so the next pass builds its own under the other theme.
        sApp->CleanupScreens(true, true);
        sApp->ProcessSafeDeleteList();
    }
}

} // namespace
